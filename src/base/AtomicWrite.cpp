#include "base/AtomicWrite.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

namespace quorvel {

namespace {

QString failure(const QString& path, const QString& reason) {
    return QStringLiteral("%1: %2").arg(path, reason);
}

// Why a write came out short: after a partial write Qt has no reason of its own, the system's
// is in errno.
QString shortWriteReason(const QFileDevice& file, int code) {
    const QString reason = file.errorString();
    if (code != 0 && (reason.isEmpty() || reason == QLatin1String("Unknown error"))) {
        return QString::fromLocal8Bit(std::strerror(code));
    }
    return reason;
}

// Opens the file's temporary and writes all of its contents there.
std::optional<QString> writeCompletely(QSaveFile& file, const FileContents& contents) {
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return failure(contents.path, file.errorString());
    }
    errno = 0;
    if (file.write(contents.bytes) != contents.bytes.size()) {
        const QString reason = shortWriteReason(file, errno);
        file.cancelWriting();
        return failure(contents.path, reason);
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> writeFilesAtomically(std::span<const FileContents> files) {
    // A QSaveFile can be neither copied nor moved; those not committed discard their temporary
    // file when they go out of scope.
    std::vector<std::unique_ptr<QSaveFile>> written;
    written.reserve(files.size());
    for (const FileContents& contents : files) {
        written.push_back(std::make_unique<QSaveFile>(contents.path));
        if (std::optional<QString> reason = writeCompletely(*written.back(), contents)) return reason;
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!written[i]->commit()) return failure(files[i].path, written[i]->errorString());
    }
    return std::nullopt;
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& data) {
    const FileContents file{path, data};
    return writeFilesAtomically({&file, 1});
}

}  // namespace quorvel
