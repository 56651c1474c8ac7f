/*
 * Tests the rule check that decides whether a ParGen record may be saved: how octet text is
 * parsed, the fixed order in which rules are tried so that only the first failure is reported,
 * where the failure messages come from, and checking a file as the editor loads it. Each order
 * case starts from the default record, which must pass, changes a few fields and compares
 * Controllo_Dati with checkParGen, which also names the field of the failing rule. Messages are
 * looked up in a StringTable filled with the built-in texts, so expectations use table entries
 * rather than wording. The payload message is the exception, because its maximum is formatted in.
 */
#include <gtest/gtest.h>

#include "pargen/Printers.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "pargen/ParGenCheck.h"

using namespace quorvel;

namespace {

// Each test gets its own table of built-in texts, because the check takes its messages from it and
// one test replaces entries with applyLanguageText.
StringTable englishTexts() {
    StringTable texts;
    texts.Fill_Default_Texts();
    return texts;
}

using Edit = std::function<void(ParGenRecord&)>;

}  // namespace

TEST(ParGenCheck, OctetTexts) {
    const struct {
        const char* text;
        bool ok;
    } cases[] = {{"0", true},
                 {"255", true},
                 {"08", true},
                 {"000000000255", true},
                 {"256", false},
                 {"", false},
                 {"-1", false},
                 {"+1", false},
                 {" 1", false},
                 {"1 ", false},
                 {"1a", false},
                 {"$FF", false},
                 {"99999999999999999999", false}};
    // Only decimal digits are accepted, with any number of leading zeros, up to 255. Signs, blanks
    // on either side, a hex prefix and the empty text are refused, and so is a digit string too
    // long for any built-in integer type.
    for (const auto& c : cases) EXPECT_EQ(isOctetText(QString::fromLatin1(c.text)), c.ok) << c.text;
}

