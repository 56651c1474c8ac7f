// The review's findings: each kind on a small configuration that shows it and on one that must
// not; rows read as the image encoder reads them and numbered as the grids number them; the
// airtime table; missing and broken files.
#include <gtest/gtest.h>

#include <functional>

#include "image/Image.h"
#include "review/ReviewTestSupport.h"

using namespace quorvel;
using namespace quorvel::review;
using namespace quorvel::test;

namespace {

// One expected finding: its table, the N numbers of its rows, and the parameter name for ParGen
// findings. The field defaults to empty, so row findings can leave it out. The defaulted equality
// lets whole vectors be compared with EXPECT_EQ.
struct Expected {
    Table table;
    std::vector<int> rows;
    QString field = {};
    friend bool operator==(const Expected&, const Expected&) = default;
};

// gtest finds this overload by argument-dependent lookup and uses it in failure output, printing
// the table name, the rows in brackets and then the field.
void PrintTo(const Expected& e, std::ostream* out) {
    *out << tableName(e.table) << " [";
    for (const int r : e.rows) *out << r << ' ';
    *out << "] " << e.field.toStdString();
}

// One configuration for one finding kind. `write` fills the folder; `expected` lists, in order,
// the findings of that kind only, so findings of other kinds that the same configuration raises do
// not matter.
struct KindCase {
    const char* what;
    FindingKind kind;
    // A writer that writes nothing leaves all three files missing, which the "missing ParGen.xml"
    // case relies on.
    std::function<void(const ConfigurationFolder&)> write;
    std::vector<Expected> expected;  // empty: the kind must not be found
};

// Starts from the ParGen defaults, which raise nothing, and replaces each named element, or
// appends it when it is new, in the order given.
ParGen parGenWith(std::initializer_list<std::pair<QString, QString>> changes) {
    ParGen p;
    for (const auto& [element, value] : changes) p.set(element, value);
    return p;
}

// The text of the data rate 0 entry in the form the ParGen file stores it, tab included; used with
// the default EU868 band.
const QString kEU868Rate0 = QStringLiteral("0 -\tLoRa: SF12/125kHz 250 [bit/s]");
const QString kOTAA = QStringLiteral("Over-the-Air Activation [OTAA]");

// n enabled one-byte uplinks on bytes 0 to n-1, with the default OnChange trigger, used to cross
// the limit on enabled rows.
QStringList uplinks(int n) {
    QStringList rows;
    for (int i = 0; i < n; ++i) rows << uplink(i, 1);
    return rows;
}

// Uplink and downlink rows are numbered from 0 and SNMP rows from 1, counting disabled rows too,
// so an expected number is the row's place in its file.
const KindCase kKindCases[] = {
    {"Get rows sharing bytes, pair rows ascending; a Set and a disabled row take no part",
     FindingKind::SnmpOverlap,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // SNMP 1 covers 10-13, 2 covers 12-15, 3 is a Set on 13, 4 covers 8-10 and 5 is a
         // disabled copy of 1. Only 1 and 2 (bytes 12-13) and 1 and 4 (byte 10) are Get pairs that
         // share bytes; 2 and 4 do not meet. Pairs come out with the lower row first.
         f.writeSnmp({snmp("Get", 10, 4), snmp("Get", 12, 4), snmp("Set", 13, 1), snmp("Get", 8, 3),
                      disabled(snmp("Get", 10, 4))});
     },
     {{Table::Snmp, {1, 2}}, {Table::Snmp, {1, 4}}}},
    {"touching Get rows, an empty one, a Set over a Get",
     FindingKind::SnmpOverlap,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // 10-11 and 12-13 touch without sharing a byte, a zero-byte row at 20 covers nothing, so
         // it does not clash with 20-23, and the Set and Get at 30-33 share bytes but only Get
         // pairs count.
         f.writeSnmp({snmp("Get", 10, 2), snmp("Get", 12, 2), snmp("Get", 20, 0), snmp("Get", 20, 4),
                      snmp("Set", 30, 4), snmp("Get", 30, 4)});
     },
     {}},
    {"rows past byte 1535 in each table",
     FindingKind::OutsideArray,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // The last byte is 1535. Uplink 0 (1530+6) ends on it, uplink 1 (1531+6) needs byte 1536.
         // The zero-byte downlink at 1536 is not flagged but the one at 1600 is. SNMP 1 (1500+40)
         // reaches 1539, while the Trap at 1535 fits.
         f.writeLoRa({uplink(1530, 6), uplink(1531, 6)}, {downlink(1536, 0), downlink(1600, 1)});
         f.writeSnmp({snmp("Get", 1500, 40), snmp("Trap", 1535, 1)});
     },
     {{Table::Uplink, {1}}, {Table::Downlink, {1}}, {Table::Snmp, {1}}}},
    {"the whole array and nothing past it",
     FindingKind::OutsideArray,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // Exactly 1536 bytes from 0 fill the array without a finding, and a zero-byte row
         // starting just past it takes no byte.
         f.writeLoRa({uplink(0, 1536)}, {downlink(1536, 0)});
     },
     {}},
    {"rules without triggers, numbered over disabled rows too",
     FindingKind::NoTrigger,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // Row 0 is disabled and ignored. Row 1 has no trigger, 2 has a timer, 3 counts its
         // lowercase "y", and row 4, which has no Enable and no trigger attributes, is judged as
         // enabled and flagged.
         f.writeLoRa({disabled(uplink(0, 1, "NNN")), uplink(0, 1, "NNN"), uplink(0, 1, "NNY"),
                      uplink(0, 1, "NyN"), QStringLiteral("<row StartByte=\"0\" NumByte=\"1\"/>")});
         // SNMP 1 is disabled; the Get at 2 and the Set at 3 without triggers are flagged, but the
         // Trap at 4 is not.
         f.writeSnmp({disabled(snmp("Get", 0, 1, "NNN")), snmp("Get", 0, 1, "NNN"), snmp("Set", 2, 1, "NNN"),
                      snmp("Trap", 4, 1, "NNN"), snmp("Get", 6, 1, "YNN")});
     },
     {{Table::Uplink, {1}}, {Table::Uplink, {4}}, {Table::Snmp, {2}}, {Table::Snmp, {3}}}},
    {"ABP keys one digit short and not hexadecimal; blanks are not counted",
     FindingKind::KeyLength,
     [](const ConfigurationFolder& f) {
         // The address has 7 of its 8 digits. The network key's blank is not counted, so its 32
         // digits pass. The application session key fails on the non-hexadecimal "G". The empty
         // application key is not judged under ABP.
         f.writeParGen(parGenWith({{"LoRa_Device_Address", "260B1F3"},
                                   {"LoRa_Network_Session_Key", "5A1C 7E093D4F21B86C0E9A7D3B2F4E61"},
                                   {"LoRa_Application_Session_Key", "G3F0A29B7D4E1856E2B94C07A1D3F5E8"},
                                   {"LoRa_Application_Key", ""}}));
     },
     {{Table::Parameters, {}, "LoRa_Device_Address"},
      {Table::Parameters, {}, "LoRa_Application_Session_Key"}}},
    {"OTAA judges the JoinEUI and the application key only",
     FindingKind::KeyLength,
     [](const ConfigurationFolder& f) {
         // The 15-digit JoinEUI is flagged while the empty Device Address, an ABP field, is not.
         f.writeParGen(parGenWith({{"LoRa_Activation_Method", kOTAA},
                                   {"LoRa_JoinEUI", "70B3D57ED0041A2"},
                                   {"LoRa_Device_Address", ""}}));
     },
     {{Table::Parameters, {}, "LoRa_JoinEUI"}}},
    {"a missing ParGen.xml is ABP with empty keys",
     FindingKind::KeyLength,
     [](const ConfigurationFolder&) {},
     {{Table::Parameters, {}, "LoRa_Device_Address"},
      {Table::Parameters, {}, "LoRa_Network_Session_Key"},
      {Table::Parameters, {}, "LoRa_Application_Session_Key"}}},
    {"keys of full length",
     FindingKind::KeyLength,
     [](const ConfigurationFolder& f) { f.writeParGen({}); },
     {}},
    {"a key with a blank",
     FindingKind::KeyBlanks,
     [](const ConfigurationFolder& f) {
         f.writeParGen(parGenWith({{"LoRa_Network_Session_Key", "5A1C 7E093D4F21B86C0E9A7D3B2F4E61"}}));
     },
     {{Table::Parameters, {}, "LoRa_Network_Session_Key"}}},
    {"keys without blanks",
     FindingKind::KeyBlanks,
     [](const ConfigurationFolder& f) { f.writeParGen({}); },
     {}},
    {"data rate 7 in AU915",
     FindingKind::UnknownDataRate,
     [](const ConfigurationFolder& f) {
         // The expectation holds that AU915 has no data rate 7.
         f.writeParGen(
             parGenWith({{"LoRa_RF_Band", "AU915"}, {"LoRa_DataRate", "7 - FSK: 50kbps 50000 [bit/s]"}}));
     },
     {{Table::Parameters, {}, "LoRa_DataRate"}}},
    {"an unknown band is AS923, which has data rate 7",
     FindingKind::UnknownDataRate,
     [](const ConfigurationFolder& f) {
         // CN470 is not among the known bands, so the band falls back to AS923, whose data rate 7
         // exists.
         f.writeParGen(
             parGenWith({{"LoRa_RF_Band", "CN470"}, {"LoRa_DataRate", "7 - FSK: 50kbps 50000 [bit/s]"}}));
     },
     {}},
    {"an uplink two bytes too long for data rate 0",
     FindingKind::PayloadSize,
     [](const ConfigurationFolder& f) {
         // A rule needs Num. Byte + 2 bytes and EU868 data rate 0 carries 51: row 0 needs 49+2 =
         // 51 and fits, row 1 needs 52 and is flagged.
         f.writeParGen(parGenWith({{"LoRa_DataRate", kEU868Rate0}}));
         f.writeLoRa({uplink(0, 49), uplink(0, 50)});
     },
     {{Table::Uplink, {1}}}},
    {"uplinks within the payload",
     FindingKind::PayloadSize,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // 220 + 2 = 222, the default payload size at the default data rate 5, fits exactly.
         f.writeLoRa({uplink(0, 220)});
     },
     {}},
    {"adaptive data rate: an uplink too long for data rate 0",
     FindingKind::AdrPayload,
     [](const ConfigurationFolder& f) {
         // With adaptive data rate the rules are judged against data rate 0 although the chosen
         // rate is 5, so the same 49/50 split as above applies.
         f.writeParGen(parGenWith({{"LoRa_Adaptive_DataRate", "1"}}));
         f.writeLoRa({uplink(0, 49), uplink(0, 50)});
     },
     {{Table::Uplink, {1}}}},
    {"adaptive data rate in US915: data rate 0 carries 11 bytes",
     FindingKind::AdrPayload,
     [](const ConfigurationFolder& f) {
         // US915 data rate 0 carries 11 bytes: 9+2 = 11 fits, 10+2 = 12 is flagged.
         f.writeParGen(parGenWith({{"LoRa_RF_Band", "US915"},
                                   {"LoRa_DataRate", "3  -\tLoRa: SF7/125kHz 5470 [bit/s]"},
                                   {"LoRa_Adaptive_DataRate", "1"}}));
         f.writeLoRa({uplink(0, 9), uplink(0, 10)});
     },
     {{Table::Uplink, {1}}}},
    {"no adaptive data rate",
     FindingKind::AdrPayload,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // Without adaptive data rate a 52-byte need is only compared with the chosen rate, so no
         // finding of this kind comes up.
         f.writeLoRa({uplink(0, 50)});
     },
     {}},
    {"257 enabled uplinks",
     FindingKind::TooManyRows,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // The finding names row 256, the first enabled row beyond the limit, so the limit is 256
         // rows; the case below with 256 rows shows nothing.
         f.writeLoRa(uplinks(257));
     },
     {{Table::Uplink, {256}}}},
    {"256 enabled uplinks",
     FindingKind::TooManyRows,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         f.writeLoRa(uplinks(256));
     },
     {}},
    {"EU868 at data rate 0 every minute",
     FindingKind::DutyCycle,
     [](const ConfigurationFolder& f) {
         f.writeParGen(parGenWith({{"LoRa_DataRate", kEU868Rate0}}));
         // Only timer rows count towards airtime: row 1 fires on change alone, so its Time of 60
         // is not used and only row 0 is named.
         f.writeLoRa({uplink(0, 40, "NNY", 60), uplink(40, 40, "YNN", 60)});
     },
     {{Table::Uplink, {0}}}},
    {"the same in AS923",
     FindingKind::DutyCycle,
     [](const ConfigurationFolder& f) {
         f.writeParGen(parGenWith(
             {{"LoRa_RF_Band", "AS923"}, {"LoRa_DataRate", "0\t- LoRa: SF12/125kHz 250 [bit/s]"}}));
         // At the same rate and period AS923 raises no duty cycle finding.
         f.writeLoRa({uplink(0, 40, "NNY", 60)});
     },
     {}},
    {"EU868 at data rate 0 every ten minutes",
     FindingKind::DutyCycle,
     [](const ConfigurationFolder& f) {
         f.writeParGen(parGenWith({{"LoRa_DataRate", kEU868Rate0}}));
         // Every ten minutes gives 144 sends a day and stays under the 864 s that the 1 % limit
         // allows.
         f.writeLoRa({uplink(0, 40, "NNY", 600)});
     },
     {}},
    {"a public network sending every minute",
     FindingKind::FairUse,
     [](const ConfigurationFolder& f) {
         f.writeParGen(parGenWith({{"LoRa_Network_Type", "Public"}}));
         // At the default data rate 5, 16 bytes take 71.936 ms; 1440 sends a day make about 103.6
         // s, over the 30 s of fair use.
         f.writeLoRa({uplink(0, 16, "NNY", 60)});
     },
     {{Table::Uplink, {0}}}},
    {"a private network sending every minute",
     FindingKind::FairUse,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // A private network is not held to fair use, whatever it sends.
         f.writeLoRa({uplink(0, 16, "NNY", 60)});
     },
     {}},
    {"a public network sending every hour",
     FindingKind::FairUse,
     [](const ConfigurationFolder& f) {
         f.writeParGen(parGenWith({{"LoRa_Network_Type", "Public"}}));
         // Hourly gives 24 × 71.936 ms, about 1.7 s a day.
         f.writeLoRa({uplink(0, 16, "NNY", 3600)});
     },
     {}},
    {"a downlink over two Get rows",
     FindingKind::DownlinkOverGet,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         f.writeLoRa({}, {downlink(10, 4), downlink(100, 2)});
         // Downlink 0 writes 10-13, where Get 1 writes 12-13 and Get 3 (0-10) writes byte 10.
         // Downlink 1 meets only the Set at 100-101, so it is not named.
         f.writeSnmp({snmp("Get", 12, 4), snmp("Set", 100, 2), snmp("Get", 0, 11)});
     },
     {{Table::Downlink, {0}}}},
    {"a downlink over a Set row only",
     FindingKind::DownlinkOverGet,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         f.writeLoRa({}, {downlink(100, 2)});
         // The Get under the downlink is disabled, so only the Set meets it.
         f.writeSnmp({snmp("Set", 100, 2), disabled(snmp("Get", 100, 2))});
     },
     {}},
    {"an uplink with bytes nobody writes",
     FindingKind::UplinkUnfed,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // Uplink 0 sends 0-9. The Get fills 0-3 and the downlink fills 6-9, but the Set on 4-5
         // does not feed an uplink, so 4-5 stay unfed. The zero-byte uplink sends nothing and is
         // not named.
         f.writeLoRa({uplink(0, 10), uplink(20, 0)}, {downlink(6, 4)});
         f.writeSnmp({snmp("Get", 0, 4), snmp("Set", 4, 2)});
     },
     {{Table::Uplink, {0}}}},
    {"an uplink fed by a Get row and a downlink",
     FindingKind::UplinkUnfed,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // The Get row (0-3) and the downlink (4-9) together cover all of 0-9.
         f.writeLoRa({uplink(0, 10)}, {downlink(4, 6)});
         f.writeSnmp({snmp("Get", 0, 4)});
     },
     {}},
    {"a Get row half sent",
     FindingKind::GetUnsent,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // Get 1 fetches 100-103 but the uplink sends only 100-101. Set rows are not judged by
         // this kind.
         f.writeLoRa({uplink(100, 2)});
         f.writeSnmp({snmp("Get", 100, 4), snmp("Set", 300, 4)});
     },
     {{Table::Snmp, {1}}}},
    {"a Get row sent whole",
     FindingKind::GetUnsent,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         // The uplink's 96-105 contains the whole of 100-103.
         f.writeLoRa({uplink(96, 10)});
         f.writeSnmp({snmp("Get", 100, 4)});
     },
     {}},
    {"Set rows fed by a downlink, by a Get row, and by nothing",
     FindingKind::SetUnfed,
     [](const ConfigurationFolder& f) {
         f.writeParGen({});
         f.writeLoRa({}, {downlink(200, 2)});
         // Set 1 is fed by the downlink and Set 4 by Get row 3 on the same bytes; only Set 2 at
         // 300 has no writer.
         f.writeSnmp({snmp("Set", 200, 2), snmp("Set", 300, 2), snmp("Get", 400, 2), snmp("Set", 400, 2)});
     },
     {{Table::Snmp, {2}}}},
};

}  // namespace

