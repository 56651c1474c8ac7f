// The serial ports of this machine, for updates over a serial line.
#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// Serial devices that exist and can be opened (or are busy in another program), named as the
// system names them ("ttyS0", "ttyUSB0", "ttyACM0"), in ascending order of kind and number.
// `deviceFolder` is the folder of the device files ("/dev").
[[nodiscard]] QStringList List_COM_Ports(const QString& deviceFolder = QStringLiteral("/dev"));

}  // namespace quorvel
