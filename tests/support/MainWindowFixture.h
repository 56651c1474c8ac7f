// The main window started over a program folder in a temporary directory, with the fake
// platform layers: the fixture of the tests that walk through the main window and its dialogs.
#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/UQuorveleFirmWare.h"
#include "shell/Settings.h"
#include "support/Fakes.h"
#include "support/Files.h"
#include "support/Find.h"

namespace quorvel::test {

struct MainWindowFixture : ::testing::Test {
    QTemporaryDir home;
    FakePlatform fakes;
    Program program;
    StringTable texts;
    std::unique_ptr<TFQuorveleFirmWare> window;

    void SetUp() override { qputenv("QUORVEL_HOME", home.path().toUtf8()); }
    void TearDown() override {
        window.reset();
        qunsetenv("QUORVEL_HOME");
    }

    // Runs the start-up sequence: the main window and every other window are created.
    void start() { window = std::make_unique<TFQuorveleFirmWare>(program, texts, fakes.platform); }
    [[nodiscard]] QString homeFile(const QString& relative) const { return home.filePath(relative); }
    void writeSettings(const QByteArray& xml) {
        ASSERT_TRUE(writeFile(homeFile(QStringLiteral("Quorvel.xml")), xml));
    }
    // A configuration folder with its bin folder.
    void makeConfiguration(const QString& name) {
        ASSERT_TRUE(QDir().mkpath(homeFile(QStringLiteral("PROJECTS/") + name + QStringLiteral("/bin"))));
    }
    // The settings as the next start would read them.
    [[nodiscard]] Program savedSettings() const {
        Program saved;
        setupFolders(saved, home.path(), false);
        Load_Settings(saved);
        return saved;
    }

    [[nodiscard]] QLabel* label(const char* name) const { return child<QLabel>(window.get(), name); }
    [[nodiscard]] QPushButton* button(const char* name) const {
        return child<QPushButton>(window.get(), name);
    }
    // The dialog named `name` (its class name, e.g. "TFOpenConf"), created by the main window.
    template <typename D = QDialog>
    [[nodiscard]] D* dialog(const char* name) const {
        return child<D>(window.get(), name);
    }
    // Presses the main window's button `name`; `inDialog` runs once the dialog it opens is shown.
    void pressAndThen(const char* name, std::function<void()> inDialog) {
        QTimer::singleShot(0, std::move(inDialog));
        QTest::mouseClick(button(name), Qt::LeftButton);
    }
};

}  // namespace quorvel::test
