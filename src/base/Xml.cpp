/*
 * Implements the XML layer on pugixml: loading with exact texts and line-and-column errors,
 * lookups by exact element name, building and serialising documents, and atomic saves through
 * writeFileAtomically. Document::load checks existence and readability before passing the bytes to
 * loadText. loadText parses them, requires a root element, and otherwise records a LoadError and
 * empties the document. keepUnreadableCopy and UnreadableOriginal guard files that failed to load:
 * loaded() tries a copy right after the load, and beforeSave() retries it, so a save over an
 * unreadable file waits until a copy exists.
 */
#include "base/Xml.h"

#include "base/AtomicWrite.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <sstream>

namespace quorvel::xml {

namespace {

// Whitespace-only element texts are data ("   " is a valid value); attribute values are kept
// as written, so what the program writes reads back the same.
constexpr unsigned kParseOptions =
    (pugi::parse_default | pugi::parse_ws_pcdata_single) & ~pugi::parse_wconv_attribute;

void lineAndColumn(const QByteArray& data, std::ptrdiff_t offset, int& line, int& column) {
    line = 1;
    column = 1;
    const auto end = std::min<std::ptrdiff_t>(offset, data.size());
    for (std::ptrdiff_t i = 0; i < end; ++i) {
        if (data.at(i) == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(data.at(i)) & 0xC0) != 0x80) {
            ++column;
        }
    }
}

}  // namespace

QString LoadError::message() const {
    // line stays 0 for read failures in load, which gives the short form without a position.
    if (line > 0) {
        return QStringLiteral("%1: line %2, column %3: %4").arg(file).arg(line).arg(column).arg(reason);
    }
    return QStringLiteral("%1: %2").arg(file, reason);
}

LoadStatus Document::load(const QString& path) {
    // Resetting first means a Missing or Failed result never leaves an earlier document or error
    // behind; Missing carries an empty error.
    doc_.reset();
    error_ = {};
    QFile file(path);
    if (!file.exists()) return LoadStatus::Missing;
    // A folder is refused with its own reason, rather than whatever open reports for it.
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        error_.file = path;
        error_.reason =
            QFileInfo(path).isDir() ? QStringLiteral("is a folder, not a file") : file.errorString();
        return LoadStatus::Failed;
    }
    return loadText(file.readAll(), path);
}

LoadStatus Document::loadText(const QByteArray& data, const QString& name) {
    doc_.reset();
    error_ = {};
    // encoding_auto lets pugixml detect the encoding from a byte order mark or the declaration.
    const pugi::xml_parse_result result = doc_.load_buffer(data.constData(), static_cast<size_t>(data.size()),
                                                           kParseOptions, pugi::encoding_auto);
    // A parse that succeeds with no element (empty data, or only comments) still fails, with the
    // position at the end of the data.
    if (result && root()) return LoadStatus::Loaded;
    error_.file = name;
    // pugixml reports offsets in the (possibly converted) buffer; for UTF-8 input it is the byte offset.
    lineAndColumn(data, result ? data.size() : result.offset, error_.line, error_.column);
    error_.reason = result ? QStringLiteral("no root element") : QString::fromUtf8(result.description());
    // Emptied so that a failed load leaves no partial tree.
    doc_.reset();
    return LoadStatus::Failed;
}

pugi::xml_node Document::root() const {
    // Skips comments, declarations and processing instructions in front of the first element.
    for (pugi::xml_node node = doc_.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) return node;
    }
    return {};
}

QString toQString(const char* utf8) { return QString::fromUtf8(utf8); }

// toStdString produces UTF-8, matching what pugixml expects.
std::string toUtf8(const QString& text) { return text.toStdString(); }

pugi::xml_node childElement(pugi::xml_node parent, const char* name) {
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        // Names are compared byte for byte and case-sensitively, and only direct children are
        // looked at.
        if (node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0) return node;
    }
    return {};
}

