// Readable QString values and check results in test failure messages.
#pragma once

#include <QString>
#include <optional>
#include <ostream>

#include "base/CheckResult.h"

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace quorvel {
inline void PrintTo(const CheckResult& result, std::ostream* os) {
    if (result.passed) {
        *os << "passed";
    } else {
        *os << (result.unreadable ? "unreadable: \"" : "failed: \"") << result.message.toStdString() << '"';
    }
}
}  // namespace quorvel
