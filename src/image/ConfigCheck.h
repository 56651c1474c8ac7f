// The payload check run before a device update: no enabled uplink rule may carry more bytes
// than the LoRaWAN payload size minus 2.
//
// Usage: const CheckResult payload = checkPayload(parGenPath, loraPath, texts);
//        if (!payload.passed) show payload.message; do not build.
#pragma once

#include <QString>
#include <optional>

#include "base/CheckResult.h"
#include "base/Xml.h"

namespace quorvel {

class StringTable;

// True when the configuration may be sent: every enabled uplink row of LoRaWAN_SetAccess.xml
// (the rows the image encodes, see isEnabledRow) has a Num. Byte from 0 to LoRa_Payload_Size - 2
// of ParGen.xml (0 when that file or element is missing or not a number). A missing
// LoRaWAN_SetAccess.xml passes. False also when either file is not well-formed XML; then
// `loadError` (when given) receives the file, line and column.
[[nodiscard]] bool Check_Config_LoraWAN(const QString& parGenPath, const QString& loraPath,
                                        std::optional<xml::LoadError>* loadError = nullptr);

// Check_Config_LoraWAN as a check result: a refused configuration fails with text 30; a file
// that is not well-formed fails as unreadable with its load error (file, line and column).
[[nodiscard]] CheckResult checkPayload(const QString& parGenPath, const QString& loraPath,
                                       const StringTable& texts);

}  // namespace quorvel
