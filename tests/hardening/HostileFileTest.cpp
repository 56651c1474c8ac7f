// Hostile versions of every file the program reads: truncated, binary, empty, deeply nested,
// tens of megabytes, and wrongly encoded. Each reader gives a clear message (file, line, column)
// or its defaults, and never crashes; the sanitizer run of this test checks the memory side.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <random>

#include "access/LoRaAccessTable.h"
#include "access/SnmpManagerTable.h"
#include "image/ConfigCheck.h"
#include "image/Image.h"
#include "image/ImageDump.h"
#include "pargen/ParGenCheck.h"
#include "pargen/ParGenRecord.h"
#include "shell/Program.h"
#include "shell/Settings.h"
#include "review/ReviewFindings.h"
#include "review/ReviewReport.h"
#include "text/StringTable.h"

#include "support/Files.h"
#include "support/Texts.h"

using namespace quorvel;
using quorvel::test::readFile;
using quorvel::test::englishTexts;
using quorvel::test::writeFile;

namespace {

constexpr qsizetype kHuge = 30 * 1024 * 1024;
constexpr int kDepth = 100000;

QString example(const char* name) {
    return QStringLiteral(QUORVEL_EXAMPLES_DIR "/Example/") + QLatin1String(name);
}

QByteArray randomBytes(qsizetype size, unsigned seed) {
    std::mt19937 generator(seed);
    QByteArray out(size, '\0');
    for (char& c : out) c = static_cast<char>(generator() & 0xFF);
    out[0] = '\0';  // never the start of a tag
    return out;
}

QByteArray utf16WithoutMark(const QByteArray& utf8) {
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return encoder(QString::fromUtf8(utf8));
}

// Position just after the '>' of the first start tag at or after `from` (skipping declarations
// and comments); -1 when there is none.
qsizetype afterStartTag(const QByteArray& xml, qsizetype from) {
    for (qsizetype i = xml.indexOf('<', from); i >= 0; i = xml.indexOf('<', i + 1)) {
        if (i + 1 < xml.size() && std::isalpha(static_cast<unsigned char>(xml[i + 1]))) {
            const qsizetype close = xml.indexOf('>', i);
            return close < 0 ? -1 : close + 1;
        }
    }
    return -1;
}

QByteArray insertedAt(QByteArray xml, qsizetype at, const QByteArray& piece) { return xml.insert(at, piece); }

// One hostile version of an XML file; nullopt where it does not apply to that file.
struct XmlVariant {
    const char* name;
    bool wellFormed;
    std::function<std::optional<QByteArray>(const QByteArray&)> make;
};

const XmlVariant kXmlVariants[] = {
    {"empty", false, [](const QByteArray&) { return QByteArray(); }},
    {"truncated", false, [](const QByteArray& x) { return x.left(x.size() / 2); }},
    {"binary", false, [](const QByteArray&) { return randomBytes(4096, 8); }},
    {"nested, never closed", false,
     [](const QByteArray& x) { return x.left(afterStartTag(x, 0)) + QByteArray("<a>").repeated(kDepth); }},
    {"nested inside the root", true,
     [](const QByteArray& x) {
         return insertedAt(x, afterStartTag(x, 0),
                           QByteArray("<a>").repeated(kDepth) + QByteArray("</a>").repeated(kDepth));
     }},
    // Inside the first field or after the first row: 30 MB of text in a place the reader looks at.
    {"30 MB of text", true,
     [](const QByteArray& x) {
         return insertedAt(x, afterStartTag(x, afterStartTag(x, 0)), QByteArray(kHuge, 'x'));
     }},
    {"30 MB of rows", true,
     [](const QByteArray& x) -> std::optional<QByteArray> {
         const qsizetype start = x.indexOf("<row ");
         if (start < 0) return std::nullopt;
         const QByteArray row = x.mid(start, x.indexOf("/>", start) + 2 - start);
         return insertedAt(x, start, row.repeated(kHuge / row.size()));
     }},
    {"UTF-8 bytes behind a UTF-16 mark", false,
     [](const QByteArray& x) { return QByteArray("\xFF\xFE") + x; }},
    {"invalid UTF-8", true,
     [](const QByteArray& x) {
         return insertedAt(x, afterStartTag(x, afterStartTag(x, 0)), QByteArray("\xC3\x28\xFF\xFE\xE2\x82"));
     }},
    // UTF-16 without a byte-order mark is recognised by its first "<": it reads as the original.
    {"UTF-16 without mark", true, [](const QByteArray& x) { return utf16WithoutMark(x); }},
};
constexpr const char* kSameAsOriginal = "UTF-16 without mark";

// What a reader made of a file: refused with a message, or read (with what it read, as text).
struct Outcome {
    bool refused = false;
    QString message;
    QString values;
};

QString gridText(const GridTable& table) {
    QString out;
    for (int r = 1; r < table.tableEnd(); ++r) out += table.rowTexts(r).join(u'|') + u'\n';
    return out;
}

QString settingsText(const Program& p) {
    return QStringList{p.configurationName,
                       p.lastIpAddress,
                       p.language,
                       QString::number(p.enable_internet),
                       QString::number(p.enable_update),
                       QString::number(p.enable_jump_field_tables),
                       QString::number(p.Double_Click_Auto_Size)}
        .join(u'|');
}

Outcome readSettings(const QString& path) {
    Program program;
    setupFolders(program, QFileInfo(path).path(), false);
    Load_Settings(program);
    return {false, {}, settingsText(program)};
}

Outcome readParGen(const QString& path) {
    const CheckResult check = checkParGenFile(path, englishTexts());
    const ParGenRecord record = editorValues(loadParGen(path));
    QStringList values;
    for (const ParGenField& field : parGenFields()) values << record.*field.member;
    return {check.unreadable, check.message, values.join(u'|')};
}

Outcome readLoRaAccess(const QString& path) {
    const CheckResult check = checkLoRaAccessFiles(example("ParGen.xml"), path, englishTexts());
    GridTable uplink = makeLoRaUplinkTable();
    GridTable downlink = makeLoRaDownlinkTable();
    const TableLoad load = loadLoRaAccess(path, uplink, downlink);
    return {load.status == xml::LoadStatus::Failed, check.message,
            gridText(uplink) + gridText(downlink) + QString::number(load.rowsNotLoaded)};
}

Outcome readSnmpManager(const QString& path) {
    const CheckResult check = checkSnmpManagerFile(path, englishTexts());
    GridTable table = makeSnmpManagerTable();
    const TableLoad load = loadSnmpManager(path, table);
    return {load.status == xml::LoadStatus::Failed, check.message,
            gridText(table) + QString::number(load.rowsNotLoaded)};
}

// The payload check and the image build, with the hostile file in one place and the example
// files in the others.
Outcome buildWith(const QString& parGen, const QString& snmp, const QString& lora) {
    std::optional<xml::LoadError> broken;
    if (!Check_Config_LoraWAN(parGen, lora, &broken) && broken) return {true, broken->message(), {}};
    Image image;
    const BuildResult built = image.Build_Banks(parGen, snmp, lora);
    return {built.status == BuildStatus::NotWellFormed, buildErrorText(built, englishTexts()),
            QString::number(qHash(image.bank1() + image.bank2()))};
}

// The review, with the hostile file in one place and the example files in the others.
Outcome reviewWith(const QString& parGen, const QString& snmp, const QString& lora) {
    const review::Review r = review::reviewFiles(parGen, lora, snmp, englishTexts());
    return {r.error.has_value(), r.error ? r.error->message() : QString(),
            QString::fromUtf8(QJsonDocument(review::reviewJson(r)).toJson(QJsonDocument::Compact))};
}

struct XmlReader {
    const char* name;
    const char* file;  // the example it starts from, and the name it is read under
    Outcome (*read)(const QString& path);
    bool silent;  // a broken file gives the defaults without a message
};

const XmlReader kXmlReaders[] = {
    {"Settings", "Quorvel.xml", readSettings, true},
    {"ParGen", "ParGen.xml", readParGen, false},
    {"LoRaWAN_SetAccess", "LoRaWAN_SetAccess.xml", readLoRaAccess, false},
    {"SNMP_Manager", "SNMP_Manager.xml", readSnmpManager, false},
    {"BuildFromParGen", "ParGen.xml",
     [](const QString& p) {
         return buildWith(p, example("SNMP_Manager.xml"), example("LoRaWAN_SetAccess.xml"));
     },
     false},
    {"BuildFromLoRaWAN_SetAccess", "LoRaWAN_SetAccess.xml",
     [](const QString& p) { return buildWith(example("ParGen.xml"), example("SNMP_Manager.xml"), p); },
     false},
    {"BuildFromSNMP_Manager", "SNMP_Manager.xml",
     [](const QString& p) { return buildWith(example("ParGen.xml"), p, example("LoRaWAN_SetAccess.xml")); },
     false},
    {"ReviewOfParGen", "ParGen.xml",
     [](const QString& p) {
         return reviewWith(p, example("SNMP_Manager.xml"), example("LoRaWAN_SetAccess.xml"));
     },
     false},
    {"ReviewOfLoRaWAN_SetAccess", "LoRaWAN_SetAccess.xml",
     [](const QString& p) { return reviewWith(example("ParGen.xml"), example("SNMP_Manager.xml"), p); },
     false},
    {"ReviewOfSNMP_Manager", "SNMP_Manager.xml",
     [](const QString& p) { return reviewWith(example("ParGen.xml"), p, example("LoRaWAN_SetAccess.xml")); },
     false},
};

// The example settings file (the examples hold a configuration, not a program folder).
const QByteArray kSettings =
    "<Conf_Settings><lastproj><projectname>Example</projectname></lastproj><lastipadd><ipaddress>10.0.0.9"
    "</ipaddress></lastipadd><lastlang><language>Deutsch</language></lastlang><lastinternet><enable_internet>"
    "1</enable_internet><enable_update>1</enable_update><enable_jump_field_tables>1</"
    "enable_jump_field_tables>"
    "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>";

class HostileXml : public ::testing::TestWithParam<int> {};

TEST_P(HostileXml, MessageOrDefaultsNeverACrash) {
    const XmlReader& reader = kXmlReaders[GetParam()];
    const QString fileName = QLatin1String(reader.file);
    const QByteArray original =
        fileName == QLatin1String("Quorvel.xml") ? kSettings : readFile(example(reader.file));
    ASSERT_FALSE(original.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    writeFile(path, original);
    const Outcome expectedRead = reader.read(path);
    ASSERT_FALSE(expectedRead.refused) << expectedRead.message.toStdString();
    const Outcome defaults = reader.read(dir.filePath(QStringLiteral("missing/") + fileName));

    for (const XmlVariant& variant : kXmlVariants) {
        SCOPED_TRACE(variant.name);
        const std::optional<QByteArray> bytes = variant.make(original);
        if (!bytes) continue;
        writeFile(path, *bytes);
        const Outcome outcome = reader.read(path);
        if (variant.wellFormed) {
            EXPECT_FALSE(outcome.refused) << outcome.message.toStdString();
        } else if (reader.silent) {
            EXPECT_EQ(outcome.values, defaults.values) << "a broken file gives the defaults";
        } else {
            EXPECT_TRUE(outcome.refused);
            EXPECT_TRUE(outcome.message.startsWith(path + QStringLiteral(": line ")))
                << "the message names file, line and column: " << outcome.message.left(300).toStdString();
        }
        if (QLatin1String(variant.name) == QLatin1String(kSameAsOriginal)) {
            EXPECT_EQ(outcome.message, expectedRead.message);
            EXPECT_EQ(outcome.values, expectedRead.values);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryXmlReader, HostileXml,
                         ::testing::Range(0, static_cast<int>(std::size(kXmlReaders))),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(kXmlReaders[info.param].name);
                         });

// Language files are lines of text in any of three encodings.
TEST(HostileLanguageFile, TableStaysWholeAndTakesOnlyEntryLines) {
    const QString italian = QStringLiteral(QUORVEL_LANGUAGE_DIR "/Italiano.lng");
    const QByteArray original = readFile(italian);
    ASSERT_FALSE(original.isEmpty());
    StringTable defaults;
    defaults.Fill_Default_Texts();
    StringTable full;
    full.Fill_Default_Texts();
    full.Read_Language_File(italian);

    const auto sameAs = [](const StringTable& a, const StringTable& b) {
        for (int n = 0; n < StringTable::Size; ++n) {
            if (a[n] != b[n]) return false;
        }
        return true;
    };
    const auto changed = [&defaults](const StringTable& t) {
        int count = 0;
        for (int n = 0; n < StringTable::Size; ++n) count += t[n] != defaults[n];
        return count;
    };
    const QString text = decodeLanguageFile(original);  // without its byte-order mark
    QStringEncoder latin1(QStringConverter::Latin1);
    const struct {
        const char* name;
        QByteArray bytes;
        std::function<bool(const StringTable&)> expected;
    } cases[] = {
        {"empty", QByteArray(), [&](const StringTable& t) { return sameAs(t, defaults); }},
        {"binary", randomBytes(1 << 20, 3), [&](const StringTable& t) { return sameAs(t, defaults); }},
        {"truncated", original.left(original.size() / 2),
         [&](const StringTable& t) { return changed(t) > 0 && changed(t) < changed(full); }},
        {"nested markup", QByteArray("<a>").repeated(kDepth),
         [&](const StringTable& t) { return sameAs(t, defaults); }},
        {"30 MB of entries", original.repeated(kHuge / original.size()),
         [&](const StringTable& t) { return sameAs(t, full); }},
        {"one 30 MB line", "STR100 = " + QByteArray(kHuge, 'x'),
         [](const StringTable& t) { return t[100].size() == kHuge; }},
        // Without its mark, UTF-16 is read as text with a zero after every letter: no entry lines.
        {"UTF-16 without mark", utf16WithoutMark(text.toUtf8()),
         [&](const StringTable& t) { return sameAs(t, defaults); }},
        // Windows-1252 (here Latin-1) instead of UTF-8: read by the fallback, accents intact.
        {"Latin-1", latin1(text), [&](const StringTable& t) { return sameAs(t, full); }},
    };
    ASSERT_GT(changed(full), 100);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Hostile.lng"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, c.bytes);
        StringTable table;
        table.Fill_Default_Texts();
        table.Read_Language_File(path);
        EXPECT_EQ(table.count(), StringTable::Size);
        EXPECT_TRUE(c.expected(table));
    }
}

// Bank files for the dump: whatever their size and contents, a listing of bounded size.
TEST(HostileBanks, DumpListsAsFarAsTheBanksGo) {
    Image image;
    ASSERT_TRUE(
        image
            .Build_Banks(example("ParGen.xml"), example("SNMP_Manager.xml"), example("LoRaWAN_SetAccess.xml"))
            .ok());
    const QString exampleDump = Dump_Banks(image.bank1(), image.bank2());

    // Every record in use, every text address at the start of bank 2, and no zero byte to end a text.
    QByteArray allRecords = image.bank1();
    image::put32(reinterpret_cast<std::uint8_t*>(allRecords.data()) + image::kSnmpCountOffset, 0xFFFFFFFF);
    const QByteArray noEnd(kHuge, '\x01');

    const struct {
        const char* name;
        QByteArray bank1;
        QByteArray bank2;
        const char* expected;  // a part of the listing
    } cases[] = {
        {"empty", {}, {}, "bank 1: 0 bytes"},
        {"truncated", image.bank1().left(1000), image.bank2().left(5000), "expected 2048"},
        {"binary", randomBytes(2048, 5), randomBytes(image.bank2().size(), 6), "wrong (sum is"},
        {"30 MB of random bytes", randomBytes(kHuge, 7), randomBytes(kHuge, 9), "expected 2048"},
        {"30 MB without a text end", allRecords, noEnd, "snmp 511:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString dump = Dump_Banks(c.bank1, c.bank2);
        EXPECT_TRUE(dump.contains(QLatin1String(c.expected))) << dump.left(400).toStdString();
        EXPECT_LT(dump.size(), 4 * exampleDump.size() + 4 * 1024 * 1024) << "the listing stays small";
    }
}

}  // namespace
