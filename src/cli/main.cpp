// quorvel-cli: the configurator's headless tool (texts, check, build, dump, update).
#include <csignal>

#include <QCoreApplication>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    // A file-size limit must end a write with an error the program reports, not kill it.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    quorvel::cli::Context context;
    CLI::App cli{"Quorvel configurator, headless tool"};
    cli.require_subcommand(1);
    quorvel::cli::addTextsCommand(cli, context);
    quorvel::cli::addCheckCommand(cli, context);
    quorvel::cli::addBuildCommand(cli, context);
    quorvel::cli::addDumpCommand(cli, context);
    quorvel::cli::addUpdateCommand(cli, context);
    quorvel::cli::addVersionFlag(cli);
    CLI11_PARSE(cli, argc, argv);
    context.json.print(context.exitCode);
    return context.exitCode;
}
