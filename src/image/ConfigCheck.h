// The payload check run before a device update: no enabled uplink rule may carry more bytes
// than the LoRaWAN payload size minus 2.
//
// Usage: std::optional<xml::LoadError> broken;
//        if (!Check_Config_LoraWAN(parGenPath, loraPath, &broken))
//            show broken ? broken->message() : texts[kTextPayloadCheck]; do not build.
#pragma once

#include <QString>
#include <optional>

#include "base/Xml.h"

namespace quorvel {

// The message of a configuration the payload check refuses.
inline constexpr int kTextPayloadCheck = 30;

// True when the configuration may be sent: every enabled uplink row of LoRaWAN_SetAccess.xml
// (the rows the image encodes, see isEnabledRow) has a Num. Byte from 0 to LoRa_Payload_Size - 2
// of ParGen.xml (0 when that file or element is missing or not a number). A missing
// LoRaWAN_SetAccess.xml passes. False also when either file is not well-formed XML; then
// `loadError` (when given) receives the file, line and column.
[[nodiscard]] bool Check_Config_LoraWAN(const QString& parGenPath, const QString& loraPath,
                                        std::optional<xml::LoadError>* loadError = nullptr);

}  // namespace quorvel
