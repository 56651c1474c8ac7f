/*
 * Table-driven checks of the text conversions: integer text with decimal and hexadecimal prefixes,
 * splitting and converting IPv4 text, OID check codes, SNMP names mapped to codes, and the listing
 * of serial devices from a folder. Each table pairs an input with its expected result, and every
 * expectation prints the input so a failing row can be found. The device listing runs on a
 * temporary folder standing in for the device folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/ComPorts.h"
#include "base/Conversions.h"

using namespace quorvel;

TEST(IntText, ReadsTheConvention) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Leading spaces are accepted but a trailing space or a tab is not; "$", "x" and "0x" mark
    // hexadecimal, and hexadecimal wraps to 32 bits ("$FFFFFFFF" is -1) while decimal 2147483648
    // and anything past 32 bits are refused.
    const Case cases[] = {
        {"0", 0},
        {"  42", 42},
        {"+7", 7},
        {"-12", -12},
        {"0012", 12},
        {"$FF", 255},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0X10", 16},
        {"$FFFFFFFF", -1},
        {"-$1", -1},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"12 ", std::nullopt},
        {"1a", std::nullopt},
        {"1.5", std::nullopt},
        {"\t5", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parseIntText(QString::fromLatin1(c.text)), c.value) << "text: '" << c.text << "'";
    }
    // Text that does not parse yields the given default, here 1000.
    EXPECT_EQ(intTextOr(QStringLiteral("abc"), 1000), 1000);
}

TEST(SplitIpAddress, ChecksFourFields) {
    struct Case {
        const char* text;
        bool valid;
        std::array<const char*, 4> fields;
    };
    // The fields come back even when the address is invalid; spaces around fields are trimmed,
    // "$C0" counts as valid, 256 does not, and a fifth part stays inside the fourth field as
    // "4.5".
    const Case cases[] = {
        {" 192 . 168 . 2 . 205 ", true, {"192", "168", "2", "205"}},
        {"192.168.2", false, {"192", "168", "", ""}},
        {"192.168.2.", false, {"192", "168", "2", ""}},
        {"1.2.3.4.5", false, {"1", "2", "3", "4.5"}},
        {"$C0.168.2.205", true, {"$C0", "168", "2", "205"}},
        {"256.1.1.1", false, {"256", "1", "1", "1"}},
        {"", false, {"", "", "", ""}},
        {"a.b.c.d", false, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        const SplitIp r = Split_IP_Address(QString::fromLatin1(c.text));
        EXPECT_EQ(r.valid, c.valid) << c.text;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(r.fields[i], QString::fromLatin1(c.fields[i])) << c.text;
    }
}

TEST(IpTextToBytes, ConvertsAndFlagsErrors) {
    struct Case {
        const char* text;
        std::array<std::uint8_t, 4> bytes;
        bool error;
    };
    // The result is true on error, a failing field's byte becomes 0 while the other bytes are
    // still converted, and a space inside a field ("192 ") makes that byte 0.
    const Case cases[] = {
        {"192.168.2.205", {192, 168, 2, 205}, false},
        {"1.2.3", {1, 2, 0, 3}, true},
        {"192.168.300.1", {192, 168, 0, 1}, true},
        {"192 .168.2.205", {0, 168, 2, 205}, true},
    };
    for (const Case& c : cases) {
        // Starting from 9s shows that every byte is written, even when an error is reported.
        std::array<std::uint8_t, 4> bytes{9, 9, 9, 9};
        EXPECT_EQ(IP_Text_To_Bytes(QString::fromLatin1(c.text), bytes), c.error) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
    // An empty text reports an error and leaves all four bytes as they were.
    std::array<std::uint8_t, 4> untouched{9, 8, 7, 6};
    EXPECT_TRUE(IP_Text_To_Bytes(QString(), untouched));
    EXPECT_EQ(untouched, (std::array<std::uint8_t, 4>{9, 8, 7, 6}));
}

TEST(CheckOidText, ReturnsFirstFailingCode) {
    // A 129-character text, which the table expects to give code 1.
    const QString digits129(129, u'1');
    struct Case {
        QString text;
        int code;
    };
    // Each row gives the code of the first check that fails; 4294967295 passes and 4294967296
    // gives 6, so each arc must fit in 32 unsigned bits, and the empty text gives 0.
    const Case cases[] = {
        {QStringLiteral("1.3.6.1.2.1.1.1.0"), 0},
        {QStringLiteral(".1.3"), 3},
        {QStringLiteral("1.3."), 4},
        {QStringLiteral("1..3"), 5},
        {QStringLiteral("1.3.a"), 2},
        {QStringLiteral("1.3 "), 2},
        {QStringLiteral("1.4294967296"), 6},
        {QStringLiteral("1.4294967295"), 0},
        {QStringLiteral("1.99999999999999999999999"), 6},
        {digits129, 1},
        {QString(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Check_OID_Text(c.text), c.code) << c.text.toStdString();
}

TEST(SnmpCodes, MapNamesToCodes) {
    // Names match ignoring case and outer spaces, with one space between words: "Auth NoPriv"
    // gives 1 but "AuthNoPriv" gives 0, unknown names give 0, and a blank security level gives -1.
    EXPECT_EQ(SNMP_Security_Level_Code(QStringLiteral("  auth priv ")), 3);
    EXPECT_EQ(SNMP_Security_Level_Code(QStringLiteral("Auth NoPriv")), 1);
    EXPECT_EQ(SNMP_Security_Level_Code(QStringLiteral("AuthNoPriv")), 0);
    EXPECT_EQ(SNMP_Security_Level_Code(QStringLiteral("NoAuth NoPriv")), 0);
    EXPECT_EQ(SNMP_Security_Level_Code(QStringLiteral("  ")), -1);
    EXPECT_EQ(SNMP_Auth_Protocol_Code(QStringLiteral("sha")), 2);
    EXPECT_EQ(SNMP_Auth_Protocol_Code(QStringLiteral("md5")), 1);
    EXPECT_EQ(SNMP_Auth_Protocol_Code(QStringLiteral("SHA1")), 0);
    EXPECT_EQ(SNMP_Priv_Protocol_Code(QStringLiteral(" aes")), 2);
    EXPECT_EQ(SNMP_Priv_Protocol_Code(QStringLiteral("DES")), 1);
    EXPECT_EQ(SNMP_Priv_Protocol_Code(QString()), 0);
}

TEST(ComPorts, ListsDevicesThatExistAndOpenInOrder) {
    QTemporaryDir dev;
    // Plain files stand in for device nodes because each entry only has to exist and open for
    // writing.
    for (const char* name : {"ttyUSB1", "ttyS10", "ttyS2", "ttyACM0", "ttyX1", "console"}) {
        QFile f(dev.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dev.path()).mkdir(QStringLiteral("ttyS3"));  // a folder does not open for writing
    // ttyS devices come in numeric order (ttyS2 before ttyS10), then ttyUSB, then ttyACM; ttyX1
    // and console are left out.
    EXPECT_EQ(List_COM_Ports(dev.path()),
              (QStringList{QStringLiteral("ttyS2"), QStringLiteral("ttyS10"), QStringLiteral("ttyUSB1"),
                           QStringLiteral("ttyACM0")}));
    // A folder that does not exist gives an empty list.
    EXPECT_TRUE(List_COM_Ports(dev.filePath(QStringLiteral("none"))).isEmpty());
}
