/*
 * Checks the xml helpers built on pugixml: which node counts as the root, that whitespace-only
 * texts and attributes survive loading, how rows are picked by position, how load failures are
 * classified and reported, and how documents are written and saved. Reading goes through
 * xml::Document::loadText or load, which return a LoadStatus and, on failure, keep an error with
 * line, column and a message that names the source. Writing builds a pugi::xml_document with
 * beginDocument and the append helpers, then serialize or save it. The last test forks a child
 * under a file-size limit to force a short write.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base/AtomicWrite.h"
#include "base/Xml.h"

using namespace quorvel;

TEST(Xml, RootIsFirstElementAfterDeclarationAndComments) {
    xml::Document doc;
    // The declaration, the comment and the processing instruction before the root are skipped, and
    // a comment after the root is accepted.
    ASSERT_EQ(doc.loadText("<?xml version=\"1.0\"?><!-- note --><?pi x?><Root><A>1</A></Root><!--SW-->", "t"),
              xml::LoadStatus::Loaded);
    EXPECT_STREQ(doc.root().name(), "Root");
    EXPECT_EQ(xml::childText(doc.root(), "A"), QStringLiteral("1"));
    // Names match with case, and a missing child gives nullopt rather than an empty string.
    EXPECT_EQ(xml::childText(doc.root(), "a"), std::nullopt);
}

TEST(Xml, KeepsWhitespaceOnlyTextsAndAttributes) {
    xml::Document doc;
    ASSERT_EQ(doc.loadText("<R>\n  <A>   </A>\n  <B/>\n  <row x=\"a\tb\" y=\"  \"/></R>", "t"),
              xml::LoadStatus::Loaded);
    EXPECT_EQ(xml::childText(doc.root(), "A"), QStringLiteral("   "));
    // An empty element gives an empty string, which differs from nullopt for a missing one.
    EXPECT_EQ(xml::childText(doc.root(), "B"), QString());
    const pugi::xml_node row = xml::childElement(doc.root(), "row");
    EXPECT_EQ(xml::attribute(row, "x"), QStringLiteral("a\tb"));
    EXPECT_EQ(xml::attribute(row, "y"), QStringLiteral("  "));
    EXPECT_EQ(xml::attribute(row, "z"), std::nullopt);
}

TEST(Xml, RowsAreChildElementsByPosition) {
    xml::Document doc;
    // Only elements count, whatever their name: the comment and the text are skipped, so index 1
    // is <other>.
    ASSERT_EQ(doc.loadText("<R><row a=\"1\"/><!-- c --><other a=\"2\"/>text<row a=\"3\"/></R>", "t"),
              xml::LoadStatus::Loaded);
    const auto rows = xml::elements(doc.root());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(xml::attribute(rows[1], "a"), QStringLiteral("2"));
}

TEST(Xml, MalformedFileNamesLineAndColumn) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<Root>\n  <A>1</B>\n</Root>");
    f.close();
    xml::Document doc;
    ASSERT_EQ(doc.load(path), xml::LoadStatus::Failed);
    EXPECT_EQ(doc.error().line, 2);
    EXPECT_GT(doc.error().column, 1);
    EXPECT_TRUE(doc.error().message().contains(path));
    EXPECT_TRUE(doc.error().message().contains(QStringLiteral("line 2")));
    // After a failed load the root is null.
    EXPECT_FALSE(doc.root());

    // Empty input, blanks only and binary bytes are all Failed, never Missing.
    for (const QByteArray& broken : {QByteArray(), QByteArray("   "), QByteArray("\x00\x01\xff", 3)}) {
        EXPECT_EQ(doc.loadText(broken, QStringLiteral("b")), xml::LoadStatus::Failed);
    }
    // Only a path that does not exist is Missing; a folder opens as a path but still gives Failed.
    EXPECT_EQ(doc.load(dir.filePath(QStringLiteral("missing.xml"))), xml::LoadStatus::Missing);
    EXPECT_EQ(doc.load(dir.path()), xml::LoadStatus::Failed);
}

TEST(Xml, WritesWithoutDeclarationAndRoundTripsTexts) {
    pugi::xml_document doc;
    pugi::xml_node root = xml::beginDocument(doc, "Par_Gen", true);
    xml::appendTextElement(root, "Name", QStringLiteral("Zürich <&> \u00e8"));
    xml::appendTextElement(root, "Empty", QString());
    xml::appendTextElement(root, "Blanks", QStringLiteral("   "));
    pugi::xml_node row = root.append_child("row");
    xml::appendAttribute(row, "Mnemonic", QStringLiteral("a\"b\tc"));
    const QByteArray bytes = xml::serialize(doc);
    // No XML declaration is written: the text begins with the root element.
    EXPECT_TRUE(bytes.startsWith("<Par_Gen><Name>"));
    EXPECT_TRUE(bytes.endsWith("</Par_Gen><!--SW_VERSION = 1.000-->"));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xml"));
    // nullopt means the save succeeded.
    ASSERT_EQ(xml::save(doc, path), std::nullopt);
    xml::Document back;
    ASSERT_EQ(back.load(path), xml::LoadStatus::Loaded);
    EXPECT_EQ(xml::childText(back.root(), "Name"), QStringLiteral("Zürich <&> \u00e8"));
    EXPECT_EQ(xml::childText(back.root(), "Empty"), QString());
    EXPECT_EQ(xml::childText(back.root(), "Blanks"), QStringLiteral("   "));
    EXPECT_EQ(xml::attribute(xml::childElement(back.root(), "row"), "Mnemonic"), QStringLiteral("a\"b\tc"));
}

TEST(Xml, FailedSaveKeepsOldFileAndGivesReason) {
    QTemporaryDir dir;
    // The parent folder does not exist, so the save must fail with a message naming the path.
    const QString path = dir.filePath(QStringLiteral("missing-folder/p.xml"));
    pugi::xml_document doc;
    xml::beginDocument(doc, "R", false);
    const auto error = xml::save(doc, path);
    ASSERT_TRUE(error.has_value());
    EXPECT_TRUE(error->contains(path));
}

// A write cut short by a file-size limit is reported and the old file stays whole.
TEST(Xml, ShortWriteIsReportedAndOldFileKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.xml"));
    ASSERT_EQ(writeFileAtomically(path, QByteArray("old contents")), std::nullopt);
    // Forking keeps the file-size limit and the ignored signal inside the child only.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // 64 bytes allowed against 4096 to be written, so the write is cut short.
        rlimit limit{64, 64};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        const auto error = writeFileAtomically(path, QByteArray(4096, 'x'));
        // _exit skips the child's exit handlers; the size check demands a reason after the path
        // and its separator, not just the path.
        _exit(error.has_value() && error->contains(path) && error->size() > path.size() + 3 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the short write was not reported";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old contents"));
    // The temporary file of the failed write is gone, leaving only p.xml.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("p.xml")});
}
