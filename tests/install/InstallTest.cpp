// The program installed as an application: `cmake --install` into a temporary prefix and the
// Debian package from `cpack -G DEB` extracted into a temporary root. Every file in its place,
// the desktop entry, metadata and manual page accepted by their validators, the icons the drawn
// picture, and the installed programs run with a home of the test's own: the per-user program
// folder is filled from the installed data and the seeded example checks and builds.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>

#include "support/Files.h"

using namespace Qt::StringLiterals;
using quorvel::test::readFile;

namespace {

// The application id comes from the build as a macro; the desktop entry, metadata and icon file
// names are all built from it, so each path here must match what the install rules write.
const QString kAppId = QStringLiteral(QUORVEL_APP_ID);

// The result of one run; exitCode stays -1 and both texts stay empty when the program timed out or
// crashed, so a check for 0 then fails.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program to its end (at most `limitMs`). `home`, when given, replaces HOME, and the
// program folder is then found as on a user's machine: no QUORVEL_HOME, no XDG_DATA_HOME.
Outcome run(const QString& program, const QStringList& arguments, const QString& home = QString(),
            int limitMs = 120000) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With QUORVEL_HOME and XDG_DATA_HOME removed the program falls back to HOME, so the folder it
    // reports is HOME/.local/share/Quorvel. Without a home the caller's environment passes through
    // unchanged, as for cmake, cpack and the validators.
    if (!home.isEmpty()) {
        env.insert(u"HOME"_s, home);
        env.remove(u"QUORVEL_HOME"_s);
        env.remove(u"XDG_DATA_HOME"_s);
    }
    process.setProcessEnvironment(env);
    process.start(program, arguments);
    Outcome result;
    // A timeout and a crash both count as failure; the process is killed and waited for so no
    // child outlives the test, and its output is not read.
    if (!process.waitForFinished(limitMs) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString()
                      << " did not run to its end: " << process.errorString().toStdString();
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitCode();
    // Both channels are read after the end, decoded as UTF-8.
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

// The installed quorvel-cli, started with a fresh home: the per-user folder is filled from the
// data folder installed beside it, and the example found there checks clean and builds.
void expectSeededAndWorking(const QString& bin, const QString& home) {
    const QString cli = bin + u"/quorvel-cli"_s;
    const Outcome version = run(cli, {u"--version"_s}, home);
    ASSERT_EQ(version.exitCode, 0) << version.err.toStdString();
    const QString folder = home + u"/.local/share/Quorvel"_s;
    EXPECT_TRUE(version.out.contains(u"Program folder: %1 (the user's data folder)"_s.arg(folder)))
        << version.out.toStdString();
    // Each seeded language file must equal the source-tree copy byte for byte, showing it passed
    // unchanged through the install and then into the user's folder.
    for (const char* language : {"English.lng", "Deutsch.lng", "Italiano.lng", "DefaultFlag.bmp"}) {
        EXPECT_EQ(readFile(folder + u"/LANGUAGE/"_s + QLatin1String(language)),
                  readFile(QStringLiteral(QUORVEL_SOURCE_DIR "/LANGUAGE/") + QLatin1String(language)))
            << language;
    }
    const QString example = folder + u"/PROJECTS/Example"_s;
    EXPECT_TRUE(QFileInfo(example + u"/bin"_s).isDir());

    // If the output is not valid JSON, fromJson gives an empty object, so passed reads false and
    // the expectation fails instead of the test crashing.
    const Outcome check = run(cli, {u"check"_s, u"--json"_s, example}, home);
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString() << check.err.toStdString();
    const QJsonObject result = QJsonDocument::fromJson(check.out.toUtf8()).object();
    EXPECT_TRUE(result.value(u"passed"_s).toBool()) << check.out.toStdString();
    EXPECT_EQ(result.value(u"folder"_s).toString(), example);

    // The build must succeed before dump can read the banks, so this assertion ends the test
    // early.
    ASSERT_EQ(run(cli, {u"build"_s, example}, home).exitCode, 0);
    const Outcome dump = run(cli, {u"dump"_s, u"--json"_s, example}, home);
    EXPECT_EQ(dump.exitCode, 0);
    // Matching the compact JSON text means key order and spacing of the dump output are checked
    // too.
    EXPECT_TRUE(dump.out.contains(u"\"name\":\"checksum\",\"offset\":2044,\"ok\":true"_s))
        << "banks built and read back";
}

// Each test gets its own temporary directory with prefix and home inside it; dir is declared first
// because members are initialised in declaration order and the two paths are taken from it.
struct InstallFixture : ::testing::Test {
    QTemporaryDir dir;
    QString prefix = dir.filePath(u"prefix"_s);
    QString home = dir.filePath(u"home"_s);

    // Every test starts from a fresh cmake install of the build tree into its own prefix; a failed
    // install ends the test before any check.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(home));
        const Outcome install =
            run(u"cmake"_s, {u"--install"_s, QStringLiteral(QUORVEL_BUILD_DIR), u"--prefix"_s, prefix});
        ASSERT_EQ(install.exitCode, 0) << install.out.toStdString() << install.err.toStdString();
    }
    [[nodiscard]] QString path(const QString& relative) const { return prefix + u'/' + relative; }
};

// Pixel sizes of the hicolor PNG icons, shared by the file-list and icon tests so both cover the
// same set.
const int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

}  // namespace

