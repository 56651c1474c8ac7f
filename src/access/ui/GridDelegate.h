// The one delegate of the access-table grids: it picks a cell's editor by its column's kind
// (line edit, pick-only list, editable list, number field) and creates it only while the cell
// is edited.
// Check-box cells get no editor: the delegate draws the box and a click or Space toggles the
// text between "Y" and "N".
#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

#include <utility>

#include "access/AccessGrid.h"

namespace quorvel {

class GridDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    GridDelegate(const GridTable& table, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

    // The text a check cell holds after a toggle: "N" from "Y", "Y" from anything else.
    [[nodiscard]] static QString toggledCheckText(const QString& text);
    // The list editor created last, once (nullptr when none was created since).
    [[nodiscard]] QWidget* takeNewList() { return std::exchange(newList_, nullptr).data(); }

protected:
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

private:
    [[nodiscard]] CellKind kindOf(const QModelIndex& index) const {
        return table_.column(index.column()).kind;
    }

    const GridTable& table_;
    mutable QPointer<QWidget> newList_;  // takeNewList
};

}  // namespace quorvel
