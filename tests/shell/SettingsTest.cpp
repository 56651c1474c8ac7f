/*
 * Tests how Program's settings are saved to and loaded from an XML file in the program folder, and
 * how project file paths follow the active configuration. SettingsFixture gives each test a fresh
 * temporary program folder through setupFolders, which has to run before settingsPath,
 * Save_Setting or Load_Settings are used. Its write() replaces the settings file with raw bytes so
 * Load_Settings can be fed partial or broken input. The tests pin the exact byte layout of a saved
 * file, fallback to defaults one value at a time, rejection of unreadable files as a whole, and
 * that a failed save returns a reason while the earlier file survives.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/Program.h"
#include "shell/Settings.h"

using namespace quorvel;

namespace {

struct SettingsFixture : ::testing::Test {
    QTemporaryDir dir;
    Program program;
    // setupFolders fixes the program folder that settingsPath builds on, so every test depends on
    // SetUp having run first.
    void SetUp() override { setupFolders(program, dir.path()); }
    // Opening WriteOnly truncates, so each call replaces the whole file; an ASSERT inside this
    // void helper only leaves the helper, not the test.
    void write(const QByteArray& bytes) {
        QFile f(settingsPath(program));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void expectDefaults() {
        EXPECT_EQ(program.configurationName, QString());
        EXPECT_EQ(program.lastIpAddress, QStringLiteral("192.168.2.205"));
        EXPECT_EQ(program.language, QStringLiteral("English"));
        EXPECT_FALSE(program.enable_internet || program.enable_update || program.enable_jump_field_tables ||
                     program.Double_Click_Auto_Size);
    }
};

}  // namespace

TEST_F(SettingsFixture, SetupCreatesTheThreeFolders) {
    for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"}) {
        EXPECT_TRUE(QDir(dir.filePath(QString::fromLatin1(sub))).exists()) << sub;
    }
    EXPECT_EQ(program.projectsFolder, dir.path() + QStringLiteral("/PROJECTS"));
}

TEST_F(SettingsFixture, SaveThenLoadKeepsEveryValueIncludingNonAsciiNames) {
    program.configurationName = QStringLiteral("Stazione Süd – 東京");
    // The leading zero must survive the round trip, so the address is kept as text and not
    // normalized.
    program.lastIpAddress = QStringLiteral("010.0.0.7");
    program.language = QStringLiteral("Français");
    program.enable_internet = true;
    program.enable_jump_field_tables = true;
    ASSERT_EQ(Save_Setting(program), std::nullopt);

    Program loaded;
    setupFolders(loaded, dir.path());
    Load_Settings(loaded);
    EXPECT_EQ(loaded.configurationName, program.configurationName);
    EXPECT_EQ(loaded.lastIpAddress, program.lastIpAddress);
    EXPECT_EQ(loaded.language, program.language);
    EXPECT_TRUE(loaded.enable_internet);
    EXPECT_FALSE(loaded.enable_update);
    EXPECT_TRUE(loaded.enable_jump_field_tables);
    EXPECT_FALSE(loaded.Double_Click_Auto_Size);

    QFile f(settingsPath(program));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // No XML declaration precedes the root element, and non-ASCII names are written as UTF-8: the
    // ü of Süd appears as the bytes C3 BC.
    EXPECT_TRUE(bytes.startsWith("<Conf_Settings><lastproj><projectname>Stazione S\xC3\xBC"));
    // Flags are written as 1 or 0, the groups come in a fixed order, and unset table sizes are
    // written as empty elements.
    EXPECT_TRUE(
        bytes.endsWith("<lastinternet><enable_internet>1</enable_internet><enable_update>0</enable_update>"
                       "<enable_jump_field_tables>1</enable_jump_field_tables><Double_Click_Auto_Size>0</"
                       "Double_Click_Auto_Size>"
                       "</lastinternet><lasttablesize><LoRaWAN_Access_Width/><LoRaWAN_Access_Height/>"
                       "<SNMP_Manager_Access_Width/><SNMP_Manager_Access_Height/></lasttablesize>"
                       "</Conf_Settings>"));
}

// The table windows' sizes come last, in a group of their own, so a reader that knows only the
// first four groups finds them unchanged; a size is taken only when both sides read as numbers.
TEST_F(SettingsFixture, TableWindowSizesComeLastAndFallBackWhole) {
    program.loRaAccessSize = QSize(1200, 700);
    program.snmpManagerAccessSize = QSize(1600, 900);
    ASSERT_EQ(Save_Setting(program), std::nullopt);
    QFile f(settingsPath(program));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith(
        "</Double_Click_Auto_Size></lastinternet><lasttablesize><LoRaWAN_Access_Width>1200</"
        "LoRaWAN_Access_Width><LoRaWAN_Access_Height>700</LoRaWAN_Access_Height><SNMP_Manager_Access_Width>"
        "1600</SNMP_Manager_Access_Width><SNMP_Manager_Access_Height>900</SNMP_Manager_Access_Height>"
        "</lasttablesize></Conf_Settings>"));
    Program loaded;
    setupFolders(loaded, dir.path());
    Load_Settings(loaded);
    EXPECT_EQ(loaded.loRaAccessSize, QSize(1200, 700));
    EXPECT_EQ(loaded.snmpManagerAccessSize, QSize(1600, 900));

    struct Case {
        const char* width;
        const char* height;
        QSize expected;
    };
    // Only plain decimal text within range is taken: an empty side, letters, a sign, a hex prefix,
    // a leading blank, zero or 99999 each give QSize() for the whole size, never just one side.
    const Case cases[] = {
        {"1000", "400", QSize(1000, 400)}, {"", "400", QSize()},
        {"1000", "abc", QSize()},          {"-5", "400", QSize()},
        {"0x400", "400", QSize()},         {"1000", "99999", QSize()},
        {" 1000", "400", QSize()},         {"0", "400", QSize()},
    };
    for (const Case& c : cases) {
        write(QByteArray("<Conf_Settings><lasttablesize><SNMP_Manager_Access_Width>") + c.width +
              "</SNMP_Manager_Access_Width><SNMP_Manager_Access_Height>" + c.height +
              "</SNMP_Manager_Access_Height></lasttablesize></Conf_Settings>");
        // Set before each load to show that a size missing from the file is reset to QSize(), not
        // left at its previous value.
        program.loRaAccessSize = QSize(5, 5);
        Load_Settings(program);
        EXPECT_EQ(program.snmpManagerAccessSize, c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(program.loRaAccessSize, QSize());
    }
}

TEST_F(SettingsFixture, EmptyProjectNameIsWrittenAsEmptyElement) {
    ASSERT_EQ(Save_Setting(program), std::nullopt);
    QFile f(settingsPath(program));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // An empty name is written as the self-closing element, not as an open and close pair.
    EXPECT_TRUE(f.readAll().startsWith("<Conf_Settings><lastproj><projectname/></lastproj>"));
}

TEST_F(SettingsFixture, EachValueFallsBackOnItsOwn) {
    // The root element's name is not checked and the declaration and comment are skipped; only the
    // exact text 1 turns a flag on, so true and 01 read as off; an empty lastlang gives English
    // and a missing lastipadd gives the default address.
    write(
        "<?xml version=\"1.0\"?><!-- saved --><Anything><lastproj><projectname>Alpha</projectname></lastproj>"
        "<lastlang/><lastinternet><enable_internet>true</enable_internet><enable_update>1</enable_update>"
        "<enable_jump_field_tables>01</enable_jump_field_tables></lastinternet></Anything>");
    Load_Settings(program);
    EXPECT_EQ(program.configurationName, QStringLiteral("Alpha"));
    EXPECT_EQ(program.lastIpAddress, QStringLiteral("192.168.2.205"));
    EXPECT_EQ(program.language, QStringLiteral("English"));
    EXPECT_FALSE(program.enable_internet);
    EXPECT_TRUE(program.enable_update);
    EXPECT_FALSE(program.enable_jump_field_tables);
    EXPECT_FALSE(program.Double_Click_Auto_Size);
}

TEST_F(SettingsFixture, MissingInternetGroupTurnsAllFlagsOff) {
    write(
        "<Conf_Settings><lastproj><projectname>A</projectname></lastproj><lastipadd><ipaddress>10.0.0.1"
        "</ipaddress></lastipadd><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    // Set before loading to show that an absent lastinternet group resets the flags instead of
    // keeping earlier values.
    program.enable_update = true;
    Load_Settings(program);
    EXPECT_EQ(program.lastIpAddress, QStringLiteral("10.0.0.1"));
    EXPECT_EQ(program.language, QStringLiteral("Italiano"));
    EXPECT_FALSE(program.enable_update);
}

TEST_F(SettingsFixture, BrokenFilesGiveDefaults) {
    QByteArray binary;
    // A generated pattern of non-text bytes.
    for (int i = 0; i < 4096; ++i) binary.append(char((i * 31) & 0xFF));
    QByteArray deep;
    for (int i = 0; i < 20000; ++i) deep.append("<a>");
    // Each input (empty, whitespace, binary, truncated, 30 MiB of one letter, 20000 unclosed
    // elements) must reset every value, even the stale ones set before the load; the truncated
    // file's readable name A is not kept either.
    const QByteArray files[] = {
        QByteArray(),
        QByteArray("   \n"),
        binary,
        QByteArray("<Conf_Settings><lastproj><projectname>A</projectname></lastproj>"),  // cut short
        QByteArray(30 * 1024 * 1024, 'x'),
        deep,
    };
    for (const QByteArray& bytes : files) {
        program.configurationName = QStringLiteral("stale");
        program.enable_internet = true;
        write(bytes);
        Load_Settings(program);
        expectDefaults();
    }
}

TEST_F(SettingsFixture, FailedSaveGivesReasonAndKeepsOldFile) {
    program.language = QStringLiteral("Italiano");
    ASSERT_EQ(Save_Setting(program), std::nullopt);
    // A program folder that is really a file: nothing can be written below it.
    Program elsewhere = program;
    // The copy keeps every value but points its program folder at the settings file the first save
    // wrote, so nothing can be created below it.
    elsewhere.programFolder = dir.filePath(QStringLiteral("Quorvel.xml"));  // a file, not a folder
    // Save_Setting returns nullopt on success and a reason text on failure.
    const auto error = Save_Setting(elsewhere);
    ASSERT_TRUE(error.has_value());
    EXPECT_FALSE(error->isEmpty());
    // Reloading from the real folder shows the first save is intact.
    Program loaded;
    setupFolders(loaded, dir.path());
    Load_Settings(loaded);
    EXPECT_EQ(loaded.language, QStringLiteral("Italiano"));
}

TEST(ProgramFiles, SetFilesGivesAllThirtyPathsOfTheActiveConfiguration) {
    Program program;
    program.projectsFolder = QStringLiteral("/p/PROJECTS");
    // setConfiguration joins projectsFolder and the name into configurationFolder and fills
    // projectFiles from it; file() returns one of those paths.
    program.setConfiguration(QStringLiteral("Site A"));
    EXPECT_EQ(program.configurationFolder, QStringLiteral("/p/PROJECTS/Site A"));
    EXPECT_EQ(program.file(ProjectFile::ParGen), QStringLiteral("/p/PROJECTS/Site A/ParGen.xml"));
    EXPECT_EQ(program.file(ProjectFile::LoRaWAN_SetAccess),
              QStringLiteral("/p/PROJECTS/Site A/LoRaWAN_SetAccess.xml"));
    EXPECT_EQ(program.file(ProjectFile::SNMP_Manager), QStringLiteral("/p/PROJECTS/Site A/SNMP_Manager.xml"));
    EXPECT_EQ(program.file(ProjectFile::SNMP_Trap), QStringLiteral("/p/PROJECTS/Site A/SNMP_Trap.xml"));
    QStringList names;
    // section(u'/', -1) keeps the last path part, the file name.
    for (const QString& path : program.projectFiles) names << path.section(u'/', -1);
    EXPECT_EQ(names.size(), 30);
    // removeDuplicates returns how many it removed, so 0 means all 30 names differ.
    EXPECT_EQ(names.removeDuplicates(), 0);
    EXPECT_EQ(program.binFolder(), QStringLiteral("/p/PROJECTS/Site A/bin"));

    // An empty name clears the configuration and empties every project path.
    program.setConfiguration(QString());
    EXPECT_FALSE(program.hasConfiguration());
    for (const QString& path : program.projectFiles) EXPECT_TRUE(path.isEmpty());
}
