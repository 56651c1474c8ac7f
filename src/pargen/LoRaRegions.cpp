/*
 * Holds the LoRaWAN band tables as constant arrays of UTF-16 views and builds QString lists from
 * them on each call for the panel's drop-down lists. A band is found by exact name; its data rates
 * are then searched either by item text (Find_Max_PayLoad, dataRateItems) or by LoRaWAN number
 * (findDataRate). Positions in kBands and in the activation list double as the item indexes that
 * loRaRowVisible receives, so reordering those arrays changes which rows the window shows.
 */
#include "pargen/LoRaRegions.h"

#include <algorithm>

namespace quorvel::lora {
namespace {

// Reinterprets the char16_t code units as QChar, which has the same 16-bit size, and passes the
// length explicitly, so the views need no terminator and every blank and tab is copied as is.
QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

template <typename Range>
QStringList toList(const Range& items) {
    QStringList list;
    for (const std::u16string_view& item : items) list << toQString(item);
    return list;
}

// Data-rate items per band. The uneven blanks and tabs are part of each text.
constexpr DataRateItem kAS923[] = {
    {u"0\t- LoRa: SF12/125kHz 250 [bit/s]", 59, 0, 12, 125},
    {u"1\t- LoRa: SF11/125kHz 440 [bit/s]", 59, 1, 11, 125},
    {u"2\t- LoRa: SF10/125kHz 980 [bit/s]", 59, 2, 10, 125},
    {u"3\t- LoRa: SF9/125kHz 1760 [bit/s]", 123, 3, 9, 125},
    {u"4\t- LoRa: SF8/125kHz 3125 [bit/s]", 230, 4, 8, 125},
    {u"5\t- LoRa: SF7/125kHz 5470 [bit/s]", 230, 5, 7, 125},
    {u"6\t- LoRa: SF7/250kHz 11000 [bit/s]", 230, 6, 7, 250},
    {u"7\t- FSK: 50kbps 50000 [bit/s]", 230, 7, 0, 0},
};

// Numbers skip 7 here, so from the eighth entry on, position and data-rate number differ: position
// 7 holds number 8 with payload 33.
constexpr DataRateItem kAU915[] = {
    {u"0  - LoRa: SF12/125kHz 250 [bit/s]", 51, 0, 12, 125},
    {u"1  - LoRa: SF11/125kHz 440 [bit/s]", 51, 1, 11, 125},
    {u"2  - LoRa: SF10/125kHz 980 [bit/s]", 51, 2, 10, 125},
    {u"3  - LoRa: SF9/125kHz 1760 [bit/s]", 115, 3, 9, 125},
    {u"4  - LoRa: SF8/125kHz 3125 [bit/s]", 222, 4, 8, 125},
    {u"5  - LoRa: SF7/125kHz 5470 [bit/s]", 222, 5, 7, 125},
    {u"6  - LoRa: SF8/500kHz 12500 [bit/s]", 222, 6, 8, 500},
    {u"8  - LoRa: SF12/500kHz 980 [bit/s]", 33, 8, 12, 500},
    {u"9  - LoRa: SF11/500kHz 1760 [bit/s]", 109, 9, 11, 500},
    {u"10 - LoRa: SF10/500kHz 3900 [bit/s]", 222, 10, 10, 500},
    {u"11 - LoRa: SF9/500kHz 7000 [bit/s]", 222, 11, 9, 500},
    {u"12 - LoRa: SF8/500kHz 12500 [bit/s]", 222, 12, 8, 500},
    {u"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222, 13, 7, 500},
};

constexpr DataRateItem kEU868[] = {
    {u"0 -\tLoRa: SF12/125kHz 250 [bit/s]", 51, 0, 12, 125},
    {u"1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51, 1, 11, 125},
    {u"2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51, 2, 10, 125},
    {u"3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115, 3, 9, 125},
    {u"4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222, 4, 8, 125},
    {u"5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222, 5, 7, 125},
    {u"6 - LoRa: SF7/250kHz 11000 [bit/s]", 222, 6, 7, 250},
    {u"7 - FSK: 50kbps 50000 [bit/s]", 222, 7, 0, 0},
};

constexpr DataRateItem kKR920[] = {
    {u"0 - LoRa: SF12/125kHz 250 [bit/s]", 51, 0, 12, 125},
    {u"1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51, 1, 11, 125},
    {u"2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51, 2, 10, 125},
    {u"3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115, 3, 9, 125},
    {u"4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222, 4, 8, 125},
    {u"5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222, 5, 7, 125},
};

constexpr DataRateItem kIN865[] = {
    {u"0 - LoRa: SF12/125kHz 250 [bit/s]", 51, 0, 12, 125},
    {u"1 -\tLoRa: SF11/125kHz 440 [bit/s]", 51, 1, 11, 125},
    {u"2 -\tLoRa: SF10/125kHz 980 [bit/s]", 51, 2, 10, 125},
    {u"3 -\tLoRa: SF9/125kHz 1760 [bit/s]", 115, 3, 9, 125},
    {u"4 -\tLoRa: SF8/125kHz 3125 [bit/s]", 222, 4, 8, 125},
    {u"5 -\tLoRa: SF7/125kHz 5470 [bit/s]", 222, 5, 7, 125},
    {u"7 -\tFSK: 50kbps 50000 [bit/s]", 222, 7, 0, 0},
};

// These texts use a tab where US915-Hybrid uses a blank for every number below 10, so such a text
// saved under one band matches nothing in the other and Find_Max_PayLoad gives 0; texts 10 to 13
// are identical in both.
constexpr DataRateItem kUS915[] = {
    {u"0  -\tLoRa: SF10/125kHz 980 [bit/s]", 11, 0, 10, 125},
    {u"1  -\tLoRa: SF9/125kHz 1760 [bit/s]", 53, 1, 9, 125},
    {u"2  -\tLoRa: SF8/125kHz 3125 [bit/s]", 125, 2, 8, 125},
    {u"3  -\tLoRa: SF7/125kHz 5470 [bit/s]", 242, 3, 7, 125},
    {u"4  -\tLoRa: SF8/500kHz 12500 [bit/s]", 242, 4, 8, 500},
    {u"8  -\tLoRa: SF12/500kHz 980 [bit/s]", 33, 8, 12, 500},
    {u"9  -\tLoRa: SF11/500kHz 1760 [bit/s]", 109, 9, 11, 500},
    {u"10 - LoRa: SF10/500kHz 3900 [bit/s]", 222, 10, 10, 500},
    {u"11 - LoRa: SF9/500kHz 7000 [bit/s]", 222, 11, 9, 500},
    {u"12 - LoRa: SF8/500kHz 12500 [bit/s]", 222, 12, 8, 500},
    {u"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222, 13, 7, 500},
};

constexpr DataRateItem kUS915Hybrid[] = {
    {u"0  - LoRa: SF10/125kHz 980 [bit/s]", 11, 0, 10, 125},
    {u"1  - LoRa: SF9/125kHz 1760 [bit/s]", 53, 1, 9, 125},
    {u"2  - LoRa: SF8/125kHz 3125 [bit/s]", 125, 2, 8, 125},
    {u"3  - LoRa: SF7/125kHz 5470 [bit/s]", 242, 3, 7, 125},
    {u"4  - LoRa: SF8/500kHz 12500 [bit/s]", 242, 4, 8, 500},
    {u"8  - LoRa: SF12/500kHz 980 [bit/s]", 33, 8, 12, 500},
    {u"9  - LoRa: SF11/500kHz 1760 [bit/s]", 109, 9, 11, 500},
    {u"10 - LoRa: SF10/500kHz 3900 [bit/s]", 222, 10, 10, 500},
    {u"11 - LoRa: SF9/500kHz 7000 [bit/s]", 222, 11, 9, 500},
    {u"12 - LoRa: SF8/500kHz 12500 [bit/s]", 222, 12, 8, 500},
    {u"13 - LoRa: SF7/500kHz 21900 [bit/s]", 222, 13, 7, 500},
};

// Array position is the band item index that loRaRowVisible receives (AS923 = 0 to US915-Hybrid =
// 6); only the two US915 entries set hasSubBand.
constexpr Band kBands[] = {
    {u"AS923", kAS923, false},
    {u"AU915", kAU915, false},
    {u"EU868", kEU868, false},
    {u"KR920", kKR920, false},
    {u"IN865", kIN865, false},
    {u"US915", kUS915, true},
    {u"US915-Hybrid", kUS915Hybrid, true},
};

constexpr std::u16string_view kNetworkTypes[] = {u"Private", u"Public"};
// Position 0 must stay ABP, because kActivationABP = 0 is compared against this list's selected
// index.
constexpr std::u16string_view kActivationMethods[] = {u"Activation by Personalization [ABP]",
                                                      u"Over-the-Air Activation [OTAA]"};
constexpr std::u16string_view kTransmissionTypes[] = {u"Unconfirmed", u"Confirmed"};
constexpr std::u16string_view kFPortModes[] = {u"Fixed", u"Variable"};
constexpr std::u16string_view kSubBands[] = {u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8"};

// One rule per row in display order; loRaRowVisible searches it by row, so a row with no entry
// here is shown.
constexpr LoRaRowRule kRows[] = {
    {LoRaRow::FrequencySubBand, RowShown::SubBandBands},
    {LoRaRow::NetworkType, RowShown::Always},
    {LoRaRow::AdaptiveDataRate, RowShown::Always},
    {LoRaRow::DataRate, RowShown::Always},
    {LoRaRow::TransmissionType, RowShown::Always},
    {LoRaRow::PayloadSize, RowShown::Always},
    {LoRaRow::JoinEUI, RowShown::Always},
    {LoRaRow::ActivationMethod, RowShown::Always},
    {LoRaRow::DeviceAddress, RowShown::ABP},
    {LoRaRow::NetworkSessionKey, RowShown::ABP},
    {LoRaRow::ApplicationSessionKey, RowShown::ABP},
    {LoRaRow::ApplicationKey, RowShown::OTAA},
    {LoRaRow::FPort, RowShown::Always},
};

}  // namespace

std::span<const Band> bands() { return kBands; }

// Compares exactly, so "eu868" or "EU868 " returns nullptr; editorValues first maps a stored band
// text onto a bandNames item ignoring case.
const Band* findBand(const QString& name) {
    const auto it = std::find_if(std::begin(kBands), std::end(kBands),
                                 [&](const Band& band) { return toQString(band.name) == name; });
    return it == std::end(kBands) ? nullptr : &*it;
}

// Searches by number, not position: findDataRate(AU915, 8) returns the item with payload 33, and
// number 7 gives nullptr.
const DataRateItem* findDataRate(const Band& band, int number) {
    const auto it = std::find_if(band.dataRates.begin(), band.dataRates.end(),
                                 [number](const DataRateItem& item) { return item.number == number; });
    return it == band.dataRates.end() ? nullptr : &*it;
}

QStringList bandNames() {
    QStringList list;
    for (const Band& band : kBands) list << toQString(band.name);
    return list;
}

QStringList networkTypes() { return toList(kNetworkTypes); }
QStringList activationMethods() { return toList(kActivationMethods); }
QStringList transmissionTypes() { return toList(kTransmissionTypes); }
QStringList fPortModes() { return toList(kFPortModes); }
QStringList subBands() { return toList(kSubBands); }

// An unknown band yields an empty list, so a caller's value(i) then gives an empty QString.
QStringList dataRateItems(const QString& band) {
    QStringList list;
    if (const Band* found = findBand(band)) {
        for (const DataRateItem& item : found->dataRates) list << toQString(item.text);
    }
    return list;
}

// Both texts must match exactly: band "EU868" with an AU915 data-rate text returns 0, the same as
// an unknown band, so callers cannot tell the two apart.
int Find_Max_PayLoad(const QString& band, const QString& dataRate) {
    const Band* found = findBand(band);
    if (!found) return 0;
    for (const DataRateItem& item : found->dataRates) {
        if (toQString(item.text) == dataRate) return item.maxPayload;
    }
    return 0;
}

std::span<const LoRaRowRule> loRaRows() { return kRows; }

bool loRaRowVisible(LoRaRow row, int bandIndex, int activationIndex) {
    const auto it = std::find_if(std::begin(kRows), std::end(kRows),
                                 [row](const LoRaRowRule& rule) { return rule.row == row; });
    if (it == std::end(kRows)) return true;
    // A band index outside 0..6, -1 included, counts as a band without sub-bands: 5 (US915) gives
    // true, 2 (EU868) or -1 gives false.
    const bool usBand =
        bandIndex >= 0 && bandIndex < static_cast<int>(std::size(kBands)) && kBands[bandIndex].hasSubBand;
    switch (it->shown) {
        case RowShown::Always:
            return true;
        case RowShown::SubBandBands:
            return usBand;
        case RowShown::ABP:
            // ABP rows need exactly index 0; OTAA rows show for every other index, so with no
            // selection (-1) the application key row is shown and the ABP rows are hidden.
            return activationIndex == kActivationABP;
        case RowShown::OTAA:
            return activationIndex != kActivationABP;
    }
    // Reached only for a value outside the four enumerators; such a rule shows its row.
    return true;
}

}  // namespace quorvel::lora
