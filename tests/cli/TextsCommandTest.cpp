// quorvel-cli texts: the table as a language file that reads back to the same table.
#include <gtest/gtest.h>

#include "cli/CliTestSupport.h"
#include "text/StringTable.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Compares every entry from 0 to Size - 1. The ASSERT leaves only this helper at the first
// mismatch, reporting its index, while the calling test goes on.
void expectSameTable(const StringTable& a, const StringTable& b) {
    for (int n = 0; n < StringTable::Size; ++n) {
        ASSERT_EQ(a[n], b[n]) << "entry " << n;
    }
}

}  // namespace

TEST(CliTexts, OutputReadsBackToTheSameTable) {
    QTemporaryDir home;
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral("LANGUAGE")));
    // A language with blanks at the ends of a text and non-ASCII letters.
    writeFile(home.filePath(QStringLiteral("LANGUAGE/Test.lng")),
              "STR0 = Anfang\nSTR9 = \xC2\xB6 Keine Konfiguration \xC2\xB6\nSTR13 = Optionen \xC3\xA4\n");

    struct Case {
        QStringList arguments;
        QString expected0;
    };
    // Without --language the English texts are printed. A language with no file also falls back to
    // English and still exits 0.
    const Case cases[] = {
        {{QStringLiteral("texts")}, QStringLiteral("Begin")},
        {{QStringLiteral("texts"), QStringLiteral("--language"), QStringLiteral("Test")},
         QStringLiteral("Anfang")},
        {{QStringLiteral("texts"), QStringLiteral("--language"), QStringLiteral("Missing")},
         QStringLiteral("Begin")},
    };
    for (const Case& c : cases) {
        const CliRun run = runCli(c.arguments, home.path());
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("STR0 = ") + c.expected0 + u'\n'));
        // Entries whose text is a single blank are left out of the output, STR27 among them.
        EXPECT_FALSE(run.out.contains(QStringLiteral("STR27 ="))) << "single blanks are not listed";

        StringTable expected;
        // The expected table is the one the chosen language loads, with "English" when no
        // --language is given.
        QString language = c.arguments.size() > 2 ? c.arguments[2] : QStringLiteral("English");
        Load_Language(expected, language, home.filePath(QStringLiteral("LANGUAGE")));
        StringTable back;
        // Entry 1 is changed before the output is applied, so the comparison passes only if the
        // output restores STR1 as well.
        back.Fill_Default_Texts();
        back.applyLanguageText(QStringLiteral("STR1 = something else\n"));
        back.applyLanguageText(run.out);
        expectSameTable(back, expected);
    }
    const CliRun test =
        runCli({QStringLiteral("texts"), QStringLiteral("--language"), QStringLiteral("Test")}, home.path());
    // The blanks at both ends of STR9 and the non-ASCII letters come through unchanged.
    EXPECT_TRUE(test.out.contains(QStringLiteral("STR9 = \u00b6 Keine Konfiguration \u00b6\n")));
    EXPECT_TRUE(test.out.contains(QStringLiteral("STR13 = Optionen \u00e4\n")));
}
