/*
 * Adapts a GridTable to Qt's table model: model row r is table row r + 1, column 0 is the
 * read-only row number, and edits go straight into the shared table. tableEnd_ caches
 * table_.tableEnd() and is reset to -1 by every dataChanged and modelReset, so the dimmed look of
 * rows past the end follows the edits. The row operations call the table functions, then announce
 * the rows that may have changed.
 */
#include "access/ui/GridModel.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

namespace quorvel {

GridModel::GridModel(GridTable& table, QObject* parent) : QAbstractTableModel(parent), table_(table) {
    // Any change may move the end of the table.
    connect(this, &QAbstractItemModel::dataChanged, this, [this] { tableEnd_ = -1; });
    connect(this, &QAbstractItemModel::modelReset, this, [this] { tableEnd_ = -1; });
}

int GridModel::tableEnd() const {
    // -1 marks the end as unknown; it is computed on first use after a change.
    if (tableEnd_ < 0) tableEnd_ = table_.tableEnd();
    return tableEnd_;
}

bool GridModel::beyondEnd(int row) const { return row >= tableEnd(); }

// One bullet per character shows the length but not the content.
QString GridModel::masked(const QString& text) { return QString(text.size(), QChar(0x2022)); }

void GridModel::setHeaderTexts(const QStringList& titles, const QStringList& hints) {
    titles_ = titles;
    hints_ = hints;
    emit headerDataChanged(Qt::Horizontal, 0, table_.columnCount() - 1);
}

QString GridModel::cellHint(int row, int column) const {
    // Hints exist only for the header (row 0) and columns 1 to hints_.size(); hints_[0] belongs to
    // column 1, so column 0 has none.
    if (row != 0 || column < 1 || column > hints_.size()) return {};
    return hints_[column - 1];
}

void GridModel::rowsChangedFrom(int first) {
    if (rowCount() == 0) return;
    // first is a table row, clamped to 1..rowCount and shifted to a model row. Everything after it
    // is announced because insert and delete shift all later rows. Example: a change at row 5 of
    // 512 announces model rows 4 to 511.
    emit dataChanged(index(std::clamp(first, 1, rowCount()) - 1, 0),
                     index(rowCount() - 1, columnCount() - 1));
}

void GridModel::cellsChanged() { rowsChangedFrom(1); }

void GridModel::insertGridRow(int row) {
    Insert_Grid_Row(table_, row, true);
    rowsChangedFrom(row);
}

void GridModel::deleteGridRow(int row) {
    Delete_Grid_Row(table_, row);
    rowsChangedFrom(row);
}

PasteResult GridModel::pasteGridRow(int row, bool copiedHere, const QStringList& rowBuffer,
                                    Messages& messages, const StringTable& texts) {
    const PasteResult result = Paste_Grid_Row(table_, row, copiedHere, rowBuffer, messages, texts);
    // Only a paste that took place into an existing row is announced.
    if (result == PasteResult::Pasted && row >= 1 && row <= rowCount()) {
        emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
    }
    return result;
}

int GridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.dataRowCount();
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row() + 1;
    const int col = index.column();
    const CellKind kind = table_.column(col).kind;
    switch (role) {
        case Qt::DisplayRole:
            if (kind == CellKind::Check) return {};  // the delegate draws the box
            // Secret columns are masked only for display; EditRole still gives the editor the
            // clear text.
            if (table_.column(col).secret) return masked(table_.cell(row, col));
            [[fallthrough]];
        case Qt::EditRole:
            return col == 0 ? table_.numberText(row) : table_.cell(row, col);
        case Qt::TextAlignmentRole:
            if (col == 0) return QVariant::fromValue(Qt::AlignCenter);
            return {};
        case Qt::BackgroundRole:
            // Column N looks like the fixed header.
            if (col == 0) return QBrush(QColor(236, 236, 236));
            return {};
        case Qt::ForegroundRole:
            if (beyondEnd(row)) return QBrush(QColor(150, 150, 150));
            return {};
        default:
            return {};
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || index.column() == 0) return false;
    const QString text = value.toString();
    const int row = index.row() + 1;
    // An unchanged text returns true without a signal, so the cached end also survives.
    if (table_.cell(row, index.column()) == text) return true;
    // Read before setCell, while the cache still holds the old end.
    const int endBefore = tableEnd();
    table_.setCell(row, index.column(), text);
    emit dataChanged(index, index);
    // A key cell filled or emptied moves the end of the table: the rows between change their look.
    if (index.column() == table_.keyColumn() && tableEnd() != endBefore) {
        // Repaints the rows between the old and the new end, capped at rowCount. Example: an end
        // moving from 5 to 8 announces model rows 4 to 7.
        const int first = std::min(endBefore, tableEnd());
        const int last = std::min(std::max(endBefore, tableEnd()), rowCount());
        emit dataChanged(this->index(first - 1, 0), this->index(last - 1, columnCount() - 1));
    }
    return true;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    // Column 0 is not editable, matching setData's refusal of it.
    if (index.column() == 0) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return QAbstractTableModel::headerData(section, orientation, role);
    // Titles are indexed by section directly, so titles_[0] is column 0's, while hints are shifted
    // by one through cellHint.
    if (role == Qt::DisplayRole && section < titles_.size()) return titles_[section];
    if (role == Qt::ToolTipRole) {
        const QString hint = cellHint(0, section);
        return hint.isEmpty() ? QVariant() : QVariant(hint);
    }
    return {};
}

}  // namespace quorvel
