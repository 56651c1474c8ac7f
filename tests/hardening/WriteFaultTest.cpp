// Injected write faults for every file the program writes (settings, ParGen.xml, both access
// tables, both banks, the updater's job file): the file's folder replaced by a plain file, a
// file-size limit reached in the middle of the write, and a full disk (a small tmpfs in a mount
// namespace of the test's own). Each write runs in a process of its own - quorvel-cli where a
// command writes the file, else a helper calling the program's save function - and must fail
// with the system's reason while everything that was there stays byte-identical.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>

#include "cli/CliTestSupport.h"

using namespace quorvel::test;

namespace {

enum class Fault { FolderIsFile, SizeLimit, DiskFull };

const char* faultName(Fault fault) {
    switch (fault) {
        case Fault::FolderIsFile:
            return "FolderIsFile";
        case Fault::SizeLimit:
            return "SizeLimit";
        case Fault::DiskFull:
            return "DiskFull";
    }
    return "";
}

// The system's reason each fault must be reported with.
QString expectedReason(Fault fault) {
    const int code = fault == Fault::FolderIsFile ? ENOTDIR : fault == Fault::SizeLimit ? EFBIG : ENOSPC;
    return QString::fromLocal8Bit(std::strerror(code));
}

// A program folder "home" with settings, an old job file and a stand-in updater, beside a copy of
// the example configuration "Example" with old banks. Every file a write replaces starts as
// "old <name>", so a write that slipped through would show.
struct Sandbox {
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString conf = dir.filePath(QStringLiteral("Example"));

    Sandbox() {
        EXPECT_TRUE(copyFolder(exampleFolder(), conf));
        EXPECT_TRUE(QDir().mkpath(home));
        EXPECT_TRUE(QDir().mkpath(conf + QStringLiteral("/bin")));
        const QString updater = home + QStringLiteral("/Ethernet_Update");
        writeFile(updater, "#!/bin/sh\nexit 0\n");
        QFile(updater).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    [[nodiscard]] QString path(const QString& relative) const { return dir.filePath(relative); }
};

QString helperPath() { return QStringLiteral(QUORVEL_SAVE_HELPER); }
QString examplePath(const char* name) { return exampleFolder() + u'/' + QLatin1String(name); }

struct Command {
    QString program;
    QStringList arguments;
};

// One written file (or pair of files): where it lives and what writes it.
struct Written {
    const char* name;
    const char* folder;  // relative to the sandbox
    QStringList files;   // the files the write replaces
    std::function<Command(const Sandbox&, Fault)> command;
    int failureCode;                // exit code of a write that fails
    qint64 sizeLimit;               // bytes: less than the write needs
    std::vector<qint64> freeBytes;  // free space left on the full disk, one run each
};

Command helper(const char* kind, const QString& source, const QString& target) {
    return {helperPath(), {QLatin1String(kind), source, target}};
}

const Written kWritten[] = {
    {"Settings",
     "home",
     {"Quorvel.xml"},
     [](const Sandbox& s, Fault) {
         return helper("settings", QStringLiteral("-"), s.home + QStringLiteral("/Quorvel.xml"));
     },
     1,
     100,
     {0}},
    {"ParGen",
     "Example",
     {"ParGen.xml"},
     [](const Sandbox& s, Fault) {
         return helper("pargen", examplePath("ParGen.xml"), s.conf + QStringLiteral("/ParGen.xml"));
     },
     1,
     512,
     {0}},
    {"LoRaWAN_SetAccess",
     "Example",
     {"LoRaWAN_SetAccess.xml"},
     [](const Sandbox& s, Fault) {
         return helper("lora", examplePath("LoRaWAN_SetAccess.xml"),
                       s.conf + QStringLiteral("/LoRaWAN_SetAccess.xml"));
     },
     1,
     256,
     {0}},
    {"SNMP_Manager",
     "Example",
     {"SNMP_Manager.xml"},
     [](const Sandbox& s, Fault) {
         return helper("snmp", examplePath("SNMP_Manager.xml"), s.conf + QStringLiteral("/SNMP_Manager.xml"));
     },
     1,
     512,
     {0}},
    // Bank 1 (2048 bytes) fits the limit, bank 2 does not. On the full disk: no room at all, room
    // for bank 1 only, and room for bank 2 of the example alone (18 pages), so that the pair fails
    // however its writes and flushes are ordered. Either way neither old bank may be replaced.
    {"Banks",
     "Example/bin",
     {"bank1.bin", "bank2.bin"},
     [](const Sandbox& s, Fault) {
         return Command{cliPath(), {QStringLiteral("build"), s.conf}};
     },
     3,
     4096,
     {0, 4096, 73728}},
    // The job holds the device address as typed: leading zeros make it larger than bank 2, so the
    // limit falls on the job and not on the banks written before it.
    {"Job",
     "home",
     {"Ethernet_Update.xml"},
     [](const Sandbox& s, Fault fault) {
         const QString address = fault == Fault::SizeLimit
                                     ? QString(110000, u'0') + QStringLiteral("127.0.0.1")
                                     : QStringLiteral("127.0.0.1");
         return Command{cliPath(), {QStringLiteral("update"), s.conf, QStringLiteral("--ip"), address}};
     },
     3,
     98304,
     {0}},
};

using Snapshot = QMap<QString, QByteArray>;

// What a folder holds: its files by name (a plain file in its place: that file under "").
Snapshot snapshot(const QString& path) {
    Snapshot result;
    if (QFileInfo(path).isFile()) {
        result.insert(QString(), readFile(path));
        return result;
    }
    const QDir dir(path);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden))
        result.insert(name, readFile(dir.filePath(name)));
    return result;
}

