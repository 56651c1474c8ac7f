#include "image/ImageDump.h"

#include <QJsonArray>
#include <QStringList>
#include <algorithm>
#include <numeric>
#include <optional>
#include <span>
#include <vector>

#include "image/ImageLayout.h"

namespace quorvel {

using namespace image;

namespace {

enum class Kind { U8, U16, U32, Address, Octets, Text, Bytes, Hex, Code, Dhcp, Checksum };

struct Field {
    int offset;
    int width;
    Kind kind;
    const char* name;
    std::span<const char* const> names = {};  // Code: the name of each value
};

constexpr const char* kBandNames[] = {"AS923", "AU915", nullptr, nullptr, nullptr,
                                      "EU868", "KR920", "IN865", "US915", "US915-Hybrid"};
constexpr const char* kNetworkTypes[] = {"Private", "Public"};
constexpr const char* kActivations[] = {"ABP", "OTAA"};
constexpr const char* kTransmissions[] = {"Unconfirmed", "Confirmed"};
constexpr const char* kPortModes[] = {"Fixed", "Variable"};

constexpr Field kParameterBlock[] = {
    {0, 4, Kind::U32, "fixed value"},
    {4, 4, Kind::U32, "fixed value"},
    {8, 4, Kind::U32, "reserved"},
    {12, 4, Kind::U32, "fixed value"},
    {40, 4, Kind::Octets, "SNMP manager IP address"},
    {44, 4, Kind::Octets, "SNMP manager subnet mask"},
    {48, 4, Kind::Octets, "SNMP manager default gateway"},
    {52, 2, Kind::U16, "fixed value"},
    {54, 2, Kind::U16, "fixed value"},
    {56, 2, Kind::U16, "fixed value"},
    {80, 16, Kind::Text, "station name"},
    {420, 4, Kind::U32, "serial-line rate"},
    {429, 1, Kind::U8, "serial-line parity"},
    {435, 1, Kind::U8, "serial-line stop bits"},
    {436, 8, Kind::Bytes, "fixed bytes (441: data bits)"},
    {484, 4, Kind::U32, "SNMP records"},
    {488, 4, Kind::Address, "SNMP section address"},
    {1256, 2, Kind::Dhcp, "DHCP flags"},
    {1300, 32, Kind::Text, "device name"},
    {1340, 4, Kind::Octets, "secondary DNS server"},
    {1420, 4, Kind::Octets, "primary DNS server"},
    {1628, 4, Kind::Address, "LoRaWAN section address"},
    {1644, 8, Kind::Text, "format version"},
    {2044, 4, Kind::Checksum, "checksum"},
};

constexpr Field kLoRaWANHeader[] = {
    {0, 1, Kind::Code, "RF band", kBandNames},
    {1, 1, Kind::Code, "network type", kNetworkTypes},
    {2, 1, Kind::Code, "activation method", kActivations},
    {3, 1, Kind::U8, "data rate"},
    {4, 4, Kind::Hex, "device address"},
    {8, 8, Kind::Hex, "JoinEUI"},
    {16, 16, Kind::Hex, "network session key"},
    {32, 16, Kind::Hex, "application session key"},
    {48, 16, Kind::Hex, "application key"},
    {64, 1, Kind::U8, "adaptive data rate"},
    {65, 1, Kind::Code, "transmission type", kTransmissions},
    {66, 1, Kind::U8, "maximum payload size"},
    {67, 1, Kind::Code, "port mode", kPortModes},
    {68, 4, Kind::U32, "transmit interval"},
    {72, 4, Kind::Address, "uplink table address"},
    {76, 4, Kind::Address, "downlink table address"},
    {80, 2, Kind::U16, "uplink records"},
    {82, 2, Kind::U16, "downlink records"},
    {84, 1, Kind::U8, "frequency sub-band"},
};

struct FlagName {
    std::uint32_t bit;
    const char* name;
};
constexpr FlagName kTriggerNames[] = {{0x1, "OnChange"}, {0x2, "OnCMD"}, {0x4, "OnTimer"}};
constexpr FlagName kSnmpFlagNames[] = {
    {0x1, "OnChange"}, {0x2, "OnCMD"},  {0x4, "OnTimer"}, {0x8, "Int"},     {0x10, "v1"},
    {0x20, "v2"},      {0x40, "v3"},    {0x80, "Cancel"}, {0x1000, "Auth"}, {0x2000, "Priv"},
    {0x4000, "MD5"},   {0x8000, "SHA"}, {0x10000, "DES"}, {0x20000, "AES"},
};
constexpr FlagName kDhcpNames[] = {{0x1, "cable"}, {0x2, "Wi-Fi"}};
constexpr const char* kModeNames[] = {"Get", "Set", "Other"};
constexpr const char* kConversionNames[] = {"None", "Float", "Float * 10", "Float * 100"};

// A read-only view of one bank that never reads past its end.
class Bank {
public:
    explicit Bank(const QByteArray& bytes) : bytes_(bytes) {}
    [[nodiscard]] int size() const { return static_cast<int>(bytes_.size()); }
    [[nodiscard]] bool has(int offset, int width) const { return offset >= 0 && offset + width <= size(); }
    [[nodiscard]] std::uint8_t at(int offset) const { return static_cast<std::uint8_t>(bytes_.at(offset)); }
    [[nodiscard]] const std::uint8_t* data(int offset) const {
        return reinterpret_cast<const std::uint8_t*>(bytes_.constData()) + offset;
    }
    [[nodiscard]] std::uint32_t u16(int offset) const { return has(offset, 2) ? get16(data(offset)) : 0; }
    [[nodiscard]] std::uint32_t u32(int offset) const { return has(offset, 4) ? get32(data(offset)) : 0; }

private:
    const QByteArray& bytes_;
};

QString hexAddress(std::uint32_t value) { return QStringLiteral("0x%1").arg(value, 5, 16, QLatin1Char('0')); }

// Texts are listed up to this many bytes and the rest only counted, so that a damaged bank
// (long runs of non-zero bytes, every record pointing at them) cannot make the listing huge.
constexpr int kListedTextBytes = 512;

// A text of the image in double quotes; quotes, backslashes and control bytes escaped.
QString quoted(const Bank& bank, int offset, int limit) {
    QString out = QStringLiteral("\"");
    for (int i = offset; i < limit && bank.at(i) != 0; ++i) {
        if (i - offset == kListedTextBytes) {
            int end = i;
            while (end < limit && bank.at(end) != 0) ++end;
            return out + QStringLiteral("\"... (%1 bytes, the first %2 listed)")
                             .arg(end - offset)
                             .arg(kListedTextBytes);
        }
        const std::uint8_t b = bank.at(i);
        if (b == '"' || b == '\\') {
            out += u'\\';
            out += QChar(b);
        } else if (b < 32 || b == 127) {
            out += QStringLiteral("\\x%1").arg(b, 2, 16, QLatin1Char('0'));
        } else {
            out += QChar(b);  // the low 8 bits of the character, read back as Latin-1
        }
    }
    return out + u'"';
}

// The names of the set flags; bits without a name as one hexadecimal number at the end.
QStringList flagNames(std::uint32_t flags, std::span<const FlagName> names) {
    QStringList words;
    std::uint32_t rest = flags;
    for (const FlagName& f : names) {
        if (flags & f.bit) words << QString::fromLatin1(f.name);
        rest &= ~f.bit;
    }
    if (rest) words << QStringLiteral("0x%1").arg(rest, 0, 16);
    return words;
}

QString flagWords(std::uint32_t flags, std::span<const FlagName> names) {
    const QStringList words = flagNames(flags, names);
    return words.isEmpty() ? QStringLiteral("none") : words.join(u'|');
}

QString nameOf(std::span<const char* const> names, std::uint32_t value) {
    const char* name = value < names.size() ? names[value] : nullptr;
    return name ? QString::fromLatin1(name) : QStringLiteral("unknown");
}

// The sum the checksum field must hold: the bytes of the parameter block before it.
std::uint32_t checksumOf(const Bank& bank) {
    const std::uint8_t* bytes = bank.data(0);
    return std::accumulate(bytes, bytes + std::min(kChecksumOffset, bank.size()), std::uint32_t{0});
}

QString fieldValue(const Bank& bank, const Field& f) {
    const std::uint8_t* p = bank.data(f.offset);
    switch (f.kind) {
        case Kind::U8:
            return QString::number(p[0]);
        case Kind::U16:
            return QString::number(get16(p));
        case Kind::U32:
            return QString::number(get32(p));
        case Kind::Address:
            return hexAddress(get32(p));
        case Kind::Octets:
            return QStringLiteral("%1.%2.%3.%4").arg(p[0]).arg(p[1]).arg(p[2]).arg(p[3]);
        case Kind::Text:
            return quoted(bank, f.offset, f.offset + f.width);
        case Kind::Bytes: {
            QStringList bytes;
            for (int i = 0; i < f.width; ++i) bytes << QString::number(p[i]);
            return bytes.join(u' ');
        }
        case Kind::Hex: {
            QString hex;
            for (int i = 0; i < f.width; ++i) hex += QStringLiteral("%1").arg(p[i], 2, 16, QLatin1Char('0'));
            return hex.toUpper();
        }
        case Kind::Code:
            return QStringLiteral("%1 (%2)").arg(p[0]).arg(nameOf(f.names, p[0]));
        case Kind::Dhcp: {
            return QStringLiteral("0x%1 (%2)")
                .arg(get16(p), 4, 16, QLatin1Char('0'))
                .arg(flagWords(get16(p), kDhcpNames));
        }
        case Kind::Checksum: {
            const std::uint32_t sum = checksumOf(bank);
            return QStringLiteral("0x%1 %2")
                .arg(get32(p), 8, 16, QLatin1Char('0'))
                .arg(sum == get32(p)
                         ? QStringLiteral("ok")
                         : QStringLiteral("wrong (sum is 0x%1)").arg(sum, 8, 16, QLatin1Char('0')));
        }
    }
    return {};
}

struct StrayByte {
    int offset;  // from the start of the structure
    std::uint8_t value;
};

// The non-zero bytes of a structure at `base` that no field covers.
std::vector<StrayByte> strayBytes(const Bank& bank, int base, int size, std::span<const Field> fields) {
    std::vector<StrayByte> stray;
    const int end = std::min(size, bank.size() - base);
    if (end <= 0) return stray;
    // One byte per position rather than a bit, and the value looked at first: most bytes of a
    // structure are zero and then cost one comparison.
    std::vector<std::uint8_t> covered(static_cast<size_t>(size), 0);
    for (const Field& f : fields) std::fill_n(covered.begin() + f.offset, f.width, 1);
    const std::uint8_t* bytes = bank.data(base);
    for (int i = 0; i < end; ++i) {
        if (bytes[i] != 0 && !covered[static_cast<size_t>(i)]) stray.push_back({i, bytes[i]});
    }
    return stray;
}

// Lists the fields of a structure at `base`, then any non-zero byte no field covers.
void listFields(QStringList& out, const Bank& bank, int base, int size, std::span<const Field> fields) {
    out << QStringLiteral("  %1  %2 %3")
               .arg(QStringLiteral("offset"), 6)
               .arg(QStringLiteral("field"), -30)
               .arg(QStringLiteral("value"));
    for (const Field& f : fields) {
        const Field at{base + f.offset, f.width, f.kind, f.name, f.names};
        const QString value =
            bank.has(at.offset, f.width) ? fieldValue(bank, at) : QStringLiteral("(missing)");
        out << QStringLiteral("  %1  %2 %3")
                   .arg(f.offset, 6)
                   .arg(QString::fromLatin1(f.name), -30)
                   .arg(value);
    }
    QStringList stray;
    for (const StrayByte& b : strayBytes(bank, base, size, fields)) {
        stray << QStringLiteral("%1=0x%2").arg(b.offset).arg(b.value, 2, 16, QLatin1Char('0'));
    }
    out << QStringLiteral("  other bytes: %1")
               .arg(stray.isEmpty() ? QStringLiteral("all zero") : stray.join(u' '));
}

// The text at a device address in bank 2, or a note when the address lies outside it.
// `poolEnd` grows to the end of the text (its zero byte included).
struct TextSpan {
    int offset;
    int limit;  // the text ends at its zero byte or here
};

// Where the text at a device address lies in bank 2; nullopt when the address is outside it.
std::optional<TextSpan> textSpan(const Bank& bank2, std::uint32_t address, int& poolEnd) {
    const std::int64_t offset = std::int64_t{address} - kBank2DeviceAddress;
    if (offset < 0 || offset >= bank2.size()) return std::nullopt;
    // No text the encoder writes is longer than the whole string pool: a text is looked for no
    // further, so that a large damaged file is not scanned once per record.
    const int limit = static_cast<int>(std::min<std::int64_t>(bank2.size(), offset + kMaxPoolBytes));
    int end = static_cast<int>(offset);
    while (end < limit && bank2.at(end) != 0) ++end;
    poolEnd = std::max(poolEnd, std::min(end + 1, bank2.size()));
    return TextSpan{static_cast<int>(offset), limit};
}

QString textAt(const Bank& bank2, std::uint32_t address, int& poolEnd) {
    const std::optional<TextSpan> span = textSpan(bank2, address, poolEnd);
    if (!span) return QStringLiteral("(%1 outside bank 2)").arg(hexAddress(address));
    return quoted(bank2, span->offset, span->limit);
}

// One record of the uplink or downlink table.
struct LoRaWANRecord {
    int index;
    std::uint32_t start;
    std::uint32_t bytes;
    std::uint8_t triggers;
    std::uint8_t port;
    std::uint32_t time;
};

// A LoRaWAN table: the records in use, and the rows beyond the count that are not empty.
struct LoRaWANTable {
    std::vector<LoRaWANRecord> used;
    std::vector<int> strayRows;
};

LoRaWANTable readLoRaWANTable(const Bank& bank2, int tableOffset, int count) {
    LoRaWANTable table;
    for (int i = 0; i < kLoRaWANTableRows; ++i) {
        const int at = tableOffset + i * kLoRaWANRecordSize;
        if (!bank2.has(at, kLoRaWANRecordSize)) break;
        const std::uint8_t* r = bank2.data(at);
        if (i < count) {
            table.used.push_back({i, get16(r), get16(r + 2), r[4], r[5], get32(r + 8)});
        } else if (std::any_of(r, r + kLoRaWANRecordSize, [](std::uint8_t b) { return b != 0; })) {
            table.strayRows.push_back(i);
        }
    }
    return table;
}

int tableCount(const Bank& bank2, int countOffset) {
    return static_cast<int>(std::min<std::uint32_t>(bank2.u16(countOffset), kLoRaWANTableRows));
}

void listLoRaWANTable(QStringList& out, const Bank& bank2, const char* name, int tableOffset, int count,
                      bool uplink) {
    out << QStringLiteral("%1 table (offset %2, %3): %4 records in use")
               .arg(QString::fromLatin1(name))
               .arg(tableOffset)
               .arg(hexAddress(kLoRaWANSectionAddress + static_cast<std::uint32_t>(tableOffset)))
               .arg(count);
    const LoRaWANTable table = readLoRaWANTable(bank2, tableOffset, count);
    for (const LoRaWANRecord& r : table.used) {
        QString line = QStringLiteral("  %1 %2: start=%3  bytes=%4")
                           .arg(QString::fromLatin1(name))
                           .arg(r.index)
                           .arg(r.start)
                           .arg(r.bytes);
        if (uplink) line += QStringLiteral("  triggers=%1").arg(flagWords(r.triggers, kTriggerNames));
        line += QStringLiteral("  port=%1").arg(r.port);
        if (uplink) line += QStringLiteral("  time=%1").arg(r.time);
        out << line;
    }
    for (const int row : table.strayRows) {
        out << QStringLiteral("  %1 %2: not empty although beyond the count")
                   .arg(QString::fromLatin1(name))
                   .arg(row);
    }
}

// One record of the SNMP section.
struct SnmpRecord {
    int index;
    std::uint32_t time;
    std::uint32_t ip;
    std::uint32_t flags;
    std::uint32_t position;
    std::uint8_t conversion;
    std::uint8_t mode;
    std::uint8_t bytes;
    // Device addresses of its texts: the community (versions 1 and 2) or the user name, then the
    // authentication and privacy passwords (version 3), and the object identifier.
    std::uint32_t first;
    std::uint32_t authPassword;
    std::uint32_t privPassword;
    std::uint32_t oid;

