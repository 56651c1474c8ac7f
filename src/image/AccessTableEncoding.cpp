// LoRaWAN_SetAccess.xml into the uplink and downlink tables, SNMP_Manager.xml into the SNMP
// records and the string pool. Only enabled rows are encoded, packed to the front in file order.
#include <algorithm>
#include <functional>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "base/Conversions.h"
#include "image/Image.h"
#include "image/SnmpRow.h"

namespace quorvel {

using namespace image;

namespace {

// The wanted attributes of one row, each looked up once. Rows written by the editors carry
// their attributes in a fixed order, so the name after the last one found is tried first.
template <size_t N>
class RowCells {
public:
    explicit RowCells(const std::array<const char*, N>& names) : names_(names) {}

    void read(pugi::xml_node row) {
        values_.fill(nullptr);
        size_t next = 0;
        for (pugi::xml_attribute a = row.first_attribute(); a; a = a.next_attribute()) {
            size_t cell = next < N && std::strcmp(names_[next], a.name()) == 0 ? next : N;
            for (size_t i = 0; cell == N && i < N; ++i) {
                if (std::strcmp(names_[i], a.name()) == 0) cell = i;
            }
            if (cell == N) continue;
            if (!values_[cell]) values_[cell] = a.value();  // the first of a name counts
            next = cell + 1;
        }
    }
    // The attribute's text (UTF-8), or nullptr when the row has no such attribute.
    [[nodiscard]] const char* operator[](size_t cell) const { return values_[cell]; }

private:
    const std::array<const char*, N>& names_;
    std::array<const char*, N> values_{};
};

// A cell's text as a QString; ASCII texts are copied into one reused buffer, so reading a row
// does not allocate for every cell.
class CellText {
public:
    const QString& operator()(const char* utf8) {
        const size_t n = std::strlen(utf8);
        if (std::any_of(utf8, utf8 + n, [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
            buffer_ = QString::fromUtf8(utf8, static_cast<qsizetype>(n));
            return buffer_;
        }
        buffer_.resize(static_cast<qsizetype>(n));
        QChar* out = buffer_.data();
        for (size_t i = 0; i < n; ++i) out[i] = QLatin1Char(utf8[i]);
        return buffer_;
    }

    std::int32_t integer(const char* cell, std::int32_t malformed, std::int32_t missing) {
        return cell ? intTextOr((*this)(cell), malformed) : missing;
    }

private:
    QString buffer_;
};

// The text upper-cased (ASCII letters only) equals `upper`. Bytes of other characters are 0x80
// or above in UTF-8 and never equal an ASCII letter.
bool upperEquals(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] >= 'a' && text[i] <= 'z' ? static_cast<char>(text[i] - ('a' - 'A')) : text[i];
        if (c != upper[i]) return false;
    }
    return true;
}
bool upperIs(const char* cell, std::string_view upper) { return cell && upperEquals(cell, upper); }

// The cell without the characters of code 32 or lower at both ends.
std::string_view trimmed(const char* cell) {
    std::string_view text(cell);
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.remove_suffix(1);
    return text;
}

enum LoRaWANCell : size_t {
    kEnable,
    kStartByte,
    kNumByte,
    kOnChange,
    kOnCMD,
    kOnTimer,
    kTime,
    kFPort,
    kLoRaWANMnemonic,
    kLoRaWANCells
};
constexpr std::array<const char*, kLoRaWANCells> kLoRaWANCellNames = {
    "Enable", "StartByte", "NumByte", "OnChange", "OnCMD", "OnTimer", "Time", "FPort", "Mnemonic"};

enum SnmpCell : size_t {
    kSnmpEnable,
    kIpAddress,
    kVersion,
    kCommunity,
    kOid,
    kType,
    kMode,
    kOnChangeRequest,
    kOnCommandRequest,
    kOnTimerRequest,
    kInterval,
    kPosition,
    kNumberBytes,
    kConvertFrom,
    kCancel,
    kUser,
    kAuthPass,
    kPrivPass,
    kSecurityLevel,
    kAuthMode,
    kPrivMode,
    kSnmpMnemonic,
    kSnmpCells
};
constexpr std::array<const char*, kSnmpCells> kSnmpCellNames = {
    "Enable",    "IP_Address", "Version",      "Community_String", "OID",
    "Type",      "Mode",       "On_Change",    "On_Command",       "On_Timer",
    "Time",      "Position",   "Number_Bytes", "ConvertFrom",      "Cancel",
    "User",      "Auth_Pass",  "Priv_Pass",    "Security_Level",   "Auth_Mode",
    "Priv_Mode", "Mnemonic"};

// Every cell has its name: the lookup compares all of them.
static_assert(std::ranges::none_of(kLoRaWANCellNames, [](const char* name) { return name == nullptr; }));
static_assert(std::ranges::none_of(kSnmpCellNames, [](const char* name) { return name == nullptr; }));

struct FlagCell {
    size_t cell;
    std::uint32_t bit;
};
constexpr FlagCell kUplinkTriggers[] = {{kOnChange, 0x1}, {kOnCMD, 0x2}, {kOnTimer, 0x4}};
constexpr FlagCell kSnmpFlags[] = {
    {kOnChangeRequest, 0x1}, {kOnCommandRequest, 0x2}, {kOnTimerRequest, 0x4}, {kCancel, 0x80}};

template <typename T, size_t N>
T flagBits(const RowCells<N>& cells, std::span<const FlagCell> flags) {
    T bits = 0;
    for (const FlagCell& f : flags) {
        if (upperIs(cells[f.cell], "Y")) bits |= static_cast<T>(f.bit);
    }
    return bits;
}

struct Code {
    std::string_view text;
    std::uint8_t code;
};
constexpr Code kConversions[] = {{"FLOAT", 1}, {"FLOAT * 10", 2}, {"FLOAT * 100", 3}};  // else 0
constexpr Code kModes[] = {{"GET", 0}, {"SET", 1}};                                     // else 2
constexpr std::uint8_t kOtherMode = 2;

// The code of the first text the cell equals once upper-cased; `otherwise` when none does.
std::uint8_t codeOf(std::span<const Code> codes, std::string_view cell, std::uint8_t otherwise) {
    for (const Code& c : codes) {
        if (upperEquals(cell, c.text)) return c.code;
    }
    return otherwise;
}

constexpr std::uint32_t kFlagInt = 0x8;
constexpr std::uint32_t kFlagVersion1 = 0x10;
constexpr std::uint32_t kFlagVersion2 = 0x20;
constexpr std::uint32_t kFlagVersion3 = 0x40;
constexpr std::uint32_t kFlagAuth = 0x1000;
constexpr std::uint32_t kFlagPriv = 0x2000;
constexpr std::uint32_t kFlagMD5 = 0x4000;
constexpr std::uint32_t kFlagSHA = 0x8000;
constexpr std::uint32_t kFlagDES = 0x10000;
constexpr std::uint32_t kFlagAES = 0x20000;

// The three texts of a version 3 row, pooled in this order whatever the security level.
struct Version3Text {
    size_t cell;
    const char* missing;
    int SnmpRecord::*reference;
};
constexpr Version3Text kVersion3Texts[] = {
    {kUser, "admin", &SnmpRecord::firstText},
    {kAuthPass, "Kestrelwings", &SnmpRecord::authText},
    {kPrivPass, "Marbleshadow", &SnmpRecord::privText},
};

// An uplink or downlink record from a row's cells.
LoRaWANRecord loRaWANRecord(const RowCells<kLoRaWANCells>& cells, CellText& text, bool uplink,
                            bool variablePorts) {
    LoRaWANRecord r;
    r.startByte = static_cast<std::uint16_t>(text.integer(cells[kStartByte], 0, 0));
    r.numByte = static_cast<std::uint16_t>(text.integer(cells[kNumByte], 0, 0));
    r.triggers = uplink ? flagBits<std::uint8_t>(cells, kUplinkTriggers) : 0;
    r.time = uplink ? static_cast<std::uint32_t>(text.integer(cells[kTime], 30, 30)) : 0;
    r.port = variablePorts ? static_cast<std::uint8_t>(text.integer(cells[kFPort], 2, 2)) : 2;
    return r;
}

BuildResult tooManyRows(const QString& path, ImageTable table, int limit) {
    return {
        .status = BuildStatus::TooManyRows, .loadError = {}, .file = path, .table = table, .limit = limit};
}

// Loads a project file: nullopt when it is loaded, else what the encoder returns at once (a
// missing file is no error: its part keeps its initial contents).
std::optional<BuildResult> loadProjectFile(xml::Document& doc, const QString& path) {
    switch (doc.load(path)) {
        case xml::LoadStatus::Missing:
            return BuildResult{};
        case xml::LoadStatus::Failed:
            return BuildResult{.status = BuildStatus::NotWellFormed, .loadError = doc.error(), .file = path};
        case xml::LoadStatus::Loaded:
            break;
    }
    return std::nullopt;
}

// Takes one text of an SNMP record (its cell and text, in the order the string pool receives
// them) and gives the reference the record keeps.
using SnmpTextSink = std::function<int(size_t cell, const QString& text)>;

// What the steps that encode one SNMP row work on: the row's cells, the record they fill and
// the string pool the texts go to.
struct SnmpRow {
    const RowCells<kSnmpCells>& cells;
    CellText& text;
    const SnmpTextSink& pool;  // takes each text the record refers to, in pool order
    SnmpRecord& record;

