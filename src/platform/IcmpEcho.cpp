#include "platform/IcmpEcho.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QStringList>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace quorvel {

namespace {

using Clock = std::chrono::steady_clock;

// Sequence numbers are unique across the process, so a late reply to an earlier request is
// never taken for the answer to a later one.
std::atomic<std::uint16_t> gSequence{0};

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

class IcmpSocket final {
public:
    IcmpSocket() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ >= 0) return;
        const int datagramError = errno;
        fd_ = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
        if (fd_ >= 0) {
            raw_ = true;
            return;
        }
        const int rawError = errno;
        reason_ = QStringLiteral("ICMP datagram socket: %1; raw ICMP socket: %2")
                      .arg(systemReason(datagramError), systemReason(rawError));
    }
    ~IcmpSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    IcmpSocket(const IcmpSocket&) = delete;
    IcmpSocket& operator=(const IcmpSocket&) = delete;

    [[nodiscard]] int fd() const { return fd_; }
    [[nodiscard]] bool raw() const { return raw_; }
    [[nodiscard]] const QString& reason() const { return reason_; }

    // The identifier the replies carry: ours on a raw socket; on a datagram socket the
    // system puts the socket's local port there (known after the first send).
    [[nodiscard]] std::uint16_t identifier(std::uint16_t ours) const {
        if (raw_) return ours;
        sockaddr_in local{};
        socklen_t length = sizeof local;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&local), &length) != 0) return ours;
        return ntohs(local.sin_port);
    }

private:
    int fd_ = -1;
    bool raw_ = false;
    QString reason_;
};

std::uint16_t internetChecksum(const unsigned char* bytes, std::size_t size) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i + 1 < size; i += 2)
        sum += static_cast<std::uint32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (size % 2 != 0) sum += static_cast<std::uint32_t>(bytes[size - 1] << 8);
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<std::uint16_t>(~sum);
}

bool unreachable(int error) { return error == ENETUNREACH || error == EHOSTUNREACH || error == EHOSTDOWN; }

// One echo exchange: what the request needs and what each step finds out. A step returns the
// result when the exchange ends there, nullopt to go on with the next step.
struct Exchange {
    QString host;
    QByteArray data;
    std::chrono::milliseconds timeout;
    std::uint32_t address = 0;  // host byte order
    std::optional<IcmpSocket> socket{};
    std::uint16_t ourIdentifier = 0;
    std::uint16_t sequence = 0;
    std::vector<unsigned char> request{};
    Clock::time_point deadline{};
    std::uint16_t replyIdentifier = 0;  // the identifier a reply carries on this socket
};
using Outcome = Echo::Outcome;
using Step = std::optional<Echo::Result> (*)(Exchange&);

std::optional<Echo::Result> readAddress(Exchange& x) {
    const std::optional<std::uint32_t> address = parseIpv4Host(x.host);
    if (!address) return Echo::Result{Outcome::Error, 0, {}};
    x.address = *address;
    return std::nullopt;
}

std::optional<Echo::Result> openSocket(Exchange& x) {
    x.socket.emplace();
    if (x.socket->fd() < 0) return Echo::Result{Outcome::Error, 0, x.socket->reason()};
    return std::nullopt;
}

// The echo request: header with our identifier and a sequence number unique in the process,
// the data (cut at kMaxData), then the checksum over both.
std::optional<Echo::Result> buildRequest(Exchange& x) {
    x.ourIdentifier = static_cast<std::uint16_t>(::getpid());
    x.sequence = ++gSequence;
    const QByteArray payload = x.data.left(IcmpEcho::kMaxData);
    x.request.assign(sizeof(icmphdr) + static_cast<std::size_t>(payload.size()), 0);
    icmphdr header{};
    header.type = ICMP_ECHO;
    header.code = 0;
    header.un.echo.id = htons(x.ourIdentifier);
    header.un.echo.sequence = htons(x.sequence);
    std::memcpy(x.request.data(), &header, sizeof header);
    if (!payload.isEmpty())
        std::memcpy(x.request.data() + sizeof header, payload.constData(), payload.size());
    const std::uint16_t sum = internetChecksum(x.request.data(), x.request.size());
    x.request[2] = static_cast<unsigned char>(sum >> 8);
    x.request[3] = static_cast<unsigned char>(sum & 0xFF);
    return std::nullopt;
}

