// The real HTTP layer: one blocking GET over Qt Network, bounded in time, so that a dead
// network cannot freeze the window for long.
#pragma once

#include <chrono>

#include "base/Platform.h"

namespace quorvel {

class NetHttpGet final : public HttpGet {
public:
    // Long enough for a slow server, short enough that the window does not seem hung.
    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    explicit NetHttpGet(std::chrono::milliseconds timeout = kDefaultTimeout) : timeout_(timeout) {}

    // One plain GET with fixed Accept and User-Agent headers, no cookies, no redirects, no proxy,
    // the connection closed after the reply. The body on a 2xx status; empty on any error,
    // any other status, or when no complete reply came within the time-out.
    [[nodiscard]] QByteArray get(const QUrl& url) override;
    // True when the last get received a status line from the server.
    [[nodiscard]] bool lastReached() const override { return reached_; }

private:
    std::chrono::milliseconds timeout_;
    bool reached_ = false;
};

}  // namespace quorvel
