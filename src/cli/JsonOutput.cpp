/*
 * Builds the --json result of a command. addFlag switches collection on from CLI11's flag
 * callback, and the command then fills result_ with set, merge and append while it runs. print
 * writes the object once, with the exit code, as a single compact line. The free helpers shape the
 * parts that check and update report.
 */
#include "cli/JsonOutput.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace quorvel::cli {

void JsonOutput::addFlag(CLI::App* command) {
    const QString name = QString::fromStdString(command->get_name());
    // The callback captures this, so the JsonOutput must outlive parsing. It fires while the
    // command line is parsed, before the command's own callback, so commands can test enabled()
    // inside theirs.
    command->add_flag_callback(
        "--json",
        [this, name] {
            enabled_ = true;
            result_.insert(QStringLiteral("command"), name);
        },
        "Print the result as one JSON object on standard output (messages stay on standard error)");
}

void JsonOutput::merge(const QJsonObject& values) {
    // Keys that are already present are overwritten.
    for (auto it = values.begin(); it != values.end(); ++it) result_.insert(it.key(), it.value());
}

void JsonOutput::append(const QString& key, const QJsonValue& value) {
    // A missing key or a value that is not an array reads as an empty array, so the first append
    // creates the list; the copy is then inserted back.
    QJsonArray list = result_.value(key).toArray();
    list.append(value);
    result_.insert(key, list);
}

void JsonOutput::print(int exitCode) const {
    if (!enabled_) return;
    QJsonObject out = result_;
    out.insert(QStringLiteral("exitCode"), exitCode);
    // Compact keeps the whole object on one line, and the newline ends that line.
    const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);
}

QJsonObject checkJson(const char* name, const std::optional<QString>& failure) {
    return {{QStringLiteral("name"), QString::fromLatin1(name)},
            {QStringLiteral("passed"), !failure},
            {QStringLiteral("message"), failure ? QJsonValue(*failure) : QJsonValue()}};
}

QJsonObject pingJson(const PingAttempt& attempt) {
    return {{QStringLiteral("reachable"), attempt.reachable},
            {QStringLiteral("replies"), attempt.replies},
            {QStringLiteral("tries"), attempt.tries}};
}

QJsonObject updaterJson(const QString& updater, Launcher::Outcome outcome, const Launcher::Ending& ending) {
    struct OutcomeName {
        Launcher::Outcome outcome;
        const char* name;
    };
    static constexpr OutcomeName kOutcomes[] = {{Launcher::Outcome::Finished, "finished"},
                                                {Launcher::Outcome::TimedOut, "timedOut"},
                                                {Launcher::Outcome::NotStarted, "notStarted"}};
    QJsonObject o{{QStringLiteral("path"), QDir::toNativeSeparators(updater)}};
    for (const OutcomeName& n : kOutcomes) {
        // An outcome missing from the table leaves out the outcome key.
        if (n.outcome == outcome) o.insert(QStringLiteral("outcome"), QString::fromLatin1(n.name));
    }
    if (outcome == Launcher::Outcome::Finished) {
        o.insert(QStringLiteral("exitStatus"), ending.exitCode);
        o.insert(QStringLiteral("signal"), ending.signal);
    } else if (outcome == Launcher::Outcome::NotStarted) {
        o.insert(QStringLiteral("reason"), ending.reason);
    }
    return o;
}

}  // namespace quorvel::cli
