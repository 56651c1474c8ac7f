// The reachability check before an update: echo requests to the device for about five
// seconds, stopping after two replies; the last request decides. The clock and the pause are
// handed in, so the timing can be driven by a test.
#pragma once

#include <QString>
#include <chrono>
#include <functional>

#include "base/Platform.h"

namespace quorvel {

class StringTable;

// Timing of an attempt.
inline constexpr std::chrono::milliseconds kEchoTimeout{400};    // receive timeout of one request
inline constexpr std::chrono::milliseconds kPingPause{10};       // pause between waits
inline constexpr std::chrono::milliseconds kAttemptLimit{5000};  // no new request after this
inline constexpr int kRepliesWanted = 2;

struct PingTiming {
    std::function<std::chrono::milliseconds()> now;  // a millisecond tick count
    std::function<void()> pause;                     // pause kPingPause, let pending work run
};
// The steady clock and a real pause that also runs `processEvents` (may be empty).
[[nodiscard]] PingTiming realPingTiming(std::function<void()> processEvents = {});

// ping_res: the outcome of the most recent request.
enum PingResult { PingNone = 0, PingAnswered = 1, PingNotAnswered = 2 };

struct PingAttempt {
    bool reachable = false;  // the last request got a reply
    int ping_res = PingNone;
    int tries = 0;
    int replies = 0;
    bool error = false;  // the attempt ended on an error (ping_res as it stood then)
    QString reason;      // the system's reason for the error, when it gave one
};

// Outcome of one request as the dialog records it: 1 when the reply reports more than 0 bytes
// received, otherwise 2.
[[nodiscard]] int PingReply(const Echo::Result& result);

// True for addresses no single gateway can have: 0.0.0.0, 255.255.255.255 and multicast
// 224.0.0.0-239.255.255.255 (loopback stays allowed).
[[nodiscard]] bool cannotBeGateway(const QString& address);

// Pings `address` (the four address fields joined with ".", as typed), carrying the address
// text as echo data. An address that cannot be a gateway ends the attempt as an error at once.
[[nodiscard]] PingAttempt Send_Ping(Echo& echo, const QString& address, const PingTiming& timing);

// What the user is told after an attempt that did not reach the device.
struct PingFailure {
    bool warning = false;  // true: text 1036 as a warning; false: an error
    QString text;
};
[[nodiscard]] PingFailure pingFailure(const StringTable& texts, const PingAttempt& attempt);

}  // namespace quorvel