// Each case gets a fresh folder. Only findings of the case's kind are collected, in their order,
// and each must carry its kind's severity and a message that is not blank.
TEST(ReviewFindings, EachKindShowsWhereItShouldAndNowhereElse) {
    for (const KindCase& c : kKindCases) {
        SCOPED_TRACE(std::string(kindName(c.kind)) + ": " + c.what);
        ConfigurationFolder folder;
        c.write(folder);
        const Review review = folder.review();
        // A read error leaves the findings empty and would let every "must not" case pass
        // unnoticed, so it stops the test.
        ASSERT_FALSE(review.error);
        std::vector<Expected> found;
        for (const Finding& f : review.findings) {
            if (f.kind != c.kind) continue;
            found.push_back({f.table, f.rows, f.field});
            EXPECT_EQ(f.severity, severityOf(c.kind));
            EXPECT_FALSE(f.message.trimmed().isEmpty());
        }
        EXPECT_EQ(found, c.expected);
    }
}

// One configuration raising several kinds, with messages compared whole and in order. SNMP 1
// (12-15) and 3 (8-13) share 12-13; "26 0B1F3" has 8 characters with 7 digits; a 10-byte uplink
// each minute makes 1440 sends, 88.84 s. Bytes 4-7 of the uplink are unfed. Get 1 is not sent at
// all and Get 3 is sent only up to byte 9.
TEST(ReviewFindings, MessagesNameTheRowsAndBytes) {
    ConfigurationFolder folder;
    folder.writeParGen(parGenWith({{"LoRa_Device_Address", "26 0B1F3"}, {"LoRa_Network_Type", "Public"}}));
    folder.writeLoRa({uplink(0, 10, "NNY", 60)}, {downlink(10, 4)});
    folder.writeSnmp({snmp("Get", 12, 4), snmp("Get", 0, 4), snmp("Get", 8, 6)});
    const Review review = folder.review();
    QStringList messages;
    for (const Finding& f : review.findings)
        messages << QString::fromLatin1(kindName(f.kind)) + ": " + f.message;
    EXPECT_EQ(
        messages,
        (QStringList{
            "snmp-overlap: SNMP Get rows 1 and 3 both write bytes 12-13",
            "key-length: Device Address must be 8 hexadecimal digits (blanks aside), it holds 7 "
            "characters, 7 of them hexadecimal digits",
            "key-blanks: Device Address holds blanks: the configuration image stores 0 for every pair of "
            "digits with a blank in it",
            "fair-use: Timer uplinks take 88.84 s of airtime a day, more than the 30 s a day of community "
            "networks' fair use",
            "downlink-over-get: Row 0 writes bytes 10-13 that SNMP Get rows 1, 3 also write",
            "uplink-unfed: Row 0 sends bytes 4-7 that no SNMP Get row and no downlink writes",
            "get-unsent: Row 1 fetches bytes 12-15 that no uplink sends",
            "get-unsent: Row 3 fetches bytes 10-13 that no uplink sends",
        }));
}