std::optional<QString> childText(pugi::xml_node parent, const char* name) {
    const pugi::xml_node node = childElement(parent, name);
    if (!node) return std::nullopt;
    // child_value is the first text child's value, so <a></a> and <a/> both give an empty text
    // rather than nullopt.
    return toQString(node.child_value());
}

std::optional<QString> attribute(pugi::xml_node element, const char* name) {
    const pugi::xml_attribute attr = element.attribute(name);
    if (!attr) return std::nullopt;
    return toQString(attr.value());
}

std::vector<pugi::xml_node> elements(pugi::xml_node parent) {
    std::vector<pugi::xml_node> rows;
    for (pugi::xml_node node = parent.first_child(); node; node = node.next_sibling()) {
        if (node.type() == pugi::node_element) rows.push_back(node);
    }
    return rows;
}

pugi::xml_node beginDocument(pugi::xml_document& doc, const char* rootName, bool versionComment) {
    doc.reset();
    pugi::xml_node root = doc.append_child(rootName);
    // The comment is appended as a top-level sibling after the root, so it follows the root's end
    // tag, and root() still finds the element first.
    if (versionComment) doc.append_child(pugi::node_comment).set_value("SW_VERSION = 1.000");
    return root;
}

pugi::xml_node appendTextElement(pugi::xml_node parent, const char* name, const QString& text) {
    pugi::xml_node node = parent.append_child(name);
    // An empty text adds no text node, so it is written as an empty element and reads back through
    // childText as an empty text.
    if (!text.isEmpty()) node.append_child(pugi::node_pcdata).set_value(toUtf8(text).c_str());
    return node;
}

void appendAttribute(pugi::xml_node element, const char* name, const QString& value) {
    element.append_attribute(name).set_value(toUtf8(value).c_str());
}

QByteArray serialize(const pugi::xml_document& doc) {
    std::ostringstream out;
    // format_raw writes no indentation or line breaks, so whitespace-only texts survive a save and
    // load unchanged; the empty indent is never used.
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    const std::string s = out.str();
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

std::optional<QString> save(const pugi::xml_document& doc, const QString& path) {
    return writeFileAtomically(path, serialize(doc));
}

}  // namespace quorvel::xml

namespace quorvel {

KeptCopy keepUnreadableCopy(const QString& path) {
    QFile original(path);
    if (!original.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("%1: %2").arg(path, original.errorString())};
    // The file is read whole, so earlier copies can be compared byte for byte; size is compared
    // before any copy is read.
    const QByteArray bytes = original.readAll();
    const QFileInfo info(path);
    const QDir dir = info.dir();
    const QString prefix = info.fileName() + QStringLiteral(".unreadable-");
    for (const QFileInfo& earlier :
         dir.entryInfoList({prefix + u'*'}, QDir::Files | QDir::Hidden, QDir::Name)) {
        QFile copy(earlier.filePath());
        if (earlier.size() == bytes.size() && copy.open(QIODevice::ReadOnly) && copy.readAll() == bytes) {
            return {earlier.filePath(), {}};
        }
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = dir.filePath(prefix + stamp);
    // A second copy within the same second gets "-2", "-3" and so on, until the name is free.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = dir.filePath(prefix + stamp + u'-' + QString::number(n));
    if (const std::optional<QString> failure = writeFileAtomically(target, bytes)) return {{}, *failure};
    return {target, {}};
}

KeptCopy UnreadableOriginal::loaded(const QString& path, bool failed) {
    // Each load forgets any earlier uncopied file. Only a failed load whose copy could not be made
    // records the path for beforeSave to retry.
    uncopied_.clear();
    if (!failed) return {};
    KeptCopy copy = keepUnreadableCopy(path);
    if (!copy.kept()) uncopied_ = path;
    return copy;
}

std::optional<QString> UnreadableOriginal::beforeSave() {
    if (uncopied_.isEmpty()) return std::nullopt;
    const KeptCopy copy = keepUnreadableCopy(uncopied_);
    if (!copy.kept()) return copy.failure;
    // Cleared once a copy exists, so later saves do not copy the file again.
    uncopied_.clear();
    return std::nullopt;
}

}  // namespace quorvel
