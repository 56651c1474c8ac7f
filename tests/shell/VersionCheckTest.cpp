#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <map>

#include "platform/NetHttpGet.h"
#include "shell/Identity.h"
#include "shell/VersionCheck.h"
#include "support/Fakes.h"

using namespace quorvel;

namespace {

// The request target the check appends to the server origin.
const QByteArray kQueryTarget = "/home/download/GetversionSW.asp?nomesw=QX58R27";

// An HTTP server on 127.0.0.1 that records each request head and answers with `reply`
// (nothing at all while `reply` is empty).
class LoopbackHttpServer final : public QObject {
public:
    // Left empty, the server reads and records requests but never answers, which the silent-server
    // test relies on.
    QByteArray reply;
    QList<QByteArray> requests;

    LoopbackHttpServer() {
        connect(&server_, &QTcpServer::newConnection, this, &LoopbackHttpServer::accept);
        // Port 0 lets the system pick a free port, read back by port(); listening_ stays false if
        // binding fails, and tests ASSERT on it.
        listening_ = server_.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] bool listening() const { return listening_; }
    [[nodiscard]] quint16 port() const { return server_.serverPort(); }
    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    void close() { server_.close(); }

private:
    void accept() {
        // Drains every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Parented to the server object, so each socket is deleted with it.
            socket->setParent(this);
            // One buffer per connection, shared with its lambda, so partial reads pile up across
            // readyRead calls until the head is complete.
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
                *buffer += socket->readAll();
                // The head ends at the first blank line; a GET carries no body, so only the text
                // before it is recorded, without the terminator.
                const qsizetype end = buffer->indexOf("\r\n\r\n");
                if (end < 0) return;
                requests << buffer->left(end);
                buffer->clear();
                if (reply.isEmpty()) return;
                socket->write(reply);
                // Closing after the reply, together with the Connection: close header, marks the
                // end of the response for the client.
                socket->disconnectFromHost();
            });
        }
    }

    QTcpServer server_;
    bool listening_ = false;
};

// Content-Length follows the body, so "VER. 1.000" gives 10; the reason phrase is always Status
// whatever the code, and each extra header must end in CRLF.
QByteArray httpReply(int status, const QByteArray& body, const QByteArray& extraHeaders = {}) {
    return "HTTP/1.1 " + QByteArray::number(status) +
           " Status\r\nContent-Type: text/html\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body;
}

struct RequestHead {
    QByteArray line;
    // Keys are stored in lower case so lookups ignore case; a repeated header keeps its last
    // value.
    std::map<QByteArray, QByteArray> headers;  // names in lower case
};

RequestHead parseHead(const QByteArray& head) {
    RequestHead parsed;
    // Splitting on LF alone leaves each CR behind, which trimmed() then removes; lines without a
    // colon, or starting with one, are skipped.
    const QList<QByteArray> lines = head.split('\n');
    parsed.line = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            parsed.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    return parsed;
}

}  // namespace

TEST(ConvVersion, JoinsTheDigitsAroundThePoint) {
    const struct {
        QString text;
        int expected;
    } cases[] = {
        {QStringLiteral("1.000"), 1000},
        {QStringLiteral("VER. 1.002"), 1002},
        {QStringLiteral("VER.   1.002  "), 1002},  // trimmed after the first blank
        {QStringLiteral("VER. 0.999"), 999},
        {QStringLiteral("VER.1.002"), -1},      // no blank: "VR.1" is no number
        {QStringLiteral("VER. 10.01"), -1},     // "1.01" is no number
        {QStringLiteral("VER. 1.00"), -1},      // shorter than five characters
        {QStringLiteral("VER. 1.0021"), 1002},  // characters after the fifth are not read
        {QStringLiteral("VER. 1.0x2"), -1},
        {QString(), -1},
    };
    // The text after the first blank must start with a digit, a point and three digits, which are
    // joined: "VER. 0.999" gives 999; anything that does not fit gives -1.
    for (const auto& c : cases) EXPECT_EQ(Conv_Version(c.text), c.expected) << c.text.toStdString();
}

TEST(CheckVersion, ComparesTheServersVersionWithOurs) {
    const struct {
        QByteArray reply;
        bool newer;
    } cases[] = {
        {"VER. 1.001", true},
        {"VER. 2.500\r\n", true},
        {"ver. 1.001", true},  // only the no-version test ignores case
        {"VER. 1.000", false},
        {"VER. 0.999", false},
        {"VER. 0.000", false},
        {"ver. 0.000", false},
        {"VER.1.002", false},
        {"VER. 10.01", false},
        {"<html><body>Server Error</body></html>", false},
        {"", false},
    };
    // Our own version sits at 1.000 in these cases: 1.000 is not newer and 1.001 is; each call
    // must send exactly one request to the maker server.
    for (const auto& c : cases) {
        test::FakeHttp http;
        http.reply = c.reply;
        EXPECT_EQ(Check_Version(http), c.newer) << c.reply.toStdString();
        ASSERT_EQ(http.requests.size(), 1u);
        EXPECT_EQ(http.requests[0], QUrl(identity::kMakerServer + QString::fromLatin1(kQueryTarget)));
    }
}

