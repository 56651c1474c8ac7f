/*
 * Drives reading, normalising and writing ParGen.xml from one table, kFields, whose order is the
 * file order and whose index i is also the index into ParGenLoad::found. loadParGen only collects
 * raw texts; editorValues turns them into the editor's values according to each field's form;
 * saveParGen writes a record back in the same order. The payload size is never taken from the
 * file: defaultParGenRecord and editorValues both overwrite it from the band and data-rate pair
 * once every other field is set.
 */
#include "pargen/ParGenRecord.h"

#include "pargen/LoRaRegions.h"

namespace quorvel {
namespace {

using F = ParGenForm;
using R = ParGenRecord;

// LoRa_RF_Band must stay before LoRa_DataRate: editorValues looks the data rate up in the band
// value it normalised earlier in the same pass.
constexpr ParGenField kFields[kParGenFieldCount] = {
    {"Eth_Conn_Device_Name", F::Text, u"", &R::Eth_Conn_Device_Name},
    {"Eth_Conn_DHCP_Cable", F::Flag, u"0", &R::Eth_Conn_DHCP_Cable},
    {"Eth_Conn_DHCP_WiFi", F::Flag, u"0", &R::Eth_Conn_DHCP_WiFi},
    {"Eth_Conn_Enable_DNS", F::Flag, u"0", &R::Eth_Conn_Enable_DNS},
    {"Eth_Conn_Primary_DNS1", F::Octet, u"8", &R::Eth_Conn_Primary_DNS1},
    {"Eth_Conn_Primary_DNS2", F::Octet, u"8", &R::Eth_Conn_Primary_DNS2},
    {"Eth_Conn_Primary_DNS3", F::Octet, u"8", &R::Eth_Conn_Primary_DNS3},
    {"Eth_Conn_Primary_DNS4", F::Octet, u"8", &R::Eth_Conn_Primary_DNS4},
    {"Eth_Conn_Secondary_DNS1", F::Octet, u"8", &R::Eth_Conn_Secondary_DNS1},
    {"Eth_Conn_Secondary_DNS2", F::Octet, u"8", &R::Eth_Conn_Secondary_DNS2},
    {"Eth_Conn_Secondary_DNS3", F::Octet, u"4", &R::Eth_Conn_Secondary_DNS3},
    {"Eth_Conn_Secondary_DNS4", F::Octet, u"4", &R::Eth_Conn_Secondary_DNS4},
    {"LoRa_RF_Band", F::Choice, u"AS923", &R::LoRa_RF_Band, &lora::bandNames},
    {"LoRa_Network_Type", F::Choice, u"Private", &R::LoRa_Network_Type, &lora::networkTypes},
    {"LoRa_Adaptive_DataRate", F::Flag, u"0", &R::LoRa_Adaptive_DataRate},
    // The data rate's default is the first item of the band's list (the seventh for a new
    // configuration); editorValues picks it.
    {"LoRa_DataRate", F::Choice, u"", &R::LoRa_DataRate},
    {"LoRa_Transmission_Type", F::Choice, u"Unconfirmed", &R::LoRa_Transmission_Type,
     &lora::transmissionTypes},
    // Always recomputed from the band and data rate.
    {"LoRa_Payload_Size", F::Decimal, u"", &R::LoRa_Payload_Size},
    {"LoRa_Activation_Method", F::Choice, u"Activation by Personalization [ABP]", &R::LoRa_Activation_Method,
     &lora::activationMethods},
    {"LoRa_Device_Address", F::Hex, u"", &R::LoRa_Device_Address},
    {"LoRa_JoinEUI", F::Hex, u"", &R::LoRa_JoinEUI},
    {"LoRa_Network_Session_Key", F::Hex, u"", &R::LoRa_Network_Session_Key},
    {"LoRa_Application_Session_Key", F::Hex, u"", &R::LoRa_Application_Session_Key},
    {"LoRa_Application_Key", F::Hex, u"", &R::LoRa_Application_Key},
    {"LoRa_FPort", F::Choice, u"Fixed", &R::LoRa_FPort, &lora::fPortModes},
    {"LoRa_Frequency_SubBand", F::Choice, u"1", &R::LoRa_Frequency_SubBand, &lora::subBands},
    {"SNMP_Manager_IP1", F::Octet, u"192", &R::SNMP_Manager_IP1},
    {"SNMP_Manager_IP2", F::Octet, u"168", &R::SNMP_Manager_IP2},
    {"SNMP_Manager_IP3", F::Octet, u"0", &R::SNMP_Manager_IP3},
    {"SNMP_Manager_IP4", F::Octet, u"5", &R::SNMP_Manager_IP4},
    {"SNMP_Manager_SM1", F::Octet, u"255", &R::SNMP_Manager_SM1},
    {"SNMP_Manager_SM2", F::Octet, u"255", &R::SNMP_Manager_SM2},
    {"SNMP_Manager_SM3", F::Octet, u"255", &R::SNMP_Manager_SM3},
    {"SNMP_Manager_SM4", F::Octet, u"0", &R::SNMP_Manager_SM4},
    {"SNMP_Manager_GAT1", F::Octet, u"192", &R::SNMP_Manager_GAT1},
    {"SNMP_Manager_GAT2", F::Octet, u"168", &R::SNMP_Manager_GAT2},
    {"SNMP_Manager_GAT3", F::Octet, u"0", &R::SNMP_Manager_GAT3},
    {"SNMP_Manager_GAT4", F::Octet, u"1", &R::SNMP_Manager_GAT4},
    {"SNMP_Manager_EN_GAT", F::Flag, u"0", &R::SNMP_Manager_EN_GAT},
    {"SNMP_Manager_Name_of_Station", F::Text, u"devicename1", &R::SNMP_Manager_Name_of_Station},
};

QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The item that equals `text` ignoring letter case, or empty when none does.
QString matchItem(const QStringList& items, const QString& text) {
    // Returns the list's own spelling, so a stored "eu868" gives "EU868". Case is ignored but
    // blanks and tabs are not, so a data-rate text with a blank where the item has a tab matches
    // nothing.
    for (const QString& item : items) {
        if (item.compare(text, Qt::CaseInsensitive) == 0) return item;
    }
    return {};
}

// Gives "0" when the band or data rate matches nothing.
QString recomputedPayload(const ParGenRecord& record) {
    return QString::number(lora::Find_Max_PayLoad(record.LoRa_RF_Band, record.LoRa_DataRate));
}

}  // namespace

std::span<const ParGenField, kParGenFieldCount> parGenFields() { return kFields; }

// Fills every field from its default, then replaces the empty data-rate and payload defaults:
// AS923's item at position 6 is SF7/250kHz, so the payload becomes "230".
ParGenRecord defaultParGenRecord() {
    ParGenRecord record;
    for (const ParGenField& field : kFields) record.*field.member = toQString(field.defaultValue);
    record.LoRa_DataRate =
        lora::dataRateItems(record.LoRa_RF_Band).value(lora::kNewConfigurationDataRateIndex);
    record.LoRa_Payload_Size = recomputedPayload(record);
    return record;
}

// Linear search for the member pointer; a member not in kFields returns the fallback just like a
// missing element.
QString ParGenLoad::text(QString ParGenRecord::*member, const QString& fallback) const {
    for (int i = 0; i < kParGenFieldCount; ++i) {
        if (kFields[i].member == member) return found[i].value_or(fallback);
    }
    return fallback;
}

ParGenLoad loadParGen(const QString& path) {
    ParGenLoad load;
    xml::Document doc;
    load.status = doc.load(path);
    // For Missing as well as Failed the error is copied and every found entry stays nullopt.
    if (load.status != xml::LoadStatus::Loaded) {
        load.error = doc.error();
        return load;
    }
    const pugi::xml_node root = doc.root();
    for (int i = 0; i < kParGenFieldCount; ++i) load.found[i] = xml::childText(root, kFields[i].element);
    return load;
}

ParGenRecord editorValues(const ParGenLoad& load) {
    // Anything but Loaded, a missing file included, gives the defaults rather than empty fields.
    if (load.status != xml::LoadStatus::Loaded) return defaultParGenRecord();
    ParGenRecord record;
    for (int i = 0; i < kParGenFieldCount; ++i) {
        const ParGenField& field = kFields[i];
        const std::optional<QString>& text = load.found[i];
        QString& value = record.*field.member;
        switch (field.form) {
            case ParGenForm::Text:
            case ParGenForm::Octet:
                // Kept as text without checks, so "300" survives here and is rejected later by
                // checkParGen.
                value = text.value_or(toQString(field.defaultValue));
                break;
            case ParGenForm::Flag:
                // Compares the optional with "1": a missing element and any other text, " 1"
                // included, become "0".
                value = text == QStringLiteral("1") ? QStringLiteral("1") : QStringLiteral("0");
                break;
            case ParGenForm::Hex:
                // A missing hex element becomes empty, not a default.
                value = text.value_or(QString()).toUpper();
                break;
            case ParGenForm::Choice:
                if (field.items == nullptr) {
                    // The data rate: looked up in the list of the band chosen above.
                    const QStringList items = lora::dataRateItems(record.LoRa_RF_Band);
                    value = matchItem(items, text.value_or(QString()));
                    // An unmatched or missing data rate takes the band's first item; if the band
                    // itself matched nothing, its list is empty and the value stays empty.
                    if (value.isEmpty()) value = items.value(0);
                } else {
                    // Unlike the data rate, a stored text that matches no item stays empty; only a
                    // missing element takes the first item.
                    value = text ? matchItem(field.items(), *text) : field.items().value(0);
                }
                break;
            case ParGenForm::Decimal:
                // Left empty here; the payload is filled after the loop.
                break;
        }
    }
    record.Eth_Conn_DHCP_WiFi = QStringLiteral("0");  // this model has no Wi-Fi
    record.SNMP_Manager_Name_of_Station = record.SNMP_Manager_Name_of_Station.toLower();
    // Runs last, once band and data rate are final.
    record.LoRa_Payload_Size = recomputedPayload(record);
    return record;
}

std::optional<QString> saveParGen(const ParGenRecord& record, const QString& path) {
    pugi::xml_document doc;
    const pugi::xml_node root = xml::beginDocument(doc, "Par_Gen", true);
    for (const ParGenField& field : kFields)
        xml::appendTextElement(root, field.element, record.*field.member);
    return xml::save(doc, path);
}

}  // namespace quorvel
