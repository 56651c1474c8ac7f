// LoRaWAN_SetAccess.xml into the uplink and downlink tables, SNMP_Manager.xml into the SNMP
// records and the string pool. Only enabled rows are encoded, packed to the front in file order.
#include <span>

#include "app/common/Conversions.h"
#include "image/Image.h"

namespace quorvel {

using namespace image;

namespace {

std::int32_t intAttribute(pugi::xml_node row, const char* name, std::int32_t malformed,
                          std::int32_t missing) {
    const std::optional<QString> text = xml::attribute(row, name);
    return text ? intTextOr(*text, malformed) : missing;
}

// The attribute upper-cased (not trimmed) equals `upper`; a missing attribute never does.
bool upperIs(pugi::xml_node row, const char* name, QLatin1String upper) {
    const std::optional<QString> text = xml::attribute(row, name);
    return text && upperAscii(*text) == upper;
}

struct FlagAttribute {
    const char* name;
    std::uint32_t bit;
};
constexpr FlagAttribute kUplinkTriggers[] = {{"OnChange", 0x1}, {"OnCMD", 0x2}, {"OnTimer", 0x4}};
constexpr FlagAttribute kSnmpFlags[] = {
    {"On_Change", 0x1}, {"On_Command", 0x2}, {"On_Timer", 0x4}, {"Cancel", 0x80}};

template <typename T>
T flagBits(pugi::xml_node row, std::span<const FlagAttribute> flags) {
    T bits = 0;
    for (const FlagAttribute& f : flags) {
        if (upperIs(row, f.name, QLatin1String("Y"))) bits |= static_cast<T>(f.bit);
    }
    return bits;
}

struct Code {
    const char* text;
    std::uint8_t code;
};
constexpr Code kConversions[] = {{"FLOAT", 1}, {"FLOAT * 10", 2}, {"FLOAT * 100", 3}};  // else 0
constexpr Code kModes[] = {{"GET", 0}, {"SET", 1}};                                     // else 2
constexpr std::uint8_t kOtherMode = 2;

std::uint8_t codeOf(std::span<const Code> codes, const QString& key, std::uint8_t otherwise) {
    for (const Code& c : codes) {
        if (key == QLatin1String(c.text)) return c.code;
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
    const char* name;
    const char16_t* missing;
    int SnmpRecord::*reference;
};
constexpr Version3Text kVersion3Texts[] = {
    {"User", u"admin", &SnmpRecord::firstText},
    {"Auth_Pass", u"Kestrelwings", &SnmpRecord::authText},
    {"Priv_Pass", u"Marbleshadow", &SnmpRecord::privText},
};

BuildResult tooManyRows(const QString& path, ImageTable table, int limit) {
    return {
        .status = BuildStatus::TooManyRows, .loadError = {}, .file = path, .table = table, .limit = limit};
}

}  // namespace

BuildResult Image::Encode_LoRaWAN(const QString& loraPath, std::uint32_t sectionAddress) {
    std::uint8_t* header = loraHeader_.data();
    put32(header + kUplinkAddressOffset, sectionAddress + kUplinkTableOffset);
    put32(header + kDownlinkAddressOffset, sectionAddress + kDownlinkTableOffset);
    put16(header + kUplinkCountOffset, 0);
    put16(header + kDownlinkCountOffset, 0);
    uplinkCount_ = 0;
    downlinkCount_ = 0;

    xml::Document doc;
    switch (doc.load(loraPath)) {
        case xml::LoadStatus::Missing:
            return {};
        case xml::LoadStatus::Failed:
            return {.status = BuildStatus::NotWellFormed, .loadError = doc.error(), .file = loraPath};
        case xml::LoadStatus::Loaded:
            break;
    }
    const bool variablePorts = header[kPortModeOffset] == 1;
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
            LoRaWANRecord& r = t.records[static_cast<size_t>(t.count++)];
            r.startByte = static_cast<std::uint16_t>(intAttribute(row, "StartByte", 0, 0));
            r.numByte = static_cast<std::uint16_t>(intAttribute(row, "NumByte", 0, 0));
            r.triggers = uplink ? flagBits<std::uint8_t>(row, kUplinkTriggers) : 0;
            r.time = uplink ? static_cast<std::uint32_t>(intAttribute(row, "Time", 30, 30)) : 0;
            r.port = variablePorts ? static_cast<std::uint8_t>(intAttribute(row, "FPort", 2, 2)) : 2;
        }
    }
    put16(header + kUplinkCountOffset, static_cast<std::uint32_t>(uplinkCount_));
    put16(header + kDownlinkCountOffset, static_cast<std::uint32_t>(downlinkCount_));
    return {};
}

