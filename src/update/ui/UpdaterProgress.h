// Runs the updater while the windows keep painting: a modal note says that the update is
// running and the cursor is busy, so the user sees the program is alive but can do nothing
// else until the updater has ended or the wait has timed out.
#pragma once

#include <QWidget>
#include <chrono>

#include "base/Platform.h"
#include "update/UpdateJob.h"

namespace quorvel {

class StringTable;

// The note shown during the wait: no buttons, and it cannot be closed by the user.
class UpdaterNote final : public QWidget {
    Q_OBJECT
public:
    UpdaterNote(const StringTable& texts, QWidget* parent);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// Starts `program` through the launcher and waits up to `limit` with the note shown.
Launcher::Outcome runUpdater(Launcher& launcher, const StringTable& texts, QWidget* parent,
                             const QString& program, std::chrono::milliseconds limit = kUpdaterLimit);

}  // namespace quorvel
