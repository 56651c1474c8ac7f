// Small helpers of the access-table tests: the English string table, writing a fixture file,
// and readable QString output in failure messages.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <ostream>

#include "text/StringTable.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& data, std::ostream* out) { *out << '"' << data.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

namespace quorvel::test {

inline const StringTable& englishTexts() {
    static const StringTable texts = [] {
        StringTable t;
        t.Fill_Default_Texts();
        return t;
    }();
    return texts;
}

inline bool writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace quorvel::test
