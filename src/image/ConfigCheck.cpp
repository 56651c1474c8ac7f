/*
 * Checks LoRaWAN payload sizes before a device build. Check_Config_LoraWAN reads the payload size
 * from ParGen.xml, then compares each enabled uplink row's NumByte in LoRaWAN_SetAccess.xml
 * against that size. checkPayload turns its bool and the optional load error into a CheckResult,
 * so a malformed file is reported apart from a refused row.
 */
#include "image/ConfigCheck.h"

#include "base/Conversions.h"
#include "image/Image.h"
#include "text/StringTable.h"

namespace quorvel {

namespace {

// The message of a configuration the payload check refuses.
constexpr int kTextPayloadCheck = 30;

}  // namespace

bool Check_Config_LoraWAN(const QString& parGenPath, const QString& loraPath,
                          std::optional<xml::LoadError>* loadError) {
    // Cleared first so an error left from an earlier call cannot make checkPayload report a
    // readable pair as unreadable.
    if (loadError) loadError->reset();
    const auto broken = [loadError](const xml::Document& doc) {
        if (loadError) *loadError = doc.error();
        return false;
    };

    std::int32_t payloadSize = 0;
    xml::Document parGen;
    switch (parGen.load(parGenPath)) {
        case xml::LoadStatus::Failed:
            return broken(parGen);
        case xml::LoadStatus::Loaded:
            // A missing element or a non-number gives 0, so the limit becomes -2 and any enabled
            // uplink row is refused.
            payloadSize =
                intTextOr(xml::childText(parGen.root(), "LoRa_Payload_Size").value_or(QString()), 0);
            break;
        case xml::LoadStatus::Missing:
            break;
    }

    xml::Document lora;
    switch (lora.load(loraPath)) {
        case xml::LoadStatus::Missing:
            return true;
        case xml::LoadStatus::Failed:
            return broken(lora);
        case xml::LoadStatus::Loaded:
            break;
    }
    // Widened to 64 bits so subtracting 2 cannot overflow. Example: a payload size of 51 gives a
    // limit of 49, so a NumByte of 50 is refused. A missing NumByte reads as -1 and is refused
    // too.
    const std::int64_t limit = std::int64_t{payloadSize} - 2;
    for (const pugi::xml_node row : xml::elements(xml::childElement(lora.root(), "LoRaWAN_Uplink"))) {
        if (!isEnabledRow(row)) continue;
        const std::int32_t numByte = intTextOr(xml::attribute(row, "NumByte").value_or(QString()), -1);
        if (numByte < 0 || numByte > limit) return false;
    }
    return true;
}

CheckResult checkPayload(const QString& parGenPath, const QString& loraPath, const StringTable& texts) {
    std::optional<xml::LoadError> broken;
    if (Check_Config_LoraWAN(parGenPath, loraPath, &broken)) return CheckResult::ok();
    // `broken` is set only when a file failed to load, so a false with no error means a row was
    // refused.
    return broken ? CheckResult::unreadableFile(broken->message())
                  : CheckResult::failed(texts[kTextPayloadCheck]);
}

}  // namespace quorvel
