// ParGen.xml into the parameter block and the LoRaWAN header: initial contents, every field's
// default for missing and malformed text, codes, texts and keys.
#include <gtest/gtest.h>

#include <optional>

#include "image/ImageTestSupport.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Chooses between the parameter block and the LoRaWAN header as the place where a Value is read.
enum class Where { Block, Header };

// The little-endian value expected at a byte offset, read over a width of 1, 2 or 4 bytes.
struct Value {
    Where where;
    int offset;
    int width;
    std::uint32_t value;
};

std::uint32_t valueIn(const Image& image, const Value& v) {
    return v.where == Where::Block ? readLE(image.parameterBlock(), v.offset, v.width)
                                   : readLE(image.loraHeader(), v.offset, v.width);
}

// Writes ParGen.xml and runs only the ParGen encoding, not the full build. EXPECT is used because
// an ASSERT cannot return from a function that returns an Image.
Image encode(const Config& config, const Fields& elements) {
    Config::write(config.parGen, parGenXml(elements));
    Image image;
    EXPECT_TRUE(image.Encode_ParGen(config.parGen).ok());
    return image;
}

}  // namespace

// Encoding a ParGen.xml that does not exist must still succeed. It must leave the block and header
// at their initial contents: the values listed here and zero in every other byte.
TEST(ParGenEncoding, InitialContentsAreKeptWithoutFile) {
    // Every non-zero byte of both structures before ParGen.xml is read.
    const Value kInitial[] = {
        {Where::Block, 0, 4, 250000},       {Where::Block, 4, 4, 250000},
        {Where::Block, 12, 4, 9600},        {Where::Block, 40, 1, 192},
        {Where::Block, 41, 1, 168},         {Where::Block, 42, 1, 2},
        {Where::Block, 43, 1, 205},         {Where::Block, 44, 1, 255},
        {Where::Block, 45, 1, 255},         {Where::Block, 46, 1, 255},
        {Where::Block, 48, 4, 0xFFFFFFFF},  {Where::Block, 52, 2, 10000},
        {Where::Block, 54, 2, 10001},       {Where::Block, 56, 2, 10001},
        {Where::Block, 436, 4, 0x08080808}, {Where::Block, 440, 4, 0x08080808},
        {Where::Header, 3, 1, 6},           {Where::Header, 66, 1, 1},
        {Where::Header, 68, 4, 1},
    };
    const Config config;
    Image image;
    ASSERT_TRUE(image.Encode_ParGen(config.parGen).ok());  // the file does not exist
    // Marks every byte covered by a listed value, so each unlisted byte can be required to be zero
    // below.
    std::array<bool, image::kParameterBlockSize> blockListed{};
    std::array<bool, image::kLoRaWANHeaderSize> headerListed{};
    for (const Value& v : kInitial) {
        EXPECT_EQ(valueIn(image, v), v.value) << "offset " << v.offset;
        for (int i = 0; i < v.width; ++i) {
            (v.where == Where::Block ? blockListed[v.offset + i] : headerListed[v.offset + i]) = true;
        }
    }
    for (int i = 0; i < image::kParameterBlockSize; ++i) {
        EXPECT_TRUE(blockListed[i] || image.parameterBlock()[i] == 0) << "block offset " << i;
    }
    for (int i = 0; i < image::kLoRaWANHeaderSize; ++i) {
        EXPECT_TRUE(headerListed[i] || image.loraHeader()[i] == 0) << "header offset " << i;
    }
}

