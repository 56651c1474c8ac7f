// --json: a command's result as one JSON object on standard output, for build pipelines and
// fleet scripts. The command fills the object as it goes; quorvel-cli prints it with the exit
// code once the command has ended, whichever way it ended. Messages keep going to standard error.
#pragma once

#include <CLI/CLI.hpp>
#include <QJsonObject>
#include <QJsonValue>

namespace quorvel::cli {

class JsonOutput final {
public:
    // Adds --json to `command`; when given, the object starts as {"command": <its name>}.
    void addFlag(CLI::App* command);
    [[nodiscard]] bool enabled() const { return enabled_; }

    void set(const QString& key, const QJsonValue& value) { result_.insert(key, value); }
    // Appends `value` to the array under `key`.
    void append(const QString& key, const QJsonValue& value);

    // Writes the object, with "exitCode", as one line on standard output when --json was given.
    void print(int exitCode) const;
    [[nodiscard]] const QJsonObject& result() const { return result_; }

private:
    bool enabled_ = false;
    QJsonObject result_;
};

}  // namespace quorvel::cli