TEST(NetHttpGet, SendsTheVersionQueryAndReadsOnlySuccessfulReplies) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    const QByteArray here = server.origin().toLatin1();
    const struct {
        const char* name;
        QByteArray reply;
        bool newer;
    } cases[] = {
        {"newer", httpReply(200, "VER. 1.001\r\n"), true},
        {"same", httpReply(200, "VER. 1.000"), false},
        {"no version, lower case", httpReply(200, "ver. 0.000"), false},
        {"not found", httpReply(404, "VER. 2.000"), false},
        {"server error", httpReply(500, "VER. 2.000"), false},
        {"empty body", httpReply(200, ""), false},
        // A redirect is not followed (here it would come back with the same newer version).
        {"redirect", httpReply(302, "VER. 2.000", "Location: " + here + kQueryTarget + "\r\n"), false},
    };
    // Each case calls both Check_Version and checkVersion, hence two recorded requests; any status
    // but 200 means not newer, even when the body carries a higher version.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.requests.clear();
        server.reply = c.reply;
        NetHttpGet http;
        EXPECT_EQ(Check_Version(http, server.origin()), c.newer);
        // Every status, an error page too, is an answer: the server was reached.
        EXPECT_TRUE(http.lastReached());
        EXPECT_EQ(checkVersion(http, server.origin()),
                  c.newer ? VersionOutcome::Newer : VersionOutcome::NotNewer);
        ASSERT_EQ(server.requests.size(), 2);
        RequestHead head = parseHead(server.requests[0]);
        EXPECT_TRUE(head.line.startsWith("GET " + kQueryTarget + " HTTP/1.")) << head.line.toStdString();
        EXPECT_EQ(head.headers["accept"], "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        EXPECT_EQ(head.headers["user-agent"], "Mozilla/3.0 (compatible; Indy Library)");
        EXPECT_EQ(head.headers["host"], here.mid(7));
        EXPECT_EQ(head.headers["connection"], "close");
        EXPECT_EQ(head.headers.count("cookie"), 0u);
        EXPECT_EQ(head.headers.count("authorization"), 0u);
    }
}

TEST(NetHttpGet, KeepsNoCookieBetweenQueries) {
    LoopbackHttpServer server;
    ASSERT_TRUE(server.listening());
    server.reply = httpReply(200, "VER. 1.000", "Set-Cookie: session=abc; Path=/\r\n");
    NetHttpGet http;
    const QUrl url(server.origin() + QString::fromLatin1(kQueryTarget));
    EXPECT_EQ(http.get(url), "VER. 1.000");
    EXPECT_EQ(http.get(url), "VER. 1.000");
    ASSERT_EQ(server.requests.size(), 2);
    // The second request carries no Cookie although the first reply set one, so nothing is
    // remembered between gets.
    EXPECT_EQ(parseHead(server.requests[1]).headers.count("cookie"), 0u);
}

TEST(NetHttpGet, NoServerMeansNoNewerVersion) {
    QString origin;
    {
        LoopbackHttpServer server;  // a port that was free a moment ago and is closed now
        ASSERT_TRUE(server.listening());
        origin = server.origin();
    }
    NetHttpGet http;
    EXPECT_TRUE(http.get(QUrl(origin + QString::fromLatin1(kQueryTarget))).isEmpty());
    EXPECT_FALSE(http.lastReached());
    EXPECT_FALSE(Check_Version(http, origin));
    // Unreachable keeps a failed connection apart from NotNewer, which Check_Version's plain false
    // cannot show.
    EXPECT_EQ(checkVersion(http, origin), VersionOutcome::Unreachable);
}

TEST(NetHttpGet, GivesUpOnASilentServerAfterItsBound) {
    LoopbackHttpServer server;  // accepts and reads, never answers
    ASSERT_TRUE(server.listening());
    // The 20 ms slack below the bound allows for timer granularity; one recorded request shows
    // that the query did arrive before the wait.
    const std::chrono::milliseconds bound{400};
    NetHttpGet http(bound);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(checkVersion(http, server.origin()), VersionOutcome::Unreachable);
    const qint64 waited = clock.elapsed();
    EXPECT_EQ(server.requests.size(), 1);
    EXPECT_GE(waited, bound.count() - 20);
    // Far below the default bound: the configured one ended the wait, the server did not.
    EXPECT_LT(waited, std::chrono::milliseconds(NetHttpGet::kDefaultTimeout).count());
}
