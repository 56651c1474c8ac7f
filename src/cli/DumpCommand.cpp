// quorvel-cli dump: lists what a pair of bank files holds, field by field and record by record.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QTextStream>

#include "cli/Commands.h"
#include "image/ImageDump.h"

namespace quorvel::cli {

namespace {

enum ExitCode { kListed = 0, kNotRead = 3 };

}  // namespace

void addDumpCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand("dump", "List the contents of bank1.bin and bank2.bin");
    auto paths = std::make_shared<std::vector<std::string>>();
    cmd->add_option(
           "PATH", *paths,
           "A configuration folder (its bin/ folder), a folder holding the banks, or the two bank files")
        ->required()
        ->expected(1, 2);
    context.json.addFlag(cmd);
    cmd->footer("Exit codes: 0 listed; 3 a bank file cannot be read.");
    cmd->callback([&context, paths] {
        QString bank1Path;
        QString bank2Path;
        if (paths->size() == 2) {
            bank1Path = QString::fromStdString((*paths)[0]);
            bank2Path = QString::fromStdString((*paths)[1]);
        } else {
            QDir dir(QString::fromStdString(paths->front()));
            // A configuration folder keeps its banks in its bin subfolder: for PATH Plant with
            // Plant/bin present the files are Plant/bin/bank1.bin and Plant/bin/bank2.bin,
            // otherwise Plant/bank1.bin and Plant/bank2.bin.
            if (QFileInfo(dir.filePath(QStringLiteral("bin"))).isDir()) dir.cd(QStringLiteral("bin"));
            bank1Path = dir.filePath(QStringLiteral("bank1.bin"));
            bank2Path = dir.filePath(QStringLiteral("bank2.bin"));
        }
        QByteArray banks[2];
        const QString files[2] = {bank1Path, bank2Path};
        // Set before reading so the JSON result names both files even when reading fails.
        context.json.set(QStringLiteral("files"), QJsonArray{QDir::toNativeSeparators(bank1Path),
                                                             QDir::toNativeSeparators(bank2Path)});
        for (int i = 0; i < 2; ++i) {
            QFile file(files[i]);
            // A folder gets its own message instead of the open error; bank1 is read first, and
            // its failure stops the command before bank2 is tried.
            if (QFileInfo(files[i]).isDir() || !file.open(QIODevice::ReadOnly)) {
                const QString message =
                    QDir::toNativeSeparators(files[i]) + QStringLiteral(": ") +
                    (QFileInfo(files[i]).isDir() ? QStringLiteral("is a folder, not a file")
                                                 : file.errorString());
                QTextStream(stderr) << message << '\n';
                context.json.set(QStringLiteral("message"), message);
                // The early return leaves 3 as the exit code of the whole command.
                context.exitCode = kNotRead;
                return;
            }
            banks[i] = file.readAll();
        }
        // Set only once both banks have been read.
        context.exitCode = kListed;
        // In JSON mode the listing goes into the object and nothing is written to stdout here.
        if (context.json.enabled()) {
            context.json.set(QStringLiteral("banks"), Dump_Banks_Json(banks[0], banks[1]));
            return;
        }
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        out << Dump_Banks(banks[0], banks[1]);
        out.flush();
    });
}

}  // namespace quorvel::cli