TEST_F(InstallFixture, EveryFileInItsPlace) {
    QStringList expected = {
        u"bin/quorvel"_s,
        u"bin/quorvel-cli"_s,
        u"share/quorvel/LANGUAGE/English.lng"_s,
        u"share/quorvel/LANGUAGE/Deutsch.lng"_s,
        u"share/quorvel/LANGUAGE/Italiano.lng"_s,
        u"share/quorvel/LANGUAGE/Deutsch.bmp"_s,
        u"share/quorvel/examples/Example/ParGen.xml"_s,
        u"share/quorvel/examples/Example/LoRaWAN_SetAccess.xml"_s,
        u"share/quorvel/examples/Example/SNMP_Manager.xml"_s,
        u"share/quorvel/doc/user-guide.html"_s,
        u"share/applications/%1.desktop"_s.arg(kAppId),
        u"share/metainfo/%1.metainfo.xml"_s.arg(kAppId),
        u"share/icons/hicolor/scalable/apps/%1.svg"_s.arg(kAppId),
        u"share/man/man1/quorvel-cli.1.gz"_s,
    };
    for (const int size : kIconSizes)
        expected << u"share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(kAppId);
    for (const QString& file : expected) EXPECT_TRUE(QFileInfo(path(file)).isFile()) << file.toStdString();
    // isFile alone also passes for a copy without execute permission, so the programs are checked
    // again here.
    for (const char* program : {"bin/quorvel", "bin/quorvel-cli"}) {
        EXPECT_TRUE(QFileInfo(path(QLatin1String(program))).isExecutable()) << program;
    }
}

TEST_F(InstallFixture, IconsAreTheDrawnGatewayAtEverySize) {
    QImage reference;
    for (const int size : kIconSizes) {
        // Failures are labelled with the size being checked.
        SCOPED_TRACE(size);
        const QImage icon(path(u"share/icons/hicolor/%1x%1/apps/%2.png"_s.arg(size).arg(kAppId)));
        ASSERT_EQ(icon.size(), QSize(size, size));
        ASSERT_TRUE(icon.hasAlphaChannel());
        // One corner pixel must be clear and one pixel low in the middle solid: for size 16 that
        // is (8, 12), for 512 it is (256, 384).
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << "transparent corner";
        EXPECT_EQ(qAlpha(icon.pixel(size / 2, size * 3 / 4)), 255) << "the box is solid";
        // The 256 pixel icon is kept as the reference, in the same ARGB32 format as the rendered
        // SVG so pixels compare directly.
        if (size == 256) reference = icon.convertToFormat(QImage::Format_ARGB32);
    }
    // The scalable icon is the same picture.
    QSvgRenderer svg(path(u"share/icons/hicolor/scalable/apps/%1.svg"_s.arg(kAppId)));
    ASSERT_TRUE(svg.isValid());
    QImage rendered(256, 256, QImage::Format_ARGB32);
    // The image starts transparent so areas the SVG leaves unpainted compare as alpha 0.
    rendered.fill(Qt::transparent);
    {
        // The painter's scope closes before pixels are read, so painting is finished first.
        QPainter painter(&rendered);
        svg.render(&painter, QRectF(0, 0, 256, 256));
    }
    // The absolute differences of all four channels are summed over every pixel.
    qint64 difference = 0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const QRgb a = reference.pixel(x, y);
            const QRgb b = rendered.pixel(x, y);
            difference += std::abs(qAlpha(a) - qAlpha(b)) + std::abs(qRed(a) - qRed(b)) +
                          std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
        }
    }
    // 256 x 256 pixels x 4 channels is 262144 values; with integer division the mean is below 4
    // only when the total stays under 1048576.
    EXPECT_LT(difference / (256 * 256 * 4), 4) << "mean difference per channel";
}

