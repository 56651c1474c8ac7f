// The access tables into the LoRaWAN tables and the SNMP records: which rows count, every
// field's default, flags, codes, the string pool and the text addresses.
#include <gtest/gtest.h>

#include "image/ImageTestSupport.h"
#include "text/StringTable.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Address of the SNMP section in the image. The text addresses in the records are counted from it.
constexpr std::uint32_t kSection = image::kSnmpSectionAddress;
// The empty text lies just past the 512 records of 36 bytes each (512 × 36 = 18432). Every record
// field that names no pooled text holds this address.
constexpr std::uint32_t kEmptyText = kSection + 18432;
// Pooled texts start one byte after the empty text, so a text at pool offset n is addressed as
// kFirstText + n.
constexpr std::uint32_t kFirstText = kSection + 18433;

// When ParGen sets LoRa_FPort to this value, the encoder takes each row's own FPort instead of the
// fixed port.
const QString kVariable = QStringLiteral("Variable");

// Builds the banks of a configuration with the given files (empty: file not written).
Image build(const Config& config, const QByteArray& parGen, const QByteArray& lora, const QByteArray& snmp) {
    if (!parGen.isEmpty()) Config::write(config.parGen, parGen);
    if (!lora.isEmpty()) Config::write(config.lora, lora);
    if (!snmp.isEmpty()) Config::write(config.snmp, snmp);
    Image image;
    const BuildResult result = config.build(image);
    EXPECT_TRUE(result.ok()) << buildErrorText(result, StringTable()).toStdString();
    return image;
}

// The 36 bytes of SNMP record `index` in bank 2.
QByteArray snmpRecord(const Image& image, int index) {
    // Records lie back to back from the section's position in bank 2, so record i starts i ×
    // kSnmpRecordSize bytes in.
    return image.bank2().mid(image::kSnmpSectionPosition + index * image::kSnmpRecordSize,
                             image::kSnmpRecordSize);
}

}  // namespace

// Enable is trimmed and compared to Y without case. A row without the attribute counts as enabled,
// while an empty value, N or any other word drops it. Only the middle row varies, so dropping it
// must close the gap between 10 and 30.
TEST(LoRaWANTables, EnabledRowsArePackedInFileOrder) {
    struct Case {
        const char* what;
        std::optional<QString> enable;  // nullopt: no Enable attribute
        bool encoded;
    };
    const Case kCases[] = {
        {"Y", QStringLiteral("Y"), true},     {"lower case with blanks", QStringLiteral(" y "), true},
        {"no attribute", std::nullopt, true}, {"empty", QStringLiteral(""), false},
        {"N", QStringLiteral("N"), false},    {"yes", QStringLiteral("yes"), false},
    };
    for (const Case& c : kCases) {
        Fields middle = {{"StartByte", "20"}, {"NumByte", "2"}};
        // Enable is inserted first so the middle row has the same attribute order as the other
        // two.
        if (c.enable) middle.insert(middle.begin(), {"Enable", *c.enable});
        // The same three rows feed both the uplink and the downlink list, so one expectation
        // checks both tables.
        const std::vector<Fields> rows = {{{"Enable", "Y"}, {"StartByte", "10"}, {"NumByte", "1"}},
                                          middle,
                                          {{"Enable", "Y"}, {"StartByte", "30"}, {"NumByte", "3"}}};
        const Config config;
        const Image image = build(config, {}, loraXml(rows, rows), {});
        const std::vector<std::uint16_t> expected =
            c.encoded ? std::vector<std::uint16_t>{10, 20, 30} : std::vector<std::uint16_t>{10, 30};
        for (const bool uplink : {true, false}) {
            const int count = uplink ? image.uplinkCount() : image.downlinkCount();
            ASSERT_EQ(count, static_cast<int>(expected.size())) << c.what;
            // Bank 2 holds the uplink count at 80 and the downlink count at 82, each as a 16-bit
            // word.
            EXPECT_EQ(read16(image.bank2(), uplink ? 80 : 82), expected.size()) << c.what;
            for (int i = 0; i < count; ++i) {
                // Uplink records start at 1024 and downlink records at 4096 in bank 2, 12 bytes
                // each.
                const int at = (uplink ? 1024 : 4096) + i * 12;
                EXPECT_EQ(read16(image.bank2(), at), expected[static_cast<size_t>(i)]) << c.what;
            }
            // The slot after the last packed record must stay zero, which shows a dropped row
            // leaves no record behind.
            EXPECT_EQ(read16(image.bank2(), (uplink ? 1024 : 4096) + count * 12), 0u) << c.what;
        }
    }
}

