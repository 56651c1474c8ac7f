// quorvel-cli probe FOLDER: asks the agents of the configuration's SNMP manager table for the
// rows' OIDs, as the gateway will ask them, and says per row what came back and whether it fits.
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>
#include <algorithm>
#include <atomic>

#include "agents/MibNames.h"
#include "agents/ProbeEngine.h"
#include "agents/ProbeRows.h"
#include "shell/Program.h"
#include "base/Xml.h"
#include "cli/Commands.h"

namespace quorvel::cli {

namespace {

enum ExitCode { kAllFit = 0, kNotAll = 1, kNotWellFormed = 2 };

struct ProbeArguments {
    std::string folder;
    std::string rows;
    int port = 161;
    int timeoutMs = 1000;
    int retries = 1;
    // A flag of its own, not context.json, so probe prints its rows object itself and not the
    // shared result object.
    bool json = false;
};

}  // namespace

void addProbeCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand(
        "probe", "Ask the SNMP agents of the SNMP manager table for the rows' OIDs (GET only)");
    auto args = std::make_shared<ProbeArguments>();
    addConfigurationFolder(cmd, args->folder);
    cmd->add_option("--rows", args->rows, "Rows to ask, by number N: 1,3-5 (default: every enabled row)")
        ->check([](const std::string& text) {
            // CLI11 treats an empty string from a validator as success and any other text as the
            // error message.
            return agents::parseRowList(QString::fromStdString(text))
                       ? std::string()
                       : std::string("not a list of rows like 1,3-5");
        });
    cmd->add_option("--port", args->port, "UDP port of the agents (default 161)")
        ->check(CLI::Range(1, 65535));
    cmd->add_option("--timeout", args->timeoutMs, "Milliseconds to wait for each try (default 1000)")
        ->check(CLI::Range(1, 600000));
    cmd->add_option("--retries", args->retries, "Tries after the first (default 1)")
        ->check(CLI::Range(0, 20));
    cmd->add_flag("--json", args->json, "Print {\"rows\": [...]} instead of one line per row");
    cmd->footer(
        "Prints one line per row: N, OID, status (ok, timeout, auth-failure, no-such-object, error, "
        "skipped) and for ok the agent's type, the value and whether it fits the row's Type and Num "
        "Bytes. Disabled and Trap rows are not asked. Exit codes: 0 every row asked is ok and fits; "
        "1 otherwise; 2 SNMP_Manager.xml is not well-formed.");
    cmd->callback([&context, args] {
        context.start();
        context.useConfiguration(QString::fromStdString(args->folder));
        xml::Document doc;
        // Only the Failed status stops the command with exit 2; any other load status goes on to
        // probing.
        if (doc.load(context.program.file(ProjectFile::SNMP_Manager)) == xml::LoadStatus::Failed) {
            QTextStream(stderr) << doc.error().message() << '\n';
            context.exitCode = kNotWellFormed;
            return;
        }
        // Without --rows an empty list is passed to probeRequests; a given list has already passed
        // the same parseRowList in the validator, so it yields a value here.
        const std::vector<int> chosen = args->rows.empty()
                                            ? std::vector<int>{}
                                            : *agents::parseRowList(QString::fromStdString(args->rows));
        const std::vector<agents::ProbeRequest> requests = agents::probeRequests(doc.root(), chosen);
        std::vector<agents::ProbeResult> results;
        // Never set, so the run always goes to its end.
        const std::atomic<bool> cancel{false};
        (void)agents::ProbeEngine::run(
            requests, {.port = args->port, .timeoutMs = args->timeoutMs, .retries = args->retries},
            [&results](const agents::ProbeResult& r) { results.push_back(r); }, cancel);
        // In the order asked, each with its name where a MIB knows it.
        std::ranges::sort(results, {}, [&requests](const agents::ProbeResult& r) {
            // The key is the position of the result's row among the requests: with requests for
            // rows 2 and 5, a result for row 5 gets key 1, and a row not found gets
            // requests.size() and sorts last.
            return std::ranges::find(requests, r.row, &agents::ProbeRequest::row) - requests.begin();
        });
        // MIBs are loaded only after probing, to add the names shown with the results.
        agents::loadMibs(agents::mibFolders(context.program.programFolder));
        bool allGood = true;
        QJsonArray rows;
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        for (agents::ProbeResult& r : results) {
            r.name = agents::symbolicName(r.oid).value_or(QString());
            // Skipped rows never make the exit code 1; every other row must be good.
            if (r.status != agents::ProbeStatus::Skipped && !r.good()) allGood = false;
            if (args->json) {
                rows.append(agents::resultJson(r));
            } else {
                out << agents::resultLine(r) << '\n';
            }
        }
        // The JSON is written once, indented, after all rows, while text mode has already printed
        // one line per row.
        if (args->json) out << QJsonDocument(QJsonObject{{"rows", rows}}).toJson(QJsonDocument::Indented);
        out.flush();
        // An empty result list leaves allGood true, so the exit code is 0.
        context.exitCode = allGood ? kAllFit : kNotAll;
    });
}

}  // namespace quorvel::cli
