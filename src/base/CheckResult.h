// The one result of every check the program runs before it saves or sends something (the
// parameters check, both table checks, the payload check): it passed, or it gives the first
// failing message. A check over saved files also says when it stopped because a file could not
// be read (not well-formed XML, no permission) rather than on one of its rules; the message is
// then the reason, with the file's name. A table check that fails on one cell also says which,
// so its window can show that cell; the message stays the same.
#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace quorvel {

// A cell of a window's grids: the grid (0 the window's first), its row (data rows from 1) and
// its column (0 the row number).
struct CheckCell final {
    int grid = 0;
    int row = 0;
    int column = 0;
    friend bool operator==(const CheckCell&, const CheckCell&) = default;
};

struct CheckResult final {
    bool passed = true;
    QString message;              // the first failing message; empty when the check passed
    bool unreadable = false;      // failed because a file could not be read
    std::optional<CheckCell> at;  // the cell the failing rule looked at, when there is one

    [[nodiscard]] static CheckResult ok() { return {}; }
    [[nodiscard]] static CheckResult failed(QString text) { return {false, std::move(text), false, std::nullopt}; }
    [[nodiscard]] static CheckResult failedAt(QString text, CheckCell cell) {
        return {false, std::move(text), false, cell};
    }
    [[nodiscard]] static CheckResult unreadableFile(QString reason) {
        return {false, std::move(reason), true, std::nullopt};
    }

    friend bool operator==(const CheckResult&, const CheckResult&) = default;
};

}  // namespace quorvel
