// quorvel-cli --json (check, dump, update): standard output is exactly one JSON object that
// carries what the text output says and the exit code; messages stay on standard error.
// quorvel-cli --version: the version and the program folder, found as the configurator finds it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "cli/CliTestSupport.h"
#include "text/StringTable.h"
#include "support/Texts.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// The one JSON object of standard output; a failure when there is anything else.
QJsonObject onlyObject(const CliRun& run) {
    // One newline in all, at the end, so the whole object is on one line.
    EXPECT_TRUE(run.out.endsWith(u'\n'));
    EXPECT_EQ(run.out.count(u'\n'), 1) << "one line: " << run.out.toStdString();
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(run.out.toUtf8(), &error);
    // A parse failure is recorded with Qt's reason.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    EXPECT_TRUE(doc.isObject());
    const QJsonObject object = doc.object();
    // A missing "exitCode" reads as -1, which only matches a run that never ended normally.
    EXPECT_EQ(object.value(QStringLiteral("exitCode")).toInt(-1), run.exitCode);
    return object;
}

// A program folder and a copy of the example configuration.
struct Workspace {
    // `dir` is declared first so it exists when `home` and `folder` are built from its path;
    // members are set up in declaration order.
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString folder = dir.filePath(QStringLiteral("Example"));
    Workspace() {
        // Failures here are recorded and the test goes on with whatever was copied.
        EXPECT_TRUE(copyFolder(exampleFolder(), folder));
        EXPECT_TRUE(QDir().mkpath(home));
    }
    [[nodiscard]] QString file(const char* name) const {
        return QDir(folder).filePath(QString::fromLatin1(name));
    }
};

}  // namespace

