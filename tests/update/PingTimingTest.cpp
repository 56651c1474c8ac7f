// The timing of the reachability attempt, driven by a scripted echo and a scripted clock:
// 400 ms requests, at least one 10 ms pause per request, stop after two replies or once more
// than 5000 ms have passed, the last request decides; and what the user is told.
#include <gtest/gtest.h>

#include <vector>

#include "support/Fakes.h"
#include "text/StringTable.h"
#include "update/Reachability.h"

namespace quorvel {
namespace {

using std::chrono::milliseconds;
using Outcome = Echo::Outcome;

// One scripted request: its outcome, the bytes it reports and how long it blocks.
struct Step {
    // The outcome the scripted echo reports for this request.
    Outcome outcome;
    // Reported reply size. A negative value marks an error that carries a system reason: the
    // script clamps it to 0 bytes and adds the reason text.
    int bytes;
    // How far this request moves the scripted clock. It is the only time a request takes.
    int costMs;
};
// A quick reply: 2 ms, far inside the 400 ms a request may take.
constexpr Step kReply{Outcome::Reply, 17, 2};
// A reply just inside the 400 ms a request may take. It still counts as a reply.
constexpr Step kSlowReply{Outcome::Reply, 17, 350};
// Blocks for the whole 400 ms and gets nothing back.
constexpr Step kSilent{Outcome::NoReply, 0, 400};
// Reports a reply but carries 0 bytes. The cases below expect it to count as no reply.
constexpr Step kEmptyReply{Outcome::Reply, 0, 2};
// An error with no system reason, costing no time.
constexpr Step kBadAddress{Outcome::Error, 0, 0};
constexpr Step kNoSocket{Outcome::Error, -1, 0};  // Error with a system reason

// A clock that moves only when a request blocks or the attempt pauses.
struct ScriptedRun {
    // Any request past the end of the script repeats the last step, so one-step scripts describe
    // endless echo behaviour.
    std::vector<Step> steps;  // request n takes steps[min(n, size-1)]
    // Starts at 1000 ms rather than 0, so code that takes the clock value itself as elapsed time
    // would fail the limit checks.
    milliseconds clock{1000};
    // Counts calls to the pause callback, each of which adds kPingPause to the clock.
    int pauses = 0;
    // The clock value when each request began, in order. Its size is the number of echo calls so
    // far.
    std::vector<milliseconds> requestStarts;
    test::FakeEcho echo;
    PingAttempt attempt;

