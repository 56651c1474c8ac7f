#include "image/ImageDump.h"

#include <QJsonDocument>
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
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

// A structure of the image: its fields and, for each of its bytes, whether a field covers it.
struct Structure {
    std::span<const Field> fields;
    std::span<const bool> covered;

    [[nodiscard]] int size() const { return static_cast<int>(covered.size()); }
};

template <int Size, size_t N>
constexpr std::array<bool, Size> coveredBytes(const Field (&fields)[N]) {
    std::array<bool, Size> covered{};
    for (const Field& f : fields) {
        for (int i = 0; i < f.width; ++i) covered[static_cast<size_t>(f.offset + i)] = true;
    }
    return covered;
}

constexpr auto kParameterBlockCovered = coveredBytes<kParameterBlockSize>(kParameterBlock);
constexpr auto kLoRaWANHeaderCovered = coveredBytes<kLoRaWANHeaderSize>(kLoRaWANHeader);
constexpr Structure kParameterBlockStructure{kParameterBlock, kParameterBlockCovered};
constexpr Structure kLoRaWANHeaderStructure{kLoRaWANHeader, kLoRaWANHeaderCovered};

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
    // Where the text at `offset` ends: its zero byte, or `limit` when there is none before it.
    [[nodiscard]] int textEnd(int offset, int limit) const {
        const void* zero = std::memchr(data(offset), 0, static_cast<size_t>(limit - offset));
        return zero ? static_cast<int>(static_cast<const std::uint8_t*>(zero) - data(0)) : limit;
    }
    [[nodiscard]] std::uint32_t u16(int offset) const { return has(offset, 2) ? get16(data(offset)) : 0; }
    [[nodiscard]] std::uint32_t u32(int offset) const { return has(offset, 4) ? get32(data(offset)) : 0; }

private:
    const QByteArray& bytes_;
};

// A number to be written: the listing of a full bank has thousands of them, so each is written
// straight into the text rather than through a string or buffer of its own.
struct Number {
    // Decimal, or hexadecimal (lower case unless `upper`) padded with zeros to `digits` (at most 16).
    explicit Number(std::int64_t value, int base = 10, int digits = 0, bool upper = false)
        : value(value), base(base), digits(digits), upper(upper) {}

    // The most characters write() takes: a sign and 19 decimal digits, or 16 hexadecimal ones.
    static constexpr int kMaxChars = 20;

    // Writes the number at `to`, which has room for kMaxChars, and returns the end.
    char* write(char* to) const {
        if (base == 10) return std::to_chars(to, to + kMaxChars, value).ptr;
        const auto bits = static_cast<std::uint64_t>(value);
        // Plain comparisons: std::min and std::max take references, which keep the numbers in
        // memory rather than registers, and this runs for every number written.
        const int needed = bits ? (static_cast<int>(std::bit_width(bits)) + 3) / 4 : 1;
        const int width = needed >= digits ? needed : digits > 16 ? 16 : digits;
        const char* digitChars = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        for (int i = 0; i < width; ++i) to[i] = digitChars[bits >> (4 * (width - 1 - i)) & 0xF];
        return to + width;
    }

    std::int64_t value;
    int base;
    int digits;
    bool upper;
};

Number hexNumber(std::uint32_t value, int digits = 0) { return Number(value, 16, digits); }

