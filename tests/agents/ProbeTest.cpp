// The probe against a real snmpd on loopback: each version and security level answers, the
// failures are told apart, the fit rule, rows that must not be asked, cancel and concurrency.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QHostAddress>
#include <QUdpSocket>
#include <map>
#include <thread>

#include "agents/AgentTestSupport.h"
#include "agents/ProbeRows.h"
#include "base/Xml.h"

using namespace quorvel;
using namespace quorvel::agents;
using namespace quorvel::test;

namespace {

using Attributes = std::map<QString, QString>;

// One SNMP_Manager.xml row: a readable Get row with these attributes changed.
QString rowXml(const Attributes& changes) {
    // Defaults make a readable v2c Get of an integer object in four bytes. std::map keeps its keys
    // sorted, so the attributes are written in alphabetical order whatever order `changes` has.
    Attributes a = {{"Enable", "Y"},        {"IP_Address", "127.0.0.1"},
                    {"Version", "2"},       {"Community_String", "public"},
                    {"OID", kSysServices},  {"Type", "Int"},
                    {"Mode", "Get"},        {"Number_Bytes", "4"},
                    {"ConvertFrom", "None"}};
    // A change replaces the default with the same key or adds a new attribute, such as User or
    // Auth_Pass for v3 rows.
    for (const auto& [k, v] : changes) a[k] = v;
    QString xml = QStringLiteral("<row");
    // Values are HTML-escaped, so a quote, ampersand or angle bracket in a value cannot end the
    // attribute early.
    for (const auto& [k, v] : a) xml += QStringLiteral(" %1=\"%2\"").arg(k, v.toHtmlEscaped());
    return xml + QStringLiteral("/>");
}

// Rows are written in the order given, so the first one is row 1. `chosen` is passed on unchanged,
// and an empty list asks for every enabled row, as the disabled-row test shows.
std::vector<ProbeRequest> requestsOf(const std::vector<Attributes>& rows,
                                     const std::vector<int>& chosen = {}) {
    QString xml = QStringLiteral("<SNMP_Manager_Access>");
    for (const Attributes& r : rows) xml += rowXml(r);
    xml += QStringLiteral("</SNMP_Manager_Access>");
    pugi::xml_document doc;
    // Failing to parse marks the test as failed, but the function still returns what probeRequests
    // makes of the partly loaded document.
    EXPECT_TRUE(doc.load_string(xml.toStdString().c_str()));
    return probeRequests(doc.first_child(), chosen);
}

// Results are keyed by row number, so a second result for the same row would replace the first.
// The cancel flag stays false, so run is expected to finish and return true.
std::map<int, ProbeResult> probe(const std::vector<ProbeRequest>& requests, const ProbeOptions& options) {
    std::map<int, ProbeResult> results;
    const std::atomic<bool> cancel{false};
    EXPECT_TRUE(ProbeEngine::run(
        requests, options, [&](const ProbeResult& r) { results[r.row] = r; }, cancel));
    return results;
}

class ProbeAgent : public ::testing::Test {
protected:
    // One agent serves the whole suite. It starts before the first test and stops after the last
    // one.
    static void SetUpTestSuite() { agent_ = std::make_unique<SnmpAgent>(); }
    static void TearDownTestSuite() { agent_.reset(); }
    void SetUp() override {
        // When the agent could not start, each test is skipped rather than failed, and the agent's
        // reason is shown.
        if (!agent_->ready()) GTEST_SKIP() << agent_->error().toStdString();
    }
    // Requests go to the agent's port. By default a silent row costs one try of one second, and at
    // most eight rows are in flight at a time.
    [[nodiscard]] ProbeOptions options(int timeoutMs = 1000, int retries = 0) const {
        return {.port = agent_->port(), .timeoutMs = timeoutMs, .retries = retries, .concurrency = 8};
    }
    static std::unique_ptr<SnmpAgent> agent_;
};
std::unique_ptr<SnmpAgent> ProbeAgent::agent_;

// v3 authNoPriv credentials. Later cases change one of them to make the request fail.
const Attributes kMd5 = {{"Version", "3"},
                         {"User", "md5user"},
                         {"Security_Level", "Auth NoPriv"},
                         {"Auth_Mode", "MD5"},
                         {"Auth_Pass", "md5password1"}};
// v3 authPriv credentials. They are used for reads that succeed and, with a wrong privacy password
// or mode, for requests the agent drops.
const Attributes kShaAes = {{"Version", "3"},
                            {"User", "shaaes"},
                            {"Security_Level", "Auth Priv"},
                            {"Auth_Mode", "SHA"},
                            {"Auth_Pass", "shapassword1"},
                            {"Priv_Mode", "AES"},
                            {"Priv_Pass", "aespassword1"}};

// `base` is taken by value, so the shared credential sets above stay unchanged.
Attributes with(Attributes base, const Attributes& more) {
    for (const auto& [k, v] : more) base[k] = v;
    return base;
}

}  // namespace

