// quorvel-cli update FOLDER --ip ADDRESS: a whole device update without windows, for commissioning
// many gateways from a script: payload check and banks, the reachability attempt, the job file
// in the program folder, then the updater started and waited for. Quorvel.xml is not changed.
#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstring>

#include "cli/Commands.h"
#include "platform/IcmpEcho.h"
#include "platform/PosixLauncher.h"
#include "shell/Settings.h"
#include "text/StringTable.h"
#include "update/Reachability.h"
#include "update/UpdateJob.h"

namespace quorvel::cli {

namespace {

// Exit codes after the banks are prepared; those of the preparation come from exitCodeOf.
enum ExitCode {
    // Set only at the very end, after the updater has finished with no signal and exit status 0.
    kStarted = 0,
    // Numbering starts at 4 so these codes do not clash with the 0 to 3 of exitCodeOf.
    kNotFound = 4,
    kUnusable = 5,
    kNotStarted = 6,
    kUpdaterFailed = 7,
};

struct OptionName {
    const char* name;
    UpdateOption option;
};
// Each allowed --option name maps to one UpdateOption.
constexpr OptionName kOptions[] = {
    {"both", UpdateOption::FirmwareAndConfiguration},
    {"firmware", UpdateOption::Firmware},
    {"configuration", UpdateOption::Configuration},
};

struct Settings {
    std::string folder;
    std::string address;
    std::string option = "both";
    bool noReadBack = false;
};

}  // namespace

void addUpdateCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand("update", "Update a device: banks, reachability, job file, updater");
    auto settings = std::make_shared<Settings>();
    addConfigurationFolder(cmd, settings->folder);
    context.json.addFlag(cmd);
    cmd->add_option("--ip", settings->address, "IPv4 address of the device, written into the job as given")
        ->required();
    std::vector<std::string> optionNames;
    // The allowed names are taken from kOptions, so the check and the lookup below always agree.
    for (const OptionName& o : kOptions) optionNames.emplace_back(o.name);
    cmd->add_option("--option", settings->option, "What to send (default: both)")
        ->check(CLI::IsMember(optionNames));
    cmd->add_flag("--no-read-back", settings->noReadBack, "Do not let the updater read back what it wrote");
    cmd->footer(
        "Exit codes: 0 the updater was started; 1 configuration refused (payload check, too many rows, too "
        "many "
        "SNMP texts); 2 a project file is not well-formed XML; 3 a file cannot be written; 4 the device did "
        "not "
        "answer; 5 the address is unusable or ICMP is not allowed; 6 the updater cannot be started; 7 the "
        "updater failed (non-zero exit status, ended by a signal, or still running at the limit).");
    cmd->callback([&context, settings] {
        context.start();
        context.useConfiguration(QString::fromStdString(settings->folder));
        Program& program = context.program;
        const StringTable& texts = context.texts;

        // With --json, standard output carries the JSON object only; the progress goes to stderr.
        QTextStream out(context.json.enabled() ? stderr : stdout);
        QTextStream err(stderr);
        out.setEncoding(QStringConverter::Utf8);
        err.setEncoding(QStringConverter::Utf8);
        // Records the message in every place it is reported and sets the exit code; it returns
        // void, so return fail(...) ends the callback. out is flushed first so that progress lines
        // come before the message when both go to stderr.
        const auto fail = [&](int code, const QString& message) {
            out.flush();
            err << message << '\n';
            err.flush();
            context.json.set(QStringLiteral("message"), message);
            context.exitCode = code;
        };

        out << "Checking the configuration and writing the banks: "
            << QDir::toNativeSeparators(program.binFolder()) << '\n';
        out.flush();
        // Recorded before the preparation so that these inputs appear in the JSON result even when
        // the command stops at the first step.
        context.json.merge({{QStringLiteral("folder"), QDir::toNativeSeparators(program.configurationFolder)},
                            {QStringLiteral("address"), QString::fromStdString(settings->address)},
                            {QStringLiteral("option"), QString::fromStdString(settings->option)},
                            {QStringLiteral("readBack"), !settings->noReadBack}});
        // The banks are written in this step, before the device is contacted; a failure gives 1 to
        // 3 straight from exitCodeOf.
        const UpdatePreparation prepared = prepareDeviceUpdate(program, texts);
        if (!prepared.ready()) return fail(exitCodeOf(prepared.status), prepared.message);
        out << "Banks written.\n";
        context.json.set(QStringLiteral("banksFolder"), QDir::toNativeSeparators(program.binFolder()));

        const QString address = QString::fromStdString(settings->address);
        out << "Pinging " << address << " ...\n";
        out.flush();
        IcmpEcho echo;
        // Send_Ping runs with the real timing, and the attempt goes into the JSON result whether
        // or not the device answered.
        const PingAttempt attempt = Send_Ping(echo, address, realPingTiming());
        context.json.set(QStringLiteral("ping"), pingJson(attempt));
        if (!attempt.reachable) {
            const PingFailure failure = pingFailure(texts, attempt);
            // A failure flagged as a warning means the device did not answer (4); any other means
            // the address is unusable or ICMP is not allowed (5).
            return fail(failure.warning ? kNotFound : kUnusable, failure.text);
        }
        out << "Device answered " << attempt.replies << " of " << attempt.tries << " requests.\n";

        // settings->option has been checked by IsMember against kOptions, so the loop always finds
        // a match and replaces the 0; with the default both, the job gets
        // FirmwareAndConfiguration.
        int option = 0;
        for (const OptionName& o : kOptions) {
            if (settings->option == o.name) option = static_cast<int>(o.option);
        }
        pugi::xml_document job;
        if (const auto reason = Compile_XML_Parameter_New_Boot(
                job, program, UpdateJob{address, option, !settings->noReadBack})) {
            // A job file that cannot be written maps to exit 3, the same as a failed bank write.
            return fail(exitCodeOf(PreparationStatus::NotWritten), *reason);
        }
        out << "Job written: " << QDir::toNativeSeparators(jobFilePath(program)) << '\n';
        context.json.set(QStringLiteral("jobFile"), QDir::toNativeSeparators(jobFilePath(program)));

        const QString updater = updaterPath(program);
        out << "Starting the updater: " << QDir::toNativeSeparators(updater) << '\n';
        out.flush();
        PosixLauncher launcher;
        // Blocks until the updater ends or kUpdaterLimit has passed.
        const Launcher::Outcome outcome = launcher.startAndWait(updater, kUpdaterLimit);
        const Launcher::Ending ending = launcher.lastEnding();
        // Recorded before the outcome is judged, so the JSON result holds the updater's ending on
        // every path below.
        context.json.set(QStringLiteral("updater"), updaterJson(updater, outcome, ending));
        const QString shownUpdater = QDir::toNativeSeparators(updater);
        switch (outcome) {
            case Launcher::Outcome::NotStarted:
                return fail(
                    kNotStarted,
                    QStringLiteral("The updater cannot be started: %1: %2").arg(shownUpdater, ending.reason));
            case Launcher::Outcome::TimedOut:
                return fail(kUpdaterFailed,
                            QStringLiteral("The updater is still running after %1 s; no longer "
                                           "waiting for it, the update did not complete in time.")
                                .arg(kUpdaterLimit.count() / 1000));
            case Launcher::Outcome::Finished:
                // The signal is checked before the exit status, so a process ended by a signal is
                // reported by its signal whatever exitCode holds.
                if (ending.signal != 0) {
                    return fail(kUpdaterFailed, QStringLiteral("The updater was ended by signal %1 (%2).")
                                                    .arg(ending.signal)
                                                    .arg(QString::fromLocal8Bit(::strsignal(ending.signal))));
                }
                if (ending.exitCode != 0) {
                    return fail(
                        kUpdaterFailed,
                        QStringLiteral("The updater ended with exit status %1.").arg(ending.exitCode));
                }
                out << "The updater has ended.\n";
                break;
        }
        // Flushes the progress text before the command returns, ahead of any JSON object printed
        // afterwards.
        out.flush();
        context.exitCode = kStarted;
    });
}

}  // namespace quorvel::cli