    [[nodiscard]] bool version3() const { return flags & 0x40; }
    // 1, 2 or 3; 0 when no version flag is set.
    [[nodiscard]] int version() const { return flags & 0x10 ? 1 : flags & 0x20 ? 2 : flags & 0x40 ? 3 : 0; }
    [[nodiscard]] QString dottedIp() const {
        return QStringLiteral("%1.%2.%3.%4")
            .arg(ip >> 24)
            .arg(ip >> 16 & 0xFF)
            .arg(ip >> 8 & 0xFF)
            .arg(ip & 0xFF);
    }
};

std::vector<SnmpRecord> readSnmpRecords(const Bank& bank2, int count) {
    std::vector<SnmpRecord> records;
    for (int i = 0; i < count; ++i) {
        const int at = kSnmpSectionPosition + i * kSnmpRecordSize;
        if (!bank2.has(at, kSnmpRecordSize)) break;
        const std::uint8_t* r = bank2.data(at);
        records.push_back({i, get32(r), get32(r + 4), get32(r + 8), get16(r + 24), r[28], r[29], r[30],
                           get32(r + 12), get32(r + 16), get32(r + 20), get32(r + 32)});
    }
    return records;
}

int snmpCount(const Bank& bank1) {
    return static_cast<int>(std::min<std::uint32_t>(bank1.u32(kSnmpCountOffset), kSnmpRecords));
}

constexpr int kPoolStart = kSnmpSectionPosition + kPoolOffset;

void listSnmpSection(QStringList& out, const Bank& bank2, int count) {
    int poolEnd = kPoolStart;
    const auto text = [&](std::uint32_t address) { return textAt(bank2, address, poolEnd); };
    out << QStringLiteral("SNMP section (offset %1, %2): %3 records in use")
               .arg(kSnmpSectionPosition)
               .arg(hexAddress(kSnmpSectionAddress))
               .arg(count);
    for (const SnmpRecord& r : readSnmpRecords(bank2, count)) {
        QString line = QStringLiteral("  snmp %1: ip=%2  version=%3  flags=0x%4(%5)  mode=%6")
                           .arg(r.index)
                           .arg(r.dottedIp())
                           .arg(r.version() ? QString::number(r.version()) : QStringLiteral("?"))
                           .arg(r.flags, 8, 16, QLatin1Char('0'))
                           .arg(flagWords(r.flags, kSnmpFlagNames))
                           .arg(nameOf(kModeNames, r.mode));
        line += QStringLiteral("  conversion=\"%1\"  time=%2  position=%3  bytes=%4")
                    .arg(nameOf(kConversionNames, r.conversion))
                    .arg(r.time)
                    .arg(r.position)
                    .arg(r.bytes);
        if (r.version3()) {
            line += QStringLiteral("  user=%1  authPass=%2  privPass=%3")
                        .arg(text(r.first), text(r.authPassword), text(r.privPassword));
        } else {
            line += QStringLiteral("  community=%1").arg(text(r.first));
        }
        line += QStringLiteral("  oid=%1").arg(text(r.oid));
        out << line;
    }
    out << QStringLiteral("string pool (offset %1, %2): %3 bytes")
               .arg(kPoolStart)
               .arg(hexAddress(kBank2DeviceAddress + static_cast<std::uint32_t>(kPoolStart)))
               .arg(poolEnd - kPoolStart);
}

// The JSON form: the same facts as values a script can read.

QJsonArray nameArray(const QStringList& names) { return QJsonArray::fromStringList(names); }

// A text of the image as a string, up to its zero byte and at most kListedTextBytes long.
QJsonValue jsonText(const Bank& bank, int offset, int limit) {
    QString text;
    for (int i = offset; i < limit && i - offset < kListedTextBytes && bank.at(i) != 0; ++i) {
        text += QChar(bank.at(i));  // the low 8 bits of the character, read back as Latin-1
    }
    return text;
}

QJsonObject jsonField(const Bank& bank, int base, const Field& f) {
    QJsonObject o{{QStringLiteral("offset"), f.offset},
                  {QStringLiteral("name"), QString::fromLatin1(f.name)}};
    const Field at{base + f.offset, f.width, f.kind, f.name, f.names};
    if (!bank.has(at.offset, f.width)) {
        o.insert(QStringLiteral("value"), QJsonValue::Null);
        o.insert(QStringLiteral("missing"), true);
        return o;
    }
    const std::uint8_t* p = bank.data(at.offset);
    QJsonValue value;
    switch (f.kind) {
        case Kind::U8:
            value = p[0];
            break;
        case Kind::U16:
            value = static_cast<qint64>(get16(p));
            break;
        case Kind::U32:
        case Kind::Address:
            value = static_cast<qint64>(get32(p));
            break;
        case Kind::Octets:
        case Kind::Hex:
            value = fieldValue(bank, at);
            break;
        case Kind::Text:
            value = jsonText(bank, at.offset, at.offset + f.width);
            break;
        case Kind::Bytes: {
            QJsonArray bytes;
            for (int i = 0; i < f.width; ++i) bytes.append(p[i]);
            value = bytes;
            break;
        }
        case Kind::Code:
            value = p[0];
            o.insert(QStringLiteral("meaning"), nameOf(f.names, p[0]));
            break;
        case Kind::Dhcp:
            value = static_cast<qint64>(get16(p));
            o.insert(QStringLiteral("flags"), nameArray(flagNames(get16(p), kDhcpNames)));
            break;
        case Kind::Checksum: {
            value = static_cast<qint64>(get32(p));
            const std::uint32_t sum = checksumOf(bank);
            o.insert(QStringLiteral("computed"), static_cast<qint64>(sum));
            o.insert(QStringLiteral("ok"), sum == get32(p));
            break;
        }
    }
    o.insert(QStringLiteral("value"), value);
    return o;
}

QJsonObject jsonStructure(const Bank& bank, int base, int size, std::span<const Field> fields) {
    QJsonArray list;
    for (const Field& f : fields) list.append(jsonField(bank, base, f));
    QJsonArray stray;
    for (const StrayByte& b : strayBytes(bank, base, size, fields)) {
        stray.append(QJsonObject{{QStringLiteral("offset"), b.offset}, {QStringLiteral("value"), b.value}});
    }
    return {{QStringLiteral("fields"), list}, {QStringLiteral("otherBytes"), stray}};
}

QJsonObject jsonLoRaWANTable(const Bank& bank2, int tableOffset, int count, bool uplink) {
    const LoRaWANTable table = readLoRaWANTable(bank2, tableOffset, count);
    QJsonArray records;
    for (const LoRaWANRecord& r : table.used) {
        QJsonObject o{{QStringLiteral("index"), r.index},
                      {QStringLiteral("start"), static_cast<qint64>(r.start)},
                      {QStringLiteral("bytes"), static_cast<qint64>(r.bytes)},
                      {QStringLiteral("port"), r.port}};
        if (uplink) {
            o.insert(QStringLiteral("triggers"), nameArray(flagNames(r.triggers, kTriggerNames)));
            o.insert(QStringLiteral("time"), static_cast<qint64>(r.time));
        }
        records.append(o);
    }
    QJsonArray stray;
    for (const int row : table.strayRows) stray.append(row);
    return {{QStringLiteral("offset"), tableOffset},
            {QStringLiteral("recordsInUse"), count},
            {QStringLiteral("records"), records},
            {QStringLiteral("notEmptyBeyondCount"), stray}};
}

QJsonObject jsonSnmpSection(const Bank& bank2, int count) {
    int poolEnd = kPoolStart;
    const auto text = [&](std::uint32_t address) -> QJsonValue {
        const std::optional<TextSpan> span = textSpan(bank2, address, poolEnd);
        return span ? jsonText(bank2, span->offset, span->limit) : QJsonValue(QJsonValue::Null);
    };
    QJsonArray records;
    for (const SnmpRecord& r : readSnmpRecords(bank2, count)) {
        QJsonObject o{{QStringLiteral("index"), r.index},
                      {QStringLiteral("ip"), r.dottedIp()},
                      {QStringLiteral("version"), r.version() ? QJsonValue(r.version()) : QJsonValue()},
                      {QStringLiteral("flags"), static_cast<qint64>(r.flags)},
                      {QStringLiteral("flagNames"), nameArray(flagNames(r.flags, kSnmpFlagNames))},
                      {QStringLiteral("mode"), nameOf(kModeNames, r.mode)},
                      {QStringLiteral("conversion"), nameOf(kConversionNames, r.conversion)},
                      {QStringLiteral("time"), static_cast<qint64>(r.time)},
                      {QStringLiteral("position"), static_cast<qint64>(r.position)},
                      {QStringLiteral("bytes"), r.bytes}};
        if (r.version3()) {
            o.insert(QStringLiteral("user"), text(r.first));
            o.insert(QStringLiteral("authPassword"), text(r.authPassword));
            o.insert(QStringLiteral("privPassword"), text(r.privPassword));
        } else {
            o.insert(QStringLiteral("community"), text(r.first));
        }
        o.insert(QStringLiteral("oid"), text(r.oid));
        records.append(o);
    }
    return {{QStringLiteral("offset"), kSnmpSectionPosition},
            {QStringLiteral("recordsInUse"), count},
            {QStringLiteral("records"), records},
            {QStringLiteral("stringPoolBytes"), poolEnd - kPoolStart}};
}

}  // namespace

QString Dump_Banks(const QByteArray& bank1Bytes, const QByteArray& bank2Bytes) {
    const Bank bank1(bank1Bytes);
    const Bank bank2(bank2Bytes);
    QStringList out;

    out << QStringLiteral("bank 1: %1 bytes (parameter block, loaded at %2)%3")
               .arg(bank1.size())
               .arg(hexAddress(kBank1DeviceAddress))
               .arg(bank1.size() == kBank1Size ? QString() : QStringLiteral(", expected %1").arg(kBank1Size));
    listFields(out, bank1, 0, kParameterBlockSize, kParameterBlock);

    out << QStringLiteral("bank 2: %1 bytes (loaded at %2)")
               .arg(bank2.size())
               .arg(hexAddress(kBank2DeviceAddress));
    out << QStringLiteral("LoRaWAN header (offset 0, %1)").arg(hexAddress(kLoRaWANSectionAddress));
    listFields(out, bank2, 0, kLoRaWANHeaderSize, kLoRaWANHeader);
    listLoRaWANTable(out, bank2, "uplink", kUplinkTableOffset, tableCount(bank2, kUplinkCountOffset), true);
    listLoRaWANTable(out, bank2, "downlink", kDownlinkTableOffset, tableCount(bank2, kDownlinkCountOffset),
                     false);
    listSnmpSection(out, bank2, snmpCount(bank1));
    return out.join(u'\n') + u'\n';
}

QJsonObject Dump_Banks_Json(const QByteArray& bank1Bytes, const QByteArray& bank2Bytes) {
    const Bank bank1(bank1Bytes);
    const Bank bank2(bank2Bytes);
    QJsonObject first = jsonStructure(bank1, 0, kParameterBlockSize, kParameterBlock);
    first.insert(QStringLiteral("size"), bank1.size());
    first.insert(QStringLiteral("expectedSize"), kBank1Size);
    first.insert(QStringLiteral("deviceAddress"), static_cast<qint64>(kBank1DeviceAddress));
    const QJsonObject second{
        {QStringLiteral("size"), bank2.size()},
        {QStringLiteral("deviceAddress"), static_cast<qint64>(kBank2DeviceAddress)},
        {QStringLiteral("loRaWANHeader"), jsonStructure(bank2, 0, kLoRaWANHeaderSize, kLoRaWANHeader)},
        {QStringLiteral("uplinks"),
         jsonLoRaWANTable(bank2, kUplinkTableOffset, tableCount(bank2, kUplinkCountOffset), true)},
        {QStringLiteral("downlinks"),
         jsonLoRaWANTable(bank2, kDownlinkTableOffset, tableCount(bank2, kDownlinkCountOffset), false)},
        {QStringLiteral("snmp"), jsonSnmpSection(bank2, snmpCount(bank1))},
    };
    return {{QStringLiteral("bank1"), first}, {QStringLiteral("bank2"), second}};
}

}  // namespace quorvel