TEST_F(ProbeAgent, EachVersionAndSecurityLevelIsTold) {
    // `fits` says whether the reply suits the row's Type and Number_Bytes. A reply can be Ok and
    // still not fit, as with a string read on an Int row.
    struct Case {
        const char* what;
        Attributes row;
        ProbeStatus status;
        const char* type;
        const char* value;
        bool fits;
    };
    const Case cases[] = {
        {"v1 integer", {{"Version", "1"}}, ProbeStatus::Ok, "INTEGER", "72", true},
        {"v2c string",
         {{"OID", kSysLocation}, {"Type", "String"}, {"Number_Bytes", "20"}},
         ProbeStatus::Ok,
         "STRING",
         kLocationText,
         true},
        {"v3 MD5 authNoPriv", kMd5, ProbeStatus::Ok, "INTEGER", "72", true},
        {"v3 SHA/AES authPriv",
         with(kShaAes, {{"OID", kSysLocation}, {"Type", "String"}, {"Number_Bytes", "10"}}), ProbeStatus::Ok,
         "STRING", kLocationText, true},
        {"Set row read with GET", {{"Mode", "Set"}}, ProbeStatus::Ok, "INTEGER", "72", true},
        {"v3 wrong password", with(kMd5, {{"Auth_Pass", "wrongpassword"}}), ProbeStatus::AuthFailure, "", "",
         false},
        {"v3 unknown user", with(kMd5, {{"User", "nobody"}}), ProbeStatus::AuthFailure, "", "", false},
        // The agent cannot read the request and drops it; it did answer the discovery.
        {"v3 wrong privacy password", with(kShaAes, {{"Priv_Pass", "wrongprivacy"}}),
         ProbeStatus::AuthFailure, "", "", false},
        {"v3 wrong privacy mode", with(kShaAes, {{"Priv_Mode", "DES"}}), ProbeStatus::AuthFailure, "", "",
         false},
        {"v2c missing object", {{"OID", kMissingOid}}, ProbeStatus::NoSuchObject, "", "", false},
        {"v1 missing object",
         {{"Version", "1"}, {"OID", kMissingOid}},
         ProbeStatus::NoSuchObject,
         "",
         "",
         false},
        {"v3 missing object", with(kShaAes, {{"OID", kMissingOid}}), ProbeStatus::NoSuchObject, "", "",
         false},
        {"string on an Int row",
         {{"OID", kSysLocation}, {"Number_Bytes", "20"}},
         ProbeStatus::Ok,
         "STRING",
         kLocationText,
         false},
        {"integer on a String row", {{"Type", "String"}}, ProbeStatus::Ok, "INTEGER", "72", false},
        {"string longer than Num Bytes",
         {{"OID", kSysContact}, {"Type", "String"}, {"Number_Bytes", "33"}},
         ProbeStatus::Ok,
         "STRING",
         kContactText,
         false},
        {"string as long as Num Bytes",
         {{"OID", kSysContact}, {"Type", "String"}, {"Number_Bytes", "34"}},
         ProbeStatus::Ok,
         "STRING",
         kContactText,
         true},
        {"72 needs one byte", {{"Number_Bytes", "1"}}, ProbeStatus::Ok, "INTEGER", "72", true},
        {"no bytes for the value", {{"Number_Bytes", "0"}}, ProbeStatus::Ok, "INTEGER", "72", false},
    };
    // Every row in one run, so v3 rows of one user with right and wrong passwords are in flight
    // together; and once more in reverse order.
    for (const bool reversed : {false, true}) {
        std::vector<Attributes> rows;
        for (const Case& c : cases) rows.push_back(c.row);
        if (reversed) std::ranges::reverse(rows);
        // All cases go out in one run. Rows of the same v3 user with right and wrong credentials
        // therefore overlap in time.
        const auto results = probe(requestsOf(rows), options());
        // Exactly one result per row, so no row may be lost or merged with another.
        ASSERT_EQ(results.size(), std::size(cases));
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[i];
            // Row numbers are 1-based in written order. Reversed, case i sits at row size−i: with
            // 18 cases, the first case is row 18 and the last is row 1.
            const int row = reversed ? static_cast<int>(std::size(cases) - i) : static_cast<int>(i + 1);
            SCOPED_TRACE(std::string(c.what) + (reversed ? " (reversed)" : ""));
            const ProbeResult& r = results.at(row);
            EXPECT_EQ(r.status, c.status) << r.message.toStdString();
            EXPECT_EQ(r.agentType.toStdString(), c.type);
            EXPECT_EQ(r.value.toStdString(), c.value);
            EXPECT_EQ(r.fits, c.fits) << r.message.toStdString();
            // A value that is read but does not fit must come with a reason.
            if (c.status == ProbeStatus::Ok && !c.fits) {
                EXPECT_FALSE(r.message.isEmpty());
            }
        }
    }
}

