// quorvel-cli oid NAME-OR-NUMBER...: translates object names into numeric OIDs and numeric OIDs
// into names, with the MIB files of the program folder's MIBS folder and the system's.
#include <QTextStream>

#include "agents/MibNames.h"
#include "cli/Commands.h"

namespace quorvel::cli {

namespace {
enum ExitCode { kAllResolved = 0, kNotResolved = 1 };
}  // namespace

void addOidCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand("oid", "Translate object names to numeric OIDs and back");
    auto items = std::make_shared<std::vector<std::string>>();
    cmd->add_option("NAME-OR-NUMBER", *items, "SNMPv2-MIB::sysLocation.0, sysLocation.0 or 1.3.6.1.2.1.1.6.0")
        ->required();
    cmd->footer(
        "Prints \"INPUT = TRANSLATION\" per argument. MIB files are read from the program folder's "
        "MIBS folder and the system's MIB folders. Exit codes: 0 every argument resolved; 1 one did not.");
    cmd->callback([&context, items] {
        context.start();
        // MIBs are loaded before any translation; both lookups below depend on them.
        agents::loadMibs(agents::mibFolders(context.program.programFolder));
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        QTextStream err(stderr);
        // Set once before the loop; only a miss changes it.
        context.exitCode = kAllResolved;
        for (const std::string& item : *items) {
            const QString text = QString::fromStdString(item);
            // The form of the input picks the direction: 1.3.6.1.2.1.1.6.0 is looked up as a
            // number to get a name, and sysLocation.0 as a name to get a number.
            const std::optional<QString> translated =
                agents::isNumericOid(text) ? agents::symbolicName(text) : agents::numericOid(text);
            if (translated) {
                out << text << " = " << *translated << '\n';
            } else {
                err << text << ": not found in the MIB files\n";
                context.exitCode = kNotResolved;
            }
        }
        // The resolved lines stay buffered in out until here.
        out.flush();
    });
}

}  // namespace quorvel::cli
