// The general parameters record: the 40 text fields of ParGen.xml, the table that describes each
// field (element name, value form, the editor's default), reading by the lookup rule every reader
// shares, the editor's normalisation of what it loads, and writing the file.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>

#include "base/Xml.h"

namespace quorvel {

// Every value is held as text; member names are the XML element names.
struct ParGenRecord {
    // Ethernet connection
    QString Eth_Conn_Device_Name;
    QString Eth_Conn_DHCP_Cable;
    QString Eth_Conn_DHCP_WiFi;
    QString Eth_Conn_Enable_DNS;
    QString Eth_Conn_Primary_DNS1;
    QString Eth_Conn_Primary_DNS2;
    QString Eth_Conn_Primary_DNS3;
    QString Eth_Conn_Primary_DNS4;
    QString Eth_Conn_Secondary_DNS1;
    QString Eth_Conn_Secondary_DNS2;
    QString Eth_Conn_Secondary_DNS3;
    QString Eth_Conn_Secondary_DNS4;
    // LoRa
    QString LoRa_RF_Band;
    QString LoRa_Network_Type;
    QString LoRa_Adaptive_DataRate;
    QString LoRa_DataRate;
    QString LoRa_Transmission_Type;
    QString LoRa_Payload_Size;
    QString LoRa_Activation_Method;
    QString LoRa_Device_Address;
    QString LoRa_JoinEUI;
    QString LoRa_Network_Session_Key;
    QString LoRa_Application_Session_Key;
    QString LoRa_Application_Key;
    QString LoRa_FPort;
    QString LoRa_Frequency_SubBand;
    // SNMP manager
    QString SNMP_Manager_IP1;
    QString SNMP_Manager_IP2;
    QString SNMP_Manager_IP3;
    QString SNMP_Manager_IP4;
    QString SNMP_Manager_SM1;
    QString SNMP_Manager_SM2;
    QString SNMP_Manager_SM3;
    QString SNMP_Manager_SM4;
    QString SNMP_Manager_GAT1;
    QString SNMP_Manager_GAT2;
    QString SNMP_Manager_GAT3;
    QString SNMP_Manager_GAT4;
    QString SNMP_Manager_EN_GAT;
    QString SNMP_Manager_Name_of_Station;

    friend bool operator==(const ParGenRecord&, const ParGenRecord&) = default;
};

// How a value is written.
enum class ParGenForm {
    Text,     // free text
    Flag,     // "1" set, anything else clear
    Octet,    // one byte of a dotted IPv4 address, decimal text as entered
    Choice,   // the whole text of an item of a fixed list
    Hex,      // hexadecimal digits, upper case
    Decimal,  // the payload size
};

struct ParGenField {
    const char* element;
    ParGenForm form;
    std::u16string_view defaultValue;  // the editor's default for a missing element
    QString ParGenRecord::*member;
    QStringList (*items)() = nullptr;  // a choice's fixed list; none for the data rate (per band)
};

inline constexpr int kParGenFieldCount = 40;
// The 40 fields in file order.
[[nodiscard]] std::span<const ParGenField, kParGenFieldCount> parGenFields();

// The editor's defaults for a configuration without ParGen.xml: band AS923 with its seventh data
// rate, and the payload size of that pair.
[[nodiscard]] ParGenRecord defaultParGenRecord();

struct ParGenLoad {
    xml::LoadStatus status = xml::LoadStatus::Missing;
    xml::LoadError error;  // for Failed
    // The texts found, in field order; nullopt where the element is missing (and for every field
    // when the file is missing or failed).
    std::array<std::optional<QString>, kParGenFieldCount> found;

    // The field's text, or `fallback` when it was not found.
    [[nodiscard]] QString text(QString ParGenRecord::*member, const QString& fallback) const;
};

// Reads ParGen.xml by the lookup rule shared by every reader: the first top-level element is the
// root whatever its name; each field is the text of the root's first direct child with exactly
// the element's name.
[[nodiscard]] ParGenLoad loadParGen(const QString& path);

// What the editor shows after loading: flags become "1" or "0" (Wi-Fi DHCP always "0"); choices
// take the item that equals the stored text ignoring case, or empty when none does (a missing
// choice takes its first item); the data rate is looked up in the band's list, its first item
// when absent; hex fields are upper case and the station name lower case; the payload size is
// recomputed for the band and data rate. A missing or unreadable file gives the defaults.
[[nodiscard]] ParGenRecord editorValues(const ParGenLoad& load);

// Writes the record: root Par_Gen, the version comment after it, the 40 elements in order.
// Atomic; returns the system's reason on failure.
[[nodiscard]] std::optional<QString> saveParGen(const ParGenRecord& record, const QString& path);

}  // namespace quorvel
