/*
 * Moves one table between its project file and CSV: readLoRaPayloadSettings gives the port mode
 * that shapes the LoRaWAN grids, load fills the wanted grid from its file, and import then runs
 * importCsv, the table's check and the save in that order, stopping at the first failure with its
 * status.
 */
#include "agents/TableTransfer.h"

#include "access/LoRaAccessTable.h"
#include "access/SnmpManagerTable.h"

namespace quorvel::agents {

namespace {

// The three grids of a configuration as the windows load them.
struct Tables {
    LoRaPayloadSettings lora;
    GridTable snmp = makeSnmpManagerTable();
    GridTable uplink;
    GridTable downlink;
    // The LoRaWAN grids' layout depends on FPortFixed, so they are built from the settings rather
    // than by default.
    explicit Tables(const LoRaPayloadSettings& settings)
        : lora(settings),
          uplink(makeLoRaUplinkTable(settings.FPortFixed)),
          downlink(makeLoRaDownlinkTable(settings.FPortFixed)) {}

    GridTable& grid(CsvTable table) {
        return table == CsvTable::Snmp ? snmp : table == CsvTable::Uplink ? uplink : downlink;
    }
};

// A failure carries no CSV and no row count.
TransferResult failed(TransferStatus status, QString message) { return {status, std::move(message), {}, 0}; }

// Loads the file the table lives in; an error message when it cannot be read.
std::optional<QString> load(CsvTable table, const TableFiles& files, Tables& tables) {
    // The LoRaWAN tables need the payload settings, so a settings error blocks them; the SNMP
    // table does not use them.
    if (tables.lora.error && table != CsvTable::Snmp) return tables.lora.error->message();
    // The LoRaWAN file fills both grids, so a save after import writes back the other grid as it
    // was loaded.
    const TableLoad load = table == CsvTable::Snmp
                               ? loadSnmpManager(files.snmp, tables.snmp)
                               : loadLoRaAccess(files.lora, tables.uplink, tables.downlink);
    if (load.error) return load.error->message();
    return std::nullopt;
}

}  // namespace

TransferResult exportTable(CsvTable table, const TableFiles& files) {
    Tables tables(readLoRaPayloadSettings(files.parGen));
    if (const auto error = load(table, files, tables)) return failed(TransferStatus::NotRead, *error);
    TransferResult result;
    result.csv = exportCsv(tables.grid(table));
    return result;
}

TransferResult importTable(CsvTable table, const TableFiles& files, const QByteArray& csv,
                           const StringTable& texts) {
    Tables tables(readLoRaPayloadSettings(files.parGen));
    if (const auto error = load(table, files, tables)) return failed(TransferStatus::NotRead, *error);
    const CsvImport imported = importCsv(csv, tables.grid(table));
    if (!imported.ok) return failed(TransferStatus::NotRead, imported.error);
    const CheckResult check =
        table == CsvTable::Snmp ? checkSnmpManager(tables.snmp, texts)
                                : checkLoRaAccess(tables.uplink, tables.downlink, tables.lora.MaxPayloadSize,
                                                  !tables.lora.FPortFixed, texts);
    // Nothing is written when the check fails, so the project file keeps its old rows.
    if (!check.passed) return failed(TransferStatus::Refused, check.message);
    const std::optional<QString> written = table == CsvTable::Snmp
                                               ? saveSnmpManager(files.snmp, tables.snmp)
                                               : saveLoRaAccess(files.lora, tables.uplink, tables.downlink);
    if (written) return failed(TransferStatus::NotWritten, *written);
    TransferResult result;
    // Done still reports the rows that did not fit.
    result.rowsNotLoaded = imported.rowsNotLoaded;
    return result;
}

}  // namespace quorvel::agents