// Text written into one block of bytes that doubles when full: cheaper than appending piece by
// piece to a string, which checks its storage and copies through a call at every piece.
class ByteText final {
public:
    // `bytes`: about how long the text will be, so that it rarely grows.
    explicit ByteText(qsizetype bytes) { resize(bytes); }
    void append(std::string_view ascii) {
        const auto n = static_cast<qsizetype>(ascii.size());
        std::memcpy(room(n), ascii.data(), ascii.size());
        size_ += n;
    }
    void append(char c) {
        *room(1) = c;
        ++size_;
    }
    void append(const Number& n) { size_ = n.write(room(Number::kMaxChars)) - data_; }
    void fill(qsizetype count, char c) {
        std::memset(room(count), c, static_cast<size_t>(count));
        size_ += count;
    }
    [[nodiscard]] const char* data() const { return data_; }
    [[nodiscard]] qsizetype size() const { return size_; }
    [[nodiscard]] QByteArray take() {
        bytes_.resize(size_);
        return std::move(bytes_);
    }

private:
    // Room for `n` more bytes at the end. Kept to one comparison: it runs for every piece written.
    char* room(qsizetype n) {
        if (size_ + n > capacity_) resize(2 * capacity_ + n);
        return data_ + size_;
    }
    void resize(qsizetype bytes) {
        bytes_.resize(bytes);
        data_ = bytes_.data();
        capacity_ = bytes;
    }
    QByteArray bytes_;
    char* data_ = nullptr;
    qsizetype size_ = 0;
    qsizetype capacity_ = 0;
};

// The text listing, written as Latin-1 bytes (every character it holds is ASCII or a byte of the
// image read as Latin-1) and turned into a string once at the end.
class Listing final {
public:
    // `bytes`: about how long the listing will be, so that the text rarely grows.
    explicit Listing(qsizetype bytes) : text_(bytes) {}
    Listing& operator<<(std::string_view ascii) {
        text_.append(ascii);
        return *this;
    }
    Listing& operator<<(const char* ascii) { return *this << std::string_view(ascii); }
    Listing& operator<<(const Number& n) {
        text_.append(n);
        return *this;
    }
    Listing& operator<<(char c) {
        text_.append(c);
        return *this;
    }
    // Right-aligned in a column of `width` characters.
    Listing& right(const Number& n, int width) {
        char digits[Number::kMaxChars];
        const auto length = static_cast<int>(n.write(digits) - digits);
        spaces(width - length);
        return *this << std::string_view(digits, static_cast<size_t>(length));
    }
    // Left-aligned in a column of `width` characters.
    Listing& left(std::string_view ascii, int width) {
        *this << ascii;
        return spaces(width - static_cast<int>(ascii.size()));
    }
    Listing& spaces(int count) {
        if (count > 0) text_.fill(count, ' ');
        return *this;
    }
    [[nodiscard]] QString take() const { return QString::fromLatin1(text_.data(), text_.size()); }

private:
    ByteText text_;
};

void address(Listing& out, std::uint32_t value) { out << "0x" << hexNumber(value, 5); }

// Texts are listed up to this many bytes and the rest only counted, so that a damaged bank
// (long runs of non-zero bytes, every record pointing at them) cannot make the listing huge.
constexpr int kListedTextBytes = 512;

// A text of the image in double quotes; quotes, backslashes and control bytes escaped.
void quoted(Listing& out, const Bank& bank, int offset, int limit) {
    out << '"';
    for (int i = offset; i < limit && bank.at(i) != 0; ++i) {
        if (i - offset == kListedTextBytes) {
            out << "\"... (" << Number(bank.textEnd(i, limit) - offset) << " bytes, the first "
                << Number(kListedTextBytes) << " listed)";
            return;
        }
        const std::uint8_t b = bank.at(i);
        if (b == '"' || b == '\\') {
            out << '\\' << static_cast<char>(b);
        } else if (b < 32 || b == 127) {
            out << "\\x" << hexNumber(b, 2);
        } else {
            out << static_cast<char>(b);  // read back as Latin-1
        }
    }
    out << '"';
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
        if (!first) out << '|';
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
                if (i) out << ' ';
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

// Calls `visit(offset, value)` for each non-zero byte of the structure at `base` that no field
// covers, in order (the offset counted from the start of the structure).
template <typename Visit>
void forEachStrayByte(const Bank& bank, int base, const Structure& structure, Visit visit) {
    const int end = std::min(structure.size(), bank.size() - base);
    if (end <= 0) return;
    const std::uint8_t* bytes = bank.data(base);
    for (int i = 0; i < end; ++i) {
        // Eight zero bytes at a time are passed over with one comparison: most bytes of a
        // structure are zero.
        if (i % 8 == 0 && i + 8 <= end) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, sizeof word);
            if (word == 0) {
                i += 7;
                continue;
            }
        }
        if (bytes[i] != 0 && !structure.covered[static_cast<size_t>(i)]) visit(i, bytes[i]);
    }
}

