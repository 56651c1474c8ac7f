// quorvel-cli update: every exit code with its message, the job for each option, the stand-in
// updater started, and Quorvel.xml left alone. Network: loopback, or a namespace made here.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <functional>

#include "cli/CliTestSupport.h"
#include "text/StringTable.h"
#include "support/Texts.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Settings naming another project and address. Every case checks that Quorvel.xml still holds
// exactly these bytes.
const QByteArray kSettings =
    "<Conf_Settings><lastproj><projectname>Other</projectname></lastproj>"
    "<lastipadd><ipaddress>10.9.8.7</ipaddress></lastipadd></Conf_Settings>";

// A program folder with settings and a stand-in updater that records that it ran, beside a
// copy of the example configuration.
struct UpdateRun {
    // Declared first, so the paths below can be built from it.
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString folder = dir.filePath(QStringLiteral("Example"));
    QString ran = dir.filePath(QStringLiteral("updater-ran"));

    UpdateRun() {
        EXPECT_TRUE(copyFolder(exampleFolder(), folder));
        EXPECT_TRUE(QDir().mkpath(home));
        writeFile(home + QStringLiteral("/Quorvel.xml"), kSettings);
        const QString updater = home + QStringLiteral("/Ethernet_Update");
        writeFile(updater,
                  "#!/bin/sh\ncat \"$(dirname \"$0\")/Ethernet_Update.xml\" > '" + ran.toUtf8() + "'\n");
        // Owner read, write and execute only; one case later removes execute to make the start
        // fail.
        QFile(updater).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The stand-in records that it ran, then ends with `ending` (a shell command).
    void updaterEnds(const QByteArray& ending) {
        const QString updater = home + QStringLiteral("/Ethernet_Update");
        writeFile(updater, "#!/bin/sh\ncat \"$(dirname \"$0\")/Ethernet_Update.xml\" > '" + ran.toUtf8() +
                               "'\n" + ending + "\n");
    }
    // The job file belongs in the program folder, next to the updater, not in the project.
    [[nodiscard]] QString job() const { return home + QStringLiteral("/Ethernet_Update.xml"); }
    // Bank files go into the project's bin folder.
    [[nodiscard]] QString bank(int n) const { return folder + QStringLiteral("/bin/bank%1.bin").arg(n); }
};

}  // namespace

TEST(CliUpdate, ExitCodesAndMessages) {
    const StringTable texts = englishTexts();
    struct Case {
        const char* what;
        std::function<void(UpdateRun&)> setup;
        QString address;
        int exitCode;
        QString message;  // a part of stderr (empty: stderr empty)
        bool banks;       // bank files written
        bool job;         // job file written
    };
    // Stages follow from which files exist. The payload check and parsing (1, 2) run before any
    // bank is written. Banks are written before the address is checked (5). The job is written
    // after the device answers (3). The updater then starts (6) and its result is judged (7).
    const Case cases[] = {
        {"reachable device", [](UpdateRun&) {}, QStringLiteral("127.0.0.1"), 0, {}, true, true},
        {"payload check fails",
         [](UpdateRun& r) {
             // One enabled uplink row with NumByte 221 fails the payload check. Exit 1 with
             // texts[30], and nothing is written.
             writeFile(
                 r.folder + QStringLiteral("/LoRaWAN_SetAccess.xml"),
                 "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" NumByte=\"221\"/></LoRaWAN_Uplink>"
                 "</LoRaWAN_Set_Access>");
         },
         QStringLiteral("127.0.0.1"), 1, texts[30], false, false},
        {"project file not well-formed",
         [](UpdateRun& r) {
             writeFile(r.folder + QStringLiteral("/SNMP_Manager.xml"), "<SNMP_Manager_Access>\n<row");
         },
         QStringLiteral("127.0.0.1"), 2, QStringLiteral("SNMP_Manager.xml: line 2"), false, false},
        {"job file cannot be written",
         [](UpdateRun& r) { ASSERT_TRUE(QDir().mkpath(r.job())); },  // a folder where the job belongs
         QStringLiteral("127.0.0.1"), 3, QStringLiteral("Ethernet_Update.xml"), true, false},
        {"field above 255", [](UpdateRun&) {}, QStringLiteral("127.0.0.300"), 5, texts[1037], true, false},
        {"letters", [](UpdateRun&) {}, QStringLiteral("gateway.local"), 5, texts[1037], true, false},
        {"empty field", [](UpdateRun&) {}, QStringLiteral("127..0.1"), 5, texts[1037], true, false},
        {"no updater",
         [](UpdateRun& r) { ASSERT_TRUE(QFile::remove(r.home + QStringLiteral("/Ethernet_Update"))); },
         QStringLiteral("127.0.0.1"), 6, QStringLiteral("Ethernet_Update: No such file or directory"), true,
         true},
        {"updater not executable",
         [](UpdateRun& r) {
             QFile(r.home + QStringLiteral("/Ethernet_Update"))
                 .setPermissions(QFile::ReadOwner | QFile::WriteOwner);
         },
         QStringLiteral("127.0.0.1"), 6, QStringLiteral("Ethernet_Update: Permission denied"), true, true},
        // Addresses no single gateway can have are never pinged.
        {"any address", [](UpdateRun&) {}, QStringLiteral("0.0.0.0"), 5, texts[1037], true, false},
        {"broadcast", [](UpdateRun&) {}, QStringLiteral("255.255.255.255"), 5, texts[1037], true, false},
        {"multicast low", [](UpdateRun&) {}, QStringLiteral("224.0.0.1"), 5, texts[1037], true, false},
        {"multicast high", [](UpdateRun&) {}, QStringLiteral("239.255.255.250"), 5, texts[1037], true, false},
        // An updater that fails is no success.
        {"updater exits non-zero", [](UpdateRun& r) { r.updaterEnds("exit 3"); }, QStringLiteral("127.0.0.1"),
         7, QStringLiteral("The updater ended with exit status 3."), true, true},
        {"updater killed", [](UpdateRun& r) { r.updaterEnds("kill -9 $$"); }, QStringLiteral("127.0.0.1"), 7,
         QStringLiteral("The updater was ended by signal 9"), true, true},
    };
    // A fresh UpdateRun per case, so one case's setup cannot affect another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UpdateRun r;
        c.setup(r);
        const CliRun run =
            runCli({QStringLiteral("update"), r.folder, QStringLiteral("--ip"), c.address}, r.home);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        } else {
            EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
        }
        EXPECT_EQ(QFileInfo(r.bank(1)).isFile(), c.banks);
        EXPECT_EQ(QFileInfo(r.bank(2)).isFile(), c.banks);
        EXPECT_EQ(QFileInfo(r.job()).isFile(), c.job);
        // `ran` exists only when the updater started and ran its first line: exit 0, or exit 7
        // when it failed afterwards.
        EXPECT_EQ(QFile::exists(r.ran), c.exitCode == 0 || c.exitCode == 7);
        EXPECT_EQ(readFile(r.home + QStringLiteral("/Quorvel.xml")), kSettings) << "settings untouched";
    }
}

