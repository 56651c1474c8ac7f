// The shipped example configuration, built and compared byte by byte with values worked out by
// hand from its three project files: every field of both banks the example touches, the table
// records, the SNMP records with their text addresses, and the string pool.
#include <gtest/gtest.h>

#include "image/ImageTestSupport.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

struct Bytes {
    int bank;  // 1 or 2
    int offset;
    QByteArray expected;
};

QByteArray hex(const char* text) { return QByteArray::fromHex(text); }
QByteArray zeros(int n) { return QByteArray(n, '\0'); }
template <size_t N>
QByteArray text(const char (&literal)[N]) {
    return QByteArray(literal, N - 1);  // embedded zero bytes kept, the literal's own one dropped
}

// An SNMP record not in use: zero but for its four text addresses, all the empty text (0x86800).
QByteArray unusedSnmpRecord() { return zeros(12) + hex("00680800").repeated(3) + zeros(8) + hex("00680800"); }

}  // namespace

TEST(ExampleImage, EveryByteAsWorkedOutByHand) {
    const QString folder = QStringLiteral(QUORVEL_EXAMPLES_DIR "/Example");
    Image image;
    const BuildResult result = image.Build_Banks(folder + QStringLiteral("/ParGen.xml"),
                                                 folder + QStringLiteral("/SNMP_Manager.xml"),
                                                 folder + QStringLiteral("/LoRaWAN_SetAccess.xml"));
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(image.bank1().size(), 2048);
    ASSERT_EQ(image.bank2().size(), 73728);

    const QByteArray pool = text(
        "1.3.6.1.2.1.1.3.0\0Kestra\0"                                  // 0, 18
        "1.3.6.1.2.1.33.1.2.5.0\0"                                     // 25
        "1.3.6.1.2.1.2.2.1.8.1\0Morvane\0"                             // 48, 70
        "1.3.6.1.2.1.2.2.1.7.1\0"                                      // 78
        "1.3.6.1.2.1.1.5.0\0lorauser\0Auth#Pass2024\0Priv#Pass2024\0"  // 100, 118, 127, 141
        "1.3.6.1.2.1.25.1.1.0\0monitor\0md5secret01\0\0");             // 155, 176, 184, 196
    ASSERT_EQ(pool.size(), 197);

    const Bytes kBytes[] = {
        // Parameter block.
        {1, 0, hex("90d00300 90d00300 00000000 80250000")},
        {1, 16, zeros(24)},
        {1, 40, hex("c0a80a32 ffffff00 c0a80a01")},
        {1, 52, hex("1027 1127 1127")},
        {1, 58, zeros(22)},
        {1, 80, text("gw58north\0\0\0\0\0\0\0")},
        {1, 96, zeros(324)},
        {1, 420, hex("004b0000 0000000000 00 0000000000 01 0808080808080808")},
        {1, 444, zeros(40)},
        {1, 484, hex("06000000 00200800")},
        {1, 492, zeros(764)},
        {1, 1256, hex("0000")},
        {1, 1258, zeros(42)},
        {1, 1300, text("gw58-plant-north\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0")},
        {1, 1332, zeros(8)},
        {1, 1340, hex("0a140036")},
        {1, 1344, zeros(76)},
        {1, 1420, hex("0a140035")},
        {1, 1424, zeros(204)},
        {1, 1628, hex("00000800")},
        {1, 1632, zeros(12)},
        {1, 1644, text("1.000\0\0\0")},
        {1, 1652, zeros(392)},
        {1, 2044, hex("e3150000")},  // 5603: the byte sum of the fields above
        // LoRaWAN header: EU868, public, ABP, data rate 5, the ABP keys, no application key.
        {2, 0, hex("05010005 260b1f3a 70b3d57ed0041a2c")},
        {2, 16, hex("5a1c7e093d4f21b86c0e9a7d3b2f4e61 c3f0a29b7d4e1856e2b94c07a1d3f5e8")},
        {2, 48, zeros(16)},
        {2, 64, hex("0100de01 01000000 00040800 00100800 0300 0200 01000000")},
        {2, 88, zeros(1024 - 88)},
        // Uplink rows 1, 2 and 4 of the file (row 3 is disabled), each with its own port.
        {2, 1024, hex("00001000 050a0000 2c010000")},
        {2, 1036, hex("10001800 060b0000 84030000")},
        {2, 1048, hex("30002800 030d0000 100e0000")},
        {2, 1060, zeros(4096 - 1060)},
        {2, 4096, hex("00020100 00140000 00000000")},
        {2, 4108, hex("04020400 00150000 00000000")},
        {2, 4120, zeros(8192 - 4120)},
        // SNMP records: time, address, flags, first text, auth, priv, position, conversion,
        // mode, bytes, OID. Texts at 0x86801 + their pool offset.
        {2, 8192 + 0 * 36,
         hex("88130000 150aa8c0 1c000000 13680800 00680800 00680800 0000 0000 00 00 04 00 01680800")},
        {2, 8192 + 1 * 36,
         hex("10270000 150aa8c0 9d000000 13680800 00680800 00680800 0400 0000 02 00 02 00 1a680800")},
        {2, 8192 + 2 * 36,
         hex("d0070000 160aa8c0 2d000000 47680800 00680800 00680800 1000 0000 00 00 01 00 31680800")},
        {2, 8192 + 3 * 36,
         hex("e8030000 160aa8c0 2a000000 47680800 00680800 00680800 0002 0000 00 01 01 00 4f680800")},
        {2, 8192 + 4 * 36,
         hex("60ea0000 1e0aa8c0 46b00200 77680800 80680800 8e680800 3000 0000 00 00 28 00 65680800")},
        {2, 8192 + 5 * 36,
         hex("30750000 1f0aa8c0 4c500000 b1680800 b9680800 c5680800 1800 0000 03 00 04 00 9c680800")},
        {2, 8192 + 6 * 36, unusedSnmpRecord().repeated(512 - 6)},
        {2, 26624, QByteArray(1, '\0') + pool},
        {2, 26625 + 197, zeros(73728 - 26625 - 197)},
    };
    // The table runs through both banks without gap or overlap, so every byte is compared.
    int next[3] = {0, 0, 0};
    for (const Bytes& b : kBytes) {
        const QByteArray& bank = b.bank == 1 ? image.bank1() : image.bank2();
        EXPECT_EQ(b.offset, next[b.bank]) << "bank " << b.bank;
        next[b.bank] = b.offset + static_cast<int>(b.expected.size());
        EXPECT_EQ(bank.mid(b.offset, b.expected.size()).toHex(' '), b.expected.toHex(' '))
            << "bank " << b.bank << " offset " << b.offset;
    }
    EXPECT_EQ(next[1], 2048);
    EXPECT_EQ(next[2], 73728);
}