// Each case sets one field and reads it back. Missing and malformed text can get different
// defaults: IP4 missing gives 10 but "x" gives 192, and SM4 missing gives 255 but empty gives 0.
// Numbers keep their low 8 bits (300 gives 44) and accept $ hexadecimal. The gateway is written
// only when its flag is exactly "1"; with its octets missing, 0x0100A8C0 is bytes C0 A8 00 01.
// Otherwise it stays 0xFFFFFFFF.
TEST(ParGenEncoding, EachFieldTakesItsValueOrDefault) {
    struct Case {
        const char* what;
        Fields elements;
        Value expected;
    };
    // DNS servers are written only when the flag is exactly "1". The secondary lies at 1340 before
    // the primary at 1420, and missing or malformed octets fall back: 0x04040808 is bytes 08 08 04
    // 04. DHCP cable sets bit 0 and Wi-Fi bit 1, and "true" sets neither. Band, network,
    // activation and port mode are compared trimmed and upper-cased, but "Confirmed" must match
    // exactly. The data rate is the number before a dash, and 0 without one. Payload, interval and
    // sub-band fall back to 1.
    const Case kCases[] = {
        // SNMP manager address: defaults differ for missing and malformed text.
        {"IP1 given", {{"SNMP_Manager_IP1", "10"}}, {Where::Block, 40, 1, 10}},
        {"IP2 missing", {}, {Where::Block, 41, 1, 168}},
        {"IP3 missing", {}, {Where::Block, 42, 1, 0}},
        {"IP4 missing", {}, {Where::Block, 43, 1, 10}},
        {"IP4 malformed", {{"SNMP_Manager_IP4", "x"}}, {Where::Block, 43, 1, 192}},
        {"IP4 low 8 bits", {{"SNMP_Manager_IP4", "300"}}, {Where::Block, 43, 1, 44}},
        {"IP4 hexadecimal", {{"SNMP_Manager_IP4", "$FE"}}, {Where::Block, 43, 1, 254}},
        {"SM1 malformed", {{"SNMP_Manager_SM1", "x"}}, {Where::Block, 44, 1, 255}},
        {"SM4 missing", {}, {Where::Block, 47, 1, 255}},
        {"SM4 empty", {{"SNMP_Manager_SM4", ""}}, {Where::Block, 47, 1, 0}},
        {"gateway enabled, given",
         {{"SNMP_Manager_EN_GAT", "1"},
          {"SNMP_Manager_GAT1", "10"},
          {"SNMP_Manager_GAT2", "0"},
          {"SNMP_Manager_GAT3", "0"},
          {"SNMP_Manager_GAT4", "1"}},
         {Where::Block, 48, 4, 0x0100000A}},
        {"gateway enabled, missing octets",
         {{"SNMP_Manager_EN_GAT", "1"}},
         {Where::Block, 48, 4, 0x0100A8C0}},
        {"gateway disabled",
         {{"SNMP_Manager_EN_GAT", "0"}, {"SNMP_Manager_GAT1", "10"}, {"SNMP_Manager_GAT4", "1"}},
         {Where::Block, 48, 4, 0xFFFFFFFF}},
        {"gateway flag not exactly 1", {{"SNMP_Manager_EN_GAT", " 1"}}, {Where::Block, 48, 4, 0xFFFFFFFF}},
        // DNS servers only when DNS is enabled; the secondary one lies first.
        {"DNS on, primary missing", {{"Eth_Conn_Enable_DNS", "1"}}, {Where::Block, 1420, 4, 0x08080808}},
        {"DNS on, secondary missing", {{"Eth_Conn_Enable_DNS", "1"}}, {Where::Block, 1340, 4, 0x04040808}},
        {"DNS on, malformed octets",
         {{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Primary_DNS1", "x"}, {"Eth_Conn_Secondary_DNS4", ""}},
         {Where::Block, 1420, 1, 8}},
        {"DNS on, malformed secondary 4",
         {{"Eth_Conn_Enable_DNS", "1"}, {"Eth_Conn_Secondary_DNS4", ""}},
         {Where::Block, 1343, 1, 4}},
        {"DNS on, given",
         {{"Eth_Conn_Enable_DNS", "1"},
          {"Eth_Conn_Primary_DNS1", "10"},
          {"Eth_Conn_Primary_DNS2", "20"},
          {"Eth_Conn_Primary_DNS3", "0"},
          {"Eth_Conn_Primary_DNS4", "53"}},
         {Where::Block, 1420, 4, 0x3500140A}},
        {"DNS off, octets given",
         {{"Eth_Conn_Enable_DNS", "0"}, {"Eth_Conn_Primary_DNS1", "10"}, {"Eth_Conn_Secondary_DNS1", "10"}},
         {Where::Block, 1420, 4, 0}},
        {"DNS flag yes", {{"Eth_Conn_Enable_DNS", "yes"}}, {Where::Block, 1340, 4, 0}},
        // DHCP flags.
        {"DHCP cable", {{"Eth_Conn_DHCP_Cable", "1"}}, {Where::Block, 1256, 2, 1}},
        {"DHCP Wi-Fi", {{"Eth_Conn_DHCP_WiFi", "1"}}, {Where::Block, 1256, 2, 2}},
        {"DHCP both",
         {{"Eth_Conn_DHCP_Cable", "1"}, {"Eth_Conn_DHCP_WiFi", "1"}},
         {Where::Block, 1256, 2, 3}},
        {"DHCP true", {{"Eth_Conn_DHCP_Cable", "true"}}, {Where::Block, 1256, 2, 0}},
        // Band codes, compared trimmed and upper-cased.
        {"band AU915", {{"LoRa_RF_Band", "AU915"}}, {Where::Header, 0, 1, 1}},
        {"band EU868", {{"LoRa_RF_Band", "EU868"}}, {Where::Header, 0, 1, 5}},
        {"band KR920", {{"LoRa_RF_Band", "KR920"}}, {Where::Header, 0, 1, 6}},
        {"band IN865", {{"LoRa_RF_Band", "IN865"}}, {Where::Header, 0, 1, 7}},
        {"band US915", {{"LoRa_RF_Band", "US915"}}, {Where::Header, 0, 1, 8}},
        {"band lower case", {{"LoRa_RF_Band", "us915-hybrid"}}, {Where::Header, 0, 1, 9}},
        {"band blanks", {{"LoRa_RF_Band", " eu868 "}}, {Where::Header, 0, 1, 5}},
        {"band unknown", {{"LoRa_RF_Band", "CN470"}}, {Where::Header, 0, 1, 0}},
        {"network public", {{"LoRa_Network_Type", " public "}}, {Where::Header, 1, 1, 1}},
        {"network private", {{"LoRa_Network_Type", "Private"}}, {Where::Header, 1, 1, 0}},
        {"activation OTAA",
         {{"LoRa_Activation_Method", "Over-the-Air Activation [OTAA]"}},
         {Where::Header, 2, 1, 1}},
        {"activation ABP",
         {{"LoRa_Activation_Method", "Activation by Personalization [ABP]"}},
         {Where::Header, 2, 1, 0}},
        {"data rate with dash",
         {{"LoRa_DataRate", "12 - LoRa: SF8/500kHz 12500 [bit/s]"}},
         {Where::Header, 3, 1, 12}},
        {"data rate with tab",
         {{"LoRa_DataRate", "5 -\tLoRa: SF7/125kHz 5470 [bit/s]"}},
         {Where::Header, 3, 1, 5}},
        {"data rate without dash", {{"LoRa_DataRate", "6"}}, {Where::Header, 3, 1, 0}},
        {"data rate malformed", {{"LoRa_DataRate", "x - LoRa"}}, {Where::Header, 3, 1, 0}},
        {"data rate missing in a file", {}, {Where::Header, 3, 1, 0}},
        {"adaptive data rate", {{"LoRa_Adaptive_DataRate", "1"}}, {Where::Header, 64, 1, 1}},
        {"adaptive data rate malformed", {{"LoRa_Adaptive_DataRate", "on"}}, {Where::Header, 64, 1, 0}},
        {"confirmed", {{"LoRa_Transmission_Type", "Confirmed"}}, {Where::Header, 65, 1, 1}},
        {"confirmed lower case", {{"LoRa_Transmission_Type", "confirmed"}}, {Where::Header, 65, 1, 0}},
        {"confirmed with blank", {{"LoRa_Transmission_Type", " Confirmed"}}, {Where::Header, 65, 1, 0}},
        {"payload 242", {{"LoRa_Payload_Size", "242"}}, {Where::Header, 66, 1, 242}},
        {"payload low 8 bits", {{"LoRa_Payload_Size", "300"}}, {Where::Header, 66, 1, 44}},
        {"payload missing", {}, {Where::Header, 66, 1, 1}},
        {"payload malformed", {{"LoRa_Payload_Size", ""}}, {Where::Header, 66, 1, 1}},
        {"port mode variable", {{"LoRa_FPort", " variable "}}, {Where::Header, 67, 1, 1}},
        {"port mode fixed", {{"LoRa_FPort", "Fixed"}}, {Where::Header, 67, 1, 0}},
        {"transmit interval missing", {}, {Where::Header, 68, 4, 1}},
        {"transmit interval 32 bits", {{"LoRa_Transmit_Interval", "$10000"}}, {Where::Header, 68, 4, 65536}},
        {"transmit interval malformed", {{"LoRa_Transmit_Interval", "x"}}, {Where::Header, 68, 4, 1}},
        {"sub-band missing", {}, {Where::Header, 84, 1, 1}},
        {"sub-band given", {{"LoRa_Frequency_SubBand", "8"}}, {Where::Header, 84, 1, 8}},
        {"sub-band malformed", {{"LoRa_Frequency_SubBand", "x"}}, {Where::Header, 84, 1, 1}},
        // Serial-line values are written once the file is read.
        {"serial rate", {}, {Where::Block, 420, 4, 19200}},
        {"serial parity", {}, {Where::Block, 429, 1, 0}},
        {"serial stop bits", {}, {Where::Block, 435, 1, 1}},
        {"serial data bits", {}, {Where::Block, 441, 1, 8}},
    };
    // Each case gets its own folder and image, so a field set by one case cannot show up in
    // another.
    for (const Case& c : kCases) {
        const Config config;
        const Image image = encode(config, c.elements);
        EXPECT_EQ(valueIn(image, c.expected), c.expected.value) << c.what;
    }
}

// Texts keep the low byte of each character and are cut to leave room for a terminating zero. The
// 16-byte station name at 80 keeps 15 characters, and the 32-byte device name at 1300 keeps 31.
// Blanks are stored as given. A missing station name becomes "devicename1", while a missing device
// name leaves its field zero. For example, the euro sign U+20AC is stored as 0xAC.
TEST(ParGenEncoding, TextsStoreLowBytesAndAreCutToTheirField) {
    struct Case {
        const char* what;
        const char* element;
        std::optional<QString> text;  // nullopt: element missing
        int offset;
        QByteArray expected;  // the whole field
    };
    const QString forty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789ABCD");
    const Case kCases[] = {
        {"station of 15", "SNMP_Manager_Name_of_Station", QStringLiteral("abcdefghijklmno"), 80,
         QByteArray("abcdefghijklmno\0", 16)},
        {"station too long", "SNMP_Manager_Name_of_Station", QStringLiteral("abcdefghijklmnopqrst"), 80,
         QByteArray("abcdefghijklmno\0", 16)},
        {"station missing", "SNMP_Manager_Name_of_Station", std::nullopt, 80,
         QByteArray("devicename1\0\0\0\0\0", 16)},
        {"station blanks", "SNMP_Manager_Name_of_Station", QStringLiteral("   "), 80,
         QByteArray("   ").leftJustified(16, '\0')},
        {"device name of 40", "Eth_Conn_Device_Name", forty, 1300,
         forty.left(31).toLatin1() + QByteArray(1, '\0')},
        {"device name missing", "Eth_Conn_Device_Name", std::nullopt, 1300, QByteArray(32, '\0')},
        {"device name low 8 bits", "Eth_Conn_Device_Name", QString::fromUtf16(u"gw\u20AC\u00E9"), 1300,
         QByteArray("gw\xAC\xE9").leftJustified(32, '\0')},
    };
    for (const Case& c : kCases) {
        const Config config;
        Fields elements;
        if (c.text) elements.push_back({c.element, *c.text});
        const Image image = encode(config, elements);
        const QByteArray field(reinterpret_cast<const char*>(image.parameterBlock().data()) + c.offset,
                               c.expected.size());
        EXPECT_EQ(field.toHex(' '), c.expected.toHex(' ')) << c.what;
        // The format version text at 1644 is written whatever the case, so it is checked each
        // time.
        EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(image.parameterBlock().data()) + 1644, 8),
                  QByteArray("1.000\0\0\0", 8));
    }
}

