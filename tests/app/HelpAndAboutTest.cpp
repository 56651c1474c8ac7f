// F1 opens the user guide from every window, through the Browser layer; the About window names
// the program folder in use.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "access/ui/ULoRa_Set_Access.h"
#include "access/ui/USNMPManagerAccess.h"
#include "app/UAbout.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/UQuorveleFirmWare.h"
#include "app/USoftOptions.h"
#include "pargen/ui/UParGen.h"
#include "shell/Program.h"
#include "support/MainWindowFixture.h"
#include "update/ui/UBoot.h"

using namespace quorvel;

namespace {

// Starts the main window before each test, so every dialog looked up below already exists as its
// child.
struct HelpFixture : test::MainWindowFixture {
    void SetUp() override {
        test::MainWindowFixture::SetUp();
        start();
    }
    // Every F1 is expected to open this URL: the user guide as a local file located from the
    // program's own folder.
    static QUrl guide() { return QUrl::fromLocalFile(userGuidePath(QCoreApplication::applicationDirPath())); }
    // Where a key pressed in `w` lands: an edit field or a grid inside it when it has one.
    static QWidget* keyTarget(QWidget* w) {
        // An edit field is tried before a grid, so a dialog with both gets the key in its edit
        // field.
        if (auto* edit = w->findChild<QLineEdit*>()) return edit;
        if (auto* grid = w->findChild<QAbstractItemView*>()) return grid;
        return w;
    }
    // Sends a single F1 press directly, with no release, so the modifier and auto-repeat flags can
    // be set freely.
    static void send(QWidget* target, Qt::KeyboardModifiers modifiers, bool autoRepeat) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, modifiers, QString(), autoRepeat);
        QApplication::sendEvent(target, &press);
    }
};

}  // namespace

TEST_F(HelpFixture, F1InEveryWindowOpensTheUserGuide) {
    struct Window {
        const char* name;
        QWidget* widget;
    };
    const Window windows[] = {
        {"main window", window.get()},
        {"New Configuration", window->findChild<QDialog*>(QStringLiteral("TFNew_Project"))},
        {"Open Configuration", window->findChild<QDialog*>(QStringLiteral("TFOpenConf"))},
        {"About", window->findChild<QDialog*>(QStringLiteral("TFAbout"))},
        {"Options", window->findChild<QDialog*>(QStringLiteral("TFSoftOptions"))},
        {"Set Communication", window->parGenDialog()},
        {"LoRaWAN access table", window->loRaAccessDialog()},
        {"SNMP manager access table", window->snmpManagerAccessDialog()},
        {"update dialog", window->bootDialog()},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        // Cleared for each window, so each count starts at zero.
        fakes.browser.opened.clear();
        w.widget->show();
        QWidget* target = keyTarget(w.widget);
        QTest::keyClick(target, Qt::Key_F1);
        // One key click must open the guide exactly once, even when a child widget receives the
        // key.
        ASSERT_EQ(fakes.browser.opened.size(), 1u);
        EXPECT_EQ(fakes.browser.opened.front(), guide());
        // Held down, or with a modifier, it opens nothing more.
        send(target, Qt::NoModifier, true);
        send(target, Qt::ShiftModifier, false);
        EXPECT_EQ(fakes.browser.opened.size(), 1u);
        // Only the dialogs are hidden again after their check; the main window stays shown.
        if (w.widget != window.get()) w.widget->hide();
    }
}

TEST_F(HelpFixture, TheGuideIsThePageBuiltBesideTheProgram) {
    const QString page = guide().toLocalFile();
    // The page is expected at the path the build places beside the program.
    EXPECT_TRUE(page.endsWith(QStringLiteral("/share/quorvel/doc/user-guide.html"))) << page.toStdString();
    EXPECT_TRUE(QFileInfo(page).isFile()) << page.toStdString() << " is made by the build";
}

TEST_F(HelpFixture, F1DoesNothingOnceTheProgramHasEnded) {
    // Destroying the window must also remove what reacts to F1, so the key in an unrelated widget
    // opens no page.
    window.reset();
    QWidget other;
    other.show();
    QTest::keyClick(&other, Qt::Key_F1);
    EXPECT_TRUE(fakes.browser.opened.empty());
}

TEST_F(HelpFixture, AboutNamesTheProgramFolder) {
    auto* about = window->findChild<QDialog*>(QStringLiteral("TFAbout"));
    ASSERT_NE(about, nullptr);
    about->show();
    auto* folder = about->findChild<QLineEdit*>(QStringLiteral("E_ProgramFolder"));
    ASSERT_NE(folder, nullptr);
    // The fixture's home folder is the program folder, shown with the platform's separators.
    EXPECT_EQ(folder->text(), QDir::toNativeSeparators(QDir(home.path()).absolutePath()));
    EXPECT_TRUE(folder->isReadOnly());
    // The tooltip names where the folder setting came from, here the environment.
    EXPECT_EQ(folder->toolTip(), programFolderSourceName(ProgramFolderSource::Environment));
    // Both rectangles are in the dialog's own coordinates, so the field must lie wholly inside the
    // window.
    EXPECT_TRUE(about->rect().contains(folder->geometry())) << "inside the window";
    about->hide();
}
