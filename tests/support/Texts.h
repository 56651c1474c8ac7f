// The built-in English string table, filled once per test program and shared read-only.
#pragma once

#include "text/StringTable.h"

namespace quorvel::test {

[[nodiscard]] inline const StringTable& englishTexts() {
    static const StringTable table = [] {
        StringTable t;
        t.Fill_Default_Texts();
        return t;
    }();
    return table;
}

}  // namespace quorvel::test
