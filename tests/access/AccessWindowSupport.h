// What the tests of the access-table windows share: finding their controls by name, as a user's
// tools would, and a fixture with a configuration "Plant" in a program folder of its own.
#pragma once

#include <gtest/gtest.h>
#include <QDir>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTemporaryDir>

#include "access/ui/GridView.h"
#include "shell/Program.h"
#include "support/Fakes.h"
#include "support/Find.h"
#include "text/StringTable.h"

namespace quorvel::test {

inline GridView* grid(const QObject& window, const char* name) { return child<GridView>(&window, name); }
inline QPushButton* button(const QObject& window, const char* name) {
    return child<QPushButton>(&window, name);
}
inline QTabWidget* tabs(const QObject& window) { return child<QTabWidget>(&window, "PC_LoRa"); }

// A program folder in a temporary home with the configuration "Plant" active, English texts, the
// recording message boxes and the row buffer the windows share.
class PlantFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        setupFolders(program, home.path());
        ASSERT_TRUE(QDir(program.projectsFolder).mkpath(QStringLiteral("Plant/bin")));
        program.setConfiguration(QStringLiteral("Plant"));
        texts.Fill_Default_Texts();
    }
    [[nodiscard]] QString path(ProjectFile file) const { return program.file(file); }
    // The text a grid shows in a cell (rows counted from 1, column N is 0).
    static QString shown(GridView* view, int row, int column, int role = Qt::EditRole) {
        return view->model()->index(row - 1, column).data(role).toString();
    }

    QTemporaryDir home;
    Program program;
    StringTable texts;
    RecordingMessages messages;
    QStringList rowBuffer;
};

}  // namespace quorvel::test
