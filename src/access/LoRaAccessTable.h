// The LoRaWAN access table: the columns of its uplink and downlink grids, the port mode and
// payload limit taken from the general parameters, the file LoRaWAN_SetAccess.xml and the check
// run before it is saved.
#pragma once

#include <optional>

#include "access/AccessGrid.h"
#include "base/Xml.h"

namespace quorvel {

namespace lora_access {
inline constexpr int kUplinkPortColumn = 8;
inline constexpr int kDownlinkPortColumn = 4;
inline constexpr int kOnTimerColumn = 6;
inline constexpr int kKeyColumn = 2;  // Start Byte
inline constexpr int kFixedPortRows = 256;
inline constexpr int kVariablePortRows = 223;
}  // namespace lora_access

[[nodiscard]] const std::vector<GridColumn>& loRaUplinkColumns();
[[nodiscard]] const std::vector<GridColumn>& loRaDownlinkColumns();
// Data rows per grid: 256 with a fixed port, 223 when each rule carries its own port.
[[nodiscard]] int loRaDataRows(bool fportFixed);
// Empty grids of the table (column N counts from 0), sized for the port mode.
[[nodiscard]] GridTable makeLoRaUplinkTable(bool fportFixed = true);
[[nodiscard]] GridTable makeLoRaDownlinkTable(bool fportFixed = true);

// What the table needs from the general parameters.
struct LoRaPayloadSettings {
    int MaxPayloadSize = 0;               // LoRa_Payload_Size; 0 when not available
    bool FPortFixed = true;               // false exactly when LoRa_FPort reads "Variable"
    std::optional<xml::LoadError> error;  // ParGen.xml exists but could not be read
};
[[nodiscard]] LoRaPayloadSettings readLoRaPayloadSettings(const QString& parGenPath);

// Fills the reset grids from LoRaWAN_SetAccess.xml: uplink rows from LoRaWAN_Uplink, downlink
// rows from LoRaWAN_Downlink; a missing list leaves its grid reset.
[[nodiscard]] TableLoad loadLoRaAccess(const QString& path, GridTable& uplink, GridTable& downlink);
// The whole file as it is written from the grids.
[[nodiscard]] QByteArray serializeLoRaAccess(const GridTable& uplink, const GridTable& downlink);
// Writes the file atomically; the system's reason on failure.
[[nodiscard]] std::optional<QString> saveLoRaAccess(const QString& path, const GridTable& uplink,
                                                    const GridTable& downlink);

// The check run before saving: enabled uplink rows, then enabled downlink rows, against the
// payload limit (MaxPayloadSize - 2); ports only while they are shown.
[[nodiscard]] CheckResult checkLoRaAccess(const GridTable& uplink, const GridTable& downlink,
                                          int maxPayloadSize, bool portShown, const StringTable& texts);

// The check the window's OK runs, on the files as saved: the general parameters give the port
// mode and payload limit, the table file is loaded as the window would load it, then checked.
// A file that cannot be read fails with its error message.
[[nodiscard]] CheckResult checkLoRaAccessFiles(const QString& parGenPath, const QString& accessPath,
                                               const StringTable& texts);

}  // namespace quorvel
