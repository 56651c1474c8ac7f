// LoRaWAN regional rules of the general parameters: the seven RF bands, each band's data-rate
// items with their maximum application payload, the other fixed lists of the LoRa panel and the
// rule that decides which LoRa rows the window shows. Item texts are keys: they are stored in
// ParGen.xml exactly as listed here (blanks and tabs included) and compared character for
// character, never trimmed or translated.
#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <string_view>

namespace quorvel::lora {

struct DataRateItem {
    std::u16string_view text;
    int maxPayload;       // bytes
    int number;           // the LoRaWAN data-rate number the text begins with
    int spreadingFactor;  // LoRa spreading factor 7..12; 0 for FSK at 50 kbit/s
    int bandwidthKHz;     // LoRa channel bandwidth; 0 for FSK
};

struct Band {
    std::u16string_view name;
    std::span<const DataRateItem> dataRates;
    bool hasSubBand;  // the frequency sub-band row is shown for this band
};

// The seven bands in list order (item index = position).
[[nodiscard]] std::span<const Band> bands();
// The band whose name equals `name` exactly (case-sensitive); nullptr when none does.
[[nodiscard]] const Band* findBand(const QString& name);

// The item of `band` whose data-rate number is `number`; nullptr when the band has none.
[[nodiscard]] const DataRateItem* findDataRate(const Band& band, int number);

// Item lists of the LoRa panel's drop-down lists, in item order.
[[nodiscard]] QStringList bandNames();
[[nodiscard]] QStringList networkTypes();
[[nodiscard]] QStringList activationMethods();
[[nodiscard]] QStringList transmissionTypes();
[[nodiscard]] QStringList fPortModes();
[[nodiscard]] QStringList subBands();
// The data-rate items of `band` (exact name); empty for a text that names no band.
[[nodiscard]] QStringList dataRateItems(const QString& band);

// Maximum payload for the band text and the data-rate text, both compared exactly; 0 when
// either matches nothing (a data-rate text of another band included).
[[nodiscard]] int Find_Max_PayLoad(const QString& band, const QString& dataRate);

// Data-rate item selected when a configuration has no ParGen.xml yet.
inline constexpr int kNewConfigurationDataRateIndex = 6;
// Activation method item index of ABP; any other index is OTAA.
inline constexpr int kActivationABP = 0;

// The rows of the LoRa panel below the band row, in display order.
enum class LoRaRow {
    FrequencySubBand,
    NetworkType,
    AdaptiveDataRate,
    DataRate,
    TransmissionType,
    PayloadSize,
    JoinEUI,
    ActivationMethod,
    DeviceAddress,
    NetworkSessionKey,
    ApplicationSessionKey,
    ApplicationKey,
    FPort,
};

// When a row takes part in the stack.
enum class RowShown { Always, SubBandBands, ABP, OTAA };

struct LoRaRowRule {
    LoRaRow row;
    RowShown shown;
};

// Every row below the band row, in display order, with its visibility rule.
[[nodiscard]] std::span<const LoRaRowRule> loRaRows();
// Whether `row` is shown for the band item index and the activation method item index
// (-1: no selection).
[[nodiscard]] bool loRaRowVisible(LoRaRow row, int bandIndex, int activationIndex);

}  // namespace quorvel::lora
