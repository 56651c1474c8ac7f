// quorvel-cli --version: the program's version and the program folder it works with, found
// (and, for the per-user folder, filled) as the configurator finds it.
#include <QCoreApplication>
#include <QDir>

#include "cli/Commands.h"
#include "shell/Identity.h"
#include "shell/Program.h"

namespace quorvel::cli {

void addVersionFlag(CLI::App& app) {
    app.set_version_flag(
        "--version",
        [] {
            const QString folder = findProgramFolder();
            const ProgramFolderSource source =
                chooseProgramFolder(QCoreApplication::applicationDirPath()).source;
            return QStringLiteral("quorvel-cli %1 (%2, %3; package %4)\nProgram folder: %5 (%6)")
                .arg(identity::kVersion, identity::kSoftwareCode, identity::kDescription,
                     QStringLiteral(QUORVEL_PACKAGE_VERSION), QDir::toNativeSeparators(folder),
                     programFolderSourceName(source))
                .toStdString();
        },
        "Print the version and the program folder in use, then exit");
}

}  // namespace quorvel::cli
