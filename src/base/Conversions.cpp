/*
 * Implements the shared text conversions: trimming, ASCII upper-casing, entry-name checks, the
 * integer text convention, dotted IPv4 addresses, object identifiers and the SNMPv3 codes. The
 * integer parser runs a fixed chain of steps over one IntScan (blanks, sign, radix prefix, digits,
 * then fitting into 32 bits). The first step that returns false makes the whole text invalid. Both
 * address functions read their fields through intTextOr, so a field such as "$FF" or " +7" counts
 * as a number.
 */
#include "base/Conversions.h"

#include <QStringList>
#include <algorithm>
#include <string_view>

namespace quorvel {

// Moves both ends inward past code units of 32 or lower. On an all-blank text, begin meets end, so
// the view is empty but still points into `text`; trimText relies on that for its offset.
QStringView trimView(QStringView text) {
    const char16_t* begin = text.utf16();
    const char16_t* end = begin + text.size();
    while (begin < end && *begin <= 32) ++begin;
    while (end > begin && end[-1] <= 32) --end;
    return QStringView(begin, end);
}

QString trimText(const QString& text) {
    const QStringView all(text);
    // The kept view's distance from the start of `all` is the position for mid(). For example, "
    // ab " keeps offset 2 and size 2.
    const QStringView kept = trimView(all);
    // mid() shares the text when nothing is trimmed.
    return text.mid(kept.data() - all.data(), kept.size());
}

bool isPlainEntryName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return std::none_of(name.begin(), name.end(), [](QChar ch) {
        // QChar::Other_Control is the Unicode control category (tab, line feed and the other C0
        // and C1 codes); other invisible characters, such as format characters, pass.
        return ch == u'/' || ch == u'\\' || ch.category() == QChar::Other_Control;
    });
}

QString upperAscii(const QString& text) {
    QString out = text;
    // Works on a copy and shifts only a..z by the fixed distance between the ASCII cases, so
    // letters such as 'ä' are left as they are.
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z') ch = QChar(c - (u'a' - u'A'));
    }
    return out;
}

namespace {

// Returns the value 0..15 of a hexadecimal digit of either case, or -1 for anything else; -1 is
// what makes readDigits stop and fail.
int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

int decimalDigit(char16_t c) { return c >= u'0' && c <= u'9' ? c - u'0' : -1; }

// A number base of the integer text convention. Digits stop being read once the value passes
// `limit`: the largest magnitude the base allows (a 32-bit pattern in hexadecimal; in decimal
// 2147483648, the magnitude of the lowest value).
struct Radix {
    std::uint64_t base;
    int (*digit)(char16_t);
    std::uint64_t limit;
};
// The decimal limit is one above the largest positive value, so "-2147483648" can be read;
// fitValue then refuses 2147483648 when it has no sign.
constexpr Radix kDecimal{10, decimalDigit, 2147483648ull};
// Leading zeros do not count against the limit, so "x000000001" reads as 1, while "x1FFFFFFFF"
// passes the limit during reading and is refused.
constexpr Radix kHexadecimal{16, hexDigit, 0xFFFFFFFFull};

// The texts that put the digits after them in hexadecimal.
constexpr std::u16string_view kHexPrefixes[] = {u"$", u"x", u"X", u"0x", u"0X"};

// An integer text as it is read: the rest of the text, then what each step found.
struct IntScan {
    // Each step consumes its part of `rest`, and the next step starts where it stopped.
    QStringView rest;
    bool negative = false;
    const Radix* radix = &kDecimal;
    std::uint64_t magnitude = 0;
    std::int32_t value = 0;
};

// Each step reads its part of the text; false when the text breaks the convention there.
bool skipBlanks(IntScan& scan) {
    while (!scan.rest.isEmpty() && scan.rest.front() == u' ') scan.rest = scan.rest.mid(1);
    // Only the space character is skipped, and only at the start: "\t5" and "5 " both fail later
    // in readDigits.
    return true;
}

bool readSign(IntScan& scan) {
    if (!scan.rest.isEmpty() && (scan.rest.front() == u'+' || scan.rest.front() == u'-')) {
        // Only one sign is taken: "--5" leaves "-5", which readDigits refuses at '-'.
        scan.negative = scan.rest.front() == u'-';
        scan.rest = scan.rest.mid(1);
    }
    return true;
}

bool readRadix(IntScan& scan) {
    // A prefix with no digits after it, such as a bare "0x", leaves an empty rest, which
    // readDigits refuses.
    for (const std::u16string_view prefix : kHexPrefixes) {
        if (scan.rest.startsWith(QStringView(prefix))) {
            scan.radix = &kHexadecimal;
            scan.rest = scan.rest.mid(static_cast<qsizetype>(prefix.size()));
            break;
        }
    }
    return true;
}

bool readDigits(IntScan& scan) {
    // An empty rest means no number: an empty text, only blanks, only a sign, or only a prefix.
    if (scan.rest.isEmpty()) return false;
    for (const QChar ch : scan.rest) {
        const int d = scan.radix->digit(ch.unicode());
        if (d < 0) return false;
        scan.magnitude = scan.magnitude * scan.radix->base + static_cast<std::uint64_t>(d);
        // Checking after every digit keeps the magnitude below limit times base plus 15, far from
        // 64-bit overflow. For example, "2147483649" passes the limit at its last digit and fails.
        if (scan.magnitude > scan.radix->limit) return false;
    }
    return true;
}

// Hexadecimal gives the bit pattern (negated when signed); decimal must fit a signed 32-bit
// integer.
bool fitValue(IntScan& scan) {
    if (scan.radix == &kHexadecimal) {
        auto pattern = static_cast<std::uint32_t>(scan.magnitude);
        // Negation is modulo 2^32: "-$1" gives the pattern 0xFFFFFFFF, value -1; "$FFFFFFFF" also
        // gives -1; "-$80000000" gives the lowest int32.
        if (scan.negative) pattern = 0u - pattern;
        scan.value = static_cast<std::int32_t>(pattern);
        return true;
    }
    // Only the negative side may reach 2147483648. "-2147483648" becomes the lowest value through
    // the 64-bit negation, while "2147483648" is refused.
    if (!scan.negative && scan.magnitude > 2147483647ull) return false;
    const auto magnitude = static_cast<std::int64_t>(scan.magnitude);
    scan.value = static_cast<std::int32_t>(scan.negative ? -magnitude : magnitude);
    return true;
}

// The order here is what allows a sign before the prefix ("-$10") and refuses one after it
// ("$-10").
constexpr bool (*kIntTextSteps[])(IntScan&) = {skipBlanks, readSign, readRadix, readDigits, fitValue};

}  // namespace