// Each case builds one row into both lists. The uplink is checked through the decoded record and
// through its raw 12 bytes, and the downlink bytes are derived from the uplink's.
TEST(LoRaWANTables, RecordFieldsAndPorts) {
    struct Case {
        const char* what;
        bool variable;
        Fields row;
        LoRaWANRecord uplink;  // expected; the downlink record has no triggers and no time
    };
    // Defaults are start and length 0, no triggers, port 2 and time 30, and malformed numbers fall
    // back to them. Numbers keep their low bits: StartByte 70000 stores 70000 − 65536 = 4464 and
    // FPort 300 stores 300 − 256 = 44. Time keeps all 32 bits and accepts a $ hex prefix. OnChange
    // with OnTimer gives 0x5 and OnCMD gives 0x2, and trigger values are not trimmed.
    const Case kCases[] = {
        {"defaults", false, {}, {0, 0, 0, 2, 30}},
        {"values",
         false,
         {{"StartByte", "1536"}, {"NumByte", "220"}, {"OnChange", "Y"}, {"OnTimer", "y"}, {"Time", "86400"}},
         {1536, 220, 0x5, 2, 86400}},
        {"malformed numbers",
         false,
         {{"StartByte", "x"}, {"NumByte", ""}, {"Time", "30s"}},
         {0, 0, 0, 2, 30}},
        {"low 16 bits, full 32-bit time",
         false,
         {{"StartByte", "70000"}, {"Time", "$FFFFFFFF"}},
         {4464, 0, 0, 2, 0xFFFFFFFF}},
        {"trigger not trimmed", false, {{"OnCMD", " Y"}, {"OnChange", "N"}}, {0, 0, 0, 2, 30}},
        {"command trigger", false, {{"OnCMD", "Y"}}, {0, 0, 0x2, 2, 30}},
        {"fixed port ignores FPort", false, {{"FPort", "10"}}, {0, 0, 0, 2, 30}},
        {"variable port", true, {{"FPort", "10"}}, {0, 0, 0, 10, 30}},
        {"variable port malformed", true, {{"FPort", "abc"}}, {0, 0, 0, 2, 30}},
        {"variable port missing", true, {}, {0, 0, 0, 2, 30}},
        {"variable port low 8 bits", true, {{"FPort", "300"}}, {0, 0, 0, 44, 30}},
    };
    for (const Case& c : kCases) {
        const Config config;
        // ParGen is written only for the variable-port cases. Otherwise it stays absent and the
        // fixed port applies.
        const Image image = build(config, c.variable ? parGenXml({{"LoRa_FPort", kVariable}}) : QByteArray(),
                                  loraXml({c.row}, {c.row}), {});
        const LoRaWANRecord& u = image.uplink(0);
        EXPECT_EQ(u.startByte, c.uplink.startByte) << c.what;
        EXPECT_EQ(u.numByte, c.uplink.numByte) << c.what;
        EXPECT_EQ(u.triggers, c.uplink.triggers) << c.what;
        EXPECT_EQ(u.port, c.uplink.port) << c.what;
        EXPECT_EQ(u.time, c.uplink.time) << c.what;
        const QByteArray up = image.bank2().mid(1024, 12);
        const QByteArray down = image.bank2().mid(4096, 12);
        EXPECT_EQ(read16(up, 0), c.uplink.startByte) << c.what;
        EXPECT_EQ(read16(up, 2), c.uplink.numByte) << c.what;
        // Byte 4 holds the trigger bits and byte 5 the port. The word at 6 is always zero, and the
        // time is a 32-bit value at 8.
        EXPECT_EQ(static_cast<std::uint8_t>(up[4]), c.uplink.triggers) << c.what;
        EXPECT_EQ(static_cast<std::uint8_t>(up[5]), c.uplink.port) << c.what;
        EXPECT_EQ(read16(up, 6), 0u) << c.what;
        EXPECT_EQ(read32(up, 8), c.uplink.time) << c.what;
        // A downlink record repeats the uplink's start and length words and its port byte. Its
        // trigger byte and the six bytes after the port are zero.
        EXPECT_EQ(down.toHex(),
                  (up.left(4) + QByteArray(1, '\0') + up.mid(5, 1) + QByteArray(6, '\0')).toHex())
            << c.what;
    }
}

