#include "image/ImageDump.h"

#include <QStringList>
#include <algorithm>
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

QString flagWords(std::uint32_t flags, std::span<const FlagName> names) {
    QStringList words;
    std::uint32_t rest = flags;
    for (const FlagName& f : names) {
        if (flags & f.bit) words << QString::fromLatin1(f.name);
        rest &= ~f.bit;
    }
    if (rest) words << QStringLiteral("0x%1").arg(rest, 0, 16);
    return words.isEmpty() ? QStringLiteral("none") : words.join(u'|');
}

QString nameOf(std::span<const char* const> names, std::uint32_t value) {
    const char* name = value < names.size() ? names[value] : nullptr;
    return name ? QString::fromLatin1(name) : QStringLiteral("unknown");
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
            static constexpr FlagName kDhcp[] = {{0x1, "cable"}, {0x2, "Wi-Fi"}};
            return QStringLiteral("0x%1 (%2)")
                .arg(get16(p), 4, 16, QLatin1Char('0'))
                .arg(flagWords(get16(p), kDhcp));
        }
        case Kind::Checksum: {
            std::uint32_t sum = 0;
            for (int i = 0; i < kChecksumOffset; ++i) sum += bank.at(i);
            return QStringLiteral("0x%1 %2")
                .arg(get32(p), 8, 16, QLatin1Char('0'))
                .arg(sum == get32(p)
                         ? QStringLiteral("ok")
                         : QStringLiteral("wrong (sum is 0x%1)").arg(sum, 8, 16, QLatin1Char('0')));
        }
    }
    return {};
}

// Lists the fields of a structure at `base`, then any non-zero byte no field covers.
void listFields(QStringList& out, const Bank& bank, int base, int size, std::span<const Field> fields) {
    out << QStringLiteral("  %1  %2 %3")
               .arg(QStringLiteral("offset"), 6)
               .arg(QStringLiteral("field"), -30)
               .arg(QStringLiteral("value"));
    std::vector<bool> covered(static_cast<size_t>(size), false);
    for (const Field& f : fields) {
        for (int i = 0; i < f.width; ++i) covered[static_cast<size_t>(f.offset + i)] = true;
        const Field at{base + f.offset, f.width, f.kind, f.name, f.names};
        const QString value =
            bank.has(at.offset, f.width) ? fieldValue(bank, at) : QStringLiteral("(missing)");
        out << QStringLiteral("  %1  %2 %3")
                   .arg(f.offset, 6)
                   .arg(QString::fromLatin1(f.name), -30)
                   .arg(value);
    }
    QStringList stray;
    for (int i = 0; i < size && bank.has(base + i, 1); ++i) {
        if (!covered[static_cast<size_t>(i)] && bank.at(base + i) != 0) {
            stray << QStringLiteral("%1=0x%2").arg(i).arg(bank.at(base + i), 2, 16, QLatin1Char('0'));
        }
    }
    out << QStringLiteral("  other bytes: %1")
               .arg(stray.isEmpty() ? QStringLiteral("all zero") : stray.join(u' '));
}

// The text at a device address in bank 2, or a note when the address lies outside it.
// `poolEnd` grows to the end of the text (its zero byte included).
QString textAt(const Bank& bank2, std::uint32_t address, int& poolEnd) {
    const std::int64_t offset = std::int64_t{address} - kBank2DeviceAddress;
    if (offset < 0 || offset >= bank2.size())
        return QStringLiteral("(%1 outside bank 2)").arg(hexAddress(address));
    // No text the encoder writes is longer than the whole string pool: a text is looked for no
    // further, so that a large damaged file is not scanned once per record.
    const int limit = static_cast<int>(std::min<std::int64_t>(bank2.size(), offset + kMaxPoolBytes));
    int end = static_cast<int>(offset);
    while (end < limit && bank2.at(end) != 0) ++end;
    poolEnd = std::max(poolEnd, std::min(end + 1, bank2.size()));
    return quoted(bank2, static_cast<int>(offset), limit);
}

