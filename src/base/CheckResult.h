// The one result of every check the program runs before it saves or sends something (the
// parameters check, both table checks, the payload check): it passed, or it gives the first
// failing message. A check over saved files also says when it stopped because a file could not
// be read (not well-formed XML, no permission) rather than on one of its rules; the message is
// then the reason, with the file's name.
#pragma once

#include <QString>
#include <utility>

namespace quorvel {

struct CheckResult final {
    bool passed = true;
    QString message;          // the first failing message; empty when the check passed
    bool unreadable = false;  // failed because a file could not be read

    [[nodiscard]] static CheckResult ok() { return {}; }
    [[nodiscard]] static CheckResult failed(QString text) { return {false, std::move(text), false}; }
    [[nodiscard]] static CheckResult unreadableFile(QString reason) {
        return {false, std::move(reason), true};
    }

    friend bool operator==(const CheckResult&, const CheckResult&) = default;
};

}  // namespace quorvel
