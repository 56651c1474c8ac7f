// The language files and flag pictures shipped in the LANGUAGE folder: every built-in text is
// translated, the translations keep what concatenated messages depend on, and the program's own
// reader gets from each file exactly what was written.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <cstdlib>

#include "text/DefaultTexts.h"
#include "text/StringTable.h"
#include "support/Files.h"

using namespace quorvel;

// Readable texts in failure reports.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// A list prints as its items quoted and joined by commas, e.g. "1", "10", so a failed comparison
// of numbersIn or bracketsIn shows both lists in full.
inline void PrintTo(const QStringList& list, std::ostream* out) {
    *out << '"' << list.join(QStringLiteral("\", \"")).toStdString() << '"';
}

namespace {

// The LANGUAGE folder of the source tree itself, so every test reads the files exactly as shipped.
const QString kFolder = QStringLiteral(QUORVEL_SOURCE_DIR "/LANGUAGE");
// Every shipped language file; the format and flag checks run over all three.
const QStringList kLanguages = {QStringLiteral("English"), QStringLiteral("Italiano"),
                                QStringLiteral("Deutsch")};
// Only these are compared with the built-in English texts; English is compared entry by entry in
// its own test.
const QStringList kTranslations = {QStringLiteral("Italiano"), QStringLiteral("Deutsch")};
// Wraps a whole text whose blanks at either end must survive the reader's trimming of the line.
constexpr QChar kPilcrow = QChar(0x00B6);

QString path(const QString& language) { return kFolder + u'/' + language + QStringLiteral(".lng"); }

// DefaultText holds its text as UTF-16 code units with data() and size(); the copy keeps any
// blanks at its ends.
QString defaultText(const DefaultText& e) {
    return QString::fromUtf16(e.text.data(), static_cast<qsizetype>(e.text.size()));
}

// The table after the language file, over a table whose built-in entries all hold a marker, so
// that an entry the file does not override stays visible even where the translation equals English.
StringTable readOverMarkers(const QString& language) {
    // Built-in texts first so the table has its full size, then a marker line for every built-in
    // number, then the file. Any entry still holding the U+2400 marker was never given by the
    // file. Numbers with no built-in text keep their blank default.
    StringTable t;
    t.Fill_Default_Texts();
    QString markers;
    for (const DefaultText& e : defaultTexts())
        markers += QStringLiteral("STR%1 = \u2400missing\n").arg(e.number);
    t.applyLanguageText(markers);
    t.Read_Language_File(path(language));
    return t;
}

// Counts every code unit up to 32 as blank, so tabs, line ends and control characters as well as
// spaces; e.g. "\t Error" gives "\t ".
QString leadingBlanks(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s.at(i).unicode() <= 32) ++i;
    return s.left(i);
}

// Mirror of leadingBlanks from the end: "row " gives " ", and a text that is all blanks gives the
// whole text from both.
QString trailingBlanks(const QString& s) {
    qsizetype i = s.size();
    while (i > 0 && s.at(i - 1).unicode() <= 32) --i;
    return s.mid(i);
}

// Runs of digits (numbers, ranges, octet indexes, "%d" excluded), in order of size then value.
QStringList numbersIn(const QString& s) {
    QStringList out;
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    for (auto it = digits.globalMatch(s); it.hasNext();) out.append(it.next().captured());
    // Sorted as strings, character by character: "255", "1", "10" becomes "1", "10", "255". A
    // translation may move its numbers within the sentence, but it may not change, add or drop
    // any.
    std::sort(out.begin(), out.end());
    return out;
}

// Bracketed tokens such as [DevAddr] or [LoraWAN Uplink], compared without regard to case.
QStringList bracketsIn(const QString& s) {
    QStringList out;
    // A token runs from "[" to the first "]", so nested brackets are not matched and an unclosed
    // "[" yields nothing. Lower case lets a translation change only the case of a key name.
    static const QRegularExpression tokens(QStringLiteral("\\[[^\\]]*\\]"));
    for (auto it = tokens.globalMatch(s); it.hasNext();) out.append(it.next().captured().toLower());
    return out;
}

}  // namespace

