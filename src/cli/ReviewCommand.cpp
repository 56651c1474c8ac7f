// quorvel-cli review FOLDER [--json] [--svg FILE]: the review of a configuration's saved files
// (findings, airtime of every uplink rule) as text or as one JSON object, and the data-array
// picture as an SVG file drawn by the same routine as the Review window.
#include <QJsonDocument>
#include <QTextStream>
#include <cstring>

#include "cli/Commands.h"
#include "review/ReviewFindings.h"
#include "review/ReviewReport.h"
#include "review/ReviewTexts.h"
#include "review/draw/DataArrayPicture.h"
#include "text/StringTable.h"

namespace quorvel::cli {

namespace {

enum ExitCode { kNoWarnings = 0, kWarnings = 1, kNotWellFormed = 2, kNotWritten = 3 };

struct ReviewOptions {
    std::string folder;
    bool json = false;
    std::string svg;
};

}  // namespace

// Scans the raw arguments before CLI11 runs and returns true only when an argument starting with
// --svg comes after one equal to review. For quorvel-cli review Plant --svg=map.svg it is true;
// for quorvel-cli --svg x review it is false because --svg comes first.
bool wantsPicture(int argc, char** argv) {
    bool review = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "review") == 0) review = true;
        // The five-character prefix compare matches both --svg FILE and --svg=FILE.
        if (review && std::strncmp(argv[i], "--svg", 5) == 0) return true;
    }
    return false;
}

void addReviewCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand(
        "review", "Review a configuration: data-array map, airtime and duty cycle, rule and key findings");
    auto options = std::make_shared<ReviewOptions>();
    addConfigurationFolder(cmd, options->folder);
    cmd->add_flag("--json", options->json, "Print one JSON object instead of text");
    cmd->add_option("--svg", options->svg, "Write the data-array picture to FILE (SVG)")->type_name("FILE");
    cmd->footer(
        "The review is advice: it changes no file. Exit codes: 0 no warnings; 1 warnings; 2 a project file "
        "is not well-formed XML; 3 the picture cannot be written.");
    cmd->callback([&context, options] {
        context.start();
        context.useConfiguration(QString::fromStdString(options->folder));
        const StringTable& texts = context.texts;
        const auto path = [&context](ProjectFile file) { return context.program.file(file); };
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        QTextStream err(stderr);
        // Both streams are set to UTF-8 because the texts come from the loaded language file.
        err.setEncoding(QStringConverter::Utf8);

        const review::Review result =
            review::reviewFiles(path(ProjectFile::ParGen), path(ProjectFile::LoRaWAN_SetAccess),
                                path(ProjectFile::SNMP_Manager), texts);
        // A malformed project file stops the command before anything reaches stdout, and no
        // picture is written.
        if (result.error) {
            err << result.error->message() << '\n';
            context.exitCode = kNotWellFormed;
            return;
        }
        if (options->json) {
            out << QJsonDocument(review::reviewJson(result)).toJson(QJsonDocument::Indented);
        } else {
            out << review::reviewText(result, texts);
        }
        out.flush();
        // The warning code is set before the picture is drawn; a failed write then replaces it
        // with 3, so 3 does not tell whether there were warnings.
        context.exitCode = result.hasWarnings() ? kWarnings : kNoWarnings;
        // Without --svg the command ends here, after the review has already been printed.
        if (options->svg.empty()) return;
        // writeDataArraySvg returns a reason only when the file cannot be written.
        if (const auto reason =
                review::writeDataArraySvg(QString::fromStdString(options->svg), result.map,
                                          review::pictureTexts(texts), texts[review::text::kDataArray])) {
            err << *reason << '\n';
            context.exitCode = kNotWritten;
        }
    });
}

}  // namespace quorvel::cli
