// quorvel-cli dump: the listing of the example configuration's banks shows every value the
// project files configure; missing banks are refused.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "base/Xml.h"
#include "cli/CliTestSupport.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The value printed after a field name of the parameter block or the LoRaWAN header.
QString fieldValue(const QString& dump, const char* name) {
    // Matches a listing line made of indentation, a decimal offset, two spaces, the exact field
    // name, spaces and the value; the offset must come right before the name, so "data rate" never
    // matches the "adaptive data rate" line.
    const QRegularExpression line(
        QStringLiteral("^ +\\d+  %1 +(.*)$").arg(QRegularExpression::escape(QString::fromLatin1(name))),
        QRegularExpression::MultilineOption);
    // Only the first matching line counts.
    const QRegularExpressionMatch m = line.match(dump);
    // A missing field gives a marker text that equals no expected value, so the comparison fails
    // and shows the field name.
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<no field %1>").arg(QString::fromLatin1(name));
}

// Returns the first line of the listing that begins with `prefix`, or a marker text that the last
// check of the first test relies on to prove a line is absent.
QString lineStarting(const QString& dump, const QString& prefix) {
    for (const QString& line : dump.split(u'\n')) {
        if (line.startsWith(prefix)) return line;
    }
    return QStringLiteral("<no line %1>").arg(prefix);
}

// A missing attribute or child element gives an empty string.
QString attr(pugi::xml_node row, const char* name) { return xml::attribute(row, name).value_or(QString()); }
QString text(pugi::xml_node root, const char* name) { return xml::childText(root, name).value_or(QString()); }
QString quotedText(const QString& value) { return u'"' + value + u'"'; }

QString octets(pugi::xml_node root, const char* prefix) {
    QStringList parts;
    for (int i = 1; i <= 4; ++i)
        parts << text(root, (QByteArray(prefix) + QByteArray::number(i)).constData());
    return parts.join(u'.');
}

// The flag words of a row: the ones the configured cells ask for.
QString words(pugi::xml_node row, std::initializer_list<std::pair<const char*, const char*>> flags) {
    QStringList out;
    for (const auto& [attribute, word] : flags) {
        // Only a cell of exactly "Y" adds its word; words keep the order of `flags` and are joined
        // with '|', e.g. "OnChange|OnTimer".
        if (attr(row, attribute) == QStringLiteral("Y")) out << QString::fromLatin1(word);
    }
    return out.isEmpty() ? QStringLiteral("none") : out.join(u'|');
}

// Keeps the enabled rows in document order, the order in which the listing numbers its records
// from 0.
std::vector<pugi::xml_node> enabledRows(pugi::xml_node list) {
    std::vector<pugi::xml_node> rows;
    for (const pugi::xml_node row : xml::elements(list)) {
        if (attr(row, "Enable") == QStringLiteral("Y")) rows.push_back(row);
    }
    return rows;
}

}  // namespace

