// Starts the external updater: posix_spawn, then the exit status is polled every 10 ms up to
// a limit. On timeout the program keeps running; the configurator only stops waiting for it.
#pragma once

#include <functional>
#include <vector>

#include <sys/types.h>

#include "base/Platform.h"

namespace quorvel {

class PosixLauncher final : public Launcher {
public:
    static constexpr std::chrono::milliseconds kPollInterval{10};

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
    pid_t lastProcess_ = 0;
    Ending lastEnding_;
};

}  // namespace quorvel
