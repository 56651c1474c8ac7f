// Readable QString values in test failure messages.
#pragma once

#include <QString>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