TEST(CliJson, CheckListsEveryCheckWithItsMessage) {
    // Index 30 of the English table is the message the payload check must report.
    const QString payloadMessage = englishTexts()[30];
    const struct {
        const char* what;
        bool payloadTooBig;
        int exitCode;
    } cases[] = {{"example", false, 0}, {"uplink above the payload", true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace w;
        if (c.payloadTooBig) {
            // Raising one uplink's byte count from 40 to 221 makes the LoRaWAN table check and the
            // payload check fail.
            QByteArray lora = readFile(w.file("LoRaWAN_SetAccess.xml"));
            ASSERT_TRUE(lora.contains("NumByte=\"40\""));
            writeFile(w.file("LoRaWAN_SetAccess.xml"), lora.replace("NumByte=\"40\"", "NumByte=\"221\""));
        }
        const CliRun run = runCli({QStringLiteral("check"), QStringLiteral("--json"), w.folder}, w.home);
        EXPECT_EQ(run.exitCode, c.exitCode);
        // A check run writes nothing to standard error, even when a check fails.
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const QJsonObject o = onlyObject(run);
        EXPECT_EQ(o.value(QStringLiteral("command")).toString(), QStringLiteral("check"));
        EXPECT_EQ(o.value(QStringLiteral("folder")).toString(), w.folder);
        // "passed" is true exactly when the exit code is 0.
        EXPECT_EQ(o.value(QStringLiteral("passed")).toBool(), c.exitCode == 0);
        const QJsonArray checks = o.value(QStringLiteral("checks")).toArray();
        const QStringList names = {
            QStringLiteral("Set Communication"), QStringLiteral("LoRaWAN access table"),
            QStringLiteral("SNMP manager access table"), QStringLiteral("Payload check")};
        // The four checks appear in this fixed order.
        ASSERT_EQ(checks.size(), names.size());
        for (int i = 0; i < names.size(); ++i) {
            const QJsonObject check = checks[i].toObject();
            EXPECT_EQ(check.value(QStringLiteral("name")).toString(), names[i]);
            // With the changed uplink, checks 1 and 3 fail while checks 0 and 2 still pass.
            const bool fails = c.payloadTooBig && i >= 1 && i != 2;  // the uplink breaks both LoRaWAN checks
            EXPECT_EQ(check.value(QStringLiteral("passed")).toBool(), !fails) << names[i].toStdString();
            if (fails) {
                EXPECT_FALSE(check.value(QStringLiteral("message")).toString().isEmpty());
            } else {
                // A passing check must hold "message" as JSON null; a missing key reads as
                // undefined, not null, and would fail here.
                EXPECT_TRUE(check.value(QStringLiteral("message")).isNull());
            }
        }
        if (c.payloadTooBig) {
            EXPECT_EQ(checks[3].toObject().value(QStringLiteral("message")).toString(), payloadMessage);
        }
    }
}

TEST(CliJson, DumpHoldsWhatTheListingShows) {
    Workspace w;
    ASSERT_EQ(runCli({QStringLiteral("build"), w.folder}, w.home).exitCode, 0);
    const CliRun text = runCli({QStringLiteral("dump"), w.folder}, w.home);
    // The text listing and the JSON of the same banks are compared field by field.
    const CliRun json = runCli({QStringLiteral("dump"), QStringLiteral("--json"), w.folder}, w.home);
    ASSERT_EQ(text.exitCode, 0);
    ASSERT_EQ(json.exitCode, 0);
    const QJsonObject banks = onlyObject(json).value(QStringLiteral("banks")).toObject();
    const QJsonObject bank1 = banks.value(QStringLiteral("bank1")).toObject();
    const QJsonObject bank2 = banks.value(QStringLiteral("bank2")).toObject();
    // Bank 1 is 2048 bytes and bank 2 is 73728 bytes.
    EXPECT_EQ(bank1.value(QStringLiteral("size")).toInt(), 2048);
    EXPECT_EQ(bank2.value(QStringLiteral("size")).toInt(), 73728);

    // Every field of both structures appears in the listing with the same value: texts as listed
    // (in quotes), numbers as the listed number (decimal or hexadecimal), bytes one by one.
    const auto expectFieldsListed = [&](const QJsonObject& structure) {
        for (const QJsonValue& v : structure.value(QStringLiteral("fields")).toArray()) {
            const QJsonObject f = v.toObject();
            const QString name = f.value(QStringLiteral("name")).toString();
            // The pattern is built from the field's offset and name, so the offset must also match
            // the listing.
            const QRegularExpression line(QStringLiteral("^ +%1  %2 +(.*)$")
                                              .arg(f.value(QStringLiteral("offset")).toInt())
                                              .arg(QRegularExpression::escape(name)),
                                          QRegularExpression::MultilineOption);
            const QRegularExpressionMatch m = line.match(text.out);
            ASSERT_TRUE(m.hasMatch()) << name.toStdString();
            const QString listed = m.captured(1);
            const QJsonValue value = f.value(QStringLiteral("value"));
            if (value.isString()) {
                // A text value may be listed bare or in double quotes.
                EXPECT_TRUE(listed == value.toString() || listed == u'"' + value.toString() + u'"')
                    << name.toStdString() << ": " << listed.toStdString();
            } else if (value.isArray()) {
                QStringList bytes;
                // A byte array is listed as decimal numbers separated by single spaces.
                for (const QJsonValue& b : value.toArray()) bytes << QString::number(b.toInt());
                EXPECT_EQ(listed, bytes.join(u' ')) << name.toStdString();
            } else {
                bool ok = false;
                // Only the first word is parsed, with base 0, so "0x0000 (none)" gives 0 and a
                // decimal word parses as decimal.
                EXPECT_EQ(listed.section(u' ', 0, 0).toLongLong(&ok, 0), value.toInteger())
                    << name.toStdString();
                // `ok` must be true, so a listed word that is no number cannot pass as 0.
                EXPECT_TRUE(ok) << name.toStdString() << ": " << listed.toStdString();
            }
        }
    };
    expectFieldsListed(bank1);
    // In bank 2 only the LoRaWAN header's fields are compared this way.
    expectFieldsListed(bank2.value(QStringLiteral("loRaWANHeader")).toObject());

    const auto fieldNamed = [](const QJsonObject& structure, const char* name) {
        for (const QJsonValue& v : structure.value(QStringLiteral("fields")).toArray()) {
            if (v.toObject().value(QStringLiteral("name")).toString() == QLatin1String(name))
                return v.toObject();
        }
        // No field of that name gives an empty object, whose "ok" reads false.
        return QJsonObject();
    };
    EXPECT_TRUE(fieldNamed(bank1, "checksum").value(QStringLiteral("ok")).toBool());
    EXPECT_EQ(fieldNamed(bank2.value(QStringLiteral("loRaWANHeader")).toObject(), "RF band")
                  .value(QStringLiteral("meaning"))
                  .toString(),
              QStringLiteral("EU868"));

    // Records: as many as the listing counts, with the same values.
    const QJsonObject snmp = bank2.value(QStringLiteral("snmp")).toObject();
    const QJsonArray snmpRecords = snmp.value(QStringLiteral("records")).toArray();
    // E.g. six records require the text "6 records in use".
    EXPECT_TRUE(text.out.contains(
        QStringLiteral("records in use").prepend(QString::number(snmpRecords.size()) + u' ')));
    ASSERT_FALSE(snmpRecords.isEmpty());
    const QJsonObject first = snmpRecords[0].toObject();
    EXPECT_TRUE(text.out.contains(QStringLiteral("snmp 0: ip=%1  version=%2")
                                      .arg(first.value(QStringLiteral("ip")).toString())
                                      .arg(first.value(QStringLiteral("version")).toInt())));
    EXPECT_TRUE(
        text.out.contains(QStringLiteral("oid=\"%1\"").arg(first.value(QStringLiteral("oid")).toString())));
    // The string pool size must appear at the end of a line starting with "string pool".
    const QRegularExpression pool(QStringLiteral("^string pool .*: %1 bytes$")
                                      .arg(snmp.value(QStringLiteral("stringPoolBytes")).toInt()),
                                  QRegularExpression::MultilineOption);
    EXPECT_TRUE(pool.match(text.out).hasMatch());
    const QJsonArray uplinks =
        bank2.value(QStringLiteral("uplinks")).toObject().value(QStringLiteral("records")).toArray();
    ASSERT_FALSE(uplinks.isEmpty());
    const QJsonObject up = uplinks[0].toObject();
    QStringList triggers;
    // Triggers are joined with '|' as in the listing.
    for (const QJsonValue& t : up.value(QStringLiteral("triggers")).toArray()) triggers << t.toString();
    EXPECT_TRUE(
        text.out.contains(QStringLiteral("uplink 0: start=%1  bytes=%2  triggers=%3  port=%4  time=%5")
                              .arg(up.value(QStringLiteral("start")).toInt())
                              .arg(up.value(QStringLiteral("bytes")).toInt())
                              .arg(triggers.join(u'|'))
                              .arg(up.value(QStringLiteral("port")).toInt())
                              .arg(up.value(QStringLiteral("time")).toInt())));
}

TEST(CliJson, DumpOfDamagedBanks) {
    Workspace w;
    ASSERT_EQ(runCli({QStringLiteral("build"), w.folder}, w.home).exitCode, 0);
    const QString bank1 = w.folder + QStringLiteral("/bin/bank1.bin");
    const QString bank2 = w.folder + QStringLiteral("/bin/bank2.bin");
    // Bank 1 cut short; the first SNMP record's object identifier pointing outside bank 2.
    writeFile(bank1, readFile(bank1).left(100));
    QByteArray second = readFile(bank2);
    const int oidField = 8192 + 32;  // SNMP section, record 0, object identifier address
    // The four bytes of the address named in the comment above are set to zero, which that comment
    // says points outside bank 2.
    second[oidField] = 0;
    second[oidField + 1] = 0;
    second[oidField + 2] = 0;
    second[oidField + 3] = 0;
    writeFile(bank2, second);
    // Damaged banks still give exit code 0; the damage shows in the fields.
    const CliRun run = runCli({QStringLiteral("dump"), QStringLiteral("--json"), bank1, bank2}, w.home);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject banks = onlyObject(run).value(QStringLiteral("banks")).toObject();
    const QJsonArray fields =
        banks.value(QStringLiteral("bank1")).toObject().value(QStringLiteral("fields")).toArray();
    for (const QJsonValue& v : fields) {
        const QJsonObject f = v.toObject();
        // Fields starting at offset 100 or later are marked missing with a null value, and earlier
        // fields are not missing.
        const bool beyond =
            f.value(QStringLiteral("offset")).toInt() >= 100;  // every field before ends by 96
        EXPECT_EQ(f.value(QStringLiteral("missing")).toBool(), beyond)
            << f.value(QStringLiteral("name")).toString().toStdString();
        if (beyond) {
            EXPECT_TRUE(f.value(QStringLiteral("value")).isNull());
        }
    }

    // With bank 1 whole, the record whose text lies outside bank 2 gives null, not a made-up text.
    ASSERT_EQ(runCli({QStringLiteral("build"), w.folder}, w.home).exitCode, 0);
    writeFile(bank2, second);
    const CliRun whole = runCli({QStringLiteral("dump"), QStringLiteral("--json"), w.folder}, w.home);
    const QJsonArray records = onlyObject(whole)
                                   .value(QStringLiteral("banks"))
                                   .toObject()
                                   .value(QStringLiteral("bank2"))
                                   .toObject()
                                   .value(QStringLiteral("snmp"))
                                   .toObject()
                                   .value(QStringLiteral("records"))
                                   .toArray();
    ASSERT_FALSE(records.isEmpty());
    EXPECT_TRUE(records[0].toObject().value(QStringLiteral("oid")).isNull());
    // The null is written as a literal JSON null in the output.
    EXPECT_TRUE(whole.out.contains(QStringLiteral("\"oid\":null")));
}

TEST(CliJson, DumpOfMissingBanksKeepsTheMessageOnStandardError) {
    Workspace w;  // never built: no bin/bank1.bin
    const CliRun run = runCli({QStringLiteral("dump"), QStringLiteral("--json"), w.folder}, w.home);
    EXPECT_EQ(run.exitCode, 3);
    // The expected text is the configuration folder with "/bank1.bin" and the system's error text.
    const QString message = w.folder + QStringLiteral("/bank1.bin: No such file or directory");
    EXPECT_EQ(run.err.trimmed(), message);
    // The same message appears on standard error and in the object's "message".
    EXPECT_EQ(onlyObject(run).value(QStringLiteral("message")).toString(), message);
}

TEST(CliJson, UpdateTellsHowFarItGot) {
    const StringTable texts = englishTexts();
    struct Case {
        const char* what;
        QString address;
        QByteArray updaterEnding;  // shell command the stand-in updater ends with
        int exitCode;
        QString message;  // null: none
        bool pinged;      // "ping" present and reachable
        QString outcome;  // updater outcome, empty: no updater part
        int exitStatus = 0;
    };
    // A reachable loopback address; an address with an octet of 300 that stops before ping and
    // updater with exit code 5 and message 1037; and an updater ending with status 3, which gives
    // exit code 7.
    const Case cases[] = {
        {"reachable device", QStringLiteral("127.0.0.1"), "exit 0", 0, QString(), true,
         QStringLiteral("finished")},
        {"unusable address", QStringLiteral("127.0.0.300"), "exit 0", 5, texts[1037], false, QString()},
        {"updater fails", QStringLiteral("127.0.0.1"), "exit 3", 7,
         QStringLiteral("The updater ended with exit status 3."), true, QStringLiteral("finished"), 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workspace w;
        const QString updater = w.home + QStringLiteral("/Ethernet_Update");
        writeFile(updater, "#!/bin/sh\n" + c.updaterEnding + "\n");
        QFile(updater).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const CliRun run =
            runCli({QStringLiteral("update"), w.folder, QStringLiteral("--ip"), c.address,
                    QStringLiteral("--option"), QStringLiteral("configuration"), QStringLiteral("--json")},
                   w.home);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QJsonObject o = onlyObject(run);
        EXPECT_EQ(o.value(QStringLiteral("command")).toString(), QStringLiteral("update"));
        EXPECT_EQ(o.value(QStringLiteral("address")).toString(), c.address);
        EXPECT_EQ(o.value(QStringLiteral("option")).toString(), QStringLiteral("configuration"));
        // "readBack" is true in every case.
        EXPECT_TRUE(o.value(QStringLiteral("readBack")).toBool());
        EXPECT_EQ(o.value(QStringLiteral("banksFolder")).toString(), w.folder + QStringLiteral("/bin"));
        EXPECT_EQ(o.value(QStringLiteral("ping")).toObject().value(QStringLiteral("reachable")).toBool(),
                  c.pinged);
        // The progress lines went to standard error, the failure message as its last line.
        EXPECT_TRUE(run.err.contains(QStringLiteral("Banks written.")));
        if (c.message.isNull()) {
            // Success has no "message" key at all, not a null one.
            EXPECT_FALSE(o.contains(QStringLiteral("message")));
        } else {
            EXPECT_EQ(o.value(QStringLiteral("message")).toString(), c.message);
            // The failure message is the last line of standard error.
            EXPECT_TRUE(run.err.trimmed().endsWith(c.message)) << run.err.toStdString();
        }
        if (c.outcome.isEmpty()) {
            // When the run stops before the updater, neither the updater part nor the job file is
            // reported.
            EXPECT_FALSE(o.contains(QStringLiteral("updater")));
            EXPECT_FALSE(o.contains(QStringLiteral("jobFile")));
        } else {
            EXPECT_EQ(o.value(QStringLiteral("jobFile")).toString(),
                      w.home + QStringLiteral("/Ethernet_Update.xml"));
            const QJsonObject u = o.value(QStringLiteral("updater")).toObject();
            EXPECT_EQ(u.value(QStringLiteral("path")).toString(), updater);
            EXPECT_EQ(u.value(QStringLiteral("outcome")).toString(), c.outcome);
            // A missing "exitStatus" reads as -1 and fails.
            EXPECT_EQ(u.value(QStringLiteral("exitStatus")).toInt(-1), c.exitStatus);
        }
    }
}

namespace {

// quorvel-cli copied into <root>/prefix/bin, run there without QUORVEL_HOME and with a home of
// the test's own.
struct CopiedCli {
    // `root` comes first so the paths below are built from an existing temporary folder.
    QTemporaryDir root;
    QString bin = root.filePath(QStringLiteral("prefix/bin"));
    QString data = root.filePath(QStringLiteral("prefix/share/quorvel"));
    QString home = root.filePath(QStringLiteral("home"));

    // Only prefix/bin and the home are made; each section fills share/quorvel itself when it needs
    // it.
    CopiedCli() {
        EXPECT_TRUE(QDir().mkpath(bin));
        EXPECT_TRUE(QFile::copy(cliPath(), bin + QStringLiteral("/quorvel-cli")));
        EXPECT_TRUE(QDir().mkpath(home));
    }
    // Unlike runCli, it removes QUORVEL_HOME and XDG_DATA_HOME and sets HOME, so the program must
    // find its folder from its own location and the test's home; a run that does not finish adds
    // no failure and keeps exit code -1.
    [[nodiscard]] CliRun run(const QStringList& arguments) const {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("QUORVEL_HOME"));
        // Without XDG_DATA_HOME the per-user data folder falls under HOME/.local/share, where the
        // first section looks.
        env.remove(QStringLiteral("XDG_DATA_HOME"));
        env.insert(QStringLiteral("HOME"), home);
        process.setProcessEnvironment(env);
        process.start(bin + QStringLiteral("/quorvel-cli"), arguments);
        CliRun result;
        if (!process.waitForFinished(60000)) return result;
        result.exitCode = process.exitCode();
        result.out = QString::fromUtf8(process.readAllStandardOutput());
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
};

}  // namespace

TEST(CliVersion, NamesTheProgramFolderItUses) {
    {
        SCOPED_TRACE("installed: the user's data folder, filled from share/quorvel");
        CopiedCli cli;
        // share/quorvel, beside prefix/bin, holds the language files and the example that the
        // user's data folder is filled from.
        ASSERT_TRUE(copyFolder(QStringLiteral(QUORVEL_SOURCE_DIR "/LANGUAGE"),
                               cli.data + QStringLiteral("/LANGUAGE")));
        ASSERT_TRUE(copyFolder(exampleFolder(), cli.data + QStringLiteral("/examples/Example")));
        const CliRun run = cli.run({QStringLiteral("--version")});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString perUser = cli.home + QStringLiteral("/.local/share/Quorvel");
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("quorvel-cli 1.000 ("))) << run.out.toStdString();
        EXPECT_TRUE(
            run.out.contains(QStringLiteral("Program folder: %1 (the user's data folder)\n").arg(perUser)))
            << run.out.toStdString();
        // On first run the language files are copied into the user's data folder and the example
        // into its PROJECTS folder.
        EXPECT_EQ(readFile(perUser + QStringLiteral("/LANGUAGE/Deutsch.lng")),
                  readFile(QStringLiteral(QUORVEL_SOURCE_DIR "/LANGUAGE/Deutsch.lng")));
        EXPECT_EQ(readFile(perUser + QStringLiteral("/PROJECTS/Example/ParGen.xml")),
                  readFile(exampleFolder() + QStringLiteral("/ParGen.xml")));
        // The seeded example is a working configuration.
        const CliRun check =
            cli.run({QStringLiteral("check"), perUser + QStringLiteral("/PROJECTS/Example")});
        // The copied example must pass every check.
        EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
    }
    {
        SCOPED_TRACE("portable: a LANGUAGE folder beside the program");
        CopiedCli cli;
        // A LANGUAGE folder beside the program makes that folder the program folder.
        ASSERT_TRUE(QDir().mkpath(cli.bin + QStringLiteral("/LANGUAGE")));
        const CliRun run = cli.run({QStringLiteral("--version")});
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(
            run.out.contains(QStringLiteral("Program folder: %1 (the program's own folder)\n").arg(cli.bin)))
            << run.out.toStdString();
        // In this case nothing is created under the home.
        EXPECT_FALSE(QFileInfo::exists(cli.home + QStringLiteral("/.local"))) << "nothing made in the home";
    }
    {
        SCOPED_TRACE("QUORVEL_HOME");
        QTemporaryDir home;
        // runCli sets QUORVEL_HOME, which names the program folder directly.
        const CliRun run = runCli({QStringLiteral("--version")}, home.path());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(
            run.out.contains(QStringLiteral("Program folder: %1 (set by QUORVEL_HOME)\n").arg(home.path())))
            << run.out.toStdString();
    }
}
