// Runs quorvel-cli as its own process, with a program folder of the test's own so that no
// settings or language files of the machine leak in.
#pragma once

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/Files.h"

namespace quorvel::test {

struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The folder of quorvel-cli: QUORVEL_TEST_BIN under CTest, else build/bin beside build/tests.
inline QString cliPath() {
    const QString bin = qEnvironmentVariable("QUORVEL_TEST_BIN");
    const QString folder =
        bin.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bin") : bin;
    return QDir(folder).filePath(QStringLiteral("quorvel-cli"));
}

inline CliRun runCli(const QStringList& arguments, const QString& programFolder) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_HOME"), programFolder);
    process.setProcessEnvironment(env);
    process.start(cliPath(), arguments);
    CliRun run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "quorvel-cli did not run: " << process.errorString().toStdString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Copies the files of `from` (one level) into the new folder `to`.
inline bool copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    for (const QString& name : QDir(from).entryList(QDir::Files)) {
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name))) return false;
    }
    return true;
}

inline QString exampleFolder() { return QStringLiteral(QUORVEL_EXAMPLES_DIR "/Example"); }

}  // namespace quorvel::test
