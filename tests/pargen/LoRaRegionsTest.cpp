/*
 * Tests the LoRa region tables from pargen: the order of the band list, each band's data-rate
 * items, the payload lookup keyed by item text, the fixed option lists, and which configuration
 * rows show for a band index and an activation index. The band indices used by the row rules
 * follow the order of bandNames, so the US bands at positions 5 and 6 are the ones that show the
 * sub-band row.
 */
#include <gtest/gtest.h>

#include "pargen/Printers.h"

#include "pargen/LoRaRegions.h"

using namespace quorvel;
using namespace quorvel::lora;

TEST(LoRaRegions, BandsInListOrderWithTheirDataRateCounts) {
    // Rows are in the order bandNames must return: items is the count of data-rate entries and
    // subBand whether that band offers a frequency sub-band.
    const struct {
        const char* band;
        int items;
        bool subBand;
    } cases[] = {{"AS923", 8, false}, {"AU915", 13, false}, {"EU868", 8, false},       {"KR920", 6, false},
                 {"IN865", 7, false}, {"US915", 11, true},  {"US915-Hybrid", 11, true}};
    // Checking the count first keeps the at(i) calls below in range.
    ASSERT_EQ(bandNames().size(), static_cast<qsizetype>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const QString band = QString::fromLatin1(cases[i].band);
        EXPECT_EQ(bandNames().at(static_cast<qsizetype>(i)), band);
        EXPECT_EQ(dataRateItems(band).size(), cases[i].items) << cases[i].band;
        ASSERT_NE(findBand(band), nullptr);
        EXPECT_EQ(findBand(band)->hasSubBand, cases[i].subBand) << cases[i].band;
        // Every item begins with its data-rate number, then blanks and a dash; payloads fit 1..242.
        for (const DataRateItem& item : findBand(band)->dataRates) {
            const QString text = QString::fromStdU16String(std::u16string(item.text));
            // The number is the text before the first dash with blanks and tabs trimmed, so "13 -
            // LoRa: ..." gives "13" and "0\t- LoRa: ..." gives "0".
            const QString number = text.section(u'-', 0, 0).trimmed();
            bool ok = false;
            const int rate = number.toInt(&ok);
            EXPECT_TRUE(ok && rate >= 0 && rate <= 13) << text.toStdString();
            EXPECT_GE(item.maxPayload, 11);
            EXPECT_LE(item.maxPayload, 242);
            // Looking the item up by its own text must give the payload stored with it, tying
            // Find_Max_PayLoad to the same table the lists come from.
            EXPECT_EQ(Find_Max_PayLoad(band, text), item.maxPayload);
        }
    }
    // Band names are compared exactly: another case or a blank names no band.
    for (const char* other : {"as923", "AS923 ", "", "US915-HYBRID"}) {
        EXPECT_EQ(findBand(QString::fromLatin1(other)), nullptr) << other;
        // An unknown band also yields an empty item list rather than any fallback band's items.
        EXPECT_TRUE(dataRateItems(QString::fromLatin1(other)).isEmpty()) << other;
    }
}

