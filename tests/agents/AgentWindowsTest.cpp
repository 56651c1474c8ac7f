// The windows' new parts driven as a user would: Test Rows and its panel against a real snmpd,
// OID names typed into the grid, Export and Import, and the keys on the grids.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "access/AccessTestSupport.h"
#include "access/AccessWindowSupport.h"
#include "access/ui/GridModel.h"
#include "access/ui/GridView.h"
#include "access/ui/ULoRa_Set_Access.h"
#include "access/ui/USNMPManagerAccess.h"
#include "agents/AgentTestSupport.h"
#include "agents/MibTestSupport.h"
#include "agents/ProbeRunner.h"
#include "agents/ui/ProbePanel.h"
#include "agents/ui/SnmpAgentTools.h"
#include "agents/ui/TableTools.h"
#include "support/Fakes.h"
#include "support/Find.h"

using namespace quorvel;
using quorvel::test::button;
using quorvel::test::grid;
using quorvel::test::tabs;
using namespace quorvel::snmp_manager;
using quorvel::test::readFile;
using quorvel::test::writeFile;

namespace {

class AgentWindows : public test::PlantFixture {
protected:
    // Rows of SNMP_Manager.xml asking 127.0.0.1.
    void writeSnmpRows(std::initializer_list<const char*> rows) {
        // Every row gets the same address, version 2, community public, Get mode and no
        // conversion; the caller's attributes are appended after them.
        QByteArray xml = "<SNMP_Manager_Access>";
        for (const char* r : rows) {
            xml += QByteArray(
                       "<row IP_Address=\"127.0.0.1\" Version=\"2\" Community_String=\"public\" Mode=\"Get\" "
                       "ConvertFrom=\"None\" ") +
                   r + "/>";
        }
        // The file ends with the SW_VERSION comment after the root element.
        ASSERT_TRUE(writeFile(path(ProjectFile::SNMP_Manager),
                              xml + "</SNMP_Manager_Access><!--SW_VERSION = 1.000-->"));
    }
};

// The lines of the panel: "row status value fits".
QStringList panelLines(const ProbePanel& panel) {
    // Columns 0, 1, 3 and 4 are joined with spaces and column 2 is left out, so empty cells give
    // trailing spaces, as in "4 no-such-object  ".
    QStringList lines;
    for (int l = 0; l < test::child<QTableWidget>(&panel, "LV_Probe")->rowCount(); ++l) {
        QStringList cells;
        for (const int c : {0, 1, 3, 4})
            cells << test::child<QTableWidget>(&panel, "LV_Probe")->item(l, c)->text();
        lines << cells.join(QLatin1Char(' '));
    }
    return lines;
}

}  // namespace