// The review sees what the encoder encodes: which rows are enabled, the defaults of missing and
// malformed numbers, the widths of the fields, the trigger flags and the mode code.
TEST(ReviewFindings, RowsAreReadAsTheEncoderReadsThem) {
    // Values are compared with what Image reads from the same files rather than with fixed
    // numbers, so whatever default, width or truncation the encoder applies is what the review has
    // to apply too.
    ConfigurationFolder folder;
    folder.writeParGen({});
    folder.writeLoRa(
        {QStringLiteral(
             "<row Enable=\" y \" StartByte=\"abc\" NumByte=\"65537\" OnChange=\"y\" OnTimer=\"Y\"/>"),
         QStringLiteral("<row Enable=\"\" StartByte=\"1\" NumByte=\"1\"/>"),
         QStringLiteral("<row StartByte=\"$10\" NumByte=\"0x2\" OnCMD=\"Y\" OnTimer=\"Y\" Time=\"x\"/>")},
        {QStringLiteral("<row Enable=\"Y\" StartByte=\"70000\" NumByte=\"-1\"/>")});
    folder.writeSnmp(
        {QStringLiteral("<row Mode=\"get\" Position=\"66000\" Number_Bytes=\"300\" On_Timer=\"y\"/>"),
         QStringLiteral("<row Enable=\"N\" Mode=\"Get\"/>"),
         QStringLiteral("<row Mode=\" Set\" Number_Bytes=\"x\"/>")});
    const Review review = folder.review();
    ASSERT_FALSE(review.error);

    Image image;
    // The encoder reads the same three files.
    ASSERT_TRUE(image.Build_Banks(folder.parGenPath(), folder.snmpPath(), folder.loraPath()).ok());
    const Configuration& c = review.configuration;
    // The counts are asserted first so the indexing below stays within both sides.
    ASSERT_EQ(std::ssize(c.uplinks), image.uplinkCount());
    ASSERT_EQ(std::ssize(c.downlinks), image.downlinkCount());
    ASSERT_EQ(std::ssize(c.snmp), image.snmpCount());
    for (int i = 0; i < image.uplinkCount(); ++i) {
        EXPECT_EQ(c.uplinks[i].start, image.uplink(i).startByte) << i;
        EXPECT_EQ(c.uplinks[i].count, image.uplink(i).numByte) << i;
        EXPECT_EQ(c.uplinks[i].triggers, image.uplink(i).triggers) << i;
        EXPECT_EQ(c.uplinks[i].time, image.uplink(i).time) << i;
    }
    EXPECT_EQ(c.downlinks[0].start, image.downlink(0).startByte);
    EXPECT_EQ(c.downlinks[0].count, image.downlink(0).numByte);
    for (int i = 0; i < image.snmpCount(); ++i) {
        EXPECT_EQ(c.snmp[i].start, image.snmp(i).position) << i;
        EXPECT_EQ(c.snmp[i].count, image.snmp(i).numBytes) << i;
        EXPECT_EQ(static_cast<int>(c.snmp[i].mode), image.snmp(i).mode) << i;
        // Only the low three bits of the image's flags are compared, since the review's triggers
        // hold those alone.
        EXPECT_EQ(c.snmp[i].triggers, image.snmp(i).flags & 0x7) << i;
    }
    // N over every row of the file: LoRaWAN from 0, SNMP from 1; the disabled rows keep their place.
    EXPECT_EQ((std::vector<int>{c.uplinks[0].row, c.uplinks[1].row}), (std::vector<int>{0, 2}));
    // SNMP row 2 has Enable="N" and is skipped, so the second row read is N 3.
    EXPECT_EQ((std::vector<int>{c.snmp[0].row, c.snmp[1].row}), (std::vector<int>{1, 3}));
    EXPECT_EQ(c.snmp[1].mode, SnmpMode::Other);  // " Set" is not trimmed by the encoder
}