TEST_F(InstallFixture, DesktopEntryAndMetadataAreValid) {
    const QString desktop = path(u"share/applications/%1.desktop"_s.arg(kAppId));
    const Outcome entry = run(u"desktop-file-validate"_s, {desktop});
    // The validator must exit 0 and print nothing, so warnings fail the test as well as errors.
    EXPECT_EQ(entry.exitCode, 0) << entry.out.toStdString() << entry.err.toStdString();
    EXPECT_TRUE(entry.out.isEmpty() && entry.err.isEmpty())
        << entry.out.toStdString() << entry.err.toStdString();
    const QString text = QString::fromUtf8(readFile(desktop));
    // The surrounding newlines make these match whole lines, so Exec=quorvel-cli would not pass
    // for Exec=quorvel.
    EXPECT_TRUE(text.contains(u"\nExec=quorvel\n"_s));
    EXPECT_TRUE(text.contains(u"\nIcon=%1\n"_s.arg(kAppId)));

    const QString metainfo = path(u"share/metainfo/%1.metainfo.xml"_s.arg(kAppId));
    // --no-net keeps the metadata validation offline.
    const Outcome meta = run(u"appstreamcli"_s, {u"validate"_s, u"--no-net"_s, metainfo});
    EXPECT_EQ(meta.exitCode, 0) << meta.out.toStdString() << meta.err.toStdString();
    const QString xml = QString::fromUtf8(readFile(metainfo));
    EXPECT_TRUE(xml.contains(u"<launchable type=\"desktop-id\">%1.desktop</launchable>"_s.arg(kAppId)));
    EXPECT_TRUE(xml.contains(u"<release version=\"%1\""_s.arg(QStringLiteral(QUORVEL_PACKAGE_VERSION))))
        << "release notes for this version";
    // Its screenshots are the README's pictures.
    const QRegularExpression image(u"<image>[^<]*/([^/<]+\\.png)</image>"_s);
    int screenshots = 0;
    // The counter advances in the loop's step, once per match.
    for (auto it = image.globalMatch(xml); it.hasNext(); ++screenshots) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral(QUORVEL_SOURCE_DIR "/docs/") + name))
            << name.toStdString();
    }
    EXPECT_GE(screenshots, 5);
}

TEST_F(InstallFixture, ManualPageCoversEveryCommandAndRendersCleanly) {
    const QString page = path(u"share/man/man1/quorvel-cli.1.gz"_s);
    // The page path is passed as $0 of the shell line; groff with -z discards the output and -ww
    // turns on all warnings, so any warning reaching stderr fails.
    const Outcome render = run(u"sh"_s, {u"-c"_s, u"gzip -dc \"$0\" | groff -man -Tutf8 -ww -z"_s, page});
    EXPECT_EQ(render.exitCode, 0);
    EXPECT_TRUE(render.err.isEmpty()) << render.err.toStdString();
    // The decompressed roff source is what the commands and options are searched in.
    const Outcome unpacked = run(u"gzip"_s, {u"-dc"_s, page});
    // Every command and option quorvel-cli has is described.
    const Outcome help = run(path(u"bin/quorvel-cli"_s), {u"--help"_s}, home);
    // Commands are help lines starting with two blanks and a word, taken only after the
    // "Subcommands:" heading, and each must appear in the page as a line-starting .B request.
    const QRegularExpression command(u"^  (\\w+) "_s, QRegularExpression::MultilineOption);
    int commands = 0;
    for (auto it = command.globalMatch(help.out.section(u"Subcommands:"_s, 1)); it.hasNext(); ++commands) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(unpacked.out.contains(u"\n.B "_s + name)) << name.toStdString();
    }
    EXPECT_GE(commands, 5) << help.out.toStdString();
    // In roff source hyphens are escaped, so the C string "\\-\\-json" is the page text \-\-json.
    for (const char* option : {"\\-\\-json", "\\-\\-version", "QUORVEL_HOME"}) {
        EXPECT_TRUE(unpacked.out.contains(QLatin1String(option))) << option;
    }
}

TEST_F(InstallFixture, UserGuideHoldsTheUsageSectionsAndItsPictures) {
    const QString guide = path(u"share/quorvel/doc/user-guide.html"_s);
    const QString html = QString::fromUtf8(readFile(guide));
    for (const char* heading :
         {"First configuration", "Using the configurator", "Where files go", "quorvel-cli"}) {
        EXPECT_TRUE(html.contains(u"<h2>%1</h2>"_s.arg(QLatin1String(heading)))) << heading;
    }
    // Each image source is resolved relative to the guide's own folder.
    const QRegularExpression image(u"<img src=\"([^\"]+)\""_s);
    int images = 0;
    for (auto it = image.globalMatch(html); it.hasNext(); ++images) {
        const QString source = it.next().captured(1);
        EXPECT_TRUE(QFileInfo(QFileInfo(guide).dir().filePath(source)).isFile()) << source.toStdString();
    }
    EXPECT_GE(images, 1);
}

