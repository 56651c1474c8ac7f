// The version query: asks the maker's web server for the latest version of this software and
// compares it with our own. Any failure counts as "no newer version"; a server that cannot be
// reached is told apart so that a check the user asked for can say so.
#pragma once

#include <QString>
#include <QUrl>
#include <optional>

#include "base/Platform.h"
#include "shell/Identity.h"

namespace quorvel {

// Reads a version text such as "VER. 1.002": the part after the first blank (the whole text
// without one), trimmed; its 1st, 3rd, 4th and 5th characters joined and read as an integer.
// Texts shorter than five characters, or whose joined characters are no integer, give -1.
[[nodiscard]] int Conv_Version(const QString& text);

// The version query for this software code on `server` (scheme and host, no trailing slash).
[[nodiscard]] QUrl versionQueryUrl(const QString& server = identity::kMakerServer);
// The maker's download page for this device, opened when a newer version exists.
[[nodiscard]] QUrl downloadPageUrl(const QString& server = identity::kMakerServer);

// What a version query found out.
enum class VersionOutcome {
    Newer,        // the server names a version newer than ours
    NotNewer,     // the server answered: no newer version, no version known, an error or an odd reply
    Unreachable,  // the server could not be reached or did not answer in time
};

// The version query and its outcome; the rules of Check_Version below.
[[nodiscard]] VersionOutcome checkVersion(HttpGet& http, const QString& server = identity::kMakerServer);

// True when the server names a version newer than ours. No reply, an error status, the
// "VER. 0.000" reply (no version known for this code) or a reply of another form: false.
[[nodiscard]] bool Check_Version(HttpGet& http, const QString& server = identity::kMakerServer);

// Check_Version, one at a time: the query waits with window events running, so the timer's
// check and the manual one could otherwise overlap. While `running` is set (another check
// waits for the server) nothing is asked and the result is empty.
[[nodiscard]] std::optional<VersionOutcome> checkVersionAlone(HttpGet& http, bool& running,
                                                              const QString& server = identity::kMakerServer);

}  // namespace quorvel