    // Installs the scripted echo, then runs one whole attempt against `address` with the scripted
    // clock and pause.
    void run(const QString& address) {
        // Every request must go to the address under test and carry that address, UTF-8 encoded,
        // as its payload.
        echo.script = [this, address](const QString& host, const QByteArray& data) {
            EXPECT_EQ(host, address);
            EXPECT_EQ(data, address.toUtf8());
            // Taken before the push below, so n is this request's zero-based index.
            const std::size_t n = requestStarts.size();
            requestStarts.push_back(clock);
            const Step& step = steps[std::min(n, steps.size() - 1)];
            clock += milliseconds(step.costMs);
            // Only a negative `bytes` yields the system reason, which the user-message test
            // expects to see in the text.
            return Echo::Result{step.outcome, std::max(step.bytes, 0),
                                step.bytes < 0 ? QStringLiteral("Operation not permitted") : QString()};
        };
        // Both callbacks share `clock`, so time passes only in requests and pauses.
        const PingTiming timing{[this] { return clock; },
                                [this] {
                                    ++pauses;
                                    clock += kPingPause;
                                }};
        const milliseconds start = clock;
        attempt = Send_Ping(echo, address, timing);
        // Every request that was followed by another must have started within kAttemptLimit of the
        // start.
        for (std::size_t i = 0; i + 1 < requestStarts.size(); ++i) {
            EXPECT_LE(requestStarts[i] - start, kAttemptLimit) << "request " << i + 2 << " began too late";
        }
    }
    // Time used by the attempt, measured from the 1000 ms start.
    [[nodiscard]] milliseconds elapsed() const { return clock - milliseconds(1000); }
};

// `silent` unanswered requests, then `last`, which also repeats for any later request.
std::vector<Step> silentThen(int silent, Step last) {
    std::vector<Step> steps(static_cast<std::size_t>(silent), kSilent);
    steps.push_back(last);
    return steps;
}

TEST(PingTiming, StopRulesAndTheLastRequestDecides) {
    // Unanswered requests cost 400 ms plus one 10 ms pause: the 13th ends at 5330 ms, the first
    // end past 5000 ms.
    const int silentTries = static_cast<int>(kAttemptLimit / (kEchoTimeout + kPingPause)) + 1;
    // Worked example for the case that answers first, then never: the reply plus pause ends at 12
    // ms. After 12 silences the clock is 12 + 12 × 410 = 4932 ms, still within the limit, so a
    // 13th silence runs, giving 14 tries. Another case answers, stays silent, then answers: it
    // reaches two replies on request 3.
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool reachable;
        int ping_res;
        int tries;
        int replies;
    } cases[] = {
        {"answers every request", {kReply}, true, PingAnswered, 2, 2},
        {"answers slowly", {kSlowReply}, true, PingAnswered, 2, 2},
        {"never answers", {kSilent}, false, PingNotAnswered, silentTries, 0},
        {"answers only the last request", silentThen(silentTries - 1, kSlowReply), true, PingAnswered,
         silentTries, 1},
        {"answers the first request, then never",
         {kReply, kSilent},
         false,
         PingNotAnswered,
         silentTries + 1,
         1},
        {"replies count across a silence", {kReply, kSilent, kReply}, true, PingAnswered, 3, 2},
        {"a reply of 0 bytes is no reply",
         {kEmptyReply, kSilent},
         false,
         PingNotAnswered,
         silentTries + 1,
         0},
        {"unusable address", {kBadAddress}, false, PingNone, 1, 0},
        {"error after an unanswered request", {kSilent, kBadAddress}, false, PingNotAnswered, 2, 0},
    };
    // Each row gets a fresh run, so no clock, pause count or echo count carries over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run;
        run.steps = c.steps;
        run.run(QStringLiteral("10.1.2.3"));
        EXPECT_EQ(run.attempt.reachable, c.reachable);
        EXPECT_EQ(run.attempt.ping_res, c.ping_res);
        EXPECT_EQ(run.attempt.tries, c.tries);
        EXPECT_EQ(run.attempt.replies, c.replies);
        // Each counted try is exactly one echo call.
        EXPECT_EQ(run.echo.calls, c.tries);
        // An error ends the attempt early, so the pause and time rules below apply only to
        // attempts that ended without one.
        const bool ended = !run.attempt.error;
        if (ended) {
            EXPECT_GE(run.pauses, c.tries) << "at least one pause per request";
        }
        // Stopping short of two replies is only allowed once the limit has passed.
        if (ended && run.attempt.replies < kRepliesWanted) {
            EXPECT_GT(run.elapsed(), kAttemptLimit);
        }
    }
}

// PingReply judges a single result: a reply with 0 bytes counts the same as no reply at all.
TEST(PingTiming, ReplyEventRecordsTheOutcome) {
    const struct {
        Echo::Result result;
        int ping_res;
    } cases[] = {
        {{Outcome::Reply, 17, {}}, PingAnswered},
        {{Outcome::Reply, 0, {}}, PingNotAnswered},
        {{Outcome::NoReply, 0, {}}, PingNotAnswered},
    };
    for (const auto& c : cases) EXPECT_EQ(PingReply(c.result), c.ping_res);
}

// Maps each finished attempt to a message and whether it is only a warning.
TEST(PingTiming, WhatTheUserIsTold) {
    // Filled with the default texts so the expected strings below and pingFailure read the same
    // table.
    StringTable texts;
    texts.Fill_Default_Texts();
    const struct {
        const char* name;
        std::vector<Step> steps;
        bool warning;
        // For the missing-socket case the expected text ends with the system reason the echo
        // reported.
        QString text;
    } cases[] = {
        {"never answers", {kSilent}, true, texts[1036]},
        {"unusable address", {kBadAddress}, false, texts[1037]},
        {"error after an unanswered request", {kSilent, kBadAddress}, true, texts[1036]},
        {"no ICMP socket",
         {kNoSocket},
         false,
         texts[1037] + u'\n' + texts[1038] + QStringLiteral("Operation not permitted")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedRun run;
        run.steps = c.steps;
        run.run(QStringLiteral("10.1.2.3"));
        // Only the attempt and the texts are passed in, so the message depends on nothing but the
        // attempt's recorded fields.
        const PingFailure failure = pingFailure(texts, run.attempt);
        EXPECT_EQ(failure.warning, c.warning);
        EXPECT_EQ(failure.text, c.text);
    }
}

}  // namespace
}  // namespace quorvel
