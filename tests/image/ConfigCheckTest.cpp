// The payload check before a device update, and its agreement with the encoder: every uplink
// the image carries has passed the check.
#include <gtest/gtest.h>

#include "image/ConfigCheck.h"
#include "image/ImageTestSupport.h"

using namespace quorvel;
using namespace quorvel::test;

// Each case writes a fresh ParGen.xml and access file, then expects the check's verdict. The cases
// show that each enabled uplink row is checked on its own against the payload size minus two. With
// 222, rows of 10 and 220 pass together although they add up to more, and 221 fails. With payload
// 0x10 (16), a row of 14 passes. With payload 0, even a row of 0 fails.
TEST(ConfigCheck, UplinkRowsAgainstThePayloadSize) {
    struct Case {
        const char* what;
        std::optional<QString> payload;  // nullopt: ParGen.xml without the element
        std::vector<Fields> uplink;
        std::vector<Fields> downlink;
        bool passes;
    };
    // StartByte is always 0, so only Enable and NumByte vary between rows; "$DC" below reads as
    // hexadecimal 220 and lands exactly on the limit.
    const auto up = [](const char* enable, const char* numByte) {
        return Fields{{"Enable", enable}, {"StartByte", "0"}, {"NumByte", numByte}};
    };
    const QString p = QStringLiteral("222");
    // As the cases show, a row counts as enabled when Enable is missing or reads as Y after
    // trimming and ignoring case. An empty Enable disables the row, and downlink rows are never
    // checked. The payload size only matters once there is an enabled row: "no rows" passes with
    // payload 0. The lowest 32-bit payload must fail rather than wrap around when two is taken
    // from it.
    const Case kCases[] = {
        {"at the limit", p, {up("Y", "10"), up("Y", "220")}, {}, true},
        {"one above the limit", p, {up("Y", "10"), up("Y", "221")}, {}, false},
        {"zero bytes", p, {up("Y", "0")}, {}, true},
        {"negative", p, {up("Y", "-1")}, {}, false},
        {"not a number", p, {up("Y", "ten")}, {}, false},
        {"empty", p, {up("Y", "")}, {}, false},
        {"missing", p, {{{"Enable", "Y"}}}, {}, false},
        {"hexadecimal", p, {up("Y", "$DC")}, {}, true},
        {"disabled row is not checked", p, {up("N", "999")}, {}, true},
        {"empty Enable is disabled", p, {up("", "999")}, {}, true},
        {"lower case with blanks is checked", p, {up(" y ", "999")}, {}, false},
        {"no Enable attribute is checked", p, {{{"NumByte", "999"}}}, {}, false},
        {"downlink rows are not checked", p, {}, {up("Y", "999")}, true},
        {"payload 0", QStringLiteral("0"), {up("Y", "0")}, {}, false},
        {"payload missing", std::nullopt, {up("Y", "0")}, {}, false},
        {"payload malformed", QStringLiteral("x"), {up("Y", "0")}, {}, false},
        {"payload hexadecimal", QStringLiteral("0x10"), {up("Y", "14")}, {}, true},
        {"no rows", QStringLiteral("0"), {}, {}, true},
        {"lowest payload", QStringLiteral("-2147483648"), {up("Y", "0")}, {}, false},
    };
    // A new Config per case gives a new temporary folder, so no file written for one case is seen
    // by the next.
    for (const Case& c : kCases) {
        const Config config;
        Fields parGen;
        if (c.payload) parGen.push_back({"LoRa_Payload_Size", *c.payload});
        Config::write(config.parGen, parGenXml(parGen));
        Config::write(config.lora, loraXml(c.uplink, c.downlink));
        // Every file here is well-formed XML, so bad values must show up as a failed check and
        // never as a load error.
        std::optional<xml::LoadError> broken;
        EXPECT_EQ(Check_Config_LoraWAN(config.parGen, config.lora, &broken), c.passes) << c.what;
        EXPECT_FALSE(broken.has_value()) << c.what;
    }
}

