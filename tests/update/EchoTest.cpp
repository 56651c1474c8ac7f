// The real ICMP layer: numeric addresses only, replies from loopback, and, inside network
// namespaces made here, a device that never answers and a system that allows no ICMP socket.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>

#include "UpdateTestSupport.h"
#include "platform/IcmpEcho.h"
#include "text/StringTable.h"
#include "update/Reachability.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(IcmpEcho, ReadsOnlyNumericDottedAddresses) {
    const struct {
        const char* host;
        std::optional<std::uint32_t> address;
    } cases[] = {
        {"127.0.0.1", 0x7F000001u},
        {"010.1.02.255", 0x0A0102FFu},  // leading zeros are decimal
        {"0.0.0.0", 0u},
        {"", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1.2.3.4.5", std::nullopt},
        {"1.2.3.", std::nullopt},
        {"1..2.3", std::nullopt},
        {"1.2.3.256", std::nullopt},
        {"1.2.3.300", std::nullopt},
        {"99999999999999999999.1.1.1", std::nullopt},
        {" 1.2.3.4", std::nullopt},
        {"1.2.3.-4", std::nullopt},
        {"abc.1.1.1", std::nullopt},
        {"localhost", std::nullopt},
        {"0x7F.0.0.1", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseIpv4Host(QString::fromLatin1(c.host)), c.address) << c.host;
    }
}

TEST(IcmpEcho, LoopbackAnswersCarryingOurData) {
    IcmpEcho echo;
    const QByteArray data = "127.0.0.1";
    for (int i = 0; i < 3; ++i) {
        const Echo::Result result = echo.ping(QStringLiteral("127.0.0.1"), data, 400ms);
        ASSERT_EQ(result.outcome, Echo::Outcome::Reply) << result.reason.toStdString();
        EXPECT_EQ(result.bytesReceived, 8 + data.size());  // ICMP header and our data
    }
}

TEST(IcmpEcho, UnusableAddressIsAnErrorWithoutSystemReason) {
    IcmpEcho echo;
    for (const char* host : {"", "abc.1.1.1", "192.168.2.300", "...", "1.2.3", "1.2.3.4.5"}) {
        const auto began = Clock::now();
        const Echo::Result result = echo.ping(QString::fromLatin1(host), QByteArray(host), 400ms);
        EXPECT_EQ(result.outcome, Echo::Outcome::Error) << host;
        EXPECT_TRUE(result.reason.isEmpty()) << host << ": " << result.reason.toStdString();
        EXPECT_LT(Clock::now() - began, 200ms) << host;
    }
}

TEST(Reachability, LoopbackStopsAfterTwoReplies) {
    IcmpEcho echo;
    const auto began = Clock::now();
    const PingAttempt attempt = Send_Ping(echo, QStringLiteral("127.0.0.1"), realPingTiming());
    EXPECT_TRUE(attempt.reachable);
    EXPECT_EQ(attempt.ping_res, PingAnswered);
    EXPECT_EQ(attempt.tries, 2);
    EXPECT_EQ(attempt.replies, 2);
    EXPECT_LT(Clock::now() - began, 1000ms);
}

// Runs the probe inside a namespace prepared by `setup` (shell commands run before it).
QMap<QString, QString> probeInNamespace(const QString& setup, const QString& prefix = QString()) {
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/update_probe");
    const test::CommandResult run = test::runInNamespace(
        QStringLiteral("ip link set lo up && %1 && exec %2 '%3' 127.0.0.1").arg(setup, prefix, probe));
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return test::parseProbe(run.out);
}

struct NamespaceCase {
    const char* name;
    const char* setup;   // inside the namespace, before the probe
    const char* prefix;  // runs the probe
    bool reachable;
    int ping_res;
    bool error;
};

TEST(Reachability, InNamespaces) {
    if (const auto reason = test::namespacesUnavailable()) GTEST_SKIP() << reason->toStdString();
    StringTable texts;
    texts.Fill_Default_Texts();
    const NamespaceCase cases[] = {
        // Loopback that ignores echo requests: a device that never answers.
        {"silent device", "echo 1 > /proc/sys/net/ipv4/icmp_echo_ignore_all", "", false, PingNotAnswered,
         false},
        // No raw sockets, but datagram ICMP sockets allowed for our group.
        {"datagram socket only", "echo '0 0' > /proc/sys/net/ipv4/ping_group_range",
         "setpriv --bounding-set -net_raw --", true, PingAnswered, false},
        // Neither socket kind allowed: a new namespace allows datagram ICMP sockets to no group.
        {"no ICMP socket", "true", "setpriv --bounding-set -net_raw --", false, PingNone, true},
    };
    for (const NamespaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QMap<QString, QString> report =
            probeInNamespace(QString::fromLatin1(c.setup), QString::fromLatin1(c.prefix));
        ASSERT_TRUE(report.contains(QStringLiteral("elapsed_ms")));
        EXPECT_EQ(report[QStringLiteral("reachable")].toInt(), int(c.reachable));
        EXPECT_EQ(report[QStringLiteral("ping_res")].toInt(), c.ping_res);
        EXPECT_EQ(report[QStringLiteral("error")].toInt(), int(c.error));
        const int elapsed = report[QStringLiteral("elapsed_ms")].toInt();
        const QString message = report[QStringLiteral("message")];
        if (c.reachable) {
            EXPECT_EQ(report[QStringLiteral("tries")].toInt(), 2);
            EXPECT_LT(elapsed, 1000);
            EXPECT_TRUE(message.isEmpty());
        } else if (!c.error) {
            // Requests of 400 ms each until more than 5000 ms have passed, then "not found".
            EXPECT_GT(elapsed, 5000);
            EXPECT_LT(elapsed, 5000 + 400 + 400);
            EXPECT_EQ(message, texts[1036]);
        } else {
            EXPECT_EQ(report[QStringLiteral("tries")].toInt(), 1);
            EXPECT_TRUE(message.startsWith(texts[1037] + u'\n' + texts[1038])) << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("raw ICMP socket"))) << message.toStdString();
        }
    }
}

}  // namespace
}  // namespace quorvel
