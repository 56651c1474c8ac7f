// The listing of bank files: fields, records with resolved texts, and banks that are damaged.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include "image/ImageDump.h"
#include "image/ImageTestSupport.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The value printed after a field name of the parameter block or the LoRaWAN header.
QString fieldValue(const QString& dump, const QString& section, const QString& name) {
    // The match starts at the section heading, so the first field of that name after it is taken;
    // when the heading is missing, the whole listing is searched.
    const qsizetype start = dump.indexOf(section);
    // A field line is blanks, a decimal offset, two blanks, the field name, blanks and then the
    // value, which is captured to the end of the line.
    const QRegularExpression line(QStringLiteral("^ +\\d+  %1 +(.*)$").arg(QRegularExpression::escape(name)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(dump, start < 0 ? 0 : start);
    // A missing field yields a readable marker naming it rather than an empty string, so a failed
    // comparison shows which field was absent.
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<no field %1>").arg(name);
}

// Returns the first line that starts with the prefix, or an empty string when none does; the test
// for a third SNMP record relies on that empty result.
QString lineStarting(const QString& dump, const QString& prefix) {
    for (const QString& line : dump.split(u'\n')) {
        if (line.startsWith(prefix)) return line;
    }
    return {};
}

}  // namespace

TEST(ImageDump, FieldsRecordsAndTexts) {
    const Config config;
    Config::write(config.parGen, parGenXml({{"Eth_Conn_Device_Name", "gw \"north\""},
                                            {"Eth_Conn_Enable_DNS", "1"},
                                            {"LoRa_RF_Band", "US915"},
                                            {"LoRa_FPort", "Variable"},
                                            {"LoRa_Device_Address", "26011bda"}}));
    Config::write(config.lora, loraXml({{{"StartByte", "4"},
                                         {"NumByte", "8"},
                                         {"OnCMD", "Y"},
                                         {"OnTimer", "Y"},
                                         {"Time", "60"},
                                         {"FPort", "7"}}},
                                       {{{"StartByte", "100"}, {"NumByte", "2"}, {"FPort", "9"}}}));
    Config::write(config.snmp, snmpXml({{{"IP_Address", "10.1.2.3"},
                                         {"Version", "3"},
                                         {"OID", "1.3.6"},
                                         {"User", "u"},
                                         {"Auth_Pass", "a\tb"},
                                         {"Priv_Pass", ""},
                                         {"Security_Level", "Auth NoPriv"},
                                         {"Auth_Mode", "SHA"},
                                         {"Mode", "Set"},
                                         {"ConvertFrom", "Float * 10"},
                                         {"Position", "1439"}},
                                        {{"IP_Address", "192.168.1.20"},
                                         {"Version", "2"},
                                         {"OID", "1.3.6"},
                                         {"Community_String", "pub"},
                                         {"Type", "Int"},
                                         {"Cancel", "Y"}}}));
    Image image;
    ASSERT_TRUE(config.build(image).ok());
    // The listing works only from the raw bytes of both banks, so the same call can be given
    // damaged or shortened copies.
    const QString dump = Dump_Banks(image.bank1(), image.bank2());

    struct Field {
        const char* section;
        const char* name;
        const char* value;
    };
    // Texts are listed in double quotes with inner quotes and backslashes escaped, so the device
    // name gw "north" appears as "gw \"north\"".
    const Field kFields[] = {
        {"bank 1", "fixed value", "250000"},
        {"bank 1", "SNMP manager IP address", "192.168.0.10"},
        {"bank 1", "SNMP manager default gateway", "255.255.255.255"},
        {"bank 1", "device name", "\"gw \\\"north\\\"\""},
        {"bank 1", "station name", "\"devicename1\""},
        {"bank 1", "primary DNS server", "8.8.8.8"},
        {"bank 1", "secondary DNS server", "8.8.4.4"},
        {"bank 1", "DHCP flags", "0x0000 (none)"},
        {"bank 1", "SNMP records", "2"},
        {"bank 1", "SNMP section address", "0x82000"},
        {"bank 1", "LoRaWAN section address", "0x80000"},
        {"bank 1", "format version", "\"1.000\""},
        {"bank 1", "fixed bytes (441: data bits)", "8 8 8 8 8 8 8 8"},
        {"LoRaWAN header", "RF band", "8 (US915)"},
        {"LoRaWAN header", "port mode", "1 (Variable)"},
        {"LoRaWAN header", "device address", "26011BDA"},
        {"LoRaWAN header", "uplink table address", "0x80400"},
        {"LoRaWAN header", "uplink records", "1"},
    };
    for (const Field& f : kFields) {
        EXPECT_EQ(fieldValue(dump, QString::fromLatin1(f.section), QString::fromLatin1(f.name)),
                  QString::fromLatin1(f.value))
            << f.name;
    }
    // The stored checksum is only compared here, and the line ends in "ok" when it matches the sum
    // worked out from the block.
    EXPECT_TRUE(fieldValue(dump, QStringLiteral("bank 1"), QStringLiteral("checksum"))
                    .endsWith(QStringLiteral(" ok")));
    // A built image leaves no byte outside the known fields set, so the listing reports all of
    // them as zero.
    EXPECT_EQ(lineStarting(dump, QStringLiteral("  other bytes")), QStringLiteral("  other bytes: all zero"));
    // The uplink line joins the set triggers with "|" and lists the timer only as time=60 from the
    // row.
    EXPECT_EQ(lineStarting(dump, QStringLiteral("  uplink 0:")),
              QStringLiteral("  uplink 0: start=4  bytes=8  triggers=OnCMD|OnTimer  port=7  time=60"));
    EXPECT_EQ(lineStarting(dump, QStringLiteral("  downlink 0:")),
              QStringLiteral("  downlink 0: start=100  bytes=2  port=9"));
    // The version 3 record lists user and passwords; the tab in the password is shown as \x09 and
    // the empty privacy password as "". The version 2 record below lists the community instead.
    EXPECT_EQ(lineStarting(dump, QStringLiteral("  snmp 0:")),
              QStringLiteral("  snmp 0: ip=10.1.2.3  version=3  flags=0x00009040(v3|Auth|SHA)  mode=Set  "
                             "conversion=\"Float * 10\"  time=1000  position=1439  bytes=1  user=\"u\"  "
                             "authPass=\"a\\x09b\"  privPass=\"\"  oid=\"1.3.6\""));
    EXPECT_EQ(lineStarting(dump, QStringLiteral("  snmp 1:")),
              QStringLiteral(
                  "  snmp 1: ip=192.168.1.20  version=2  flags=0x000000a8(Int|v2|Cancel)  mode=Other  "
                  "conversion=\"None\"  time=1000  position=0  bytes=1  community=\"pub\"  oid=\"1.3.6\""));
    // Only two records are listed because the count in bank 1 is 2, even though bank 2 holds space
    // for more.
    EXPECT_TRUE(lineStarting(dump, QStringLiteral("  snmp 2:")).isEmpty());
    EXPECT_TRUE(dump.contains(
        QStringLiteral("string pool (offset 26625, 0x86801): %1 bytes").arg(image.pool().bytes().size())));
}

// A good image is damaged byte by byte. Byte 100 lies in a zeroed stretch of the parameter block,
// so the checksum goes wrong and the byte is reported. Byte 5000 of bank 2 falls in the downlink
// table, which starts at 4096 with 12-byte records: (5000 - 4096) / 12 = 75, so downlink 75 is
// flagged although the count is 0.
TEST(ImageDump, DamagedBanksAreReported) {
    const Config config;
    Config::write(config.snmp, snmpXml({{{"OID", "1.3"}}}));
    Image image;
    ASSERT_TRUE(config.build(image).ok());

    QByteArray bank1 = image.bank1();
    bank1[100] = 7;
    QByteArray bank2 = image.bank2();
    bank2[5000] = 1;  // uplink record 0 beyond the count of 0
    // SNMP record 0 starts at 8192 and holds its OID text address 32 bytes in; 0x12345678 points
    // outside bank 2 and must be reported as such.
    image::put32(reinterpret_cast<std::uint8_t*>(bank2.data()) + 8192 + 32, 0x12345678);  // OID address
    const QString dump = Dump_Banks(bank1, bank2);
    EXPECT_TRUE(fieldValue(dump, QStringLiteral("bank 1"), QStringLiteral("checksum"))
                    .contains(QStringLiteral("wrong")));
    EXPECT_TRUE(dump.contains(QStringLiteral("other bytes: 100=0x07")));
    EXPECT_TRUE(dump.contains(QStringLiteral("downlink 75: not empty although beyond the count")));
    EXPECT_TRUE(lineStarting(dump, QStringLiteral("  snmp 0:"))
                    .endsWith(QStringLiteral("oid=(0x12345678 outside bank 2)")));

    // Short and empty files are listed as far as they go.
    for (const auto& [size1, size2] :
         {std::pair{0, 0}, std::pair{10, 100}, std::pair{2047, 8300}, std::pair{2048, 26700}}) {
        const QString shortDump = Dump_Banks(image.bank1().left(size1), image.bank2().left(size2));
        EXPECT_TRUE(shortDump.contains(QStringLiteral("bank 1: %1 bytes").arg(size1)));
        EXPECT_EQ(shortDump.contains(QStringLiteral("expected 2048")), size1 != 2048);
        EXPECT_EQ(fieldValue(shortDump, QStringLiteral("bank 1"), QStringLiteral("checksum")) ==
                      QStringLiteral("(missing)"),
                  size1 < 2048);
    }
}

// A damaged bank 2 without zero bytes, every record in use and pointing into it: each text is
// listed up to 512 bytes with its length, so the listing stays small however large the file.
TEST(ImageDump, LongTextsAreCutSoTheListingStaysSmall) {
    // Bank 1 claims all 512 SNMP records. Every byte of bank 2 is 'A', so no text is ever ended by
    // a zero byte. Each record's community and OID point at the start of the pool. This is tried
    // with a bank of the normal buffer size and with one of 8 MiB.
    const Config config;
    Config::write(config.snmp, snmpXml({{{"OID", "1.3"}}}));
    Image image;
    ASSERT_TRUE(config.build(image).ok());
    QByteArray bank1 = image.bank1();
    // Only the count is changed and the checksum is left as it was; the listing reports a wrong
    // checksum rather than stopping.
    image::put32(reinterpret_cast<std::uint8_t*>(bank1.data()) + image::kSnmpCountOffset, 512);
    const int poolStart = image::kSnmpSectionPosition + image::kPoolOffset;
    for (const qsizetype size : {qsizetype{image::kBankBufferSize}, qsizetype{8} << 20}) {
        SCOPED_TRACE(size);
        QByteArray bank2(size, 'A');
        for (int i = 0; i < image::kSnmpRecords; ++i) {
            auto* record = reinterpret_cast<std::uint8_t*>(bank2.data()) + image::kSnmpSectionPosition +
                           i * image::kSnmpRecordSize;
            image::put32(record + 8, 0x10);  // version 1: community and OID
            for (const int field : {12, 32})
                image::put32(record + field, image::kBank2DeviceAddress + poolStart);
        }
        const QString dump = Dump_Banks(bank1, bank2);
        // An unended text runs to the end of the bank, but never past the largest pool size. The
        // reported length is therefore the smaller of the two, and only the first 512 bytes are
        // shown.
        const QString cut = QStringLiteral("\"... (%1 bytes, the first 512 listed)")
                                .arg(std::min<qsizetype>(size - poolStart, image::kMaxPoolBytes));
        EXPECT_TRUE(lineStarting(dump, QStringLiteral("  snmp 511:"))
                        .endsWith(QStringLiteral("oid=\"") + QString(512, u'A') + cut))
            << lineStarting(dump, QStringLiteral("  snmp 511:")).right(200).toStdString();
        // With every text cut at 512 bytes, 512 records stay below this size whichever bank size
        // is used.
        EXPECT_LT(dump.size(), 1200 * 1024);
    }
}

// Texts may hold any byte: in the JSON form each byte is the Latin-1 character of that value,
// quotes, backslashes and control bytes included, and a text longer than 512 bytes is cut there.
// The text listing shows the same bytes escaped.
TEST(ImageDump, JsonTextsHoldEveryByte) {
    // The pool is overwritten with every byte from 1 to 255 as one text. That is followed by 300
    // quotes and then 300 backslashes as a second text, each ended by a zero byte. Record 0 is
    // pointed at them as community and OID.
    const Config config;
    Config::write(config.snmp, snmpXml({{{"OID", "1.3"}}}));
    Image image;
    ASSERT_TRUE(config.build(image).ok());
    QByteArray every;
    for (int b = 1; b < 256; ++b) every.append(static_cast<char>(b));
    const QByteArray longText = QByteArray(300, '"') + QByteArray(300, '\\');
    const int poolStart = image::kSnmpSectionPosition + image::kPoolOffset;
    QByteArray bank2 = image.bank2();
    const QByteArray texts = every + '\0' + longText + '\0';
    bank2.replace(poolStart, texts.size(), texts);
    auto* record = reinterpret_cast<std::uint8_t*>(bank2.data()) + image::kSnmpSectionPosition;
    image::put32(record + 8, 0x10);  // version 1: community and OID
    image::put32(record + 12, image::kBank2DeviceAddress + poolStart);
    // The OID text starts one byte past the first text's terminating zero.
    image::put32(record + 32, image::kBank2DeviceAddress + poolStart + static_cast<int>(every.size()) + 1);

    const QJsonObject json = Dump_Banks_Json(image.bank1(), bank2);
    // The record list comes from bank2, then snmp, then records; it has one entry because the
    // built image's count is 1.
    const QJsonArray records = json.value(QStringLiteral("bank2"))
                                   .toObject()
                                   .value(QStringLiteral("snmp"))
                                   .toObject()
                                   .value(QStringLiteral("records"))
                                   .toArray();
    ASSERT_EQ(records.size(), 1);
    const QJsonObject r = records[0].toObject();
    EXPECT_EQ(r.value(QStringLiteral("community")).toString(), QString::fromLatin1(every));
    // Cutting at 512 keeps all 300 quotes and the first 212 backslashes.
    EXPECT_EQ(r.value(QStringLiteral("oid")).toString(), QString::fromLatin1(longText.left(512)));
    // Writing the object out as JSON text and reading it back must give the same object, so
    // control bytes and quotes survive serialization.
    EXPECT_EQ(QJsonDocument::fromJson(QJsonDocument(json).toJson()).object(), json);

    // The expected text form escapes a quote or backslash with a backslash. It writes bytes below
    // 32 and 127 as \x with two lower-case hex digits, and keeps every other byte, 128 to 255
    // included, as its Latin-1 character.
    QString listed = QStringLiteral("community=\"");
    for (int b = 1; b < 256; ++b) {
        if (b == '"' || b == '\\') {
            listed += u'\\';
            listed += QChar(static_cast<char16_t>(b));
        } else if (b < 32 || b == 127) {
            listed += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
        } else {
            listed += QChar(static_cast<char16_t>(b));
        }
    }
    // 212 backslashes fill the 512 listed bytes after the 300 quotes; the full length of 600 is
    // still reported.
    listed += QStringLiteral("\"  oid=\"") + QString(300, u'"').replace(u'"', QStringLiteral("\\\"")) +
              QString(212, u'\\').replace(u'\\', QStringLiteral("\\\\")) +
              QStringLiteral("\"... (600 bytes, the first 512 listed)");
    EXPECT_TRUE(lineStarting(Dump_Banks(image.bank1(), bank2), QStringLiteral("  snmp 0:")).endsWith(listed));
}
