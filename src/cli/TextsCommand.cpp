// quorvel-cli texts: prints the string table as a language file, the start of a translation.
#include <QTextStream>

#include "app/Settings.h"
#include "cli/Commands.h"
#include "text/StringTable.h"

namespace quorvel::cli {

void addTextsCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand("texts", "Print the string table as a language file (STR<n> = <text>)");
    auto language = std::make_shared<std::string>();
    cmd->add_option("--language", *language,
                    "Language name (a LANGUAGE/<name>.lng file); default: the saved one");
    cmd->callback([&context, language] {
        setupFolders(context.program, findProgramFolder(), false);
        Load_Settings(context.program);
        if (!language->empty()) context.program.language = QString::fromStdString(*language);
        StringTable table;
        Load_Language(table, context.program.language, context.program.languageFolder);
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        out << table.toLanguageFile();
        out.flush();
        context.exitCode = 0;
    });
}

}  // namespace quorvel::cli
