// The check run before the general parameters are saved: 26 rules in a fixed order over the
// values the editor holds; the first failing rule gives its message. The editor shows that
// message; the command-line check runs the same rules over a file loaded as the editor would.
#pragma once

#include <QString>

#include "base/CheckResult.h"
#include "pargen/ParGenRecord.h"
#include "text/StringTable.h"

namespace quorvel {

// An octet field passes when its text is a whole decimal number from 0 to 255 (digits only;
// leading zeros allowed).
[[nodiscard]] bool isOctetText(const QString& text);

// The outcome of the rules with the field the first failing rule is about, so an editor can
// take the user to it (nullptr when every rule holds).
struct ParGenCheck final {
    CheckResult result;
    QString ParGenRecord::*field = nullptr;
};

// Runs the rules; see Controllo_Dati.
[[nodiscard]] ParGenCheck checkParGen(const ParGenRecord& values, const StringTable& texts);

// Passes when every rule holds, else fails with the first failing rule's message. Choices hold
// the selected item's text, empty when nothing is selected.
[[nodiscard]] CheckResult Controllo_Dati(const ParGenRecord& values, const StringTable& texts);

// Loads the file exactly as the editor does when it opens, then runs the rules (a missing file
// checks the defaults). A file that cannot be read fails as unreadable, with the file, line and
// column for bad XML.
[[nodiscard]] CheckResult checkParGenFile(const QString& path, const StringTable& texts);

}  // namespace quorvel
