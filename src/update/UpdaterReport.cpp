/*
 * Turns the update option and the way the updater ended into texts and message kinds for the user.
 */
#include "update/UpdaterReport.h"

#include <QDir>
#include <QFileInfo>
#include <cstring>

#include "text/StringTable.h"
#include "update/UpdateJob.h"

namespace quorvel {

std::optional<QString> missingFirmwareQuestion(const Program& program, int updateOption,
                                               const StringTable& texts) {
    // There is nothing to ask when the option sends no firmware, or when the image path names an
    // existing regular file.
    if (!sendsFirmware(updateOption)) return std::nullopt;
    const QString firmware = firmwarePath(program);
    if (QFileInfo(firmware).isFile()) return std::nullopt;
    return texts[6207].arg(firmware);
}

UpdaterReport updaterReport(const StringTable& texts, const QString& updater, Launcher::Outcome outcome,
                            const Launcher::Ending& ending, std::chrono::milliseconds limit) {
    using Kind = UpdaterReport::Kind;
    switch (outcome) {
        case Launcher::Outcome::NotStarted:
            return {Kind::Error, texts[6208].arg(QDir::toNativeSeparators(updater), ending.reason)};
        case Launcher::Outcome::TimedOut:
            // The limit is shown in whole seconds: 150000 ms gives 150.
            return {Kind::Warning, texts[6258].arg(limit.count() / 1000)};
        case Launcher::Outcome::Finished:
            break;
    }
    // A non-zero signal is reported before the exit code is looked at; after that, exit code 0
    // gives Information and any other code a warning.
    if (ending.signal != 0) {
        return {Kind::Warning,
                texts[6257].arg(ending.signal).arg(QString::fromLocal8Bit(::strsignal(ending.signal)))};
    }
    return {ending.exitCode == 0 ? Kind::Information : Kind::Warning, texts[6209].arg(ending.exitCode)};
}

}  // namespace quorvel
