/*
 * Converts access-table grids to CSV and back, using libcsv both to write quoted fields and to
 * parse. Export writes the mark, a header of column attribute names and each row's cells; import
 * picks the separator from the header line, parses through libcsv's callbacks into Records, maps
 * header names to table columns, then rebuilds the rows as XML row elements and hands them to the
 * grid's file reader after resetting the table.
 */
#include "agents/TableCsv.h"

#include <csv.h>
#include <QStringList>
#include <algorithm>
#include <pugixml.hpp>
#include <vector>

#include "access/AccessGrid.h"
#include "base/Xml.h"

namespace quorvel::agents {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

struct TableName {
    const char* name;
    CsvTable table;
};
constexpr TableName kTableNames[] = {
    {"snmp", CsvTable::Snmp}, {"uplink", CsvTable::Uplink}, {"downlink", CsvTable::Downlink}};

}  // namespace

QByteArray csvField(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const bool quote = utf8.contains(',') || utf8.contains(';') || utf8.contains('\t') ||
                       utf8.contains('"') || utf8.contains('\n') || utf8.contains('\r') ||
                       (!utf8.isEmpty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quote) return utf8;
    // The worst case doubles every byte (all quotes) and adds the two enclosing quotes, so 2n+2 is
    // enough; the buffer is then cut to the length csv_write reports. Example: a"b (3 bytes)
    // becomes "a""b" (6 bytes).
    QByteArray out(utf8.size() * 2 + 2, Qt::Uninitialized);
    out.resize(static_cast<qsizetype>(csv_write(out.data(), static_cast<size_t>(out.size()), utf8.constData(),
                                                static_cast<size_t>(utf8.size()))));
    return out;
}

namespace {

// The separator of the file: the one of comma, semicolon and tab seen most in the header line.
unsigned char separatorOf(const QByteArray& data) {
    // Without a newline indexOf gives -1 and left takes the whole text. Only a strictly larger
    // count replaces the choice, so ties go to the earlier of comma, semicolon and tab, and a
    // header with none gives comma; "a;b,c;d" gives semicolon.
    const QByteArray header = data.left(data.indexOf('\n'));
    constexpr char kSeparators[] = {',', ';', '\t'};
    char best = ',';
    qsizetype bestCount = 0;
    for (const char c : kSeparators) {
        if (header.count(c) > bestCount) {
            best = c;
            bestCount = header.count(c);
        }
    }
    return static_cast<unsigned char>(best);
}

struct Records {
    std::vector<std::vector<QString>> rows;
    std::vector<QString> current;
};

void onField(void* field, size_t length, void* data) {
    static_cast<Records*>(data)->current.push_back(
        QString::fromUtf8(static_cast<const char*>(field), static_cast<qsizetype>(length)));
}
void onRowEnd(int, void* data) {
    auto* records = static_cast<Records*>(data);
    // The row's fields move into rows; clear leaves current defined-empty for the next row after
    // the move.
    records->rows.push_back(std::move(records->current));
    records->current.clear();
}
// Blanks are data: a cell keeps them as typed.
int noSpace(unsigned char) { return 0; }

}  // namespace

std::optional<std::vector<std::vector<QString>>> parseDelimited(const QByteArray& data,
                                                                unsigned char separator) {
    csv_parser parser;
    // CSV_STRICT makes malformed quoting fail the parse, and CSV_STRICT_FINI makes csv_fini fail
    // on a quote still open at the end.
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) return std::nullopt;
    csv_set_delim(&parser, separator);
    csv_set_space_func(&parser, noSpace);
    Records records;
    const size_t parsed =
        csv_parse(&parser, data.constData(), static_cast<size_t>(data.size()), onField, onRowEnd, &records);
    // Success needs every byte consumed and the last, unterminated row flushed by csv_fini; the
    // parser is freed either way before the result is judged.
    const bool finished =
        parsed == static_cast<size_t>(data.size()) && csv_fini(&parser, onField, onRowEnd, &records) == 0;
    csv_free(&parser);
    if (!finished) return std::nullopt;
    return std::move(records.rows);
}

std::optional<CsvTable> csvTableNamed(const QString& name) {
    for (const TableName& t : kTableNames) {
        // Exact, case-sensitive match.
        if (name == QLatin1String(t.name)) return t.table;
    }
    return std::nullopt;
}

QByteArray exportCsv(const GridTable& table) {
    QByteArray out = kBom;
    const auto line = [&out](const QList<QByteArray>& fields) { out += fields.join(',') + "\r\n"; };
    QList<QByteArray> header;
    // Column 0 is not exported; header names are written as they are, not passed through csvField.
    for (int c = 1; c < table.columnCount(); ++c) header << QByteArray(table.column(c).attribute);
    line(header);
    const int end = table.tableEnd();
    for (int r = 1; r < end; ++r) {
        QList<QByteArray> fields;
        for (int c = 1; c < table.columnCount(); ++c) fields << csvField(table.cell(r, c));
        line(fields);
    }
    return out;
}

CsvImport importCsv(const QByteArray& file, GridTable& table) {
    // The mark is stripped before parsing, so the first header name can match a column without it.
    const QByteArray data = file.startsWith(kBom) ? file.mid(kBom.size()) : file;
    CsvImport result;
    const auto parsed = parseDelimited(data, separatorOf(data));
    if (!parsed) {
        result.error = QStringLiteral("the quotes of the file do not match");
        return result;
    }
    Records records{*parsed, {}};
    if (records.rows.empty()) {
        result.error = QStringLiteral("the file has no header line");
        return result;
    }
    // The table column of each file column (0: not a column of this table, or a repeat).
    const std::vector<QString>& header = records.rows.front();
    std::vector<int> columnOf(header.size(), 0);
    std::vector<bool> taken(static_cast<size_t>(table.columnCount()), false);
    // Each table column is taken by the first header naming it, after trimming; a later repeat
    // keeps 0 and its fields are dropped.
    for (size_t i = 0; i < header.size(); ++i) {
        for (int c = 1; c < table.columnCount(); ++c) {
            if (!taken[static_cast<size_t>(c)] &&
                header[i].trimmed() == QLatin1String(table.column(c).attribute)) {
                columnOf[i] = c;
                taken[static_cast<size_t>(c)] = true;
            }
        }
    }
    if (std::ranges::none_of(columnOf, [](int c) { return c != 0; })) {
        result.error = QStringLiteral("the header line names no column of the table");
        return result;
    }
    // The rows become row elements of a table file, read by the table's own file reader.
    pugi::xml_document doc;
    pugi::xml_node list = doc.append_child("rows");
    for (size_t r = 1; r < records.rows.size(); ++r) {
        pugi::xml_node row = list.append_child("row");
        const std::vector<QString>& fields = records.rows[r];
        // Fields past the header's width are ignored; a short record just lacks attributes, which
        // the reader fills with its defaults.
        for (size_t i = 0; i < fields.size() && i < columnOf.size(); ++i) {
            if (columnOf[i] != 0) xml::appendAttribute(row, table.column(columnOf[i]).attribute, fields[i]);
        }
    }
    table.resetRows();
    result.rowsNotLoaded = readGridRows(list, table);
    // Records minus the header line, minus those the table had no room for.
    result.rowsRead = static_cast<int>(records.rows.size()) - 1 - result.rowsNotLoaded;
    result.ok = true;
    return result;
}

}  // namespace quorvel::agents