// Rows: 0 is a timer every 600 s, 1 is disabled and missing from the table, 2 fires on change, 3
// is a timer with Time 0. With 16 bytes at data rate 5 the airtime is 71.936 ms; 86400 / 600 = 144
// sends and 144 × 0.071936 = 10.358784 s a day.
TEST(ReviewFindings, AirtimeTableOfEveryEnabledUplink) {
    ConfigurationFolder folder;
    folder.writeParGen({});
    folder.writeLoRa({uplink(0, 16, "NNY", 600), disabled(uplink(16, 8, "NNY", 60)),
                      uplink(16, 24, "YNN", 900), uplink(40, 1, "NNY", 0)});
    const Review review = folder.review();
    ASSERT_EQ(review.uplinks.size(), 3u);
    const UplinkAirtime& timed = review.uplinks[0];
    EXPECT_EQ(timed.row, 0);
    EXPECT_EQ(timed.bytes, 16u);
    EXPECT_EQ(timed.dataRate, 5);
    EXPECT_EQ(timed.period, 600u);
    EXPECT_NEAR(*timed.airtimeMs, 71.936, 1e-9);
    EXPECT_EQ(timed.perDay, 144u);
    EXPECT_NEAR(*timed.secondsPerDay, 144 * 0.071936, 1e-9);
    const UplinkAirtime& onChange = review.uplinks[1];
    EXPECT_EQ(onChange.row, 2);
    // An on-change row has airtime but no period, no sends a day and no daily seconds.
    EXPECT_FALSE(onChange.period);
    EXPECT_FALSE(onChange.perDay);
    EXPECT_FALSE(onChange.secondsPerDay);
    ASSERT_TRUE(onChange.airtimeMs);
    const UplinkAirtime& zero = review.uplinks[2];
    // A period of 0 is kept, but it gives no sends a day, so nothing is divided by zero.
    EXPECT_EQ(zero.period, 0u);
    EXPECT_FALSE(zero.perDay);
    // The daily total sums the timer rows that have a count, which here is row 0 alone.
    EXPECT_NEAR(*review.timerSecondsPerDay, 144 * 0.071936, 1e-9);
    // EU868 adds its duty cycle limit to the table.
    ASSERT_EQ(review.limits.size(), 1u);
    EXPECT_EQ(review.limits[0].kind, FindingKind::DutyCycle);

    // A data rate the band lacks: no airtime, no daily total.
    folder.writeParGen(parGenWith({{"LoRa_RF_Band", "IN865"}, {"LoRa_DataRate", "6 - LoRa: SF7/250kHz"}}));
    // The sends a day still come from the period alone, while the total and the band limit are
    // gone.
    const Review unknown = folder.review();
    EXPECT_FALSE(unknown.uplinks[0].airtimeMs);
    EXPECT_FALSE(unknown.uplinks[0].secondsPerDay);
    EXPECT_EQ(unknown.uplinks[0].perDay, 144u);
    EXPECT_FALSE(unknown.timerSecondsPerDay);
    EXPECT_TRUE(unknown.limits.empty());
}

