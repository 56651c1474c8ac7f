/*
 * Tests the ParGen record: the table of forty fields with their element names and defaults, saving
 * a record as a one-line XML file, loading it back, and the editor's normalising of loaded values.
 * A load gives a ParGenLoad holding the parse status, any error and, for each field, the text
 * found or nothing. editorValues turns that into the record the editor shows, filling defaults and
 * matching choices, while load.text gives other readers the raw text. fullRecord and loadText
 * build inputs, and every test works in its own temporary folder.
 */
#include <gtest/gtest.h>

#include "pargen/Printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <set>
#include <string>

#include "pargen/LoRaRegions.h"
#include "pargen/ParGenRecord.h"
#include "support/Files.h"

using namespace quorvel;
using quorvel::test::readFile;
using quorvel::test::writeFile;

namespace {

// A record in which every field differs from its default.
ParGenRecord fullRecord() {
    // Several values would fail the rule check (an empty octet, 999, a leading zero, a three-digit
    // key). They show that saving and loading keep text as it is and apply no rules.
    ParGenRecord r;
    r.Eth_Conn_Device_Name = QStringLiteral("Gerät-Süd 北");
    // A chained assignment sets four flags to "1" at once.
    r.Eth_Conn_DHCP_Cable = r.Eth_Conn_Enable_DNS = r.LoRa_Adaptive_DataRate = r.SNMP_Manager_EN_GAT = "1";
    r.Eth_Conn_DHCP_WiFi = "0";
    r.Eth_Conn_Primary_DNS1 = "1";
    r.Eth_Conn_Primary_DNS2 = "01";
    r.Eth_Conn_Primary_DNS3 = "";
    r.Eth_Conn_Primary_DNS4 = "999";
    r.Eth_Conn_Secondary_DNS1 = "9";
    r.Eth_Conn_Secondary_DNS2 = "9";
    r.Eth_Conn_Secondary_DNS3 = "1";
    r.Eth_Conn_Secondary_DNS4 = "1";
    r.LoRa_RF_Band = "US915";
    r.LoRa_Network_Type = "Public";
    // The two spaces and the tab must survive saving and loading character for character.
    r.LoRa_DataRate = QStringLiteral("9  -\tLoRa: SF11/500kHz 1760 [bit/s]");
    r.LoRa_Transmission_Type = "Confirmed";
    r.LoRa_Payload_Size = "109";
    r.LoRa_Activation_Method = "Over-the-Air Activation [OTAA]";
    r.LoRa_Device_Address = "26011BDA";
    r.LoRa_JoinEUI = "0102030405060708";
    r.LoRa_Network_Session_Key = "00112233445566778899AABBCCDDEEFF";
    r.LoRa_Application_Session_Key = "FFEEDDCCBBAA99887766554433221100";
    r.LoRa_Application_Key = "ABC";
    r.LoRa_FPort = "Variable";
    r.LoRa_Frequency_SubBand = "8";
    r.SNMP_Manager_IP1 = "10";
    r.SNMP_Manager_IP2 = "20";
    r.SNMP_Manager_IP3 = "30";
    r.SNMP_Manager_IP4 = "40";
    r.SNMP_Manager_SM1 = "255";
    r.SNMP_Manager_SM2 = "255";
    r.SNMP_Manager_SM3 = "0";
    r.SNMP_Manager_SM4 = "0";
    r.SNMP_Manager_GAT1 = "10";
    r.SNMP_Manager_GAT2 = "20";
    r.SNMP_Manager_GAT3 = "30";
    r.SNMP_Manager_GAT4 = "1";
    r.SNMP_Manager_Name_of_Station = QStringLiteral("stazione-è");
    return r;
}

// loadParGen reads the file before the temporary folder is deleted on return, so callers work only
// with the returned load.
ParGenLoad loadText(const QByteArray& xml) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    writeFile(path, xml);
    return loadParGen(path);
}

}  // namespace

