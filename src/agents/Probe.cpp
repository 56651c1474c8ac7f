#include "agents/Probe.h"

namespace quorvel::agents {

QString statusName(ProbeStatus status) {
    static const char* const kNames[] = {"ok",    "timeout", "auth-failure", "no-such-object",
                                         "error", "skipped"};
    return QString::fromLatin1(kNames[static_cast<int>(status)]);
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
    result.fits = textBytes <= numBytes;
    if (!result.fits) {
        result.message = QStringLiteral("%1 bytes long, cut to Num Bytes %2").arg(textBytes).arg(numBytes);
    }
}

}  // namespace quorvel::agents
