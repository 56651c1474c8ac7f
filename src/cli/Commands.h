// Sub-commands of quorvel-cli. Each adds itself to the application; its callback sets the
// exit code through `exitCode`.
#pragma once

#include <CLI/CLI.hpp>

#include "cli/JsonOutput.h"
#include "shell/Program.h"
#include "text/StringTable.h"

namespace quorvel::cli {

struct Context {
    Program program;  // program folder, LANGUAGE, language as at start-up
    StringTable texts;
    int exitCode = 0;
    JsonOutput json;  // --json of check, dump and update

    // Finds the program folder (nothing is created), reads the settings and loads the saved
    // language, or `language` when one is given.
    void start(const QString& language = QString());
    // Makes `folder` the configuration the command works on: its project file paths and bin folder.
    void useConfiguration(const QString& folder);
};

// The FOLDER argument of the commands that work on one configuration folder.
void addConfigurationFolder(CLI::App* command, std::string& folder);

void addTextsCommand(CLI::App& app, Context& context);
void addCheckCommand(CLI::App& app, Context& context);
void addBuildCommand(CLI::App& app, Context& context);
void addDumpCommand(CLI::App& app, Context& context);
void addUpdateCommand(CLI::App& app, Context& context);
// --version: the version and the program folder in use.
void addVersionFlag(CLI::App& app);

}  // namespace quorvel::cli
