/*
 * Replaces a MIB name typed into a row's OID cell with its numeric OID. MIB folders are read only
 * when the cell holds a non-numeric name, and the typed name fills an empty Mnemonic.
 */
#include "agents/OidCell.h"

#include "access/SnmpManagerTable.h"
#include "agents/MibNames.h"

namespace quorvel::agents {

bool resolveOidCell(GridTable& table, int row, const QStringList& mibFolders) {
    const QString typed = table.cell(row, snmp_manager::OID).trimmed();
    if (typed.isEmpty() || isNumericOid(typed)) return false;
    loadMibs(mibFolders);
    const std::optional<QString> numeric = numericOid(typed);
    if (!numeric) return false;
    table.setCell(row, snmp_manager::OID, *numeric);
    if (table.cell(row, snmp_manager::Mnemonic).trimmed().isEmpty())
        table.setCell(row, snmp_manager::Mnemonic, typed);
    return true;
}

}  // namespace quorvel::agents
