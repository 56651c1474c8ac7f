#include "ui/HelpKey.h"

#include <QCoreApplication>
#include <QKeyEvent>

namespace quorvel {

HelpKey::HelpKey(Browser& browser, QUrl guide, QObject* parent)
    : QObject(parent), browser_(browser), guide_(std::move(guide)) {
    QCoreApplication::instance()->installEventFilter(this);
}

bool HelpKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier) return false;
    // A held key opens the guide once. The key is taken here, before the window it was meant
    // for (and before the same press reaches the widget inside it).
    if (!key->isAutoRepeat()) browser_.open(guide_);
    return true;
}

}  // namespace quorvel
