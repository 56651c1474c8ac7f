// The small platform layers the program talks to. Windows and the command-line tool receive
// them from outside, so tests replace each one with a fake.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>

namespace quorvel {

// Message boxes: errors, warnings and information with one OK button; questions with Yes/No.
class Messages {
public:
    virtual ~Messages() = default;
    virtual void error(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void information(const QString& text) = 0;
    // True when the user answers Yes.
    [[nodiscard]] virtual bool question(const QString& text) = 0;
};

// Opens an address with the system's default browser.
class Browser {
public:
    virtual ~Browser() = default;
    virtual void open(const QUrl& url) = 0;
};

// One blocking HTTP GET: the body, or an empty array on any failure.
class HttpGet {
public:
    virtual ~HttpGet() = default;
    [[nodiscard]] virtual QByteArray get(const QUrl& url) = 0;
    // Whether the server answered the last request at all, with any status; false when it could
    // not be reached or sent no complete reply in time.
    [[nodiscard]] virtual bool lastReached() const { return true; }
};

// One IPv4 ICMP echo request with a receive timeout.
class Echo {
public:
    enum class Outcome { Reply, NoReply, Error };
    struct Result {
        Outcome outcome = Outcome::Error;
        int bytesReceived = 0;
        QString reason;  // for Error: why the request could not be sent
    };
    virtual ~Echo() = default;
    [[nodiscard]] virtual Result ping(const QString& host, const QByteArray& data,
                                      std::chrono::milliseconds timeout) = 0;
};

// Starts a program and waits for it with a limit; on timeout the program keeps running.
class Launcher {
public:
    enum class Outcome { Finished, TimedOut, NotStarted };
    // How the last program started ended: its exit code or the signal that ended it (Finished),
    // or the system's reason it could not be started (NotStarted).
    struct Ending {
        int exitCode = 0;
        int signal = 0;
        QString reason;
    };
    virtual ~Launcher() = default;
    [[nodiscard]] virtual Outcome startAndWait(const QString& program, std::chrono::milliseconds limit) = 0;
    [[nodiscard]] virtual Ending lastEnding() const { return {}; }
};

// The layers handed to every window.
struct Platform {
    Messages& messages;
    Browser& browser;
    HttpGet& http;
    Echo& echo;
    Launcher& launcher;
};

}  // namespace quorvel
