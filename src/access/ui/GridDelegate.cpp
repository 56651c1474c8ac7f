/*
 * Supplies editors and check-box behaviour for the grid cells by looking up each column's CellKind
 * in the shared GridTable. createEditor builds a combo box for list columns, remembered for
 * takeNewList, a line edit with NumberValidator for number columns, and nothing for row-number and
 * check cells. setEditorData and setModelData move text between the combo and the model through
 * EditRole. Check cells are drawn in paint and toggled in editorEvent through the model's setData,
 * so they never open an editor.
 */
#include "access/ui/GridDelegate.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>

#include "access/ui/GridModel.h"

namespace quorvel {

namespace {

// Whole numbers from 0 to a maximum, or nothing: a digit that would leave the range, or any
// other character, is refused as it is typed or pasted.
class NumberValidator final : public QValidator {
public:
    NumberValidator(int maximum, QObject* parent) : QValidator(parent), maximum_(maximum) {}
    State validate(QString& input, int& /*pos*/) const override {
        // An empty text is accepted so a number cell can be cleared.
        if (input.isEmpty()) return Acceptable;
        constexpr int kMostDigits = 9;  // far above any maximum, below the int limit
        if (input.size() > kMostDigits) return Invalid;
        for (const QChar ch : input) {
            if (ch < u'0' || ch > u'9') return Invalid;
        }
        // At most nine digits, the largest being 999999999, always fits in int. Leading zeros
        // pass: with maximum 1440, "0144" is accepted as 144 while "1441" is refused.
        return input.toInt() <= maximum_ ? Acceptable : Invalid;
    }

private:
    int maximum_;
};

}  // namespace

GridDelegate::GridDelegate(const GridTable& table, QObject* parent)
    : QStyledItemDelegate(parent), table_(table) {}

QString GridDelegate::toggledCheckText(const QString& text) {
    // Anything but an exact "Y", including an empty text or "y", toggles to "Y".
    return text == QLatin1String("Y") ? QStringLiteral("N") : QStringLiteral("Y");
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    switch (kindOf(index)) {
        case CellKind::RowNumber:
        case CellKind::Check:
            return nullptr;
        case CellKind::PickList:
        case CellKind::EditableList: {
            auto* combo = new QComboBox(parent);
            // Both list kinds use the combo; only EditableList accepts typed text.
            combo->setEditable(kindOf(index) == CellKind::EditableList);
            combo->addItems(table_.column(index.column()).items);
            combo->setMaxVisibleItems(16);
            // newList_ is a QPointer, so a combo destroyed before takeNewList reads as null.
            newList_ = combo;
            return combo;
        }
        case CellKind::Number: {
            auto* edit = new QLineEdit(parent);
            edit->setFrame(false);
            // The validator is parented to the edit and goes with it; its upper bound is the
            // column's maximum.
            edit->setValidator(new NumberValidator(table_.column(index.column()).maximum, edit));
            return edit;
        }
        case CellKind::Text:
            break;
    }
    // Text cells fall through to the default editor.
    return QStyledItemDelegate::createEditor(parent, option, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        if (combo->isEditable()) {
            // findText gives -1 for a text that is not an item; setEditText then puts the text
            // back, so an editable list shows it anyway.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
            combo->setEditText(text);
        } else {
            // A text that is not an item leaves the index at -1, and setModelData then leaves the
            // cell untouched.
            combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly));
        }
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // A pick-only list without a chosen item leaves the cell as it was (a text read from a
        // file that is not one of the items stays).
        if (combo->isEditable() || combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    if (kindOf(index) != CellKind::Check) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Background and selection as for any cell, then the box in the middle.
    QStyleOptionViewItem cellOption = option;
    initStyleOption(&cellOption, index);
    // The view's own style is used when there is a view, so the box matches the grid.
    QStyle* style = cellOption.widget ? cellOption.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &cellOption, painter, cellOption.widget);

    // Past the end of the table the box is drawn dimmed like the texts.
    QStyleOptionButton box;
    const auto* model = qobject_cast<const GridModel*>(index.model());
    // beyondEnd counts table rows from 1, hence the +1; leaving out State_Enabled draws the box
    // dimmed.
    box.state = model && model->beyondEnd(index.row() + 1) ? QStyle::State_None : QStyle::State_Enabled;
    box.state |=
        index.data(Qt::EditRole).toString() == QLatin1String("Y") ? QStyle::State_On : QStyle::State_Off;
    const QRect indicator = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, cellOption.widget);
    box.rect =
        QRect(option.rect.center() - QPoint(indicator.width() / 2, indicator.height() / 2), indicator.size());
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, cellOption.widget);
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (kindOf(index) != CellKind::Check)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    bool toggle = false;
    switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The release must fall inside the cell, so a press dragged out of it does not toggle.
            toggle = mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
            break;
        }
        case QEvent::MouseButtonDblClick:
            // Returning true keeps the view from handling the double-click itself.
            return true;  // each click toggles once, on its release
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
            break;
        }
        default:
            break;
    }
    // Returning false lets the view handle every event that does not toggle.
    if (!toggle) return false;
    return model->setData(index, toggledCheckText(index.data(Qt::EditRole).toString()), Qt::EditRole);
}

}  // namespace quorvel