// Runs Test Rows against the real agent and checks the panel, its layout effect on the grid and
// that nothing is saved.
TEST_F(AgentWindows, TestRowsProbesInTheBackgroundAndLeavesTheTable) {
    test::SnmpAgent agent;
    // Without snmpd the test is skipped with the reason, not failed.
    if (!agent.ready()) GTEST_SKIP() << agent.error().toStdString();
    // An enabled Int row for sysServices, a disabled copy of it, a String row for sysLocation
    // allowing 4 bytes, and a row for an OID the agent does not have.
    writeSnmpRows({"Enable=\"Y\" OID=\"1.3.6.1.2.1.1.7.0\" Type=\"Int\" Number_Bytes=\"1\"",
                   "Enable=\"N\" OID=\"1.3.6.1.2.1.1.7.0\" Type=\"Int\" Number_Bytes=\"1\"",
                   "Enable=\"Y\" OID=\"1.3.6.1.2.1.1.6.0\" Type=\"String\" Number_Bytes=\"4\"",
                   "Enable=\"Y\" OID=\"1.3.6.1.2.1.1.99.0\" Type=\"Int\" Number_Bytes=\"4\""});
    // Snapshot of the file, compared at the end to prove the probe wrote nothing.
    const QByteArray file = readFile(path(ProjectFile::SNMP_Manager));
    AccessTableOptions options;
    // The probe goes to the agent's port with a short timeout and no retries, so the missing OID
    // does not slow the run.
    options.probe.port = agent.port();
    options.probe.timeoutMs = 300;
    options.probe.retries = 0;
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer, nullptr, options);
    snmp.show();
    SnmpAgentTools& tools = *snmp.findChild<SnmpAgentTools*>();
    auto* button = snmp.findChild<QPushButton*>(QStringLiteral("Btn_TestRows"));
    ASSERT_NE(button, nullptr);
    // The button sits in the seventh slot of the button row: x = 16 + 6 * 118 = 724, y = 337 - 36
    // = 301.
    EXPECT_EQ(button->geometry(), QRect(16 + 6 * 118, 337 - 36, 110, 28));
    EXPECT_EQ(button->text(), QStringLiteral("Test Rows"));
    const int gridWidth = grid(snmp, "ACG_SNMP")->width();
    const QByteArray before = serializeSnmpManager(snmp.table());

    // One cell selected: every enabled row.
    QSignalSpy done(tools.runner(), &agents::ProbeRunner::finished);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(tools.panel->isVisible());
    // The panel takes its space from the grid, so the grid gets narrower.
    EXPECT_LT(grid(snmp, "ACG_SNMP")->width(), gridWidth);
    ASSERT_TRUE(done.wait(10000));
    QCoreApplication::processEvents();
    // The disabled row 2 does not appear when every enabled row is probed; row 1's 72 is marked as
    // fitting its 1 byte, row 3's ten-character text is not marked as fitting its 4 bytes, and row
    // 4 has no value and no mark.
    EXPECT_EQ(panelLines(*tools.panel),
              (QStringList{"1 ok 72 \u2714", "3 ok Lab rack 4 \u2718", "4 no-such-object  "}));
    // A finished run leaves the progress bar at its maximum.
    EXPECT_EQ(test::child<QProgressBar>(tools.panel, "PB_Probe")->value(),
              test::child<QProgressBar>(tools.panel, "PB_Probe")->maximum());

    // A double-click on a line shows its row.
    grid(snmp, "ACG_SNMP")->selectCell(1, 1);
    emit test::child<QTableWidget>(tools.panel, "LV_Probe")->cellDoubleClicked(1, 0);
    EXPECT_EQ(grid(snmp, "ACG_SNMP")->currentGridRow(), 3);

    // Rows selected: only those, the disabled one skipped.
    grid(snmp, "ACG_SNMP")
        ->selectionModel()
        ->select(grid(snmp, "ACG_SNMP")->model()->index(0, 2), QItemSelectionModel::ClearAndSelect);
    grid(snmp, "ACG_SNMP")
        ->selectionModel()
        ->select(grid(snmp, "ACG_SNMP")->model()->index(1, 2), QItemSelectionModel::Select);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(done.wait(10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(panelLines(*tools.panel), (QStringList{"1 ok 72 \u2714", "2 skipped  "}));

    // Nothing of the table or its file changed; Close gives the grid its place back.
    EXPECT_EQ(serializeSnmpManager(snmp.table()), before);
    EXPECT_EQ(readFile(path(ProjectFile::SNMP_Manager)), file);
    // Closing the panel hides it and gives the grid back the width measured before the first run.
    QTest::mouseClick(test::child<QPushButton>(tools.panel, "Btn_CloseProbe"), Qt::LeftButton);
    EXPECT_FALSE(tools.panel->isVisible());
    EXPECT_EQ(grid(snmp, "ACG_SNMP")->width(), gridWidth);
    // No message box was raised during either run, including the no-such-object answer.
    EXPECT_TRUE(messages.entries.empty());
}

// A hundred rows to a port nobody answers with a 5 s timeout would take minutes; Stop must end the
// run within a second.
TEST_F(AgentWindows, StopEndsAProbePromptly) {
    QByteArray rows;
    std::vector<const char*> many(
        100, "Enable=\"Y\" OID=\"1.3.6.1.2.1.1.7.0\" Type=\"Int\" Number_Bytes=\"1\" Community_String=\"x\"");
    QByteArray xml = "<SNMP_Manager_Access>";
    for (const char* r : many) xml += QByteArray("<row IP_Address=\"127.0.0.1\" Mode=\"Get\" ") + r + "/>";
    ASSERT_TRUE(writeFile(path(ProjectFile::SNMP_Manager), xml + "</SNMP_Manager_Access>"));
    AccessTableOptions options;
    options.probe.port = test::freeUdpPort();  // nobody answers
    options.probe.timeoutMs = 5000;
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer, nullptr, options);
    snmp.show();
    SnmpAgentTools& tools = *snmp.findChild<SnmpAgentTools*>();
    QSignalSpy done(tools.runner(), &agents::ProbeRunner::finished);
    // The slot is called directly instead of clicking the button.
    tools.Btn_TestRowsClick();
    // 200 ms lets the run get under way before Stop is clicked.
    QTest::qWait(200);
    QElapsedTimer timer;
    timer.start();
    QTest::mouseClick(test::child<QPushButton>(tools.panel, "Btn_StopProbe"), Qt::LeftButton);
    ASSERT_TRUE(done.wait(2000));
    // Measured from the Stop click, well under the 5 s timeout of the request in flight.
    EXPECT_LT(timer.elapsed(), 1000);
    // The first argument of the finished signal is false for a run ended by Stop.
    EXPECT_FALSE(done.front().front().toBool());
    // After the run ends the Stop button is disabled.
    EXPECT_FALSE(test::child<QPushButton>(tools.panel, "Btn_StopProbe")->isEnabled());
}