// Hex text is read in pairs, in text order, into the key's bytes. Short text is aligned to the
// end, so "1" gives 00 00 00 01 and a 30-digit key gets one leading zero byte. Longer text keeps
// its first pairs, and the pair "0 " reads as 00. An invalid pair such as "G1" leaves the field
// zero. The address and session keys are written only with ABP, the application key only with
// OTAA, and the JoinEUI with both.
TEST(ParGenEncoding, KeysFollowTheActivationMethod) {
    const QString abp = QStringLiteral("Activation by Personalization [ABP]");
    const QString otaa = QStringLiteral("Over-the-Air Activation [OTAA]");
    struct Case {
        const char* what;
        QString activation;
        const char* element;
        QString text;
        int offset;
        QByteArray expected;
    };
    const Case kCases[] = {
        {"short address padded", abp, "LoRa_Device_Address", QStringLiteral("1"), 4,
         QByteArray::fromHex("00000001")},
        {"address in text order", abp, "LoRa_Device_Address", QStringLiteral("26011BDA"), 4,
         QByteArray::fromHex("26011BDA")},
        {"lower case digits", abp, "LoRa_Device_Address", QStringLiteral("26011bda"), 4,
         QByteArray::fromHex("26011BDA")},
        {"pair with a blank", abp, "LoRa_Device_Address", QStringLiteral("260 1BDA"), 4,
         QByteArray::fromHex("26001BDA")},
        {"longer text keeps first pairs", abp, "LoRa_Device_Address", QStringLiteral("26011BDA99"), 4,
         QByteArray::fromHex("26011BDA")},
        {"address ignored with OTAA", otaa, "LoRa_Device_Address", QStringLiteral("26011BDA"), 4,
         QByteArray(4, '\0')},
        {"network session key", abp, "LoRa_Network_Session_Key",
         QStringLiteral("000102030405060708090A0B0C0D0E0F"), 16,
         QByteArray::fromHex("000102030405060708090A0B0C0D0E0F")},
        {"application session key", abp, "LoRa_Application_Session_Key",
         QStringLiteral("F0E0D0C0B0A090807060504030201000"), 32,
         QByteArray::fromHex("F0E0D0C0B0A090807060504030201000")},
        {"session key ignored with OTAA", otaa, "LoRa_Application_Session_Key",
         QStringLiteral("F0E0D0C0B0A090807060504030201000"), 32, QByteArray(16, '\0')},
        {"application key of 30 digits", otaa, "LoRa_Application_Key",
         QStringLiteral("0102030405060708090A0B0C0D0E0F"), 48,
         QByteArray::fromHex("000102030405060708090A0B0C0D0E0F")},
        {"application key ignored with ABP", abp, "LoRa_Application_Key",
         QStringLiteral("0102030405060708090A0B0C0D0E0F10"), 48, QByteArray(16, '\0')},
        {"JoinEUI with both methods", otaa, "LoRa_JoinEUI", QStringLiteral("70B3D57ED0041A2C"), 8,
         QByteArray::fromHex("70B3D57ED0041A2C")},
        {"JoinEUI invalid pair", abp, "LoRa_JoinEUI", QStringLiteral("G1"), 8, QByteArray(8, '\0')},
    };
    for (const Case& c : kCases) {
        const Config config;
        // The activation method is given in every case because it decides which of the key fields
        // are written at all.
        const Image image = encode(config, {{"LoRa_Activation_Method", c.activation}, {c.element, c.text}});
        const QByteArray field(reinterpret_cast<const char*>(image.loraHeader().data()) + c.offset,
                               c.expected.size());
        EXPECT_EQ(field.toHex(' '), c.expected.toHex(' ')) << c.what;
    }
}

// The checksum stored in bank 1 is the plain sum of the parameter block bytes before it. Two
// builds differ only in IP4, 10 against 15, so their checksums must differ by exactly 5.
TEST(ParGenEncoding, ChecksumIsTheByteSumAndFollowsEveryByte) {
    const Config config;
    Config::write(config.parGen, parGenXml({{"SNMP_Manager_IP4", "10"}}));
    Image first;
    ASSERT_TRUE(config.build(first).ok());
    Config::write(config.parGen, parGenXml({{"SNMP_Manager_IP4", "15"}}));
    Image second;
    ASSERT_TRUE(config.build(second).ok());

    for (const Image* image : {&first, &second}) {
        std::uint32_t sum = 0;
        for (int i = 0; i < image::kChecksumOffset; ++i) sum += image->parameterBlock()[i];
        EXPECT_EQ(read32(image->bank1(), image::kChecksumOffset), sum);
    }
    // Both checksums are unsigned, and the second is the larger, so the difference is exactly 5u.
    EXPECT_EQ(read32(second.bank1(), image::kChecksumOffset) - read32(first.bank1(), image::kChecksumOffset),
              5u);
}
