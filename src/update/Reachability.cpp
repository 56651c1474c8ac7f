#include "update/Reachability.h"

#include <thread>

#include "text/StringTable.h"
#include "platform/IcmpEcho.h"

namespace quorvel {

PingTiming realPingTiming(std::function<void()> processEvents) {
    return {[] {
                return std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now().time_since_epoch());
            },
            [processEvents = std::move(processEvents)] {
                std::this_thread::sleep_for(kPingPause);
                if (processEvents) processEvents();
            }};
}

int PingReply(const Echo::Result& result) {
    return result.outcome == Echo::Outcome::Reply && result.bytesReceived > 0 ? PingAnswered
                                                                              : PingNotAnswered;
}

bool cannotBeGateway(const QString& address) {
    const std::optional<std::uint32_t> host = parseIpv4Host(address);
    if (!host) return false;  // not an address at all: the echo client says so
    const std::uint32_t first = *host >> 24;
    return *host == 0 || *host == 0xFFFFFFFFu || (first >= 224 && first <= 239);
}

PingAttempt Send_Ping(Echo& echo, const QString& address, const PingTiming& timing) {
    PingAttempt attempt;
    // No echo request to an address no single device can own: it could only misdirect the update.
    if (cannotBeGateway(address)) {
        attempt.error = true;
        return attempt;
    }
    const auto start = timing.now();
    const QByteArray data = address.toUtf8();
    do {
        const auto tryStart = timing.now();
        ++attempt.tries;
        const Echo::Result result = echo.ping(address, data, kEchoTimeout);
        if (result.outcome == Echo::Outcome::Error) {
            attempt.error = true;
            attempt.reason = result.reason;
            return attempt;
        }
        attempt.ping_res = PingReply(result);
        // The request has already reported its outcome, so this pauses once; it would wait up to
        // the receive timeout for an outcome still to come.
        do {
            timing.pause();
        } while (attempt.ping_res == PingNone && timing.now() - tryStart <= kEchoTimeout);
        if (attempt.ping_res == PingAnswered) ++attempt.replies;
    } while (attempt.replies < kRepliesWanted && timing.now() - start <= kAttemptLimit);
    attempt.reachable = attempt.ping_res == PingAnswered;
    return attempt;
}

PingFailure pingFailure(const StringTable& texts, const PingAttempt& attempt) {
    if (attempt.ping_res == PingNotAnswered) return {true, texts.text(1036)};
    QString text = texts.text(1037);
    if (attempt.error && !attempt.reason.isEmpty()) text += u'\n' + texts.text(1038) + attempt.reason;
    return {false, text};
}

}  // namespace quorvel
