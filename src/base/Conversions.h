// Small text conversions shared by the editors and the image encoder: the integer text
// convention, trimming, dotted IPv4 addresses, object identifiers and the SNMPv3 codes.
// None of them shows a message: problems come back through the results.
#pragma once

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace quorvel {

// Removes every character with a code of 32 or lower from both ends (blanks, tabs, line ends).
[[nodiscard]] QString trimText(const QString& text);
// The same on a view: the part of `text` that trimText would keep, without copying it.
[[nodiscard]] QStringView trimView(QStringView text);

// Upper-cases the ASCII letters only; every other character stays as it is.
[[nodiscard]] QString upperAscii(const QString& text);

// A name that can stand for one entry directly inside a folder: not empty, not "." or "..", no
// "/" or "\\", no control character (a control character cannot be carried by the updater's XML
// job file). Configuration names and language names both follow it.
[[nodiscard]] bool isPlainEntryName(const QString& name);

// Integer text convention: optional leading blanks, optional sign, then decimal digits or
// hexadecimal digits after "$", "x", "X", "0x" or "0X"; nothing may follow. Decimal values
// must fit a signed 32-bit integer; hexadecimal values of up to 32 bits give that bit pattern.
[[nodiscard]] std::optional<std::int32_t> parseIntText(QStringView text);
[[nodiscard]] std::int32_t intTextOr(QStringView text, std::int32_t fallback);

struct SplitIp {
    bool valid = false;
    std::array<QString, 4> fields;
};
// Checks a dotted address of four fields 0..255; the fields come back trimmed, as texts.
[[nodiscard]] SplitIp Split_IP_Address(const QString& text);

// Converts a dotted address into four bytes for the image. Returns the error flag: true when
// the text is empty (bytes untouched) or a field is not a number from 0 to 255 (that byte is 0).
bool IP_Text_To_Bytes(const QString& text, std::array<std::uint8_t, 4>& bytes);

// Dotted numeric object identifier check: 0 valid, 1 too long, 2 bad character, 3 leading dot,
// 4 trailing dot, 5 two dots in a row, 6 a number above 4294967295. An empty text gives 0.
[[nodiscard]] int Check_OID_Text(const QString& text);

// SNMPv3 names to codes (upper-cased, trimmed, then compared exactly).
[[nodiscard]] int SNMP_Security_Level_Code(const QString& text);  // -1 empty, 1 auth, 3 auth+priv, else 0
[[nodiscard]] int SNMP_Auth_Protocol_Code(const QString& text);   // 1 MD5, 2 SHA, else 0
[[nodiscard]] int SNMP_Priv_Protocol_Code(const QString& text);   // 1 DES, 2 AES, else 0

}  // namespace quorvel