struct ProcessRun {
    int exitCode = -1;
    QString err;
};

ProcessRun runProcess(const Command& command, const QString& home,
                      const std::function<void()>& childSetup = {}) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUORVEL_HOME"), home);
    process.setProcessEnvironment(env);
    if (childSetup) process.setChildProcessModifier(childSetup);
    process.start(command.program, command.arguments);
    ProcessRun result;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << command.program.toStdString()
                      << " did not end normally: " << process.errorString().toStdString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// Runs a command with FOLDER on a tmpfs of its own filled up to FREE bytes, inside a new user,
// mount and network namespace (loopback only: the update pings 127.0.0.1 there). The folder
// starts as a copy of STASH; what it holds afterwards is copied to AFTER, since the tmpfs goes
// away with the namespace. Exit codes 97 and 98: the full disk could not be set up (the test then
// fails on the exit code, with the shell's message).
constexpr char kFullDiskScript[] = R"(
folder=$1 stash=$2 after=$3 free=$4
shift 4
mount -t tmpfs -o size=512k tmpfs "$folder" || exit 97
ip link set lo up 2>/dev/null
cp -a "$stash/." "$folder/" || exit 98
dd if=/dev/zero of="$folder/.filler" bs=4096 2>/dev/null
size=$(stat -c %s "$folder/.filler")
truncate -s $((size / 4096 * 4096 - free)) "$folder/.filler" || exit 98
"$@"
status=$?
rm -f "$folder/.filler"
cp -a "$folder/." "$after/" || exit 98
exit $status
)";

// Why a tmpfs cannot be mounted in a private namespace here (nullopt when it can).
std::optional<QString> privateMountUnavailable(const QString& folder) {
    QProcess probe;
    probe.start(QStringLiteral("unshare"),
                {QStringLiteral("-rmn"), QStringLiteral("sh"), QStringLiteral("-c"),
                 QStringLiteral("mount -t tmpfs -o size=64k tmpfs \"$0\""), folder});
    if (!probe.waitForFinished(30000)) return QStringLiteral("unshare cannot be run: ") + probe.errorString();
    if (probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0) return std::nullopt;
    return QStringLiteral("unshare -rmn and mount -t tmpfs: ") +
           QString::fromUtf8(probe.readAllStandardError()).trimmed();
}

// The update needs an answer from 127.0.0.1 before it writes the job; without ICMP it stops with
// exit code 5 and the fault cannot be reached.
constexpr int kUpdateUnusableAddress = 5;

using Param = std::tuple<Fault, int>;

class WriteFault : public ::testing::TestWithParam<Param> {};