// With no files at all the review still succeeds; the daily total is present and is 0.0 rather
// than absent.
TEST(ReviewFindings, MissingAndBrokenFiles) {
    ConfigurationFolder empty;
    const Review none = empty.review();
    EXPECT_FALSE(none.error);
    EXPECT_TRUE(none.uplinks.empty());
    EXPECT_EQ(none.timerSecondsPerDay, 0.0);
    // The encoder's defaults: AS923 at data rate 6, ABP.
    EXPECT_TRUE(none.configuration.band->name == u"AS923");
    EXPECT_EQ(none.configuration.dataRate, 6);
    EXPECT_FALSE(none.configuration.otaa);

    for (const char* broken : {"ParGen.xml", "LoRaWAN_SetAccess.xml", "SNMP_Manager.xml"}) {
        ConfigurationFolder folder;
        folder.writeParGen({});
        folder.writeLoRa({uplink(0, 2000)});
        folder.writeSnmp({snmp("Get", 0, 4)});
        ASSERT_TRUE(
            writeText(QDir(folder.path()).filePath(QString::fromLatin1(broken)), "<root>\n<row></root>"));
        const Review review = folder.review();
        ASSERT_TRUE(review.error) << broken;
        EXPECT_EQ(review.error->line, 2) << broken;
        EXPECT_TRUE(review.error->file.endsWith(QString::fromLatin1(broken)));
        EXPECT_TRUE(review.findings.empty()) << broken;
        EXPECT_TRUE(review.uplinks.empty()) << broken;
        EXPECT_FALSE(review.hasWarnings());
    }
}

