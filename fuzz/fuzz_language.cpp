// Language files: decoding and line parsing, and the export reading back as what it wrote.
#include "fuzz/FuzzSupport.h"
#include "text/StringTable.h"

namespace {

constexpr QChar kPilcrow = QChar(0x00B6);

// A text the file format cannot carry back: a pilcrow inside a text that must be enclosed in
// pilcrows because of blanks at its ends (reading stops at the inner pilcrow).
bool beyondTheFormat(const QString& text) {
    return text.contains(kPilcrow) && (text.front().unicode() <= 32 || text.back().unicode() <= 32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using quorvel::StringTable;
    quorvel::fuzz::ensureApplication();
    const QString content = quorvel::decodeLanguageFile(quorvel::fuzz::bytesOf(data, size));

    // Over the built-in texts, as the program reads a language file.
    // Tables of this run only: what one run allocates it also frees, so libFuzzer's leak check
    // has no reason to run the input again.
    StringTable table;
    table.Fill_Default_Texts();
    table.applyLanguageText(content);
    quorvel::fuzz::require(table.count() == StringTable::Size);

    // Over blank entries, the table holds only the file's texts: its export, read back, gives the
    // same table, at a cost that follows the input rather than the 6300 entries.
    StringTable mine;
    mine.fillBlanks();
    mine.applyLanguageText(content);
    const QString exported = mine.toLanguageFile();
    StringTable back;
    back.fillBlanks();
    back.applyLanguageText(exported);
    if (back.toLanguageFile() != exported) {
        for (int n = 0; n < StringTable::Size; ++n) {
            quorvel::fuzz::require(back[n] == mine[n] || beyondTheFormat(mine[n]));
        }
    }
    return 0;
}
