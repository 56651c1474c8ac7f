// The buttons of message boxes speak the chosen language through Qt's own translations, from
// the start-up and after every language change in Options.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>

#include "app/USoftOptions.h"
#include "support/MainWindowFixture.h"
#include "ui/QtPlatform.h"
#include "ui/QtTexts.h"

using namespace quorvel;

namespace {

// Yes and No texts of one question box; both stay empty when no message box was found, so the
// comparisons fail instead of crashing.
struct ButtonWords {
    QString yes;
    QString no;
};

// The words on Yes and No of a real question box, without their keyboard marks.
ButtonWords questionButtons() {
    ButtonWords words;
    // The zero-delay timer fires once an event loop runs, which here is the loop of the modal
    // question box, so the lambda finds the box open; done(No) then ends it and lets question()
    // return.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // Without an active QMessageBox the words stay empty and the test's expectations report
        // the failure.
        if (!box) return;
        // Removing '&' drops the keyboard mark, so "&Yes" is compared as "Yes".
        words.yes = box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&'));
        words.no = box->button(QMessageBox::No)->text().remove(QLatin1Char('&'));
        box->done(QMessageBox::No);
    });
    QtMessages messages;
    (void)messages.question(QStringLiteral("?"));
    return words;
}

// Looks for qtbase_<locale>.qm in Qt's translations folder, e.g. "it" gives
// <TranslationsPath>/qtbase_it.qm.
bool qtTranslationInstalled(const char* locale) {
    return QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_") +
                         QLatin1String(locale) + QStringLiteral(".qm"));
}

struct TranslatedButtons : test::MainWindowFixture {
    void SetUp() override {
        test::MainWindowFixture::SetUp();
        // Without Qt's Italian and German files the expected button words cannot appear, so the
        // test is skipped rather than failed.
        if (!qtTranslationInstalled("it") || !qtTranslationInstalled("de"))
            GTEST_SKIP() << "Qt's translations (qt6-translations-l10n) are not installed";
        // Each language gets a file such as LANGUAGE/Deutsch.lng in the test home, holding the
        // single line "STR0 = Deutsch".
        for (const char* language : {"Deutsch", "English", "Italiano"}) {
            ASSERT_TRUE(
                test::writeFile(homeFile(QStringLiteral("LANGUAGE/%1.lng").arg(QLatin1String(language))),
                                "STR0 = " + QByteArray(language) + "\n"));
        }
    }
};

}  // namespace

// Matching ignores case ("deutsch" gives "de"); English, an unknown name and the empty name all
// give an empty locale.
TEST(QtTexts, ShippedLanguagesHaveTheirQtLocale) {
    const struct {
        const char* language;
        const char* locale;
    } cases[] = {{"Italiano", "it"}, {"Deutsch", "de"}, {"deutsch", "de"},
                 {"English", ""},    {"Klingon", ""},   {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(QtTexts::localeOf(QString::fromLatin1(c.language)), QLatin1String(c.locale)) << c.language;
}

TEST_F(TranslatedButtons, MessageBoxesFollowTheLanguageFromStartUpAndOptions) {
    // The language is saved before start(), so the very first box must already use the Italian Qt
    // buttons.
    writeSettings("<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    start();
    ButtonWords words = questionButtons();
    EXPECT_EQ(words.yes, QString::fromUtf8("Sì"));
    EXPECT_EQ(words.no, QStringLiteral("No"));

    // Languages in Options: slot 1 Deutsch, 2 English, 3 Italiano; the fake answers Yes.
    const struct {
        int slot;
        const char* yes;
        const char* no;
    } changes[] = {{1, "Ja", "Nein"}, {2, "Yes", "No"}, {3, "Sì", "No"}};
    for (const auto& c : changes) {
        SCOPED_TRACE(c.slot);
        // The lambda runs while the Options dialog is open, and reject() closes it.
        pressAndThen("Btn_Opz", [&] {
            auto* options = dialog("TFSoftOptions");
            // Slot 2, for example, clicks the label named "L_L2".
            QTest::mouseClick(test::child<QLabel>(options, QStringLiteral("L_L%1").arg(c.slot).toLatin1()),
                              Qt::LeftButton);
            // Asking before Options closes checks that a language chosen there takes effect at
            // once.
            words = questionButtons();  // asked while Options is still open
            options->reject();
        });
        EXPECT_EQ(words.yes, QString::fromUtf8(c.yes));
        EXPECT_EQ(words.no, QString::fromUtf8(c.no));
    }
}
