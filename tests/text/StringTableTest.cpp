/*
 * Checks the string table and its language files through their public reader and writer. It covers
 * the built-in defaults and their blank filler, how one entry line is parsed, and how repeated
 * lines and several files layer over each other. It also covers how file bytes are decoded, how a
 * language name becomes a file with English as the fallback, how a table is exported, and which
 * files are offered. Every case starts from a freshly filled table, so no case sees another's
 * changes. Files are written only in temporary folders.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "text/DefaultTexts.h"
#include "text/StringTable.h"

#include "support/Files.h"

using namespace quorvel;
using quorvel::test::writeFile;

namespace {

// Built anew on every call, so each case compares against untouched built-in texts.
StringTable defaults() {
    StringTable t;
    t.Fill_Default_Texts();
    return t;
}

}  // namespace

TEST(StringTable, DefaultsFillAllNumbersWithBlankForUnused) {
    const StringTable t = defaults();
    EXPECT_EQ(t.count(), StringTable::Size);
    EXPECT_EQ(t[0], QStringLiteral("Begin"));
    EXPECT_EQ(t[9], QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(t[306], QStringLiteral(" / "));
    EXPECT_EQ(t[497], QStringLiteral("Error LoRa!! Payload Size must be between 1 and %d"));
    // Numbers with no built-in text read as a single blank, as does any index outside 0..Size-1,
    // e.g. -1 and 6300.
    EXPECT_EQ(t[27], QStringLiteral(" "));
    EXPECT_EQ(t[6299], QStringLiteral(" "));
    EXPECT_EQ(t[-1], QStringLiteral(" "));
    EXPECT_EQ(t[6300], QStringLiteral(" "));
    // Every built-in entry has a number inside the table and appears once.
    std::vector<bool> seen(StringTable::Size);
    for (const DefaultText& e : defaultTexts()) {
        // Numbers must lie within 0..Size-1 so that seen may be indexed by them.
        ASSERT_GE(e.number, 0);
        ASSERT_LT(e.number, StringTable::Size);
        EXPECT_FALSE(seen[e.number]) << "duplicate text " << e.number;
        seen[e.number] = true;
        EXPECT_FALSE(e.text.empty()) << e.number;
    }
}

TEST(LanguageFile, EntryLinesFollowTheLineRules) {
    struct Case {
        const char* line;
        int number;
        const char* expected;  // nullptr: the entry keeps its default
    };
    // Accepted forms: leading zeros and the "$" and "0x" prefixes are read as numbers (0012 is 12,
    // $E is 14, 0x0F is 15). Blanks around the line are trimmed, and pilcrows keep blanks and drop
    // what follows the second one. "/#/" starts a note that is cut off, and two pilcrows alone
    // give an empty text.
    const Case cases[] = {
        {"STR0012 = Information", 12, "Information"},
        {"STR12=Informazioni", 1, "Informazioni"},
        {"STR6299 = Last", 6299, "Last"},
        {"STR9 = \xC2\xB6None Configuration Opened \xC2\xB6 tail", 9, "None Configuration Opened "},
        {"STR9 = Word /#/ a translator's note", 9, "Word"},
        {"   STR13 = Opzioni   ", 13, "Opzioni"},
        {"STR$E = Hex", 14, "Hex"},
        {"STR0x0F = Hex2", 15, "Hex2"},
        {"STR9 = /#/ only a comment", 9, nullptr},
        {"STR9 =", 9, nullptr},
        {"STR9 = \xC2\xB6\xC2\xB6", 9, ""},
        {"str9 = lower", 9, nullptr},
        {"STR6300 = Out", 6299, nullptr},
        {"STR-1 = Neg", 0, nullptr},
        {"STR9 Missing equals", 9, nullptr},
        {"STRx = Bad number", 9, nullptr},
        {"STR9a = Trailing letter", 9, nullptr},
    };
    // Each row starts from fresh defaults. A nullptr expectation compares with the untouched
    // default of the row's number; e.g. "STR6300 = Out" must leave 6299 as it was, and "STR-1"
    // must leave 0.
    for (const Case& c : cases) {
        StringTable t = defaults();
        const StringTable before = defaults();
        t.applyLanguageText(QString::fromUtf8(c.line));
        const QString expected = c.expected ? QString::fromUtf8(c.expected) : before[c.number];
        EXPECT_EQ(t[c.number], expected) << c.line;
    }
}

TEST(LanguageFile, OnlyMentionedNumbersChangeAndLaterLinesWin) {
    StringTable t = defaults();
    // Mixed CRLF, CR and LF line ends, a comment, a blank line and free text. The second STR12
    // line overrides the first, and lines that are not entries are ignored.
    t.applyLanguageText(
        QStringLiteral("; header\r\nSTR12 = Info 1\r\n\r\nSTR12 = Info 2\rSTR13 = Opzioni\nfree text"));
    EXPECT_EQ(t[12], QStringLiteral("Info 2"));
    EXPECT_EQ(t[13], QStringLiteral("Opzioni"));
    const StringTable d = defaults();
    // Every other entry, blanks included, must be left exactly at its default.
    for (int n = 0; n < StringTable::Size; ++n) {
        if (n != 12 && n != 13) {
            ASSERT_EQ(t[n], d[n]) << n;
        }
    }
}

TEST(LanguageFile, DecodesByMarkElseUtf8ElseWindows1252) {
    // A non-ASCII letter and the euro sign, whose bytes differ in every encoding tried, so a wrong
    // guess of the encoding shows.
    const QString text = QStringLiteral("STR0 = Anf\u00e4ng \u20ac");
    QByteArray utf16le("\xFF\xFE");
    // UTF-16 little-endian by hand: the mark FF FE, then the low byte before the high byte of each
    // code unit; every character here fits in one unit.
    for (QChar c : text) utf16le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    QByteArray utf16be("\xFE\xFF");
    for (QChar c : text) utf16be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    // A UTF-8 mark is dropped; with no mark at all, bytes that are valid UTF-8 decode as UTF-8.
    EXPECT_EQ(decodeLanguageFile(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);
    EXPECT_EQ(decodeLanguageFile(text.toUtf8()), text);
    EXPECT_EQ(decodeLanguageFile(utf16le), text);
    EXPECT_EQ(decodeLanguageFile(utf16be), text);
    // Windows-1252: a-umlaut is E4, the euro sign 80.
    EXPECT_EQ(decodeLanguageFile(QByteArray("STR0 = Anf\xE4ng \x80")), text);
}

TEST(LanguageFile, LoadLanguageFallsBackToEnglish) {
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("Italiano.lng")), "STR0 = Inizio\n");
    writeFile(dir.filePath(QStringLiteral("English.lng")), "STR0 = Start here\n");
    StringTable t;
    QString language = QStringLiteral("Italiano");
    // A known name loads its file and keeps the name.
    Load_Language(t, language, dir.path());
    EXPECT_EQ(t[0], QStringLiteral("Inizio"));
    EXPECT_EQ(language, QStringLiteral("Italiano"));

    // An unknown name is replaced by "English", and the English file is read instead.
    language = QStringLiteral("Klingon");
    Load_Language(t, language, dir.path());
    EXPECT_EQ(language, QStringLiteral("English"));
    EXPECT_EQ(t[0], QStringLiteral("Start here"));

    // A stored name that reaches outside the folder is dropped like a vanished one.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writeFile(dir.filePath(QStringLiteral("sub/Inner.lng")), "STR0 = Inner\n");
    // Relative paths, a file in a subfolder, a "./" prefix and ".." itself are all turned into
    // English, even where the file exists; e.g. "sub/Inner" never loads Inner.lng.
    for (const char* outside : {"../x", "sub/Inner", "./Italiano", ".."}) {
        language = QString::fromLatin1(outside);
        Load_Language(t, language, dir.path());
        EXPECT_EQ(language, QStringLiteral("English")) << outside;
        EXPECT_EQ(t[0], QStringLiteral("Start here")) << outside;
    }

    language = QStringLiteral("Klingon");
    // With no folder at all even English.lng is absent: the name still becomes English, and
    // entries keep the built-in texts, "Begin" for 0.
    Load_Language(t, language, dir.filePath(QStringLiteral("nowhere")));
    EXPECT_EQ(language, QStringLiteral("English"));
    EXPECT_EQ(t[0], QStringLiteral("Begin"));
}

TEST(LanguageFile, BadFilesNeverBreakTheTable) {
    QTemporaryDir dir;
    const QString binary = dir.filePath(QStringLiteral("Binary.lng"));
    QByteArray junk;
    // An odd multiplier kept to its low byte runs through every byte value, giving 200000 bytes
    // that are far from any entry line.
    for (int i = 0; i < 200000; ++i) junk.append(char((i * 7919) & 0xFF));
    writeFile(binary, junk);
    writeFile(dir.filePath(QStringLiteral("Empty.lng")), QByteArray());
    const QString huge = dir.filePath(QStringLiteral("Huge.lng"));
    // Twenty MiB on one line, then a valid entry at the end.
    writeFile(huge, QByteArray(20 * 1024 * 1024, 'S') + "\nSTR0 = Big\n");
    const StringTable d = defaults();
    // Undecodable, empty, huge and absent files each leave the table at full size, with entry 12
    // at its default.
    for (const char* name : {"Binary", "Empty", "Huge", "Missing"}) {
        StringTable t;
        QString language = QString::fromLatin1(name);
        Load_Language(t, language, dir.path());
        EXPECT_EQ(t.count(), StringTable::Size) << name;
        EXPECT_EQ(t[12], d[12]) << name;
    }
    StringTable t;
    t.Fill_Default_Texts();
    // Read directly, the huge file still yields its last line, so its size alone does not stop
    // Read_Language_File.
    t.Read_Language_File(huge);
    EXPECT_EQ(t[0], QStringLiteral("Big"));
}

// Lines may come in any order and repeat an entry: the last line for an entry counts, across
// files too, and a line giving the built-in text undoes an earlier file's change.
TEST(LanguageFile, TheLastLineForAnEntryCounts) {
    StringTable t = defaults();
    t.applyLanguageText(QStringLiteral("STR13 = first file\nSTR0 = Anfang"));
    // The second file changes 12 twice, leaves the first file's 13 in place and sets 0 back to its
    // built-in text.
    t.applyLanguageText(
        QStringLiteral("STR12 = a\nSTR6299 = end\nSTR12 = c\nSTR0 = Begin\nSTR5 = x\nSTR3 = y"));
    EXPECT_EQ(t[12], QStringLiteral("c"));
    EXPECT_EQ(t[13], QStringLiteral("first file"));
    EXPECT_EQ(t[0], QStringLiteral("Begin"));
    EXPECT_EQ(t[6299], QStringLiteral("end"));
    EXPECT_EQ(t[5], QStringLiteral("x"));
    EXPECT_EQ(t[3], QStringLiteral("y"));
    // The export holds only current texts, so the overridden "Anfang" does not appear.
    EXPECT_FALSE(t.toLanguageFile().contains(QStringLiteral("Anfang")));
}

TEST(LanguageFile, ExportReadsBackToTheSameTable) {
    StringTable original = defaults();
    // Leading blanks, a trailing tab and an emptied entry: exactly the texts that need pilcrows to
    // be written back.
    original.applyLanguageText(
        QStringLiteral("STR5 = \u00b6  two blanks before\u00b6\nSTR6 = \u00b6tab after\t\u00b6\n"
                       "STR7 = \u00b6\u00b6"));
    ASSERT_EQ(original[7], QString());  // an entry emptied on purpose stays empty, not English
    StringTable back = defaults();
    // The reading table first holds other changes, so the export must carry lines for 0, 5 and 6,
    // the built-in value of 0 included, to undo them.
    back.applyLanguageText(QStringLiteral("STR0 = changed\nSTR5 = x\nSTR6 = y\n"));
    back.applyLanguageText(original.toLanguageFile());
    for (int n = 0; n < StringTable::Size; ++n) ASSERT_EQ(back[n], original[n]) << n;
    EXPECT_TRUE(original.toLanguageFile().contains(
        QStringLiteral("STR9 = \u00b6None Configuration Opened \u00b6\n")));
    // Entries with no built-in text and no given text are left out of the export.
    EXPECT_FALSE(original.toLanguageFile().contains(QStringLiteral("STR27 =")));

    // Texts for entries the built-in table leaves blank go between the built-in ones, in number order.
    StringTable added = defaults();
    added.applyLanguageText(QStringLiteral("STR6299 = last\nSTR27 = added\nSTR0 = first"));
    const QStringList lines = added.toLanguageFile().split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.front(), QStringLiteral("STR0 = first"));
    EXPECT_EQ(lines.back(), QStringLiteral("STR6299 = last"));
    EXPECT_TRUE(lines.contains(QStringLiteral("STR27 = added")));
    int previous = -1;
    for (const QString& line : lines) {
        // The number sits between "STR" and the first blank; numbers must strictly rise, so each
        // line is a different entry and all are in order.
        const int n = line.mid(3, line.indexOf(u' ') - 3).toInt();
        ASSERT_GT(n, previous) << line.toStdString();
        previous = n;
    }

    // Over blank entries only the file's own texts are exported.
    StringTable mine;
    // Over a table from fillBlanks, the export is exactly the two lines given, in number order,
    // each ending in a line feed, with the emptied entry as two pilcrows.
    mine.fillBlanks();
    mine.applyLanguageText(QStringLiteral("STR3 = three\nSTR7 = \u00b6\u00b6"));
    EXPECT_EQ(mine.toLanguageFile(), QStringLiteral("STR3 = three\nSTR7 = \u00b6\u00b6\n"));
}

TEST(LanguageList, OffersWritableLngFilesSortedWithoutCase) {
    QTemporaryDir dir;
    // "Zulu.LNG" would be offered as Zulu but could never be loaded by that name: not offered.
    for (const char* name : {"english.lng", "Deutsch.lng", "Italiano.lng", "notes.txt", "ReadOnly.lng",
                             "Zulu.LNG", "Xhosa.Lng"}) {
        writeFile(dir.filePath(QString::fromLatin1(name)), "STR0 = x\n");
    }
    QFile::setPermissions(dir.filePath(QStringLiteral("ReadOnly.lng")), QFile::ReadOwner);
    QDir(dir.path()).mkdir(QStringLiteral("Folder.lng"));
    // english.lng between the others shows the sort ignores case. notes.txt, the read-only file,
    // the folder named Folder.lng and the extensions in other case are all left out.
    EXPECT_EQ(languageFileList(dir.path()),
              (QStringList{QStringLiteral("Deutsch.lng"), QStringLiteral("english.lng"),
                           QStringLiteral("Italiano.lng")}));
    // A missing folder gives an empty list.
    EXPECT_TRUE(languageFileList(dir.filePath(QStringLiteral("missing"))).isEmpty());
}
