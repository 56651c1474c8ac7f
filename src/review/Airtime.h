// Time on air of one LoRaWAN uplink and how often a timer rule sends it: the numbers behind the
// airtime table, the duty-cycle and the fair-use findings.
#pragma once

#include <cstdint>
#include <optional>

#include "pargen/LoRaRegions.h"

namespace quorvel::review {

// What an uplink rule's bytes become on air: the gateway adds 2 bytes of its own to the
// application payload (why the payload check allows the maximum payload - 2), and LoRaWAN adds
// 13 bytes of framing (MHDR 1, FHDR 7, FPort 1, MIC 4).
inline constexpr int kGatewayBytes = 2;
inline constexpr int kFramingBytes = 13;
[[nodiscard]] constexpr std::int64_t applicationPayload(std::int64_t ruleBytes) {
    return ruleBytes + kGatewayBytes;
}
[[nodiscard]] constexpr std::int64_t physicalPayload(std::int64_t ruleBytes) {
    return applicationPayload(ruleBytes) + kFramingBytes;
}

// Daily airtime limits: the 1 % duty cycle of EU868 and the fair-use limit of community networks.
inline constexpr double kDutyCycleSecondsPerDay = 864.0;
inline constexpr double kFairUseSecondsPerDay = 30.0;
inline constexpr std::uint8_t kEU868BandCode = 5;

// LoRa frame of `payloadBytes` PHY payload: 8-symbol preamble, explicit header, CRC on, coding
// rate 4/5, low-data-rate optimisation when a symbol lasts 16 ms or more.
[[nodiscard]] double loRaAirtimeMs(std::int64_t payloadBytes, int spreadingFactor, int bandwidthKHz);
// FSK at 50 kbit/s: 5 preamble, 3 sync word, 1 length, payload and 2 CRC bytes.
[[nodiscard]] double fskAirtimeMs(std::int64_t payloadBytes);
// The frame at one data rate of a band's table.
[[nodiscard]] double airtimeMs(std::int64_t payloadBytes, const lora::DataRateItem& rate);

// Sends a day of a timer rule: 86400 divided by its time in seconds, rounded down; none for 0.
[[nodiscard]] std::optional<std::uint32_t> sendsPerDay(std::uint32_t periodSeconds);

}  // namespace quorvel::review
