/*
 * Fills a program folder from installed data without replacing anything already there, and
 * collects every copied file and every failure in one SeedResult. seedProgramFolder copies the
 * LANGUAGE tree on each call. It copies the example configurations only when PROJECTS is absent.
 * Both cases go through copyMissing, which walks the source tree and copies only the files the
 * target lacks.
 */
#include "shell/ProgramSeed.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace quorvel {

namespace {

// Copies the regular files under `from` into `to` (sub-folders kept), leaving every file that
// exists in `to` as it is.
void copyMissing(const QString& from, const QString& to, const QString& programFolder, SeedResult& result) {
    const QDir source(from);
    const QDir base(programFolder);
    // The target root is made first, so even a source with no files leaves the folder behind. If
    // it cannot be made, nothing is walked.
    if (!QDir().mkpath(to)) {
        result.failed << QStringLiteral("%1: the folder cannot be created").arg(QDir::toNativeSeparators(to));
        return;
    }
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        // Links are skipped, whether they point to files or folders.
        if (info.isSymLink()) continue;  // only what the package itself holds
        // With from "/d/LANGUAGE" and the file "/d/LANGUAGE/de/x.txt", the relative path
        // "de/x.txt" is placed under `to`.
        const QString target = QDir(to).filePath(source.relativeFilePath(info.filePath()));
        if (info.isDir()) {
            if (!QDir().mkpath(target)) {
                result.failed << QStringLiteral("%1: the folder cannot be created")
                                     .arg(QDir::toNativeSeparators(target));
            }
            continue;
        }
        // exists() follows links and reports a dangling link as missing, so isSymLink is checked
        // as well to leave such a link untouched.
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) continue;
        QFile file(info.filePath());
        if (file.copy(target)) {
            // Paths are recorded relative to the program folder, for example "LANGUAGE/de/x.txt".
            result.copied << base.relativeFilePath(target);
        } else {
            result.failed << QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(target),
                                                          file.errorString());
        }
    }
}

}  // namespace

SeedResult seedProgramFolder(const QString& programFolder, const QString& dataFolder) {
    SeedResult result;
    if (!QDir().mkpath(programFolder)) {
        result.failed << QStringLiteral("%1: the folder cannot be created")
                             .arg(QDir::toNativeSeparators(programFolder));
        return result;
    }
    const QDir data(dataFolder);
    const QDir program(programFolder);
    // This is decided before any copy. Copying the examples creates PROJECTS, which would
    // otherwise make every start look like a later one.
    const bool firstStart = !QFileInfo(program.filePath(QStringLiteral("PROJECTS"))).exists();
    if (QFileInfo(data.filePath(QStringLiteral("LANGUAGE"))).isDir()) {
        copyMissing(data.filePath(QStringLiteral("LANGUAGE")), program.filePath(QStringLiteral("LANGUAGE")),
                    programFolder, result);
    }
    if (!firstStart) return result;
    const QDir examples(data.filePath(QStringLiteral("examples")));
    if (!examples.exists()) return result;
    // Only sub-folders of examples become configurations. Loose files at its top level are
    // ignored.
    for (const QString& name : examples.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = program.filePath(QStringLiteral("PROJECTS/") + name);
        copyMissing(examples.filePath(name), target, programFolder, result);
        // The bin folder is attempted even if copying that example reported failures.
        if (!QDir().mkpath(target + QStringLiteral("/bin"))) {
            result.failed << QStringLiteral("%1: the folder cannot be created")
                                 .arg(QDir::toNativeSeparators(target + QStringLiteral("/bin")));
        }
    }
    return result;
}

}  // namespace quorvel