// Lists are found by element name, so the downlink list may come first. Only the first
// LoRaWAN_Uplink is read. Within it every element is a row whatever its name, and comments and
// text are skipped.
TEST(LoRaWANTables, ListsAreFoundByNameAndRowsByPosition) {
    const Config config;
    Config::write(
        config.lora,
        "<LoRaWAN_Set_Access><LoRaWAN_Downlink><row StartByte=\"7\"/></LoRaWAN_Downlink>"
        "<LoRaWAN_Uplink><row StartByte=\"1\"/><!-- note --><rule StartByte=\"2\"/>text"
        "<row StartByte=\"3\"/></LoRaWAN_Uplink><LoRaWAN_Uplink><row StartByte=\"9\"/></LoRaWAN_Uplink>"
        "</LoRaWAN_Set_Access>");
    Image image;
    ASSERT_TRUE(config.build(image).ok());
    ASSERT_EQ(image.uplinkCount(), 3);
    // Rows 1, 2 and 3 come from the first list; the row with 9 in the second list is not taken.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(image.uplink(i).startByte, i + 1);
    ASSERT_EQ(image.downlinkCount(), 1);
    EXPECT_EQ(image.downlink(0).startByte, 7);

    // Without the lists, or without the file, the tables are empty but their addresses are set.
    for (const QByteArray& content : {QByteArray("<LoRaWAN_Set_Access/>"), QByteArray()}) {
        const Config other;
        if (!content.isEmpty()) Config::write(other.lora, content);
        Image empty;
        ASSERT_TRUE(other.build(empty).ok());
        // The two table addresses are 0x80000 plus the tables' positions 1024 and 4096 in bank 2.
        // They are set even when the tables are empty.
        EXPECT_EQ(read32(empty.bank2(), 72), 0x80400u);
        EXPECT_EQ(read32(empty.bank2(), 76), 0x81000u);
        // One 32-bit read covers both 16-bit counts at 80 and 82, so zero means both tables are
        // empty.
        EXPECT_EQ(read32(empty.bank2(), 80), 0u);
    }
}

