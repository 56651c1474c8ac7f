/*
 * Computes the time on air of one frame, LoRa or FSK, and how many times a day a timer rule sends.
 * A data-rate item with spreading factor 0 selects FSK.
 */
#include "review/Airtime.h"

#include <algorithm>
#include <cmath>

namespace quorvel::review {

namespace {
constexpr int kPreambleSymbols = 8;
constexpr int kCodingRate = 1;  // 4/5
constexpr double kLowDataRateSymbolMs = 16.0;
constexpr int kFskBitsPerSecond = 50000;
constexpr int kFskOverheadBytes = 5 + 3 + 1 + 2;
constexpr std::uint32_t kSecondsPerDay = 86400;
}  // namespace

double loRaAirtimeMs(std::int64_t payloadBytes, int spreadingFactor, int bandwidthKHz) {
    // Worked example with a 25-byte payload at spreading factor 7 and 125 kHz. The symbol lasts
    // 128/125 = 1.024 ms, so there is no low-data-rate flag. Bits are 200 - 28 + 28 + 16 = 216,
    // giving ceil(216/28) = 8 blocks of 5 symbols, so 48 payload symbols, and (8 + 4.25 + 48) ×
    // 1.024 ≈ 61.70 ms.
    const double symbolMs = std::ldexp(1.0, spreadingFactor) / bandwidthKHz;
    const int lowDataRate = symbolMs >= kLowDataRateSymbolMs ? 1 : 0;
    const int header = 0;  // explicit header
    const int crc = 1;
    const double bits =
        8.0 * static_cast<double>(payloadBytes) - 4 * spreadingFactor + 28 + 16 * crc - 20 * header;
    const double perBlock = 4.0 * (spreadingFactor - 2 * lowDataRate);
    const double payloadSymbols = 8 + std::max(std::ceil(bits / perBlock) * (kCodingRate + 4), 0.0);
    return (kPreambleSymbols + 4.25 + payloadSymbols) * symbolMs;
}

double fskAirtimeMs(std::int64_t payloadBytes) {
    return static_cast<double>(kFskOverheadBytes + payloadBytes) * 8 * 1000 / kFskBitsPerSecond;
}

double airtimeMs(std::int64_t payloadBytes, const lora::DataRateItem& rate) {
    return rate.spreadingFactor == 0 ? fskAirtimeMs(payloadBytes)
                                     : loRaAirtimeMs(payloadBytes, rate.spreadingFactor, rate.bandwidthKHz);
}

std::optional<std::uint32_t> sendsPerDay(std::uint32_t periodSeconds) {
    if (periodSeconds == 0) return std::nullopt;
    // A period longer than a day gives 0 sends, not none: 100000 s yields 0.
    return kSecondsPerDay / periodSeconds;
}

}  // namespace quorvel::review
