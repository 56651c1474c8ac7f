#include "ui/QtTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <algorithm>

namespace quorvel {

namespace {

// The shipped languages that Qt has translations for; every other language (English among them)
// keeps Qt's own English.
struct LanguageLocale {
    const char* language;
    const char* locale;
};
constexpr LanguageLocale kLocales[] = {
    {"Italiano", "it"},
    {"Deutsch", "de"},
};

}  // namespace

QtTexts::QtTexts() = default;

QtTexts::~QtTexts() = default;  // a destroyed translator leaves the application by itself

QString QtTexts::localeOf(const QString& language) {
    const auto* found =
        std::find_if(std::begin(kLocales), std::end(kLocales), [&](const LanguageLocale& entry) {
            return language.compare(QLatin1String(entry.language), Qt::CaseInsensitive) == 0;
        });
    return found == std::end(kLocales) ? QString() : QString::fromLatin1(found->locale);
}

bool QtTexts::follow(const QString& language) {
    translator_.reset();
    const QString locale = localeOf(language);
    if (locale.isEmpty()) return false;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + locale,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

}  // namespace quorvel