TEST_F(InstallFixture, InstalledProgramsFillTheUsersFolderTheSameWay) {
    expectSeededAndWorking(prefix + u"/bin"_s, home);

    // The configurator finds the same folder: started in a second fresh home, it fills it and
    // creates its folders there (it runs until it is ended).
    const QString guiHome = dir.filePath(u"gui-home"_s);
    ASSERT_TRUE(QDir().mkpath(guiHome));
    QProcess gui;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"HOME"_s, guiHome);
    // The offscreen platform lets the configurator start without a display.
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    env.remove(u"QUORVEL_HOME"_s);
    env.remove(u"XDG_DATA_HOME"_s);
    gui.setProcessEnvironment(env);
    gui.start(path(u"bin/quorvel"_s), {});
    ASSERT_TRUE(gui.waitForStarted());
    const QString folder = guiHome + u"/.local/share/Quorvel"_s;
    // One folder it creates, one language file and one example file it copies.
    const QStringList made = {u"MASTER"_s, u"LANGUAGE/Italiano.lng"_s, u"PROJECTS/Example/ParGen.xml"_s};
    const auto allMade = [&] {
        return std::all_of(made.begin(), made.end(),
                           [&](const QString& f) { return QFileInfo::exists(folder + u'/' + f); });
    };
    // Polls every 100 ms for about ten seconds, stopping early once all exist or the configurator
    // has ended.
    for (int i = 0; i < 100 && !allMade() && gui.state() == QProcess::Running; ++i) QThread::msleep(100);
    EXPECT_TRUE(allMade()) << QString::fromUtf8(gui.readAllStandardError()).toStdString();
    // The configurator does not end by itself, so it is killed and then waited for.
    gui.kill();
    gui.waitForFinished();
}

// No fixture here: the package is built fresh from the CPack configuration into a temporary
// directory of its own.
TEST(DebianPackage, ExtractedPackageRunsWithItsOwnData) {
    QTemporaryDir dir;
    const QString out = dir.filePath(u"package"_s);
    const Outcome pack =
        run(u"cpack"_s, {u"-G"_s, u"DEB"_s, u"--config"_s,
                         QStringLiteral(QUORVEL_BUILD_DIR "/CPackConfig.cmake"), u"-B"_s, out});
    ASSERT_EQ(pack.exitCode, 0) << pack.out.toStdString() << pack.err.toStdString();
    const QStringList debs = QDir(out).entryList({u"*.deb"_s}, QDir::Files);
    // Exactly one package must be produced; its name carries the package version and the amd64
    // architecture.
    ASSERT_EQ(debs.size(), 1) << debs.join(u' ').toStdString();
    const QString deb = QDir(out).filePath(debs.front());
    EXPECT_EQ(debs.front(), u"quorvel_%1_amd64.deb"_s.arg(QStringLiteral(QUORVEL_PACKAGE_VERSION)));

    // The dependencies come from the libraries the programs link, plus the platform plugins and
    // Qt's translations.
    const Outcome depends = run(u"dpkg-deb"_s, {u"--field"_s, deb, u"Depends"_s});
    ASSERT_EQ(depends.exitCode, 0);
    for (const char* package :
         {"libqt6core6", "libqt6widgets6", "libqt6network6", "libpugixml1v5", "libc6", "qt6-qpa-plugins",
          "qt6-translations-l10n"}) {
        // The name must start the field or follow ", " and be followed by a blank, comma or the
        // end, so a version constraint may follow but a longer name that only begins with it does
        // not count.
        EXPECT_TRUE(
            depends.out.contains(QRegularExpression(u"(^|, )%1( |,|$)"_s.arg(QLatin1String(package)))))
            << package << " in " << depends.out.toStdString();
    }

    const QString root = dir.filePath(u"root"_s);
    // Extracting unpacks the files under root without installing them, so paths sit below usr.
    ASSERT_EQ(run(u"dpkg-deb"_s, {u"--extract"_s, deb, root}).exitCode, 0);
    for (const char* file :
         {"usr/bin/quorvel", "usr/share/applications/" QUORVEL_APP_ID ".desktop",
          "usr/share/man/man1/quorvel-cli.1.gz", "usr/share/quorvel/doc/user-guide.html"}) {
        EXPECT_TRUE(QFileInfo::exists(root + u'/' + QLatin1String(file))) << file;
    }
    const QString home = dir.filePath(u"home"_s);
    ASSERT_TRUE(QDir().mkpath(home));
    // The same seeding and build checks run against the extracted programs, which find their data
    // beside them under usr/share.
    expectSeededAndWorking(root + u"/usr/bin"_s, home);
}
