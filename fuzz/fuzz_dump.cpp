// The dump of two arbitrary bank files, as text and as JSON (input: bank 1's length in two little-endian bytes, then
// bank 1, then bank 2).
#include "fuzz/FuzzSupport.h"
#include "image/ImageDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorvel::fuzz::ensureApplication();
    const auto [bank1, bank2] = quorvel::fuzz::splitBinary(data, size);
    (void)quorvel::Dump_Banks(bank1, bank2);
    (void)quorvel::Dump_Banks_Json(bank1, bank2);
    return 0;
}