// Each case builds one SNMP row and checks every field of its 36-byte record except the text
// addresses.
TEST(SnmpRecords, FieldsFlagsAndCodes) {
    struct Case {
        const char* what;
        Fields row;
        std::uint32_t flags;
        QByteArray ipBytes;  // offset 4, as stored
        std::uint32_t time;
        std::uint16_t position;
        std::uint8_t conversion;
        std::uint8_t mode;
        std::uint8_t numBytes;
    };
    const QByteArray none = QByteArray(4, '\0');
    // Flags start from a version bit: 0x10 for version 1 or a malformed version, 0x20 for 2, and
    // 0x40 for 3 or above. Type Int in any case, untrimmed, adds 0x08. The three triggers together
    // add 0x07 and Cancel adds 0x80, giving 0x97. Version 3 with security adds 0x1000 for Auth and
    // 0x2000 for Priv. It also adds 0x4000 for MD5 or 0x8000 for SHA, and 0x10000 for DES or
    // 0x20000 for AES, taking SHA and AES when the modes are missing.
    const Case kCases[] = {
        {"defaults", {}, 0x10, none, 1000, 0, 0, 2, 1},
        {"address most significant first",
         {{"IP_Address", "192.168.1.20"}},
         0x10,
         QByteArray::fromHex("1401A8C0"),
         1000,
         0,
         0,
         2,
         1},
        {"address with a bad field",
         {{"IP_Address", "1.2.3"}},
         0x10,
         QByteArray::fromHex("03000201"),
         1000,
         0,
         0,
         2,
         1},
        {"empty address", {{"IP_Address", ""}}, 0x10, none, 1000, 0, 0, 2, 1},
        {"version 2", {{"Version", "2"}}, 0x20, none, 1000, 0, 0, 2, 1},
        {"version 3", {{"Version", "3"}}, 0x40, none, 1000, 0, 0, 2, 1},
        {"version 7", {{"Version", "7"}}, 0x40, none, 1000, 0, 0, 2, 1},
        {"version malformed", {{"Version", "v2"}}, 0x10, none, 1000, 0, 0, 2, 1},
        {"type Int", {{"Type", "Int"}}, 0x18, none, 1000, 0, 0, 2, 1},
        {"type int", {{"Type", "int"}}, 0x18, none, 1000, 0, 0, 2, 1},
        {"type not trimmed", {{"Type", " Int"}}, 0x10, none, 1000, 0, 0, 2, 1},
        {"type String", {{"Type", "String"}}, 0x10, none, 1000, 0, 0, 2, 1},
        {"mode Get", {{"Mode", "Get"}}, 0x10, none, 1000, 0, 0, 0, 1},
        {"mode set", {{"Mode", "set"}}, 0x10, none, 1000, 0, 0, 1, 1},
        {"mode Trap", {{"Version", "2"}, {"Mode", "Trap"}}, 0x20, none, 1000, 0, 0, 2, 1},
        {"triggers and cancel",
         {{"On_Change", "Y"}, {"On_Command", "y"}, {"On_Timer", "Y"}, {"Cancel", "Y"}},
         0x97,
         none,
         1000,
         0,
         0,
         2,
         1},
        {"triggers not trimmed", {{"On_Timer", "Y "}, {"Cancel", "N"}}, 0x10, none, 1000, 0, 0, 2, 1},
        {"numbers",
         {{"Time", "100000000"}, {"Position", "1439"}, {"Number_Bytes", "300"}},
         0x10,
         none,
         100000000,
         1439,
         0,
         2,
         44},
        {"malformed numbers",
         {{"Time", ""}, {"Position", "x"}, {"Number_Bytes", "-"}},
         0x10,
         none,
         1000,
         0,
         0,
         2,
         1},
        {"conversion Float", {{"ConvertFrom", "Float"}}, 0x10, none, 1000, 0, 1, 2, 1},
        {"conversion Float * 10", {{"ConvertFrom", " float * 10 "}}, 0x10, none, 1000, 0, 2, 2, 1},
        {"conversion Float * 100", {{"ConvertFrom", "Float * 100"}}, 0x10, none, 1000, 0, 3, 2, 1},
        {"conversion None", {{"ConvertFrom", "None"}}, 0x10, none, 1000, 0, 0, 2, 1},
        {"v3 auth without privacy",
         {{"Version", "3"}, {"Security_Level", "Auth NoPriv"}, {"Auth_Mode", "SHA"}},
         0x40 | 0x1000 | 0x8000,
         none,
         1000,
         0,
         0,
         2,
         1},
        {"v3 auth and privacy",
         {{"Version", "3"}, {"Security_Level", "auth priv"}, {"Auth_Mode", "MD5"}, {"Priv_Mode", "DES"}},
         0x40 | 0x1000 | 0x2000 | 0x4000 | 0x10000,
         none,
         1000,
         0,
         0,
         2,
         1},
        {"v3 SHA and AES",
         {{"Version", "3"}, {"Security_Level", "Auth Priv"}, {"Auth_Mode", "SHA"}, {"Priv_Mode", "AES"}},
         0x40 | 0x1000 | 0x2000 | 0x8000 | 0x20000,
         none,
         1000,
         0,
         0,
         2,
         1},
        {"v3 modes missing",
         {{"Version", "3"}, {"Security_Level", "Auth Priv"}},
         0x40 | 0x1000 | 0x2000 | 0x8000 | 0x20000,
         none,
         1000,
         0,
         0,
         2,
         1},
        {"v3 no security",
         {{"Version", "3"}, {"Security_Level", "NoAuth NoPriv"}, {"Auth_Mode", "MD5"}},
         0x40,
         none,
         1000,
         0,
         0,
         2,
         1},
        {"v3 empty security",
         {{"Version", "3"}, {"Security_Level", ""}, {"Priv_Mode", "DES"}},
         0x40,
         none,
         1000,
         0,
         0,
         2,
         1},
        {"v2 ignores security",
         {{"Version", "2"}, {"Security_Level", "Auth Priv"}},
         0x20,
         none,
         1000,
         0,
         0,
         2,
         1},
    };
    for (const Case& c : kCases) {
        const Config config;
        const Image image = build(config, {}, {}, snmpXml({c.row}));
        ASSERT_EQ(image.snmpCount(), 1) << c.what;
        // Layout checked here: time at 0, IP at 4, flags at 8, and position at 24 with a zero word
        // at 26. Conversion, mode and byte count sit at 28 to 30, with a zero byte at 31.
        const QByteArray r = snmpRecord(image, 0);
        EXPECT_EQ(read32(r, 0), c.time) << c.what;
        EXPECT_EQ(r.mid(4, 4).toHex(), c.ipBytes.toHex()) << c.what;
        EXPECT_EQ(read32(r, 8), c.flags) << c.what;
        EXPECT_EQ(read16(r, 24), c.position) << c.what;
        EXPECT_EQ(read16(r, 26), 0u) << c.what;
        // ConvertFrom is trimmed and read without case: Float is 1, Float * 10 is 2, Float * 100
        // is 3, and None or absent is 0.
        EXPECT_EQ(static_cast<std::uint8_t>(r[28]), c.conversion) << c.what;
        // Mode Get is 0 and Set is 1 in any case. A missing mode and Trap both give 2.
        EXPECT_EQ(static_cast<std::uint8_t>(r[29]), c.mode) << c.what;
        // Number_Bytes keeps its low 8 bits, so 300 stores 300 − 256 = 44. Malformed or empty
        // numbers fall back to 1 byte, time 1000 and position 0.
        EXPECT_EQ(static_cast<std::uint8_t>(r[30]), c.numBytes) << c.what;
        EXPECT_EQ(static_cast<std::uint8_t>(r[31]), 0) << c.what;
        // Bank 1 holds the number of SNMP records at 484.
        EXPECT_EQ(read32(image.bank1(), 484), 1u) << c.what;
    }
}

