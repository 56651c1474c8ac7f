// Sub-commands of quorvel-cli. Each adds itself to the application; its callback sets the
// exit code through `exitCode`.
#pragma once

#include <CLI/CLI.hpp>

#include "agents/TableTransfer.h"
#include "cli/JsonOutput.h"
#include "shell/Program.h"
#include "text/StringTable.h"
#include "update/DeviceUpdate.h"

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
// The --table option of export and import: snmp, uplink or downlink.
void addTableOption(CLI::App* command, std::string& table);
// The table files of the configuration in use.
[[nodiscard]] agents::TableFiles tableFiles(const Program& program);

// The exit code of the bank preparation that build and update share (update goes on from 4):
// 0 both banks written, 1 configuration refused, 2 a project file is not well-formed XML,
// 3 a file cannot be written.
[[nodiscard]] int exitCodeOf(PreparationStatus status);

void addTextsCommand(CLI::App& app, Context& context);
void addCheckCommand(CLI::App& app, Context& context);
void addBuildCommand(CLI::App& app, Context& context);
void addDumpCommand(CLI::App& app, Context& context);
void addUpdateCommand(CLI::App& app, Context& context);
void addReviewCommand(CLI::App& app, Context& context);
void addProbeCommand(CLI::App& app, Context& context);
void addOidCommand(CLI::App& app, Context& context);
void addExportCommand(CLI::App& app, Context& context);
void addImportCommand(CLI::App& app, Context& context);

// True when the command line asks for a picture (review --svg): painting needs a GUI application
// object, which quorvel-cli then creates on the offscreen platform.
[[nodiscard]] bool wantsPicture(int argc, char** argv);

// --version: the version and the program folder in use.
void addVersionFlag(CLI::App& app);

}  // namespace quorvel::cli
