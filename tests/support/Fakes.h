// Fakes of the platform layers for tests: they record what the program asked for and give
// scripted answers.
#pragma once

#include <QStringList>
#include <deque>
#include <functional>
#include <utility>

#include "base/Platform.h"

namespace quorvel::test {

class RecordingMessages final : public Messages {
public:
    struct Entry {
        QString kind;  // "error", "warning", "information", "question"
        QString text;
    };
    std::vector<Entry> entries;
    std::deque<bool> answers;  // answers to questions, in order; Yes when empty
    bool defaultAnswer = true;

    void error(const QString& text) override { entries.push_back({QStringLiteral("error"), text}); }
    void warning(const QString& text) override { entries.push_back({QStringLiteral("warning"), text}); }
    void information(const QString& text) override {
        entries.push_back({QStringLiteral("information"), text});
    }
    bool question(const QString& text) override {
        entries.push_back({QStringLiteral("question"), text});
        if (answers.empty()) return defaultAnswer;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    [[nodiscard]] QStringList texts() const {
        QStringList out;
        for (const Entry& e : entries) out << e.text;
        return out;
    }
    [[nodiscard]] QString last() const { return entries.empty() ? QString() : entries.back().text; }
    void clear() { entries.clear(); }
};

class RecordingBrowser final : public Browser {
public:
    std::vector<QUrl> opened;
    void open(const QUrl& url) override { opened.push_back(url); }
};

class FakeHttp final : public HttpGet {
public:
    QByteArray reply;
    bool reached = true;  // false: the server cannot be reached (the reply is then empty)
    std::vector<QUrl> requests;
    // Runs once inside the next request, as window events do while a real query waits.
    std::function<void()> whileWaiting;
    QByteArray get(const QUrl& url) override {
        requests.push_back(url);
        if (whileWaiting) std::exchange(whileWaiting, {})();
        return reached ? reply : QByteArray();
    }
    bool lastReached() const override { return reached; }
};

class FakeEcho final : public Echo {
public:
    // Called for every request; the default answers every request.
    std::function<Result(const QString& host, const QByteArray& data)> script = [](const QString&,
                                                                                   const QByteArray& d) {
        return Result{Outcome::Reply, static_cast<int>(d.size()), {}};
    };
    int calls = 0;
    Result ping(const QString& host, const QByteArray& data, std::chrono::milliseconds) override {
        ++calls;
        return script(host, data);
    }
};

class FakeLauncher final : public Launcher {
public:
    QStringList started;
    Outcome outcome = Outcome::Finished;
    Outcome startAndWait(const QString& program, std::chrono::milliseconds) override {
        started << program;
        return outcome;
    }
};

// All fakes together, handed to windows as a Platform.
struct FakePlatform {
    RecordingMessages messages;
    RecordingBrowser browser;
    FakeHttp http;
    FakeEcho echo;
    FakeLauncher launcher;
    Platform platform{messages, browser, http, echo, launcher};
};

}  // namespace quorvel::test
