// Fills a per-user program folder from the data an installed program ships
// (<prefix>/share/quorvel): its LANGUAGE files and its example configurations.
#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

struct SeedResult {
    QStringList copied;  // files copied in, as paths inside the program folder
    QStringList failed;  // "<file>: <reason>" for each file or folder that could not be made
};

// Creates `programFolder` when missing. Every file of `dataFolder`/LANGUAGE that the program
// folder's LANGUAGE lacks is copied in, at every start, so newly shipped languages arrive. The
// examples (`dataFolder`/examples/<name>) become PROJECTS/<name> with an empty bin folder only
// on the first start, while PROJECTS does not exist yet, so a removed example stays removed.
// Nothing already in the program folder is ever replaced. A missing data folder copies nothing.
[[nodiscard]] SeedResult seedProgramFolder(const QString& programFolder, const QString& dataFolder);

}  // namespace quorvel
