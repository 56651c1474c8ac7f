// Time on air against published values and for every data rate of every band, and the sends a
// day of a timer rule.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <map>

#include "review/Airtime.h"

using namespace quorvel;
using namespace quorvel::review;

TEST(Airtime, LoRaFramesMatchPublishedValues) {
    struct Case {
        std::int64_t phyPayload;
        int spreadingFactor;
        int bandwidthKHz;
        double ms;
    };
    const Case cases[] = {
        {25, 7, 125, 61.696},     // no low-data-rate optimisation
        {64, 12, 125, 2793.472},  // symbol of 32.768 ms: optimised
        {51 + 13, 12, 125, 2793.472},
        {13, 7, 125, 46.336},  // an empty application payload still has its framing
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(loRaAirtimeMs(c.phyPayload, c.spreadingFactor, c.bandwidthKHz), c.ms, 1e-9)
            << c.phyPayload << " bytes at SF" << c.spreadingFactor << "/" << c.bandwidthKHz;
    }
    // A 16-byte rule: 16 + 2 gateway bytes + 13 framing bytes at SF7/125 kHz.
    EXPECT_EQ(physicalPayload(16), 31);
    EXPECT_NEAR(loRaAirtimeMs(physicalPayload(16), 7, 125), 71.936, 1e-9);
    EXPECT_NEAR(fskAirtimeMs(physicalPayload(16)), (5 + 3 + 1 + 31 + 2) * 8 / 50.0, 1e-12);
}

// Every item of every band: its number, spreading factor and bandwidth are the ones its text
// names, and a 20-byte rule (35 bytes on air) takes the time of that modulation.
TEST(Airtime, EveryDataRateOfEveryBand) {
    const std::map<std::pair<int, int>, double> msFor35Bytes = {
        {{12, 125}, 1810.432}, {{11, 125}, 987.136}, {{10, 125}, 493.568}, {{9, 125}, 246.784},
        {{8, 125}, 143.872},   {{7, 125}, 77.056},   {{7, 250}, 38.528},   {{12, 500}, 411.648},
        {{11, 500}, 226.304},  {{10, 500}, 123.392}, {{9, 500}, 61.696},   {{8, 500}, 35.968},
        {{7, 500}, 19.264},    {{0, 0}, 7.36},  // FSK 50 kbit/s
    };
    static const QRegularExpression number(QStringLiteral("^\\s*(\\d+)\\s*-"));
    static const QRegularExpression lora(QStringLiteral("SF(\\d+)/(\\d+)kHz"));
    for (const lora::Band& band : lora::bands()) {
        for (const lora::DataRateItem& item : band.dataRates) {
            const QString text =
                QString::fromUtf16(item.text.data(), static_cast<qsizetype>(item.text.size()));
            const std::string where = text.toStdString();
            EXPECT_EQ(item.number, number.match(text).captured(1).toInt()) << where;
            const QRegularExpressionMatch m = lora.match(text);
            const int sf = m.hasMatch() ? m.captured(1).toInt() : 0;
            const int bw = m.hasMatch() ? m.captured(2).toInt() : 0;
            EXPECT_EQ(item.spreadingFactor, sf) << where;
            EXPECT_EQ(item.bandwidthKHz, bw) << where;
            EXPECT_EQ(m.hasMatch(), !text.contains(QStringLiteral("FSK"))) << where;
            ASSERT_TRUE(msFor35Bytes.contains({sf, bw})) << where;
            EXPECT_NEAR(airtimeMs(physicalPayload(20), item), msFor35Bytes.at({sf, bw}), 1e-9) << where;
            EXPECT_EQ(lora::findDataRate(band, item.number), &item) << where;
        }
        EXPECT_EQ(lora::findDataRate(band, 14), nullptr);
    }
    EXPECT_EQ(lora::findDataRate(*lora::findBand(QStringLiteral("AU915")), 7), nullptr);
    EXPECT_EQ(lora::findDataRate(*lora::findBand(QStringLiteral("IN865")), 6), nullptr);
}

TEST(Airtime, SendsPerDayRoundDown) {
    const std::pair<std::uint32_t, std::optional<std::uint32_t>> cases[] = {
        {0, std::nullopt}, {1, 86400}, {30, 2880}, {600, 144},
        {7, 12342},        {86400, 1}, {86401, 0}, {4294967295u, 0},
    };
    for (const auto& [period, perDay] : cases) EXPECT_EQ(sendsPerDay(period), perDay) << period;
}
