// Starts the external updater: posix_spawn, then the exit status is polled every 10 ms up to
// a limit. On timeout the program keeps running; the configurator only stops waiting for it and
// collects its exit status later, once it has ended.
#pragma once

#include <QTimer>
#include <functional>
#include <vector>

#include <sys/types.h>

#include "base/Platform.h"

namespace quorvel {

class PosixLauncher final : public Launcher {
public:
    static constexpr std::chrono::milliseconds kPollInterval{10};
    // How often a program left running is looked at while the event loop runs.
    static constexpr std::chrono::milliseconds kReapInterval{1000};

    // `whileWaiting` runs after every poll (the windows use it to keep painting).
    explicit PosixLauncher(std::function<void()> whileWaiting = {});
    ~PosixLauncher() override;
    PosixLauncher(const PosixLauncher&) = delete;
    PosixLauncher& operator=(const PosixLauncher&) = delete;

    // Starts `program` without arguments in the current working folder, with the current
    // environment. NotStarted: missing or not startable (no wait). TimedOut: still running
    // when `limit` had passed; it is left running.
    [[nodiscard]] Outcome startAndWait(const QString& program, std::chrono::milliseconds limit) override;

    [[nodiscard]] Ending lastEnding() const override { return lastEnding_; }

    // Process id of the last program started (0 before any).
    [[nodiscard]] pid_t lastProcess() const { return lastProcess_; }

private:
    void reapLeftovers();

    std::function<void()> whileWaiting_;
    std::vector<pid_t> leftRunning_;  // timed-out children, collected once they end
    QTimer reapTimer_;                // runs while leftRunning_ is not empty
    pid_t lastProcess_ = 0;
    Ending lastEnding_;
};

}  // namespace quorvel
