// Small helpers of the access-table tests: the English string table, writing a fixture file,
// and readable QString output in failure messages.
#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <ostream>

#include "support/Files.h"
#include "support/Texts.h"
#include "text/StringTable.h"

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QByteArray& data, std::ostream* out) { *out << '"' << data.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '[' << list.join(QStringLiteral("|")).toStdString() << ']';
}

namespace quorvel::test {}  // namespace quorvel::test
