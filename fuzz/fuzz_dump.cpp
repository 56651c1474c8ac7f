// The dump of two arbitrary bank files, as text and as JSON (input: bank 1's length in two little-endian
// bytes, then bank 1, then bank 2).
#include "fuzz/FuzzSupport.h"
#include "image/ImageDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorvel::fuzz::ensureApplication();
    const auto [bank1, bank2] = quorvel::fuzz::splitBinary(data, size);
    (void)quorvel::Dump_Banks(bank1, bank2);
    // The JSON form is written as text and read back: text that does not read back whole would
    // leave the object without its banks.
    const QJsonObject json = quorvel::Dump_Banks_Json(bank1, bank2);
    quorvel::fuzz::require(json.contains(QStringLiteral("bank1")) && json.contains(QStringLiteral("bank2")));
    return 0;
}