TEST(ShippedLanguages, FilesAreUtf8WithMarkAndWellFormedLines) {
    // Stricter than the reader: no leading zeros, exactly " = " around the sign, and a text that
    // starts with a non-blank, so leading blanks can only be written inside pilcrows.
    static const QRegularExpression entry(QStringLiteral("^STR([1-9]\\d*|0) = (\\S.*)$"));
    QSet<int> builtIn;
    for (const DefaultText& e : defaultTexts()) builtIn.insert(e.number);
    for (const QString& language : kLanguages) {
        const QByteArray bytes = quorvel::test::readFile(path(language));
        // The file must begin with the UTF-8 byte order mark, which is dropped before decoding.
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF")) << language.toStdString() << ": no UTF-8 mark";
        const QString content = QString::fromUtf8(bytes.mid(3));
        // QString::fromUtf8 turns every invalid byte sequence into U+FFFD, so any replacement
        // character means the file is not valid UTF-8.
        ASSERT_FALSE(content.contains(QChar::ReplacementCharacter)) << language.toStdString();
        QSet<int> seen;
        int comments = 0;
        // Blank lines are skipped; every other line must be either a comment starting with ";" or
        // an entry.
        for (const QString& line : content.split(u'\n', Qt::SkipEmptyParts)) {
            const std::string where = language.toStdString() + ": " + line.toStdString();
            if (line.startsWith(u';')) {
                ++comments;
                continue;
            }
            const QRegularExpressionMatch m = entry.match(line);
            ASSERT_TRUE(m.hasMatch()) << where;
            const int n = m.captured(1).toInt();
            EXPECT_TRUE(builtIn.contains(n)) << where << " (no built-in text has this number)";
            EXPECT_FALSE(seen.contains(n)) << where << " (number given twice)";
            seen.insert(n);
            // Pilcrows only ever wrap the whole text, and only where blanks must be kept.
            const QString text = m.captured(2);
            if (text.startsWith(kPilcrow)) {
                // Exactly two pilcrows, as the first and last character: "¶ / ¶" passes, "¶a¶b¶"
                // fails.
                EXPECT_TRUE(text.endsWith(kPilcrow) && text.count(kPilcrow) == 2) << where;
                const QString inner = text.mid(1, text.size() - 2);
                // Wrapping a text that has no blank at either end is refused, since it would read
                // the same without pilcrows.
                EXPECT_FALSE(leadingBlanks(inner).isEmpty() && trailingBlanks(inner).isEmpty()) << where;
            } else {
                EXPECT_FALSE(text.contains(kPilcrow)) << where;
            }
            // Shipped texts carry no "/#/" note, since the reader cuts the text off there.
            EXPECT_FALSE(text.contains(QStringLiteral("/#/"))) << where;
        }
        EXPECT_GT(comments, 0) << language.toStdString() << ": a header names the language";
        // Numbers are unique and all built-in (checked per line), so equal sizes mean every
        // built-in text is given exactly once.
        EXPECT_EQ(seen.size(), builtIn.size()) << language.toStdString();
    }
}

TEST(ShippedLanguages, EnglishFileReproducesTheBuiltInTexts) {
    // English.lng read over the markers must give the built-in value of every entry, blanks
    // included. A missing line shows up as a marker, and a differing one as a changed text.
    const StringTable english = readOverMarkers(QStringLiteral("English"));
    StringTable builtIn;
    builtIn.Fill_Default_Texts();
    for (int n = 0; n < StringTable::Size; ++n) ASSERT_EQ(english[n], builtIn[n]) << "text " << n;
}

