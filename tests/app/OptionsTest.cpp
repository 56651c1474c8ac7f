/*
 * Tests the options dialog, first on its own over a program folder in a temporary directory, then
 * opened from the main window. The standalone fixture builds the dialog from a Program, a
 * StringTable filled with default texts and the fakes' platform. Each test writes language files
 * into the language folder before calling FormShow, which rereads the list. The main-window
 * fixture writes a settings XML, starts the window and drives the dialog through the Btn_Opz
 * button while it is shown. Server replies, message-box answers and opened links all pass through
 * the fakes: a test sets the reply and reachability before a check, then reads back the recorded
 * requests, messages and browser calls.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/UQuorveleFirmWare.h"
#include "app/USoftOptions.h"
#include "shell/Identity.h"
#include "shell/Settings.h"
#include "support/Fakes.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/MainWindowFixture.h"

using namespace quorvel;
using quorvel::test::child;

namespace {

// The page the update link is expected to point to; link markup and opened links are compared
// against it.
const QUrl kDownloadPage(QStringLiteral("http://www.kelvra.example/Home/download/download.asp#GW58R27"));

// Returns void because ASSERT_TRUE needs a void function; a failed save ends this helper, not the
// calling test.
void writeFlag(const QString& path, const QColor& colour) {
    // A solid 32 by 20 image, so the centre pixel keeps this colour whatever scaling the dialog
    // applies.
    QImage image(32, 20, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "BMP"));
}

// The options dialog on its own, over a program folder in a temporary directory.
struct OptionsDialogFixture : ::testing::Test {
    QTemporaryDir home;
    test::FakePlatform fakes;
    Program program;
    StringTable texts;
    std::unique_ptr<TFSoftOptions> dialog;

    void SetUp() override {
        setupFolders(program, home.path());
        texts.Fill_Default_Texts();
        dialog = std::make_unique<TFSoftOptions>(program, texts, fakes.platform);
    }
    QString languageFile(const QString& name) const { return QDir(program.languageFolder).filePath(name); }
    QLabel* label(const char* name) const { return child<QLabel>(dialog.get(), name); }
    QPushButton* button(const char* name) const { return child<QPushButton>(dialog.get(), name); }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(dialog.get(), name); }
    // The temporary QByteArray from toLatin1 lives until the end of the full expression, so the
    // char pointer stays valid for the call to label().
    QLabel* slotLabel(int k) const { return label(QStringLiteral("L_L%1").arg(k).toLatin1().constData()); }
    QLabel* slotPicture(int k) const { return label(QStringLiteral("I_L%1").arg(k).toLatin1().constData()); }
    // The names shown in the visible slots, in slot order.
    QStringList shownLanguages() const {
        QStringList shown;
        // Hidden slots are skipped, so a partly filled page yields fewer than kSlots names.
        for (int k = 1; k <= TFSoftOptions::kSlots; ++k) {
            if (!slotLabel(k)->isHidden()) shown << slotLabel(k)->text();
        }
        return shown;
    }
};

}  // namespace

TEST_F(OptionsDialogFixture, LanguagesArePagedSixAtATime) {
    // Each pair is a language count and its expected page count, the count divided by six and
    // rounded up: 7 gives 2 pages and 13 gives 3.
    const struct {
        int languages;
        int pages;
    } cases[] = {{0, 0}, {1, 1}, {6, 1}, {7, 2}, {13, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languages);
        // The folder is emptied and recreated so each case sees only its own files.
        QDir(program.languageFolder).removeRecursively();
        QDir().mkpath(program.languageFolder);
        QStringList all;
        for (int i = 1; i <= c.languages; ++i) {
            // Names are zero-padded to two digits so alphabetical order matches numbering: Lang10
            // sorts after Lang09, where an unpadded Lang10 would come before Lang2.
            all << QStringLiteral("Lang%1").arg(i, 2, 10, QLatin1Char('0'));
            ASSERT_TRUE(test::writeFile(languageFile(all.back() + QStringLiteral(".lng")), "STR0 = x\n"));
        }
        // FormShow rereads the language folder, and the loop below expects it to open on the first
        // page.
        dialog->FormShow();
        if (c.languages == 0) {
            EXPECT_TRUE(shownLanguages().isEmpty());
            // With no languages there are no pages, so the paging checks are skipped.
            continue;
        }
        for (int page = 1; page <= c.pages; ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(label("L_Page_Lang")->text(), QStringLiteral("Page %1 / %2").arg(page).arg(c.pages));
            EXPECT_EQ(button("Btn_Prev")->isHidden(), page == 1);
            EXPECT_EQ(button("Btn_Next")->isHidden(), page == c.pages);
            // Page p shows the names from index (p-1)*6; with 13 languages, page 3 is mid(12, 6),
            // which holds only Lang13.
            EXPECT_EQ(shownLanguages(), all.mid((page - 1) * 6, 6));
            // On the last pass this presses Next once past the last page, which the check below
            // expects to change nothing.
            dialog->Btn_NextClick(button("Btn_Next"));
        }
        // Next stops at the last page
        EXPECT_EQ(label("L_Page_Lang")->text(), QStringLiteral("Page %1 / %1").arg(c.pages));
        // Previous goes through the same handler with Btn_Prev as the sender. The loop runs
        // c.pages times, one more press than the last page needs to reach the first, so the extra
        // press tests the stop.
        for (int page = c.pages; page > 0; --page) dialog->Btn_NextClick(button("Btn_Prev"));
        // and Previous at the first
        EXPECT_EQ(label("L_Page_Lang")->text(), QStringLiteral("Page 1 / %1").arg(c.pages));
        EXPECT_EQ(shownLanguages(), all.mid(0, 6));
    }
    // Seven languages: the second page holds just the seventh, in the first slot.
    // The last case left 13 languages: keep 7 of them.
    for (int i = 8; i <= 13; ++i)
        QFile::remove(languageFile(QStringLiteral("Lang%1.lng").arg(i, 2, 10, QLatin1Char('0'))));
    // Rereading the folder now finds 7 languages, which makes two pages.
    dialog->FormShow();
    dialog->Btn_NextClick(button("Btn_Next"));
    EXPECT_EQ(label("L_Page_Lang")->text(), QStringLiteral("Page 2 / 2"));
    EXPECT_EQ(shownLanguages(), QStringList{QStringLiteral("Lang07")});
    EXPECT_FALSE(slotLabel(1)->isHidden());
    // Slots past the last language hide both their name and their picture.
    for (int k = 2; k <= 6; ++k) EXPECT_TRUE(slotLabel(k)->isHidden() && slotPicture(k)->isHidden()) << k;
}

TEST_F(OptionsDialogFixture, LanguageChosenOnALaterPageKeepsThatPageShown) {
    // Lang1 to Lang7 each give their own text for entries 302 and 305, so the test can tell which
    // file was loaded.
    for (int i = 1; i <= 7; ++i) {
        ASSERT_TRUE(
            test::writeFile(languageFile(QStringLiteral("Lang%1.lng").arg(i)),
                            QStringLiteral("STR302 = Tab%1\nSTR305 = \u00b6P%1 \u00b6\n").arg(i).toUtf8()));
    }
    dialog->FormShow();
    dialog->Btn_NextClick(button("Btn_Next"));
    // Clicking a slot's name selects that language; on page 2, slot 1 holds Lang7.
    QTest::mouseClick(slotLabel(1), Qt::LeftButton);
    // The texts below change, so the change is made once this question is answered.
    EXPECT_EQ(fakes.messages.last(),
              QStringLiteral("Do you want to change the Language from English to Lang7?"));
    EXPECT_EQ(program.language, QStringLiteral("English"));  // only OK changes the setting
    // Choosing loads the language's texts into the shared table at once, before OK.
    EXPECT_EQ(texts[302], QStringLiteral("Tab7"));
    EXPECT_EQ(child<QTabWidget>(dialog.get(), "PC_Options")->tabText(0), QStringLiteral("Tab7"));
    // Lang7.lng defines no entry 304, and this label keeps the default wording.
    EXPECT_EQ(label("L_Sel_Lang")->text(), QStringLiteral("Selected Language : Lang7"));
    // The page label now takes its form from entry 305 of Lang7 and still reads page 2 of 2, so
    // choosing did not send the list back to the first page.
    EXPECT_EQ(label("L_Page_Lang")->text(), QStringLiteral("P7 2 / 2"));
    EXPECT_FALSE(button("Btn_Prev")->isHidden());
    EXPECT_TRUE(button("Btn_Next")->isHidden());
}

TEST_F(OptionsDialogFixture, LanguageListIsSortedWithoutRegardToCase) {
    // Only files ending exactly in .lng count: notes.txt and Delta.lng.bak are left out.
    for (const char* name : {"gamma.lng", "Alpha.lng", "beta.lng", "notes.txt", "Delta.lng.bak"}) {
        ASSERT_TRUE(test::writeFile(languageFile(QString::fromLatin1(name)), "STR0 = x\n"));
    }
    // A folder with a .lng name must not be listed either.
    QDir(program.languageFolder).mkdir(QStringLiteral("Folder.lng"));
    dialog->FormShow();
    // Names are shown without the .lng suffix.
    EXPECT_EQ(shownLanguages(),
              (QStringList{QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("gamma")}));
    // With no choice made, the label names the Program's current language, English.
    EXPECT_EQ(label("L_Sel_Lang")->text(), QStringLiteral("Selected Language : English"));
}

TEST_F(OptionsDialogFixture, FlagFallsBackToTheDefaultThenToNoPicture) {
    // A Broken file exists under the flag name but holds no valid image, so the dialog must check
    // that loading succeeds, not only that the file exists.
    enum class File { None, Picture, Broken };
    enum class Shown { Own, Default, Nothing };
    const struct {
        File own;
        File fallback;
        Shown shown;
    } cases[] = {
        {File::Picture, File::Picture, Shown::Own},    {File::None, File::Picture, Shown::Default},
        {File::Broken, File::Picture, Shown::Default}, {File::None, File::None, Shown::Nothing},
        {File::Broken, File::Broken, Shown::Nothing},  {File::Picture, File::None, Shown::Own},
    };
    // The colours tell the pictures apart: the centre pixel is red for the language's own flag and
    // blue for DefaultFlag.bmp.
    const QColor own(200, 0, 0);
    const QColor fallback(0, 0, 200);
    ASSERT_TRUE(test::writeFile(languageFile(QStringLiteral("Italiano.lng")), "STR0 = Inizio\n"));
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(row++);
        const QString ownPath = languageFile(QStringLiteral("Italiano.bmp"));
        const QString fallbackPath = languageFile(QStringLiteral("DefaultFlag.bmp"));
        // Both flag files are removed first so nothing from the previous case is left over.
        QFile::remove(ownPath);
        QFile::remove(fallbackPath);
        // ASSERT_TRUE inside this lambda returns only from the lambda, so the loop goes on after a
        // failed write.
        const auto place = [](File kind, const QString& path, const QColor& colour) {
            if (kind == File::Picture) writeFlag(path, colour);
            if (kind == File::Broken) {
                // The text starts with the BMP signature BM, but the rest is not an image.
                ASSERT_TRUE(test::writeFile(path, "BM not really a picture"));
            }
        };
        place(c.own, ownPath, own);
        place(c.fallback, fallbackPath, fallback);
        dialog->FormShow();
        EXPECT_EQ(slotLabel(1)->text(), QStringLiteral("Italiano"));
        EXPECT_FALSE(slotLabel(1)->isHidden());
        QLabel* picture = slotPicture(1);
        // With neither file loadable, the picture label is hidden rather than left empty.
        EXPECT_EQ(picture->isHidden(), c.shown == Shown::Nothing);
        if (c.shown == Shown::Nothing) continue;
        const QImage shown = picture->pixmap().toImage();
        ASSERT_FALSE(shown.isNull());
        // The shown picture must be no wider than 48 pixels.
        EXPECT_LE(shown.width(), 48);
        EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2),
                  c.shown == Shown::Own ? own : fallback);
    }
}

TEST_F(OptionsDialogFixture, UpdateCheckBoxFollowsTheInternetOption) {
    // internet and update are the stored options; the last two are the expected enabled states.
    // The update box needs only internet, and the check button needs both.
    const struct {
        bool internet;
        bool update;
        bool updateEnabled;
        bool checkEnabled;
    } cases[] = {
        {false, false, false, false},
        {false, true, false, false},
        {true, false, true, false},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        program.enable_internet = c.internet;
        program.enable_update = c.update;
        dialog->FormShow();
        EXPECT_EQ(box("CB_En_Con")->isChecked(), c.internet);
        EXPECT_EQ(box("CB_Update")->isChecked(), c.update);  // a disabled box keeps its tick
        EXPECT_EQ(box("CB_Update")->isEnabled(), c.updateEnabled);
        EXPECT_EQ(button("Btn_Check_Update")->isEnabled(), c.checkEnabled);
    }
    // Clearing the internet option disables both, live; ticking it again re-enables them.
    box("CB_En_Con")->click();
    EXPECT_FALSE(box("CB_Update")->isEnabled());
    EXPECT_TRUE(box("CB_Update")->isChecked());
    EXPECT_FALSE(button("Btn_Check_Update")->isEnabled());
    box("CB_En_Con")->click();
    EXPECT_TRUE(button("Btn_Check_Update")->isEnabled());
}

TEST_F(OptionsDialogFixture, ManualCheckShowsTheLinkNoUpdateOrThatTheServerIsOffline) {
    // reached defaults to true, so the last case, with reached false, is the only one where the
    // server cannot be contacted.
    const struct {
        QByteArray reply;
        bool newer;
        bool reached = true;
    } cases[] = {
        {"VER. 1.001", true}, {"VER. 1.000", false}, {"", false}, {"VER. 0.000", false}, {"", false, false}};
    program.enable_internet = true;  // the button works only while both options are ticked
    program.enable_update = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        // Only "VER. 1.001" counts as newer; an equal or lower version and an empty answer both
        // show No Update Available.
        fakes.http.reply = c.reply;
        fakes.http.reached = c.reached;
        fakes.browser.opened.clear();
        dialog->FormShow();
        QLabel* link = label("LL_Check_Update");
        // FormShow hides the result of any earlier check and opens on the language tab.
        EXPECT_TRUE(link->isHidden());
        EXPECT_EQ(child<QTabWidget>(dialog.get(), "PC_Options")->currentWidget()->objectName(),
                  QStringLiteral("TS_Language"));
        QTest::mouseClick(button("Btn_Check_Update"), Qt::LeftButton);
        EXPECT_FALSE(link->isHidden());
        // Results go only to the label; no message box is shown.
        EXPECT_TRUE(fakes.messages.entries.empty());
        if (c.newer) {
            EXPECT_EQ(link->text(), linkLabelText(kDownloadPage, texts[314]));
            // Emitting linkActivated acts as a click on the link, which must open the page through
            // the fakes' browser.
            emit link->linkActivated(kDownloadPage.toString());
            EXPECT_EQ(fakes.browser.opened, std::vector<QUrl>{kDownloadPage});
        } else if (c.reached) {
            // Plain text format, so the note is not read as markup.
            EXPECT_EQ(link->textFormat(), Qt::PlainText);
            EXPECT_EQ(link->text(), QStringLiteral("No Update Available"));
        } else {
            EXPECT_EQ(link->textFormat(), Qt::PlainText);
            EXPECT_EQ(link->text(), QStringLiteral("The update server could not be reached. Please check the "
                                                   "connection and try again."));
            // The whole note is readable inside the dialog.
            EXPECT_GE(link->height(), link->heightForWidth(link->width()));
        }
    }
    // Every case sends the same request, so checking the last one covers them all.
    EXPECT_EQ(
        fakes.http.requests.back(),
        QUrl(QStringLiteral("http://www.kelvra.example/home/download/GetversionSW.asp?nomesw=QX58R27")));
}

TEST(LinkLabelText, EscapesTheVisibleText) {
    // The visible text is HTML-escaped, turning < into &lt; and & into &amp;, while the URL goes
    // into href as given.
    EXPECT_EQ(linkLabelText(QUrl(QStringLiteral("http://h/p#F")), QStringLiteral("a < b & c")),
              QStringLiteral("<a href=\"http://h/p#F\">a &lt; b &amp; c</a>"));
}

namespace {

// The options dialog opened from the main window, with the program folder in a temporary directory.
struct OptionsInMainWindowFixture : test::MainWindowFixture {
    void SetUp() override {
        test::MainWindowFixture::SetUp();
        // The dialog lists languages from the LANGUAGE folder under the home path.
        QDir(home.path()).mkpath(QStringLiteral("LANGUAGE"));
    }

    QString settingsFile() const { return homeFile(QStringLiteral("Quorvel.xml")); }
    // Writes language English and the two connection flags as 0 or 1; no other option is written,
    // so the rest start at their defaults.
    void writeConnectionOptions(bool internet, bool update) {
        writeSettings(
            QStringLiteral("<Conf_Settings><lastlanguage><language>English</language></lastlanguage>"
                           "<lastinternet><enable_internet>%1</enable_internet><enable_update>%2"
                           "</enable_update></lastinternet></Conf_Settings>")
                .arg(int(internet))
                .arg(int(update))
                .toUtf8());
    }
    // Finds the dialog among the main window's children by object name.
    TFSoftOptions* options() const { return dialog<TFSoftOptions>("TFSoftOptions"); }
    // Opens Options with the main window's button; `inDialog` runs while the dialog is shown.
    void openOptions(std::function<void(TFSoftOptions&)> inDialog) {
        pressAndThen("Btn_Opz", [this, inDialog] { inDialog(*options()); });
    }
    // Reads back what was written to the settings file.
    Program saved() const { return savedSettings(); }
};

}  // namespace

TEST_F(OptionsInMainWindowFixture, OkStoresTheOptionsAndSavesThemAtOnce) {
    const struct {
        const char* name;
        bool internet;
        bool update;
        std::vector<const char*> clicks;
        bool jump;
        // The jump-table and auto-size options start off because the settings file does not hold
        // them, so a click on their box turns them on.
        bool autoSize;
    } cases[] = {
        {"all on",
         false,
         false,
         {"CB_En_Con", "CB_Update", "CB_Soft_Set_Jump_Table", "CB_DoubleClick_Auto_Size"},
         true,
         true},
        {"internet cleared, update stays ticked", true, true, {"CB_En_Con"}, false, false},
        {"update cleared", true, true, {"CB_Update", "CB_DoubleClick_Auto_Size"}, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeConnectionOptions(c.internet, c.update);
        // Resetting the Program and starting again makes each case read only the file written just
        // above.
        program = Program();
        start();
        // The expected connection options are the stored ones, flipped once for each click on
        // their box. In the second case internet becomes false while update stays true.
        bool internet = c.internet;
        bool update = c.update;
        for (const char* name : c.clicks) {
            if (QByteArray(name) == "CB_En_Con") internet = !internet;
            if (QByteArray(name) == "CB_Update") update = !update;
        }
        openOptions([&](TFSoftOptions& dialog) {
            for (const char* name : c.clicks) child<QCheckBox>(&dialog, name)->click();
            QTest::mouseClick(child<QPushButton>(&dialog, "Btn_OK"), Qt::LeftButton);
        });
        EXPECT_TRUE(fakes.messages.entries.empty());
        // Both the in-memory Program and the file written on OK must hold the new values.
        for (const Program& p : {program, saved()}) {
            EXPECT_EQ(p.enable_internet, internet);
            EXPECT_EQ(p.enable_update, update);
            EXPECT_EQ(p.enable_jump_field_tables, c.jump);
            EXPECT_EQ(p.Double_Click_Auto_Size, c.autoSize);
        }
        // The timer runs only while both options are on, and it starts with a one-minute interval
        // of 60000 ms.
        EXPECT_EQ(window->updateTimer().isActive(), internet && update);
        EXPECT_EQ(window->updateTimer().interval(), 60000);
    }
}

TEST_F(OptionsInMainWindowFixture, CancelKeepsTheOptionsAndWritesNothing) {
    // No settings file was written, so every option starts off.
    start();
    openOptions([](TFSoftOptions& dialog) {
        for (const char* name : {"CB_En_Con", "CB_Update", "CB_Soft_Set_Jump_Table"}) {
            child<QCheckBox>(&dialog, name)->click();
        }
        QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Cancel"), Qt::LeftButton);
    });
    // Cancel leaves the Program as it was, although all three boxes were ticked.
    EXPECT_FALSE(program.enable_internet || program.enable_update || program.enable_jump_field_tables);
    EXPECT_FALSE(window->updateTimer().isActive());
    EXPECT_FALSE(QFile::exists(settingsFile()));
    // The next showing starts again from the program state.
    openOptions([](TFSoftOptions& dialog) {
        EXPECT_FALSE(child<QCheckBox>(&dialog, "CB_En_Con")->isChecked());
        dialog.reject();
    });
}

TEST_F(OptionsInMainWindowFixture, FailedSaveIsReportedWithTheReason) {
    start();
    // A folder with the settings file's name makes writing the file fail.
    QDir(home.path()).mkdir(QStringLiteral("Quorvel.xml"));  // a folder where the file should go
    openOptions([](TFSoftOptions& dialog) {
        child<QCheckBox>(&dialog, "CB_En_Con")->click();
        child<QCheckBox>(&dialog, "CB_Update")->click();
        // Calls the OK handler directly instead of clicking.
        dialog.Btn_OKClick();
    });
    ASSERT_EQ(fakes.messages.entries.size(), 1u);
    EXPECT_EQ(fakes.messages.entries[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(fakes.messages.last().contains(QStringLiteral("Quorvel.xml")));
    EXPECT_TRUE(program.enable_internet && program.enable_update);  // the choice holds for this run
    // The timer follows the new options even though saving failed.
    EXPECT_TRUE(window->updateTimer().isActive());
}

TEST_F(OptionsInMainWindowFixture, TimerChecksThenWaitsTwoHoursUntilTheOptionsStopIt) {
    // Both options are on, so the timer runs right after start.
    writeConnectionOptions(true, true);
    start();
    QTimer& timer = window->updateTimer();
    QLabel* notice = window->findChild<QLabel*>(QStringLiteral("LL_Update"));
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 60000);
    EXPECT_TRUE(notice->isHidden());

    // Let the timer fire soon: its event runs the check.
    fakes.http.reply = "VER. 1.001";
    // Restarting with 1 ms makes it fire almost at once; qWaitFor spins the event loop for up to
    // five seconds until the request appears.
    timer.start(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fakes.http.requests.empty(); }, 5000));
    EXPECT_EQ(fakes.http.requests.size(), 1u);
    EXPECT_TRUE(timer.isActive());
    // After a check the interval becomes two hours, 7200000 ms.
    EXPECT_EQ(timer.interval(), 7200000);
    EXPECT_FALSE(notice->isHidden());
    // The main window's notice uses text entry 19, while the dialog's result uses 314.
    EXPECT_EQ(notice->text(), linkLabelText(kDownloadPage, texts[19]));
    emit notice->linkActivated(kDownloadPage.toString());
    EXPECT_EQ(fakes.browser.opened, std::vector<QUrl>{kDownloadPage});

    fakes.http.reply = "VER. 1.000";
    // Calling the slot directly runs a check without waiting for the timer.
    window->Timer_UpdateTimer();
    EXPECT_TRUE(notice->isHidden());
    EXPECT_EQ(timer.interval(), 7200000);

    // A server out of reach hides the notice without a word, like any answer without a newer version.
    fakes.http.reply = "VER. 1.001";
    fakes.http.reached = false;
    window->Timer_UpdateTimer();
    EXPECT_TRUE(notice->isHidden());
    EXPECT_TRUE(fakes.messages.entries.empty());
    fakes.http.reached = true;

    // Options with the internet off stop the timer; on again, it keeps its two hours.
    openOptions([](TFSoftOptions& dialog) {
        child<QCheckBox>(&dialog, "CB_En_Con")->click();
        dialog.Btn_OKClick();
    });
    EXPECT_FALSE(timer.isActive());
    openOptions([](TFSoftOptions& dialog) {
        child<QCheckBox>(&dialog, "CB_En_Con")->click();
        dialog.Btn_OKClick();
    });
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 7200000);
    // One request came from the timer and two from the direct calls; OK in the dialog adds none.
    EXPECT_EQ(fakes.http.requests.size(), 3u);  // no extra check from the options themselves
}

TEST_F(OptionsInMainWindowFixture, OnlyOneUpdateCheckWaitsForTheServerAtATime) {
    writeConnectionOptions(true, true);
    start();
    fakes.http.reply = "VER. 1.001";
    QTimer& timer = window->updateTimer();
    QLabel* notice = window->findChild<QLabel*>(QStringLiteral("LL_Update"));
    // The dialog is shown as a plain window, so both checks can be driven while it is open.
    TFSoftOptions* dialog = options();
    QLabel* manualResult = child<QLabel>(dialog, "LL_Check_Update");
    QPushButton* checkButton = child<QPushButton>(dialog, "Btn_Check_Update");
    dialog->show();
    ASSERT_TRUE(checkButton->isEnabled());

    // The timer fires while the manual check waits: no second query; the timer tries again later.
    fakes.http.whileWaiting = [&] { window->Timer_UpdateTimer(); };
    QTest::mouseClick(checkButton, Qt::LeftButton);
    // Only the manual check reached the server; the timer's check was skipped.
    EXPECT_EQ(fakes.http.requests.size(), 1u);
    EXPECT_FALSE(manualResult->isHidden());
    EXPECT_EQ(manualResult->text(), linkLabelText(kDownloadPage, texts[314]));
    EXPECT_TRUE(notice->isHidden());
    EXPECT_TRUE(timer.isActive());
    // Because the timer's check was skipped, the interval stays at one minute instead of moving to
    // two hours.
    EXPECT_EQ(timer.interval(), 60000);

    // The manual button is pressed while the timer's check waits: refused with a note.
    dialog->FormShow();
    fakes.http.whileWaiting = [&] { QTest::mouseClick(checkButton, Qt::LeftButton); };
    window->Timer_UpdateTimer();
    EXPECT_EQ(fakes.http.requests.size(), 2u);
    // The refused press shows one information message, text entry 6206, and sends no request.
    EXPECT_EQ(fakes.messages.texts(), QStringList{texts[6206]});
    EXPECT_EQ(fakes.messages.entries.back().kind, QStringLiteral("information"));
    EXPECT_TRUE(manualResult->isHidden());
    // The timer's own check completed: the notice is shown and the interval is two hours.
    EXPECT_FALSE(notice->isHidden());
    EXPECT_EQ(timer.interval(), 7200000);

    // Each check on its own runs as always.
    fakes.messages.clear();
    QTest::mouseClick(checkButton, Qt::LeftButton);
    window->Timer_UpdateTimer();
    // Two more requests, one per check, make four in all.
    EXPECT_EQ(fakes.http.requests.size(), 4u);
    EXPECT_TRUE(fakes.messages.entries.empty());
    dialog->hide();
}

TEST_F(OptionsInMainWindowFixture, LanguageChangesEveryWindowAtOnceButOnlyOkKeepsIt) {
    // Deutsch.lng holds entries 0, 13, 100, 200, 302 and 304, which the checks below read from the
    // main window, its tooltip, the TFNew_Project and TFOpenConf titles, the tab and the selection
    // label.
    ASSERT_TRUE(test::writeFile(
        home.filePath(QStringLiteral("LANGUAGE/Deutsch.lng")),
        "STR0 = Anfang\nSTR13 = Optionen\nSTR100 = Neue Konfiguration\nSTR200 = Konfiguration "
        "\xC3\xB6"
        "ffnen\nSTR302 = Sprache\nSTR304 = \xC2\xB6"
        "Sprache : \xC2\xB6\n"));
    // English.lng gives entry 0 as Begin, so the main window's label shows which file is loaded.
    ASSERT_TRUE(test::writeFile(home.filePath(QStringLiteral("LANGUAGE/English.lng")), "STR0 = Begin\n"));
    writeConnectionOptions(false, false);
    start();
    const auto beginLabel = [this] { return window->findChild<QLabel*>(QStringLiteral("L_Begin"))->text(); };

    // No: nothing changes.
    fakes.messages.answers = {false};
    openOptions([](TFSoftOptions& dialog) {
        // Deutsch sorts before English, so it fills the first slot.
        EXPECT_EQ(child<QLabel>(&dialog, "L_L1")->text(), QStringLiteral("Deutsch"));
        QTest::mouseClick(child<QLabel>(&dialog, "L_L1"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>(&dialog, "L_Sel_Lang")->text(),
                  QStringLiteral("Selected Language : English"));
        dialog.reject();
    });
    ASSERT_EQ(fakes.messages.entries.size(), 1u);
    EXPECT_EQ(fakes.messages.entries[0].kind, QStringLiteral("question"));
    EXPECT_EQ(fakes.messages.last(),
              QStringLiteral("Do you want to change the Language from English to Deutsch?"));
    EXPECT_EQ(beginLabel(), QStringLiteral("Begin"));

    // Yes, then Cancel: every window speaks German for this run, the saved language stays.
    fakes.messages.clear();
    fakes.messages.answers = {true};
    openOptions([](TFSoftOptions& dialog) {
        QTest::mouseClick(child<QLabel>(&dialog, "I_L1"), Qt::LeftButton);  // the flag works like the name
        // The wording comes from entry 304 of Deutsch.lng, with the chosen language's name filled
        // in.
        EXPECT_EQ(child<QLabel>(&dialog, "L_Sel_Lang")->text(), QStringLiteral("Sprache : Deutsch"));
        EXPECT_EQ(child<QTabWidget>(&dialog, "PC_Options")->tabText(0), QStringLiteral("Sprache"));
        QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Cancel"), Qt::LeftButton);
    });
    EXPECT_EQ(fakes.messages.entries.size(), 1u);
    // The new texts reach the main window and the other dialogs at once, even though Options was
    // cancelled.
    EXPECT_EQ(beginLabel(), QStringLiteral("Anfang"));
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("Btn_Opz"))->toolTip(),
              QStringLiteral("Optionen"));
    EXPECT_EQ(child<QDialog>(window.get(), "TFNew_Project")->windowTitle(),
              QStringLiteral("Neue Konfiguration"));
    EXPECT_EQ(child<QDialog>(window.get(), "TFOpenConf")->windowTitle(),
              QStringLiteral("Konfiguration öffnen"));
    // Cancel leaves Program.language and the settings file unchanged.
    EXPECT_EQ(program.language, QStringLiteral("English"));
    EXPECT_EQ(saved().language, QStringLiteral("English"));
    window->FormClose();
    // Even after FormClose, the stored language is still English.
    EXPECT_EQ(saved().language, QStringLiteral("English"));

    // The dialog opens again on the saved language; choosing German and OK saves it at once.
    fakes.messages.answers = {true};
    openOptions([](TFSoftOptions& dialog) {
        // The wording stays German for this run, while the selected name goes back to the
        // Program's language, English.
        EXPECT_EQ(child<QLabel>(&dialog, "L_Sel_Lang")->text(), QStringLiteral("Sprache : English"));
        QTest::mouseClick(child<QLabel>(&dialog, "L_L1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&dialog, "Btn_OK"), Qt::LeftButton);
    });
    // OK stores the chosen language in the Program and the settings file at once.
    EXPECT_EQ(program.language, QStringLiteral("Deutsch"));
    EXPECT_EQ(saved().language, QStringLiteral("Deutsch"));
}
