// The text listing of two arbitrary bank files (input: bank 1's length in two little-endian bytes,
// then bank 1, then bank 2). The JSON form has a target of its own, fuzz_dump_json: each input
// then costs one dump, and each form has the whole run to itself.
#include "fuzz/FuzzSupport.h"
#include "image/ImageDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorvel::fuzz::ensureApplication();
    const auto [bank1, bank2] = quorvel::fuzz::splitBinary(data, size);
    const QString listing = quorvel::Dump_Banks(bank1, bank2);
    quorvel::fuzz::require(listing.startsWith(QStringLiteral("bank 1: ")));
    return 0;
}
