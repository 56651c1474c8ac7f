/*
 * Shows a note that cannot be closed while the external updater runs, then restores the cursor and
 * hides the note when the wait returns.
 */
#include "update/UpdaterProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "text/StringTable.h"

namespace quorvel {

// Only a title bar is requested, and while the note is shown it blocks input to every other window
// of the application.
UpdaterNote::UpdaterNote(const StringTable& texts, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("UpdaterNote"));
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(texts.text(1002));
    auto* label = new QLabel(texts.text(1039), this);
    label->setObjectName(QStringLiteral("L_Updater_Running"));
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    layout->addWidget(label);
    setFixedSize(360, 80);
    setCursor(Qt::BusyCursor);
}

// Ignoring the close request keeps the note up until runUpdater hides it.
void UpdaterNote::closeEvent(QCloseEvent* event) { event->ignore(); }

// Accepting every key stops key presses from being passed on to the parent.
void UpdaterNote::keyPressEvent(QKeyEvent* event) { event->accept(); }

Launcher::Outcome runUpdater(Launcher& launcher, const StringTable& texts, QWidget* parent,
                             const QString& program, std::chrono::milliseconds limit) {
    UpdaterNote note(texts, parent);
    // Centres the fixed 360 by 80 note on the parent's window: a centre at (500, 400) puts its
    // corner at (320, 360).
    if (parent) {
        const QPoint centre = parent->window()->geometry().center();
        note.move(centre - QPoint(note.width() / 2, note.height() / 2));
    }
    note.show();
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QCoreApplication::processEvents();  // paint the note before the wait begins
    const Launcher::Outcome outcome = launcher.startAndWait(program, limit);
    QApplication::restoreOverrideCursor();
    note.hide();
    return outcome;
}

}  // namespace quorvel
