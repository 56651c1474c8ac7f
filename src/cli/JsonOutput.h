// --json: a command's result as one JSON object on standard output, for build pipelines and
// fleet scripts. The command fills the object as it goes; quorvel-cli prints it with the exit
// code once the command has ended, whichever way it ended. Messages keep going to standard error.
#pragma once

#include <CLI/CLI.hpp>
#include <QJsonObject>
#include <QJsonValue>
#include <optional>

#include "base/Platform.h"
#include "update/Reachability.h"

namespace quorvel::cli {

class JsonOutput final {
public:
    // Adds --json to `command`; when given, the object starts as {"command": <its name>}.
    void addFlag(CLI::App* command);
    [[nodiscard]] bool enabled() const { return enabled_; }

    void set(const QString& key, const QJsonValue& value) { result_.insert(key, value); }
    // Sets every key of `values`.
    void merge(const QJsonObject& values);
    // Appends `value` to the array under `key`.
    void append(const QString& key, const QJsonValue& value);

    // Writes the object, with "exitCode", as one line on standard output when --json was given.
    void print(int exitCode) const;
    [[nodiscard]] const QJsonObject& result() const { return result_; }

private:
    bool enabled_ = false;
    QJsonObject result_;
};

// Parts of the results, as the commands report them.
// One check: {"name", "passed", "message" (null when it passed)}.
[[nodiscard]] QJsonObject checkJson(const char* name, const std::optional<QString>& failure);
// The reachability attempt: {"reachable", "replies", "tries"}.
[[nodiscard]] QJsonObject pingJson(const PingAttempt& attempt);
// How the updater ended: {"path", "outcome": "finished" | "timedOut" | "notStarted", then
// "exitStatus" and "signal" (finished) or "reason" (not started)}.
[[nodiscard]] QJsonObject updaterJson(const QString& updater, Launcher::Outcome outcome,
                                      const Launcher::Ending& ending);

}  // namespace quorvel::cli