TEST_F(AgentWindows, ANameTypedIntoTheOidCellBecomesItsNumber) {
    // The test MIB goes into the program folder, where the window looks for MIB names.
    ASSERT_TRUE(test::writeTestMib(program.programFolder));
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    snmp.show();
    GridModel* model = grid(snmp, "ACG_SNMP")->gridModel();
    struct Case {
        const char* typed;
        const char* mnemonic;
        const char* oid;
        const char* mnemonicAfter;
    };
    // A module-qualified name becomes its number and fills the empty mnemonic; a bare name becomes
    // its number and keeps the existing "Boiler"; an unknown name and an already numeric OID stay
    // as typed with the mnemonic left empty.
    const Case cases[] = {
        {"QUORVEL-TEST-MIB::qtLocation.0", "", "1.3.6.1.4.1.99999.1.0", "QUORVEL-TEST-MIB::qtLocation.0"},
        {"qtCount.0", "Boiler", "1.3.6.1.4.1.99999.2.0", "Boiler"},
        {"noSuchThing.0", "", "noSuchThing.0", ""},
        {"1.3.6.1.2.1", "", "1.3.6.1.2.1", ""},
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[i];
        // The mnemonic is set before the OID so the "Boiler" case already has a mnemonic when the
        // name is typed.
        model->setData(model->index(i, Mnemonic), QString::fromUtf8(c.mnemonic), Qt::EditRole);
        model->setData(model->index(i, OID), QString::fromUtf8(c.typed), Qt::EditRole);
        // shown counts grid rows from 1 while the model counts from 0, hence i + 1.
        EXPECT_EQ(shown(grid(snmp, "ACG_SNMP"), i + 1, OID), QString::fromUtf8(c.oid)) << c.typed;
        EXPECT_EQ(shown(grid(snmp, "ACG_SNMP"), i + 1, Mnemonic), QString::fromUtf8(c.mnemonicAfter))
            << c.typed;
    }
}

TEST_F(AgentWindows, ExportAndImportReplaceTheGridOnlyAfterTheQuestion) {
    ASSERT_TRUE(writeFile(
        path(ProjectFile::ParGen),
        "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Variable</LoRa_FPort></Par_Gen>"));
    ASSERT_TRUE(
        writeFile(path(ProjectFile::LoRaWAN_SetAccess),
                  "<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink><row Enable=\"Y\" StartByte=\"4\" "
                  "NumByte=\"2\" FPort=\"9\" Mnemonic=\"old\"/></LoRaWAN_Downlink></LoRaWAN_Set_Access>"));
    const QByteArray file = readFile(path(ProjectFile::LoRaWAN_SetAccess));
    QString chosen;
    AccessTableOptions options;
    // The file dialog is replaced by a lambda returning chosen, so the test picks the export and
    // import paths.
    options.chooseFile = [&chosen](bool, const QString&) { return chosen; };
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer, nullptr, options);
    lora.show();
    // Export and Import act on the grid of the current tab.
    tabs(lora)->setCurrentIndex(1);  // the downlink grid

    chosen = QDir(home.path()).filePath(QStringLiteral("down.csv"));
    QTest::mouseClick(button(lora, "Btn_Export"), Qt::LeftButton);
    // The export starts with the UTF-8 byte order mark, uses commas and CRLF line ends, and writes
    // only the one row in use.
    EXPECT_EQ(readFile(chosen), QByteArray("\xEF\xBB\xBF"
                                           "Enable,StartByte,NumByte,FPort,Mnemonic\r\nY,4,2,9,old\r\n"));

    // 230 rows for a grid of 223: the question, then one notice; nothing saved before OK.
    QByteArray csv = "Mnemonic;StartByte\n";
    // The import file uses semicolons, names only two columns and lists them in another order than
    // the export.
    for (int i = 0; i < 230; ++i) csv += "new;" + QByteArray::number(i) + "\n";
    ASSERT_TRUE(writeFile(chosen, csv));
    // Answering No to the question leaves the old downlink row in place.
    messages.answers = {false};
    QTest::mouseClick(button(lora, "Btn_Import"), Qt::LeftButton);
    EXPECT_EQ(shown(grid(lora, "ACG_LoRa_Downlink"), 1, 5), QStringLiteral("old"));
    // With Yes, rows 0 to 222 fill the 223 rows of the grid and 230 - 223 = 7 rows are reported as
    // not imported.
    messages.answers = {true};
    QTest::mouseClick(button(lora, "Btn_Import"), Qt::LeftButton);
    EXPECT_EQ(shown(grid(lora, "ACG_LoRa_Downlink"), 1, 2), QStringLiteral("0"));
    EXPECT_EQ(shown(grid(lora, "ACG_LoRa_Downlink"), 223, 2), QStringLiteral("222"));
    // Two questions and the final warning make three messages.
    ASSERT_EQ(messages.entries.size(), 3u);
    EXPECT_EQ(messages.entries[2].kind, QStringLiteral("warning"));
    EXPECT_EQ(messages.entries[2].text,
              QStringLiteral("Warning!! Rows beyond the capacity of the table were not imported: 7"));
    EXPECT_EQ(shown(grid(lora, "ACG_LoRa_Uplink"), 1, 2), QString());
    // Import only changes the grid; the table's file on disk stays as it was.
    EXPECT_EQ(readFile(path(ProjectFile::LoRaWAN_SetAccess)), file);

    // A file that is not CSV of the table: an error, the grid kept.
    ASSERT_TRUE(writeFile(chosen, "Foo\n1\n"));
    QTest::mouseClick(button(lora, "Btn_Import"), Qt::LeftButton);
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Error!! The CSV file cannot be read: ")));
    // The grid still holds the previous import.
    EXPECT_EQ(shown(grid(lora, "ACG_LoRa_Downlink"), 1, 2), QStringLiteral("0"));
}