// Uplink 0 sends 0-3 and uplink 1 sends 1530-1539. The downlink writes 2-3. Get 1 writes 0-2, Get
// 2 writes 1, and the Set reads 3. Byte 1535 is sent by uplink 1 with no writer.
TEST(ReviewFindings, DataArrayMapCountsWritersAndReaders) {
    ConfigurationFolder folder;
    folder.writeParGen({});
    folder.writeLoRa({uplink(0, 4), uplink(1530, 10)}, {downlink(2, 2)});
    folder.writeSnmp({snmp("Get", 0, 3), snmp("Get", 1, 1), snmp("Set", 3, 1)});
    const Review review = folder.review();
    const DataArrayMap& map = review.map;
    EXPECT_EQ(map.at(0).getWriters, 1);
    EXPECT_EQ(map.at(1).getWriters, 2);
    EXPECT_TRUE(map.at(1).conflict());   // two Get rows
    EXPECT_TRUE(map.at(2).conflict());   // a Get row and a downlink
    EXPECT_FALSE(map.at(3).conflict());  // the downlink alone, sent by the uplink
    EXPECT_EQ(map.at(3).setReaders, 1);
    EXPECT_TRUE(map.at(1535).conflict());  // sent, written by nobody
    EXPECT_FALSE(map.at(4).conflict());
    EXPECT_EQ(map.at(4).uplinkReaders, 0);
    // The byte's rows are listed as table, N and mnemonic; the SNMP line also gives the mode, and
    // an untouched byte gives the heading alone.
    EXPECT_EQ(describeByte(review.configuration, 2, englishTexts()),
              "Byte 2\nLoRaWAN Uplink 0: up 0\nLoRaWAN Downlink 0: down 2\nSNMP Manager 1 (Get): Get 0");
    EXPECT_EQ(describeByte(review.configuration, 100, englishTexts()), "Byte 100");
}

// Rows the image has no room for never reach the gateway: the review judges the rows that fit
// and names the first one that does not.
TEST(ReviewFindings, RowsBeyondTheImageAreNotJudged) {
    // One disabled row comes first, then 520 enabled Get rows on bytes 0-519. The enabled rows are
    // N 2 to 521, so the 513th, the first beyond 512, is N 514.
    ConfigurationFolder folder;
    folder.writeParGen({});
    QStringList rows{disabled(snmp("Get", 0, 1))};
    for (int i = 0; i < 520; ++i) rows << snmp("Get", i % 1400, 1);
    folder.writeSnmp(rows);
    const Review review = folder.review();
    EXPECT_EQ(review.configuration.snmp.size(), 512u);
    EXPECT_EQ(review.configuration.snmpOverflow, 514);
    std::vector<Finding> tooMany;
    std::ranges::copy_if(review.findings, std::back_inserter(tooMany),
                         [](const Finding& f) { return f.kind == FindingKind::TooManyRows; });
    // The overflow gives a single finding, not one per surplus row.
    ASSERT_EQ(tooMany.size(), 1u);
    EXPECT_EQ(tooMany[0].message,
              "Error in configuration!! Too many enabled rows in the table SNMP Manager, maximum rows: 512");
}