// A missing access file passes even with payload 0. A missing ParGen.xml fails once there is a row
// to check. A file that is not well-formed fails and is named in the load error with a line number
// of at least 1.
TEST(ConfigCheck, MissingAndBrokenFiles) {
    // One enabled row of 5 bytes without a StartByte attribute, so the payload size decides the
    // outcome.
    const QByteArray rows = loraXml({{{"Enable", "Y"}, {"NumByte", "5"}}});
    struct Case {
        const char* what;
        QByteArray parGen;  // empty: no file
        QByteArray lora;    // empty: no file
        bool passes;
        const char* brokenFile;  // the file named by the load error, or nullptr
    };
    const Case kCases[] = {
        {"no LoRaWAN access file", parGenXml({{"LoRa_Payload_Size", "0"}}), {}, true, nullptr},
        {"no ParGen.xml", {}, rows, false, nullptr},
        {"no uplink list", parGenXml({}), "<LoRaWAN_Set_Access><LoRaWAN_Downlink/></LoRaWAN_Set_Access>",
         true, nullptr},
        {"ParGen.xml not well-formed", "<Par_Gen><LoRa_Payload_Size>", rows, false, "ParGen.xml"},
        {"access file not well-formed", parGenXml({{"LoRa_Payload_Size", "51"}}), "<LoRaWAN_Set_Access",
         false, "LoRaWAN_SetAccess.xml"},
    };
    for (const Case& c : kCases) {
        const Config config;
        // Empty content means the file is not written at all, so the check sees a missing file
        // rather than an empty one.
        if (!c.parGen.isEmpty()) Config::write(config.parGen, c.parGen);
        if (!c.lora.isEmpty()) Config::write(config.lora, c.lora);
        std::optional<xml::LoadError> broken;
        EXPECT_EQ(Check_Config_LoraWAN(config.parGen, config.lora, &broken), c.passes) << c.what;
        // This is an ASSERT so that the case stops before the load error is dereferenced below
        // when its presence is wrong.
        ASSERT_EQ(broken.has_value(), c.brokenFile != nullptr) << c.what;
        if (broken) {
            EXPECT_EQ(broken->file, config.path(c.brokenFile)) << c.what;
            EXPECT_GE(broken->line, 1) << c.what;
        }
        // The overload without the load-error argument must give the same verdict for every case.
        EXPECT_EQ(Check_Config_LoraWAN(config.parGen, config.lora), c.passes) << c.what;
    }
}

// One row of 999 bytes against payload 51 is too large whenever it is carried. Each Enable
// spelling, including a missing attribute, must therefore fail the check exactly when the full
// build puts the row into the uplink table. This keeps the check's idea of an enabled row the same
// as the encoder's.
TEST(ConfigCheck, NoEncodedUplinkEscapesTheCheck) {
    // An oversized row fails the check exactly when the encoder would carry it.
    for (const std::optional<QString>& enable :
         {std::optional<QString>(QStringLiteral("Y")), std::optional<QString>(QStringLiteral("y")),
          std::optional<QString>(QStringLiteral(" Y\t")), std::optional<QString>(QStringLiteral("")),
          std::optional<QString>(QStringLiteral("N")), std::optional<QString>(QStringLiteral("YY")),
          std::optional<QString>()}) {
        const Config config;
        Fields row = {{"NumByte", "999"}};
        if (enable) row.push_back({"Enable", *enable});
        Config::write(config.parGen, parGenXml({{"LoRa_Payload_Size", "51"}}));
        Config::write(config.lora, loraXml({row}));
        Image image;
        ASSERT_TRUE(config.build(image).ok());
        // The image holds this row only if the encoder treated this Enable spelling as enabled.
        const bool encoded = image.uplinkCount() == 1;
        EXPECT_EQ(Check_Config_LoraWAN(config.parGen, config.lora), !encoded)
            << "Enable " << (enable ? enable->toStdString() : "missing");
    }
}
