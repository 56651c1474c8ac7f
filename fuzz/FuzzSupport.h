// Shared pieces of the fuzz targets: a Qt core application and a scratch folder in memory.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QString>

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

// Splits one input into `parts` pieces at the byte 0x01 (missing pieces are empty).
inline QList<QByteArray> splitInput(const uint8_t* data, size_t size, int parts) {
    QList<QByteArray> out =
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split('\x01');
    while (out.size() < parts) out.append(QByteArray());
    return out.mid(0, parts);
}

}  // namespace quorvel::fuzz
