#include "ui/WindowPlacement.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>
#include <algorithm>

namespace quorvel {

namespace {

// Windows that open centred on the screen even though they belong to another window.
constexpr const char* kScreenCentred[] = {"quorvel::TFParGen"};

bool screenCentred(const QWidget* window) {
    return std::any_of(std::begin(kScreenCentred), std::end(kScreenCentred),
                       [window](const char* name) { return window->inherits(name); });
}

// The window `window` belongs to, when it is on screen.
const QWidget* visibleOwner(const QWidget* window) {
    const QWidget* parent = window->parentWidget();
    if (!parent) return nullptr;
    const QWidget* owner = parent->window();
    return owner->isVisible() && !owner->isMinimized() ? owner : nullptr;
}

}  // namespace

WindowPlacement::WindowPlacement(QObject* parent) : QObject(parent) {
    QCoreApplication::instance()->installEventFilter(this);
}

void WindowPlacement::place(QWidget* window) {
    const QWidget* owner = screenCentred(window) ? nullptr : visibleOwner(window);
    const QScreen* screen = owner ? owner->screen() : window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect available = screen->availableGeometry();
    QRect frame = window->frameGeometry();
    frame.moveCenter(owner ? owner->frameGeometry().center() : available.center());
    // Over an owner near the screen's edge the window still opens wholly on the screen, its
    // title bar first when it is taller than the screen.
    frame.moveLeft(std::max(available.left(), std::min(frame.left(), available.right() - frame.width() + 1)));
    frame.moveTop(std::max(available.top(), std::min(frame.top(), available.bottom() - frame.height() + 1)));
    window->move(frame.topLeft());
}

bool WindowPlacement::eventFilter(QObject* watched, QEvent* event) {
    // An opening is a show the program asked for; the window system's own shows (coming back
    // from minimised) leave the window where the user put it.
    if (event->type() == QEvent::Show && !event->spontaneous() && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const Qt::WindowType type = widget->windowType();
        if (widget->isWindow() && (type == Qt::Window || type == Qt::Dialog)) place(widget);
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel
