/*
 * Tests how the program picks its data folder and how that folder is filled from installed data.
 * ScopedEnv swaps an environment variable for one scope, and HomeFixture points HOME and
 * XDG_DATA_HOME into a temporary directory and clears QUORVEL_HOME, so chooseProgramFolder and
 * seedProgramFolder only ever touch throwaway paths. A table of cases drives the folder rule
 * through its environment, portable and per-user outcomes. SeedFixture lays out a fake installed
 * share folder and checks copying on the first start, additions on later starts, missing data and
 * a file that blocks a folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "shell/Program.h"
#include "shell/ProgramSeed.h"

#include "support/Files.h"

using namespace quorvel;
using quorvel::test::readFile;
using quorvel::test::writeFile;

namespace {

// Sets an environment variable for the life of the object and puts the old value back.
class ScopedEnv final {
public:
    // The old value is captured before anything changes so the destructor can restore it; a null
    // QString means the variable is unset rather than set to an empty value.
    ScopedEnv(const char* name, const QString& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        if (value.isNull()) {
            qunsetenv(name);
        } else {
            qputenv(name, value.toUtf8());
        }
    }
    // Restores exactly the state seen at construction: the old value goes back, or the variable is
    // removed if it was not set before.
    ~ScopedEnv() {
        if (old_) {
            qputenv(name_, *old_);
        } else {
            qunsetenv(name_);
        }
    }
    // Copying is deleted so that two objects never both restore the same variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the caller's pointer is kept, so the name must outlive the object; the string literals
    // used here do.
    const char* name_;
    // An empty optional means the variable was unset at construction, which is distinct from set
    // but empty.
    std::optional<QByteArray> old_;
};

// A temporary home with its own data folder, so nothing of the real user's is read or written.
struct HomeFixture : ::testing::Test {
    // Members initialize in declaration order, so root exists before the ScopedEnv members call
    // root.filePath; they are destroyed in reverse, so the variables are restored before the
    // temporary directory is removed.
    QTemporaryDir root;
    ScopedEnv home{"HOME", root.filePath(QStringLiteral("home"))};
    ScopedEnv dataHome{"XDG_DATA_HOME", root.filePath(QStringLiteral("data"))};
    // Clearing QUORVEL_HOME keeps a value from the developer's own environment from turning every
    // case into the Environment outcome.
    ScopedEnv programHome{"QUORVEL_HOME", QString()};
    // The per-user folder expected below the fake XDG_DATA_HOME; the fixture never creates it.
    QString perUser() const { return root.filePath(QStringLiteral("data/Quorvel")); }
};

struct FolderCase {
    const char* name;
    bool environment;      // QUORVEL_HOME set
    // nullptr means the executable's folder holds nothing besides the program.
    const char* ownEntry;  // what the executable's folder holds besides the program
    bool ownEntryIsFolder;
    ProgramFolderSource expected;
};

// The rows pin the rule: QUORVEL_HOME wins first; otherwise the bin folder is portable if it holds
// a Quorvel.xml file or a LANGUAGE folder; an entry of the wrong kind (LANGUAGE as a file,
// Quorvel.xml as a folder) falls through to per-user.
const FolderCase kFolderCases[] = {
    {"EnvironmentWinsOverAPortableFolder", true, "Quorvel.xml", false, ProgramFolderSource::Environment},
    {"SettingsFileMakesItPortable", false, "Quorvel.xml", false, ProgramFolderSource::Portable},
    {"LanguageFolderMakesItPortable", false, "LANGUAGE", true, ProgramFolderSource::Portable},
    {"LanguageAsAPlainFileIsNotAPortableFolder", false, "LANGUAGE", false, ProgramFolderSource::PerUser},
    {"SettingsAsAFolderIsNotAPortableFolder", false, "Quorvel.xml", true, ProgramFolderSource::PerUser},
    {"InstalledProgramUsesTheUsersDataFolder", false, nullptr, false, ProgramFolderSource::PerUser},
};

// Lets gtest print a failing parameter by its name instead of its raw bytes.
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }

struct ProgramFolderRule : HomeFixture, ::testing::WithParamInterface<FolderCase> {};

}  // namespace

TEST_P(ProgramFolderRule, ChoosesTheFolder) {
    const FolderCase& c = GetParam();
    const QString bin = root.filePath(QStringLiteral("prefix/bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    if (c.ownEntry) {
        const QString entry = QDir(bin).filePath(QString::fromLatin1(c.ownEntry));
        if (c.ownEntryIsFolder) {
            ASSERT_TRUE(QDir().mkpath(entry));
        } else {
            writeFile(entry, "x");
        }
    }
    const QString environment = root.filePath(QStringLiteral("env"));
    // The override exists only for rows that ask for it; it is destroyed at the end of the test
    // body and restores the unset state, before the fixture's own ScopedEnv restores the original
    // value.
    std::optional<ScopedEnv> set;
    if (c.environment) set.emplace("QUORVEL_HOME", environment);

    const ProgramFolderChoice choice = chooseProgramFolder(bin);
    EXPECT_EQ(choice.source, c.expected);
    // For example, a Portable row expects root/prefix/bin itself, and a PerUser row expects
    // root/data/Quorvel.
    const QString expectedPath = c.expected == ProgramFolderSource::Environment ? environment
                                 : c.expected == ProgramFolderSource::Portable  ? bin
                                                                                : perUser();
    EXPECT_EQ(choice.path, expectedPath);
    // Checked in every row, including the per-user ones, so choosing must stay a pure query.
    EXPECT_FALSE(QFileInfo::exists(perUser())) << "choosing creates nothing";
    EXPECT_FALSE(programFolderSourceName(choice.source).isEmpty());
}

// The lambda turns each row's name into the test name, so names must be unique and valid
// identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, ProgramFolderRule, ::testing::ValuesIn(kFolderCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(InstalledData, LiesInShareBesideBin) {
    // The data folder is the share/quorvel folder beside the bin folder: /opt/q/bin gives
    // /opt/q/share/quorvel.
    EXPECT_EQ(installedDataFolder(QStringLiteral("/opt/q/bin")), QStringLiteral("/opt/q/share/quorvel"));
}

namespace {

// An installed data folder with two languages (and a flag picture) and one example.
struct SeedFixture : HomeFixture {
    QString data;
    void SetUp() override {
        // The same layout installedDataFolder would give for root/prefix/bin.
        data = root.filePath(QStringLiteral("prefix/share/quorvel"));
        writeFile(data + QStringLiteral("/LANGUAGE/English.lng"), "STR0 = shipped\n");
        writeFile(data + QStringLiteral("/LANGUAGE/Deutsch.lng"), "STR0 = geliefert\n");
        writeFile(data + QStringLiteral("/LANGUAGE/Deutsch.bmp"), "BM");
        writeFile(data + QStringLiteral("/examples/Example/ParGen.xml"), "<ParGen/>");
        writeFile(data + QStringLiteral("/examples/Example/SNMP_Manager.xml"), "<SNMP/>");
    }
    // Resolves a relative path inside the per-user program folder.
    QString in(const char* relative) const { return QDir(perUser()).filePath(QString::fromLatin1(relative)); }
};

}  // namespace

// The installed examples folder lands as PROJECTS, each example gains an empty bin folder, copied
// lists target-relative paths, and no settings file is created.
TEST_F(SeedFixture, FirstStartCopiesLanguagesAndExamples) {
    const SeedResult result = seedProgramFolder(perUser(), data);
    EXPECT_TRUE(result.failed.isEmpty()) << result.failed.join(u'\n').toStdString();
    EXPECT_EQ(readFile(in("LANGUAGE/English.lng")), "STR0 = shipped\n");
    EXPECT_EQ(readFile(in("LANGUAGE/Deutsch.bmp")), "BM");
    EXPECT_EQ(readFile(in("PROJECTS/Example/ParGen.xml")), "<ParGen/>");
    EXPECT_EQ(readFile(in("PROJECTS/Example/SNMP_Manager.xml")), "<SNMP/>");
    EXPECT_TRUE(QFileInfo(in("PROJECTS/Example/bin")).isDir());
    EXPECT_TRUE(result.copied.contains(QStringLiteral("PROJECTS/Example/ParGen.xml")));
    EXPECT_FALSE(QFileInfo::exists(in("Quorvel.xml"))) << "the settings are the program's to write";
}

TEST_F(SeedFixture, LaterStartsAddNewLanguagesAndNeverReplaceTheUsersFiles) {
    ASSERT_TRUE(seedProgramFolder(perUser(), data).failed.isEmpty());
    // The user translates English further, changes the example and removes the German flag;
    // then a new version ships another language and a second example.
    writeFile(in("LANGUAGE/English.lng"), "STR0 = mine\n");
    writeFile(in("PROJECTS/Example/ParGen.xml"), "<ParGen>mine</ParGen>");
    ASSERT_TRUE(QDir(perUser()).rename(QStringLiteral("PROJECTS/Example"), QStringLiteral("PROJECTS/Site")));
    writeFile(data + QStringLiteral("/LANGUAGE/Italiano.lng"), "STR0 = spedito\n");
    writeFile(data + QStringLiteral("/examples/Second/ParGen.xml"), "<ParGen/>");

    // Only languages missing from the target are added; English is not overwritten, and neither
    // the renamed example nor the new Second example is copied.
    const SeedResult again = seedProgramFolder(perUser(), data);
    EXPECT_TRUE(again.failed.isEmpty()) << again.failed.join(u'\n').toStdString();
    // Exactly one entry: the German files and English are already present, so only Italiano.lng is
    // new.
    EXPECT_EQ(again.copied, QStringList{QStringLiteral("LANGUAGE/Italiano.lng")});
    EXPECT_EQ(readFile(in("LANGUAGE/English.lng")), "STR0 = mine\n");
    EXPECT_EQ(readFile(in("PROJECTS/Site/ParGen.xml")), "<ParGen>mine</ParGen>");
    EXPECT_FALSE(QFileInfo::exists(in("PROJECTS/Example"))) << "a renamed example does not come back";
    EXPECT_FALSE(QFileInfo::exists(in("PROJECTS/Second"))) << "examples arrive on the first start only";
}

TEST_F(SeedFixture, WithoutInstalledDataTheFolderIsMadeEmpty) {
    // Missing installed data is not a failure: the target folder is still created, with nothing
    // copied and nothing failed.
    const SeedResult result = seedProgramFolder(perUser(), root.filePath(QStringLiteral("nowhere")));
    EXPECT_TRUE(result.copied.isEmpty());
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_TRUE(QFileInfo(perUser()).isDir());
}

TEST_F(SeedFixture, AFileInTheWayOfAFolderIsReportedNotReplaced) {
    // A plain file named LANGUAGE sits where a folder is needed; it must be reported with its name
    // in failed, left unchanged, and the examples seeded anyway.
    writeFile(in("LANGUAGE"), "not a folder");
    const SeedResult result = seedProgramFolder(perUser(), data);
    ASSERT_FALSE(result.failed.isEmpty());
    EXPECT_TRUE(result.failed.front().contains(QStringLiteral("LANGUAGE")));
    EXPECT_EQ(readFile(in("LANGUAGE")), "not a folder");
    EXPECT_EQ(readFile(in("PROJECTS/Example/ParGen.xml")), "<ParGen/>") << "the rest is still seeded";
}
