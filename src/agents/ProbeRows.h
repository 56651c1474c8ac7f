// The requests a probe makes for the rows of an SNMP manager table, read as the image encoder
// reads them: rows of SNMP_Manager.xml (or of the grid, written as that file would be), all
// enabled ones or the ones chosen. Disabled rows are never asked, nor Trap rows; Set rows are
// read with GET, a probe never writes to an agent.
#pragma once

#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <vector>

#include "agents/Probe.h"

namespace quorvel {
class GridTable;
}

namespace quorvel::agents {

// "1,3-5" as row numbers, in order, without repeats; nullopt when it is not such a list.
[[nodiscard]] std::optional<std::vector<int>> parseRowList(const QString& text);

// Requests for the rows (children of `root`, row N being the N-th): every enabled row when
// `chosen` is empty, else the chosen rows (a disabled or missing one is reported `skipped`).
[[nodiscard]] std::vector<ProbeRequest> probeRequests(pugi::xml_node root, const std::vector<int>& chosen);
// The same for the rows of the SNMP manager grid as they would be saved.
[[nodiscard]] std::vector<ProbeRequest> probeRequests(const GridTable& table, const std::vector<int>& chosen);

}  // namespace quorvel::agents