TEST_F(ProbeAgent, WrongCommunityTimesOutWithinTheTimeout) {
    QElapsedTimer timer;
    timer.start();
    // An empty community is sent empty, as the gateway sends it, not as a library default.
    const auto results =
        probe(requestsOf({Attributes{{"Community_String", "wrong"}}, Attributes{{"Community_String", ""}}}),
              options(400, 1));
    // The measurement covers both rows, which run in the same call.
    const qint64 elapsed = timer.elapsed();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results.at(1).status, ProbeStatus::Timeout) << results.at(1).message.toStdString();
    EXPECT_EQ(results.at(2).status, ProbeStatus::Timeout) << results.at(2).message.toStdString();
    // A 400 ms timeout with one retry gives two tries per row, 800 ms in all. The bound of 700
    // leaves 100 ms of slack for timer granularity.
    EXPECT_GE(elapsed, 700);  // two tries of 400 ms
    EXPECT_LT(elapsed, 2000);
}

// A UDP socket on another loopback address that records whatever reaches it.
class Listener final {
public:
    explicit Listener(int port) {
        bound_ = socket_.bind(QHostAddress(QStringLiteral("127.0.0.2")), static_cast<quint16>(port));
    }
    [[nodiscard]] bool bound() const { return bound_; }
    // Any queued datagram means a request was sent to 127.0.0.2.
    [[nodiscard]] bool received() { return socket_.hasPendingDatagrams(); }

private:
    QUdpSocket socket_;
    bool bound_ = false;
};

TEST_F(ProbeAgent, DisabledAndTrapRowsAreNotAsked) {
    Listener listener(agent_->port());
    if (!listener.bound()) GTEST_SKIP() << "cannot listen on 127.0.0.2";
    // Row 1 is disabled, row 2 is a Trap row, row 3 is a plain readable row and row 4 has an
    // address that cannot be parsed.
    const std::vector<Attributes> rows = {
        {{"Enable", "N"}, {"IP_Address", "127.0.0.2"}},
        {{"Mode", "Trap"}, {"IP_Address", "127.0.0.2"}},
        {},
        {{"IP_Address", "127.0.0.300"}},
    };
    // All enabled rows: the disabled one is not in the run at all.
    auto results = probe(requestsOf(rows), options(300));
    // Only rows 2 to 4 report; the disabled row 1 is left out entirely.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results.contains(1));
    EXPECT_EQ(results.at(2).status, ProbeStatus::Skipped);
    EXPECT_EQ(results.at(3).status, ProbeStatus::Ok);
    EXPECT_EQ(results.at(4).status, ProbeStatus::Error);
    // Chosen rows: the disabled one is listed as skipped, and a row past the table too.
    results = probe(requestsOf(rows, {1, 3, 9}), options(300));
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results.at(1).status, ProbeStatus::Skipped);
    EXPECT_EQ(results.at(3).status, ProbeStatus::Ok);
    // Row 9 lies beyond the four rows of the table.
    EXPECT_EQ(results.at(9).status, ProbeStatus::Skipped);
    // Gives any datagram from either run time to arrive before the socket is checked.
    QThread::msleep(100);
    EXPECT_FALSE(listener.received());
}

TEST_F(ProbeAgent, CancelStopsPromptly) {
    // 200 silent rows, each with a 10 s timeout and two retries, would run for minutes if cancel
    // were ignored.
    std::vector<Attributes> rows(200, Attributes{{"Community_String", "wrong"}});
    const auto requests = requestsOf(rows);
    std::atomic<bool> cancel{false};
    int reported = 0;
    // Raises the flag from another thread after 300 ms, while run blocks this thread.
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    QElapsedTimer timer;
    timer.start();
    const bool finished = ProbeEngine::run(
        requests, options(10000, 2), [&](const ProbeResult&) { ++reported; }, cancel);
    const qint64 elapsed = timer.elapsed();
    // Joined before the checks, so the thread never outlives the variables it captures by
    // reference.
    canceller.join();
    EXPECT_FALSE(finished);
    // No row can end within 300 ms when each waits 10 s, so nothing may be reported after
    // cancelling either.
    EXPECT_EQ(reported, 0);
    // A cancel at 300 ms must end the run within about 700 ms more.
    EXPECT_LT(elapsed, 1000);
}