    // The text of `cell` (or `missing` when the row has no such cell) handed to the pool.
    [[nodiscard]] int pooled(size_t cell, const char* missing) {
        return pool(cell, text(cells[cell] ? cells[cell] : missing));
    }
};

// An empty or missing address encodes 0.0.0.0; a bad field gives 0 for that byte.
void encodeAddress(SnmpRow& row) {
    std::array<std::uint8_t, 4> ip{};
    if (row.cells[kIpAddress]) (void)IP_Text_To_Bytes(row.text(row.cells[kIpAddress]), ip);
    row.record.ip =
        std::uint32_t{ip[0]} << 24 | std::uint32_t{ip[1]} << 16 | std::uint32_t{ip[2]} << 8 | ip[3];
}

// Versions 1 and 2 have their own flag; every other number (or a bad text) means version 3.
void encodeVersion(SnmpRow& row) {
    const std::int32_t version = row.text.integer(row.cells[kVersion], 1, 1);
    row.record.flags = version == 1 ? kFlagVersion1 : version == 2 ? kFlagVersion2 : kFlagVersion3;
}

void encodeOid(SnmpRow& row) {
    row.record.oidText = row.pooled(kOid, "");
}

void encodeRequest(SnmpRow& row) {
    if (upperIs(row.cells[kType], "INT")) row.record.flags |= kFlagInt;
    row.record.mode = row.cells[kMode] ? codeOf(kModes, row.cells[kMode], kOtherMode) : kOtherMode;
    row.record.flags |= flagBits<std::uint32_t>(row.cells, kSnmpFlags);
}

void encodeValue(SnmpRow& row) {
    row.record.time = static_cast<std::uint32_t>(row.text.integer(row.cells[kInterval], 1000, 1000));
    row.record.position = static_cast<std::uint16_t>(row.text.integer(row.cells[kPosition], 0, 0));
    row.record.numBytes = static_cast<std::uint8_t>(row.text.integer(row.cells[kNumberBytes], 1, 1));
    row.record.conversion =
        row.cells[kConvertFrom] ? codeOf(kConversions, trimmed(row.cells[kConvertFrom]), 0) : 0;
}

bool isVersion3(const SnmpRow& row) { return (row.record.flags & kFlagVersion3) != 0; }

// Versions 1 and 2 pool the community.
void encodeCommunity(SnmpRow& row) {
    if (isVersion3(row)) return;
    row.record.firstText = row.pooled(kCommunity, "tamkor");
}

// Version 3 pools the user and both passwords whatever the security level.
void encodeVersion3Texts(SnmpRow& row) {
    if (!isVersion3(row)) return;
    for (const Version3Text& t : kVersion3Texts) {
        row.record.*t.reference = row.pooled(t.cell, t.missing);
    }
}

void encodeSecurityLevel(SnmpRow& row) {
    if (!isVersion3(row)) return;
    const int level =
        row.cells[kSecurityLevel] ? SNMP_Security_Level_Code(row.text(row.cells[kSecurityLevel])) : 0;
    if (level <= 0) return;
    if (level & 1) row.record.flags |= kFlagAuth;
    if (level & 2) row.record.flags |= kFlagPriv;
}

// The protocol of each security service the level turned on: code 1 gives the first flag, any
// other code (or no cell) the second.
struct Protocol {
    std::uint32_t service;  // kFlagAuth or kFlagPriv
    size_t cell;
    int (*code)(const QString&);
    std::uint32_t codeOne;
    std::uint32_t otherwise;
};
constexpr Protocol kProtocols[] = {
    {kFlagAuth, kAuthMode, SNMP_Auth_Protocol_Code, kFlagMD5, kFlagSHA},
    {kFlagPriv, kPrivMode, SNMP_Priv_Protocol_Code, kFlagDES, kFlagAES},
};

void encodeProtocols(SnmpRow& row) {
    for (const Protocol& p : kProtocols) {
        if (!(row.record.flags & p.service)) continue;
        const int code = row.cells[p.cell] ? p.code(row.text(row.cells[p.cell])) : 0;
        row.record.flags |= code & 1 ? p.codeOne : p.otherwise;
    }
}

// The steps in order: the version sets the flags the later steps add to and test, and the
// texts enter the pool in this order (OID first).
constexpr void (*kSnmpSteps[])(SnmpRow&) = {
    encodeAddress,   encodeVersion,       encodeOid,           encodeRequest,   encodeValue,
    encodeCommunity, encodeVersion3Texts, encodeSecurityLevel, encodeProtocols,
};

// An SNMP record from a row's cells; `pool` takes its texts and gives their references.
SnmpRecord snmpRecord(const RowCells<kSnmpCells>& cells, CellText& text, const SnmpTextSink& pool) {
    SnmpRecord record;
    SnmpRow row{cells, text, pool, record};
    for (const auto step : kSnmpSteps) step(row);
    return record;
}

}  // namespace

LoRaWANRecord readLoRaWANRow(pugi::xml_node row, bool uplink, bool variablePorts) {
    RowCells cells(kLoRaWANCellNames);
    CellText text;
    cells.read(row);
    return loRaWANRecord(cells, text, uplink, variablePorts);
}

SnmpRecord readSnmpRow(pugi::xml_node row) {
    RowCells cells(kSnmpCellNames);
    CellText text;
    cells.read(row);
    return snmpRecord(cells, text, [](size_t, const QString&) { return kNoText; });
}

BuildResult Image::Encode_LoRaWAN(const QString& loraPath, std::uint32_t sectionAddress) {
    std::uint8_t* header = loraHeader_.data();
    put32(header + kUplinkAddressOffset, sectionAddress + kUplinkTableOffset);
    put32(header + kDownlinkAddressOffset, sectionAddress + kDownlinkTableOffset);
    put16(header + kUplinkCountOffset, 0);
    put16(header + kDownlinkCountOffset, 0);
    uplinkCount_ = 0;
    downlinkCount_ = 0;

    xml::Document doc;
    if (std::optional<BuildResult> notLoaded = loadProjectFile(doc, loraPath)) return *notLoaded;
    const bool variablePorts = header[kPortModeOffset] == 1;
    RowCells cells(kLoRaWANCellNames);
    CellText text;
    struct Table {
        const char* element;
        ImageTable table;
        std::array<LoRaWANRecord, kLoRaWANTableRows>& records;
        int& count;
    };
    for (const Table& t : {Table{"LoRaWAN_Uplink", ImageTable::Uplink, uplink_, uplinkCount_},
                           Table{"LoRaWAN_Downlink", ImageTable::Downlink, downlink_, downlinkCount_}}) {
        const bool uplink = t.table == ImageTable::Uplink;
        for (const pugi::xml_node row : xml::elements(xml::childElement(doc.root(), t.element))) {
            if (!isEnabledRow(row)) continue;
            if (t.count == kLoRaWANTableRows) return tooManyRows(loraPath, t.table, kLoRaWANTableRows);
            cells.read(row);
            t.records[static_cast<size_t>(t.count++)] = loRaWANRecord(cells, text, uplink, variablePorts);
        }
    }
    put16(header + kUplinkCountOffset, static_cast<std::uint32_t>(uplinkCount_));
    put16(header + kDownlinkCountOffset, static_cast<std::uint32_t>(downlinkCount_));
    return {};
}

BuildResult Image::Encode_SNMP(const QString& snmpPath) {
    snmpCount_ = 0;
    xml::Document doc;
    if (std::optional<BuildResult> notLoaded = loadProjectFile(doc, snmpPath)) return *notLoaded;
    RowCells cells(kSnmpCellNames);
    CellText text;
    const std::vector<pugi::xml_node> rows = xml::elements(doc.root());
    pool_.reserve(static_cast<int>(std::min<size_t>(rows.size(), kSnmpRecords)) * 2);
    const SnmpTextSink pooled = [this](size_t, const QString& t) { return pool_.add(t); };
    for (const pugi::xml_node row : rows) {
        if (!isEnabledRow(row)) continue;
        if (snmpCount_ == kSnmpRecords) return tooManyRows(snmpPath, ImageTable::Snmp, kSnmpRecords);
        cells.read(row);
        const SnmpRecord r = snmpRecord(cells, text, pooled);
        if (pool_.bytes().size() > kMaxPoolBytes) {
            return {.status = BuildStatus::PoolOverflow,
                    .loadError = {},
                    .file = snmpPath,
                    .table = ImageTable::Snmp,
                    .limit = kMaxPoolBytes};
        }
        snmp_[static_cast<size_t>(snmpCount_++)] = r;
    }
    return {};
}

}  // namespace quorvel

