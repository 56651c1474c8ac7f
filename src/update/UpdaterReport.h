// What the update dialog tells the user around the updater: the question before an update that
// would send a firmware image that is not there, and how the updater's run ended.
#pragma once

#include <QString>
#include <chrono>
#include <optional>

#include "base/Platform.h"
#include "shell/Program.h"

namespace quorvel {

class StringTable;

// Asked before the device is pinged when the update option sends the firmware and the image
// is missing (text 6207 with its path); nullopt when there is nothing to ask.
[[nodiscard]] std::optional<QString> missingFirmwareQuestion(const Program& program, int updateOption,
                                                             const StringTable& texts);

struct UpdaterReport {
    enum class Kind { Information, Warning, Error };
    Kind kind = Kind::Information;
    QString text;
};

// How the updater's run ended, for the user: it could not be started (path and the system's
// reason), it ended with its exit status, it was ended by a signal, or it still runs at the limit.
[[nodiscard]] UpdaterReport updaterReport(const StringTable& texts, const QString& updater,
                                          Launcher::Outcome outcome, const Launcher::Ending& ending,
                                          std::chrono::milliseconds limit);

}  // namespace quorvel
