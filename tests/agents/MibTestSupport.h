// A small MIB file written by the test: QUORVEL-TEST-MIB with quorvelTest = 1.3.6.1.4.1.99999,
// qtLocation (.1, a string) and qtCount (.2, an integer).
#pragma once

#include <QDir>
#include <QFile>

namespace quorvel::test {

// Writes the MIB into `programFolder`/MIBS.
inline bool writeTestMib(const QString& programFolder) {
    const QDir dir(programFolder);
    if (!dir.mkpath(QStringLiteral("MIBS"))) return false;
    QFile file(dir.filePath(QStringLiteral("MIBS/QUORVEL-TEST-MIB.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return file.write(
               "QUORVEL-TEST-MIB DEFINITIONS ::= BEGIN\n"
               "quorvelTest OBJECT IDENTIFIER ::= { iso 3 6 1 4 1 99999 }\n"
               "qtLocation OBJECT-TYPE\n SYNTAX OCTET STRING\n MAX-ACCESS read-only\n STATUS current\n"
               " DESCRIPTION \"Where the test agent stands.\"\n ::= { quorvelTest 1 }\n"
               "qtCount OBJECT-TYPE\n SYNTAX INTEGER\n MAX-ACCESS read-only\n STATUS current\n"
               " DESCRIPTION \"A count.\"\n ::= { quorvelTest 2 }\n"
               "END\n") > 0;
}

}  // namespace quorvel::test
