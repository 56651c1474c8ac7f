// Qt's own texts in the program's language: the Yes, No, OK and Cancel of message boxes and
// the other words the toolkit writes itself come from Qt's translations for the chosen language.
#pragma once

#include <QString>
#include <memory>

class QTranslator;

namespace quorvel {

class QtTexts final {
public:
    QtTexts();
    ~QtTexts();
    QtTexts(const QtTexts&) = delete;
    QtTexts& operator=(const QtTexts&) = delete;

    // Switches Qt's texts to `language` (a language file's name, e.g. "Italiano"): Qt's
    // translation of that locale when it is installed, else Qt's English. True when a
    // translation is in use afterwards.
    bool follow(const QString& language);

    // The locale of Qt's translation for `language`, or an empty text for Qt's English.
    [[nodiscard]] static QString localeOf(const QString& language);

private:
    std::unique_ptr<QTranslator> translator_;  // installed on the application while it exists
};

}  // namespace quorvel
