// Shared pieces of the fuzz targets: a Qt core application, a scratch folder in memory, the
// built-in English texts, and ways of cutting one input into several files.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>
#include <cstdint>

#include "text/StringTable.h"

namespace quorvel::fuzz {

inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
}

// A scratch folder private to this process.
inline QString scratchFolder() {
    static const QString folder = [] {
        const QString base =
            QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString path =
            base + QStringLiteral("/quorvel-fuzz-") + QString::number(QCoreApplication::applicationPid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

inline QString writeScratch(const QString& name, const QByteArray& bytes) {
    const QString path = scratchFolder() + u'/' + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    return path;
}

inline QByteArray bytesOf(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// Splits one input into `parts` pieces at the byte 0x01 (missing pieces are empty).
inline QList<QByteArray> splitInput(const uint8_t* data, size_t size, int parts) {
    QList<QByteArray> out = bytesOf(data, size).split('\x01');
    while (out.size() < parts) out.append(QByteArray());
    return out.mid(0, parts);
}

// Splits binary input into two pieces: the first two bytes (little-endian) give the length of
// the first piece, the rest is the second. Binary files contain every byte value, so no
// separator byte would do. The pieces are views into the input, valid while it is: no copy per
// input, and a read past the end of the second piece leaves the fuzzer's buffer, which ASan sees.
inline std::pair<QByteArray, QByteArray> splitBinary(const uint8_t* data, size_t size) {
    const auto* bytes = reinterpret_cast<const char*>(data);
    const auto all = static_cast<qsizetype>(size);
    if (all < 2) return {QByteArray::fromRawData(bytes, all), QByteArray()};
    const qsizetype first = std::min<qsizetype>(data[0] | data[1] << 8, all - 2);
    return {QByteArray::fromRawData(bytes + 2, first),
            QByteArray::fromRawData(bytes + 2 + first, all - 2 - first)};
}

// The built-in English texts (the messages of the checks).
inline const StringTable& englishTexts() {
    static const StringTable texts = [] {
        StringTable t;
        t.Fill_Default_Texts();
        return t;
    }();
    return texts;
}

// A property the reader promises; a broken promise is a finding like a crash.
inline void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace quorvel::fuzz
