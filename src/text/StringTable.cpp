#include "text/StringTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <charconv>
#include <iterator>
#include <utility>
#include <vector>

#include "base/Conversions.h"
#include "text/DefaultTexts.h"

namespace quorvel {

namespace {

const QString& blank() {
    static const QString kBlank = QStringLiteral(" ");
    return kBlank;
}

constexpr QChar kPilcrow = QChar(0x00B6);

// Windows-1252 bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr char16_t kCp1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString decodeCp1252(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out.append(b >= 0x80 && b < 0xA0 ? QChar(kCp1252High[b - 0x80]) : QChar(b));
    }
    return out;
}

}  // namespace

// Texts a table is filled with, shared by every table filled alike, and the numbers of those that
// are not the single blank: the only entries an export writes besides the changed ones.
struct StringTable::Base {
    QStringList texts;
    std::vector<int> written;

    explicit Base(QStringList all) : texts(std::move(all)) {
        for (int n = 0; n < Size; ++n) {
            if (texts.at(n) != blank()) written.push_back(n);
        }
    }
};

// The built-in table, built once and shared by every filled table; a table keeps apart only
// the entries a language file changed.
const StringTable::Base& StringTable::builtIn() {
    static const Base kTexts([] {
        QStringList texts(StringTable::Size, blank());
        for (const DefaultText& entry : defaultTexts()) {
            texts[entry.number] =
                QString::fromUtf16(entry.text.data(), static_cast<qsizetype>(entry.text.size()));
        }
        return texts;
    }());
    return kTexts;
}

const StringTable::Base& StringTable::blanks() {
    static const Base kBlanks(QStringList(Size, blank()));
    return kBlanks;
}

const QString& StringTable::text(int n) const {
    if (!base_ || n < 0 || n >= Size) return blank();
    const auto it = changed_.find(n);
    return it != changed_.end() ? it->second : base_->texts.at(n);
}

void StringTable::Fill_Default_Texts() {
    base_ = &builtIn();
    changed_.clear();
}

void StringTable::fillBlanks() {
    base_ = &blanks();
    changed_.clear();
}

QString decodeLanguageFile(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder decoder(QStringConverter::Utf16LE);
        return decoder(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringConverter::Utf16BE);
        return decoder(bytes.mid(2));
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    return decodeCp1252(bytes);
}

void StringTable::Read_Language_File(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    applyLanguageText(decodeLanguageFile(file.readAll()));
}

void StringTable::applyLanguageText(const QString& content) {
    if (!base_) Fill_Default_Texts();
    // Lines and their parts are looked at in place; only a text that is taken gets copied.
    qsizetype start = 0;
    const qsizetype n = content.size();
    // The next CR and the next LF at or after `start` (n when there is none), each looked for
    // again only once a line has ended at it.
    qsizetype nextCr = -1;
    qsizetype nextLf = -1;
    const auto next = [&](QChar c, qsizetype& at) {
        if (at < start) {
            at = content.indexOf(c, start);
            if (at < 0) at = n;
        }
        return at;
    };
    while (start <= n) {
        const qsizetype end = std::min(next(u'\r', nextCr), next(u'\n', nextLf));
        const QStringView line = trimView(QStringView(content).sliced(start, end - start));
        // CR LF ends one line, not two.
        start = (end + 1 < n && content.at(end) == u'\r' && content.at(end + 1) == u'\n') ? end + 2 : end + 1;
        if (!line.startsWith(QLatin1String("STR"))) continue;

        const qsizetype eq = line.indexOf(u'=');
        // The number runs from the fourth character to two characters before "=": the character
        // just before "=" is the separator and never part of the number.
        const qsizetype numberLength = eq - 4;
        const int number = numberLength > 0 ? intTextOr(trimView(line.sliced(3, numberLength)), -1) : -1;
        if (number < 0 || number >= Size) continue;

        QStringView text = trimView(line.sliced(eq + 1));
        if (text.isEmpty()) continue;
        const qsizetype comment = text.indexOf(QLatin1String("/#/"));
        if (comment >= 0) {
            text = trimView(text.first(comment));
            if (text.isEmpty()) continue;
        }
        if (text.startsWith(kPilcrow)) {
            text = text.sliced(1);
            const qsizetype close = text.indexOf(kPilcrow);
            if (close >= 0) text = text.first(close);
        }
        // An entry set back to the text it was filled with is no longer a change.
        if (base_->texts.at(number) == text) {
            changed_.erase(number);
        } else {
            changed_.insert_or_assign(number, text.toString());
        }
    }
}

QString StringTable::toLanguageFile() const {
    if (!base_) return {};
    // The entries to write, in number order: the filled ones that are not blank, merged with the
    // changed ones (a changed entry replaces its filled text). Entries blank in both are never
    // looked at, so a table filled with blanks costs only its changes.
    std::vector<std::pair<int, const QString*>> entries;
    entries.reserve(base_->written.size() + changed_.size());
    auto change = changed_.begin();
    const auto changesBefore = [&](int limit) {
        for (; change != changed_.end() && change->first < limit; ++change) {
            entries.emplace_back(change->first, &change->second);
        }
    };
    for (const int n : base_->written) {
        changesBefore(n);
        const bool isChanged = change != changed_.end() && change->first == n;
        entries.emplace_back(n, isChanged ? &(change++)->second : &base_->texts.at(n));
    }
    changesBefore(Size);

    // Room for every line at once ("STR" + number + " = " + two pilcrows + line end: at most 13
    // characters besides the text), so that the text is not moved as it grows.
    qsizetype room = 0;
    for (const auto& [n, t] : entries) room += t->size() + 13;
    QString out;
    out.reserve(room);
    for (const auto& [n, t] : entries) {
        if (*t == blank()) continue;
        const bool keepBlanks = t->isEmpty() || t->front().unicode() <= 32 || t->back().unicode() <= 32;
        // The number is written in place instead of through a string of its own.
        char digits[12];
        const char* digitsEnd = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
        out += QLatin1String("STR");
        out += QLatin1String(digits, digitsEnd);
        out += QLatin1String(" = ");
        if (keepBlanks) out += kPilcrow;
        out += *t;
        if (keepBlanks) out += kPilcrow;
        out += u'\n';
    }
    return out;
}

void Load_Language(StringTable& table, QString& language, const QString& languageFolder) {
    table.Fill_Default_Texts();
    const QDir dir(languageFolder);
    // Only a file directly inside the folder: a stored name that reaches elsewhere ("../x") is
    // dropped like a vanished one.
    const QString file = dir.filePath(language + QStringLiteral(".lng"));
    if (isPlainEntryName(language) && QFileInfo(file).isFile()) {
        table.Read_Language_File(file);
        return;
    }
    language = QStringLiteral("English");
    const QString english = dir.filePath(QStringLiteral("English.lng"));
    if (QFileInfo(english).isFile()) table.Read_Language_File(english);
}

QStringList languageFileList(const QString& languageFolder) {
    QDir dir(languageFolder);
    QStringList names;
    // The extension is matched exactly: "Zulu.LNG" could be listed but never loaded as "Zulu".
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.lng")},
                          QDir::Files | QDir::Hidden | QDir::System | QDir::CaseSensitive, QDir::NoSort);
    for (const QFileInfo& info : entries) {
        // Read-only files are not offered, like folders and links.
        if (!info.isFile() || info.isSymLink() || !info.permission(QFile::WriteOwner)) continue;
        names.append(info.fileName());
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

}  // namespace quorvel