TEST_F(AgentWindows, KeysCopyAndPasteRowsAsSpreadsheetText) {
    // The first row's mnemonic contains a tab, to test quoting in the copied text.
    writeSnmpRows(
        {"Enable=\"Y\" OID=\"1.3.1\" Mnemonic=\"a\tb\"", "Enable=\"N\" OID=\"1.3.2\" Mnemonic=\"two\""});
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    snmp.show();
    GridView* grid = test::grid(snmp, "ACG_SNMP");
    grid->setFocus();
    // Cells in two different rows are selected, so the copy holds two whole rows, one per line.
    grid->selectionModel()->select(grid->model()->index(0, 3), QItemSelectionModel::ClearAndSelect);
    grid->selectionModel()->select(grid->model()->index(1, 5), QItemSelectionModel::Select);
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Y\t127.0.0.1\t2\tpublic\t1.3.1\t")));
    // The cell with a tab is written in double quotes so the tab is not read as a column break.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\t\"a\tb\"")));
    // 21 tabs mean 22 columns, every column of the row, even empty ones.
    EXPECT_EQ(lines[1].count(QLatin1Char('\t')), 21);

    // Onto empty rows: no question.
    grid->selectCell(5, 1);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(snmp.table().rowTexts(5), snmp.table().rowTexts(1));
    EXPECT_EQ(snmp.table().rowTexts(6), snmp.table().rowTexts(2));
    EXPECT_EQ(shown(grid, 5, Mnemonic), QStringLiteral("a\tb"));
    // Onto rows in use: the overwrite question; No changes nothing.
    grid->selectCell(2, 1);
    messages.answers = {false};
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(messages.last(), QStringLiteral("Row Already used. Do you want to overwrite the values?"));
    EXPECT_EQ(shown(grid, 3, IP_Address), QString());

    // Insert and Delete act as the row buttons.
    grid->selectCell(1, 2);
    // Insert adds an empty row at row 1 and moves the 1.3.1 row down to row 2.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(shown(grid, 1, IP_Address), QString());
    EXPECT_EQ(shown(grid, 2, OID), QStringLiteral("1.3.1"));
    messages.answers = {true};
    // Delete asks with the row number; Yes removes the empty row, so 1.3.1 is back in row 1.
    QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(messages.last(), QStringLiteral("Are you sure to delete the Row number 1"));
    EXPECT_EQ(shown(grid, 1, OID), QStringLiteral("1.3.1"));
    // Ctrl+Shift+C / V copy and paste one row through the row buffer.
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    // Ctrl+Shift+C leaves Do_Copy_SNMP returning true.
    EXPECT_TRUE(snmp.Do_Copy_SNMP());
    grid->selectCell(10, 2);
    // Ctrl+Shift+V puts the buffered row into row 10.
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(grid, 10, OID), QStringLiteral("1.3.1"));
}