namespace quorvel {

SnmpRowReading readSnmpRequest(pugi::xml_node row) {
    RowCells cells(kSnmpCellNames);
    CellText text;
    cells.read(row);
    SnmpRowReading reading;
    reading.enabled = isEnabledRow(row);
    const SnmpRecord r = snmpRecord(cells, text, [&reading](size_t cell, const QString& t) {
        switch (cell) {
            case kOid:
                reading.oid = t;
                break;
            case kCommunity:
                reading.community = t;
                break;
            case kUser:
                reading.user = t;
                break;
            case kAuthPass:
                reading.authPass = t;
                break;
            case kPrivPass:
                reading.privPass = t;
                break;
            default:
                break;
        }
        return kNoText;
    });
    reading.ip = r.ip;
    reading.version = r.flags & kFlagVersion1 ? 1 : r.flags & kFlagVersion2 ? 2 : 3;
    reading.integerType = (r.flags & kFlagInt) != 0;
    constexpr SnmpRequestMode kModeOf[] = {SnmpRequestMode::Get, SnmpRequestMode::Set, SnmpRequestMode::Trap};
    reading.mode = kModeOf[r.mode];
    reading.numBytes = r.numBytes;
    if (r.flags & kFlagAuth)
        reading.auth = r.flags & kFlagMD5 ? SnmpAuthProtocol::MD5 : SnmpAuthProtocol::SHA;
    if (r.flags & kFlagPriv)
        reading.priv = r.flags & kFlagDES ? SnmpPrivProtocol::DES : SnmpPrivProtocol::AES;
    return reading;
}

}  // namespace quorvel
