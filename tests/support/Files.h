// Reading and writing whole files in tests: fixture files, settings, language files.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace quorvel::test {

// Writes `bytes` to `path`, creating the folders on the way. A failure is reported to the running
// test (so a bare call cannot hide it) and returned, for callers that stop on it with ASSERT_TRUE.
inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath()) &&
                         f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    if (!written) ADD_FAILURE() << "cannot write " << path.toStdString();
    return written;
}

// The whole file, or nothing when it cannot be read.
[[nodiscard]] inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace quorvel::test
