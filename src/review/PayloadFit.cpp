/*
 * Reads the uplink table of the LoRaWAN file, counts the enabled rules whose payload exceeds the
 * allowed maximum, keeps the one that needs the most, and words the result as a question.
 */
#include "review/PayloadFit.h"

#include "base/Xml.h"
#include "image/Image.h"
#include "review/Airtime.h"
#include "review/ReviewTexts.h"
#include "text/StringTable.h"

namespace quorvel::review {

std::optional<PayloadShortfall> payloadShortfall(const QString& loraPath, int maxPayload) {
    xml::Document doc;
    if (doc.load(loraPath) != xml::LoadStatus::Loaded) return std::nullopt;
    PayloadShortfall shortfall;
    int row = 0;  // N: counted from 0, disabled rows included
    for (const pugi::xml_node node : xml::elements(xml::childElement(doc.root(), "LoRaWAN_Uplink"))) {
        if (isEnabledRow(node)) {
            const auto payload =
                static_cast<int>(applicationPayload(readLoRaWANRow(node, true, false).numByte));
            if (payload > maxPayload) {
                // Only a strictly larger need replaces the kept row, so among equals the first
                // stays; rows is counted separately. Example with maximum 51: N 2 needs 60, N 5
                // needs 60 and N 7 needs 70, giving rows 3, row 7 and payload 70.
                if (payload > shortfall.payload) shortfall = {shortfall.rows, row, payload};
                ++shortfall.rows;
            }
        }
        ++row;
    }
    return shortfall.rows > 0 ? std::optional(shortfall) : std::nullopt;
}

QString payloadQuestion(const PayloadShortfall& shortfall, int maxPayload, const StringTable& texts) {
    return texts[text::kPayloadQuestion].arg(QString::number(maxPayload), QString::number(shortfall.rows),
                                             QString::number(shortfall.row),
                                             QString::number(shortfall.payload));
}

}  // namespace quorvel::review
