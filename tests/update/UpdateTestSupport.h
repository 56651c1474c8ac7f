// Helpers of the device-update tests: a program folder in a temporary directory, stand-in
// updater scripts, and commands run inside a network namespace made for the test.
#pragma once

#include <QDir>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <optional>

#include "shell/Program.h"
#include "support/Files.h"

namespace quorvel::test {

// A program folder with MASTER, PROJECTS and LANGUAGE, and one configuration "Gateway" with
// its bin folder made active.
struct ProgramFolder {
    QTemporaryDir dir;
    Program program;
    ProgramFolder() {
        setupFolders(program, dir.path());
        QDir().mkpath(program.projectsFolder + QStringLiteral("/Gateway/bin"));
        program.setConfiguration(QStringLiteral("Gateway"));
    }
};

// Writes an executable shell script.
inline void writeScript(const QString& path, const QByteArray& body) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

struct CommandResult {
    int exitCode = -1;
    QString out;
    QString err;
};

inline CommandResult runCommand(const QString& program, const QStringList& args, int timeoutMs = 30000) {
    QProcess process;
    process.start(program, args);
    CommandResult result;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Why a network namespace cannot be made here (nullopt when it can).
inline std::optional<QString> namespacesUnavailable() {
    const CommandResult probe = runCommand(
        QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("ip"), QStringLiteral("link"),
                                    QStringLiteral("set"), QStringLiteral("lo"), QStringLiteral("up")});
    if (probe.exitCode == 0) return std::nullopt;
    return QStringLiteral("network namespaces are not available here (unshare -rn: %1)")
        .arg(probe.err.trimmed().isEmpty() ? QStringLiteral("could not run") : probe.err.trimmed());
}

// Runs a shell script in a new user and network namespace (only loopback inside).
inline CommandResult runInNamespace(const QString& script, int timeoutMs = 30000) {
    return runCommand(QStringLiteral("unshare"),
                      {QStringLiteral("-rn"), QStringLiteral("sh"), QStringLiteral("-c"), script}, timeoutMs);
}

// The probe's report: its key=value fields and the message line.
inline QMap<QString, QString> parseProbe(const QString& out) {
    QMap<QString, QString> fields;
    const qsizetype split = out.indexOf(QStringLiteral("\nmessage="));
    for (const QString& pair : out.left(split).split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq > 0) fields.insert(pair.left(eq), pair.mid(eq + 1).trimmed());
    }
    if (split >= 0) {
        QString message = out.mid(split + 9);
        if (message.endsWith(u'\n')) message.chop(1);
        fields.insert(QStringLiteral("message"), message);
    }
    return fields;
}

}  // namespace quorvel::test
