// The numbered string table: 6300 texts, filled with the built-in English texts and then
// overridden entry by entry from a language file. Every caption, hint and message is text n.
#pragma once

#include <QString>
#include <QStringList>
#include <map>

namespace quorvel {

class StringTable final {
public:
    static constexpr int Size = 6300;

    // Entry n; numbers outside 0..6299 give a single blank.
    [[nodiscard]] const QString& text(int n) const;
    [[nodiscard]] const QString& operator[](int n) const { return text(n); }
    [[nodiscard]] int count() const { return base_ ? Size : 0; }

    // Clears the table and appends the 6300 built-in texts in number order.
    void Fill_Default_Texts();
    // Sets all 6300 entries to the single blank: a table that then holds only what a language
    // file gives it, so that exporting or comparing it costs only that file's entries.
    void fillBlanks();
    // Applies the language file at `path`; a file that cannot be read changes nothing.
    void Read_Language_File(const QString& path);
    // Applies the lines of a language file already decoded into text.
    void applyLanguageText(const QString& content);

    // The table as a language file: "STR<n> = <text>" for every entry that is not the single blank.
    // Texts with blanks at either end, and empty texts, are enclosed in pilcrows so that reading
    // the file back gives them as they are.
    [[nodiscard]] QString toLanguageFile() const;

private:
    // The texts it was filled with (the built-in texts or blanks, shared by every table) and the
    // entries a language file changed, so that filling and reading a file cost only what the
    // file changes.
    struct Base;
    static const Base& builtIn();
    static const Base& blanks();
    const Base* base_ = nullptr;
    std::map<int, QString> changed_;
};

// Decodes the bytes of a language file: by byte-order mark (UTF-8, UTF-16 LE/BE), otherwise as
// UTF-8 when valid, else as Windows-1252.
[[nodiscard]] QString decodeLanguageFile(const QByteArray& bytes);

// Rebuilds the table for `language`: built-in texts, then LANGUAGE/<language>.lng. When that file
// is missing the language becomes "English" and English.lng is applied when present.
void Load_Language(StringTable& table, QString& language, const QString& languageFolder);

// Language files offered in Options: the regular "*.lng" files of the folder (file names with
// extension), sorted alphabetically without regard to case.
[[nodiscard]] QStringList languageFileList(const QString& languageFolder);

}  // namespace quorvel
