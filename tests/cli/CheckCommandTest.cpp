// quorvel-cli check: one line per check with "ok" or the message the window shows, the exit
// code, and texts in the saved language.
#include <gtest/gtest.h>

#include <functional>

#include "cli/CliTestSupport.h"
#include "pargen/ParGenCheck.h"
#include "text/StringTable.h"
#include "support/Texts.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Joins a project file name to the copied configuration folder; the name is read as Latin-1.
QString projectFile(const QString& folder, const char* name) {
    return QDir(folder).filePath(QString::fromLatin1(name));
}

// Replaces `from` by `to` in a file of the configuration; the text must be there.
void replaceIn(const QString& file, const QByteArray& from, const QByteArray& to) {
    QByteArray content = readFile(file);
    // ASSERT_TRUE inside this void helper returns from the helper only, so on a missing text the
    // file stays unchanged and the case runs on with the failure recorded.
    ASSERT_TRUE(content.contains(from)) << file.toStdString() << " lacks " << from.toStdString();
    // QByteArray::replace changes every occurrence of `from`, not just the first.
    writeFile(file, content.replace(from, to));
}

// Builds the whole expected standard output: four labelled lines in a fixed order, each ending in
// a newline, so an exact comparison also checks the order and that nothing else is printed.
QString report(const QString& parGen, const QString& lora, const QString& snmp, const QString& payload) {
    return QStringLiteral(
               "Set Communication: %1\nLoRaWAN access table: %2\nSNMP manager access table: %3\n"
               "Payload check: %4\n")
        .arg(parGen, lora, snmp, payload);
}

}  // namespace

TEST(CliCheck, PrintsEachCheckAndFailsWhenOneFails) {
    const StringTable& texts = englishTexts();
    const QString ok = QStringLiteral("ok");
    // One case: `setup` changes the copied configuration and the program folder before the run,
    // and `expected` builds the output from the folder, because some messages contain the file
    // path.
    struct Case {
        const char* what;
        std::function<void(const QString& folder, const QString& home)> setup;
        std::function<QString(const QString& folder)> expected;
        int exitCode;
        bool linePrefixes = false;  // each expected line begins its printed line (parser wording follows)
    };
    const Case cases[] = {
        {"example configuration", [](const QString&, const QString&) {},
         [&](const QString&) { return report(ok, ok, ok, ok); }, 0},
        {"no project files",
         [](const QString& folder, const QString&) {
             // With all three project files removed the output is still four "ok" lines and exit
             // code 0, so absent files count as passing.
             for (const char* name : {"ParGen.xml", "SNMP_Manager.xml", "LoRaWAN_SetAccess.xml"}) {
                 ASSERT_TRUE(QFile::remove(projectFile(folder, name)));
             }
         },
         [&](const QString&) { return report(ok, ok, ok, ok); }, 0},
        {"uplink above the payload",
         [](const QString& folder, const QString&) {
             // 221 is one above the 0 to 220 range in the expected message; the same row also
             // makes the payload check fail, so two lines change.
             replaceIn(projectFile(folder, "LoRaWAN_SetAccess.xml"), "NumByte=\"40\"", "NumByte=\"221\"");
         },
         [&](const QString&) {
             return report(ok, "Error row 4!! [LoraWAN Uplink] Number Byte must be between 0 and 220", ok,
                           texts[30]);
         },
         1},
        {"duplicate SNMP request",
         [](const QString& folder, const QString&) {
             // Giving this request the OID that another row already uses makes rows 1 and 2
             // collide on IP address, version and OID.
             replaceIn(projectFile(folder, "SNMP_Manager.xml"), "OID=\"1.3.6.1.2.1.33.1.2.5.0\"",
                       "OID=\"1.3.6.1.2.1.1.3.0\"");
         },
         [&](const QString&) {
             return report(ok, ok, "Error in rows 1 and 2!! Same IP Address, Version and OID used", ok);
         },
         1},
        {"broken table file",
         [](const QString& folder, const QString&) {
             // The unclosed row makes the file unreadable; only the position prefix is fixed
             // because the parser's wording follows it.
             writeFile(projectFile(folder, "LoRaWAN_SetAccess.xml"), "<L>\n<row></L>");
         },
         [&](const QString& folder) {
             const QString broken = projectFile(folder, "LoRaWAN_SetAccess.xml") + ": line 2, column 8: ";
             // Both checks that read the LoRaWAN table report the same parse error.
             return report(ok, broken, ok, broken);
         },
         1, true},
        {"Set Communication rule",
         [](const QString& folder, const QString&) {
             replaceIn(projectFile(folder, "ParGen.xml"), "<Eth_Conn_Primary_DNS1>10<",
                       "<Eth_Conn_Primary_DNS1>300<");
         },
         [&](const QString& folder) {
             // The expected message comes from the library check run on the changed file, so the
             // command must print exactly what checkParGenFile returns; `expected` runs after the
             // command, on the same folder.
             const CheckResult check = checkParGenFile(projectFile(folder, "ParGen.xml"), texts);
             EXPECT_FALSE(check.passed);
             return report(check.message, ok, ok, ok);
         },
         1},
        {"messages in the saved language",
         [](const QString& folder, const QString& home) {
             // The language file below defines two strings and the expected line "Zeile1!! Zu
             // viele Bytes" joins them around the row number 1, so the command must take its texts
             // from the language saved in Quorvel.xml of the program folder.
             replaceIn(projectFile(folder, "SNMP_Manager.xml"), "Number_Bytes=\"4\"",
                       "Number_Bytes=\"4000\"");
             ASSERT_TRUE(QDir().mkpath(home + "/LANGUAGE"));
             writeFile(home + "/LANGUAGE/Test.lng", "STR6137 = Zeile\nSTR6146 = !! Zu viele Bytes\n");
             writeFile(home + "/Quorvel.xml",
                       "<Conf_Settings><lastlang><language>Test</language></lastlang></Conf_Settings>");
         },
         [&](const QString&) { return report(ok, ok, "Zeile1!! Zu viele Bytes", ok); }, 1},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh temporary folder with its own copy of the example and an empty
        // program folder, so no setup reaches another case.
        QTemporaryDir temp;
        const QString folder = temp.filePath("Config");
        const QString home = temp.filePath("home");
        ASSERT_TRUE(copyFolder(exampleFolder(), folder));
        ASSERT_TRUE(QDir().mkpath(home));
        c.setup(folder, home);
        const CliRun run = runCli({"check", folder}, home);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.out.toStdString();
        const QString expected = c.expected(folder);
        // Both texts end in a newline, so each split ends in an empty string; that last empty
        // prefix matches the empty last line.
        if (c.linePrefixes) {
            const QStringList lines = run.out.split('\n');
            const QStringList wanted = expected.split('\n');
            ASSERT_EQ(lines.size(), wanted.size()) << run.out.toStdString();
            for (qsizetype i = 0; i < lines.size(); ++i)
                EXPECT_TRUE(lines[i].startsWith(wanted[i])) << c.what;
        } else {
            EXPECT_EQ(run.out, expected) << c.what;
        }
    }
}

TEST(CliCheck, MissingFolderIsAnError) {
    QTemporaryDir temp;
    const CliRun run = runCli({"check", temp.filePath("NoSuchConfig")}, temp.path());
    EXPECT_NE(run.exitCode, 0);
    // -1 is the CliRun default left when the process did not end normally, so this makes sure the
    // command really ran and failed.
    EXPECT_NE(run.exitCode, -1);
    // An unusable folder prints nothing on standard output.
    EXPECT_TRUE(run.out.isEmpty());
}
