// Messages about a file the program could not read. The reader's own description (file name,
// line, column and the parser's reason, in English) is put under a sentence in the user's
// language, so the message says what happened even where the reason is not translated.
#pragma once

#include <QString>

#include "text/StringTable.h"

namespace quorvel {

// Text 6204, then the reader's description on the next line.
[[nodiscard]] QString unreadableFileMessage(const StringTable& texts, const QString& readerMessage);

}  // namespace quorvel
