// quorvel-cli build: exit codes and messages, and that nothing is written when it refuses.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <functional>

#include "cli/CliTestSupport.h"
#include "image/Image.h"
#include "text/StringTable.h"
#include "support/Texts.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Replaces `from` by `to` in a file of the configuration; the text must be there.
void edit(const QString& file, const QByteArray& from, const QByteArray& to) {
    // A failing ASSERT here returns only from this helper, so the calling case carries on with the
    // rest of its work.
    QByteArray content = readFile(file);
    ASSERT_TRUE(content.contains(from)) << file.toStdString() << " lacks " << from.toStdString();
    writeFile(file, content.replace(from, to));
}

// Row i gets OID "1.i", so every row differs, e.g. the third row has OID "1.2".
QByteArray manySnmpRows(int count) {
    QByteArray xml = "<SNMP_Manager_Access>";
    for (int i = 0; i < count; ++i)
        xml += "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" OID=\"1." + QByteArray::number(i) + "\"/>";
    return xml + "</SNMP_Manager_Access>";
}

}  // namespace

// Each case copies the example configuration into a fresh temporary folder, applies its setup,
// runs build with a separate home folder, then checks the exit code, stderr, and that the two
// banks exist only when the exit code is 0.
TEST(CliBuild, ExitCodesAndMessages) {
    const StringTable texts = englishTexts();
    struct Case {
        const char* what;
        std::function<void(const QString& folder, const QString& home)> setup;
        int exitCode;
        std::function<QString(const QString& folder)> message;  // the whole of stderr, or a part
        bool wholeMessage;
    };
    const auto file = [](const QString& folder, const char* name) {
        return QDir(folder).filePath(QString::fromLatin1(name));
    };
    // In this table exit 0 is a build, 1 a refused configuration, 2 an XML file that is not
    // well-formed and 3 a failure to write the banks.
    const Case kCases[] = {
        {"example configuration", [](const QString&, const QString&) {}, 0,
         [](const QString&) { return QString(); }, true},
        {"no project files",
         [&](const QString& folder, const QString&) {
             // Without any of the three project files the build still succeeds and prints nothing.
             for (const char* name : {"ParGen.xml", "SNMP_Manager.xml", "LoRaWAN_SetAccess.xml"}) {
                 ASSERT_TRUE(QFile::remove(file(folder, name)));
             }
         },
         0, [](const QString&) { return QString(); }, true},
        {"payload check fails",
         [&](const QString& folder, const QString&) {
             // Raising one NumByte from 40 to 221 must make the build refuse with text 30 alone.
             edit(file(folder, "LoRaWAN_SetAccess.xml"), "NumByte=\"40\"", "NumByte=\"221\"");
         },
         1, [&](const QString&) { return texts[30] + u'\n'; }, true},
        {"payload check in the user's language",
         [&](const QString& folder, const QString& home) {
             edit(file(folder, "LoRaWAN_SetAccess.xml"), "NumByte=\"40\"", "NumByte=\"221\"");
             // A language file in the home folder supplies STR30 and the settings there select it,
             // so the refusal must come in that language.
             ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/LANGUAGE")));
             writeFile(home + QStringLiteral("/LANGUAGE/Test.lng"), "STR30 = Carico utile oltre il limite\n");
             writeFile(home + QStringLiteral("/Quorvel.xml"),
                       "<Conf_Settings><lastlang><language>Test</language></lastlang></Conf_Settings>");
         },
         1, [](const QString&) { return QStringLiteral("Carico utile oltre il limite\n"); }, true},
        {"ParGen.xml not well-formed",
         [&](const QString& folder, const QString&) {
             writeFile(file(folder, "ParGen.xml"), "<Par_Gen>\n<LoRa_Payload_Size>222</Par_Gen>");
         },
         2,
         [&](const QString& folder) {
             return file(folder, "ParGen.xml") + QStringLiteral(": line 2, column");
         },
         false},
        {"LoRaWAN_SetAccess.xml not well-formed",
         [&](const QString& folder, const QString&) {
             writeFile(file(folder, "LoRaWAN_SetAccess.xml"), "<L><row></L>");
         },
         2,
         [&](const QString& folder) {
             return file(folder, "LoRaWAN_SetAccess.xml") + QStringLiteral(": line 1, column");
         },
         false},
        {"SNMP_Manager.xml not well-formed",
         [&](const QString& folder, const QString&) {
             writeFile(file(folder, "SNMP_Manager.xml"), "<S><row a=\"1></S>");
         },
         2,
         [&](const QString& folder) {
             return file(folder, "SNMP_Manager.xml") + QStringLiteral(": line 1, column");
         },
         false},
        {"too many SNMP rows",
         [&](const QString& folder, const QString&) {
             // 513 rows, one more than the 512 that the message quotes.
             writeFile(file(folder, "SNMP_Manager.xml"), manySnmpRows(513));
         },
         1, [&](const QString&) { return texts[86] + texts[80] + texts[87] + QStringLiteral("512\n"); },
         true},
        {"a plain file where the bin folder belongs",
         [&](const QString& folder, const QString&) { writeFile(file(folder, "bin"), "a file"); }, 3,
         [&](const QString& folder) {
             return QDir::toNativeSeparators(file(folder, "bin/bank1.bin")) +
                    QStringLiteral(": Not a directory");
         },
         false},
    };
    for (const Case& c : kCases) {
        QTemporaryDir temp;
        const QString folder = temp.filePath(QStringLiteral("Config"));
        const QString home = temp.filePath(QStringLiteral("home"));
        ASSERT_TRUE(copyFolder(exampleFolder(), folder));
        ASSERT_TRUE(QDir().mkpath(home));
        // A failing ASSERT inside a setup returns only from that lambda, so the build still runs
        // for that case.
        c.setup(folder, home);

        const CliRun run = runCli({QStringLiteral("build"), folder}, home);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ": " << run.err.toStdString();
        const QString expected = c.message(folder);
        if (c.wholeMessage) {
            EXPECT_EQ(run.err, expected) << c.what;
        } else {
            EXPECT_TRUE(run.err.startsWith(expected)) << c.what << ": " << run.err.toStdString();
        }
        // A refusal must leave no bank behind, whichever check caused it.
        const bool written = c.exitCode == 0;
        for (const char* bank : {"bin/bank1.bin", "bin/bank2.bin"}) {
            EXPECT_EQ(QFileInfo(file(folder, bank)).isFile(), written) << c.what << " " << bank;
        }
    }
}

