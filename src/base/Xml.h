// XML access shared by every reader and writer of the program's files. Readers take the first
// top-level element as the root and look fields up by exact name; texts are kept exactly,
// whitespace-only texts included. Writers produce UTF-8 without declaration or indentation and
// replace the file atomically, so a failed write leaves the old file whole.
#pragma once

#include <QString>
#include <optional>
#include <pugixml.hpp>
#include <vector>

namespace quorvel::xml {

struct LoadError {
    QString file;
    int line = 0;
    int column = 0;
    QString reason;
    // "FILE: line L, column C: REASON" (or "FILE: REASON" when the file could not be read).
    [[nodiscard]] QString message() const;
};

enum class LoadStatus { Loaded, Missing, Failed };

class Document final {
public:
    // Missing: the file does not exist. Failed: it could not be read or is not well-formed XML
    // (error() says why); the document is then empty.
    LoadStatus load(const QString& path);
    // Parses text already in memory; `name` is used in error messages.
    LoadStatus loadText(const QByteArray& data, const QString& name);

    [[nodiscard]] const LoadError& error() const { return error_; }
    // The first top-level element, whatever its name; a null node when there is none.
    [[nodiscard]] pugi::xml_node root() const;
    [[nodiscard]] pugi::xml_document& dom() { return doc_; }

private:
    pugi::xml_document doc_;
    LoadError error_;
};

[[nodiscard]] QString toQString(const char* utf8);
[[nodiscard]] std::string toUtf8(const QString& text);

// Text of the first direct child element with exactly this name; nullopt when there is none.
[[nodiscard]] std::optional<QString> childText(pugi::xml_node parent, const char* name);
// The first direct child element with exactly this name (null node when none).
[[nodiscard]] pugi::xml_node childElement(pugi::xml_node parent, const char* name);
// The value of the attribute with this name; nullopt when the element has no such attribute.
[[nodiscard]] std::optional<QString> attribute(pugi::xml_node element, const char* name);
// The child elements of a list, by position (comments and text between them are not rows).
[[nodiscard]] std::vector<pugi::xml_node> elements(pugi::xml_node parent);

// Starts a project file: clears the document, adds the root element and, when asked, the
// comment "SW_VERSION = 1.000" after it. Returns the root.
pugi::xml_node beginDocument(pugi::xml_document& doc, const char* rootName, bool versionComment);
// Adds <name>text</name> under parent.
pugi::xml_node appendTextElement(pugi::xml_node parent, const char* name, const QString& text);
void appendAttribute(pugi::xml_node element, const char* name, const QString& value);

// Serialises the document (UTF-8, no declaration, no indentation).
[[nodiscard]] QByteArray serialize(const pugi::xml_document& doc);
// Writes the document over `path` atomically (writeFileAtomically). Returns the system's reason
// on failure.
[[nodiscard]] std::optional<QString> save(const pugi::xml_document& doc, const QString& path);

}  // namespace quorvel::xml

namespace quorvel {

// A file that could not be read is copied beside itself ("<name>.unreadable-<date>-<time>") before
// anything is saved over it, so the user's original is never lost. An identical copy made
// earlier is reused instead of adding another.
struct KeptCopy {
    QString path;     // the copy, when one exists
    QString failure;  // why no copy could be made
    [[nodiscard]] bool kept() const { return !path.isEmpty(); }
    // For the load message: `keptText` and the copy's path, or `notKeptText` and the failure.
    [[nodiscard]] QString sentence(const QString& keptText, const QString& notKeptText) const {
        return kept() ? keptText + u'\n' + path : notKeptText + u'\n' + failure;
    }
};
[[nodiscard]] KeptCopy keepUnreadableCopy(const QString& path);

// What an editor remembers of a file it could not read: the save over it may go ahead only once a
// copy of the original exists.
class UnreadableOriginal final {
public:
    // After a load: `failed` says whether the file could not be read; then a copy is kept.
    KeptCopy loaded(const QString& path, bool failed);
    // Before saving: nullopt when the save may go ahead, else why the original could not be kept
    // (a copy is tried again first).
    [[nodiscard]] std::optional<QString> beforeSave();

private:
    QString uncopied_;  // a file that failed to read and has no copy yet
};

}  // namespace quorvel
