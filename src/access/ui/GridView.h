// The grid widget shared by the access tables: a fixed header row with hints, the row number
// column N, declared column widths, hidden columns, the optional Enter walk through the cells
// and the optional fit of a column by double-click on its header. Column N stays in view when the
// grid scrolls sideways (a second view over its left edge shows it), and the first click into a
// pick-only list cell opens its list. Rows and columns are counted as the grid shows them: header
// row 0, data rows 1..R-1, column N 0.
#pragma once

#include <QTableView>

#include "access/AccessGrid.h"
#include "text/StringTable.h"

namespace quorvel {

class GridModel;
class GridDelegate;

// The two options of the Options window the grids follow. They are read at each use, so a change
// made in Options holds for windows created before it.
struct GridOptions {
    const bool* enterWalksCells = nullptr;        // Enter moves to the next cell
    const bool* headerDoubleClickFits = nullptr;  // double-click on a header cell fits the column
};

class GridView final : public QTableView {
    Q_OBJECT
public:
    GridView(GridTable& table, GridOptions options, QWidget* parent = nullptr);

    [[nodiscard]] GridModel* gridModel() const { return model_; }
    [[nodiscard]] GridTable& table() const;

    void setHeaderTexts(const QStringList& titles, const QStringList& hints);
    // Titles and hints of the table's columns from the string table; `hints` receives the hint
    // list (columns 1..C-1 in column order) the window keeps.
    void setHeaderTexts(const StringTable& texts, QStringList& hints);
    // The row of the selected cell (1 when nothing is selected) and selecting a cell.
    [[nodiscard]] int currentGridRow() const;
    [[nodiscard]] int currentGridColumn() const;
    void selectCell(int row, int column);
    // Selects the whole row while keeping it the current row.
    void selectWholeRow(int row);
    // Scrolls to the first row and the first column.
    void scrollToTopLeft();

    // With the option enable_jump_field_tables, Enter moves to the next visible cell of the row,
    // or to column 1 of the next row (row 1 after the last); the key is then consumed (set to 0).
    void Jump_Next_Cell(int& key);
    // With the option Double_Click_Auto_Size, a double-click on a header cell (row 0) fits the
    // column to its contents.
    void Auto_Size_Header_Column(int row, int column);
    // The hint a cell shows: the column's hint on the header row, nothing elsewhere.
    [[nodiscard]] QString GridHint(int row, int column) const;

    // No keyboard search: a typed key never moves to another cell.
    void keyboardSearch(const QString& search) override;
    // A cell scrolled to is never left under column N; scrolling to column N moves only up or down.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    [[nodiscard]] bool isEnter(int key) const { return key == Qt::Key_Return || key == Qt::Key_Enter; }
    // The view of column N over the grid's left edge: its place and its hidden columns.
    void placeRowNumbers();
    void hideRowNumberColumns();

    GridOptions options_;
    GridModel* model_;
    GridDelegate* delegate_;
    QTableView* rowNumbers_;
};

}  // namespace quorvel
