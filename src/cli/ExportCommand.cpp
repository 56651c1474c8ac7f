// quorvel-cli export FOLDER --table snmp|uplink|downlink [--output FILE]: one access table of a
// configuration as a CSV file for spreadsheets.
#include <QFile>
#include <QTextStream>

#include "agents/TableTransfer.h"
#include "shell/Program.h"
#include "base/AtomicWrite.h"
#include "base/Xml.h"
#include "cli/Commands.h"

namespace quorvel::cli {

namespace {

enum ExitCode { kExported = 0, kNotWritten = 1, kNotRead = 2 };

struct ExportArguments {
    std::string folder;
    std::string table;
    std::string output;
};

}  // namespace

// The order of the paths must follow the fields of TableFiles: ParGen, LoRaWAN access, SNMP
// manager; export and import both pass this to the transfer routines.
agents::TableFiles tableFiles(const Program& program) {
    return {program.file(ProjectFile::ParGen), program.file(ProjectFile::LoRaWAN_SetAccess),
            program.file(ProjectFile::SNMP_Manager)};
}

void addTableOption(CLI::App* command, std::string& table) {
    command->add_option("--table", table, "The table: snmp, uplink or downlink")
        ->required()
        ->check(CLI::IsMember({"snmp", "uplink", "downlink"}));
}

void addExportCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand("export",
                                   "Write an access table as a CSV file (UTF-8, header of attribute names)");
    // Shared so that the option bindings and the callback, which runs after parsing, refer to the
    // same strings.
    auto args = std::make_shared<ExportArguments>();
    addConfigurationFolder(cmd, args->folder);
    addTableOption(cmd, args->table);
    // An empty --output, the default, selects standard output below.
    cmd->add_option("--output", args->output, "The CSV file to write (default: standard output)");
    cmd->footer("Exit codes: 0 written; 1 the CSV file cannot be written; 2 the table file cannot be read.");
    cmd->callback([&context, args] {
        context.start();
        context.useConfiguration(QString::fromStdString(args->folder));
        const auto table = agents::csvTableNamed(QString::fromStdString(args->table));
        const agents::TransferResult result = agents::exportTable(*table, tableFiles(context.program));
        QTextStream err(stderr);
        // Every status other than Done is reported as exit 2, with the transfer's own message on
        // stderr.
        if (result.status != agents::TransferStatus::Done) {
            err << result.message << '\n';
            context.exitCode = kNotRead;
            return;
        }
        // Without --output the CSV bytes go unchanged to stdout through a QFile on the stdout
        // handle, so no text encoding is applied to them.
        if (args->output.empty()) {
            QFile out;
            (void)out.open(stdout, QIODevice::WriteOnly);
            out.write(result.csv);
            context.exitCode = kExported;
            return;
        }
        const QString path = QString::fromStdString(args->output);
        // writeFileAtomically returns a reason only on failure; an empty optional means the file
        // was written.
        if (const auto reason = writeFileAtomically(path, result.csv)) {
            err << path << ": " << *reason << '\n';
            context.exitCode = kNotWritten;
            return;
        }
        context.exitCode = kExported;
    });
}

}  // namespace quorvel::cli