std::optional<std::int32_t> parseIntText(QStringView text) {
    IntScan scan{text};
    for (const auto step : kIntTextSteps) {
        if (!step(scan)) return std::nullopt;
    }
    return scan.value;
}

std::int32_t intTextOr(QStringView text, std::int32_t fallback) {
    return parseIntText(text).value_or(fallback);
}

SplitIp Split_IP_Address(const QString& text) {
    SplitIp result;
    QString rest = trimText(text);
    for (int field = 0; field < 3; ++field) {
        // The first three fields end at a dot and the fourth is everything left, dots included. So
        // "1.2.3.4.5" has the fourth field "4.5", which reads as 1000 and is invalid.
        const qsizetype dot = rest.indexOf(u'.');
        // With fewer than three dots, the result returns early with valid false and only the
        // fields read so far.
        if (dot < 0) return result;
        result.fields[field] = trimText(rest.left(dot));
        rest = trimText(rest.mid(dot + 1));
    }
    result.fields[3] = rest;
    result.valid = true;
    for (const QString& field : result.fields) {
        // 1000 stands for a field that is not a number, so empty or non-numeric fields fail the
        // 0..255 range.
        const int value = intTextOr(field, 1000);
        if (value < 0 || value > 255) result.valid = false;
    }
    return result;
}

bool IP_Text_To_Bytes(const QString& text, std::array<std::uint8_t, 4>& bytes) {
    if (text.isEmpty()) return true;
    bool error = false;
    QString rest = text;
    for (int field = 0; field < 4; ++field) {
        const qsizetype dot = rest.indexOf(u'.');
        // Fields 1 to 3 end at the next dot; without one such a field is empty.
        const QString part = field == 3 ? rest : (dot < 0 ? QString() : rest.left(dot));
        // -1 marks a field that is not a number. For example, in "10.0..1" the empty third field
        // gives byte 0 and the error flag, and the other bytes are still written.
        const int value = intTextOr(part, -1);
        if (value >= 0 && value <= 255) {
            bytes[field] = static_cast<std::uint8_t>(value);
        } else {
            bytes[field] = 0;
            error = true;
        }
        // Without a dot, rest is kept. So "1.2" gives the fields "1", "", "" and "2", that is
        // bytes 1, 0, 0, 2 with the error flag set.
        if (dot >= 0) rest = rest.mid(dot + 1);
    }
    return error;
}

int Check_OID_Text(const QString& text) {
    // Length is checked first, so an overlong text with bad characters still gives 1.
    if (text.size() > 128) return 1;
    for (const QChar ch : text) {
        if (ch != u'.' && (ch < u'0' || ch > u'9')) return 2;
    }
    if (text.startsWith(u'.')) return 3;
    if (text.endsWith(u'.')) return 4;
    if (text.contains(QStringLiteral(".."))) return 5;
    // After the dot checks, every part is non-empty, except for an empty text, which splits into
    // one empty part and gives 0.
    for (const QString& number : text.split(u'.')) {
        bool ok = false;
        // toULongLong also fails on numbers beyond 64 bits, and those give 6 too.
        const qulonglong value = number.toULongLong(&ok);
        if (!number.isEmpty() && (!ok || value > 0xFFFFFFFFull)) return 6;
    }
    return 0;
}

int SNMP_Security_Level_Code(const QString& text) {
    // Only the ends are trimmed, and the inner blank must be exactly one space: "AUTH  NOPRIV"
    // gives 0, and an all-blank text gives -1.
    const QString key = trimText(upperAscii(text));
    if (key == QLatin1String("AUTH NOPRIV")) return 1;
    if (key == QLatin1String("AUTH PRIV")) return 3;
    if (key.isEmpty()) return -1;
    return 0;
}

int SNMP_Auth_Protocol_Code(const QString& text) {
    const QString key = trimText(upperAscii(text));
    if (key == QLatin1String("MD5")) return 1;
    if (key == QLatin1String("SHA")) return 2;
    return 0;
}

int SNMP_Priv_Protocol_Code(const QString& text) {
    const QString key = trimText(upperAscii(text));
    if (key == QLatin1String("DES")) return 1;
    if (key == QLatin1String("AES")) return 2;
    return 0;
}

}  // namespace quorvel