BuildResult Image::Encode_SNMP(const QString& snmpPath) {
    snmpCount_ = 0;
    xml::Document doc;
    switch (doc.load(snmpPath)) {
        case xml::LoadStatus::Missing:
            return {};
        case xml::LoadStatus::Failed:
            return {.status = BuildStatus::NotWellFormed, .loadError = doc.error(), .file = snmpPath};
        case xml::LoadStatus::Loaded:
            break;
    }
    for (const pugi::xml_node row : xml::elements(doc.root())) {
        if (!isEnabledRow(row)) continue;
        if (snmpCount_ == kSnmpRecords) return tooManyRows(snmpPath, ImageTable::Snmp, kSnmpRecords);
        SnmpRecord r;

        // An empty or missing address encodes 0.0.0.0; a bad field gives 0 for that byte.
        std::array<std::uint8_t, 4> ip{};
        if (const auto address = xml::attribute(row, "IP_Address")) (void)IP_Text_To_Bytes(*address, ip);
        r.ip = std::uint32_t{ip[0]} << 24 | std::uint32_t{ip[1]} << 16 | std::uint32_t{ip[2]} << 8 | ip[3];

        const std::int32_t version = intAttribute(row, "Version", 1, 1);
        r.flags = version == 1 ? kFlagVersion1 : version == 2 ? kFlagVersion2 : kFlagVersion3;
        const QString community = xml::attribute(row, "Community_String").value_or(QStringLiteral("tamkor"));
        r.oidText = pool_.add(xml::attribute(row, "OID").value_or(QString()));
        if (upperIs(row, "Type", QLatin1String("INT"))) r.flags |= kFlagInt;
        const std::optional<QString> mode = xml::attribute(row, "Mode");
        r.mode = mode ? codeOf(kModes, upperAscii(*mode), kOtherMode) : kOtherMode;
        r.flags |= flagBits<std::uint32_t>(row, kSnmpFlags);
        r.time = static_cast<std::uint32_t>(intAttribute(row, "Time", 1000, 1000));
        r.position = static_cast<std::uint16_t>(intAttribute(row, "Position", 0, 0));
        r.numBytes = static_cast<std::uint8_t>(intAttribute(row, "Number_Bytes", 1, 1));
        const std::optional<QString> conversion = xml::attribute(row, "ConvertFrom");
        r.conversion = conversion ? codeOf(kConversions, trimText(upperAscii(*conversion)), 0) : 0;

        if (r.flags & kFlagVersion3) {
            for (const Version3Text& t : kVersion3Texts) {
                r.*t.reference =
                    pool_.add(xml::attribute(row, t.name).value_or(QString::fromUtf16(t.missing)));
            }
            const std::optional<QString> level = xml::attribute(row, "Security_Level");
            const int levelCode = level ? SNMP_Security_Level_Code(*level) : 0;
            if (levelCode > 0) {
                if (levelCode & 1) r.flags |= kFlagAuth;
                if (levelCode & 2) r.flags |= kFlagPriv;
            }
            if (r.flags & kFlagAuth) {
                const std::optional<QString> auth = xml::attribute(row, "Auth_Mode");
                r.flags |= (auth ? SNMP_Auth_Protocol_Code(*auth) : 0) & 1 ? kFlagMD5 : kFlagSHA;
            }
            if (r.flags & kFlagPriv) {
                const std::optional<QString> priv = xml::attribute(row, "Priv_Mode");
                r.flags |= (priv ? SNMP_Priv_Protocol_Code(*priv) : 0) & 1 ? kFlagDES : kFlagAES;
            }
        } else {
            r.firstText = pool_.add(community);
        }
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