TEST(CliDump, ExampleConfigurationReadsBackEveryConfiguredValue) {
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("Example"));
    ASSERT_TRUE(copyFolder(exampleFolder(), folder));
    // The listing reads the banks that a build writes, so the build runs first with the same
    // program folder.
    ASSERT_EQ(runCli({QStringLiteral("build"), folder}, temp.path()).exitCode, 0);
    const CliRun run = runCli({QStringLiteral("dump"), folder}, temp.path());
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString& dump = run.out;

    xml::Document parGenDoc, loraDoc, snmpDoc;
    // Expected values are read from the same project files the build used.
    ASSERT_EQ(parGenDoc.load(QDir(folder).filePath(QStringLiteral("ParGen.xml"))), xml::LoadStatus::Loaded);
    ASSERT_EQ(loraDoc.load(QDir(folder).filePath(QStringLiteral("LoRaWAN_SetAccess.xml"))),
              xml::LoadStatus::Loaded);
    ASSERT_EQ(snmpDoc.load(QDir(folder).filePath(QStringLiteral("SNMP_Manager.xml"))),
              xml::LoadStatus::Loaded);

    // General parameters. The example enables DNS and the gateway and uses ABP, so all of these
    // values reach the image.
    const pugi::xml_node p = parGenDoc.root();
    // These preconditions make sure the example enables the parts whose values the table below
    // expects in the image; if they change, the test stops here instead of failing field by field.
    ASSERT_EQ(text(p, "Eth_Conn_Enable_DNS"), QStringLiteral("1"));
    ASSERT_EQ(text(p, "SNMP_Manager_EN_GAT"), QStringLiteral("1"));
    ASSERT_TRUE(text(p, "LoRa_Activation_Method").contains(QStringLiteral("[ABP]")));
    const QString dataRate = text(p, "LoRa_DataRate");
    // Each listing field with the text it must show; choice fields show a number followed by the
    // file's text in parentheses.
    const struct {
        const char* field;
        QString value;
    } kFields[] = {
        {"device name", quotedText(text(p, "Eth_Conn_Device_Name"))},
        {"DHCP flags", QStringLiteral("0x0000 (none)")},
        {"primary DNS server", octets(p, "Eth_Conn_Primary_DNS")},
        {"secondary DNS server", octets(p, "Eth_Conn_Secondary_DNS")},
        {"SNMP manager IP address", octets(p, "SNMP_Manager_IP")},
        {"SNMP manager subnet mask", octets(p, "SNMP_Manager_SM")},
        {"SNMP manager default gateway", octets(p, "SNMP_Manager_GAT")},
        {"station name", quotedText(text(p, "SNMP_Manager_Name_of_Station"))},
        {"RF band", QStringLiteral("5 (%1)").arg(text(p, "LoRa_RF_Band"))},
        {"network type", QStringLiteral("1 (%1)").arg(text(p, "LoRa_Network_Type"))},
        {"activation method", QStringLiteral("0 (ABP)")},
        {"data rate", dataRate.left(dataRate.indexOf(u'-')).trimmed()},
        {"adaptive data rate", text(p, "LoRa_Adaptive_DataRate")},
        {"transmission type", QStringLiteral("0 (%1)").arg(text(p, "LoRa_Transmission_Type"))},
        {"maximum payload size", text(p, "LoRa_Payload_Size")},
        {"port mode", QStringLiteral("1 (%1)").arg(text(p, "LoRa_FPort"))},
        {"frequency sub-band", text(p, "LoRa_Frequency_SubBand")},
        {"device address", text(p, "LoRa_Device_Address")},
        {"JoinEUI", text(p, "LoRa_JoinEUI")},
        {"network session key", text(p, "LoRa_Network_Session_Key")},
        {"application session key", text(p, "LoRa_Application_Session_Key")},
    };
    for (const auto& f : kFields) EXPECT_EQ(fieldValue(dump, f.field), f.value) << f.field;
    // The checksum line ends in " ok" when the stored checksum matches.
    EXPECT_TRUE(fieldValue(dump, "checksum").endsWith(QStringLiteral(" ok")));

    // LoRaWAN rules: every enabled row, in file order, with its port (the example's ports vary).
    for (const bool uplink : {true, false}) {
        const auto rows =
            enabledRows(xml::childElement(loraDoc.root(), uplink ? "LoRaWAN_Uplink" : "LoRaWAN_Downlink"));
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(fieldValue(dump, uplink ? "uplink records" : "downlink records"),
                  QString::number(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString name = uplink ? QStringLiteral("uplink") : QStringLiteral("downlink");
            // Records are numbered from 0, e.g. "  uplink 0: start=0  bytes=40".
            QString expected = QStringLiteral("  %1 %2: start=%3  bytes=%4")
                                   .arg(name)
                                   .arg(i)
                                   .arg(attr(rows[i], "StartByte"), attr(rows[i], "NumByte"));
            // Only uplink lines carry triggers and a time.
            if (uplink) {
                expected +=
                    QStringLiteral("  triggers=") +
                    words(rows[i], {{"OnChange", "OnChange"}, {"OnCMD", "OnCMD"}, {"OnTimer", "OnTimer"}});
            }
            expected += QStringLiteral("  port=") + attr(rows[i], "FPort");
            if (uplink) expected += QStringLiteral("  time=") + attr(rows[i], "Time");
            // The prefix ends with the colon, so "uplink 1:" cannot pick up the line of "uplink
            // 10:".
            EXPECT_EQ(lineStarting(dump, QStringLiteral("  %1 %2:").arg(name).arg(i)), expected);
        }
    }

    // SNMP requests: every enabled row with its flags spelled out and its texts from the pool.
    const auto rows = enabledRows(snmpDoc.root());
    // The example must have at least six enabled requests.
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(fieldValue(dump, "SNMP records"), QString::number(rows.size()));
    // The listing prints the flags as eight hexadecimal digits before the words in parentheses;
    // this is removed from the line so only the words are compared.
    const QRegularExpression hexFlags(QStringLiteral("flags=0x[0-9a-f]{8}\\("));
    for (size_t i = 0; i < rows.size(); ++i) {
        const pugi::xml_node r = rows[i];
        const QString version = attr(r, "Version");
        const QString level = attr(r, "Security_Level");
        // A level starting with "Auth " (with the space) sets Auth; only exactly "Auth Priv" also
        // sets Priv.
        const bool auth = level.startsWith(QStringLiteral("Auth "));
        const bool priv = level == QStringLiteral("Auth Priv");
        // The flag words follow the listing's order: triggers, Int, version, Cancel, Auth, Priv,
        // then the auth and priv modes.
        QStringList flags = {
            words(r, {{"On_Change", "OnChange"}, {"On_Command", "OnCMD"}, {"On_Timer", "OnTimer"}})};
        // A row without triggers adds nothing instead of "none".
        flags.removeAll(QStringLiteral("none"));
        if (attr(r, "Type") == QStringLiteral("Int")) flags << QStringLiteral("Int");
        flags << QStringLiteral("v") + version;
        if (attr(r, "Cancel") == QStringLiteral("Y")) flags << QStringLiteral("Cancel");
        if (auth) flags << QStringLiteral("Auth");
        if (priv) flags << QStringLiteral("Priv");
        if (auth) flags << attr(r, "Auth_Mode");
        if (priv) flags << attr(r, "Priv_Mode");

        QString expected =
            QStringLiteral("  snmp %1: ip=%2  version=%3  flags=(%4)  mode=%5  conversion=\"%6\"")
                .arg(i)
                .arg(attr(r, "IP_Address"), version, flags.join(u'|'), attr(r, "Mode"),
                     attr(r, "ConvertFrom"));
        expected += QStringLiteral("  time=%1  position=%2  bytes=%3")
                        .arg(attr(r, "Time"), attr(r, "Position"), attr(r, "Number_Bytes"));
        // Version 3 rows list user and both passwords in quotes, every other version its community
        // string.
        if (version == QStringLiteral("3")) {
            expected += QStringLiteral("  user=%1  authPass=%2  privPass=%3")
                            .arg(quotedText(attr(r, "User")), quotedText(attr(r, "Auth_Pass")),
                                 quotedText(attr(r, "Priv_Pass")));
        } else {
            expected += QStringLiteral("  community=") + quotedText(attr(r, "Community_String"));
        }
        expected += QStringLiteral("  oid=") + quotedText(attr(r, "OID"));
        QString line = lineStarting(dump, QStringLiteral("  snmp %1:").arg(i));
        line.replace(hexFlags, QStringLiteral("flags=("));
        EXPECT_EQ(line, expected);
    }
    // No line exists for the index one past the last enabled row, so the listing holds exactly the
    // enabled requests.
    EXPECT_EQ(lineStarting(dump, QStringLiteral("  snmp %1:").arg(rows.size())),
              QStringLiteral("<no line   snmp %1:>").arg(rows.size()));
}