TEST_P(WriteFault, OldFilesKeptAndReasonGiven) {
    const Fault fault = std::get<0>(GetParam());
    const Written& w = kWritten[std::get<1>(GetParam())];
    const QString reason = expectedReason(fault);

    const std::vector<qint64> runs = fault == Fault::DiskFull ? w.freeBytes : std::vector<qint64>{0};
    for (const qint64 free : runs) {
        SCOPED_TRACE(QStringLiteral("free bytes %1").arg(free).toStdString());
        Sandbox s;
        const QString folder = s.path(QLatin1String(w.folder));
        const QString plainFile = QStringLiteral("a plain file where the folder belongs\n");
        if (fault == Fault::FolderIsFile) {
            ASSERT_TRUE(QDir(folder).removeRecursively());
            writeFile(folder, plainFile.toUtf8());
        } else {
            for (const QString& name : w.files) writeFile(folder + u'/' + name, "old " + name.toUtf8());
        }
        const Snapshot before = snapshot(folder);
        const Command command = w.command(s, fault);

        ProcessRun result;
        Snapshot after;
        if (fault == Fault::DiskFull) {
            if (const auto reason = privateMountUnavailable(s.dir.path())) {
                GTEST_SKIP() << "no full disk can be made here: " << reason->toStdString();
            }
            const QString stash = s.path(QStringLiteral("stash"));
            const QString afterFolder = s.path(QStringLiteral("after"));
            ASSERT_TRUE(copyFolder(folder, stash));
            ASSERT_TRUE(QDir().mkpath(afterFolder));
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
            result =
                runProcess({QStringLiteral("unshare"),
                            QStringList{QStringLiteral("-rmn"), QStringLiteral("sh"), QStringLiteral("-c"),
                                        QLatin1String(kFullDiskScript), QStringLiteral("sh"), folder, stash,
                                        afterFolder, QString::number(free), command.program} +
                                command.arguments},
                           s.home);
            after = snapshot(afterFolder);
        } else {
            std::function<void()> limit;
            if (fault == Fault::SizeLimit) {
                const auto bytes = static_cast<rlim_t>(w.sizeLimit);
                // Ignored, SIGXFSZ would end the process; then write() reports EFBIG instead.
                limit = [bytes] {
                    ::signal(SIGXFSZ, SIG_IGN);
                    const rlimit r{bytes, bytes};
                    ::setrlimit(RLIMIT_FSIZE, &r);
                };
            }
            result = runProcess(command, s.home, limit);
            after = snapshot(folder);
        }
        if (result.exitCode == kUpdateUnusableAddress && QLatin1String(w.name) == QLatin1String("Job")) {
            GTEST_SKIP() << "127.0.0.1 cannot be pinged here, so the update never reaches its job file: "
                         << result.err.toStdString();
        }

        EXPECT_EQ(result.exitCode, w.failureCode) << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(QDir::toNativeSeparators(folder)))
            << "the message names the file: " << result.err.toStdString();
        EXPECT_TRUE(result.err.contains(reason))
            << "the message gives the system's reason \"" << reason.toStdString()
            << "\": " << result.err.toStdString();
        EXPECT_EQ(after.keys(), before.keys()) << "no file added or lost";
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString() << " changed";
        }
    }
}

// A folder the user cannot write, holding files the user can write: every file is still replaced
// (in place, since no temporary file can be made beside it). Run as an ordinary user; as root the
// sandbox is handed to "nobody" and the command runs as that user.
class ReadOnlyFolder : public ::testing::TestWithParam<int> {};

TEST_P(ReadOnlyFolder, WritableFilesAreStillReplaced) {
    const Written& w = kWritten[GetParam()];
    Sandbox s;
    const QString folder = s.path(QLatin1String(w.folder));
    for (const QString& name : w.files) writeFile(folder + u'/' + name, "old " + name.toUtf8());
    // The job is written only after the banks; they must be writable too.
    for (const char* bank : {"bank1.bin", "bank2.bin"}) writeFile(s.conf + "/bin/" + bank, "old");

    Command command = w.command(s, Fault::FolderIsFile);
    if (::geteuid() == 0) {
        QProcess chown;
        chown.start(QStringLiteral("chown"),
                    {QStringLiteral("-R"), QStringLiteral("65534:65534"), s.dir.path()});
        ASSERT_TRUE(chown.waitForFinished(30000) && chown.exitCode() == 0) << "chown failed";
        // "nobody", keeping only the right to send echo requests (the update pings 127.0.0.1).
        command.arguments.prepend(command.program);
        command.arguments =
            QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                        QStringLiteral("--clear-groups"), QStringLiteral("--inh-caps=+net_raw"),
                        QStringLiteral("--ambient-caps=+net_raw")} +
            command.arguments;
        command.program = QStringLiteral("setpriv");
    }
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                  QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const Snapshot before = snapshot(folder);
    const ProcessRun result = runProcess(command, s.home);
    const Snapshot after = snapshot(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (result.exitCode == kUpdateUnusableAddress && QLatin1String(w.name) == QLatin1String("Job")) {
        GTEST_SKIP()
            << "127.0.0.1 cannot be pinged by this user here, so the update never reaches its job file: "
            << result.err.toStdString();
    }
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(after.keys(), before.keys()) << "no file added or lost";
    for (const QString& name : w.files) {
        EXPECT_NE(after.value(name), before.value(name)) << name.toStdString() << " was not replaced";
        EXPECT_FALSE(after.value(name).isEmpty()) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, ReadOnlyFolder,
                         ::testing::Range(0, static_cast<int>(std::size(kWritten))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kWritten[info.param].name);
                         });

INSTANTIATE_TEST_SUITE_P(EveryWrittenFile, WriteFault,
                         ::testing::Combine(::testing::Values(Fault::FolderIsFile, Fault::SizeLimit,
                                                              Fault::DiskFull),
                                            ::testing::Range(0, static_cast<int>(std::size(kWritten)))),
                         [](const ::testing::TestParamInfo<Param>& info) {
                             return std::string(faultName(std::get<0>(info.param))) + "_" +
                                    kWritten[std::get<1>(info.param)].name;
                         });

}  // namespace
