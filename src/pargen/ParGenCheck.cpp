/*
 * Validates a ParGenRecord against a fixed table of rules walked in order; the first failing rule
 * stops the walk and returns its message with the member pointer of the field concerned. Each rule
 * names a field, a kind of test, an index into the caller's StringTable and an optional guard flag
 * that must read "1" for the rule to run. The file entry point loads and normalises the values
 * through loadParGen and editorValues before the same walk.
 */
#include "pargen/ParGenCheck.h"

#include "base/Conversions.h"
#include "pargen/LoRaRegions.h"

namespace quorvel {
namespace {

using R = ParGenRecord;

enum class RuleKind {
    Octet,     // the field is an octet 0..255
    Selected,  // the choice has a selection
    Payload,   // 1 <= payload size <= the band's and data rate's maximum
};

// Only checked while the named flag is "1".
enum class Guard { None, DNS, Gateway };

struct Rule {
    RuleKind kind;
    QString R::*member;
    int text;
    Guard guard = Guard::None;
};

// Order is the reporting order: with both a bad DNS octet and an empty band, only the DNS message
// is returned.
constexpr Rule kRules[] = {
    {RuleKind::Octet, &R::Eth_Conn_Primary_DNS1, 2925, Guard::DNS},
    {RuleKind::Octet, &R::Eth_Conn_Primary_DNS2, 2926, Guard::DNS},
    {RuleKind::Octet, &R::Eth_Conn_Primary_DNS3, 2927, Guard::DNS},
    {RuleKind::Octet, &R::Eth_Conn_Primary_DNS4, 2928, Guard::DNS},
    {RuleKind::Octet, &R::Eth_Conn_Secondary_DNS1, 2929, Guard::DNS},
    {RuleKind::Octet, &R::Eth_Conn_Secondary_DNS2, 2930, Guard::DNS},
    {RuleKind::Octet, &R::Eth_Conn_Secondary_DNS3, 2931, Guard::DNS},
    {RuleKind::Octet, &R::Eth_Conn_Secondary_DNS4, 2932, Guard::DNS},
    {RuleKind::Selected, &R::LoRa_RF_Band, 493},
    {RuleKind::Selected, &R::LoRa_Network_Type, 494},
    {RuleKind::Selected, &R::LoRa_DataRate, 495},
    {RuleKind::Selected, &R::LoRa_Transmission_Type, 496},
    {RuleKind::Payload, &R::LoRa_Payload_Size, 497},
    {RuleKind::Selected, &R::LoRa_Activation_Method, 499},
    // The address and mask are checked also while DHCP has disabled their fields: they are saved.
    {RuleKind::Octet, &R::SNMP_Manager_IP1, 2831},
    {RuleKind::Octet, &R::SNMP_Manager_IP2, 2832},
    {RuleKind::Octet, &R::SNMP_Manager_IP3, 2833},
    {RuleKind::Octet, &R::SNMP_Manager_IP4, 2834},
    {RuleKind::Octet, &R::SNMP_Manager_SM1, 2835},
    {RuleKind::Octet, &R::SNMP_Manager_SM2, 2836},
    {RuleKind::Octet, &R::SNMP_Manager_SM3, 2837},
    {RuleKind::Octet, &R::SNMP_Manager_SM4, 2838},
    {RuleKind::Octet, &R::SNMP_Manager_GAT1, 2839, Guard::Gateway},
    {RuleKind::Octet, &R::SNMP_Manager_GAT2, 2840, Guard::Gateway},
    {RuleKind::Octet, &R::SNMP_Manager_GAT3, 2841, Guard::Gateway},
    {RuleKind::Octet, &R::SNMP_Manager_GAT4, 2842, Guard::Gateway},
};

// Only the exact text "1" enables a guarded rule; "0", empty or "true" skip it.
bool guardHolds(Guard guard, const ParGenRecord& values) {
    switch (guard) {
        case Guard::None:
            return true;
        case Guard::DNS:
            return values.Eth_Conn_Enable_DNS == QStringLiteral("1");
        case Guard::Gateway:
            return values.SNMP_Manager_EN_GAT == QStringLiteral("1");
    }
    return true;
}

}  // namespace

// Stops as soon as the value passes 255, so a long digit string cannot overflow: "0255" passes as
// 255, "256" fails at its third digit. Any character outside ASCII 0 to 9, signs and blanks
// included, fails.
bool isOctetText(const QString& text) {
    if (text.isEmpty()) return false;
    int value = 0;
    for (const QChar ch : text) {
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9')) return false;
        value = value * 10 + (ch.unicode() - '0');
        if (value > 255) return false;
    }
    return true;
}

ParGenCheck checkParGen(const ParGenRecord& values, const StringTable& texts) {
    for (const Rule& rule : kRules) {
        if (!guardHolds(rule.guard, values)) continue;
        const QString& value = values.*rule.member;
        const auto failed = [&rule](QString message) {
            return ParGenCheck{CheckResult::failed(std::move(message)), rule.member};
        };
        switch (rule.kind) {
            case RuleKind::Octet:
                if (!isOctetText(value)) return failed(texts[rule.text]);
                break;
            case RuleKind::Selected:
                // Trimmed, so a text of blanks only counts as no selection.
                if (trimText(value).isEmpty()) return failed(texts[rule.text]);
                break;
            case RuleKind::Payload: {
                // The maximum comes from the band and data-rate texts as stored; a mismatched pair
                // gives 0, and then every size fails.
                const int max = lora::Find_Max_PayLoad(values.LoRa_RF_Band, values.LoRa_DataRate);
                // With -1 as the fallback, a text that yields no number fails the lower bound.
                const int size = intTextOr(value, -1);
                if (size < 1 || size > max) {
                    // Example: EU868 with its data rate 0 has maximum 51; size 52 fails, and each
                    // "%d" in the message becomes 51.
                    return failed(
                        QString(texts[rule.text]).replace(QStringLiteral("%d"), QString::number(max)));
                }
                break;
            }
        }
    }
    // A default ParGenCheck: a passing result and a null field.
    return {};
}

CheckResult Controllo_Dati(const ParGenRecord& values, const StringTable& texts) {
    return checkParGen(values, texts).result;
}

CheckResult checkParGenFile(const QString& path, const StringTable& texts) {
    const ParGenLoad load = loadParGen(path);
    // Only Failed stops here; a Missing file goes on, and editorValues turns it into the defaults.
    if (load.status == xml::LoadStatus::Failed) return CheckResult::unreadableFile(load.error.message());
    return Controllo_Dati(editorValues(load), texts);
}

}  // namespace quorvel
