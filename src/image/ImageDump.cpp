#include "image/ImageDump.h"

#include <QJsonDocument>
#include <algorithm>
#include <cstring>
#include <numeric>
#include <optional>
#include <span>
#include <string_view>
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

// A number written into a small buffer of its own: the listing of a full bank has thousands of
// them, and formatting each into a string of its own would cost an allocation apiece.
class Number final {
public:
    // Decimal, or hexadecimal (lower case unless `upper`) padded with zeros to `digits`.
    explicit Number(std::int64_t value, int base = 10, int digits = 0, bool upper = false) {
        const char* digitChars = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        const bool negative = value < 0;
        std::uint64_t rest =
            negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        const auto unsignedBase = static_cast<std::uint64_t>(base);
        int start = kCapacity;
        do {
            buffer_[--start] = digitChars[rest % unsignedBase];
            rest /= unsignedBase;
        } while (rest);
        while (kCapacity - start < digits && start > 1) buffer_[--start] = '0';
        if (negative) buffer_[--start] = '-';
        start_ = start;
    }
    [[nodiscard]] std::string_view view() const {
        return {buffer_ + start_, static_cast<size_t>(kCapacity - start_)};
    }

private:
    static constexpr int kCapacity = 40;
    char buffer_[kCapacity];
    int start_;
};

Number hexNumber(std::uint32_t value, int digits = 0) { return Number(value, 16, digits); }

// The text listing, written into one string.
class Listing final {
public:
    // `lines`: about how many lines the listing will have, so that the string rarely grows.
    explicit Listing(int lines) { text_.reserve(lines * 160); }
    Listing& operator<<(std::string_view ascii) {
        text_.append(QLatin1StringView(ascii.data(), static_cast<qsizetype>(ascii.size())));
        return *this;
    }
    Listing& operator<<(const char* ascii) { return *this << std::string_view(ascii); }
    Listing& operator<<(const Number& n) { return *this << n.view(); }
    Listing& operator<<(QChar c) {
        text_.append(c);
        return *this;
    }
    // Right-aligned in a column of `width` characters.
    Listing& right(std::string_view ascii, int width) {
        spaces(width - static_cast<int>(ascii.size()));
        return *this << ascii;
    }
    // Left-aligned in a column of `width` characters.
    Listing& left(std::string_view ascii, int width) {
        *this << ascii;
        return spaces(width - static_cast<int>(ascii.size()));
    }
    Listing& spaces(int count) {
        if (count > 0) text_.resize(text_.size() + count, u' ');
        return *this;
    }
    [[nodiscard]] QString take() { return std::move(text_); }

private:
    QString text_;
};

void address(Listing& out, std::uint32_t value) { out << "0x" << hexNumber(value, 5); }

// Texts are listed up to this many bytes and the rest only counted, so that a damaged bank
// (long runs of non-zero bytes, every record pointing at them) cannot make the listing huge.
constexpr int kListedTextBytes = 512;

// A text of the image in double quotes; quotes, backslashes and control bytes escaped.
void quoted(Listing& out, const Bank& bank, int offset, int limit) {
    out << QChar(u'"');
    for (int i = offset; i < limit && bank.at(i) != 0; ++i) {
        if (i - offset == kListedTextBytes) {
            int end = i;
            while (end < limit && bank.at(end) != 0) ++end;
            out << "\"... (" << Number(end - offset) << " bytes, the first " << Number(kListedTextBytes)
                << " listed)";
            return;
        }
        const std::uint8_t b = bank.at(i);
        if (b == '"' || b == '\\') {
            out << QChar(u'\\') << QChar(char16_t{b});
        } else if (b < 32 || b == 127) {
            out << "\\x" << hexNumber(b, 2);
        } else {
            out << QChar(char16_t{b});  // the low 8 bits of the character, read back as Latin-1
        }
    }
    out << QChar(u'"');
}

