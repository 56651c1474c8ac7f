// The item model every access-table grid shows: an adapter over a GridTable. Model row i is
// table row i+1 (the header row is the view's header); column 0 is the row number N. Rows after
// the end of the table (which are not saved) are drawn dimmed; secret cells show a mask, while
// their editor and every copy get the real text.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include "access/AccessGrid.h"

namespace quorvel {

class GridModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(GridTable& table, QObject* parent = nullptr);

    [[nodiscard]] GridTable& table() { return table_; }
    [[nodiscard]] const GridTable& table() const { return table_; }

    // Column titles and the header hints (one hint per column 1..C-1, in column order).
    void setHeaderTexts(const QStringList& titles, const QStringList& hints);
    // The hint of a cell: the column's hint on the header row (row 0) for columns 1..C-1,
    // nothing elsewhere. Rows and columns are the grid's, the header being row 0.
    [[nodiscard]] QString cellHint(int row, int column) const;

    // The row operations of the grids, applied to the table with the views told what changed.
    // Rows keep their number (the table has a fixed number of rows): an insert or delete changes
    // the texts of the rows from `row` to the end.
    void insertGridRow(int row);
    void deleteGridRow(int row);
    [[nodiscard]] PasteResult pasteGridRow(int row, bool copiedHere, const QStringList& rowBuffer,
                                           Messages& messages, const StringTable& texts);
    // Cell texts changed by someone else (a test, a load into a table of the same size).
    void cellsChanged();
    // A grid row lies after the end of the table: it is neither checked nor saved.
    [[nodiscard]] bool beyondEnd(int row) const;
    // What a secret cell shows in place of its text.
    [[nodiscard]] static QString masked(const QString& text);

    // While a Reset lives the views know the whole table is changing: rows, cells or both
    // (a reset, a new number of rows, a load).
    class Reset final {
    public:
        explicit Reset(GridModel& model) : model_(model) { model_.beginResetModel(); }
        ~Reset() { model_.endResetModel(); }
        Reset(const Reset&) = delete;
        Reset& operator=(const Reset&) = delete;

    private:
        GridModel& model_;
    };

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Rows `first`..end (grid numbering) changed their texts.
    void rowsChangedFrom(int first);

    [[nodiscard]] int tableEnd() const;

    GridTable& table_;
    mutable int tableEnd_ = -1;  // the table's end while no cell changes; -1: not known
    QStringList titles_;
    QStringList hints_;
};

}  // namespace quorvel
