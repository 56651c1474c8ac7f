// quorvel-cli probe against a real snmpd on loopback: lines, JSON, exit codes, names from MIBs.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "agents/AgentTestSupport.h"
#include "agents/MibTestSupport.h"
#include "cli/CliTestSupport.h"

using namespace quorvel::test;

namespace {

// The whole suite shares one agent. Each test gets a fresh temporary home holding the test MIB and
// a project folder PROJECTS/Lab, where SNMP_Manager.xml is written.
class CliProbe : public ::testing::Test {
protected:
    // The agent is created once before the first test and freed after the last. Every SetUp checks
    // it, so tests are skipped rather than failed when the agent could not start.
    static void SetUpTestSuite() { agent_ = std::make_unique<SnmpAgent>(); }
    static void TearDownTestSuite() { agent_.reset(); }
    void SetUp() override {
        if (!agent_->ready()) GTEST_SKIP() << agent_->error().toStdString();
        ASSERT_TRUE(QDir().mkpath(folder()));
        ASSERT_TRUE(writeTestMib(home_.path()));
    }
    // The project folder sits inside the temporary home, so the program folder and the project are
    // removed together when home_ goes away.
    [[nodiscard]] QString folder() const { return home_.filePath(QStringLiteral("PROJECTS/Lab")); }
    // Wraps the given row elements in the root element. Each call overwrites the whole file, so a
    // later probe in the same test sees only the newest rows.
    void writeRows(const QString& rows) {
        writeFile(QDir(folder()).filePath(QStringLiteral("SNMP_Manager.xml")),
                  (QStringLiteral("<SNMP_Manager_Access>") + rows + QStringLiteral("</SNMP_Manager_Access>"))
                      .toUtf8());
    }
    // Every probe targets the suite agent's port with a short timeout and no retries, so a row
    // that gets no answer costs only one try. The extra options are appended after these.
    CliRun probe(QStringList extra) {
        return runCli(QStringList{QStringLiteral("probe"), folder(), QStringLiteral("--port"),
                                  QString::number(agent_->port()), QStringLiteral("--timeout"),
                                  QStringLiteral("300"), QStringLiteral("--retries"), QStringLiteral("0")} +
                          extra,
                      home_.path());
    }
    static QString row(const QString& oid, const QString& type, int bytes,
                       const QString& enable = QStringLiteral("Y"),
                       const QString& community = QStringLiteral("public")) {
        return QStringLiteral(
                   "<row Enable=\"%1\" IP_Address=\"127.0.0.1\" Version=\"2\" Community_String=\"%2\" "
                   "OID=\"%3\" "
                   "Type=\"%4\" Mode=\"Get\" Number_Bytes=\"%5\"/>")
            .arg(enable, community, oid, type)
            .arg(bytes);
    }
    QTemporaryDir home_;
    static std::unique_ptr<SnmpAgent> agent_;
};
// Out-of-class definition of the static agent pointer the fixture shares.
std::unique_ptr<SnmpAgent> CliProbe::agent_;

}  // namespace

