/*
 * Drives the main window and its configuration dialogs through the shared fixture, with fakes for
 * message boxes, the browser, the device echo and the update launcher. Each test first prepares
 * the temporary program folder by writing settings, project folders and language files, and only
 * then calls start(), because the window reads them while it starts. Tests that start more than
 * once reset the window between starts. A modal dialog is answered by an action queued on a zero
 * timer before the button that opens it, so the action runs inside the dialog's own event loop.
 * Checks read labels, buttons, the shared Program state and the settings saved back to disk.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/UQuorveleFirmWare.h"
#include "app/USoftOptions.h"
#include "shell/Settings.h"
#include "support/MainWindowFixture.h"
#include "ui/QtPlatform.h"
#include "update/ui/UBoot.h"

using namespace quorvel;

namespace {

// Lookups by object name on top of the shared fixture. Each dialog is a child of the main window,
// so start() must run before any of them is used.
struct MainWindowFixture : test::MainWindowFixture {
    [[nodiscard]] QString labelText(const char* name) const { return label(name)->text(); }
    [[nodiscard]] TFNew_Project* newProject() const { return dialog<TFNew_Project>("TFNew_Project"); }
    [[nodiscard]] TFOpenConf* openConf() const { return dialog<TFOpenConf>("TFOpenConf"); }
    [[nodiscard]] TFSoftOptions* softOptions() const { return dialog<TFSoftOptions>("TFSoftOptions"); }
    [[nodiscard]] QLineEdit* newName() const { return test::child<QLineEdit>(newProject(), "E_New_Proj"); }
    [[nodiscard]] QListWidget* configurationList() const {
        return test::child<QListWidget>(openConf(), "ListBox1");
    }
    // Runs `action` on the next modal dialog once it is shown.
    static void whenShown(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }
};

// True when `label` looks exactly like a label beside it that shows its text as plain text.
bool drawnAsPlainText(QLabel* label) {
    // The copy shares the parent, so it gets the same palette and style, and it covers the same
    // rectangle. Only the text format differs.
    QLabel plain(label->parentWidget());
    plain.setFont(label->font());
    plain.setAlignment(label->alignment());
    plain.setGeometry(label->geometry());
    plain.setTextFormat(Qt::PlainText);
    plain.setText(label->text());
    // If the original label treated text such as "<h1>x" as markup, its pixels would differ from
    // the plain copy.
    return label->grab().toImage() == plain.grab().toImage();
}

}  // namespace

TEST_F(MainWindowFixture, FirstStartCreatesFoldersAndShowsNoConfiguration) {
    start();
    // Starting on an empty home folder creates the three folders.
    for (const char* sub : {"MASTER", "PROJECTS", "LANGUAGE"}) EXPECT_TRUE(QDir(home.filePath(sub)).exists());
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_EQ(program.language, QStringLiteral("English"));
    // On a first start updates are not checked, though the timer already has its 60 000 ms
    // interval.
    EXPECT_FALSE(window->updateTimer().isActive());
    EXPECT_EQ(window->updateTimer().interval(), 60000);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kelvra - Configurator QX58R27 SNMP Manager / LoRaWAN "));
    EXPECT_EQ(window->size(), QSize(694, 440));
    EXPECT_EQ(button("Btn_CreateBin")->geometry(), QRect(80, 288, 170, 36));
    EXPECT_EQ(button("Btn_Close")->geometry(), QRect(632, 8, 50, 50));
    EXPECT_EQ(button("Btn_SNMP_Manager_Access")->text(), QStringLiteral("SNMP Manager"));
    EXPECT_TRUE(program.readBack);
}

TEST_F(MainWindowFixture, EditingStepsAreRefusedWithoutConfiguration) {
    // Remembers a configuration whose folder does not exist, and turns internet access and updates
    // on.
    writeSettings(
        "<Conf_Settings><lastproj><projectname>Gone</projectname></lastproj><lastinternet>"
        "<enable_internet>1</enable_internet><enable_update>1</enable_update></lastinternet></"
        "Conf_Settings>");
    start();
    EXPECT_EQ(program.configurationName, QString());
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
    // Active because the settings above enable updates.
    EXPECT_TRUE(window->updateTimer().isActive());
    for (const char* name :
         {"Btn_Prm_Gen", "Btn_LoRaWAN_Access", "Btn_SNMP_Manager_Access", "Btn_CreateBin"}) {
        // With no configuration open, each step button must show exactly one error.
        fakes.messages.clear();
        QTest::mouseClick(button(name), Qt::LeftButton);
        ASSERT_EQ(fakes.messages.entries.size(), 1u) << name;
        EXPECT_EQ(fakes.messages.entries[0].kind, QStringLiteral("error"));
        EXPECT_EQ(fakes.messages.entries[0].text, QStringLiteral("Error! Project not Valid"));
    }
    // The name of the vanished configuration is not written back.
    window->FormClose();
    Program saved;
    // setupFolders runs first so that Load_Settings knows which folder to read from.
    setupFolders(saved, home.path());
    Load_Settings(saved);
    EXPECT_EQ(saved.configurationName, QString());
}

TEST_F(MainWindowFixture, RememberedConfigurationIsRestoredWhenItsFolderExists) {
    // The bin subfolder is created too, the shape a new configuration has.
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/Alpha/bin"));
    writeSettings("<Conf_Settings><lastproj><projectname>Alpha</projectname></lastproj></Conf_Settings>");
    start();
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("Alpha"));
    // Project files are located directly inside the configuration folder.
    EXPECT_EQ(program.file(ProjectFile::ParGen), home.filePath(QStringLiteral("PROJECTS/Alpha/ParGen.xml")));
}

TEST_F(MainWindowFixture, StoredNamesThatLeaveTheirFoldersAreDropped) {
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/Alpha/bin"));
    QDir(home.path()).mkpath(QStringLiteral("outside"));
    // A language file outside LANGUAGE whose STR0 differs from the English caption, so loading it
    // would show on L_Begin.
    QFile outsideLanguage(home.filePath(QStringLiteral("outside/x.lng")));
    ASSERT_TRUE(outsideLanguage.open(QIODevice::WriteOnly));
    outsideLanguage.write("STR0 = Hijacked\n");
    outsideLanguage.close();
    // The names point outside PROJECTS, at PROJECTS itself or its parent, at a nested folder, at
    // an existing project by a detour, or contain a control character. All must be refused, even
    // where the folder exists.
    const QString names[] = {QStringLiteral("../MASTER"),
                             QStringLiteral("."),
                             QStringLiteral(".."),
                             QStringLiteral("Alpha/bin"),
                             QStringLiteral("../PROJECTS/Alpha"),
                             QStringLiteral("Al\tpha")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // Each round starts a fresh window that reads the settings written for that name.
        window.reset();
        writeSettings("<Conf_Settings><lastproj><projectname>" + name.toUtf8() +
                      "</projectname></lastproj><lastlang><language>../outside/x</language></lastlang>"
                      "</Conf_Settings>");
        start();
        EXPECT_EQ(program.configurationName, QString());
        EXPECT_EQ(program.configurationFolder, QString());
        EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
        EXPECT_EQ(program.language, QStringLiteral("English"));
        // Seeing "Begin" rather than the outside file's text shows that the language path was
        // refused too, not only the configuration name.
        EXPECT_EQ(labelText("L_Begin"), QStringLiteral("Begin"));
    }
}

TEST_F(MainWindowFixture, NewConfigurationChecksTheName) {
    start();
    // Created after start(), so only the dialog's check meets this name.
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/Existing"));
    TFNew_Project* dialog = newProject();
    struct Case {
        QString name;
        QString message;
    };
    // The NUL case is built with an explicit length of 8, so the embedded zero stays in the
    // string.
    const Case refused[] = {
        {QString(), QStringLiteral("Error! Name Project is not valid")},
        {QStringLiteral("Existing"),
         QStringLiteral("Error! Name project is not valid because directory already exists")},
        {QStringLiteral(".."), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral("."), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral("a/b"), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral("..\\x"), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral("../Escape"), QStringLiteral("Error! Name project is not valid")},
        {QString::fromUtf16(u"nul\0char", 8), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral("tab\there"), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral("two\nlines"), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral("esc\x1b"), QStringLiteral("Error! Name project is not valid")},
        {QStringLiteral("del\x7f"), QStringLiteral("Error! Name project is not valid")},
    };
    // A snapshot of the home folder, to show that no refused name creates anything.
    const QStringList before = QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const Case& c : refused) {
        fakes.messages.clear();
        // Each attempt starts from the state the dialog has when it is opened.
        dialog->FormShow();
        newName()->setText(c.name);
        dialog->Btn_OKClick();
        // One message per attempt, and no configuration becomes active.
        ASSERT_EQ(fakes.messages.entries.size(), 1u) << c.name.toStdString();
        EXPECT_EQ(fakes.messages.last(), c.message) << c.name.toStdString();
        EXPECT_EQ(program.configurationName, QString());
    }
    EXPECT_EQ(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    // PROJECTS still holds only the folder made before the attempts.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("PROJECTS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Existing")});
}

TEST_F(MainWindowFixture, NewConfigurationBecomesActiveThroughTheStepButton) {
    start();
    // Queued before the click, this runs once the dialog is modal. It checks that the field starts
    // empty, types a name with blanks at both ends and confirms with Return.
    whenShown([this] {
        EXPECT_TRUE(newName()->text().isEmpty());
        QTest::keyClicks(newName(), QStringLiteral(" Site Nord "));
        QTest::keyClick(newName(), Qt::Key_Return);
    });
    QTest::mouseClick(button("Btn_New"), Qt::LeftButton);
    EXPECT_TRUE(fakes.messages.entries.empty());
    // The name is kept exactly, blanks included, and its folder and bin subfolder are created.
    EXPECT_EQ(program.configurationName, QStringLiteral(" Site Nord "));
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral("PROJECTS/ Site Nord /bin"))).exists());
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral(" Site Nord "));
    // The SNMP manager file path follows from the name even though the file itself is not written.
    EXPECT_EQ(program.file(ProjectFile::SNMP_Manager),
              home.filePath(QStringLiteral("PROJECTS/ Site Nord /SNMP_Manager.xml")));
    // No project file is written: the configuration starts empty.
    EXPECT_EQ(QDir(home.filePath(QStringLiteral("PROJECTS/ Site Nord "))).entryList(QDir::Files).size(), 0);
}

TEST_F(MainWindowFixture, OpenPreselectsIgnoringCaseAndOpensTheChoice) {
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/beta"));
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/alpha"));
    start();
    program.setConfiguration(QStringLiteral("Alpha"));  // e.g. a folder renamed outside the program
    whenShown([this] {
        TFOpenConf* dialog = openConf();
        EXPECT_EQ(configurationList()->count(), 2);
        // The active "Alpha" matches the folder "alpha" regardless of case, so that item is
        // preselected.
        EXPECT_EQ(configurationList()->currentItem()->text(), QStringLiteral("alpha"));
        dialog->accept();
    });
    QTest::mouseClick(button("Btn_Open"), Qt::LeftButton);
    EXPECT_EQ(program.configurationName, QStringLiteral("alpha"));
    EXPECT_EQ(labelText("L_Name_Conf_L2"), QStringLiteral("alpha"));

    whenShown([this] {
        TFOpenConf* dialog = openConf();
        QListWidgetItem* beta =
            configurationList()->findItems(QStringLiteral("beta"), Qt::MatchExactly).at(0);
        // Clicking the centre of the item's rectangle in the viewport selects it as a user would.
        QTest::mouseClick(configurationList()->viewport(), Qt::LeftButton, {},
                          configurationList()->visualItemRect(beta).center());
        dialog->reject();
    });
    QTest::mouseClick(button("Btn_Open"), Qt::LeftButton);
    EXPECT_EQ(program.configurationName, QStringLiteral("alpha"));  // Cancel changes nothing

    whenShown([this] {
        TFOpenConf* dialog = openConf();
        QListWidgetItem* beta =
            configurationList()->findItems(QStringLiteral("beta"), Qt::MatchExactly).at(0);
        QTest::mouseClick(configurationList()->viewport(), Qt::LeftButton, {},
                          configurationList()->visualItemRect(beta).center());
        dialog->accept();
    });
    QTest::mouseClick(button("Btn_Open"), Qt::LeftButton);
    EXPECT_EQ(program.configurationName, QStringLiteral("beta"));
    // Project file paths follow the newly opened configuration.
    EXPECT_EQ(program.file(ProjectFile::ParGen), home.filePath(QStringLiteral("PROJECTS/beta/ParGen.xml")));
}

TEST_F(MainWindowFixture, OpenPrefersTheExactNameOverOnesDifferingOnlyInCase) {
    for (const char* folder : {"site", "Site", "other"})
        QDir(home.path()).mkpath(QStringLiteral("PROJECTS/") + folder);
    // On a file system that ignores case, "site" and "Site" are one folder, so only two entries
    // appear and the test cannot tell them apart.
    if (QDir(home.filePath(QStringLiteral("PROJECTS"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size() !=
        3)
        GTEST_SKIP() << "this file system does not tell names apart by letter case";
    start();
    const struct {
        const char* active;
        const char* selected;  // nullptr: the first listed name that matches without regard to case
    } cases[] = {{"Site", "Site"}, {"site", "site"}, {"SITE", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.active);
        program.setConfiguration(QString::fromLatin1(c.active));
        // The action runs during the click below, while `c` still refers to the current case.
        whenShown([&] {
            TFOpenConf* dialog = openConf();
            QString expected = QString::fromLatin1(c.selected);
            // With no exact match, the expected item is the first listed name that matches
            // regardless of case. For "SITE" that is whichever of site and Site the list shows
            // first.
            for (int i = 0; expected.isEmpty() && i < configurationList()->count(); ++i) {
                const QString listed = configurationList()->item(i)->text();
                if (listed.compare(QString::fromLatin1(c.active), Qt::CaseInsensitive) == 0)
                    expected = listed;
            }
            EXPECT_EQ(configurationList()->currentItem()->text(), expected);
            dialog->accept();
        });
        QTest::mouseClick(button("Btn_Open"), Qt::LeftButton);
        // For "SITE" only the preselection is checked, since either folder may be chosen.
        if (c.selected) {
            EXPECT_EQ(program.configurationName, QString::fromLatin1(c.selected));
        }
    }
}

TEST_F(MainWindowFixture, OpeningAnEmptyProjectsFolderLeavesNoConfiguration) {
    start();
    whenShown([this] {
        // With nothing to list, accepting must leave no configuration active.
        EXPECT_EQ(configurationList()->count(), 0);
        openConf()->accept();
    });
    QTest::mouseClick(button("Btn_Open"), Qt::LeftButton);
    EXPECT_FALSE(program.hasConfiguration());
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("None Configuration Opened "));
}

TEST_F(MainWindowFixture, ClosingSavesSettingsAndReportsAFailedWrite) {
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/Alpha"));
    start();
    program.setConfiguration(QStringLiteral("Alpha"));
    program.lastIpAddress = QStringLiteral("10.1.2.3");
    window->show();
    // Closing saves the settings, which a fresh Program then reads back.
    EXPECT_TRUE(window->close());
    Program saved;
    setupFolders(saved, home.path());
    Load_Settings(saved);
    EXPECT_EQ(saved.configurationName, QStringLiteral("Alpha"));
    EXPECT_EQ(saved.lastIpAddress, QStringLiteral("10.1.2.3"));
    EXPECT_TRUE(fakes.messages.entries.empty());

    // The settings file replaced by a folder: the write fails, the reason is shown, the window closes.
    QFile::remove(home.filePath(QStringLiteral("Quorvel.xml")));
    // A folder named Quorvel.xml makes writing the settings file fail.
    QDir(home.path()).mkdir(QStringLiteral("Quorvel.xml"));
    window->show();
    // The close still succeeds, and the failure is reported as one error naming the file.
    EXPECT_TRUE(window->close());
    ASSERT_EQ(fakes.messages.entries.size(), 1u);
    EXPECT_EQ(fakes.messages.entries[0].kind, QStringLiteral("error"));
    EXPECT_TRUE(fakes.messages.last().contains(QStringLiteral("Quorvel.xml")));
}

TEST_F(MainWindowFixture, LanguageChangeRereadsCaptionsAndBrokenLanguageFilesFallBack) {
    QDir(home.path()).mkpath(QStringLiteral("LANGUAGE"));
    QFile f(home.filePath(QStringLiteral("LANGUAGE/Italiano.lng")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // STR1, STR9, STR15 and STR100 replace the step 1 caption, the no-configuration label, the New
    // button and the new-configuration window title.
    f.write(
        "STR1 = Passo 1\nSTR9 = \xC2\xB6Nessuna configurazione \xC2\xB6\nSTR15 = Nuova\nSTR100 = Nuova "
        "configurazione\n");
    f.close();
    start();
    // Before the change, the English caption is shown.
    EXPECT_EQ(labelText("L_Step_1"), QStringLiteral("Step 1"));
    program.language = QStringLiteral("Italiano");
    // The texts are reloaded first, because Change_Language rereads captions from them.
    Load_Language(texts, program.language, program.languageFolder);
    window->Change_Language();
    EXPECT_EQ(labelText("L_Step_1"), QStringLiteral("Passo 1"));
    // The escaped bytes around STR9's text do not appear in the label.
    EXPECT_EQ(labelText("L_Name_Conf"), QStringLiteral("Nessuna configurazione "));
    EXPECT_EQ(button("Btn_New")->text(), QStringLiteral("Nuova"));
    EXPECT_EQ(newProject()->windowTitle(), QStringLiteral("Nuova configurazione"));
}

TEST_F(MainWindowFixture, MakerAddressOpensTheHomePage) {
    start();
    QTest::mouseClick(window->findChild<QLabel*>(QStringLiteral("L_Kelvra")), Qt::LeftButton);
    ASSERT_EQ(fakes.browser.opened.size(), 1u);
    // Clicking the maker label opens one URL: the home page, with the device model in its query.
    EXPECT_TRUE(
        fakes.browser.opened[0].toString().endsWith(QStringLiteral("/HOME/default.asp?frompg=QX58R27")));
}

TEST_F(MainWindowFixture, RestoringAMinimisedDialogKeepsWhatTheUserChanged) {
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/alpha"));
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/beta"));
    // Deutsch.lng is written after start(); LangClick(1) later picks it as the first language
    // slot.
    QFile language(home.filePath(QStringLiteral("LANGUAGE/Deutsch.lng")));
    start();
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.write("STR0 = Anfang\n");
    language.close();
    program.setConfiguration(QStringLiteral("alpha"));
    TFNew_Project* newDialog = newProject();
    TFOpenConf* open = openConf();
    TFSoftOptions* options = softOptions();
    auto* jumpTable = options->findChild<QCheckBox*>(QStringLiteral("CB_Soft_Set_Jump_Table"));
    struct Case {
        const char* name;
        QDialog* dialog;
        std::function<void()> change;  // what the user does before minimising
        std::function<void()> check;   // what must still hold after restoring
    };
    // For each dialog the user changes something, the dialog gets a restore event, and the change
    // must still be there.
    const Case cases[] = {
        {"new configuration", newDialog, [&] { QTest::keyClicks(newName(), QStringLiteral("Site")); },
         [&] { EXPECT_EQ(newName()->text(), QStringLiteral("Site")); }},
        {"open configuration", open,
         [&] {
             QListWidgetItem* beta =
                 configurationList()->findItems(QStringLiteral("beta"), Qt::MatchExactly).at(0);
             QTest::mouseClick(configurationList()->viewport(), Qt::LeftButton, {},
                               configurationList()->visualItemRect(beta).center());
         },
         [&] {
             EXPECT_EQ(configurationList()->currentItem()->text(), QStringLiteral("beta"));
             EXPECT_EQ(open->chosenName(), QStringLiteral("beta"));
         }},
        {"options", options,
         [&] {
             options->LangClick(1);  // Deutsch, confirmed by the fake's Yes
             jumpTable->click();
         },
         [&] {
             EXPECT_EQ(test::child<QLabel>(options, "L_Sel_Lang")->text(),
                       QStringLiteral("Selected Language : Deutsch"));
             EXPECT_TRUE(jumpTable->isChecked());
             // OK applies both the language and the checkbox to Program.
             options->Btn_OKClick();
             EXPECT_EQ(program.language, QStringLiteral("Deutsch"));
             EXPECT_TRUE(program.enable_jump_field_tables);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.dialog->show();
        // Waits until the dialog is exposed, so the clicks that follow reach a visible widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(c.dialog));
        c.change();
        // Coming back from minimised shows the window again, but it was never closed: no opening.
        QWindowStateChangeEvent restored(Qt::WindowMinimized);
        // The event carries the old state, minimised, as Qt sends it when a window comes back from
        // being minimised.
        QApplication::sendEvent(c.dialog, &restored);
        c.check();
        c.dialog->hide();
    }
}

TEST_F(MainWindowFixture, NamesAreShownAsTheyAreWritten) {
    // A name that would turn into a heading if shown as rich text.
    const QString name = QStringLiteral("<h1>x");
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/") + name);
    QDir(home.path()).mkpath(QStringLiteral("LANGUAGE"));
    QFile language(home.filePath(QStringLiteral("LANGUAGE/<b>Lingua.lng")));
    ASSERT_TRUE(language.open(QIODevice::WriteOnly));
    language.close();
    // The name is escaped in the settings XML, so the value read back is the literal "<h1>x".
    writeSettings(
        "<Conf_Settings><lastproj><projectname>&lt;h1&gt;x</projectname></lastproj></Conf_Settings>");
    start();
    window->show();
    auto* shownName = window->findChild<QLabel*>(QStringLiteral("L_Name_Conf_L2"));
    EXPECT_EQ(shownName->text(), name);
    EXPECT_TRUE(drawnAsPlainText(shownName));

    TFSoftOptions* options = softOptions();
    options->show();
    auto* slot = options->findChild<QLabel*>(QStringLiteral("L_L1"));
    // The language slot shows the file name without its extension, exactly as written.
    EXPECT_EQ(slot->text(), QStringLiteral("<b>Lingua"));
    EXPECT_TRUE(drawnAsPlainText(slot));
    options->LangClick(1);
    auto* chosen = options->findChild<QLabel*>(QStringLiteral("L_Sel_Lang"));
    EXPECT_TRUE(chosen->text().endsWith(QStringLiteral("<b>Lingua")));
    EXPECT_TRUE(drawnAsPlainText(chosen));
    options->hide();

    // The real message boxes show a message holding a name as it is written too.
    QtMessages messages;
    const std::function<void()> kinds[] = {[&] { messages.error(name); }, [&] { messages.warning(name); },
                                           [&] { messages.information(name); },
                                           [&] { (void)messages.question(name); }};
    for (const auto& show : kinds) {
        bool seen = false;
        // Queued before each call, this finds the box inside its modal loop, checks its text and
        // format, and closes it with No, which also answers the question.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            seen = true;
            EXPECT_EQ(box->text(), name);
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->done(QMessageBox::No);
        });
        show();
        // `seen` shows that a box was actually shown and checked, not just that the timer fired
        // with no box open.
        EXPECT_TRUE(seen);
    }
}

TEST_F(MainWindowFixture, Step5WhileACancelledAttemptStillEndsIsRefusedWithANote) {
    QDir(home.path()).mkpath(QStringLiteral("PROJECTS/Site/bin"));
    writeSettings("<Conf_Settings><lastproj><projectname>Site</projectname></lastproj></Conf_Settings>");
    start();
    TFBoot* boot = window->bootDialog();
    // A firmware image in place: the update goes straight to the device.
    QFile firmware(home.filePath(QStringLiteral("MASTER/Sim58R27.sim")));
    ASSERT_TRUE(firmware.open(QIODevice::WriteOnly));
    firmware.close();
    // On the first echo call, the user cancels and presses step 5 again while the device is still
    // being asked. Every call is answered with a length of the data size plus 8.
    fakes.echo.script = [&](const QString&, const QByteArray& data) {
        if (fakes.echo.calls == 1) {
            // While the device is being asked, the user cancels and presses step 5 again.
            QTest::mouseClick(test::child<QPushButton>(boot, "Btn_Cancel"), Qt::LeftButton);
            QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);
        }
        return Echo::Result{Echo::Outcome::Reply, static_cast<int>(data.size()) + 8, {}};
    };
    int openings = 0;
    whenShown([&] {
        ++openings;
        QTest::mouseClick(test::child<QPushButton>(boot, "Btn_Update"), Qt::LeftButton);
    });
    QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);
    // The second press during the cancelled attempt must not open the dialog again.
    EXPECT_EQ(openings, 1);
    ASSERT_EQ(fakes.messages.entries.size(), 1u);
    EXPECT_EQ(fakes.messages.entries[0].kind, QStringLiteral("information"));
    // Instead there is one information note, taken from text 6205.
    EXPECT_EQ(fakes.messages.last(), texts[6205]);
    EXPECT_TRUE(fakes.launcher.started.isEmpty()) << "a cancelled attempt starts no update";

    // Once the attempt has ended, step 5 opens the dialog as always.
    whenShown([&] {
        ++openings;
        boot->reject();
    });
    // After the attempt has ended, the dialog opens again and is cancelled at once.
    QTest::mouseClick(button("Btn_CreateBin"), Qt::LeftButton);
    EXPECT_EQ(openings, 2);
}

TEST_F(MainWindowFixture, OpenListsNamesSortedWithoutRegardToCase) {
    for (const char* name : {"beta", "Zulu", "alpha2", "Alpha", "gamma"})
        makeConfiguration(QString::fromLatin1(name));
    start();
    QStringList listed;
    pressAndThen("Btn_Open", [&] {
        auto* dialog = this->dialog("TFOpenConf");
        auto* list = test::child<QListWidget>(dialog, "ListBox1");
        for (int i = 0; i < list->count(); ++i) listed << list->item(i)->text();
        dialog->reject();
    });
    // Sorted regardless of case, so "Alpha" comes before "alpha2" and "gamma" before "Zulu". A
    // case-sensitive order would put "Zulu" first.
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Alpha"), QStringLiteral("alpha2"), QStringLiteral("beta"),
                                   QStringLiteral("gamma"), QStringLiteral("Zulu")}));
}

TEST_F(MainWindowFixture, LongNamesEndInAnEllipsisWithTheWholeNameInTheTooltip) {
    const struct {
        QString name;
        bool cut;
    } cases[] = {
        {QStringLiteral("Site"), false},
        {QStringLiteral(
             "Pumping station north, building 7, second floor, cabinet B, gateway 3 of 4, radio side"),
         true},
        {QStringLiteral(
             "<b>Pumping station north, building 7, second floor, cabinet B, gateway 3 of 4, radio"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        makeConfiguration(c.name);
        // The name is escaped for the settings XML, so markup in it is stored literally.
        writeSettings("<Conf_Settings><lastproj><projectname>" + c.name.toHtmlEscaped().toUtf8() +
                      "</projectname></lastproj></Conf_Settings>");
        // Each case gets a fresh window that reads the settings written for it.
        window.reset();
        start();
        window->show();
        QLabel* shown = label("L_Name_Conf_L2");
        // The shown text must fit within the label's width.
        EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
        EXPECT_TRUE(drawnAsPlainText(shown));
        if (!c.cut) {
            EXPECT_EQ(shown->text(), c.name);
            EXPECT_TRUE(shown->toolTip().isEmpty());
            continue;
        }
        // A cut name ends in the single character U+2026, and everything before it is the start of
        // the whole name.
        EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
        EXPECT_TRUE(c.name.startsWith(shown->text().chopped(1)));
        // The tooltip shows the whole name as it is written.
        QTextDocument tip;
        // The tooltip is read as HTML, so the name must be escaped in it. Its plain text must be
        // the whole name, markup characters included.
        tip.setHtml(shown->toolTip());
        EXPECT_EQ(tip.toPlainText(), c.name);
        // Still the configuration by its whole name.
        EXPECT_EQ(program.configurationName, c.name);
    }
}
