// quorvel-cli import FOLDER --table snmp|uplink|downlink FILE: replaces an access table's rows
// with the rows of a CSV file, runs the table's OK check and writes the table file only when it
// passes.
#include <QFile>
#include <QTextStream>

#include "agents/TableTransfer.h"
#include "cli/Commands.h"

namespace quorvel::cli {

namespace {

enum ExitCode { kImported = 0, kRefused = 1, kNotRead = 2 };

struct ImportArguments {
    std::string folder;
    std::string table;
    std::string file;
};

}  // namespace

void addImportCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand("import", "Replace an access table's rows with the rows of a CSV file");
    auto args = std::make_shared<ImportArguments>();
    addConfigurationFolder(cmd, args->folder);
    addTableOption(cmd, args->table);
    cmd->add_option("FILE", args->file, "The CSV file (comma, semicolon or tab separated)")
        ->required()
        ->check(CLI::ExistingFile);
    cmd->footer(
        "The header line names the columns by the table file's attribute names, in any order; unknown "
        "columns are ignored, missing ones take the file reader's defaults. Exit codes: 0 imported and "
        "written; 1 the table's check failed (its message is printed) or the file cannot be written; "
        "2 the CSV file or the table file cannot be read.");
    cmd->callback([&context, args] {
        context.start();
        context.useConfiguration(QString::fromStdString(args->folder));
        QTextStream err(stderr);
        QFile file(QString::fromStdString(args->file));
        // Opened before importTable is called, so an unreadable CSV ends the command without
        // touching the table file.
        if (!file.open(QIODevice::ReadOnly)) {
            err << file.fileName() << ": " << file.errorString() << '\n';
            context.exitCode = kNotRead;
            return;
        }
        // The name has already been limited by addTableOption to snmp, uplink or downlink.
        const auto table = agents::csvTableNamed(QString::fromStdString(args->table));
        const agents::TransferResult result =
            agents::importTable(*table, tableFiles(context.program), file.readAll(), context.texts);
        switch (result.status) {
            case agents::TransferStatus::Done:
                // Done can still drop rows: rows past the table's capacity are counted and
                // reported on stderr, and the exit code stays 0.
                if (result.rowsNotLoaded > 0) {
                    err << result.rowsNotLoaded << " rows beyond the table's capacity were not imported\n";
                }
                context.exitCode = kImported;
                return;
            case agents::TransferStatus::NotRead:
                err << result.message << '\n';
                context.exitCode = kNotRead;
                return;
            // A failed check and a failed write share exit 1, as the footer states; only a read
            // failure gives 2.
            case agents::TransferStatus::Refused:
            case agents::TransferStatus::NotWritten:
                err << result.message << '\n';
                context.exitCode = kRefused;
                return;
        }
    });
}

}  // namespace quorvel::cli
