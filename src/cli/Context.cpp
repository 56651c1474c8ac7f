/*
 * Sets up the Program and string table a command works with. start finds the program folder and
 * loads the settings and a language; useConfiguration then points the Program at one configuration
 * folder. The commands call them in that order.
 */
#include <QFileInfo>

#include "cli/Commands.h"
#include "shell/Settings.h"

namespace quorvel::cli {

void Context::start(const QString& language) {
    setupFolders(program, findProgramFolder(), false);
    Load_Settings(program);
    // A given language replaces the saved one before loading, so it wins over the settings.
    if (!language.isEmpty()) program.language = language;
    Load_Language(texts, program.language, program.languageFolder);
}

void Context::useConfiguration(const QString& folder) {
    const QFileInfo info(folder);
    program.configurationName = info.fileName();
    program.configurationFolder = info.absoluteFilePath();
    program.Set_Files();
}

int exitCodeOf(PreparationStatus status) {
    switch (status) {
        case PreparationStatus::Ready:
            return 0;
        case PreparationStatus::Refused:
            return 1;
        case PreparationStatus::NotWellFormed:
            return 2;
        case PreparationStatus::NotWritten:
            return 3;
    }
    // Reached only for a value outside the four enumerators.
    return 0;
}

void addConfigurationFolder(CLI::App* command, std::string& folder) {
    command
        ->add_option("FOLDER", folder,
                     "Configuration folder (ParGen.xml, LoRaWAN_SetAccess.xml, SNMP_Manager.xml)")
        ->required()
        ->check(CLI::ExistingDirectory);
}

}  // namespace quorvel::cli
