// Where windows open: the main window centred on the screen with only the system menu and the
// close box; every dialog centred over the window it belongs to, Set Communication on the screen.
#include <gtest/gtest.h>

#include <QDialog>
#include <QScreen>
#include <QTest>

#include "support/MainWindowFixture.h"
#include "ui/WindowPlacement.h"

using namespace quorvel;

namespace {

struct WindowPlacementFixture : test::MainWindowFixture {
    WindowPlacement placement;  // as the program installs it

    static QRect available(const QWidget* w) { return w->screen()->availableGeometry(); }
};

}  // namespace

TEST_F(WindowPlacementFixture, MainWindowOpensCentredWithOnlyTheCloseBox) {
    start();
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = available(window.get());
    ASSERT_TRUE(screen.width() >= window->width() && screen.height() >= window->height())
        << "the test screen holds the main window";
    EXPECT_EQ(window->frameGeometry().center(), screen.center());
}

TEST_F(WindowPlacementFixture, DialogsOpenCentredOverTheMainWindowWhereverItStands) {
    makeConfiguration(QStringLiteral("Site"));
    writeSettings("<Conf_Settings><lastproj><projectname>Site</projectname></lastproj></Conf_Settings>");
    start();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QRect screen = available(window.get());
    const char* const buttons[] = {"Btn_New", "Btn_Open", "Btn_Info", "Btn_Opz"};
    // The user moves the main window between openings: each opening follows it.
    for (const QPoint corner : {screen.topLeft(), screen.topLeft() + QPoint(60, 40)}) {
        window->move(corner);
        for (const char* name : buttons) {
            SCOPED_TRACE(name);
            bool opened = false;
            pressAndThen(name, [&] {
                auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(dialog, nullptr);
                opened = true;
                EXPECT_LE(
                    (dialog->frameGeometry().center() - window->frameGeometry().center()).manhattanLength(),
                    1);
                dialog->move(dialog->pos() + QPoint(30, 30));  // moved away by the user
                dialog->reject();
            });
            EXPECT_TRUE(opened);
        }
    }

    // Set Communication opens centred on the screen, not over the main window.
    bool opened = false;
    pressAndThen("Btn_Prm_Gen", [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        opened = true;
        EXPECT_LE(std::abs(dialog->frameGeometry().center().x() - screen.center().x()), 1);
        EXPECT_GE(dialog->frameGeometry().top(), screen.top());
        dialog->reject();
    });
    EXPECT_TRUE(opened);
}

TEST_F(WindowPlacementFixture, ADialogWhoseOwnerIsHiddenOpensOnTheScreen) {
    start();
    auto* about = dialog("TFAbout");
    about->show();
    EXPECT_EQ(about->frameGeometry().center(), available(about).center());
    about->hide();
}