TEST(ParGenCheck, FirstFailingRuleWinsInOrder) {
    const StringTable texts = englishTexts();
    const ParGenRecord base = defaultParGenRecord();
    // The unchanged defaults must pass; otherwise every case below would fail on some unrelated
    // rule and the order checks would prove nothing.
    ASSERT_EQ(Controllo_Dati(base, texts), CheckResult::ok());

    const struct {
        const char* name;
        Edit edit;
        std::optional<int> text;  // nullopt: passes
    } cases[] = {
        {"dns off: bad dns octet is not checked",
         [](ParGenRecord& r) {
             // The default record has DNS switched off, so even an out-of-range and an empty DNS
             // octet pass.
             r.Eth_Conn_Primary_DNS1 = "999";
             r.Eth_Conn_Secondary_DNS4 = "";
         },
         std::nullopt},
        {"dns on: primary 1",
         [](ParGenRecord& r) {
             // With DNS on, the eight DNS octets are checked primary 1 to 4 and then secondary 1
             // to 4, each with its own text: the expected ids 2925, 2928, 2929 and 2931 show the
             // run from 2925 to 2932.
             r.Eth_Conn_Enable_DNS = "1";
             r.Eth_Conn_Primary_DNS1 = "999";
         },
         2925},
        {"dns on: primary 4",
         [](ParGenRecord& r) {
             r.Eth_Conn_Enable_DNS = "1";
             r.Eth_Conn_Primary_DNS4 = "x";
         },
         2928},
        {"dns on: secondary 1",
         [](ParGenRecord& r) {
             r.Eth_Conn_Enable_DNS = "1";
             r.Eth_Conn_Secondary_DNS1 = "";
         },
         2929},
        {"dns on: secondary 3",
         [](ParGenRecord& r) {
             r.Eth_Conn_Enable_DNS = "1";
             r.Eth_Conn_Secondary_DNS3 = "256";
         },
         2931},
        {"dns before band",
         [](ParGenRecord& r) {
             // Two rules fail here; the DNS message is expected, so the DNS octets are checked
             // before the band.
             r.Eth_Conn_Enable_DNS = "1";
             r.Eth_Conn_Primary_DNS1 = "300";
             r.LoRa_RF_Band = "";
         },
         2925},
        {"band empty", [](ParGenRecord& r) { r.LoRa_RF_Band = ""; }, 493},
        {"band blank", [](ParGenRecord& r) { r.LoRa_RF_Band = " \t"; }, 493},
        {"band before data rate and payload",
         [](ParGenRecord& r) {
             // Band, data rate and payload all fail at once, and the band text wins. A band of
             // only blanks and tabs counts as empty as well.
             r.LoRa_RF_Band = "";
             r.LoRa_DataRate = "";
             r.LoRa_Payload_Size = "0";
         },
         493},
        {"network type", [](ParGenRecord& r) { r.LoRa_Network_Type = ""; }, 494},
        {"data rate", [](ParGenRecord& r) { r.LoRa_DataRate = ""; }, 495},
        {"transmission type", [](ParGenRecord& r) { r.LoRa_Transmission_Type = ""; }, 496},
        {"payload 0", [](ParGenRecord& r) { r.LoRa_Payload_Size = "0"; }, 497},
        {"payload above the maximum", [](ParGenRecord& r) { r.LoRa_Payload_Size = "231"; }, 497},
        {"payload not a number", [](ParGenRecord& r) { r.LoRa_Payload_Size = "many"; }, 497},
        {"payload below the maximum passes", [](ParGenRecord& r) { r.LoRa_Payload_Size = "1"; },
         std::nullopt},
        {"payload before activation",
         [](ParGenRecord& r) {
             // Payload texts of 0, 231 and "many" fail with one formatted message while 1 passes,
             // so for the default data rate the accepted range is 1 to 230. The empty payload here
             // is reported before the empty activation method.
             r.LoRa_Payload_Size = "";
             r.LoRa_Activation_Method = "";
         },
         497},
        {"activation method", [](ParGenRecord& r) { r.LoRa_Activation_Method = ""; }, 499},
        {"activation before snmp address",
         [](ParGenRecord& r) {
             r.LoRa_Activation_Method = "";
             r.SNMP_Manager_IP1 = "";
         },
         499},
        {"snmp address 1 even with dhcp",
         [](ParGenRecord& r) {
             // The SNMP address and mask octets are checked even when cable DHCP is set. The
             // address octets give 2831 to 2834 and the mask octets 2835 to 2838.
             r.Eth_Conn_DHCP_Cable = "1";
             r.SNMP_Manager_IP1 = "300";
         },
         2831},
        {"snmp address 4", [](ParGenRecord& r) { r.SNMP_Manager_IP4 = "-5"; }, 2834},
        {"snmp mask 1 even with dhcp",
         [](ParGenRecord& r) {
             r.Eth_Conn_DHCP_Cable = "1";
             r.SNMP_Manager_SM1 = "";
         },
         2835},
        {"snmp mask 4", [](ParGenRecord& r) { r.SNMP_Manager_SM4 = "1000"; }, 2838},
        {"address before mask",
         [](ParGenRecord& r) {
             // Mask 1 and address 3 are both empty, and the address text 2833 is expected, so all
             // address octets are tried before any mask octet.
             r.SNMP_Manager_SM1 = "";
             r.SNMP_Manager_IP3 = "";
         },
         2833},
        {"gateway off: not checked", [](ParGenRecord& r) { r.SNMP_Manager_GAT1 = "999"; }, std::nullopt},
        {"gateway on: 1",
         [](ParGenRecord& r) {
             // Gateway octets are checked only while SNMP_Manager_EN_GAT is "1"; they give 2839 to
             // 2842.
             r.SNMP_Manager_EN_GAT = "1";
             r.SNMP_Manager_GAT1 = "999";
         },
         2839},
        {"gateway on: 4",
         [](ParGenRecord& r) {
             r.SNMP_Manager_EN_GAT = "1";
             r.SNMP_Manager_GAT4 = "a";
         },
         2842},
        {"not checked: names, keys, port, sub-band",
         [](ParGenRecord& r) {
             // No rule looks at these fields: empty names, a key with non-hex letters, an empty
             // port and sub-band, and a set Wi-Fi DHCP flag still pass.
             r.Eth_Conn_Device_Name = "";
             r.SNMP_Manager_Name_of_Station = "";
             r.LoRa_Application_Key = "XYZ";
             r.LoRa_FPort = "";
             r.LoRa_Frequency_SubBand = "";
             r.Eth_Conn_DHCP_WiFi = "1";
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        // Each case edits a fresh copy of the defaults, so edits from earlier cases never carry
        // over.
        ParGenRecord record = base;
        c.edit(record);
        const CheckResult result = Controllo_Dati(record, texts);
        // The check names the field of the failing rule: put back to its default, that rule
        // no longer fails.
        const ParGenCheck named = checkParGen(record, texts);
        EXPECT_EQ(named.result, result) << c.name;
        // A passing record names no field, and every failing one names some field.
        EXPECT_EQ(named.field == nullptr, result.passed) << c.name;
        if (named.field) {
            ParGenRecord fixed = record;
            // The named field is a pointer to a member of the record, so any field can be restored
            // from the defaults without a switch over field names.
            fixed.*named.field = base.*named.field;
            EXPECT_NE(Controllo_Dati(fixed, texts), result) << c.name;
        }
        if (!c.text) {
            EXPECT_EQ(result, CheckResult::ok()) << c.name;
        } else if (*c.text == 497) {
            EXPECT_EQ(result, CheckResult::failed(
                                  QStringLiteral("Error LoRa!! Payload Size must be between 1 and 230")))
                << c.name;
        } else {
            EXPECT_EQ(result, CheckResult::failed(texts[*c.text])) << c.name;
        }
    }
}

TEST(ParGenCheck, PayloadMessageCarriesTheMaximumAndTextsComeFromTheTable) {
    StringTable texts = englishTexts();
    ParGenRecord record = defaultParGenRecord();
    // A data rate found in no list of the band leaves a maximum of 0. Even the default payload of
    // 230 then fails, and the message ends in "and 0".
    record.LoRa_DataRate = QStringLiteral("a rate of another list");
    EXPECT_EQ(Controllo_Dati(record, texts),
              CheckResult::failed(QStringLiteral("Error LoRa!! Payload Size must be between 1 and 0")));

    // Lines of the form "STRnnn = text" replace table entries. The replacement's %d receives the
    // same maximum of 0, so the check formats the table text instead of a fixed English string.
    texts.applyLanguageText(QStringLiteral("STR497 = Carico fra 1 e %d byte\nSTR493 = Banda vuota\n"));
    EXPECT_EQ(Controllo_Dati(record, texts), CheckResult::failed(QStringLiteral("Carico fra 1 e 0 byte")));
    // With the band cleared, the band rule fails first and its replaced text is reported.
    record.LoRa_RF_Band.clear();
    EXPECT_EQ(Controllo_Dati(record, texts), CheckResult::failed(QStringLiteral("Banda vuota")));
}

TEST(ParGenCheck, FileCheckLoadsLikeTheEditor) {
    const StringTable texts = englishTexts();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    // A missing file passes, because the defaults are loaded as in the editor.
    EXPECT_EQ(checkParGenFile(path, texts), CheckResult::ok());  // missing: the defaults pass

    enum class Outcome { Passed, RuleFailed, Unreadable };
    // Collapses a result into three outcomes, so that a file that cannot be parsed is told apart
    // from one that parses but breaks a rule.
    const auto outcomeOf = [](const CheckResult& result) {
        return result.passed       ? Outcome::Passed
               : result.unreadable ? Outcome::Unreadable
                                   : Outcome::RuleFailed;
    };
    const struct {
        const char* name;
        QByteArray xml;
        Outcome outcome;
        QString message;
    } cases[] = {
        // A stored payload that is wrong is recomputed, an odd-cased band is matched.
        {"recomputed payload, odd case",
         "<Par_Gen><LoRa_RF_Band>eu868</LoRa_RF_Band><LoRa_Payload_Size>0</LoRa_Payload_Size></Par_Gen>",
         Outcome::Passed,
         {}},
        {"unknown band", "<Par_Gen><LoRa_RF_Band>EU433</LoRa_RF_Band></Par_Gen>", Outcome::RuleFailed,
         texts[493]},
        {"unknown activation", "<Par_Gen><LoRa_Activation_Method>ABP</LoRa_Activation_Method></Par_Gen>",
         Outcome::RuleFailed, texts[499]},
        {"dns on and bad",
         "<Par_Gen><Eth_Conn_Enable_DNS>1</Eth_Conn_Enable_DNS><Eth_Conn_Secondary_DNS2>x</"
         "Eth_Conn_Secondary_DNS2>"
         "</Par_Gen>",
         Outcome::RuleFailed, texts[2930]},
        {"not well-formed",
         "<Par_Gen>\n  <LoRa_RF_Band>EU868</LoRa_RF_Band\n</Par_Gen>",
         Outcome::Unreadable,
         {}},
    };
    for (const auto& c : cases) {
        QFile file(path);
        // Truncate makes each case replace the whole file written by the previous case at the same
        // path.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.xml);
        file.close();
        const CheckResult result = checkParGenFile(path, texts);
        EXPECT_EQ(outcomeOf(result), c.outcome) << c.name;
        if (c.outcome == Outcome::Unreadable) {
            EXPECT_TRUE(result.message.contains(path) && result.message.contains(QStringLiteral("line 3")))
                << result.message.toStdString();
        } else {
            EXPECT_EQ(result.message, c.message) << c.name;
        }
    }
}