TEST(CliDump, BankFilesNamedOrMissing) {
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("Example"));
    ASSERT_TRUE(copyFolder(exampleFolder(), folder));

    // Before a build there are no banks to read.
    const CliRun missing = runCli({QStringLiteral("dump"), folder}, temp.path());
    // Before a build the command exits with 3, names bank1.bin on standard error and prints
    // nothing on standard output.
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("bank1.bin"))) << missing.err.toStdString();
    EXPECT_TRUE(missing.out.isEmpty());

    ASSERT_EQ(runCli({QStringLiteral("build"), folder}, temp.path()).exitCode, 0);
    const QString bin = QDir(folder).filePath(QStringLiteral("bin"));
    // The configuration folder, its bin folder and the two bank files given by name must all
    // produce the same listing.
    const CliRun byFolder = runCli({QStringLiteral("dump"), folder}, temp.path());
    const CliRun byBin = runCli({QStringLiteral("dump"), bin}, temp.path());
    const CliRun byFiles = runCli(
        {QStringLiteral("dump"), bin + QStringLiteral("/bank1.bin"), bin + QStringLiteral("/bank2.bin")},
        temp.path());
    for (const CliRun* run : {&byFolder, &byBin, &byFiles}) {
        EXPECT_EQ(run->exitCode, 0);
        EXPECT_EQ(run->out, byFolder.out);
    }
    // Bank 1 is listed first, with its size.
    EXPECT_TRUE(byFolder.out.startsWith(QStringLiteral("bank 1: 2048 bytes")));

    const CliRun swapped =
        runCli({QStringLiteral("dump"), bin + QStringLiteral("/bank1.bin"), bin}, temp.path());
    EXPECT_EQ(swapped.exitCode, 3);
    EXPECT_TRUE(swapped.err.contains(QStringLiteral("is a folder"))) << swapped.err.toStdString();
}