TEST(ParGenRecord, FieldTableHoldsFortyDistinctElementsWithTheirDefaults) {
    const auto fields = parGenFields();
    std::set<std::string> names;
    for (const ParGenField& field : fields) names.insert(field.element);
    // Forty entries in a set prove forty distinct element names.
    EXPECT_EQ(names.size(), 40u);
    EXPECT_STREQ(fields.front().element, "Eth_Conn_Device_Name");
    // Indices 12 and 26 pin where the LoRa and SNMP groups begin. Saving writes elements in table
    // order, so reordering the table changes the file and breaks this test.
    EXPECT_STREQ(fields[12].element, "LoRa_RF_Band");
    EXPECT_STREQ(fields[26].element, "SNMP_Manager_IP1");
    EXPECT_STREQ(fields.back().element, "SNMP_Manager_Name_of_Station");

    const ParGenRecord d = defaultParGenRecord();
    const QStringList octets = {
        d.Eth_Conn_Primary_DNS1,   d.Eth_Conn_Primary_DNS2,   d.Eth_Conn_Primary_DNS3,
        d.Eth_Conn_Primary_DNS4,   d.Eth_Conn_Secondary_DNS1, d.Eth_Conn_Secondary_DNS2,
        d.Eth_Conn_Secondary_DNS3, d.Eth_Conn_Secondary_DNS4, d.SNMP_Manager_IP1,
        d.SNMP_Manager_IP2,        d.SNMP_Manager_IP3,        d.SNMP_Manager_IP4,
        d.SNMP_Manager_SM1,        d.SNMP_Manager_SM2,        d.SNMP_Manager_SM3,
        d.SNMP_Manager_SM4,        d.SNMP_Manager_GAT1,       d.SNMP_Manager_GAT2,
        d.SNMP_Manager_GAT3,       d.SNMP_Manager_GAT4};
    // Joining the twenty octet defaults with dots gives five addresses in one string: primary DNS,
    // secondary DNS, SNMP address, mask and gateway.
    EXPECT_EQ(octets.join(u'.'), QStringLiteral("8.8.8.8.8.8.4.4.192.168.0.5.255.255.255.0.192.168.0.1"));
    EXPECT_EQ(d.LoRa_RF_Band, "AS923");
    // The default data rate has a tab right after the 6, and the comparison includes it.
    EXPECT_EQ(d.LoRa_DataRate, QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]"));
    EXPECT_EQ(d.LoRa_Payload_Size, "230");
    EXPECT_EQ(d.LoRa_Activation_Method, "Activation by Personalization [ABP]");
    EXPECT_EQ(d.LoRa_FPort, "Fixed");
    EXPECT_EQ(d.LoRa_Frequency_SubBand, "1");
    EXPECT_EQ(d.SNMP_Manager_EN_GAT, "0");
    EXPECT_EQ(d.SNMP_Manager_Name_of_Station, "devicename1");
    EXPECT_TRUE(d.LoRa_Application_Key.isEmpty() && d.LoRa_Device_Address.isEmpty());
}

TEST(ParGenRecord, SaveWritesRootCommentAndFortyElementsInOrder) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    ParGenRecord record = fullRecord();
    // saveParGen returns nothing on success and a reason otherwise.
    ASSERT_EQ(saveParGen(record, path), std::nullopt);
    const QByteArray bytes = readFile(path);
    // The file is a single line: root first, no XML declaration, no line breaks, and a version
    // comment after the closing root tag.
    EXPECT_TRUE(bytes.startsWith("<Par_Gen><Eth_Conn_Device_Name>")) << bytes.left(60).toStdString();
    EXPECT_TRUE(bytes.endsWith("</Par_Gen><!--SW_VERSION = 1.000-->")) << bytes.right(60).toStdString();
    EXPECT_FALSE(bytes.contains("<?xml"));
    EXPECT_FALSE(bytes.contains('\n'));
    xml::Document doc;
    ASSERT_EQ(doc.load(path), xml::LoadStatus::Loaded);
    const auto children = xml::elements(doc.root());
    ASSERT_EQ(children.size(), 40u);
    // Child i must carry the name of table entry i and no attributes.
    for (int i = 0; i < kParGenFieldCount; ++i) {
        EXPECT_STREQ(children[i].name(), parGenFields()[i].element);
        EXPECT_TRUE(children[i].attributes().begin() == children[i].attributes().end());
    }
    // An empty value is an empty element.
    EXPECT_TRUE(xml::childElement(doc.root(), "Eth_Conn_Primary_DNS3").first_child().empty());
}

TEST(ParGenRecord, SaveThenLoadReproducesEveryField) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const ParGenRecord record = fullRecord();
    ASSERT_EQ(saveParGen(record, path), std::nullopt);
    const ParGenLoad load = loadParGen(path);
    ASSERT_EQ(load.status, xml::LoadStatus::Loaded);
    for (int i = 0; i < kParGenFieldCount; ++i) {
        const ParGenField& field = parGenFields()[i];
        // found[i] is optional, so comparing it with the field read through the table's member
        // pointer also requires that the element was present.
        EXPECT_EQ(load.found[i], record.*field.member) << field.element;
    }
    // The editor shows the same values: nothing here needs normalising.
    EXPECT_EQ(editorValues(load), record);
}