TEST(ShippedLanguages, TranslationsCoverEveryTextAndKeepItsShape) {
    for (const QString& language : kTranslations) {
        const StringTable t = readOverMarkers(language);
        ASSERT_EQ(t.count(), StringTable::Size);
        for (const DefaultText& e : defaultTexts()) {
            const QString en = defaultText(e);
            const QString tr = t[e.number];
            const std::string where = language.toStdString() + " text " + std::to_string(e.number) + ": \"" +
                                      tr.toStdString() + "\"";
            // The marker surviving means this number has no line in the file.
            ASSERT_FALSE(tr.contains(QChar(0x2400))) << where << " is not translated";
            EXPECT_FALSE(tr.trimmed().isEmpty()) << where;
            // Concatenated messages rely on the blanks at both ends ("Error row " + 3 + "!! ...").
            EXPECT_EQ(leadingBlanks(tr), leadingBlanks(en)) << where;
            EXPECT_EQ(trailingBlanks(tr), trailingBlanks(en)) << where;
            // A translation starts with "!!" (after its blanks) exactly when the English text
            // does.
            EXPECT_EQ(tr.trimmed().startsWith(QStringLiteral("!!")), en.startsWith(QStringLiteral("!!")))
                << where;
            // The translation keeps as many "%d" placeholders as the English text, e.g. one for
            // text 497.
            EXPECT_EQ(tr.count(QStringLiteral("%d")), en.count(QStringLiteral("%d"))) << where;
            EXPECT_EQ(numbersIn(tr), numbersIn(en)) << where;
            // Quote marks are counted, not paired, so quoted parts may move within the sentence.
            EXPECT_EQ(tr.count(u'"'), en.count(u'"')) << where;
            // Same number of bracketed tokens, even where a tag is respelt.
            EXPECT_EQ(bracketsIn(tr).size(), bracketsIn(en).size()) << where;
            // Key names such as [DevAddr] and [AppKey] stay; the uplink/downlink tags may be respelt.
            for (const QString& token : bracketsIn(en)) {
                // Tokens containing "link" may be reworded; every other English token must occur
                // in the translation, in any case.
                if (!token.contains(QStringLiteral("link"))) {
                    EXPECT_TRUE(bracketsIn(tr).contains(token)) << where;
                }
            }
        }
        // Texts that every language words differently: captions, column titles, message parts.
        for (const int n :
             {0,    1,    9,    11,   14,   15,   16,   17,   20,   21,   104,  302,  304,  305,
              316,  317,  400,  407,  413,  1006, 1019, 1020, 1036, 1037, 1100, 1204, 1207, 1214,
              1217, 1218, 1243, 1244, 1245, 1249, 2906, 2925, 6110, 6137, 6146, 6186, 6187, 6188}) {
            // Each listed number must differ from English in every translation. This catches a
            // line copied across untranslated, which the marker check alone would let pass.
            StringTable builtIn;
            builtIn.Fill_Default_Texts();
            EXPECT_NE(t[n], builtIn[n]) << language.toStdString() << " text " << n << " left in English";
        }
        EXPECT_TRUE(t[497].contains(QStringLiteral("%d"))) << language.toStdString();
    }
}

TEST(ShippedLanguages, OfferedInOptionsWithTheirFlags) {
    // The options offer exactly these three files, sorted without regard to case; nothing else in
    // the folder qualifies.
    EXPECT_EQ(languageFileList(kFolder),
              (QStringList{QStringLiteral("Deutsch.lng"), QStringLiteral("English.lng"),
                           QStringLiteral("Italiano.lng")}));
    // One flag per language plus the default flag.
    for (const QString& name : kLanguages + QStringList{QStringLiteral("DefaultFlag")}) {
        const QByteArray bmp = quorvel::test::readFile(kFolder + u'/' + name + QStringLiteral(".bmp"));
        // 26 bytes reach the end of the height field at offset 22, so le32 never reads past the
        // data.
        ASSERT_GE(bmp.size(), 26) << name.toStdString();
        EXPECT_TRUE(bmp.startsWith("BM")) << name.toStdString();
        // Little-endian 32-bit read: each byte goes through quint8 so a char above 127 does not
        // sign-extend, and the top byte is widened to quint32 before the shift by 24.
        const auto le32 = [&bmp](int at) {
            return qint32(quint8(bmp[at]) | quint8(bmp[at + 1]) << 8 | quint8(bmp[at + 2]) << 16 |
                          quint32(quint8(bmp[at + 3])) << 24);
        };
        // BMP header: the size field at offset 2 must match the real file size, and the width at
        // 18 and height at 22 must both be 48. The height is negative for top-down rows, hence
        // abs.
        EXPECT_EQ(le32(2), bmp.size()) << name.toStdString();
        EXPECT_EQ(le32(18), 48) << name.toStdString();
        EXPECT_EQ(std::abs(le32(22)), 48) << name.toStdString();
    }
}
