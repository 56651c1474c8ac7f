#include "platform/PosixLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace quorvel {

PosixLauncher::PosixLauncher(std::function<void()> whileWaiting) : whileWaiting_(std::move(whileWaiting)) {
    // A program left running may end at any time while the configurator goes on; it is
    // collected then, not only at the next start.
    reapTimer_.setInterval(kReapInterval);
    QObject::connect(&reapTimer_, &QTimer::timeout, &reapTimer_, [this] {
        reapLeftovers();
        if (leftRunning_.empty()) reapTimer_.stop();
    });
}

PosixLauncher::~PosixLauncher() { reapLeftovers(); }

void PosixLauncher::reapLeftovers() {
    // A program that outlived its wait is still our child; collect its exit status once it has
    // ended so it does not linger as a zombie.
    std::erase_if(leftRunning_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

Launcher::Outcome PosixLauncher::startAndWait(const QString& program, std::chrono::milliseconds limit) {
    reapLeftovers();
    lastEnding_ = {};
    const QByteArray path = QFile::encodeName(program);
    char* const argv[] = {const_cast<char*>(path.constData()), nullptr};
    pid_t pid = 0;
    const int spawnError =
        path.isEmpty() ? ENOENT : ::posix_spawn(&pid, path.constData(), nullptr, nullptr, argv, environ);
    if (spawnError != 0) {
        lastEnding_.reason = QString::fromLocal8Bit(std::strerror(spawnError));
        return Outcome::NotStarted;
    }
    lastProcess_ = pid;

    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    for (;;) {
        int status = 0;
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status)) lastEnding_.exitCode = WEXITSTATUS(status);
            if (WIFSIGNALED(status)) lastEnding_.signal = WTERMSIG(status);
            return Outcome::Finished;
        }
        if (done < 0 && errno != EINTR) return Outcome::Finished;
        if (Clock::now() - began >= limit) {
            leftRunning_.push_back(pid);
            reapTimer_.start();
            return Outcome::TimedOut;
        }
        std::this_thread::sleep_for(kPollInterval);
        if (whileWaiting_) whileWaiting_();
    }
}

}  // namespace quorvel
