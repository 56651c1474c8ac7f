// The question Set Communication asks before saving when the chosen band and data rate leave less
// payload than an enabled uplink rule needs: the save is the user's choice, the device update
// would refuse the configuration.
#pragma once

#include <QString>
#include <optional>

namespace quorvel {
class StringTable;
}

namespace quorvel::review {

struct PayloadShortfall {
    int rows = 0;     // enabled uplink rules that need more than the maximum payload
    int row = 0;      // N of the rule that needs the most (the first of equals)
    int payload = 0;  // what it needs: Num. Byte + 2
};

// The enabled uplink rules of LoRaWAN_SetAccess.xml (read as the encoder reads them) whose bytes
// + 2 exceed `maxPayload`; none when every rule fits, or when the file is missing or not
// well-formed (the table and the update report that themselves).
[[nodiscard]] std::optional<PayloadShortfall> payloadShortfall(const QString& loraPath, int maxPayload);

// The question for a shortfall, with the maximum payload of the chosen band and data rate.
[[nodiscard]] QString payloadQuestion(const PayloadShortfall& shortfall, int maxPayload,
                                      const StringTable& texts);

}  // namespace quorvel::review
