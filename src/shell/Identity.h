// The program's identity: the texts that do not depend on the language.
#pragma once

#include <QString>

namespace quorvel::identity {

inline const QString kSoftwareCode = QStringLiteral("QX58R27");
inline const QString kDescription = QStringLiteral("SNMP Manager / LoRaWAN - Converter");
inline const QString kMainCaption = QStringLiteral("Kelvra - Configurator QX58R27 SNMP Manager / LoRaWAN ");
inline const QString kVersion = QStringLiteral("1.000");
inline const QString kDocumentCode = QStringLiteral("UG58R27");
inline const QString kHardwareCode = QStringLiteral("GW58R27");
inline const QString kFirmwareFile = QStringLiteral("Sim58R27.sim");
// The desktop's name for the program: its desktop entry, icon and metadata carry this name.
inline const QString kApplicationId = QStringLiteral("example.kelvra.Quorvel");

// The maker's web server; one place for the home page, the download page and the version query.
inline const QString kMakerServer = QStringLiteral("http://www.kelvra.example");
inline const QString kMakerAddress = QStringLiteral("www.kelvra.example");
inline const QString kHomePagePath = QStringLiteral("/HOME/default.asp?frompg=QX58R27");

}  // namespace quorvel::identity