void listLoRaWANTable(QStringList& out, const Bank& bank2, const char* name, int tableOffset, int count,
                      bool uplink) {
    out << QStringLiteral("%1 table (offset %2, %3): %4 records in use")
               .arg(QString::fromLatin1(name))
               .arg(tableOffset)
               .arg(hexAddress(kLoRaWANSectionAddress + static_cast<std::uint32_t>(tableOffset)))
               .arg(count);
    for (int i = 0; i < kLoRaWANTableRows; ++i) {
        const int at = tableOffset + i * kLoRaWANRecordSize;
        if (!bank2.has(at, kLoRaWANRecordSize)) break;
        const std::uint8_t* r = bank2.data(at);
        if (i >= count) {
            bool empty = true;
            for (int b = 0; b < kLoRaWANRecordSize; ++b) empty = empty && r[b] == 0;
            if (!empty)
                out << QStringLiteral("  %1 %2: not empty although beyond the count")
                           .arg(QString::fromLatin1(name))
                           .arg(i);
            continue;
        }
        QString line = QStringLiteral("  %1 %2: start=%3  bytes=%4")
                           .arg(QString::fromLatin1(name))
                           .arg(i)
                           .arg(get16(r))
                           .arg(get16(r + 2));
        if (uplink) line += QStringLiteral("  triggers=%1").arg(flagWords(r[4], kTriggerNames));
        line += QStringLiteral("  port=%1").arg(r[5]);
        if (uplink) line += QStringLiteral("  time=%1").arg(get32(r + 8));
        out << line;
    }
}

void listSnmpSection(QStringList& out, const Bank& bank2, int count) {
    const int poolStart = kSnmpSectionPosition + kPoolOffset;
    int poolEnd = poolStart;
    const auto text = [&](const std::uint8_t* field) { return textAt(bank2, get32(field), poolEnd); };
    out << QStringLiteral("SNMP section (offset %1, %2): %3 records in use")
               .arg(kSnmpSectionPosition)
               .arg(hexAddress(kSnmpSectionAddress))
               .arg(count);
    for (int i = 0; i < count; ++i) {
        const int at = kSnmpSectionPosition + i * kSnmpRecordSize;
        if (!bank2.has(at, kSnmpRecordSize)) break;
        const std::uint8_t* r = bank2.data(at);
        const std::uint32_t flags = get32(r + 8);
        const std::uint32_t ip = get32(r + 4);
        const QString version = flags & 0x10   ? QStringLiteral("1")
                                : flags & 0x20 ? QStringLiteral("2")
                                : flags & 0x40 ? QStringLiteral("3")
                                               : QStringLiteral("?");
        QString line = QStringLiteral("  snmp %1: ip=%2.%3.%4.%5  version=%6  flags=0x%7(%8)  mode=%9")
                           .arg(i)
                           .arg(ip >> 24)
                           .arg(ip >> 16 & 0xFF)
                           .arg(ip >> 8 & 0xFF)
                           .arg(ip & 0xFF)
                           .arg(version)
                           .arg(flags, 8, 16, QLatin1Char('0'))
                           .arg(flagWords(flags, kSnmpFlagNames))
                           .arg(nameOf(kModeNames, r[29]));
        line += QStringLiteral("  conversion=\"%1\"  time=%2  position=%3  bytes=%4")
                    .arg(nameOf(kConversionNames, r[28]))
                    .arg(get32(r))
                    .arg(get16(r + 24))
                    .arg(r[30]);
        if (flags & 0x40) {
            line += QStringLiteral("  user=%1  authPass=%2  privPass=%3")
                        .arg(text(r + 12), text(r + 16), text(r + 20));
        } else {
            line += QStringLiteral("  community=%1").arg(text(r + 12));
        }
        line += QStringLiteral("  oid=%1").arg(text(r + 32));
        out << line;
    }
    out << QStringLiteral("string pool (offset %1, %2): %3 bytes")
               .arg(poolStart)
               .arg(hexAddress(kBank2DeviceAddress + static_cast<std::uint32_t>(poolStart)))
               .arg(poolEnd - poolStart);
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
    listLoRaWANTable(
        out, bank2, "uplink", kUplinkTableOffset,
        static_cast<int>(std::min<std::uint32_t>(bank2.u16(kUplinkCountOffset), kLoRaWANTableRows)), true);
    listLoRaWANTable(
        out, bank2, "downlink", kDownlinkTableOffset,
        static_cast<int>(std::min<std::uint32_t>(bank2.u16(kDownlinkCountOffset), kLoRaWANTableRows)), false);
    listSnmpSection(out, bank2,
                    static_cast<int>(std::min<std::uint32_t>(bank1.u32(kSnmpCountOffset), kSnmpRecords)));
    return out.join(u'\n') + u'\n';
}

}  // namespace quorvel
