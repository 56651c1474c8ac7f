#include "base/Conversions.h"

#include <QStringList>
#include <algorithm>

namespace quorvel {

QString trimText(const QString& text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32) ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32) --end;
    return text.mid(begin, end - begin);
}

bool isPlainEntryName(const QString& name) {
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) return false;
    return std::none_of(name.begin(), name.end(), [](QChar ch) {
        return ch == u'/' || ch == u'\\' || ch.category() == QChar::Other_Control;
    });
}

QString upperAscii(const QString& text) {
    QString out = text;
    for (QChar& ch : out) {
        const char16_t c = ch.unicode();
        if (c >= u'a' && c <= u'z') ch = QChar(c - (u'a' - u'A'));
    }
    return out;
}

namespace {

int hexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> parseIntText(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text.at(i) == u' ') ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    bool hex = false;
    if (i < n && text.at(i) == u'$') {
        hex = true;
        ++i;
    } else if (i < n && (text.at(i) == u'x' || text.at(i) == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= n) return std::nullopt;
    std::uint64_t value = 0;
    for (; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (hex) {
            const int d = hexDigit(c);
            if (d < 0) return std::nullopt;
            value = value * 16 + static_cast<std::uint64_t>(d);
            if (value > 0xFFFFFFFFull) return std::nullopt;
        } else {
            if (c < u'0' || c > u'9') return std::nullopt;
            value = value * 10 + static_cast<std::uint64_t>(c - u'0');
            if (value > 2147483648ull) return std::nullopt;
        }
    }
    if (hex) {
        auto pattern = static_cast<std::uint32_t>(value);
        if (negative) pattern = 0u - pattern;
        return static_cast<std::int32_t>(pattern);
    }
    if (!negative && value > 2147483647ull) return std::nullopt;
    const std::int64_t signedValue =
        negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
    return static_cast<std::int32_t>(signedValue);
}

std::int32_t intTextOr(const QString& text, std::int32_t fallback) {
    return parseIntText(text).value_or(fallback);
}

SplitIp Split_IP_Address(const QString& text) {
    SplitIp result;
    QString rest = trimText(text);
    for (int field = 0; field < 3; ++field) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0) return result;
        result.fields[field] = trimText(rest.left(dot));
        rest = trimText(rest.mid(dot + 1));
    }
    result.fields[3] = rest;
    result.valid = true;
    for (const QString& field : result.fields) {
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
        const int value = intTextOr(part, -1);
        if (value >= 0 && value <= 255) {
            bytes[field] = static_cast<std::uint8_t>(value);
        } else {
            bytes[field] = 0;
            error = true;
        }
        if (dot >= 0) rest = rest.mid(dot + 1);
    }
    return error;
}

int Check_OID_Text(const QString& text) {
    if (text.size() > 128) return 1;
    for (const QChar ch : text) {
        if (ch != u'.' && (ch < u'0' || ch > u'9')) return 2;
    }
    if (text.startsWith(u'.')) return 3;
    if (text.endsWith(u'.')) return 4;
    if (text.contains(QStringLiteral(".."))) return 5;
    for (const QString& number : text.split(u'.')) {
        bool ok = false;
        const qulonglong value = number.toULongLong(&ok);
        if (!number.isEmpty() && (!ok || value > 0xFFFFFFFFull)) return 6;
    }
    return 0;
}

int SNMP_Security_Level_Code(const QString& text) {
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
