// The question Set Communication asks when the chosen data rate leaves less payload than an
// enabled uplink rule needs.
#include <gtest/gtest.h>

#include "review/PayloadFit.h"
#include "review/ReviewTestSupport.h"

using namespace quorvel;
using namespace quorvel::review;
using namespace quorvel::test;

TEST(PayloadFit, CountsTheRulesThatDoNotFitAndNamesTheLargest) {
    ConfigurationFolder folder;
    EXPECT_FALSE(payloadShortfall(folder.loraPath(), 51)) << "no file";

    folder.writeLoRa({uplink(0, 49), disabled(uplink(0, 200)), uplink(0, 60), uplink(0, 50), uplink(0, 60)},
                     {downlink(0, 200)});
    const std::optional<PayloadShortfall> s = payloadShortfall(folder.loraPath(), 51);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rows, 3);
    EXPECT_EQ(s->row, 2);  // the first of the two largest; the disabled row 1 counts for N only
    EXPECT_EQ(s->payload, 62);
    EXPECT_FALSE(payloadShortfall(folder.loraPath(), 62));
    EXPECT_EQ(
        payloadQuestion(*s, 51, englishTexts()),
        "With this band and data rate at most 51 bytes of payload fit, but 3 enabled LoRaWAN uplink rules "
        "need more (row 2 needs 62 bytes: Num. Byte + 2). The device update will refuse the configuration. "
        "Save anyway?");

    ASSERT_TRUE(writeText(folder.loraPath(), "<LoRaWAN_Set_Access><LoRaWAN_Uplink>"));
    EXPECT_FALSE(payloadShortfall(folder.loraPath(), 11)) << "not well-formed: the table reports it";
}
