// The check run before the general parameters are saved: 26 rules in a fixed order over the
// values the editor holds; the first failing rule gives its message. The editor shows that
// message; the command-line check runs the same rules over a file loaded as the editor would.
#pragma once

#include <QString>
#include <optional>

#include "pargen/ParGenRecord.h"
#include "text/StringTable.h"

namespace quorvel {

// An octet field passes when its text is a whole decimal number from 0 to 255 (digits only;
// leading zeros allowed).
[[nodiscard]] bool isOctetText(const QString& text);

// The first failing rule's message, or nullopt when every rule holds. Choices hold the selected
// item's text, empty when nothing is selected.
[[nodiscard]] std::optional<QString> Controllo_Dati(const ParGenRecord& values, const StringTable& texts);

struct ParGenFileCheck {
    enum class Outcome {
        Passed,      // every rule holds (a missing file checks the defaults)
        RuleFailed,  // message: the first failing rule's text
        Unreadable,  // message: why the file could not be read (file, line and column for bad XML)
    };
    Outcome outcome = Outcome::Passed;
    QString message;
};

// Loads the file exactly as the editor does when it opens, then runs the rules.
[[nodiscard]] ParGenFileCheck checkParGenFileDetailed(const QString& path, const StringTable& texts);
// The same, folded into one message: nullopt when the file passes; the failing rule's text, or
// the reason the file cannot be read, otherwise.
[[nodiscard]] std::optional<QString> checkParGenFile(const QString& path, const StringTable& texts);

}  // namespace quorvel