TEST_F(ProbeAgent, AgentsAreAskedConcurrently) {
    // 128 silent rows of 300 ms each would take 38 s one after another.
    std::vector<Attributes> rows(128, Attributes{{"Community_String", "wrong"}});
    ProbeOptions opts = options(300);
    // With 64 rows in flight, the 128 rows take two rounds of about 300 ms each, far under the 5 s
    // bound.
    opts.concurrency = 64;
    QElapsedTimer timer;
    timer.start();
    const auto results = probe(requestsOf(rows), opts);
    EXPECT_EQ(results.size(), 128u);
    EXPECT_LT(timer.elapsed(), 5000);

    // v3 rows of one user with the same passwords share the user: 32 unanswered requests
    // (a privacy password the agent cannot use) would take 9.6 s one after another.
    rows.assign(32, with(kShaAes, {{"Priv_Pass", "wrongprivacy"}}));
    timer.restart();
    const auto v3 = probe(requestsOf(rows), opts);
    ASSERT_EQ(v3.size(), 32u);
    for (const auto& [row, r] : v3) EXPECT_EQ(r.status, ProbeStatus::AuthFailure) << row;
    // Asked one after another, the 32 requests would take 32 × 300 ms = 9.6 s. Three seconds
    // allows only a few rounds.
    EXPECT_LT(timer.elapsed(), 3000);
}

TEST(ProbeRows, RowListsAndTheEncodersReading) {
    // Ranges expand inclusively, so 3-5 gives 3, 4 and 5.
    EXPECT_EQ(parseRowList(QStringLiteral("1,3-5")), (std::vector<int>{1, 3, 4, 5}));
    // Duplicates are dropped in first-seen order, and a blank after a comma is accepted.
    EXPECT_EQ(parseRowList(QStringLiteral("5,5, 2")), (std::vector<int>{5, 2}));
    // These give no list: empty text, row 0, a descending range, a letter, a range with two
    // dashes, and an empty item between commas.
    for (const char* bad : {"", "0", "3-1", "a", "1-2-3", "1,,2"})
        EXPECT_FALSE(parseRowList(QString::fromLatin1(bad))) << bad;

    // Missing cells take the encoder's defaults: version 1, community "tamkor", Num Bytes 1;
    // a v3 row with an empty level asks without authentication.
    const auto requests = requestsOf({{{"Version", ""}, {"Number_Bytes", "x"}},
                                      {{"Version", "3"}, {"Security_Level", ""}, {"User", "u"}}});
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].version, 1);
    EXPECT_EQ(requests[0].numBytes, 1);
    EXPECT_EQ(requests[1].version, 3);
    EXPECT_EQ(requests[1].auth, SnmpAuthProtocol::None);
    pugi::xml_document doc;
    // This row has no Version, Community_String or Number_Bytes, and its Mode is lower case.
    ASSERT_TRUE(doc.load_string("<r><row IP_Address='10.0.0.1' OID='1.3' Mode='get'/></r>"));
    // Parsed directly with no chosen rows. The single row lacks Community_String, so the encoder's
    // default community is used.
    const auto defaults = probeRequests(doc.first_child(), {});
    ASSERT_EQ(defaults.size(), 1u);
    EXPECT_EQ(defaults[0].community, QByteArray("tamkor"));
}

TEST(ProbeFit, IntegerBytes) {
    struct Case {
        std::int64_t value;
        int bytes;
    };
    // In these cases a value needs n bytes when it lies in the signed or the unsigned range of n
    // bytes. For example, 255 and −128 each take one byte, 256 and −129 take two, and 65536 takes
    // three.
    for (const Case c :
         {Case{0, 1}, {255, 1}, {256, 2}, {-128, 1}, {-129, 2}, {65535, 2}, {65536, 3}, {-2147483648LL, 4}}) {
        EXPECT_EQ(bytesForSigned(c.value), c.bytes) << c.value;
    }
    // 4294967295 is the largest unsigned value that fits in four bytes.
    for (const Case c : {Case{0, 1}, {255, 1}, {256, 2}, {4294967295LL, 4}}) {
        EXPECT_EQ(bytesForUnsigned(static_cast<std::uint64_t>(c.value)), c.bytes) << c.value;
    }
}