// Calls `name` with the name of each set flag, then `rest` with the bits that have no name
// (when there are any).
template <typename Name, typename Rest>
void forEachFlag(std::uint32_t flags, std::span<const FlagName> names, Name name, Rest rest) {
    std::uint32_t unnamed = flags;
    for (const FlagName& f : names) {
        if (flags & f.bit) name(f.name);
        unnamed &= ~f.bit;
    }
    if (unnamed) rest(unnamed);
}

// The names of the set flags joined by "|"; bits without a name as one hexadecimal number at the
// end; "none" when no bit is set.
void flagWords(Listing& out, std::uint32_t flags, std::span<const FlagName> names) {
    if (!flags) {
        out << "none";
        return;
    }
    bool first = true;
    const auto separate = [&] {
        if (!first) out << QChar(u'|');
        first = false;
    };
    forEachFlag(
        flags, names,
        [&](const char* name) {
            separate();
            out << name;
        },
        [&](std::uint32_t rest) {
            separate();
            out << "0x" << hexNumber(rest);
        });
}

const char* nameOf(std::span<const char* const> names, std::uint32_t value) {
    const char* name = value < names.size() ? names[value] : nullptr;
    return name ? name : "unknown";
}

// The sum the checksum field must hold: the bytes of the parameter block before it.
std::uint32_t checksumOf(const Bank& bank) {
    const std::uint8_t* bytes = bank.data(0);
    return std::accumulate(bytes, bytes + std::min(kChecksumOffset, bank.size()), std::uint32_t{0});
}

// Writes the dotted form of four octets, or the hexadecimal digits of `width` bytes, as text to
// either form of the listing.
template <typename Out>
void dotted(Out& out, std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d) {
    out << Number(a) << "." << Number(b) << "." << Number(c) << "." << Number(d);
}

void fieldValue(Listing& out, const Bank& bank, const Field& f) {
    const std::uint8_t* p = bank.data(f.offset);
    switch (f.kind) {
        case Kind::U8:
            out << Number(p[0]);
            return;
        case Kind::U16:
            out << Number(get16(p));
            return;
        case Kind::U32:
            out << Number(get32(p));
            return;
        case Kind::Address:
            address(out, get32(p));
            return;
        case Kind::Octets:
            dotted(out, p[0], p[1], p[2], p[3]);
            return;
        case Kind::Text:
            quoted(out, bank, f.offset, f.offset + f.width);
            return;
        case Kind::Bytes:
            for (int i = 0; i < f.width; ++i) {
                if (i) out << QChar(u' ');
                out << Number(p[i]);
            }
            return;
        case Kind::Hex:
            for (int i = 0; i < f.width; ++i) out << Number(p[i], 16, 2, true);
            return;
        case Kind::Code:
            out << Number(p[0]) << " (" << nameOf(f.names, p[0]) << ")";
            return;
        case Kind::Dhcp:
            out << "0x" << hexNumber(get16(p), 4) << " (";
            flagWords(out, get16(p), kDhcpNames);
            out << ")";
            return;
        case Kind::Checksum: {
            const std::uint32_t sum = checksumOf(bank);
            out << "0x" << hexNumber(get32(p), 8) << " ";
            if (sum == get32(p)) {
                out << "ok";
            } else {
                out << "wrong (sum is 0x" << hexNumber(sum, 8) << ")";
            }
            return;
        }
    }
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
        // Eight zero bytes at a time are passed over with one comparison.
        if (i % 8 == 0 && i + 8 <= end) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, sizeof word);
            if (word == 0) {
                i += 7;
                continue;
            }
        }
        if (bytes[i] != 0 && !covered[static_cast<size_t>(i)]) stray.push_back({i, bytes[i]});
    }
    return stray;
}

