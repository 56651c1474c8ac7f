// CSV files of the access tables (SNMP manager, LoRaWAN uplink, LoRaWAN downlink) for
// spreadsheets: the header row is the table file's attribute names, fields are quoted as RFC 4180
// says. Export writes UTF-8 with a byte-order mark and the rows up to the end of the table;
// import takes comma, semicolon or tab (seen in the header line), with or without the mark,
// columns in any order, ignores unknown columns and gives missing ones the file reader's defaults.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace quorvel {
class GridTable;
}

namespace quorvel::agents {

enum class CsvTable { Snmp, Uplink, Downlink };

// "snmp", "uplink" or "downlink".
[[nodiscard]] std::optional<CsvTable> csvTableNamed(const QString& name);

[[nodiscard]] QByteArray exportCsv(const GridTable& table);

// One field as written: quoted (quotes doubled) when it holds a separator, a quote, a line break
// or blanks at an end.
[[nodiscard]] QByteArray csvField(const QString& text);
// The records of delimited text (UTF-8); nullopt when its quotes are unbalanced.
[[nodiscard]] std::optional<std::vector<std::vector<QString>>> parseDelimited(const QByteArray& data,
                                                                              unsigned char separator);

struct CsvImport {
    bool ok = false;
    QString error;          // when not ok: why the file cannot be read
    int rowsRead = 0;       // rows put into the table
    int rowsNotLoaded = 0;  // rows beyond the table's capacity
};
// Resets the table and fills it from the file's rows, as the table's file reader would.
[[nodiscard]] CsvImport importCsv(const QByteArray& data, GridTable& table);

}  // namespace quorvel::agents