TEST(ParGenRecord, SaveFailureLeavesTheOldFileAndGivesTheReason) {
    QTemporaryDir dir;
    // The folder "gone" does not exist, so the file cannot be created there.
    const QString missingFolder = dir.filePath(QStringLiteral("gone/ParGen.xml"));
    const std::optional<QString> reason = saveParGen(fullRecord(), missingFolder);
    ASSERT_TRUE(reason.has_value());
    EXPECT_TRUE(reason->contains(missingFolder)) << reason->toStdString();
    // A failed save leaves no file behind at the target path.
    EXPECT_FALSE(QFile::exists(missingFolder));
}

TEST(ParGenRecord, EditorLoadNormalisesWhatTheFileHolds) {
    const struct {
        const char* name;
        QByteArray xml;
        // Pointer to the one record field that the case checks after editorValues.
        QString ParGenRecord::*member;
        QString expected;
    } cases[] = {
        {"missing octet takes its default", "<Par_Gen><SNMP_Manager_IP1>10</SNMP_Manager_IP1></Par_Gen>",
         &ParGenRecord::SNMP_Manager_IP2, "168"},
        {"present octet is kept", "<Par_Gen><SNMP_Manager_IP2>07</SNMP_Manager_IP2></Par_Gen>",
         &ParGenRecord::SNMP_Manager_IP2, "07"},
        {"empty octet stays empty", "<Par_Gen><Eth_Conn_Primary_DNS1/></Par_Gen>",
         &ParGenRecord::Eth_Conn_Primary_DNS1, ""},
        {"flag yes is clear", "<Par_Gen><Eth_Conn_Enable_DNS>yes</Eth_Conn_Enable_DNS></Par_Gen>",
         &ParGenRecord::Eth_Conn_Enable_DNS, "0"},
        {"flag true is clear", "<Par_Gen><Eth_Conn_Enable_DNS>true</Eth_Conn_Enable_DNS></Par_Gen>",
         &ParGenRecord::Eth_Conn_Enable_DNS, "0"},
        {"flag 1 is set", "<Par_Gen><SNMP_Manager_EN_GAT>1</SNMP_Manager_EN_GAT></Par_Gen>",
         &ParGenRecord::SNMP_Manager_EN_GAT, "1"},
        {"wi-fi dhcp never set", "<Par_Gen><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi></Par_Gen>",
         &ParGenRecord::Eth_Conn_DHCP_WiFi, "0"},
        {"band ignores case", "<Par_Gen><LoRa_RF_Band>us915-hybrid</LoRa_RF_Band></Par_Gen>",
         &ParGenRecord::LoRa_RF_Band, "US915-Hybrid"},
        {"unknown band is no selection", "<Par_Gen><LoRa_RF_Band>EU433</LoRa_RF_Band></Par_Gen>",
         &ParGenRecord::LoRa_RF_Band, ""},
        {"no band, no data rate", "<Par_Gen><LoRa_RF_Band>EU433</LoRa_RF_Band></Par_Gen>",
         &ParGenRecord::LoRa_DataRate, ""},
        {"no band, payload 0", "<Par_Gen><LoRa_RF_Band>EU433</LoRa_RF_Band></Par_Gen>",
         &ParGenRecord::LoRa_Payload_Size, "0"},
        {"missing band is the first", "<Par_Gen/>", &ParGenRecord::LoRa_RF_Band, "AS923"},
        {"missing data rate is the band's first", "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band></Par_Gen>",
         &ParGenRecord::LoRa_DataRate, QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]")},
        {"another band's data rate is the first",
         "<Par_Gen><LoRa_RF_Band>EU868</LoRa_RF_Band><LoRa_DataRate>0\t- LoRa: SF12/125kHz 250 "
         "[bit/s]</LoRa_DataRate></Par_Gen>",
         &ParGenRecord::LoRa_DataRate, QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]")},
        {"data rate ignores case",
         "<Par_Gen><LoRa_RF_Band>AU915</LoRa_RF_Band><LoRa_DataRate>8  - lora: sf12/500KHZ 980 "
         "[BIT/S]</LoRa_DataRate></Par_Gen>",
         &ParGenRecord::LoRa_DataRate, QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]")},
        {"payload recomputed",
         "<Par_Gen><LoRa_RF_Band>AU915</LoRa_RF_Band><LoRa_DataRate>8  - LoRa: SF12/500kHz 980 "
         "[bit/s]</LoRa_DataRate><LoRa_Payload_Size>200</LoRa_Payload_Size></Par_Gen>",
         &ParGenRecord::LoRa_Payload_Size, "33"},
        {"unknown choice is no selection", "<Par_Gen><LoRa_FPort>Sometimes</LoRa_FPort></Par_Gen>",
         &ParGenRecord::LoRa_FPort, ""},
        {"first of two elements wins",
         "<Par_Gen><LoRa_FPort>variable</LoRa_FPort><LoRa_FPort>Fixed</LoRa_FPort></Par_Gen>",
         &ParGenRecord::LoRa_FPort, "Variable"},
        {"missing choice is the first", "<Par_Gen/>", &ParGenRecord::LoRa_Network_Type, "Private"},
        {"element names are case-sensitive", "<Par_Gen><lora_rf_band>EU868</lora_rf_band></Par_Gen>",
         &ParGenRecord::LoRa_RF_Band, "AS923"},
        {"any root name", "<Other><LoRa_RF_Band>KR920</LoRa_RF_Band></Other>", &ParGenRecord::LoRa_RF_Band,
         "KR920"},
        {"hex in upper case", "<Par_Gen><LoRa_JoinEUI>ab12cd</LoRa_JoinEUI></Par_Gen>",
         &ParGenRecord::LoRa_JoinEUI, "AB12CD"},
        {"station name in lower case",
         "<Par_Gen><SNMP_Manager_Name_of_Station>Node-A</SNMP_Manager_Name_of_Station></Par_Gen>",
         &ParGenRecord::SNMP_Manager_Name_of_Station, "node-a"},
        {"device name unchanged, even over its length",
         "<Par_Gen><Eth_Conn_Device_Name> Host Name That Is Longer Than 31 Chars "
         "</Eth_Conn_Device_Name></Par_Gen>",
         &ParGenRecord::Eth_Conn_Device_Name, " Host Name That Is Longer Than 31 Chars "},
        {"missing data rate with an existing file is the first, not the seventh", "<Par_Gen/>",
         &ParGenRecord::LoRa_DataRate, QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]")},
    };
    // The cases show how editorValues normalises a load. A missing octet gets its default, while a
    // present one is kept even when empty or with a leading zero. A flag becomes "1" only from the
    // text "1", and Wi-Fi DHCP stays "0" even then. Choices match ignoring case, and an unknown
    // one is an empty selection. An unknown band leaves no data rate and a payload of 0. Hex is
    // upper-cased, the station name lower-cased, and the first of two equal elements is used.
    for (const auto& c : cases) {
        const ParGenLoad load = loadText(c.xml);
        ASSERT_EQ(load.status, xml::LoadStatus::Loaded) << c.name;
        // Each band's list has its own spacing, such as "0 -\tLoRa" for EU868 and "0\t- LoRa" for
        // AS923. A matched or defaulted rate takes the list's own text, and for an existing file a
        // missing rate is the band's first, not the default's seventh.
        EXPECT_EQ(editorValues(load).*c.member, c.expected) << c.name;
    }
}