TEST(SnmpRecords, PoolHoldsEachTextOnceInOrderOfFirstUse) {
    struct Case {
        const char* what;
        std::vector<Fields> rows;
        QByteArray pool;                            // the pool bytes after the empty text
        std::vector<std::array<int, 4>> addresses;  // per record: first text, auth, priv, OID; -1 empty text
    };
    // Texts are pooled in the order the encoder meets them, OID first. An equal text reuses its
    // first offset, and the comparison keeps case. Version 3 puts the user where the community
    // goes, never pools the community, and pools both passwords whatever the security level. A
    // missing OID pools an empty text at offset 0 instead of naming the empty text. Each character
    // is stored as its low byte, so € becomes AC.
    const Case kCases[] = {
        {"OID before community",
         {{{"Version", "1"}, {"OID", "1.3"}, {"Community_String", "abc"}}},
         QByteArray("1.3\0abc\0", 8),
         {{4, -1, -1, 0}}},
        {"shared and case-sensitive texts",
         {{{"OID", "1.3"}, {"Community_String", "pub"}},
          {{"OID", "1.3"}, {"Community_String", "Pub"}},
          {{"OID", "1.4"}, {"Community_String", "pub"}}},
         QByteArray("1.3\0pub\0Pub\0001.4\0", 16),
         {{4, -1, -1, 0}, {8, -1, -1, 0}, {4, -1, -1, 12}}},
        {"missing OID and community", {{}}, QByteArray("\0tamkor\0", 8), {{1, -1, -1, 0}}},
        {"version 3 texts, community not pooled",
         {{{"Version", "3"},
           {"OID", "1.1"},
           {"Community_String", "c"},
           {"User", "u"},
           {"Auth_Pass", "a"},
           {"Priv_Pass", "p"},
           {"Security_Level", "NoAuth NoPriv"}}},
         QByteArray("1.1\0u\0a\0p\0", 10),
         {{4, 6, 8, 0}}},
        {"version 3 with authentication only still pools both passwords",
         {{{"Version", "3"},
           {"OID", "1.2"},
           {"User", "u"},
           {"Auth_Pass", "a"},
           {"Priv_Pass", "p"},
           {"Security_Level", "Auth NoPriv"},
           {"Auth_Mode", "SHA"}}},
         QByteArray("1.2\0u\0a\0p\0", 10),
         {{4, 6, 8, 0}}},
        {"version 3 defaults, same text used twice",
         {{{"Version", "3"}, {"OID", "admin"}}},
         QByteArray("admin\0Kestrelwings\0Marbleshadow\0", 32),
         {{0, 6, 19, 0}}},
        {"blanks and low bytes are kept",
         {{{"OID", "   "}, {"Community_String", QString::fromUtf16(u"\u00E9\u20AC")}}},
         QByteArray("   \0\xE9\xAC\0", 7),
         {{4, -1, -1, 0}}},
    };
    for (const Case& c : kCases) {
        const Config config;
        const Image image = build(config, {}, {}, snmpXml(c.rows));
        EXPECT_EQ(image.pool().bytes().toHex(' '), c.pool.toHex(' ')) << c.what;
        // The byte at the empty text's position must be zero, with the pool bytes following it
        // directly.
        EXPECT_EQ(static_cast<std::uint8_t>(image.bank2()[image::kSnmpSectionPosition + 18432]), 0) << c.what;
        EXPECT_EQ(image.bank2().mid(image::kSnmpSectionPosition + 18433, c.pool.size()).toHex(' '),
                  c.pool.toHex(' '))
            << c.what;
        ASSERT_EQ(image.snmpCount(), static_cast<int>(c.addresses.size())) << c.what;
        for (size_t i = 0; i < c.addresses.size(); ++i) {
            const QByteArray r = snmpRecord(image, static_cast<int>(i));
            // Record offsets of the four text addresses: community or user, auth password, priv
            // password and OID, in the order of each case's addresses.
            const int fields[4] = {12, 16, 20, 32};
            for (int f = 0; f < 4; ++f) {
                const int offset = c.addresses[i][static_cast<size_t>(f)];
                EXPECT_EQ(read32(r, fields[f]),
                          offset < 0 ? kEmptyText : kFirstText + static_cast<std::uint32_t>(offset))
                    << c.what << " record " << i << " field " << fields[f];
            }
        }
    }
}

