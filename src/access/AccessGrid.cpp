/*
 * Implements the access grid with sparse storage. cells_ holds rows 1 up to the last row given a
 * text other than its reset text, row by row with C-1 cells per row. cell() returns the reset text
 * for anything beyond that. The row operations (delete, insert, paste) work only through cell()
 * and setCell(), so they keep this storage rule without touching cells_. readGridRows and
 * writeGridRows map rows to XML row elements by position, and writing stops at tableEnd().
 */
#include "access/AccessGrid.h"

#include <algorithm>

#include <utility>

#include "base/Conversions.h"
#include "base/Platform.h"
#include "base/Xml.h"
#include "text/StringTable.h"

namespace quorvel {

namespace {
// resetText gives "Y" for this column in any table, whatever its kind; every other column resets
// to empty.
constexpr int kEnableColumn = 1;

// The text of a cell of a row in its reset state: "Y" in Enable, empty elsewhere.
const QString& resetText(int col) {
    // Static locals, so the returned reference stays valid after the call.
    static const QString kYes = QStringLiteral("Y");
    static const QString kEmpty;
    return col == kEnableColumn ? kYes : kEmpty;
}
}  // namespace

GridTable::GridTable(std::vector<GridColumn> columns, int dataRows, int firstNumber, int keyColumn)
    : columns_(std::move(columns)), dataRows_(dataRows), firstNumber_(firstNumber), keyColumn_(keyColumn) {
    setDataRowCount(dataRows);
}

QStringList GridTable::rowTexts(int row) const {
    QStringList texts;
    texts.reserve(columnCount() - 1);
    for (int c = 1; c < columnCount(); ++c) texts << cell(row, c);
    return texts;
}

const QString& GridTable::cell(int row, int col) const {
    const size_t at = index(row, col);
    // A cell past the stored area reads as its reset text, so reading never grows the storage.
    return at < cells_.size() ? cells_[at] : resetText(col);
}

void GridTable::setCell(int row, int col, QString text) {
    const size_t at = index(row, col);
    if (at >= cells_.size()) {
        // Writing a reset text into an unstored row changes nothing visible, so the storage is not
        // grown.
        if (text == resetText(col)) return;
        // Stores the rows up to this one, the new ones in their reset state.
        const size_t width = static_cast<size_t>(columnCount() - 1);
        const size_t stored = cells_.size();
        // This only grows the vector, to whole rows through `row`. With width 9 and nothing
        // stored, setCell(3, 2, "5") resizes to 27 cells, the loop sets cells 0, 9 and 18 to "Y",
        // and the text lands at index 19.
        cells_.resize(static_cast<size_t>(row) * width);
        for (size_t first = stored; first < cells_.size(); first += width) {
            // New QStrings are already empty, so only the Enable cell of each new row needs its
            // reset "Y".
            cells_[first + kEnableColumn - 1] = resetText(kEnableColumn);
        }
    }
    cells_[at] = std::move(text);
}

// Clearing the storage resets every row, because unstored rows read as their reset texts.
void GridTable::resetRows() { cells_.clear(); }

bool GridTable::sameCells(const GridTable& other) const {
    if (columnCount() != other.columnCount()) return false;
    // One table may store rows the other leaves unstored in their reset state.
    const size_t width = static_cast<size_t>(columnCount() - 1);
    // Walking the longer storage covers every cell either table stored; beyond both, every cell
    // reads its reset text in both tables.
    const size_t stored = std::max(cells_.size(), other.cells_.size());
    for (size_t at = 0; at < stored; ++at) {
        // Turns the flat index back into a cell: index 10 with width 9 is row 2, column 2.
        const int row = static_cast<int>(at / width) + 1;
        const int col = static_cast<int>(at % width) + 1;
        if (cell(row, col) != other.cell(row, col)) return false;
    }
    return true;
}

void GridTable::setDataRowCount(int dataRows) {
    // resetRows clears all storage, so no stored cells are left beyond a smaller row count.
    dataRows_ = dataRows;
    resetRows();
}

int GridTable::tableEnd() const {
    for (int r = 1; r < rowCount(); ++r) {
        // A key of blanks only also ends the table, and rows below it are not entries even when
        // they hold texts.
        if (trimText(cell(r, keyColumn_)).isEmpty()) return r;
    }
    return rowCount();
}

bool GridTable::rowInUse(int row) const {
    for (int c = 1; c < columnCount(); ++c) {
        // Check cells are skipped, because a reset row already holds "Y" in Enable and would
        // otherwise always count as in use.
        if (column(c).kind != CellKind::Check && !trimText(cell(row, c)).isEmpty()) return true;
    }
    return false;
}

void Delete_Grid_Row(GridTable& table, int row) {
    const int last = table.rowCount() - 1;
    // Copies top down, each row taking the one below it, so every source row is read before it is
    // overwritten.
    for (int k = row; k < last; ++k) {
        for (int c = 1; c < table.columnCount(); ++c) table.setCell(k, c, table.cell(k + 1, c));
    }
    // The last row is emptied fully, Enable included, not put back to its reset "Y".
    for (int c = 1; c < table.columnCount(); ++c) table.setCell(last, c, QString());
}

void Insert_Grid_Row(GridTable& table, int row, bool set_enable) {
    // Copies bottom up from the second-to-last row, so each row moves down before it is
    // overwritten; the last row's old texts are dropped.
    for (int k = table.rowCount() - 2; k >= row; --k) {
        for (int c = 1; c < table.columnCount(); ++c) table.setCell(k + 1, c, table.cell(k, c));
    }
    for (int c = 1; c < table.columnCount(); ++c) table.setCell(row, c, QString());
    if (set_enable) table.setCell(row, kEnableColumn, QStringLiteral("Y"));
}

void Copy_Grid_Row(const GridTable& table, int row, QStringList& buffer) { buffer = table.rowTexts(row); }

PasteResult Paste_Grid_Row(GridTable& table, int row, bool copied_here, const QStringList& buffer,
                           Messages& messages, const StringTable& texts) {
    if (!copied_here) return PasteResult::NothingCopied;
    // The buffer must hold exactly C-1 texts, for example 9 for the LoRaWAN uplink grid; otherwise
    // nothing is asked or written.
    if (buffer.size() != table.columnCount() - 1) return PasteResult::WrongShape;
    // The question is asked only when the row is in use; a No leaves the row untouched.
    if (table.rowInUse(row) && !messages.question(texts[1100])) return PasteResult::Declined;
    for (int c = 1; c < table.columnCount(); ++c) table.setCell(row, c, buffer[c - 1]);
    return PasteResult::Pasted;
}

int pasteRefusalText(PasteResult result) {
    switch (result) {
        case PasteResult::NothingCopied:
            return 1102;
        case PasteResult::WrongShape:
            return 1101;
        case PasteResult::Pasted:
        case PasteResult::Declined:
            break;
    }
    // Pasted and Declined need no refusal text.
    return 0;
}

void CopyFlags::copied(int grid) {
    // Clearing first leaves at most one grid flagged at a time.
    clear();
    flags_[static_cast<size_t>(grid)] = true;
}

void CopyFlags::clear() { std::fill(flags_.begin(), flags_.end(), false); }

int readGridRows(pugi::xml_node list, GridTable& table) {
    const std::vector<pugi::xml_node> rows = xml::elements(list);
    // Row elements beyond the grid's data rows are counted, not read: 300 elements into a 256-row
    // grid fill 256 rows and return 44.
    const int fit = std::min(static_cast<int>(rows.size()), table.dataRowCount());
    for (int i = 0; i < fit; ++i) {
        for (int c = 1; c < table.columnCount(); ++c) {
            const GridColumn& column = table.column(c);
            if (const auto value = xml::attribute(rows[static_cast<size_t>(i)], column.attribute)) {
                table.setCell(i + 1, c, *value);
            } else if (!column.missingDefault.isNull()) {
                table.setCell(i + 1, c, column.missingDefault);
            }
        }
    }
    return static_cast<int>(rows.size()) - fit;
}

void writeGridRows(pugi::xml_node list, const char* rowName, const GridTable& table) {
    // Only the entries are written, so any rows after the first empty key cell are lost on save.
    const int end = table.tableEnd();
    for (int r = 1; r < end; ++r) {
        pugi::xml_node element = list.append_child(rowName);
        // Column 0 is skipped; it has no attribute.
        for (int c = 1; c < table.columnCount(); ++c) {
            xml::appendAttribute(element, table.column(c).attribute, table.cell(r, c));
        }
    }
}

}  // namespace quorvel
