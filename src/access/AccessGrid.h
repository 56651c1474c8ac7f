// The access tables' grid as plain data: a fixed number of rows of texts, one per column, the
// row operations every table shares (delete, insert, copy and paste through the shared row
// buffer), the end of the table at the first empty key cell, and reading and writing rows as
// the attributes of XML row elements. Rows and columns are counted as the window shows them:
// row 0 is the header, column 0 is the row number N, data cells are rows 1..R-1, columns 1..C-1.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <pugixml.hpp>
#include <vector>

#include "base/CheckResult.h"
#include "base/Xml.h"

namespace quorvel {

class Messages;
class StringTable;

enum class CellKind {
    RowNumber,     // column N: numbers the rows, never stored or edited
    Text,          // free text
    PickList,      // drop-down: only the listed items
    EditableList,  // drop-down with suggestions, free text allowed
    Check,         // "Y" when checked, "N" when not
    Number,        // a whole number from 0 to the column's maximum typed in, or nothing
};

struct GridColumn {
    int titleText = 0;  // string table number of the title
    int hintText = 0;   // string table number of the header hint; 0: none
    CellKind kind = CellKind::Text;
    int width = 40;                   // pixels
    const char* attribute = nullptr;  // attribute in the project file; nullptr for N
    QString missingDefault;           // cell text when a file row lacks the attribute
    QStringList items;                // list items of the drop-down kinds
    const char* fitText = nullptr;    // a typical full cell text the column is made wide enough for
    int maximum = 0;                  // the largest number of a Number column
    bool secret = false;              // shown masked outside its editor (passwords)
};

class GridTable final {
public:
    // `firstNumber` is what column N shows in row 1; `keyColumn` ends the table where it is empty.
    GridTable(std::vector<GridColumn> columns, int dataRows, int firstNumber, int keyColumn);

    [[nodiscard]] int rowCount() const { return dataRows_ + 1; }  // R, header included
    [[nodiscard]] int dataRowCount() const { return dataRows_; }
    [[nodiscard]] int columnCount() const { return static_cast<int>(columns_.size()); }  // C, N included
    [[nodiscard]] int keyColumn() const { return keyColumn_; }
    [[nodiscard]] const GridColumn& column(int c) const { return columns_[static_cast<size_t>(c)]; }
    void setItems(int c, QStringList items) { columns_[static_cast<size_t>(c)].items = std::move(items); }

    // Cells of data rows 1..R-1 and columns 1..C-1. A reference from cell() lasts until the next
    // setCell(), resetRows() or setDataRowCount().
    [[nodiscard]] const QString& cell(int row, int col) const;
    void setCell(int row, int col, QString text);
    // The cells of columns 1..C-1 of a row, in column order.
    [[nodiscard]] QStringList rowTexts(int row) const;
    // What column N shows for a data row.
    [[nodiscard]] QString numberText(int row) const { return QString::number(row - 1 + firstNumber_); }

    // Puts every data row into its reset state: Enable (column 1) "Y", every other cell empty.
    void resetRows();
    // Changes the number of data rows; every row is reset.
    void setDataRowCount(int dataRows);

    // The first row whose key cell is empty after trimming (R when there is none): the table's
    // entries are rows 1 up to, not including, this row.
    [[nodiscard]] int tableEnd() const;
    // Both tables hold the same texts in every cell, stored or in its reset state (tables of the
    // same columns).
    [[nodiscard]] bool sameCells(const GridTable& other) const;
    // A row holds something in a cell that is not a check box (blanks do not count).
    [[nodiscard]] bool rowInUse(int row) const;

private:
    [[nodiscard]] size_t index(int row, int col) const {
        return static_cast<size_t>(row - 1) * static_cast<size_t>(columnCount() - 1) +
               static_cast<size_t>(col - 1);
    }

    std::vector<GridColumn> columns_;
    int dataRows_;
    int firstNumber_;
    int keyColumn_;
    // Rows 1 up to the last row given a text that is not its reset text; the rows below are in
    // their reset state without being stored, so that a new table of hundreds of rows costs nothing.
    std::vector<QString> cells_;
};

// Moves the rows below `row` up one place and empties the last row (check cells included).
void Delete_Grid_Row(GridTable& table, int row);
// Moves `row` and the rows below down one place (the last row's content is lost) and empties
// `row`; its Enable cell becomes "Y" when `set_enable` is set.
void Insert_Grid_Row(GridTable& table, int row, bool set_enable);
// Replaces the buffer with the cells of columns 1..C-1 of `row`.
void Copy_Grid_Row(const GridTable& table, int row, QStringList& buffer);

enum class PasteResult {
    Pasted,
    NothingCopied,  // the buffer was not filled from this grid since the window was shown
    WrongShape,     // the buffer holds a row of a grid with another number of columns
    Declined,       // the row was in use and the user chose not to overwrite it
};
// Writes the buffer into `row`. A row in use is overwritten only when the user says Yes to the
// question asked through `messages`; refusals are returned, not shown.
[[nodiscard]] PasteResult Paste_Grid_Row(GridTable& table, int row, bool copied_here,
                                         const QStringList& buffer, Messages& messages,
                                         const StringTable& texts);
// The error text number of a refused paste (0 when there is nothing to say).
[[nodiscard]] int pasteRefusalText(PasteResult result);

// Which grids of one window filled the shared row buffer since the window was last shown.
// Copying in one grid clears the flags of the window's other grids.
class CopyFlags final {
public:
    explicit CopyFlags(int grids) : flags_(static_cast<size_t>(grids), false) {}
    void copied(int grid);
    void clear();
    [[nodiscard]] bool copiedHere(int grid) const { return flags_[static_cast<size_t>(grid)]; }

private:
    std::vector<bool> flags_;
};

// Fills rows 1, 2, … from the child elements of `list`, by position, reading each column's
// attribute by name (a missing one gives the column's default). Returns how many rows did not fit.
int readGridRows(pugi::xml_node list, GridTable& table);
// Appends one element `rowName` per table entry (rows 1 up to the end of the table), with the
// attributes in column order and the cell texts exactly as they are.
void writeGridRows(pugi::xml_node list, const char* rowName, const GridTable& table);

// The outcome of loading a table file into its grids.
struct TableLoad {
    xml::LoadStatus status = xml::LoadStatus::Missing;
    std::optional<xml::LoadError> error;  // set when the file is not well-formed (grids stay reset)
    int rowsNotLoaded = 0;                // rows beyond the grids' capacity
};

}  // namespace quorvel