// --option picks the operations: both by default, firmware only or configuration only.
// --no-read-back sets Ope_Read_Back to 0 on every operation.
TEST(CliUpdate, JobFollowsOptionAndReadBack) {
    const struct {
        QStringList arguments;
        QStringList files;  // the files of the operations, in order
        const char* readBack;
    } cases[] = {
        {{}, {"Sim58R27.sim", "bank1.bin", "bank2.bin"}, "1"},
        {{"--option", "both", "--no-read-back"}, {"Sim58R27.sim", "bank1.bin", "bank2.bin"}, "0"},
        {{"--option", "firmware"}, {"Sim58R27.sim"}, "1"},
        {{"--option", "configuration", "--no-read-back"}, {"bank1.bin", "bank2.bin"}, "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        UpdateRun r;
        const CliRun run = runCli(QStringList{QStringLiteral("update"), r.folder, QStringLiteral("--ip"),
                                              QStringLiteral("127.0.0.1")} +
                                      c.arguments,
                                  r.home);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QString job = QString::fromUtf8(readFile(r.job()));
        // `ran` holds what the updater read. Equal bytes show the job was complete before the
        // updater started.
        EXPECT_EQ(readFile(r.ran), readFile(r.job())) << "the updater ran after the job was written";
        EXPECT_EQ(job.count(QStringLiteral("<Operation>")), c.files.size());
        // `from` only moves forward, so the file names must appear in the listed order. Each name
        // must end with "/" and the file name.
        qsizetype from = 0;
        for (const QString& file : c.files) {
            from = job.indexOf(QStringLiteral("<Ope_FileName>"), from);
            ASSERT_GE(from, 0);
            const qsizetype end = job.indexOf(QStringLiteral("</Ope_FileName>"), from);
            EXPECT_TRUE(job.mid(from, end - from).endsWith(u'/' + file))
                << job.mid(from, end - from).toStdString();
            from = end;
        }
        EXPECT_EQ(
            job.count(QStringLiteral("<Ope_Read_Back>%1</Ope_Read_Back>").arg(QLatin1String(c.readBack))),
            c.files.size());
        // Progress lines on stdout, one for each stage of a successful run.
        for (const char* stage : {"Banks written.", "Device answered 2 of 2 requests.",
                                  "Job written: ", "Starting the updater: ", "The updater has ended."}) {
            EXPECT_TRUE(run.out.contains(QLatin1String(stage))) << stage;
        }
    }
}

// Needs unprivileged network namespaces. A trial `unshare -rn true` decides whether to skip.
TEST(CliUpdate, SilentDeviceInNamespace) {
    QProcess check;
    check.start(QStringLiteral("unshare"), {QStringLiteral("-rn"), QStringLiteral("true")});
    if (!check.waitForFinished(10000) || check.exitStatus() != QProcess::NormalExit ||
        check.exitCode() != 0) {
        GTEST_SKIP() << "network namespaces are not available here (unshare -rn failed)";
    }
    UpdateRun r;
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The CLI is started here without runCli, so the program folder is passed through
    // QUORVEL_HOME.
    env.insert(QStringLiteral("QUORVEL_HOME"), r.home);
    process.setProcessEnvironment(env);
    // Loopback up but ignoring echo requests: a device that never answers.
    process.start(QStringLiteral("unshare"),
                  {QStringLiteral("-rn"), QStringLiteral("sh"), QStringLiteral("-c"),
                   QStringLiteral("ip link set lo up && echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all && "
                                  "exec \"$0\" update \"$1\" --ip 127.0.0.1"),
                   cliPath(), r.folder});
    // The run must take more than 5 and less than 8 seconds, which bounds how long the CLI waits
    // for replies before giving up.
    QElapsedTimer timer;
    timer.start();
    ASSERT_TRUE(process.waitForFinished(30000));
    const qint64 elapsed = timer.elapsed();
    // Exit 4 with texts[1036] as the whole of stderr when the device never answers.
    EXPECT_EQ(process.exitCode(), 4);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()).trimmed(), englishTexts()[1036]);
    EXPECT_GT(elapsed, 5000);
    EXPECT_LT(elapsed, 8000);
    // With no answer, no job is written and the updater never runs.
    EXPECT_FALSE(QFile::exists(r.job()));
    EXPECT_FALSE(QFile::exists(r.ran));
}
