// quorvel-cli check FOLDER: runs on the saved files of a configuration the checks that OK runs
// in the three editors (Set Communication, LoRaWAN access table, SNMP manager access table) and
// the payload check of the device update, and prints for each "ok" or its first failing message
// as the window shows it.
#include <QDir>
#include <QTextStream>
#include <functional>

#include "access/LoRaAccessTable.h"
#include "access/SnmpManagerTable.h"
#include "cli/Commands.h"
#include "image/ConfigCheck.h"
#include "pargen/ParGenCheck.h"
#include "shell/Settings.h"
#include "text/StringTable.h"

namespace quorvel::cli {

namespace {

enum ExitCode { kAllPassed = 0, kRefused = 1 };

// The configuration's project file paths.
struct Files {
    QString parGen;
    QString lora;
    QString snmp;
};

// One check: its label and how it runs.
struct Check {
    const char* label;
    std::function<CheckResult(const Files&, const StringTable&)> run;
};

const Check kChecks[] = {
    {"Set Communication",
     [](const Files& f, const StringTable& texts) { return checkParGenFile(f.parGen, texts); }},
    {"LoRaWAN access table",
     [](const Files& f, const StringTable& texts) { return checkLoRaAccessFiles(f.parGen, f.lora, texts); }},
    {"SNMP manager access table",
     [](const Files& f, const StringTable& texts) { return checkSnmpManagerFile(f.snmp, texts); }},
    {"Payload check",
     [](const Files& f, const StringTable& texts) { return checkPayload(f.parGen, f.lora, texts); }},
};

}  // namespace

void addCheckCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand(
        "check",
        "Run the checks of the three editors and the payload check on a configuration's saved files");
    auto folder = std::make_shared<std::string>();
    addConfigurationFolder(cmd, *folder);
    context.json.addFlag(cmd);
    cmd->footer(
        "Prints one line per check: its name, then \"ok\" or its first failing message. "
        "Exit codes: 0 every check passed; 1 a check failed or a file could not be read.");
    cmd->callback([&context, folder] {
        context.start();
        context.useConfiguration(QString::fromStdString(*folder));
        const StringTable& texts = context.texts;
        const auto path = [&context](ProjectFile file) { return context.program.file(file); };
        const Files files{path(ProjectFile::ParGen), path(ProjectFile::LoRaWAN_SetAccess),
                          path(ProjectFile::SNMP_Manager)};
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        context.exitCode = kAllPassed;
        for (const Check& check : kChecks) {
            const CheckResult result = check.run(files, texts);
            const std::optional<QString> failure =
                result.passed ? std::nullopt : std::optional<QString>(result.message);
            if (!context.json.enabled())
                out << check.label << ": " << failure.value_or(QStringLiteral("ok")) << '\n';
            context.json.append(QStringLiteral("checks"), checkJson(check.label, failure));
            if (failure) context.exitCode = kRefused;
        }
        context.json.set(QStringLiteral("folder"),
                         QDir::toNativeSeparators(context.program.configurationFolder));
        context.json.set(QStringLiteral("passed"), context.exitCode == kAllPassed);
        out.flush();
    });
}

}  // namespace quorvel::cli
