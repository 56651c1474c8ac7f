// Integer texts, dotted addresses and object identifiers.
#include "base/Conversions.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Each input is read both as UTF-8 and as Latin-1, so byte sequences that UTF-8 decoding would
    // replace still reach the parsers.
    for (const QString& text : {QString::fromUtf8(bytes), QString::fromLatin1(bytes)}) {
        (void)quorvel::parseIntText(text);
        const quorvel::SplitIp split = quorvel::Split_IP_Address(text);
        if (split.valid) {
            for (const QString& field : split.fields) {
                const int v = quorvel::intTextOr(field, -1);
                // A valid address must give fields that each read as 0 to 255; the fallback -1
                // makes an unreadable field fail too.
                quorvel::fuzz::require(v >= 0 && v <= 255);
            }
        }
        std::array<std::uint8_t, 4> ip{};
        (void)quorvel::IP_Text_To_Bytes(text, ip);
        const int code = quorvel::Check_OID_Text(text);
        // Whatever the text, the OID check must return a code from 0 to 6.
        quorvel::fuzz::require(code >= 0 && code <= 6);
        (void)quorvel::SNMP_Security_Level_Code(text);
    }
    return 0;
}
