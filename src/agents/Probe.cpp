#include "agents/Probe.h"

namespace quorvel::agents {

QString statusName(ProbeStatus status) {
    static const char* const kNames[] = {"ok",    "timeout", "auth-failure", "no-such-object",
                                         "error", "skipped"};
    // Indexed by the enum's value, so the names must stay in ProbeStatus order.
    return QString::fromLatin1(kNames[static_cast<int>(status)]);
}

QString resultLine(const ProbeResult& r) {
    QString line = QStringLiteral("%1 %2").arg(r.row).arg(r.oid.isEmpty() ? QStringLiteral("-") : r.oid);
    if (!r.name.isEmpty()) line += QStringLiteral(" (%1)").arg(r.name);
    line += QLatin1Char(' ') + statusName(r.status);
    if (r.status == ProbeStatus::Ok) {
        // Type, value and fit are printed only for ok results; other statuses carry their reason
        // in the message.
        line += QStringLiteral(" %1 \"%2\" %3").arg(r.agentType, r.value, r.fits ? "fits" : "does not fit");
    }
    if (!r.message.isEmpty()) line += QStringLiteral(": ") + r.message;
    return line;
}

QJsonObject resultJson(const ProbeResult& r) {
    QJsonObject o{{"row", r.row},
                  {"oid", r.oid},
                  {"status", statusName(r.status)},
                  {"agent_type", r.agentType},
                  {"value", r.value},
                  {"fits", r.fits},
                  {"message", r.message}};
    if (!r.name.isEmpty()) o.insert(QStringLiteral("name"), r.name);
    return o;
}

int bytesForUnsigned(std::uint64_t value) {
    int bytes = 1;
    while (bytes < 8 && (value >> (8 * bytes)) != 0) ++bytes;
    return bytes;
}

int bytesForSigned(std::int64_t value) {
    if (value >= 0) return bytesForUnsigned(static_cast<std::uint64_t>(value));
    int bytes = 1;
    while (bytes < 8) {
        // A signed n-byte value spans -2^(8n-1) to 2^(8n-1)-1, so -128 needs 1 byte and -129 needs
        // 2.
        const std::int64_t limit = std::int64_t{1} << (8 * bytes - 1);
        if (value >= -limit && value < limit) break;
        ++bytes;
    }
    return bytes;
}

void applyFitRule(ProbeResult& result, ValueKind kind, std::int64_t signedValue, std::uint64_t unsignedValue,
                  qsizetype textBytes, bool integerRow, int numBytes) {
    const bool integer = kind == ValueKind::Integer || kind == ValueKind::Unsigned;
    result.fits = false;
    // A kind that does not match the row's Type, and any Other kind, never fits whatever its size.
    if (integerRow != integer || kind == ValueKind::Other) {
        result.message =
            QStringLiteral("%1 value on a %2 row").arg(result.agentType, integerRow ? "Int" : "String");
        return;
    }
    if (integer) {
        const int needed =
            kind == ValueKind::Integer ? bytesForSigned(signedValue) : bytesForUnsigned(unsignedValue);
        result.fits = needed <= numBytes;
        if (!result.fits)
            result.message = QStringLiteral("needs %1 bytes, Num Bytes is %2").arg(needed).arg(numBytes);
        return;
    }
    // For text, textBytes is compared directly: a 10-byte string on a row with Num Bytes 8 fails
    // with "10 bytes long, cut to Num Bytes 8".
    result.fits = textBytes <= numBytes;
    if (!result.fits) {
        result.message = QStringLiteral("%1 bytes long, cut to Num Bytes %2").arg(textBytes).arg(numBytes);
    }
}

}  // namespace quorvel::agents