TEST(SnmpRecords, DisabledRowsTakeNoRecordAndUnusedRecordsNameTheEmptyText) {
    const Config config;
    // Enable follows the LoRaWAN rule: " y " and a missing attribute keep the row, while N and an
    // empty value drop it. Only the rows with times 5 and 7 take records 0 and 1.
    const Image image = build(config, {}, {},
                              snmpXml({{{"Enable", "N"}, {"OID", "1.1"}},
                                       {{"Enable", " y "}, {"OID", "1.2"}, {"Time", "5"}},
                                       {{"Enable", ""}, {"OID", "1.3"}},
                                       {{"OID", "1.4"}, {"Time", "7"}}}));
    ASSERT_EQ(image.snmpCount(), 2);
    EXPECT_EQ(read32(snmpRecord(image, 0), 0), 5u);
    EXPECT_EQ(read32(snmpRecord(image, 1), 0), 7u);
    EXPECT_EQ(image.pool().count(), 3);  // "1.2", the default community shared by both, "1.4"
    // A disabled row's texts never reach the pool.
    EXPECT_EQ(image.pool().find(QStringLiteral("1.1")), -1);
    // Every record past the used ones is zero except its four text addresses, which name the empty
    // text.
    for (int i = 2; i < image::kSnmpRecords; ++i) {
        const QByteArray r = snmpRecord(image, i);
        for (int f = 0; f < 36; f += 4) {
            const bool address = f == 12 || f == 16 || f == 20 || f == 32;
            ASSERT_EQ(read32(r, f), address ? kEmptyText : 0u) << "record " << i << " offset " << f;
        }
    }
}

// Offsets are byte positions in the pool. "one" and its zero take 4 bytes, so the empty text sits
// at 4 as a single zero and "One" at 5. add returns the index of an equal text already present, so
// the second "one" gives 0 and the count stays 3.
TEST(StringPool, FindsTextsAndKeepsOffsets) {
    image::StringPool pool;
    EXPECT_EQ(pool.add(QStringLiteral("one")), 0);
    EXPECT_EQ(pool.add(QString()), 1);
    EXPECT_EQ(pool.add(QStringLiteral("One")), 2);
    EXPECT_EQ(pool.add(QStringLiteral("one")), 0);
    EXPECT_EQ(pool.find(QStringLiteral("One")), 2);
    EXPECT_EQ(pool.find(QStringLiteral("two")), -1);
    EXPECT_EQ(pool.count(), 3);
    EXPECT_EQ(pool.offset(0), 0u);
    EXPECT_EQ(pool.offset(1), 4u);
    EXPECT_EQ(pool.offset(2), 5u);
    EXPECT_EQ(pool.text(2), QStringLiteral("One"));
    EXPECT_EQ(pool.bytes(), QByteArray("one\0\0One\0", 9));
    // clear empties the texts, the bytes and the lookup together.
    pool.clear();
    EXPECT_EQ(pool.count(), 0);
    EXPECT_TRUE(pool.bytes().isEmpty());
    EXPECT_EQ(pool.find(QStringLiteral("one")), -1);
}
