// The review as quorvel-cli prints it: the JSON object and the text report.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>

#include "review/ReviewReport.h"
#include "review/ReviewTestSupport.h"

using namespace quorvel;
using namespace quorvel::review;
using namespace quorvel::test;

namespace {

// Uplink 0 sends 0-15 every 600 s and is fed by the downlink; uplink 1 sends 16-19 on change. Get
// 16-17 and Get 17-18 meet at byte 17, and byte 19 has no writer, so exactly two findings come up.
class ReviewReport : public ::testing::Test {
protected:
    void SetUp() override {
        folder.writeParGen({});
        folder.writeLoRa({uplink(0, 16, "NNY", 600), uplink(16, 4, "YNN")}, {downlink(0, 16)});
        folder.writeSnmp({snmp("Get", 16, 2), snmp("Get", 17, 2)});
    }
    ConfigurationFolder folder;
};

}  // namespace

// Rows are N numbers, an empty field is "", and the on-change row has null period, sends and daily
// seconds. 144 × 71.936 ms = 10.358784 s prints rounded as 10.36.
TEST_F(ReviewReport, JsonHoldsFindingsAndUplinks) {
    const QJsonObject json = reviewJson(folder.review());
    const QJsonObject expected = QJsonDocument::fromJson(R"({
        "findings": [
          {"kind": "snmp-overlap", "severity": "warning", "table": "snmp", "rows": [1, 2], "field": "",
           "message": "SNMP Get rows 1 and 2 both write bytes 17"},
          {"kind": "uplink-unfed", "severity": "warning", "table": "uplink", "rows": [1], "field": "",
           "message": "Row 1 sends bytes 19 that no SNMP Get row and no downlink writes"}],
        "uplinks": [
          {"row": 0, "start": 0, "bytes": 16, "period_s": 600, "data_rate": 5, "airtime_ms": 71.936,
           "per_day": 144, "airtime_s_per_day": 10.36},
          {"row": 1, "start": 16, "bytes": 4, "period_s": null, "data_rate": 5, "airtime_ms": 51.456,
           "per_day": null, "airtime_s_per_day": null}],
        "timer_airtime_s_per_day": 10.36})")
                                     .object();
    // On failure the actual object is printed in full.
    EXPECT_EQ(json, expected) << QJsonDocument(json).toJson().toStdString();
    // Numbers print as they were rounded, not with binary noise.
    EXPECT_TRUE(QJsonDocument(json).toJson(QJsonDocument::Compact).contains("\"airtime_ms\":71.936"));
}

// Columns are padded to line up, "-" stands for a missing value, and the last line states the band
// limit: 1 % of 86400 s is 864 s.
TEST_F(ReviewReport, TextListsFindingsThenTheAirtimeTable) {
    const QString text = reviewText(folder.review(), englishTexts());
    EXPECT_EQ(
        text,
        "Findings\n"
        "warning  snmp-overlap  SNMP Manager 1, 2:  SNMP Get rows 1 and 2 both write bytes 17\n"
        "warning  uplink-unfed  LoRaWAN Uplink 1:   Row 1 sends bytes 19 that no SNMP Get row and no "
        "downlink "
        "writes\n"
        "\n"
        "Uplink airtime\n"
        "N      Start Byte  Num. Byte  DataRate  Time (s)  Airtime (ms)  Sends a day  Airtime a day (s)\n"
        "0      0           16         5         600       71.936        144          10.36\n"
        "1      16          4          5         -         51.456        -            -\n"
        "Total                                                                        10.36\n"
        "EU868 duty cycle of 1 %: at most 864 s of airtime a day\n");

    // A folder with only ParGen.xml has no finding to list and prints "No findings" in its place.
    ConfigurationFolder quiet;
    quiet.writeParGen({});
    EXPECT_TRUE(
        reviewText(quiet.review(), englishTexts()).startsWith("Findings\nNo findings\n\nUplink airtime\n"));
}