// Lists the fields of a structure at `base`, then any non-zero byte no field covers.
void listFields(Listing& out, const Bank& bank, int base, const Structure& structure) {
    out << "  offset  ";
    out.left("field", 30) << " value\n";
    for (const Field& f : structure.fields) {
        const Field at{base + f.offset, f.width, f.kind, f.name, f.names};
        out << "  ";
        out.right(Number(f.offset), 6) << "  ";
        out.left(f.name, 30) << " ";
        if (bank.has(at.offset, f.width)) {
            fieldValue(out, bank, at);
        } else {
            out << "(missing)";
        }
        out << "\n";
    }
    out << "  other bytes: ";
    bool any = false;
    forEachStrayByte(bank, base, structure, [&](int offset, std::uint8_t value) {
        if (any) out << " ";
        any = true;
        out << Number(offset) << "=0x" << hexNumber(value, 2);
    });
    if (!any) out << "all zero";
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
    const int end = bank2.textEnd(static_cast<int>(offset), limit);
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

// A text of the image as a JSON string, up to its zero byte and at most kListedTextBytes long;
// each byte is a Latin-1 character.
void jsonString(ByteText& out, const Bank& bank, int offset, int limit) {
    out.append('"');
    for (int i = offset; i < limit && i - offset < kListedTextBytes && bank.at(i) != 0; ++i) {
        const std::uint8_t b = bank.at(i);
        if (b == '"' || b == '\\') {
            out.append('\\');
            out.append(static_cast<char>(b));
        } else if (b < 32 || b == 127) {
            out.append("\\u00");
            out.append(hexNumber(b, 2));
        } else if (b < 128) {
            out.append(static_cast<char>(b));
        } else {
            out.append(static_cast<char>(0xC0 | b >> 6));
            out.append(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
    out.append('"');
}

// The JSON form: the same facts as values a script can read, written straight as JSON text
// (UTF-8), which costs far fewer allocations than building an object per record.
class Json final {
public:
    // `bytes`: about how long the text will be, so that it rarely grows.
    explicit Json(qsizetype bytes) : text_(bytes) {}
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
        text_.append('"');
        text_.append(name);
        text_.append("\":");
        first_ = true;
        return *this;
    }
    Json& number(std::int64_t value) {
        separate();
        text_.append(Number(value));
        return *this;
    }
    Json& boolean(bool value) { return raw(value ? "true" : "false"); }
    Json& null() { return raw("null"); }
    // A string of plain ASCII without quotes, backslashes or control characters.
    Json& name(const char* ascii) {
        separate();
        text_.append('"');
        text_.append(ascii);
        text_.append('"');
        return *this;
    }
    // A text of the image as a string, up to its zero byte and at most kListedTextBytes long;
    // each byte is a Latin-1 character.
    Json& text(const Bank& bank, int offset, int limit) {
        separate();
        jsonString(text_, bank, offset, limit);
        return *this;
    }
    // Plain ASCII written as the characters of one string, as the text listing writes them.
    Json& operator<<(std::string_view ascii) {
        text_.append(ascii);
        return *this;
    }
    Json& operator<<(const Number& n) {
        text_.append(n);
        return *this;
    }
    Json& openString() {
        separate();
        text_.append('"');
        return *this;
    }
    Json& closeString() {
        text_.append('"');
        return *this;
    }
    [[nodiscard]] QByteArray take() { return text_.take(); }

private:
    Json& raw(std::string_view token) {
        separate();
        return *this << token;
    }
    void separate() {
        if (!first_) text_.append(',');
        first_ = false;
    }
    ByteText text_;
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
void jsonStructure(Json& out, const Bank& bank, int base, const Structure& structure) {
    out.key("fields").begin('[');
    for (const Field& f : structure.fields) jsonField(out, bank, base, f);
    out.end(']').key("otherBytes").begin('[');
    forEachStrayByte(bank, base, structure, [&](int offset, std::uint8_t value) {
        out.begin('{').key("offset").number(offset).key("value").number(value).end('}');
    });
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

// How much a dump will list, for sizing its text before it is written: the records the banks
// give, each count limited to the records that fit in bank 2 (a damaged bank may claim more),
// and the non-zero bytes outside the fields of the parameter block and the LoRaWAN header.
struct DumpSize {
    int snmp;
    int loRaWAN;  // uplinks and downlinks
    int strayBytes;
};

int recordsThatFit(const Bank& bank2, int offset, int recordSize) {
    return std::max(0, (bank2.size() - offset) / recordSize);
}

DumpSize dumpSize(const Bank& bank1, const Bank& bank2) {
    int stray = 0;
    const auto count = [&](int, std::uint8_t) { ++stray; };
    forEachStrayByte(bank1, 0, kParameterBlockStructure, count);
    forEachStrayByte(bank2, 0, kLoRaWANHeaderStructure, count);
    return {std::min(snmpCount(bank1), recordsThatFit(bank2, kSnmpSectionPosition, kSnmpRecordSize)),
            std::min(tableCount(bank2, kUplinkCountOffset),
                     recordsThatFit(bank2, kUplinkTableOffset, kLoRaWANRecordSize)) +
                std::min(tableCount(bank2, kDownlinkCountOffset),
                         recordsThatFit(bank2, kDownlinkTableOffset, kLoRaWANRecordSize)),
            stray};
}

}  // namespace

QString Dump_Banks(const QByteArray& bank1Bytes, const QByteArray& bank2Bytes) {
    const Bank bank1(bank1Bytes);
    const Bank bank2(bank2Bytes);
    const DumpSize expected = dumpSize(bank1, bank2);
    Listing out(6000 + 260 * expected.snmp + 80 * expected.loRaWAN + 12 * expected.strayBytes);

    out << "bank 1: " << Number(bank1.size()) << " bytes (parameter block, loaded at ";
    address(out, kBank1DeviceAddress);
    out << ")";
    if (bank1.size() != kBank1Size) out << ", expected " << Number(kBank1Size);
    out << "\n";
    listFields(out, bank1, 0, kParameterBlockStructure);

    out << "bank 2: " << Number(bank2.size()) << " bytes (loaded at ";
    address(out, kBank2DeviceAddress);
    out << ")\nLoRaWAN header (offset 0, ";
    address(out, kLoRaWANSectionAddress);
    out << ")\n";
    listFields(out, bank2, 0, kLoRaWANHeaderStructure);
    listLoRaWANTable(out, bank2, "uplink", kUplinkTableOffset, tableCount(bank2, kUplinkCountOffset), true);
    listLoRaWANTable(out, bank2, "downlink", kDownlinkTableOffset, tableCount(bank2, kDownlinkCountOffset),
                     false);
    listSnmpSection(out, bank2, snmpCount(bank1));
    return out.take();
}

QByteArray Dump_Banks_Json_Text(const QByteArray& bank1Bytes, const QByteArray& bank2Bytes) {
    const Bank bank1(bank1Bytes);
    const Bank bank2(bank2Bytes);
    const DumpSize expected = dumpSize(bank1, bank2);
    Json out(7000 + 420 * expected.snmp + 110 * expected.loRaWAN + 26 * expected.strayBytes);
    out.begin('{').key("bank1").begin('{');
    jsonStructure(out, bank1, 0, kParameterBlockStructure);
    out.key("size").number(bank1.size()).key("expectedSize").number(kBank1Size);
    out.key("deviceAddress").number(kBank1DeviceAddress).end('}');
    out.key("bank2").begin('{').key("size").number(bank2.size());
    out.key("deviceAddress").number(kBank2DeviceAddress).key("loRaWANHeader").begin('{');
    jsonStructure(out, bank2, 0, kLoRaWANHeaderStructure);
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