// Lists the fields of a structure at `base`, then any non-zero byte no field covers.
void listFields(Listing& out, const Bank& bank, int base, int size, std::span<const Field> fields) {
    out << "  offset  ";
    out.left("field", 30) << " value\n";
    for (const Field& f : fields) {
        const Field at{base + f.offset, f.width, f.kind, f.name, f.names};
        out << "  ";
        out.right(Number(f.offset).view(), 6) << "  ";
        out.left(f.name, 30) << " ";
        if (bank.has(at.offset, f.width)) {
            fieldValue(out, bank, at);
        } else {
            out << "(missing)";
        }
        out << "\n";
    }
    out << "  other bytes: ";
    const std::vector<StrayByte> stray = strayBytes(bank, base, size, fields);
    if (stray.empty()) out << "all zero";
    for (size_t i = 0; i < stray.size(); ++i) {
        if (i) out << " ";
        out << Number(stray[i].offset) << "=0x" << hexNumber(stray[i].value, 2);
    }
    out << "\n";
}

struct TextSpan {
    int offset;
    int limit;  // the text ends at its zero byte or here
};

// Where the text at a device address lies in bank 2; nullopt when the address is outside it.
// `poolEnd` grows to the end of the text (its zero byte included).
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

// The text at a device address in bank 2, or a note when the address lies outside it.
void textAt(Listing& out, const Bank& bank2, std::uint32_t at, int& poolEnd) {
    const std::optional<TextSpan> span = textSpan(bank2, at, poolEnd);
    if (span) {
        quoted(out, bank2, span->offset, span->limit);
    } else {
        out << "(";
        address(out, at);
        out << " outside bank 2)";
    }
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
    table.used.reserve(static_cast<size_t>(count));
    for (int i = 0; i < kLoRaWANTableRows; ++i) {
        const int at = tableOffset + i * kLoRaWANRecordSize;
        if (!bank2.has(at, kLoRaWANRecordSize)) break;
        const std::uint8_t* r = bank2.data(at);
        if (i < count) {
            table.used.push_back({i, get16(r), get16(r + 2), r[4], r[5], get32(r + 8)});
        } else if ((get32(r) | get32(r + 4) | get32(r + 8)) != 0) {  // the record's 12 bytes
            table.strayRows.push_back(i);
        }
    }
    return table;
}

int tableCount(const Bank& bank2, int countOffset) {
    return static_cast<int>(std::min<std::uint32_t>(bank2.u16(countOffset), kLoRaWANTableRows));
}

