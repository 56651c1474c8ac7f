// ParGen.xml into the parameter block (Ethernet, SNMP manager) and the LoRaWAN header.
// Every element is read on its own: a missing or malformed one takes its default.
#include <algorithm>
#include <cstring>
#include <span>

#include "base/Conversions.h"
#include "image/Image.h"

namespace quorvel {

using namespace image;

namespace {

// An integer element: malformed text and a missing element have their own defaults. The
// field stores the low `width` bytes of the value.
struct IntField {
    const char* element;
    int offset;
    int width;
    std::int32_t malformed;
    std::int32_t missing;
};

constexpr IntField kPrimaryDns[] = {
    {"Eth_Conn_Primary_DNS1", 1420, 1, 8, 8},
    {"Eth_Conn_Primary_DNS2", 1421, 1, 8, 8},
    {"Eth_Conn_Primary_DNS3", 1422, 1, 8, 8},
    {"Eth_Conn_Primary_DNS4", 1423, 1, 8, 8},
};
// The secondary server lies before the primary one in the block.
constexpr IntField kSecondaryDns[] = {
    {"Eth_Conn_Secondary_DNS1", 1340, 1, 8, 8},
    {"Eth_Conn_Secondary_DNS2", 1341, 1, 8, 8},
    {"Eth_Conn_Secondary_DNS3", 1342, 1, 4, 4},
    {"Eth_Conn_Secondary_DNS4", 1343, 1, 4, 4},
};

constexpr IntField kLoRaWANIntegers[] = {
    {"LoRa_Adaptive_DataRate", 64, 1, 0, 0},
    {"LoRa_Payload_Size", 66, 1, 1, 1},
    {"LoRa_Transmit_Interval", 68, 4, 1, 1},
    {"LoRa_Frequency_SubBand", 84, 1, 1, 1},
};

constexpr IntField kManagerOctets[] = {
    {"SNMP_Manager_IP1", 40, 1, 192, 192},  {"SNMP_Manager_IP2", 41, 1, 168, 168},
    {"SNMP_Manager_IP3", 42, 1, 0, 0},      {"SNMP_Manager_IP4", 43, 1, 192, 10},
    {"SNMP_Manager_SM1", 44, 1, 255, 255},  {"SNMP_Manager_SM2", 45, 1, 255, 255},
    {"SNMP_Manager_SM3", 46, 1, 255, 255},  {"SNMP_Manager_SM4", 47, 1, 0, 255},
    {"SNMP_Manager_GAT1", 48, 1, 192, 192}, {"SNMP_Manager_GAT2", 49, 1, 168, 168},
    {"SNMP_Manager_GAT3", 50, 1, 0, 0},     {"SNMP_Manager_GAT4", 51, 1, 1, 1},
};
constexpr int kGatewayOffset = 48;

// A choice element mapped to a code; any other text and a missing element give 0. `folded`
// texts are trimmed and upper-cased before the comparison, the others compared as they are.
struct Choice {
    const char* text;
    std::uint8_t code;
};
constexpr Choice kBands[] = {{"AS923", 0}, {"AU915", 1}, {"EU868", 5},       {"KR920", 6},
                             {"IN865", 7}, {"US915", 8}, {"US915-HYBRID", 9}};
constexpr Choice kNetworkTypes[] = {{"PUBLIC", 1}};
constexpr Choice kTransmissionTypes[] = {{"Confirmed", 1}};
constexpr Choice kActivationMethods[] = {{"OVER-THE-AIR ACTIVATION [OTAA]", 1}};
constexpr Choice kPortModes[] = {{"VARIABLE", 1}};

struct ChoiceField {
    const char* element;
    int offset;
    bool folded;
    std::span<const Choice> choices;
};
constexpr int kActivationOffset = 2;
constexpr ChoiceField kLoRaWANChoices[] = {
    {"LoRa_RF_Band", 0, true, kBands},  // first: rfBandCode reads it
    {"LoRa_Network_Type", 1, true, kNetworkTypes},
    {"LoRa_Transmission_Type", 65, false, kTransmissionTypes},
    {"LoRa_Activation_Method", kActivationOffset, true, kActivationMethods},
    {"LoRa_FPort", kPortModeOffset, true, kPortModes},
};

// Keys and identifiers: hexadecimal text to bytes in text order.
struct HexField {
    const char* element;
    int offset;
    int bytes;
};
constexpr HexField kJoinEui[] = {{"LoRa_JoinEUI", 8, 8}};
constexpr HexField kAbpKeys[] = {
    {"LoRa_Device_Address", 4, 4},
    {"LoRa_Network_Session_Key", 16, 16},
    {"LoRa_Application_Session_Key", 32, 16},
};
constexpr HexField kOtaaKeys[] = {{"LoRa_Application_Key", 48, 16}};

// Texts of one byte per character; longer texts keep their first `maxChars` characters.
struct TextField {
    const char* element;
    int offset;
    int width;
    int maxChars;
    const char16_t* missing;
};
constexpr TextField kTexts[] = {
    {"Eth_Conn_Device_Name", 1300, 32, 31, u""},
    {"SNMP_Manager_Name_of_Station", 80, 16, 15, u"devicename1"},
};

struct FlagBit {
    const char* element;
    std::uint16_t bit;
};
constexpr FlagBit kDhcpFlags[] = {{"Eth_Conn_DHCP_Cable", 0x1}, {"Eth_Conn_DHCP_WiFi", 0x2}};
constexpr int kDhcpOffset = 1256;

// Serial-line values the block carries once ParGen.xml has been read.
struct FixedValue {
    int offset;
    int width;
    std::uint32_t value;
};
constexpr FixedValue kSerialLine[] = {{420, 4, 19200}, {429, 1, 0}, {435, 1, 1}, {441, 1, 8}};

constexpr int kVersionOffset = 1644;
constexpr int kVersionWidth = 8;
constexpr char kFormatVersion[] = "1.000";
constexpr int kDataRateOffset = 3;

void putValue(std::uint8_t* p, int width, std::uint32_t value) {
    if (width == 1) p[0] = static_cast<std::uint8_t>(value);
    if (width == 2) put16(p, value);
    if (width == 4) put32(p, value);
}

void writeIntegers(pugi::xml_node root, std::uint8_t* block, std::span<const IntField> fields) {
    for (const IntField& f : fields) {
        const std::optional<QString> text = xml::childText(root, f.element);
        const std::int32_t value = text ? intTextOr(*text, f.malformed) : f.missing;
        putValue(block + f.offset, f.width, static_cast<std::uint32_t>(value));
    }
}

void writeText(std::uint8_t* field, int width, int maxChars, const QString& text) {
    std::memset(field, 0, static_cast<size_t>(width));
    const int n = std::min<int>(maxChars, static_cast<int>(text.size()));
    for (int i = 0; i < n; ++i) field[i] = static_cast<std::uint8_t>(text.at(i).unicode() & 0xFF);
}

int hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Left-pads the text with "0" to 2N digits and stores its first N pairs; a pair that is not
// two hexadecimal digits stores 0.
void writeHex(std::uint8_t* field, int bytes, const QString& text) {
    const QString digits = text.size() < 2 * bytes ? QString(2 * bytes - text.size(), u'0') + text : text;
    for (int i = 0; i < bytes; ++i) {
        const int high = hexValue(digits.at(2 * i).unicode());
        const int low = hexValue(digits.at(2 * i + 1).unicode());
        field[i] = high < 0 || low < 0 ? 0 : static_cast<std::uint8_t>(high * 16 + low);
    }
}

void writeHexFields(pugi::xml_node root, std::uint8_t* header, std::span<const HexField> fields) {
    for (const HexField& f : fields) {
        writeHex(header + f.offset, f.bytes, xml::childText(root, f.element).value_or(QString()));
    }
}

std::uint8_t choiceCode(const ChoiceField& field, const QString& text) {
    const QString key = field.folded ? trimText(upperAscii(text)) : text;
    for (const Choice& c : field.choices) {
        if (key == QLatin1String(c.text)) return c.code;
    }
    return 0;
}

// "5 - LoRa: SF7/125kHz 5470 [bit/s]" gives 5: the text before the first "-", trimmed.
std::uint8_t dataRate(const std::optional<QString>& text) {
    if (!text) return 0;
    const qsizetype dash = text->indexOf(u'-');
    if (dash < 0) return 0;
    return static_cast<std::uint8_t>(intTextOr(trimText(text->left(dash)), 0));
}

bool isSet(pugi::xml_node root, const char* element) {
    return xml::childText(root, element) == QStringLiteral("1");
}

}  // namespace

std::uint8_t rfBandCode(const QString& text) { return choiceCode(kLoRaWANChoices[0], text); }

BuildResult Image::Encode_ParGen(const QString& parGenPath) {
    xml::Document doc;
    switch (doc.load(parGenPath)) {
        case xml::LoadStatus::Missing:
            return {};
        case xml::LoadStatus::Failed:
            return {.status = BuildStatus::NotWellFormed, .loadError = doc.error(), .file = parGenPath};
        case xml::LoadStatus::Loaded:
            break;
    }
    const pugi::xml_node root = doc.root();
    std::uint8_t* block = parameterBlock_.data();
    std::uint8_t* header = loraHeader_.data();

    std::memset(block + kVersionOffset, 0, kVersionWidth);
    std::memcpy(block + kVersionOffset, kFormatVersion, sizeof kFormatVersion - 1);

    // Ethernet connection.
    for (const TextField& f : kTexts) {
        writeText(block + f.offset, f.width, f.maxChars,
                  xml::childText(root, f.element).value_or(QString::fromUtf16(f.missing)));
    }
    std::uint16_t dhcp = 0;
    for (const FlagBit& flag : kDhcpFlags) {
        if (isSet(root, flag.element)) dhcp |= flag.bit;
    }
    put16(block + kDhcpOffset, dhcp);
    const bool dns = isSet(root, "Eth_Conn_Enable_DNS");
    for (const auto& servers :
         {std::span<const IntField>(kPrimaryDns), std::span<const IntField>(kSecondaryDns)}) {
        if (dns) {
            writeIntegers(root, block, servers);
        } else {
            for (const IntField& f : servers) putValue(block + f.offset, f.width, 0);
        }
    }

    // LoRaWAN radio and activation.
    for (const ChoiceField& f : kLoRaWANChoices) {
        const std::optional<QString> text = xml::childText(root, f.element);
        header[f.offset] = text ? choiceCode(f, *text) : 0;
    }
    writeIntegers(root, header, kLoRaWANIntegers);
    header[kDataRateOffset] = dataRate(xml::childText(root, "LoRa_DataRate"));
    writeHexFields(root, header, kJoinEui);
    // Only the keys of the chosen activation method are carried; the others stay zero.
    writeHexFields(root, header,
                   header[kActivationOffset] == 1 ? std::span<const HexField>(kOtaaKeys)
                                                  : std::span<const HexField>(kAbpKeys));

    for (const FixedValue& v : kSerialLine) putValue(block + v.offset, v.width, v.value);

    // SNMP manager interface.
    writeIntegers(root, block, kManagerOctets);
    if (!isSet(root, "SNMP_Manager_EN_GAT")) put32(block + kGatewayOffset, 0xFFFFFFFF);
    return {};
}

}  // namespace quorvel
