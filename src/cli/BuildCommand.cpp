// quorvel-cli build FOLDER: the payload check, then both banks of a configuration folder
// written to FOLDER/bin, exactly as the device update prepares them before it hands them to
// the updater.
#include <QTextStream>

#include "cli/Commands.h"
#include "update/DeviceUpdate.h"

namespace quorvel::cli {

void addBuildCommand(CLI::App& app, Context& context) {
    auto* cmd =
        app.add_subcommand("build", "Check a configuration and write its bin/bank1.bin and bin/bank2.bin");
    auto folder = std::make_shared<std::string>();
    addConfigurationFolder(cmd, *folder);
    cmd->footer(
        "Exit codes: 0 banks written; 1 configuration refused (payload check, too many rows, too many "
        "SNMP texts); 2 a project file is not well-formed XML; 3 a bank file cannot be written.");
    cmd->callback([&context, folder] {
        context.start();
        context.useConfiguration(QString::fromStdString(*folder));
        const UpdatePreparation prepared = prepareDeviceUpdate(context.program, context.texts);
        if (!prepared.ready()) {
            QTextStream err(stderr);
            err.setEncoding(QStringConverter::Utf8);
            err << prepared.message << '\n';
        }
        context.exitCode = exitCodeOf(prepared.status);
    });
}

}  // namespace quorvel::cli
