// quorvel-cli export and import: a round trip gives the same XML file byte for byte; an import
// that fails the table's check writes nothing.
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"

using namespace quorvel::test;

namespace {

// The table name given to --table, with the XML file it lives in. Uplink and downlink share
// LoRaWAN_SetAccess.xml.
struct Table {
    const char* name;
    const char* file;
};
constexpr Table kTables[] = {
    {"snmp", "SNMP_Manager.xml"}, {"uplink", "LoRaWAN_SetAccess.xml"}, {"downlink", "LoRaWAN_SetAccess.xml"}};

}  // namespace

// For each table, the test exports to a file and to stdout, then imports the file back. The XML
// file must end up byte-identical to the copied example.
TEST(CliTableCsv, ExportThenImportGivesTheSameFile) {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("PROJECTS/Example"));
    ASSERT_TRUE(copyFolder(exampleFolder(), folder));
    for (const Table& t : kTables) {
        SCOPED_TRACE(t.name);
        const QString xmlPath = QDir(folder).filePath(QString::fromLatin1(t.file));
        const QByteArray before = readFile(xmlPath);
        const QString csv = home.filePath(QStringLiteral("%1.csv").arg(QLatin1String(t.name)));
        CliRun run = runCli({QStringLiteral("export"), folder, QStringLiteral("--table"),
                             QString::fromLatin1(t.name), QStringLiteral("--output"), csv},
                            home.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // A file export starts with the three-byte UTF-8 byte-order mark.
        EXPECT_TRUE(readFile(csv).startsWith("\xEF\xBB\xBF"));
        // Standard output gives the same file (the runner's text drops the byte-order mark).
        run =
            runCli({QStringLiteral("export"), folder, QStringLiteral("--table"), QString::fromLatin1(t.name)},
                   home.path());
        // mid(3) drops those three bytes from the file so it can be compared with the stdout text.
        EXPECT_EQ(run.out.toUtf8(), readFile(csv).mid(3));
        run = runCli(
            {QStringLiteral("import"), folder, QStringLiteral("--table"), QString::fromLatin1(t.name), csv},
            home.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // Holds for both tables in LoRaWAN_SetAccess.xml, so importing one table must not disturb
        // the other.
        EXPECT_EQ(readFile(xmlPath), before);
    }
}

TEST(CliTableCsv, ImportThatFailsTheCheckWritesNothing) {
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("PROJECTS/Example"));
    ASSERT_TRUE(copyFolder(exampleFolder(), folder));
    const QString xmlPath = QDir(folder).filePath(QStringLiteral("SNMP_Manager.xml"));
    const QByteArray before = readFile(xmlPath);
    const QString csv = home.filePath(QStringLiteral("rows.csv"));
    // Semicolon-separated columns with an address field of 300. The check fails, errors count rows
    // from 1, and the exit code is 1.
    writeFile(csv, "IP_Address;OID;Number_Bytes;Enable\n192.168.1.300;1.3.6.1.2.1.1.3.0;4;Y\n");
    CliRun run =
        runCli({QStringLiteral("import"), folder, QStringLiteral("--table"), QStringLiteral("snmp"), csv},
               home.path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral(
                           "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)\n"));
    // The XML file keeps its old bytes after the failed check.
    EXPECT_EQ(readFile(xmlPath), before);

    // A file that is not CSV of the table.
    writeFile(csv, "Foo,Bar\n1,2\n");
    run = runCli({QStringLiteral("import"), folder, QStringLiteral("--table"), QStringLiteral("snmp"), csv},
                 home.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(readFile(xmlPath), before);

    // A passing import writes the rows; the missing Conversion column takes "None".
    writeFile(csv, "\xEF\xBB\xBFIP_Address\tOID\tNumber_Bytes\n10.0.0.9\t1.3.6.1.2.1.1.3.0\t4\n");
    run = runCli({QStringLiteral("import"), folder, QStringLiteral("--table"), QStringLiteral("snmp"), csv},
                 home.path());
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(readFile(xmlPath).startsWith(
        "<SNMP_Manager_Access><row Enable=\"Y\" IP_Address=\"10.0.0.9\" Version=\"\""));
    EXPECT_TRUE(readFile(xmlPath).contains("ConvertFrom=\"None\""));
}
