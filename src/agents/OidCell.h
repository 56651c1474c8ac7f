// An object name typed into the OID cell of the SNMP manager table: replaced by the numeric OID
// the gateway needs when a MIB resolves it, the name going into an empty Mnemonic.
#pragma once

#include <QStringList>

namespace quorvel {
class GridTable;
}

namespace quorvel::agents {

// Resolves the OID cell of `row` when it holds a name (MIB files read on first use from
// `mibFolders`). True when the row changed; a name that does not resolve stays as typed.
bool resolveOidCell(GridTable& table, int row, const QStringList& mibFolders);

}  // namespace quorvel::agents