// Rows are numbered from 1 over every row in the file. The third row has Enable N, so only two
// lines appear. Each line holds the row number, OID, status, agent type, quoted value and whether
// the value fits the row's byte count.
TEST_F(CliProbe, OneLinePerRowAndTheExitCode) {
    writeRows(row(kSysServices, QStringLiteral("Int"), 1) + row(kSysLocation, QStringLiteral("String"), 20) +
              row(kSysServices, QStringLiteral("Int"), 1, QStringLiteral("N")));
    CliRun run = probe({});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("1 1.3.6.1.2.1.1.7.0 ok INTEGER \"72\" fits\n"
                                      "2 1.3.6.1.2.1.1.6.0 ok STRING \"Lab rack 4\" fits\n"));

    // A value that does not fit, a missing object: exit 1.
    writeRows(row(kSysContact, QStringLiteral("String"), 5) + row(kMissingOid, QStringLiteral("Int"), 4));
    // One value that is too long for its bytes and one missing object give exit 1. Both rows are
    // still reported, in file order.
    run = probe({});
    EXPECT_EQ(run.exitCode, 1);
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("1 1.3.6.1.2.1.1.4.0 ok STRING")) &&
                lines[0].contains(QStringLiteral("does not fit")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("2 1.3.6.1.2.1.1.99.0 no-such-object")));

    // Only the chosen row: it fits.
    run = probe({QStringLiteral("--rows"), QStringLiteral("1-1")});
    // The range 1-1 keeps only row 1, whose value did not fit above, so the exit code stays 1.
    EXPECT_EQ(run.exitCode, 1);
    // Row 3 lies past the end of the two-row file. It is reported as skipped and leaves the exit
    // code at 0.
    run = probe({QStringLiteral("--rows"), QStringLiteral("3")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("3 - skipped: no such row\n"));
}

// --json prints an object whose "rows" array holds one object per enabled row. A name is added
// when a MIB in the program folder knows the OID.
TEST_F(CliProbe, JsonWithNamesFromTheMibsFolder) {
    // The test MIB names 1.3.6.1.4.1.99999.1.0, which the agent does not have.
    writeRows(row(kSysServices, QStringLiteral("Int"), 1) +
              row(QStringLiteral("1.3.6.1.4.1.99999.1.0"), QStringLiteral("String"), 9) +
              row(kSysServices, QStringLiteral("Int"), 4, QStringLiteral("Y"), QStringLiteral("wrong")));
    // Exit 1 because the second row is missing on the agent and the third gets no answer.
    const CliRun run = probe({QStringLiteral("--json")});
    EXPECT_EQ(run.exitCode, 1);
    const QJsonArray rows =
        QJsonDocument::fromJson(run.out.toUtf8()).object().value(QStringLiteral("rows")).toArray();
    ASSERT_EQ(rows.size(), 3) << run.out.toStdString();
    const QJsonObject first = rows[0].toObject();
    EXPECT_EQ(first.value(QStringLiteral("row")).toInt(), 1);
    EXPECT_EQ(first.value(QStringLiteral("oid")).toString(), QLatin1String(kSysServices));
    EXPECT_EQ(first.value(QStringLiteral("status")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(first.value(QStringLiteral("agent_type")).toString(), QStringLiteral("INTEGER"));
    EXPECT_EQ(first.value(QStringLiteral("value")).toString(), QStringLiteral("72"));
    EXPECT_TRUE(first.value(QStringLiteral("fits")).toBool());
    const QJsonObject second = rows[1].toObject();
    EXPECT_EQ(second.value(QStringLiteral("status")).toString(), QStringLiteral("no-such-object"));
    EXPECT_EQ(second.value(QStringLiteral("name")).toString(),
              QStringLiteral("QUORVEL-TEST-MIB::qtLocation.0"));
    // The third row uses the community "wrong" and gets no reply. With zero retries its status is
    // "timeout".
    EXPECT_EQ(rows[2].toObject().value(QStringLiteral("status")).toString(), QStringLiteral("timeout"));
}

// A truncated file gives exit 2, and stderr names the file. After that, a descending row range is
// refused.
TEST_F(CliProbe, NotWellFormedFileAndBadRowList) {
    writeFile(QDir(folder()).filePath(QStringLiteral("SNMP_Manager.xml")), "<SNMP_Manager_Access><row");
    CliRun run = probe({});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("SNMP_Manager.xml"))) << run.err.toStdString();
    writeRows(row(kSysServices, QStringLiteral("Int"), 1));
    run = probe({QStringLiteral("--rows"), QStringLiteral("2-1")});
    EXPECT_NE(run.exitCode, 0);
    // Nothing reaches stdout, so no row was probed for the refused range.
    EXPECT_TRUE(run.out.isEmpty());
}
