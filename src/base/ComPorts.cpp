#include "base/ComPorts.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace quorvel {

QStringList List_COM_Ports(const QString& deviceFolder) {
    QStringList ports;
    for (const char* kind : {"ttyS", "ttyUSB", "ttyACM"}) {
        for (int n = 0; n < 256; ++n) {
            const QString name = QString::fromLatin1(kind) + QString::number(n);
            const QByteArray path = QFile::encodeName(deviceFolder + u'/' + name);
            if (::access(path.constData(), F_OK) != 0) continue;
            // Opened for reading and writing, without becoming our terminal and without waiting
            // for a modem line; a port busy in another program is listed too.
            const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                ports << name;
            } else if (errno == EACCES || errno == EBUSY) {
                ports << name;
            }
        }
    }
    return ports;
}

}  // namespace quorvel
