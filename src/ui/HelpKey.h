// F1 in any window of the program opens the user guide in the browser. One filter on the whole
// application, so every window, dialog and message box has the key without code of its own.
#pragma once

#include <QObject>
#include <QUrl>

#include "base/Platform.h"

namespace quorvel {

class HelpKey final : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application; it is removed again when it is destroyed.
    HelpKey(Browser& browser, QUrl guide, QObject* parent = nullptr);
    [[nodiscard]] const QUrl& guide() const { return guide_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Browser& browser_;
    QUrl guide_;
};

}  // namespace quorvel
