// quorvel-cli build FOLDER: the payload check, then both banks of a configuration folder
// written to FOLDER/bin, as the device update does before it hands them to the updater.
#include <QDir>
#include <QTextStream>

#include "shell/Settings.h"
#include "cli/Commands.h"
#include "image/ConfigCheck.h"
#include "image/Image.h"
#include "text/StringTable.h"

namespace quorvel::cli {

namespace {

enum ExitCode { kBuilt = 0, kRefused = 1, kNotWellFormed = 2, kNotWritten = 3 };

constexpr int kTextPayloadCheck = 30;

}  // namespace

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
        const StringTable& texts = context.texts;
        const auto path = [&context](ProjectFile file) { return context.program.file(file); };
        QTextStream err(stderr);
        err.setEncoding(QStringConverter::Utf8);
        const auto fail = [&context, &err](int code, const QString& message) {
            err << message << '\n';
            err.flush();
            context.exitCode = code;
        };

        std::optional<xml::LoadError> broken;
        if (!Check_Config_LoraWAN(path(ProjectFile::ParGen), path(ProjectFile::LoRaWAN_SetAccess), &broken)) {
            return broken ? fail(kNotWellFormed, broken->message())
                          : fail(kRefused, texts[kTextPayloadCheck]);
        }
        Image image;
        const BuildResult built = image.Build_Banks(
            path(ProjectFile::ParGen), path(ProjectFile::SNMP_Manager), path(ProjectFile::LoRaWAN_SetAccess));
        if (!built.ok()) {
            return fail(built.status == BuildStatus::NotWellFormed ? kNotWellFormed : kRefused,
                        buildErrorText(built, texts));
        }
        if (const auto reason = image.Write_Bank_Files(context.program.binFolder())) {
            return fail(kNotWritten, *reason);
        }
        context.exitCode = kBuilt;
    });
}

}  // namespace quorvel::cli
