// Controls at the positions the windows are laid out with: one way to create a named child, a
// dialog button or a label, and the sizes every dialog shares.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QTextDocument>

namespace quorvel {

// Height of the white title band at the top of every dialog.
inline constexpr int kTitleBandHeight = 69;
// OK, Cancel and the other buttons of a dialog's button row.
inline constexpr QSize kDialogButtonSize{110, 28};

// A child widget with its objectName (the control's specified name) at `geometry`.
template <typename W>
W* makeChild(QWidget* parent, const char* name, const QRect& geometry) {
    auto* widget = new W(parent);
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A push button that never becomes the default button: Enter in a field does not press it.
inline QPushButton* makeButton(QWidget* parent, const char* name, const QRect& geometry) {
    auto* button = makeChild<QPushButton>(parent, name, geometry);
    button->setAutoDefault(false);
    return button;
}

// A dialog button of the shared size with its top-left corner at `at`.
inline QPushButton* makeDialogButton(QWidget* parent, const char* name, QPoint at) {
    return makeButton(parent, name, QRect(at, kDialogButtonSize));
}

// A label at `at` sized to its text (bold when asked).
inline QLabel* makeLabel(QWidget* parent, const char* name, QPoint at, const QString& text = {},
                         bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }
    label->move(at);
    if (!text.isEmpty()) label->adjustSize();
    return label;
}

// Shows `text` in `label` as far as the label's width allows, ending in "…" when cut; the whole
// text is then the label's tooltip, shown as written (never read as markup).
inline void setElidedText(QLabel* label, const QString& text) {
    const QString shown = label->fontMetrics().elidedText(text, Qt::ElideRight, label->width());
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpacePre));
}

}  // namespace quorvel
