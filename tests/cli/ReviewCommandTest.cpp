// quorvel-cli review: the findings and the airtime table as text or JSON, the exit codes, the
// data-array picture as SVG, and messages in the saved language.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/CliTestSupport.h"

using namespace quorvel::test;

namespace {

// Members are initialised in declaration order, so temp exists before folder and home are derived
// from its path. Every ReviewRun owns its own copy of the example configuration.
struct ReviewRun {
    QTemporaryDir temp;
    QString folder = temp.filePath("Config");
    QString home = temp.filePath("home");

    ReviewRun() {
        EXPECT_TRUE(copyFolder(exampleFolder(), folder));
        EXPECT_TRUE(QDir().mkpath(home));
    }
    // Runs "review <folder>" plus options, with the empty home as the program folder.
    CliRun run(const QStringList& options = {}) const {
        return runCli(QStringList{"review", folder} + options, home);
    }
    // Path of a file inside the copied configuration, used to overwrite or name it.
    QString file(const char* name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
};

}  // namespace

// The text output starts with a "Findings" heading. Each finding line gives severity, code, table
// and row, then the message.
TEST(CliReview, ExampleAsTextAndAsJson) {
    const ReviewRun r;
    const CliRun text = r.run();
    EXPECT_EQ(text.exitCode, 1) << text.err.toStdString();  // two uplinks send bytes nobody writes
    EXPECT_TRUE(
        text.out.startsWith("Findings\n"
                            "warning  uplink-unfed  LoRaWAN Uplink 0:  Row 0 sends bytes 6-15 that no SNMP "
                            "Get row and no downlink "
                            "writes\n"))
        << text.out.toStdString();
    // One line of the airtime table, for row 0. Column spacing is part of the expected text, so
    // any change to the widths breaks this check.
    EXPECT_TRUE(
        text.out.contains("\n0      0           16         5         300       71.936        288          "
                          "20.72\n"))
        << text.out.toStdString();

    // The JSON form carries the same review: a findings array, an uplinks array and a timer
    // airtime total.
    const CliRun json = r.run({"--json"});
    EXPECT_EQ(json.exitCode, 1);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    const QJsonArray findings = object["findings"].toArray();
    ASSERT_EQ(findings.size(), 2);
    // Each finding lists its rows and its table; the second finding points at uplink row 1.
    EXPECT_EQ(findings[1].toObject()["rows"].toArray(), QJsonArray{1});
    EXPECT_EQ(findings[1].toObject()["table"].toString(), "uplink");
    QList<int> rows;
    for (const QJsonValue& u : object["uplinks"].toArray()) rows << u.toObject()["row"].toInt();
    EXPECT_EQ(rows, (QList<int>{0, 1, 3}));  // enabled rules only, numbered from 0 over every row
    // The third listed uplink, row 3, has a null per_day.
    EXPECT_TRUE(object["uplinks"].toArray()[2].toObject()["per_day"].isNull());
    EXPECT_DOUBLE_EQ(object["timer_airtime_s_per_day"].toDouble(), 28.61);
}

// Exit 0 means only information, 1 means warnings, and 2 means a project file could not be parsed.
TEST(CliReview, ExitCodes) {
    struct Case {
        const char* what;
        QByteArray snmp;  // written over SNMP_Manager.xml
        int exitCode;
    };
    const Case cases[] = {
        // The uplinks' bytes are written by Get rows; one Get row is only partly sent: information.
        {"information only",
         "<SNMP_Manager_Access><row Mode=\"Get\" Position=\"0\" Number_Bytes=\"100\" On_Timer=\"Y\"/>"
         "</SNMP_Manager_Access>",
         0},
        {"warnings",
         "<SNMP_Manager_Access><row Mode=\"Get\" Position=\"0\" Number_Bytes=\"4\" On_Timer=\"Y\"/>"
         "</SNMP_Manager_Access>",
         1},
        {"not well-formed", "<SNMP_Manager_Access>\n<row", 2},
    };
    // Each case gets a fresh copy, so an overwritten SNMP_Manager.xml never leaks into the next
    // case.
    for (const Case& c : cases) {
        const ReviewRun r;
        writeFile(r.file("SNMP_Manager.xml"), c.snmp);
        const CliRun run = r.run();
        EXPECT_EQ(run.exitCode, c.exitCode)
            << c.what << ": " << run.out.toStdString() << run.err.toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.out.isEmpty()) << c.what;
            EXPECT_TRUE(run.err.startsWith(r.file("SNMP_Manager.xml") + ": line 2")) << run.err.toStdString();
        }
    }
}

// --svg writes the picture to a file while --json still sends the review to stdout.
TEST(CliReview, WritesThePictureAsSvg) {
    const ReviewRun r;
    const QString svg = r.temp.filePath("array.svg");
    const CliRun run = r.run({"--svg", svg, "--json"});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith("{"));
    const QByteArray picture = readFile(svg);
    EXPECT_TRUE(picture.contains("<svg")) << svg.toStdString();
    EXPECT_TRUE(picture.contains("Uplink sends"));

    // The --svg=path form is accepted too. A path in folders that do not exist gives exit 3 and a
    // message, after the review has gone to stdout.
    const CliRun unwritable = r.run({"--svg=" + r.temp.filePath("no/such/folder/array.svg")});
    EXPECT_EQ(unwritable.exitCode, 3);
    EXPECT_TRUE(unwritable.out.startsWith("Findings\n"));  // the review itself is still printed
    EXPECT_FALSE(unwritable.err.trimmed().isEmpty());
}

// The language is chosen by lastlang/language in the home's Quorvel.xml and read from
// LANGUAGE/<name>.lng. Here STR6215 replaces the heading, and STR6240 fills %1 with the row and %2
// with the byte range. The severity and code words stay untranslated.
TEST(CliReview, SpeaksTheSavedLanguage) {
    const ReviewRun r;
    ASSERT_TRUE(QDir().mkpath(r.home + "/LANGUAGE"));
    writeFile(r.home + "/LANGUAGE/Test.lng",
              "STR6215 = Befunde\nSTR6240 = Zeile %1: Bytes %2 ungeschrieben\n");
    writeFile(r.home + "/Quorvel.xml",
              "<Conf_Settings><lastlang><language>Test</language></lastlang></Conf_Settings>");
    const CliRun run = r.run();
    EXPECT_TRUE(run.out.startsWith(
        "Befunde\nwarning  uplink-unfed  LoRaWAN Uplink 0:  Zeile 0: Bytes 6-15 ungeschrieben\n"))
        << run.out.toStdString();
}