// An expected payload of 0 means no match: texts differ between bands only in tabs and blanks,
// e.g. EU868 writes "0 -\t" where AS923 writes "0\t-", and each band matches only its own
// spelling.
TEST(LoRaRegions, PayloadIsKeyedByTheExactItemText) {
    const struct {
        const char16_t* band;
        const char16_t* dataRate;
        int payload;
    } cases[] = {
        {u"AS923", u"6\t- LoRa: SF7/250kHz 11000 [bit/s]", 230},
        {u"AS923", u"0\t- LoRa: SF12/125kHz 250 [bit/s]", 59},
        {u"AU915", u"8  - LoRa: SF12/500kHz 980 [bit/s]", 33},
        {u"AU915", u"9  - LoRa: SF11/500kHz 1760 [bit/s]", 109},
        {u"EU868", u"0 -\tLoRa: SF12/125kHz 250 [bit/s]", 51},
        {u"EU868", u"6 - LoRa: SF7/250kHz 11000 [bit/s]", 222},
        {u"KR920", u"0 - LoRa: SF12/125kHz 250 [bit/s]", 51},
        {u"IN865", u"7 -\tFSK: 50kbps 50000 [bit/s]", 222},
        {u"US915", u"0  -\tLoRa: SF10/125kHz 980 [bit/s]", 11},
        {u"US915", u"3  -\tLoRa: SF7/125kHz 5470 [bit/s]", 242},
        {u"US915-Hybrid", u"0  - LoRa: SF10/125kHz 980 [bit/s]", 11},
        {u"US915-Hybrid", u"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222},
        // The same rate written for another band, a retyped or trimmed text, and no band at all.
        {u"EU868", u"0\t- LoRa: SF12/125kHz 250 [bit/s]", 0},
        {u"US915", u"0  - LoRa: SF10/125kHz 980 [bit/s]", 0},
        {u"US915-Hybrid", u"0  -\tLoRa: SF10/125kHz 980 [bit/s]", 0},
        {u"AS923", u"6 - LoRa: SF7/250kHz 11000 [bit/s]", 0},
        {u"AS923", u"6\t- LoRa: SF7/250kHz 11000 [bit/s] ", 0},
        {u"", u"6\t- LoRa: SF7/250kHz 11000 [bit/s]", 0},
        {u"AS923", u"", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Find_Max_PayLoad(QString::fromUtf16(c.band), QString::fromUtf16(c.dataRate)), c.payload)
            << QString::fromUtf16(c.band).toStdString() << " / "
            << QString::fromUtf16(c.dataRate).toStdString();
    }
    // The default index for a new configuration picks AS923's "6\t- ..." item, the one whose
    // payload is 230 above.
    EXPECT_EQ(dataRateItems(QStringLiteral("AS923")).at(kNewConfigurationDataRateIndex),
              QStringLiteral("6\t- LoRa: SF7/250kHz 11000 [bit/s]"));
}

TEST(LoRaRegions, FixedListsInItemOrder) {
    EXPECT_EQ(networkTypes(), (QStringList{"Private", "Public"}));
    EXPECT_EQ(activationMethods(),
              (QStringList{"Activation by Personalization [ABP]", "Over-the-Air Activation [OTAA]"}));
    EXPECT_EQ(transmissionTypes(), (QStringList{"Unconfirmed", "Confirmed"}));
    EXPECT_EQ(fPortModes(), (QStringList{"Fixed", "Variable"}));
    EXPECT_EQ(subBands(), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
}

TEST(LoRaRegions, RowVisibilityByBandAndActivation) {
    // Band -1 and activation -1 cover nothing selected; bands 0 to 6 span the seven bands in list
    // order.
    for (int band = -1; band < 7; ++band) {
        for (int activation = -1; activation < 2; ++activation) {
            const bool us = band == 5 || band == 6;
            const bool abp = activation == 0;
            for (const LoRaRowRule& rule : loRaRows()) {
                bool expected = true;
                // For example band 2 with activation 1 hides the sub-band and the session rows and
                // shows the application key; activation -1 also shows the application key, since
                // only 0 counts as personalization.
                if (rule.row == LoRaRow::FrequencySubBand) expected = us;
                if (rule.row == LoRaRow::DeviceAddress || rule.row == LoRaRow::NetworkSessionKey ||
                    rule.row == LoRaRow::ApplicationSessionKey)
                    expected = abp;
                if (rule.row == LoRaRow::ApplicationKey) expected = !abp;
                EXPECT_EQ(loRaRowVisible(rule.row, band, activation), expected)
                    << "row " << static_cast<int>(rule.row) << " band " << band << " activation "
                    << activation;
            }
        }
    }
    // Display order: sub-band first, port last, the key rows after the activation method.
    const auto rows = loRaRows();
    // Thirteen rows in display order, the activation method at index 7.
    ASSERT_EQ(rows.size(), 13u);
    EXPECT_EQ(rows.front().row, LoRaRow::FrequencySubBand);
    EXPECT_EQ(rows[7].row, LoRaRow::ActivationMethod);
    EXPECT_EQ(rows.back().row, LoRaRow::FPort);
}
