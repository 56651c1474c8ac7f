/*
 * Builds the unreadable-file message from string table text 6204.
 */
#include "text/LoadMessages.h"

namespace quorvel {

QString unreadableFileMessage(const StringTable& texts, const QString& readerMessage) {
    return texts[6204] + u'\n' + readerMessage;
}

}  // namespace quorvel
