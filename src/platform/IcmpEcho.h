// ICMP echo over IPv4 for the reachability check of the update dialog. Uses an ICMP datagram
// socket where the system allows it for this user, else a raw socket; only an echo reply with
// our identifier and sequence number counts as a reply.
#pragma once

#include <cstdint>
#include <optional>

#include "base/Platform.h"

namespace quorvel {

// Reads a host text as a numeric IPv4 address: four decimal fields from 0 to 255 joined by
// ".", nothing else (no names, so no look-up ever leaves the machine). The address comes back
// in host byte order.
[[nodiscard]] std::optional<std::uint32_t> parseIpv4Host(const QString& host);

class IcmpEcho final : public Echo {
public:
    static constexpr int kMaxData = 1024;  // echo data longer than this is cut

    // Outcomes:
    // - Reply: a matching echo reply arrived; bytesReceived is the size of the ICMP message.
    // - NoReply: nothing matching arrived within the timeout, or the system reports that the
    //   destination cannot be reached.
    // - Error with an empty reason: the host text is not a usable address (not numeric IPv4,
    //   or the system refuses to send to it, e.g. a broadcast address).
    // - Error with a reason: no ICMP socket could be opened; the reason is the system's.
    [[nodiscard]] Result ping(const QString& host, const QByteArray& data,
                              std::chrono::milliseconds timeout) override;
};

}  // namespace quorvel
