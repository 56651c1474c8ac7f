// Starting the updater: a program that is missing or cannot start is not waited for; one that
// ends is waited for; one that runs past the limit is left running.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <QTest>
#include <cerrno>
#include <chrono>

#include "UpdateTestSupport.h"
#include "platform/PosixLauncher.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(PosixLauncher, ProgramsThatCannotStartAreNotWaitedFor) {
    QTemporaryDir dir;
    const QString notExecutable = dir.filePath(QStringLiteral("plain"));
    test::writeScript(notExecutable, "exit 0\n");
    QFile(notExecutable).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const QString noInterpreter = dir.filePath(QStringLiteral("garbage"));
    {
        QFile f(noInterpreter);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x7f\x45\x4c\x46not really a program");
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    PosixLauncher launcher;
    for (const QString& program : {dir.filePath(QStringLiteral("Ethernet_Update")), notExecutable,
                                   noInterpreter, dir.path(), QString()}) {
        const auto began = Clock::now();
        EXPECT_EQ(launcher.startAndWait(program, 5s), Launcher::Outcome::NotStarted) << program.toStdString();
        EXPECT_LT(Clock::now() - began, 500ms) << program.toStdString();
    }
}

TEST(PosixLauncher, WaitsForTheProgramAndKeepsTheWindowsGoing) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Ethernet_Update"));
    test::writeScript(program, "sleep 0.3\nexit 3\n");  // the exit code is not looked at
    int polls = 0;
    PosixLauncher launcher([&polls] { ++polls; });
    const auto began = Clock::now();
    EXPECT_EQ(launcher.startAndWait(program, 10s), Launcher::Outcome::Finished);
    const auto waited = Clock::now() - began;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 2s);
    // One poll about every 10 ms while it ran.
    EXPECT_GE(polls, 10);
    EXPECT_LE(polls, 40);
}

TEST(PosixLauncher, ProgramPastTheLimitIsLeftRunning) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Ethernet_Update"));
    test::writeScript(program, "exec sleep 30\n");
    PosixLauncher launcher;
    const auto began = Clock::now();
    EXPECT_EQ(launcher.startAndWait(program, 300ms), Launcher::Outcome::TimedOut);
    const auto waited = Clock::now() - began;
    EXPECT_GE(waited, 300ms);
    EXPECT_LT(waited, 1500ms);
    const pid_t pid = launcher.lastProcess();
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the updater must still be running";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

TEST(PosixLauncher, ProgramThatEndsAfterTheLimitIsCollected) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("Ethernet_Update"));
    test::writeScript(program, "exec sleep 0.5\n");
    PosixLauncher launcher;
    EXPECT_EQ(launcher.startAndWait(program, 100ms), Launcher::Outcome::TimedOut);
    const pid_t pid = launcher.lastProcess();
    ASSERT_GT(pid, 0);
    // The program goes on without another start: once the updater has ended, its exit status is
    // collected, so it does not linger as a zombie until the next update or the program's end.
    const bool collected = QTest::qWaitFor([pid] { return ::kill(pid, 0) != 0 && errno == ESRCH; }, 5000);
    EXPECT_TRUE(collected) << "the ended updater is still a zombie";
    if (!collected) ::waitpid(pid, nullptr, 0);
}

}  // namespace
}  // namespace quorvel