void listLoRaWANTable(Listing& out, const Bank& bank2, const char* name, int tableOffset, int count,
                      bool uplink) {
    out << name << " table (offset " << Number(tableOffset) << ", ";
    address(out, kLoRaWANSectionAddress + static_cast<std::uint32_t>(tableOffset));
    out << "): " << Number(count) << " records in use\n";
    const LoRaWANTable table = readLoRaWANTable(bank2, tableOffset, count);
    for (const LoRaWANRecord& r : table.used) {
        out << "  " << name << " " << Number(r.index) << ": start=" << Number(r.start)
            << "  bytes=" << Number(r.bytes);
        if (uplink) {
            out << "  triggers=";
            flagWords(out, r.triggers, kTriggerNames);
        }
        out << "  port=" << Number(r.port);
        if (uplink) out << "  time=" << Number(r.time);
        out << "\n";
    }
    for (const int row : table.strayRows) {
        out << "  " << name << " " << Number(row) << ": not empty although beyond the count\n";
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
    template <typename Out>
    void dottedIp(Out& out) const {
        dotted(out, ip >> 24, ip >> 16 & 0xFF, ip >> 8 & 0xFF, ip & 0xFF);
    }
};

std::vector<SnmpRecord> readSnmpRecords(const Bank& bank2, int count) {
    std::vector<SnmpRecord> records;
    records.reserve(static_cast<size_t>(count));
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

void listSnmpSection(Listing& out, const Bank& bank2, int count) {
    int poolEnd = kPoolStart;
    const auto text = [&](std::uint32_t at) { textAt(out, bank2, at, poolEnd); };
    out << "SNMP section (offset " << Number(kSnmpSectionPosition) << ", ";
    address(out, kSnmpSectionAddress);
    out << "): " << Number(count) << " records in use\n";
    for (const SnmpRecord& r : readSnmpRecords(bank2, count)) {
        out << "  snmp " << Number(r.index) << ": ip=";
        r.dottedIp(out);
        out << "  version=";
        if (r.version()) {
            out << Number(r.version());
        } else {
            out << "?";
        }
        out << "  flags=0x" << hexNumber(r.flags, 8) << "(";
        flagWords(out, r.flags, kSnmpFlagNames);
        out << ")  mode=" << nameOf(kModeNames, r.mode) << "  conversion=\""
            << nameOf(kConversionNames, r.conversion) << "\"  time=" << Number(r.time)
            << "  position=" << Number(r.position) << "  bytes=" << Number(r.bytes);
        if (r.version3()) {
            out << "  user=";
            text(r.first);
            out << "  authPass=";
            text(r.authPassword);
            out << "  privPass=";
            text(r.privPassword);
        } else {
            out << "  community=";
            text(r.first);
        }
        out << "  oid=";
        text(r.oid);
        out << "\n";
    }
    out << "string pool (offset " << Number(kPoolStart) << ", ";
    address(out, kBank2DeviceAddress + static_cast<std::uint32_t>(kPoolStart));
    out << "): " << Number(poolEnd - kPoolStart) << " bytes\n";
}

// The JSON form: the same facts as values a script can read, written straight as JSON text
// (UTF-8), which costs far fewer allocations than building an object per record.
class Json final {
public:
    // `records`: about how many records the text will hold, so that it rarely grows.
    explicit Json(int records) { text_.reserve(records * 240); }
    Json& begin(char bracket) {
        separate();
        text_.append(bracket);
        first_ = true;
        return *this;
    }
    Json& end(char bracket) {
        text_.append(bracket);
        first_ = false;
        return *this;
    }
    // A key of an object; `name` is plain ASCII without quotes or backslashes.
    Json& key(std::string_view name) {
        separate();
        text_.append('"').append(name.data(), static_cast<qsizetype>(name.size())).append("\":", 2);
        first_ = true;
        return *this;
    }
    Json& number(std::int64_t value) { return raw(Number(value).view()); }
    Json& boolean(bool value) { return raw(value ? "true" : "false"); }
    Json& null() { return raw("null"); }
    // A string of plain ASCII without quotes, backslashes or control characters.
    Json& name(const char* ascii) {
        separate();
        text_.append('"').append(ascii).append('"');
        return *this;
    }
    // A text of the image as a string, up to its zero byte and at most kListedTextBytes long;
    // each byte is a Latin-1 character.
    Json& text(const Bank& bank, int offset, int limit) {
        separate();
        text_.append('"');
        for (int i = offset; i < limit && i - offset < kListedTextBytes && bank.at(i) != 0; ++i) {
            const std::uint8_t b = bank.at(i);
            if (b == '"' || b == '\\') {
                text_.append('\\').append(static_cast<char>(b));
            } else if (b < 32 || b == 127) {
                text_.append("\\u00").append(hexNumber(b, 2).view().data(), 2);
            } else if (b < 128) {
                text_.append(static_cast<char>(b));
            } else {
                text_.append(static_cast<char>(0xC0 | b >> 6)).append(static_cast<char>(0x80 | (b & 0x3F)));
            }
        }
        text_.append('"');
        return *this;
    }
    // Plain ASCII written as the characters of one string, as the text listing writes them.
    Json& operator<<(std::string_view ascii) {
        text_.append(ascii.data(), static_cast<qsizetype>(ascii.size()));
        return *this;
    }
    Json& operator<<(const Number& n) { return *this << n.view(); }
    Json& openString() {
        separate();
        text_.append('"');
        return *this;
    }
    Json& closeString() {
        text_.append('"');
        return *this;
    }
    [[nodiscard]] QByteArray take() { return std::move(text_); }

private:
    Json& raw(std::string_view token) {
        separate();
        return *this << token;
    }
    void separate() {
        if (!first_) text_.append(',');
        first_ = false;
    }
    QByteArray text_;
    bool first_ = true;
};

void flagArray(Json& out, std::uint32_t flags, std::span<const FlagName> names) {
    out.begin('[');
    forEachFlag(
        flags, names, [&](const char* name) { out.name(name); },
        [&](std::uint32_t rest) { (out.openString() << "0x" << hexNumber(rest)).closeString(); });
    out.end(']');
}

void jsonField(Json& out, const Bank& bank, int base, const Field& f) {
    out.begin('{').key("offset").number(f.offset).key("name").name(f.name);
    const Field at{base + f.offset, f.width, f.kind, f.name, f.names};
    if (!bank.has(at.offset, f.width)) {
        out.key("value").null().key("missing").boolean(true).end('}');
        return;
    }
    const std::uint8_t* p = bank.data(at.offset);
    out.key("value");
    switch (f.kind) {
        case Kind::U8:
            out.number(p[0]);
            break;
        case Kind::U16:
            out.number(get16(p));
            break;
        case Kind::U32:
        case Kind::Address:
            out.number(get32(p));
            break;
        case Kind::Octets:
            out.openString();
            dotted(out, p[0], p[1], p[2], p[3]);
            out.closeString();
            break;
        case Kind::Hex:
            out.openString();
            for (int i = 0; i < f.width; ++i) out << Number(p[i], 16, 2, true);
            out.closeString();
            break;
        case Kind::Text:
            out.text(bank, at.offset, at.offset + f.width);
            break;
        case Kind::Bytes:
            out.begin('[');
            for (int i = 0; i < f.width; ++i) out.number(p[i]);
            out.end(']');
            break;
        case Kind::Code:
            out.number(p[0]).key("meaning").name(nameOf(f.names, p[0]));
            break;
        case Kind::Dhcp:
            out.number(get16(p)).key("flags");
            flagArray(out, get16(p), kDhcpNames);
            break;
        case Kind::Checksum: {
            const std::uint32_t sum = checksumOf(bank);
            out.number(get32(p)).key("computed").number(sum).key("ok").boolean(sum == get32(p));
            break;
        }
    }
    out.end('}');
}

// The members "fields" and "otherBytes" of the object being written.
void jsonStructure(Json& out, const Bank& bank, int base, int size, std::span<const Field> fields) {
    out.key("fields").begin('[');
    for (const Field& f : fields) jsonField(out, bank, base, f);
    out.end(']').key("otherBytes").begin('[');
    for (const StrayByte& b : strayBytes(bank, base, size, fields)) {
        out.begin('{').key("offset").number(b.offset).key("value").number(b.value).end('}');
    }
    out.end(']');
}

void jsonLoRaWANTable(Json& out, const Bank& bank2, int tableOffset, int count, bool uplink) {
    const LoRaWANTable table = readLoRaWANTable(bank2, tableOffset, count);
    out.begin('{').key("offset").number(tableOffset).key("recordsInUse").number(count);
    out.key("records").begin('[');
    for (const LoRaWANRecord& r : table.used) {
        out.begin('{').key("index").number(r.index).key("start").number(r.start).key("bytes").number(r.bytes);
        out.key("port").number(r.port);
        if (uplink) {
            out.key("triggers");
            flagArray(out, r.triggers, kTriggerNames);
            out.key("time").number(r.time);
        }
        out.end('}');
    }
    out.end(']').key("notEmptyBeyondCount").begin('[');
    for (const int row : table.strayRows) out.number(row);
    out.end(']').end('}');
}

void jsonSnmpSection(Json& out, const Bank& bank2, int count) {
    int poolEnd = kPoolStart;
    const auto text = [&](const char* key, std::uint32_t at) {
        out.key(key);
        const std::optional<TextSpan> span = textSpan(bank2, at, poolEnd);
        if (span) {
            out.text(bank2, span->offset, span->limit);
        } else {
            out.null();
        }
    };
    out.begin('{').key("offset").number(kSnmpSectionPosition).key("recordsInUse").number(count);
    out.key("records").begin('[');
    for (const SnmpRecord& r : readSnmpRecords(bank2, count)) {
        out.begin('{').key("index").number(r.index).key("ip").openString();
        r.dottedIp(out);
        out.closeString().key("version");
        if (r.version()) {
            out.number(r.version());
        } else {
            out.null();
        }
        out.key("flags").number(r.flags).key("flagNames");
        flagArray(out, r.flags, kSnmpFlagNames);
        out.key("mode").name(nameOf(kModeNames, r.mode));
        out.key("conversion").name(nameOf(kConversionNames, r.conversion));
        out.key("time").number(r.time).key("position").number(r.position).key("bytes").number(r.bytes);
        if (r.version3()) {
            text("user", r.first);
            text("authPassword", r.authPassword);
            text("privPassword", r.privPassword);
        } else {
            text("community", r.first);
        }
        text("oid", r.oid);
        out.end('}');
    }
    out.end(']').key("stringPoolBytes").number(poolEnd - kPoolStart).end('}');
}

}  // namespace

QString Dump_Banks(const QByteArray& bank1Bytes, const QByteArray& bank2Bytes) {
    const Bank bank1(bank1Bytes);
    const Bank bank2(bank2Bytes);
    Listing out(80 + snmpCount(bank1) + tableCount(bank2, kUplinkCountOffset) +
                tableCount(bank2, kDownlinkCountOffset));

    out << "bank 1: " << Number(bank1.size()) << " bytes (parameter block, loaded at ";
    address(out, kBank1DeviceAddress);
    out << ")";
    if (bank1.size() != kBank1Size) out << ", expected " << Number(kBank1Size);
    out << "\n";
    listFields(out, bank1, 0, kParameterBlockSize, kParameterBlock);

    out << "bank 2: " << Number(bank2.size()) << " bytes (loaded at ";
    address(out, kBank2DeviceAddress);
    out << ")\nLoRaWAN header (offset 0, ";
    address(out, kLoRaWANSectionAddress);
    out << ")\n";
    listFields(out, bank2, 0, kLoRaWANHeaderSize, kLoRaWANHeader);
    listLoRaWANTable(out, bank2, "uplink", kUplinkTableOffset, tableCount(bank2, kUplinkCountOffset), true);
    listLoRaWANTable(out, bank2, "downlink", kDownlinkTableOffset, tableCount(bank2, kDownlinkCountOffset),
                     false);
    listSnmpSection(out, bank2, snmpCount(bank1));
    return out.take();
}

QByteArray Dump_Banks_Json_Text(const QByteArray& bank1Bytes, const QByteArray& bank2Bytes) {
    const Bank bank1(bank1Bytes);
    const Bank bank2(bank2Bytes);
    Json out(60 + snmpCount(bank1) * 2 + tableCount(bank2, kUplinkCountOffset) +
             tableCount(bank2, kDownlinkCountOffset));
    out.begin('{').key("bank1").begin('{');
    jsonStructure(out, bank1, 0, kParameterBlockSize, kParameterBlock);
    out.key("size").number(bank1.size()).key("expectedSize").number(kBank1Size);
    out.key("deviceAddress").number(kBank1DeviceAddress).end('}');
    out.key("bank2").begin('{').key("size").number(bank2.size());
    out.key("deviceAddress").number(kBank2DeviceAddress).key("loRaWANHeader").begin('{');
    jsonStructure(out, bank2, 0, kLoRaWANHeaderSize, kLoRaWANHeader);
    out.end('}').key("uplinks");
    jsonLoRaWANTable(out, bank2, kUplinkTableOffset, tableCount(bank2, kUplinkCountOffset), true);
    out.key("downlinks");
    jsonLoRaWANTable(out, bank2, kDownlinkTableOffset, tableCount(bank2, kDownlinkCountOffset), false);
    out.key("snmp");
    jsonSnmpSection(out, bank2, snmpCount(bank1));
    out.end('}').end('}');
    return out.take();
}

QJsonObject Dump_Banks_Json(const QByteArray& bank1, const QByteArray& bank2) {
    return QJsonDocument::fromJson(Dump_Banks_Json_Text(bank1, bank2)).object();
}

}  // namespace quorvel