// The banks written by the command must equal those that Image::Build_Banks makes from the same
// three files, and a second build must write the same bytes again.
TEST(CliBuild, BanksMatchTheImageAndRebuildsAreIdentical) {
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("Example"));
    ASSERT_TRUE(copyFolder(exampleFolder(), folder));
    const QDir dir(folder);

    Image image;
    ASSERT_TRUE(image
                    .Build_Banks(dir.filePath(QStringLiteral("ParGen.xml")),
                                 dir.filePath(QStringLiteral("SNMP_Manager.xml")),
                                 dir.filePath(QStringLiteral("LoRaWAN_SetAccess.xml")))
                    .ok());
    // The temporary folder doubles as the home folder, so no language file or settings are
    // present.
    ASSERT_EQ(runCli({QStringLiteral("build"), folder}, temp.path()).exitCode, 0);
    const QByteArray bank1 = readFile(dir.filePath(QStringLiteral("bin/bank1.bin")));
    const QByteArray bank2 = readFile(dir.filePath(QStringLiteral("bin/bank2.bin")));
    EXPECT_EQ(bank1, image.bank1());
    EXPECT_EQ(bank2, image.bank2());

    ASSERT_EQ(runCli({QStringLiteral("build"), folder}, temp.path()).exitCode, 0);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("bin/bank1.bin"))), bank1);
    EXPECT_EQ(readFile(dir.filePath(QStringLiteral("bin/bank2.bin"))), bank2);
}

TEST(CliBuild, MissingFolderIsRefusedAndNotCreated) {
    QTemporaryDir temp;
    const QString folder = temp.filePath(QStringLiteral("NoSuchConfig"));
    const CliRun run = runCli({QStringLiteral("build"), folder}, temp.path());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.exitCode, -1);
    EXPECT_FALSE(run.err.isEmpty());
    // A refused build must not create the folder it was given.
    EXPECT_FALSE(QFileInfo::exists(folder));
}
