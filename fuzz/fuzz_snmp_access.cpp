// SNMP_Manager.xml: the grid load, the window's check on the file, and the save, which must read
// back into the same entries.
#include "access/SnmpManagerTable.h"
#include "fuzz/FuzzSupport.h"

using namespace quorvel;

// Runs the SNMP manager file check and the grid load on arbitrary bytes. For any file that loads,
// the table is saved and reloaded, and the reload must keep every row, end at the same row and
// hold the same texts in each entry.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ensureApplication();
    const StringTable& texts = fuzz::englishTexts();
    const QString path = fuzz::writeScratch(QStringLiteral("SNMP_Manager.xml"), fuzz::bytesOf(data, size));

    const CheckResult check = checkSnmpManagerFile(path, texts);
    // A check gives a message exactly when it fails, unreadable files included.
    fuzz::require(check.passed == check.message.isEmpty());

    GridTable table = makeSnmpManagerTable();
    const TableLoad load = loadSnmpManager(path, table);
    // A missing or malformed file leaves nothing to save and read back.
    if (load.status != xml::LoadStatus::Loaded) return 0;

    const QString saved = fuzz::scratchFolder() + QStringLiteral("/SNMP_Manager-saved.xml");
    fuzz::require(!saveSnmpManager(saved, table).has_value());
    GridTable back = makeSnmpManagerTable();
    const TableLoad reread = loadSnmpManager(saved, back);
    fuzz::require(reread.status == xml::LoadStatus::Loaded && reread.rowsNotLoaded == 0);
    fuzz::require(table.tableEnd() == back.tableEnd());
    // Rows from tableEnd on are never written, so only the entries are compared.
    for (int r = 1; r < table.tableEnd(); ++r) fuzz::require(table.rowTexts(r) == back.rowTexts(r));
    return 0;
}