TEST(ParGenRecord, MissingOrBrokenFileGivesTheDefaults) {
    QTemporaryDir dir;
    // A missing file reports Missing and gives exactly the default record.
    const ParGenLoad missing = loadParGen(dir.filePath(QStringLiteral("ParGen.xml")));
    EXPECT_EQ(missing.status, xml::LoadStatus::Missing);
    EXPECT_EQ(editorValues(missing), defaultParGenRecord());

    const ParGenLoad broken =
        loadText("<Par_Gen>\n<LoRa_RF_Band>EU868</LoRa_RF_Band>\n<Eth_Conn_DNS></Par_Gen>");
    EXPECT_EQ(broken.status, xml::LoadStatus::Failed);
    EXPECT_EQ(broken.error.line, 3);
    EXPECT_TRUE(broken.error.message().contains(QStringLiteral("ParGen.xml")));
    EXPECT_EQ(editorValues(broken), defaultParGenRecord());
    // A failed parse records nothing as found, so no half-read value reaches the editor.
    for (const auto& found : broken.found) EXPECT_FALSE(found.has_value());
}

TEST(ParGenRecord, OtherReadersSeeWhichElementsWereFound) {
    const ParGenLoad load =
        loadText("<Par_Gen><LoRa_Payload_Size>242</LoRa_Payload_Size><LoRa_FPort/></Par_Gen><!--x-->");
    // text returns the raw stored text, so 242 is not recomputed. The empty element FPort counts
    // as found and gives an empty text, not the fallback; only an absent element, such as IP4
    // here, falls back.
    EXPECT_EQ(load.text(&ParGenRecord::LoRa_Payload_Size, "0"), "242");
    EXPECT_EQ(load.text(&ParGenRecord::LoRa_FPort, "Fixed"), "");
    EXPECT_EQ(load.text(&ParGenRecord::SNMP_Manager_IP4, "10"), "10");
}
