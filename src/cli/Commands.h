// Sub-commands of quorvel-cli. Each adds itself to the application; its callback sets the
// exit code through `exitCode`.
#pragma once

#include <CLI/CLI.hpp>

#include "app/Program.h"

namespace quorvel::cli {

struct Context {
    Program program;  // program folder, LANGUAGE, language as at start-up
    int exitCode = 0;
};

void addTextsCommand(CLI::App& app, Context& context);
void addCheckCommand(CLI::App& app, Context& context);
void addBuildCommand(CLI::App& app, Context& context);
void addDumpCommand(CLI::App& app, Context& context);
void addUpdateCommand(CLI::App& app, Context& context);

}  // namespace quorvel::cli
