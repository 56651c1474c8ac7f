// Language files: decoding and line parsing.
#include "fuzz/FuzzSupport.h"
#include "text/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quorvel::fuzz::ensureApplication();
    static quorvel::StringTable table;
    table.Fill_Default_Texts();
    table.applyLanguageText(quorvel::decodeLanguageFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))));
    quorvel::fuzz::require(table.count() == quorvel::StringTable::Size);
    quorvel::StringTable back;
    back.Fill_Default_Texts();
    back.applyLanguageText(table.toLanguageFile());
    return 0;
}
