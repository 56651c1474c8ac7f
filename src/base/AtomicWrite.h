// The one way the program replaces a file: the new contents go to a temporary file beside it
// (QSaveFile), which takes the file's name only once it is written completely, so a failed
// write leaves the old file whole. A group of files is written completely before any of them
// takes its name, so a failure while writing leaves every old file of the group whole.
//
// Writes are unbuffered: a short write (disk full, file-size limit) shows at once and is
// reported with the system's reason instead of being lost in a buffer flushed at the end.
// A writable file in a folder the user cannot write is still replaced, written in place.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <span>

namespace quorvel {

// One file of a write: where it goes and what it holds.
struct FileContents {
    QString path;  // used as given, in the file name and in the failure message
    QByteArray bytes;
};

// Writes every file, then puts every file in its place, in the order given. Returns
// "PATH: REASON" (the system's reason) for the first file that fails.
[[nodiscard]] std::optional<QString> writeFilesAtomically(std::span<const FileContents> files);
// The same for a single file.
[[nodiscard]] std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& data);

}  // namespace quorvel
