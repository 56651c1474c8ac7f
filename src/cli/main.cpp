// quorvel-cli: the configurator's headless tool (texts, check, build, dump, update, review, probe,
// oid, export, import).
#include <csignal>

#include <QGuiApplication>
#include <memory>

#include "cli/Commands.h"

int main(int argc, char** argv) {
    // A file-size limit must end a write with an error the program reports, not kill it.
    std::signal(SIGXFSZ, SIG_IGN);
    // Only a picture needs a GUI application; it never opens a window, so no display is needed.
    std::unique_ptr<QCoreApplication> app;
    if (quorvel::cli::wantsPicture(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    quorvel::cli::Context context;
    CLI::App cli{"Quorvel configurator, headless tool"};
    cli.require_subcommand(1);
    quorvel::cli::addTextsCommand(cli, context);
    quorvel::cli::addCheckCommand(cli, context);
    quorvel::cli::addBuildCommand(cli, context);
    quorvel::cli::addDumpCommand(cli, context);
    quorvel::cli::addUpdateCommand(cli, context);
    quorvel::cli::addReviewCommand(cli, context);
    quorvel::cli::addProbeCommand(cli, context);
    quorvel::cli::addOidCommand(cli, context);
    quorvel::cli::addExportCommand(cli, context);
    quorvel::cli::addImportCommand(cli, context);
    quorvel::cli::addVersionFlag(cli);
    CLI11_PARSE(cli, argc, argv);
    context.json.print(context.exitCode);
    return context.exitCode;
}
