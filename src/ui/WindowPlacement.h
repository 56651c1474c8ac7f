// Where windows appear when they open: a dialog centred over the window it belongs to, a window
// of its own (the main window, a dialog whose owner is hidden) centred on its screen. One filter
// on the whole application, so every window and message box is placed without code of its own.
#pragma once

#include <QObject>

class QWidget;

namespace quorvel {

class WindowPlacement final : public QObject {
    Q_OBJECT
public:
    // Installs itself on the application; it is removed again when it is destroyed.
    explicit WindowPlacement(QObject* parent = nullptr);

    // Moves `window` to where it opens: over its owner, or on its screen (see above). Windows
    // that always open centred on the screen are named in WindowPlacement.cpp.
    static void place(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace quorvel
