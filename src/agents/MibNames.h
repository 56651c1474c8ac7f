// Object names from MIB files, read with net-snmp's MIB parser: the program folder's MIBS
// folder first, then the system's MIB folders. The files are read on the first translation,
// never at start-up.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel::agents {

// The folders MIB files are read from: `programFolder`/MIBS, then the system's.
[[nodiscard]] QStringList mibFolders(const QString& programFolder);

// Reads the MIB files of the folders not read before (a folder that does not exist is passed over).
void loadMibs(const QStringList& folders);

// "SNMPv2-MIB::sysLocation.0", "sysLocation.0" or a dotted number as the numeric OID
// ("1.3.6.1.2.1.1.6.0"); nullopt when it does not resolve.
[[nodiscard]] std::optional<QString> numericOid(const QString& nameOrNumber);
// The name of a numeric OID ("SNMPv2-MIB::sysLocation.0") when a loaded MIB defines its
// object; nullopt when none does.
[[nodiscard]] std::optional<QString> symbolicName(const QString& numeric);

// A dotted number ("1.3.6.1"), as the OID cell holds it.
[[nodiscard]] bool isNumericOid(const QString& text);

}  // namespace quorvel::agents
