// A group of files is written completely before any of them replaces its old version.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/AtomicWrite.h"

using namespace quorvel;

namespace {

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

}  // namespace

// Whichever file of a group cannot be written, no file of the group is replaced, no temporary
// file is left, and the message names the file that failed.
TEST(AtomicWrite, AGroupIsReplacedWholeOrNotAtAll) {
    const char* const kNames[] = {"a.bin", "b.bin", "c.bin"};
    for (int blocked = -1; blocked < 3; ++blocked) {
        SCOPED_TRACE(blocked);
        QTemporaryDir dir;
        std::vector<FileContents> files;
        for (int i = 0; i < 3; ++i) {
            const QString path = dir.filePath(QLatin1String(kNames[i]));
            if (i == blocked) {
                ASSERT_TRUE(QDir().mkpath(path));  // a folder where the file must go
            } else {
                ASSERT_EQ(writeFileAtomically(path, "old " + QByteArray(kNames[i])), std::nullopt);
            }
            files.push_back({path, "new " + QByteArray(kNames[i])});
        }
        const std::optional<QString> failure = writeFilesAtomically(files);
        ASSERT_EQ(failure.has_value(), blocked >= 0);
        if (failure) {
            EXPECT_TRUE(failure->startsWith(files[static_cast<size_t>(blocked)].path + u':'));
        }
        for (int i = 0; i < 3; ++i) {
            if (i == blocked) continue;
            EXPECT_EQ(contents(files[static_cast<size_t>(i)].path),
                      (blocked >= 0 ? "old " : "new ") + QByteArray(kNames[i]))
                << kNames[i];
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), blocked >= 0 ? 2 : 3);
    }
}
