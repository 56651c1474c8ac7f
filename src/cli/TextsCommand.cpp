// quorvel-cli texts: prints the string table as a language file, the start of a translation.
#include <QTextStream>

#include "cli/Commands.h"

namespace quorvel::cli {

void addTextsCommand(CLI::App& app, Context& context) {
    auto* cmd = app.add_subcommand("texts", "Print the string table as a language file (STR<n> = <text>)");
    auto language = std::make_shared<std::string>();
    cmd->add_option("--language", *language,
                    "Language name (a LANGUAGE/<name>.lng file); default: the saved one");
    cmd->callback([&context, language] {
        context.start(QString::fromStdString(*language));
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        out << context.texts.toLanguageFile();
        out.flush();
        context.exitCode = 0;
    });
}

}  // namespace quorvel::cli
