/*
 * Builds the version query URL from the server, a fixed path and the software code, fetches the
 * reply through HttpGet, and compares a number read from the reply with one read from the
 * program's own version text. Conv_Version turns both texts into integers, checkVersion picks the
 * outcome, Check_Version reduces it to a flag, and checkVersionAlone guards the query with a flag
 * owned by the caller.
 */
#include "shell/VersionCheck.h"

#include "base/Conversions.h"

namespace quorvel {

namespace {

const QString kVersionQueryPath = QStringLiteral("/home/download/GetversionSW.asp");
const QString kDownloadPagePath = QStringLiteral("/Home/download/download.asp");
// The server's answer when it knows no version for the software code.
const QString kNoVersionReply = QStringLiteral("VER. 0.000");

}  // namespace

// Example: "VER. 1.002" becomes "1.002" after the blank; its characters 1, 0, 0 and 2 join to
// "1002", which gives 1002.
int Conv_Version(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    const QString version = trimText(blank < 0 ? text : text.mid(blank + 1));
    if (version.size() < 5) return -1;
    // The 2nd character is normally the point between the major and the minor version.
    const QString digits = QString(version[0]) + version[2] + version[3] + version[4];
    return intTextOr(digits, -1);
}

QUrl versionQueryUrl(const QString& server) {
    return QUrl(server + kVersionQueryPath + QStringLiteral("?nomesw=") + identity::kSoftwareCode);
}

QUrl downloadPageUrl(const QString& server) {
    QUrl url(server + kDownloadPagePath);
    url.setFragment(identity::kHardwareCode);
    return url;
}

VersionOutcome checkVersion(HttpGet& http, const QString& server) {
    const QString response = trimText(QString::fromUtf8(http.get(versionQueryUrl(server))));
    // Any reply body is discarded whenever lastReached is false.
    if (!http.lastReached()) return VersionOutcome::Unreachable;
    // Upper-casing makes the comparison with the no-version reply ignore case.
    const QString upper = response.toUpper();
    if (upper.isEmpty() || upper == kNoVersionReply) return VersionOutcome::NotNewer;
    const int local = Conv_Version(identity::kVersion);
    const int remote = Conv_Version(response);
    // A version that cannot be read, or an equal one, counts as not newer.
    return local != -1 && remote != -1 && remote > local ? VersionOutcome::Newer : VersionOutcome::NotNewer;
}

bool Check_Version(HttpGet& http, const QString& server) {
    return checkVersion(http, server) == VersionOutcome::Newer;
}

std::optional<VersionOutcome> checkVersionAlone(HttpGet& http, bool& running, const QString& server) {
    if (running) return std::nullopt;
    running = true;
    const VersionOutcome outcome = checkVersion(http, server);
    // The flag is cleared only after the query returns, so a call made during the wait returns
    // empty.
    running = false;
    return outcome;
}

}  // namespace quorvel
