/*
 * Shows a note window that the user cannot close or key away, and runs the updater behind it.
 * runUpdater centres the note over the parent's window, paints it once, sets a busy override
 * cursor, then blocks in the launcher's startAndWait until the program ends or the limit passes.
 * Afterwards it restores the cursor, hides the note and returns the launcher's outcome unchanged.
 */
#include "update/ui/UpdaterProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <algorithm>

#include "text/StringTable.h"

namespace quorvel {

// Custom hints with only the title hint give a title bar without close, minimise or maximise
// buttons.
UpdaterNote::UpdaterNote(const StringTable& texts, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("UpdaterNote"));
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(texts.text(1002));

    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setAutoFillBackground(true);
    QPalette pal = frame->palette();
    pal.setColor(QPalette::Window, Qt::white);
    frame->setPalette(pal);
    auto* label = new QLabel(texts.text(1039), frame);
    label->setObjectName(QStringLiteral("L_Updater_Running"));
    label->setAlignment(Qt::AlignCenter);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    // An endless bar: it moves for as long as the windows are kept painting during the wait.
    auto* bar = new QProgressBar(frame);
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(12);

    auto* inner = new QVBoxLayout(frame);
    inner->setContentsMargins(24, 16, 24, 16);
    inner->setSpacing(10);
    inner->addWidget(label);
    inner->addWidget(bar);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    const QSize hint = sizeHint();
    // The width is at least 380 so a short text still gives a wide note; the height follows the
    // layout.
    setFixedSize(std::max(hint.width(), 380), hint.height());
    setCursor(Qt::BusyCursor);
}

// Every close request is refused; only the hide() in runUpdater takes the note away.
void UpdaterNote::closeEvent(QCloseEvent* event) { event->ignore(); }

// Accepting each key keeps Escape and the rest from reaching the parent.
void UpdaterNote::keyPressEvent(QKeyEvent* event) { event->accept(); }

Launcher::Outcome runUpdater(Launcher& launcher, const StringTable& texts, QWidget* parent,
                             const QString& program, std::chrono::milliseconds limit) {
    UpdaterNote note(texts, parent);
    if (parent) {
        // Example: a window centred at (500, 400) and a 380×100 note put the note at (310, 350).
        const QPoint centre = parent->window()->geometry().center();
        note.move(centre - QPoint(note.width() / 2, note.height() / 2));
    }
    note.show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QCoreApplication::processEvents();  // paint the note before the wait begins
    const Launcher::Outcome outcome = launcher.startAndWait(program, limit);
    // Pairs with the setOverrideCursor above, so each call leaves the cursor stack as it found it.
    QApplication::restoreOverrideCursor();
    note.hide();
    return outcome;
}

}  // namespace quorvel
