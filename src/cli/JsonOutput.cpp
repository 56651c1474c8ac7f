#include "cli/JsonOutput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cstdio>

namespace quorvel::cli {

void JsonOutput::addFlag(CLI::App* command) {
    const QString name = QString::fromStdString(command->get_name());
    command->add_flag_callback(
        "--json",
        [this, name] {
            enabled_ = true;
            result_.insert(QStringLiteral("command"), name);
        },
        "Print the result as one JSON object on standard output (messages stay on standard error)");
}

void JsonOutput::append(const QString& key, const QJsonValue& value) {
    QJsonArray list = result_.value(key).toArray();
    list.append(value);
    result_.insert(key, list);
}

void JsonOutput::print(int exitCode) const {
    if (!enabled_) return;
    QJsonObject out = result_;
    out.insert(QStringLiteral("exitCode"), exitCode);
    const QByteArray text = QJsonDocument(out).toJson(QJsonDocument::Compact) + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
    std::fflush(stdout);
}

}  // namespace quorvel::cli