std::optional<Echo::Result> sendRequest(Exchange& x) {
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr.s_addr = htonl(x.address);
    x.deadline = Clock::now() + x.timeout;
    if (::sendto(x.socket->fd(), x.request.data(), x.request.size(), 0,
                 reinterpret_cast<const sockaddr*>(&target), sizeof target) < 0) {
        const int error = errno;
        // A destination the system cannot reach has simply not answered; any other refusal
        // (a broadcast address, for one) means the address cannot be used.
        if (unreachable(error)) return Echo::Result{Outcome::NoReply, 0, {}};
        return Echo::Result{Outcome::Error, 0, {}};
    }
    x.replyIdentifier = x.socket->identifier(x.ourIdentifier);
    return std::nullopt;
}

// The size of the ICMP message in `received` bytes when they are the echo reply to our
// request; nullopt for anything else.
std::optional<int> matchingReply(const Exchange& x, const std::vector<unsigned char>& buffer,
                                 std::size_t received) {
    std::size_t offset = 0;
    if (x.socket->raw()) {
        // A raw socket sees every ICMP message with its IP header, our own request on
        // loopback included.
        if (received < 1) return std::nullopt;
        offset = static_cast<std::size_t>(buffer[0] & 0x0F) * 4;
    }
    if (received < offset + sizeof(icmphdr)) return std::nullopt;
    icmphdr reply{};
    std::memcpy(&reply, buffer.data() + offset, sizeof reply);
    if (reply.type != ICMP_ECHOREPLY || reply.code != 0) return std::nullopt;
    if (ntohs(reply.un.echo.id) != x.replyIdentifier || ntohs(reply.un.echo.sequence) != x.sequence) {
        return std::nullopt;
    }
    return static_cast<int>(received - offset);
}

// Reads what arrives until our reply comes or the deadline passes.
std::optional<Echo::Result> awaitReply(Exchange& x) {
    std::vector<unsigned char> buffer(65536);
    const int fd = x.socket->fd();
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(x.deadline - Clock::now());
        if (left.count() <= 0) return Echo::Result{Outcome::NoReply, 0, {}};
        pollfd waiting{fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno != EINTR) return Echo::Result{Outcome::NoReply, 0, {}};
        if (ready <= 0) continue;  // interrupted or timed out: the deadline check decides
        const ssize_t received = ::recv(fd, buffer.data(), buffer.size(), 0);
        if (received < 0) {
            // An error queued on the socket (an ICMP error for our request) is no reply.
            if (errno == EINTR || errno == EAGAIN) continue;
            if (!x.socket->raw()) return Echo::Result{Outcome::NoReply, 0, {}};
            continue;
        }
        if (const std::optional<int> size = matchingReply(x, buffer, static_cast<std::size_t>(received))) {
            return Echo::Result{Outcome::Reply, *size, {}};
        }
    }
}

constexpr Step kEchoSteps[] = {readAddress, openSocket, buildRequest, sendRequest, awaitReply};

}  // namespace

std::optional<std::uint32_t> parseIpv4Host(const QString& host) {
    const QStringList fields = host.split(u'.');
    if (fields.size() != 4) return std::nullopt;
    std::uint32_t address = 0;
    for (const QString& field : fields) {
        if (field.isEmpty()) return std::nullopt;
        std::uint32_t value = 0;
        for (const QChar ch : field) {
            if (ch < u'0' || ch > u'9') return std::nullopt;
            value = value * 10 + static_cast<std::uint32_t>(ch.unicode() - u'0');
            if (value > 255) return std::nullopt;
        }
        address = address << 8 | value;
    }
    return address;
}

Echo::Result IcmpEcho::ping(const QString& host, const QByteArray& data, std::chrono::milliseconds timeout) {
    Exchange exchange{host, data, timeout};
    for (const Step step : kEchoSteps) {
        if (std::optional<Result> result = step(exchange)) return *result;
    }
    return {Outcome::NoReply, 0, {}};  // awaitReply always ends the exchange
}

}  // namespace quorvel
