/*
 * Builds the Configuration the review judges from the three project files. readParameters encodes
 * ParGen.xml through Image and reads band, data rate and flags back from the encoded LoRaWAN
 * header, then loads the same file again for the keys of the stored activation method. readLoRaWAN
 * and readSnmp turn each enabled row into a Rule, up to the image's row limits. readConfiguration
 * runs the three in that order, stops at the first file that fails to load, and then returns an
 * empty configuration with the error.
 */
#include "review/ReviewInput.h"

#include <memory>

#include "image/Image.h"
#include "pargen/ParGenRecord.h"

namespace quorvel::review {

namespace {

// LoRaWAN header bytes the review reads back after the encoder has filled them.
constexpr int kBandOffset = 0;
constexpr int kNetworkTypeOffset = 1;
constexpr int kActivationOffset = 2;
constexpr int kDataRateOffset = 3;
constexpr int kAdaptiveDataRateOffset = 64;

// One key field of ParGen.xml: the record member holding its text, its element name, its label
// text number and the hex digits it needs.
struct KeySpec {
    QString ParGenRecord::*member;
    const char* element;
    int label;
    int digits;
    bool otaa;  // a key of OTAA; the others belong to ABP
};
// Kept in Configuration::keys in this order. readParameters takes only the entries whose otaa flag
// matches the stored activation, so an ABP configuration gets three keys and an OTAA one two.
constexpr KeySpec kKeys[] = {
    {&ParGenRecord::LoRa_Device_Address, "LoRa_Device_Address", 413, 8, false},
    {&ParGenRecord::LoRa_Network_Session_Key, "LoRa_Network_Session_Key", 417, 32, false},
    {&ParGenRecord::LoRa_Application_Session_Key, "LoRa_Application_Session_Key", 419, 32, false},
    {&ParGenRecord::LoRa_JoinEUI, "LoRa_JoinEUI", 415, 16, true},
    {&ParGenRecord::LoRa_Application_Key, "LoRa_Application_Key", 421, 32, true},
};

// Band, data rate, flags and keys. Missing file: the encoder's initial header (AS923, data rate
// 6, ABP) and empty keys.
std::optional<xml::LoadError> readParameters(const QString& path, Configuration& c) {
    const auto image = std::make_unique<Image>();
    // A failed encode returns its load error, and readConfiguration then discards everything read.
    if (const BuildResult encoded = image->Encode_ParGen(path); !encoded.ok()) return encoded.loadError;
    const auto& header = image->loraHeader();
    c.bandCode = header[kBandOffset];
    c.band = &bandOfCode(c.bandCode);
    c.dataRate = header[kDataRateOffset];
    // Null when the header's data-rate number is not in the band's table.
    c.rate = lora::findDataRate(*c.band, c.dataRate);
    c.adaptiveDataRate = header[kAdaptiveDataRateOffset] != 0;
    c.publicNetwork = header[kNetworkTypeOffset] == 1;
    c.otaa = header[kActivationOffset] == 1;

    // The keys come from a separate load of the same file, not from the encoded image.
    const ParGenLoad load = loadParGen(path);
    for (const KeySpec& key : kKeys) {
        if (key.otaa != c.otaa) continue;
        // A missing element yields an empty value, which reaches the review as an empty key.
        c.keys.push_back({key.element, key.label, key.digits, load.text(key.member, QString())});
    }
    return std::nullopt;
}

Rule loRaWANRule(Table table, int row, pugi::xml_node node) {
    // LoRaWAN rows carry no SNMP request kind, so their mode is Other.
    const LoRaWANRecord r = readLoRaWANRow(node, table == Table::Uplink, false);
    return {.table = table,
            .row = row,
            .start = r.startByte,
            .count = r.numByte,
            .triggers = r.triggers,
            .time = r.time,
            .mode = SnmpMode::Other,
            .mnemonic = xml::attribute(node, "Mnemonic").value_or(QString())};
}

// A missing file leaves both lists empty and is not an error; only a file that fails to load
// returns its error.
std::optional<xml::LoadError> readLoRaWAN(const QString& path, Configuration& c) {
    xml::Document doc;
    switch (doc.load(path)) {
        case xml::LoadStatus::Missing:
            return std::nullopt;
        case xml::LoadStatus::Failed:
            return doc.error();
        case xml::LoadStatus::Loaded:
            break;
    }
    // Binds each element name to the table, rule list and overflow slot it fills, so both
    // directions share one loop.
    struct List {
        const char* element;
        Table table;
        std::vector<Rule>& rules;
        std::optional<int>& overflow;
    };
    for (const List& list : {List{"LoRaWAN_Uplink", Table::Uplink, c.uplinks, c.uplinkOverflow},
                             List{"LoRaWAN_Downlink", Table::Downlink, c.downlinks, c.downlinkOverflow}}) {
        int row = 0;  // counted from 0, disabled rows included
        for (const pugi::xml_node node : xml::elements(xml::childElement(doc.root(), list.element))) {
            if (isEnabledRow(node)) {
                // Once the list holds as many rules as the image has rows, the N of the next
                // enabled row is recorded and the rest of that list is skipped. For example, if
                // the table fills at N 299 and the next enabled row is N 300, the overflow is 300.
                if (std::ssize(list.rules) == image::kLoRaWANTableRows) {
                    list.overflow = row;
                    break;
                }
                list.rules.push_back(loRaWANRule(list.table, row, node));
            }
            // Counted for disabled rows too, so N stays the row's position in the file.
            ++row;
        }
    }
    return std::nullopt;
}

std::optional<xml::LoadError> readSnmp(const QString& path, Configuration& c) {
    xml::Document doc;
    switch (doc.load(path)) {
        case xml::LoadStatus::Missing:
            return std::nullopt;
        case xml::LoadStatus::Failed:
            return doc.error();
        case xml::LoadStatus::Loaded:
            break;
    }
    int row = 1;  // counted from 1, disabled rows included
    // The rows are the root's direct children, unlike the LoRaWAN file, which holds its rows under
    // a named child element.
    for (const pugi::xml_node node : xml::elements(doc.root())) {
        if (isEnabledRow(node)) {
            if (std::ssize(c.snmp) == image::kSnmpRecords) {
                c.snmpOverflow = row;
                break;
            }
            const SnmpRecord r = readSnmpRow(node);
            // Only the three trigger bits survive the mask; any other bit of the row's flags is
            // dropped.
            c.snmp.push_back(
                {.table = Table::Snmp,
                 .row = row,
                 .start = r.position,
                 .count = r.numBytes,
                 .triggers = static_cast<std::uint8_t>(r.flags & (kOnChange | kOnCommand | kOnTimer)),
                 .time = r.time,
                 .mode = static_cast<SnmpMode>(r.mode),
                 .mnemonic = xml::attribute(node, "Mnemonic").value_or(QString())});
        }
        ++row;
    }
    return std::nullopt;
}

}  // namespace

// Linear search over the band list that passes each band's name, converted from UTF-16, through
// rfBandCode. The first match wins, and a code that no band produces falls back to the first band.
const lora::Band& bandOfCode(std::uint8_t code) {
    for (const lora::Band& band : lora::bands()) {
        if (rfBandCode(QString::fromUtf16(band.name.data(), static_cast<qsizetype>(band.name.size()))) ==
            code)
            return band;
    }
    return lora::bands().front();
}

// LoRaWAN N starts at 0 and SNMP N at 1, so the first row of either kind lands on grid row 1:
// uplink N 0 gives 1, and SNMP N 1 gives 1.
int gridRow(Table table, int row) { return table == Table::Snmp ? row : row + 1; }

ReviewInput readConfiguration(const QString& parGenPath, const QString& loraPath, const QString& snmpPath) {
    ReviewInput input;
    Configuration& c = input.configuration;
    input.error = readParameters(parGenPath, c);
    if (!input.error) input.error = readLoRaWAN(loraPath, c);
    if (!input.error) input.error = readSnmp(snmpPath, c);
    // Clears the tables that were filled from files read before the failing one, so nothing
    // half-read is judged.
    if (input.error) input.configuration = Configuration{};
    return input;
}

}  // namespace quorvel::review
