// A table of a configuration's project files to and from CSV, for quorvel-cli: export reads the
// table file as the window loads it; import replaces the table's rows, runs the check the
// window's OK runs and writes the file only when it passes (the other LoRaWAN grid is kept).
#pragma once

#include <QByteArray>
#include <QString>

#include "agents/TableCsv.h"

namespace quorvel {
class StringTable;
}

namespace quorvel::agents {

// Where a configuration keeps the tables.
struct TableFiles {
    QString parGen;  // gives the LoRaWAN port mode and payload limit
    QString lora;
    QString snmp;
};

enum class TransferStatus {
    Done,
    Refused,     // import: the check failed (message is its first failing message); nothing written
    NotRead,     // a project file or the CSV file cannot be read (message says why)
    NotWritten,  // the project file could not be written (message says why)
};

struct TransferResult {
    TransferStatus status = TransferStatus::Done;
    QString message;
    QByteArray csv;         // export: the file
    int rowsNotLoaded = 0;  // import: rows beyond the table's capacity
};

[[nodiscard]] TransferResult exportTable(CsvTable table, const TableFiles& files);
[[nodiscard]] TransferResult importTable(CsvTable table, const TableFiles& files, const QByteArray& csv,
                                         const StringTable& texts);

}  // namespace quorvel::agents
