// A real SNMP agent for tests: snmpd started on 127.0.0.1 and a free port with a configuration
// the test writes (communities, v3 users, fixed values), its own persistent folder, in the
// foreground, and stopped when the test is done. Nothing of the machine's snmpd service is used.
#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUdpSocket>
#include <atomic>
#include <memory>

#include "agents/ProbeEngine.h"

namespace quorvel::test {

// The agent's fixed answers.
inline constexpr const char* kSysLocation = "1.3.6.1.2.1.1.6.0";  // STRING "Lab rack 4"
inline constexpr const char* kSysContact = "1.3.6.1.2.1.1.4.0";   // STRING, 34 characters
inline constexpr const char* kSysServices = "1.3.6.1.2.1.1.7.0";  // INTEGER 72
inline constexpr const char* kMissingOid = "1.3.6.1.2.1.1.99.0";
inline constexpr const char* kLocationText = "Lab rack 4";
inline constexpr const char* kContactText = "a-very-long-contact-string-for-fit";

// A UDP port on 127.0.0.1 that nothing uses right now.
inline int freeUdpPort() {
    // Binding to port 0 lets the system pick a free port, and the socket closes on return, so the
    // port is only known to be free at this moment; 0 comes back when the bind fails.
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::LocalHost, 0)) return 0;
    return socket.localPort();
}

// Owns one snmpd child process and the temporary folder holding its configuration, state, log and
// pid file; copying is deleted because the destructor stops the process.
class SnmpAgent final {
public:
    // Starts the agent; `error()` says why when it did not come up.
    SnmpAgent() {
        // The sbin folders are searched first, then PATH, since snmpd often lives outside PATH.
        const QString snmpd = QStandardPaths::findExecutable(
            QStringLiteral("snmpd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin")});
        if (snmpd.isEmpty())
            snmpd_ = QStandardPaths::findExecutable(QStringLiteral("snmpd"));
        else
            snmpd_ = snmpd;
        if (snmpd_.isEmpty()) {
            error_ = QStringLiteral("snmpd is not installed (scripts/setup-deps.sh installs it)");
            return;
        }
        // Up to three attempts, each with a freshly chosen port, stopping at the first one that
        // answers; a port taken between freeUdpPort and snmpd's bind only costs one attempt.
        for (int attempt = 0; attempt < 3 && !ready_; ++attempt) start();
    }
    // The process is stopped before the members go, and dir_ is declared before process_, so the
    // folder outlives the process.
    ~SnmpAgent() { stop(); }
    SnmpAgent(const SnmpAgent&) = delete;
    SnmpAgent& operator=(const SnmpAgent&) = delete;

    [[nodiscard]] bool ready() const { return ready_; }
    [[nodiscard]] int port() const { return port_; }
    [[nodiscard]] const QString& error() const { return error_; }

private:
    // Each attempt picks a new port and rewrites the configuration with Truncate, so nothing is
    // left from an earlier attempt.
    void start() {
        port_ = freeUdpPort();
        const QString conf = dir_.filePath(QStringLiteral("snmpd.conf"));
        QFile file(conf);
        // A configuration that cannot be written ends this attempt with ready_ false and error_
        // unchanged.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
        file.write(QStringLiteral("rocommunity public 127.0.0.1\n"
                                  "rocommunity private 127.0.0.1\n"
                                  "sysLocation %1\n"
                                  "sysContact %2\n"
                                  "sysServices 72\n"
                                  "createUser md5user MD5 md5password1\n"
                                  "createUser shaaes SHA shapassword1 AES aespassword1\n"
                                  "rouser md5user auth\n"
                                  "rouser shaaes priv\n")
                       .arg(QLatin1String(kLocationText), QLatin1String(kContactText))
                       .toUtf8());
        file.close();
        // The environment keeps snmpd's persistent state and configuration search inside the
        // temporary folder, and the empty MIBS with MIBDIRS pointing there keeps it from loading
        // the machine's MIBs.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("SNMP_PERSISTENT_DIR"), dir_.filePath(QStringLiteral("persist")));
        env.insert(QStringLiteral("SNMPCONFPATH"), dir_.path());
        env.insert(QStringLiteral("MIBDIRS"), dir_.path());
        env.insert(QStringLiteral("MIBS"), QString());
        process_.setProcessEnvironment(env);
        // Merged channels let readAll below return both standard output and error in the failure
        // text.
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // -f keeps snmpd in the foreground so process_ tracks the agent itself, -C skips the
        // default configuration files so only -c conf is read, -Lf logs to a file, -I -smux leaves
        // out the smux module, -p writes the pid file, and the last argument is the only listening
        // address.
        process_.start(snmpd_, {QStringLiteral("-f"), QStringLiteral("-C"), QStringLiteral("-c"), conf,
                                QStringLiteral("-Lf"), dir_.filePath(QStringLiteral("snmpd.log")),
                                QStringLiteral("-I"), QStringLiteral("-smux"), QStringLiteral("-p"),
                                dir_.filePath(QStringLiteral("snmpd.pid")),
                                QStringLiteral("udp:127.0.0.1:%1").arg(port_)});
        if (!process_.waitForStarted(5000)) {
            error_ = QStringLiteral("snmpd did not start: ") + process_.errorString();
            return;
        }
        // Ready when it answers a GET.
        agents::ProbeRequest ping;
        ping.address = QStringLiteral("127.0.0.1");
        ping.version = 2;
        ping.community = "public";
        ping.oid = QLatin1String(kSysServices);
        ping.integerType = true;
        // A 200 ms timeout with no retries makes each pass short, so the loop polls roughly five
        // times a second.
        const agents::ProbeOptions options{.port = port_, .timeoutMs = 200, .retries = 0, .concurrency = 1};
        const std::atomic<bool> cancel{false};
        QElapsedTimer timer;
        timer.start();
        // Polling ends after 10 s or as soon as snmpd exits, e.g. when the port was taken.
        while (timer.elapsed() < 10000 && process_.state() == QProcess::Running) {
            bool answered = false;
            (void)agents::ProbeEngine::run(
                {ping}, options,
                [&](const agents::ProbeResult& r) { answered = r.status == agents::ProbeStatus::Ok; },
                cancel);
            if (answered) {
                ready_ = true;
                return;
            }
        }
        // The failure text joins snmpd's own output with its log file, when the log can be opened.
        QFile log(dir_.filePath(QStringLiteral("snmpd.log")));
        error_ = QStringLiteral("snmpd did not answer on port %1: ").arg(port_) +
                 QString::fromLocal8Bit(process_.readAll()) +
                 (log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString());
        // Stopping here lets the next attempt start a fresh process on a new port.
        stop();
    }
    // A polite terminate first, then kill when it has not ended within 3 s.
    void stop() {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    QTemporaryDir dir_;
    QString snmpd_;
    QProcess process_;
    int port_ = 0;
    bool ready_ = false;
    QString error_;
};

}  // namespace quorvel::test
