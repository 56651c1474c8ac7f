// The two access-table windows with real widgets: showing, the row buttons on the grid in front
// with the shared row buffer, the Enter walk, header hints and double-click, OK's check and save.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "access/AccessTestSupport.h"
#include "access/AccessWindowSupport.h"
#include "access/ui/GridModel.h"
#include "access/ui/GridView.h"
#include "access/ui/ULoRa_Set_Access.h"
#include "access/ui/USNMPManagerAccess.h"
#include "support/Fakes.h"

using namespace quorvel;
using quorvel::test::button;
using quorvel::test::grid;
using quorvel::test::tabs;
using namespace quorvel::snmp_manager;
using quorvel::test::readFile;
using quorvel::test::writeFile;

namespace {

// Adds a helper that writes the general-parameters file, which the LoRaWAN window reads when
// shown.
class AccessWindows : public test::PlantFixture {
protected:
    // The payload number and the port text go in unchanged, so a test can pass a port text with a
    // leading space.
    void writeParGen(int payload, const char* port) {
        ASSERT_TRUE(
            writeFile(path(ProjectFile::ParGen),
                      QStringLiteral("<Par_Gen><LoRa_Payload_Size>%1</LoRa_Payload_Size><LoRa_FPort>%2"
                                     "</LoRa_FPort></Par_Gen><!--SW_VERSION = 1.000-->")
                          .arg(payload)
                          .arg(QString::fromLatin1(port))
                          .toUtf8()));
    }
};

// Three rows: a full one; one with only some attributes, so its missing cells get defaults on
// load; and one with security attributes and a non-ASCII mnemonic.
const char* kSnmpRows =
    "<SNMP_Manager_Access>"
    "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" Version=\"2\" Community_String=\"public\" OID=\"1.3.6.1\" "
    "Type=\"Int\" Mode=\"Get\" Position=\"3\" Number_Bytes=\"4\" Mnemonic=\"Pumpe\"/>"
    "<row Enable=\"N\" IP_Address=\"10.0.0.2\" Version=\"1\" OID=\"1.3.6.2\" Number_Bytes=\"2\" "
    "Mnemonic=\"Ventil\"/>"
    "<row Enable=\"Y\" IP_Address=\"10.0.0.3\" Version=\"3\" OID=\"1.3.6.3\" Number_Bytes=\"8\" "
    "Security_Level=\"Auth Priv\" Auth_Mode=\"SHA\" Priv_Mode=\"AES\" User=\"ops\" Mnemonic=\"Zähler\"/>"
    "</SNMP_Manager_Access><!--SW_VERSION = 1.000-->";

}  // namespace

TEST_F(AccessWindows, LayoutAndTextsFollowTheStringTable) {
    // Both windows share the texts, the message recorder and one row buffer, as the copy and paste
    // test needs.
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    struct Expect {
        QDialog* window;
        QSize size;
        QString caption;
        QString firstHint;
    };
    const Expect expects[] = {
        {&lora, {900, 337}, "Set LoRaWAN Access", "Confirm and save the LoRaWAN Access List"},
        {&snmp,
         {1230, 337},
         "Set SNMP Manager Access",
         "Confirm and Save the current configuration of SNMP Manager Request"},
    };
    // Button names in their order from left to right; captions below are at the same index.
    const char* buttons[] = {"Btn_OK",     "Btn_Cancel",  "Btn_DelRow",
                             "Btn_InsRow", "Btn_CopyRow", "Btn_PasteRow"};
    const char* captions[] = {"OK", "Cancel", "Delete Row", "Insert Row", "Copy Row", "Paste Row"};
    for (const Expect& e : expects) {
        EXPECT_EQ(e.window->size(), e.size);
        EXPECT_EQ(e.window->windowTitle(), e.caption);
        EXPECT_EQ(e.window->findChild<QLabel*>("L_SW_Desc")->text(), e.caption);
        EXPECT_EQ(e.window->findChild<QLabel*>("L_SW_Code")->text(), "QX58R27");
        for (int i = 0; i < 6; ++i) {
            auto* button = e.window->findChild<QPushButton*>(buttons[i]);
            ASSERT_NE(button, nullptr) << buttons[i];
            // Buttons are 110 wide and start 118 apart: i = 5 gives x = 16 + 590 = 606, and in a
            // window 337 high y = 337 - 36 = 301.
            EXPECT_EQ(button->geometry(), QRect(16 + i * 118, e.size.height() - 36, 110, 28)) << buttons[i];
            EXPECT_EQ(button->text(), captions[i]);
        }
        EXPECT_EQ(e.window->findChild<QPushButton*>("Btn_OK")->toolTip(), e.firstHint);
    }
    // Headers are looked up by column number, N being column 0.
    EXPECT_EQ(grid(lora, "ACG_LoRa_Uplink")->model()->headerData(9, Qt::Horizontal).toString(), "Mnemonic");
    EXPECT_EQ(grid(snmp, "ACG_SNMP")->model()->headerData(14, Qt::Horizontal).toString(), "Conversion");
    // The SNMP window holds 22 hints, the last at index 21.
    EXPECT_EQ(snmp.Hint_SNMP.size(), 22);
    EXPECT_EQ(snmp.Hint_SNMP[21], "Description of the SNMP Request");
    EXPECT_EQ(lora.Hint_DownLink.size(), 5);

    // New texts for three string-table entries; Set_Lang must carry them to the tab, the header
    // and the window title.
    texts.applyLanguageText(QStringLiteral("STR1214 = Aufwärts\nSTR6122 = Merktext\nSTR6100 = SNMP-Tabelle"));
    lora.Set_Lang();
    snmp.Set_Lang();
    EXPECT_EQ(tabs(lora)->tabText(0), "Aufwärts");
    EXPECT_EQ(grid(snmp, "ACG_SNMP")->model()->headerData(22, Qt::Horizontal).toString(), "Merktext");
    EXPECT_EQ(snmp.windowTitle(), "SNMP-Tabelle");
}

// Columns keep their set widths unless the title or a full address would be clipped.
TEST_F(AccessWindows, ColumnsNeverClipTitlesOrAFullAddress) {
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    const QFontMetrics cells(grid(snmp, "ACG_SNMP")->font());
    const QFontMetrics header(grid(snmp, "ACG_SNMP")->horizontalHeader()->font());
    // Column 2 is wide enough for the widest dotted address written in the grid's own font.
    EXPECT_GT(grid(snmp, "ACG_SNMP")->columnWidth(2),
              cells.horizontalAdvance(QStringLiteral("255.255.255.255")));
    // Column N keeps its set width of 40.
    EXPECT_EQ(grid(snmp, "ACG_SNMP")->columnWidth(0), 40);
    texts.applyLanguageText(QStringLiteral("STR6117 = A much longer title for this column"));
    // The longer title for column 9 has to widen that column, measured in the header's font.
    snmp.Set_Lang();
    EXPECT_GT(grid(snmp, "ACG_SNMP")->columnWidth(9),
              header.horizontalAdvance(QStringLiteral("A much longer title for this column")));
}

TEST_F(AccessWindows, LoRaShowFollowsPortModeAndPayloadSize) {
    struct Case {
        const char* name;
        int payload;  // 0 with `port` nullptr: no ParGen.xml
        const char* port;
        int rows;
        bool portsHidden;
        QStringList messages;
    };
    // Without the file the payload stays 0 and a warning is shown; a leading space before the port
    // text still gives the variable mode, with 223 rows and the port columns shown.
    const Case cases[] = {
        {"no general parameters",
         0,
         nullptr,
         256,
         true,
         {"Warning!! Max Payload Size not Set Up. Set it in \"Set Communication\" section"}},
        {"fixed port", 230, "Fixed", 256, true, {}},
        {"variable port", 51, " Variable", 223, false, {}},
    };
    // One window is shown three times, so each showing must rebuild the rows and the column state
    // from the file then present.
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    for (const Case& c : cases) {
        // Removing the file first means the case without a port really has no general parameters.
        QFile::remove(path(ProjectFile::ParGen));
        if (c.port) writeParGen(c.payload, c.port);
        messages.clear();
        // Tab 1 is put in front so the check below proves showing brings tab 0 back.
        tabs(lora)->setCurrentIndex(1);
        lora.FormShow();
        EXPECT_EQ(messages.texts(), c.messages) << c.name;
        EXPECT_EQ(lora.MaxPayloadSize, c.payload) << c.name;
        EXPECT_EQ(tabs(lora)->currentIndex(), 0) << c.name;
        for (GridView* grid : {grid(lora, "ACG_LoRa_Uplink"), grid(lora, "ACG_LoRa_Downlink")}) {
            EXPECT_EQ(grid->model()->rowCount(), c.rows) << c.name;
            // LoRaWAN rows are numbered from 0, so the last row shows rows - 1.
            EXPECT_EQ(shown(grid, 1, 0), "0");
            EXPECT_EQ(shown(grid, c.rows, 0), QString::number(c.rows - 1));
            // Even the last row has Enable "Y" after showing.
            EXPECT_EQ(shown(grid, c.rows, 1), "Y");
        }
        // The port column is 8 in the uplink grid and 4 in the downlink grid; both hide in the
        // fixed mode.
        EXPECT_EQ(grid(lora, "ACG_LoRa_Uplink")->isColumnHidden(8), c.portsHidden) << c.name;
        EXPECT_EQ(grid(lora, "ACG_LoRa_Downlink")->isColumnHidden(4), c.portsHidden) << c.name;
        EXPECT_FALSE(grid(lora, "ACG_LoRa_Uplink")->isColumnHidden(9));
    }
}

// With the variable mode the grids have 223 rows, so each 230-row list leaves 7 rows out: 14 in
// all, reported in one warning.
TEST_F(AccessWindows, ShowingReportsBrokenAndOversizedFilesOnceAndWritesNothing) {
    writeParGen(230, "Variable");
    QByteArray uplink;
    for (int i = 0; i < 230; ++i) uplink += "<row StartByte=\"" + QByteArray::number(i) + "\"/>";
    const QByteArray loraFile = "<LoRaWAN_Set_Access><LoRaWAN_Uplink>" + uplink +
                                "</LoRaWAN_Uplink><LoRaWAN_Downlink>" + uplink +
                                "</LoRaWAN_Downlink></LoRaWAN_Set_Access>";
    ASSERT_TRUE(writeFile(path(ProjectFile::LoRaWAN_SetAccess), loraFile));
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    lora.FormShow();
    EXPECT_EQ(messages.texts(),
              QStringList(
                  {"Warning!! The file holds more rows than the table. Rows not loaded: 14. Saving will drop "
                   "them."}));
    EXPECT_EQ(messages.entries.front().kind, "warning");
    // Row 223 holds the file's row with StartByte 222, so rows were loaded in file order up to the
    // table's size.
    EXPECT_EQ(shown(grid(lora, "ACG_LoRa_Uplink"), 223, 2), "222");

    const QByteArray broken =
        "<SNMP_Manager_Access>\n  <row IP_Address=\"10.0.0.1\">\n</SNMP_Manager_Access>";
    ASSERT_TRUE(writeFile(path(ProjectFile::SNMP_Manager), broken));
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    messages.clear();
    snmp.FormShow();
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, "error");
    EXPECT_TRUE(messages.last().startsWith("This file could not be read:\n" +
                                           path(ProjectFile::SNMP_Manager) + ": line 3, column "))
        << messages.last().toStdString();
    // Nothing from the broken file is loaded: the table ends at row 1.
    EXPECT_EQ(snmp.table().tableEnd(), 1);
    // The file itself keeps its bytes after the failed read.
    EXPECT_EQ(readFile(path(ProjectFile::SNMP_Manager)), broken);
}

TEST_F(AccessWindows, SnmpShowLoadsWithDefaultsAndPositionList) {
    ASSERT_TRUE(writeFile(path(ProjectFile::SNMP_Manager), kSnmpRows));
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    snmp.FormShow();
    EXPECT_TRUE(messages.entries.empty());
    GridView* grid = test::grid(snmp, "ACG_SNMP");
    // The SNMP grid has 512 rows, numbered from 1.
    EXPECT_EQ(grid->model()->rowCount(), 512);
    EXPECT_EQ(shown(grid, 1, 0), "1");
    EXPECT_EQ(shown(grid, 1, Mnemonic), "Pumpe");
    // Row 2 has no ConvertFrom or On_Timer attribute, so the loader gives it "None" and "N".
    EXPECT_EQ(shown(grid, 2, ConvertFrom), "None");
    EXPECT_EQ(shown(grid, 2, On_Timer), "N");
    EXPECT_EQ(shown(grid, 3, Mnemonic), "Zähler");
    // Row 4 was not in the file: it reads as a reset row, Enable "Y" and no ConvertFrom default.
    EXPECT_EQ(shown(grid, 4, Enable), "Y");
    EXPECT_EQ(shown(grid, 4, ConvertFrom), "");

    // No cell has an editor until one is edited; the list of a pick-only cell has its items and
    // leaves a text that is not one of them alone.
    EXPECT_TRUE(grid->findChildren<QComboBox*>().isEmpty());
    // No line editors either until a cell is edited.
    EXPECT_TRUE(grid->findChildren<QLineEdit*>().isEmpty());
    // The grid has to be shown for an editor to open.
    grid->show();
    const QModelIndex version = grid->model()->index(0, Version);
    grid->setCurrentIndex(version);
    grid->edit(version);
    auto combos = grid->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 1);
    // The Version list offers three items, allows no typing and starts at the loaded "2".
    EXPECT_EQ(combos[0]->count(), 3);
    EXPECT_FALSE(combos[0]->isEditable());
    EXPECT_EQ(combos[0]->currentText(), "2");
    // Index 2 is the third item, "3", and Return commits it to the cell.
    combos[0]->setCurrentIndex(2);
    QTest::keyClick(combos[0], Qt::Key_Return);
    QApplication::processEvents();
    // Editors are deleted later; deferred deletes are run so the check below sees the committed
    // text.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(shown(grid, 1, Version), "3");

    // The community cell of row 2 gets a list that also takes typed text.
    const QModelIndex community = grid->model()->index(1, Community_String);
    grid->setCurrentIndex(community);
    grid->edit(community);
    combos = grid->findChildren<QComboBox*>();
    ASSERT_EQ(combos.size(), 1);
    EXPECT_TRUE(combos[0]->isEditable());
    combos[0]->setEditText("private");
    QTest::keyClick(combos[0], Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(shown(grid, 2, Community_String), "private");
    QApplication::processEvents();
    // Once the deferred delete has run, no list editor is left in the grid.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(grid->findChildren<QComboBox*>().isEmpty());
}

// Check cells change on a click or a Space key alone; no check box editor is made.
TEST_F(AccessWindows, CheckBoxCellsToggleWithoutAnEditor) {
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    snmp.show();
    GridView* grid = test::grid(snmp, "ACG_SNMP");
    // Column Enable of the first data row, model row 0.
    const QRect cell = grid->visualRect(grid->model()->index(0, Enable));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    // The reset "Y" becomes "N" on the first click and "Y" again on the second.
    EXPECT_EQ(shown(grid, 1, Enable), "N");
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(shown(grid, 1, Enable), "Y");
    // selectCell counts rows from 1, so this is the first data row.
    grid->selectCell(1, On_Timer);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(shown(grid, 1, On_Timer), "Y");
    EXPECT_TRUE(grid->findChildren<QCheckBox*>().isEmpty());
}

TEST_F(AccessWindows, RowButtonsActOnTheSelectedRow) {
    ASSERT_TRUE(writeFile(path(ProjectFile::SNMP_Manager), kSnmpRows));
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    snmp.FormShow();
    GridView* grid = test::grid(snmp, "ACG_SNMP");

    grid->selectCell(2, 5);
    // The first delete is answered No.
    messages.answers = {false};
    QTest::mouseClick(button(snmp, "Btn_DelRow"), Qt::LeftButton);
    // The question names the grid row, counted from 1.
    EXPECT_EQ(messages.last(), "Are you sure to delete the Row number 2");
    // After No, row 2 still holds its mnemonic.
    EXPECT_EQ(shown(grid, 2, Mnemonic), "Ventil");
    QTest::mouseClick(button(snmp, "Btn_DelRow"), Qt::LeftButton);  // Yes
    // The second click deletes: row 3 moves up, and the number shown stays 2.
    EXPECT_EQ(shown(grid, 2, Mnemonic), "Zähler");
    EXPECT_EQ(shown(grid, 2, 0), "2");

    // Delete on the last row only empties it, Enable included.
    grid->selectCell(512, 1);
    QTest::mouseClick(button(snmp, "Btn_DelRow"), Qt::LeftButton);
    // The last row is emptied, Enable included, rather than reset to "Y".
    EXPECT_EQ(shown(grid, 512, Enable), "");
    EXPECT_EQ(shown(grid, 512, 0), "512");

    // Insert on row 1 of a full table drops the last row.
    GridTable& table = grid->table();
    // Fill every mnemonic m1 to m512 so an insert has to drop a row.
    for (int r = 1; r <= 512; ++r) table.setCell(r, Mnemonic, QStringLiteral("m%1").arg(r));
    grid->selectCell(1, 3);
    // Insert sets Enable in the new row; m1 to m511 move down one row and m512 is dropped.
    QTest::mouseClick(button(snmp, "Btn_InsRow"), Qt::LeftButton);
    EXPECT_EQ(shown(grid, 1, Enable), "Y");
    EXPECT_EQ(shown(grid, 1, Mnemonic), "");
    EXPECT_EQ(shown(grid, 2, Mnemonic), "m1");
    EXPECT_EQ(shown(grid, 512, Mnemonic), "m511");
}

TEST_F(AccessWindows, CopyAndPasteThroughTheSharedBuffer) {
    writeParGen(230, "Fixed");
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    lora.FormShow();
    snmp.FormShow();
    // Refusal text when the grid in front was not the one copied from.
    const QString refusedNoCopy = "Error!!! Copy a valid row before Paste it";
    // Refusal text when the buffer does not have this grid's number of cells.
    const QString refusedShape = "Error in the Copy values!!! Copy a valid row before Paste it";

    GridTable& up = grid(lora, "ACG_LoRa_Uplink")->table();
    // Nine cells, uplink columns 1 to 9.
    const QStringList row{"Y", "5", "4", "N", "Y", "N", "", "9", "Pegel"};
    for (int c = 1; c <= 9; ++c) up.setCell(1, c, row[c - 1]);
    grid(lora, "ACG_LoRa_Uplink")->selectCell(1, 2);
    // Copy acts on the selected row of the grid on the tab in front.
    lora.Btn_CopyRowClick();
    EXPECT_EQ(rowBuffer, row);
    // The flag of the uplink grid is set by its copy.
    EXPECT_TRUE(lora.Do_Copy_Uplink());

    // Paste onto a row with only check cells set: no question.
    grid(lora, "ACG_LoRa_Uplink")->selectCell(4, 3);
    // Row 4 holds only its reset Enable, so the paste needs no question.
    lora.Btn_PasteRowClick();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(up.rowTexts(4), row);
    // Onto a row in use: asked, No keeps it.
    up.setCell(5, 9, "kept");
    // Row 5's mnemonic is set, so pasting on it asks; the answer queued is No.
    grid(lora, "ACG_LoRa_Uplink")->selectCell(5, 1);
    messages.answers = {false};
    lora.Btn_PasteRowClick();
    EXPECT_EQ(messages.last(), "Row Already used. Do you want to overwrite the values?");
    // No leaves row 5 as it was.
    EXPECT_EQ(up.cell(5, 9), "kept");

    // The other tab's grid was not copied from.
    messages.clear();
    // The downlink grid in front has no flag of its own, so its paste is refused.
    tabs(lora)->setCurrentIndex(1);
    lora.Btn_PasteRowClick();
    EXPECT_EQ(messages.texts(), QStringList{refusedNoCopy});
    // Copying on the downlink tab clears the uplink flag.
    lora.Btn_CopyRowClick();
    // The copy on the downlink tab moves the flag there and clears the uplink flag.
    EXPECT_TRUE(lora.Do_Copy_Downlink());
    EXPECT_FALSE(lora.Do_Copy_Uplink());
    messages.clear();
    tabs(lora)->setCurrentIndex(0);
    // Back on the uplink tab the buffer is still filled, yet its flag is gone.
    lora.Btn_PasteRowClick();
    EXPECT_EQ(messages.texts(), QStringList{refusedNoCopy});

    // The SNMP window's flag is its own; a buffer refilled by the other window has the wrong shape.
    messages.clear();
    // The SNMP window has not copied yet, so its paste is refused even though the buffer is
    // filled.
    snmp.Btn_PasteRowClick();
    EXPECT_EQ(messages.texts(), QStringList{refusedNoCopy});
    snmp.Btn_CopyRowClick();
    // An SNMP copy fills the shared buffer with 22 cells.
    EXPECT_EQ(rowBuffer.size(), 22);
    // The LoRaWAN copy refills the buffer with 9 cells and leaves the SNMP window's flag set.
    lora.Btn_CopyRowClick();
    messages.clear();
    grid(snmp, "ACG_SNMP")->selectCell(3, 1);
    snmp.Btn_PasteRowClick();
    // The flag is set but the size is wrong, so the shape refusal is shown.
    EXPECT_EQ(messages.texts(), QStringList{refusedShape});
    // The refused paste leaves row 3 empty.
    EXPECT_EQ(snmp.table().cell(3, Mnemonic), "");

    // Showing the window again clears its flags.
    lora.FormShow();
    // FormShow clears the window's copy flags.
    EXPECT_FALSE(lora.Do_Copy_Uplink());
    messages.clear();
    lora.Btn_PasteRowClick();
    EXPECT_EQ(messages.texts(), QStringList{refusedNoCopy});
}

TEST_F(AccessWindows, EnterWalksThroughVisibleCellsWhenTheOptionIsOn) {
    writeParGen(230, "Fixed");
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    lora.show();
    GridView* up = grid(lora, "ACG_LoRa_Uplink");
    struct Case {
        bool option;
        int row, column;
        int toRow, toColumn;
    };
    // With the option on, Enter goes to the next visible column, then wraps to the next row and
    // from the last row to row 1; in column N it is consumed with no move.
    const Case cases[] = {
        {true, 3, 1, 3, 2},   {true, 3, 7, 3, 9},  // the hidden port column is skipped
        {true, 3, 9, 4, 1},                        // last visible column: next row
        {true, 256, 9, 1, 1},                      // last row: back to row 1
        {true, 5, 0, 5, 0},                        // column N: consumed, no move
        {false, 3, 1, 3, 1},                       // option off: Enter is the grid's
    };
    for (const Case& c : cases) {
        // The option is read on each key, so it can change between cases.
        program.enable_jump_field_tables = c.option;
        up->selectCell(c.row, c.column);
        QTest::keyClick(up, Qt::Key_Return);
        EXPECT_EQ(up->currentGridRow(), c.toRow) << c.row << "," << c.column;
        EXPECT_EQ(up->currentGridColumn(), c.toColumn) << c.row << "," << c.column;
        // Called directly, Jump_Next_Cell sets the key to 0 when it consumes it and leaves it when
        // the option is off.
        int key = Qt::Key_Return;
        up->selectCell(c.row, c.column);
        up->Jump_Next_Cell(key);
        EXPECT_EQ(key, c.option ? 0 : int(Qt::Key_Return));
        // Keys other than Return are never consumed.
        int other = Qt::Key_A;
        up->Jump_Next_Cell(other);
        EXPECT_EQ(other, int(Qt::Key_A));
    }
    // Enter in a cell's editor commits the text and walks on.
    program.enable_jump_field_tables = true;
    // Row 2, column 2, so a commit followed by a move lands on column 3.
    up->selectCell(2, 2);
    up->edit(up->currentIndex());
    auto* editor = up->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("17");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    // The typed text is committed before the move, and the walk goes on to column 3.
    EXPECT_EQ(shown(up, 2, 2), "17");
    EXPECT_EQ(up->currentGridColumn(), 3);
}

TEST_F(AccessWindows, TypingRightAfterASecondClickGoesIntoTheClickedCell) {
    writeParGen(230, "Fixed");
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    struct Case {
        const char* name;
        QDialog* window;
        GridView* grid;
        int tab;  // LoRaWAN tab in front, -1 for none
        int column;
        QString (*cell)(int row);  // the text of each data row before typing
        QString typed;
    };
    const Case cases[] = {
        {"SNMP manager", &snmp, grid(snmp, "ACG_SNMP"), -1, IP_Address,
         [](int row) { return QStringLiteral("10.0.0.%1").arg(row); }, QStringLiteral("10.0.0.9")},
        {"LoRaWAN uplink", &lora, grid(lora, "ACG_LoRa_Uplink"), 0, lora_access::kKeyColumn,
         [](int row) { return QString::number(row * 10); }, QStringLiteral("15")},
        {"LoRaWAN downlink", &lora, grid(lora, "ACG_LoRa_Downlink"), 1, lora_access::kKeyColumn,
         [](int row) { return QString::number(row * 10); }, QStringLiteral("15")},
    };
    // The clicked cell is row 8 and rows 1 to 7 must stay as filled.
    constexpr int kRows = 8;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Keys sent with no widget go to the focused widget, so the window must be active.
        c.window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(c.window));
        if (c.tab >= 0) tabs(lora)->setCurrentIndex(c.tab);
        // The key column of rows 1 to 8 gets distinct texts, and cellsChanged lets the view show
        // them before the clicks.
        for (int row = 1; row <= kRows; ++row) c.grid->table().setCell(row, c.column, c.cell(row));
        c.grid->gridModel()->cellsChanged();
        // Click the cell, click it again, then type at once: the keys come within the time in
        // which the view still waits to tell the second click from a double-click.
        const QPoint at = c.grid->visualRect(c.grid->model()->index(kRows - 1, c.column)).center();
        // Two single clicks on the same cell, with typing right after, so the keys arrive while
        // the view still waits to tell them from a double-click.
        QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseClick(c.grid->viewport(), Qt::LeftButton, {}, at);
        QTest::keyClicks(nullptr, c.typed);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        // Waiting past the double-click interval lets any pending click action run before the
        // check.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        // The typed text goes into row 8, the clicked cell, and no other row changes.
        EXPECT_EQ(shown(c.grid, kRows, c.column), c.typed);
        for (int row = 1; row < kRows; ++row) EXPECT_EQ(shown(c.grid, row, c.column), c.cell(row)) << row;
        // The current row stays the clicked row after Return.
        EXPECT_EQ(c.grid->currentGridRow(), kRows);
        c.window->hide();
    }
}

TEST_F(AccessWindows, HeaderHintsCountHiddenColumnsAndDoubleClickFollowsTheOption) {
    writeParGen(230, "Fixed");
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    lora.show();
    GridView* up = grid(lora, "ACG_LoRa_Uplink");
    // The fixed mode hides port column 8 before the hints are checked.
    ASSERT_TRUE(up->isColumnHidden(8));
    // Hints follow logical columns, so column 9 keeps its own hint while column 8 is hidden.
    EXPECT_EQ(up->GridHint(0, 9), "Insert a description of the LoRaWAN Uplink Rule");
    EXPECT_EQ(up->GridHint(0, 8), "Port Field (1-223)");
    EXPECT_EQ(up->GridHint(0, 1), "Enable/Disable the LoRaWAN Uplink Rule");
    // Column N has no hint, and a data row has none either.
    EXPECT_EQ(up->GridHint(0, 0), "");
    EXPECT_EQ(up->GridHint(3, 9), "");
    // What the header shows under the pointer: the hint of the column drawn there.
    QHeaderView* header = up->horizontalHeader();
    // Five pixels inside the drawn section 9, which maps back to logical column 9.
    const int x = header->sectionViewportPosition(9) + 5;
    EXPECT_EQ(header->logicalIndexAt(x), 9);
    EXPECT_EQ(up->model()->headerData(header->logicalIndexAt(x), Qt::Horizontal, Qt::ToolTipRole).toString(),
              "Insert a description of the LoRaWAN Uplink Rule");

    // Sixty digits in row 1's StartByte cell make its content far wider than 80.
    up->table().setCell(1, 2, QString(60, u'8'));
    up->gridModel()->cellsChanged();
    // A point on header section 2, halfway down the header.
    const QPoint onStartByte(header->sectionViewportPosition(2) + 10, header->height() / 2);
    // Off, a double-click on the header keeps the width at 80; on, it widens the column to its
    // content.
    for (const bool option : {false, true}) {
        program.Double_Click_Auto_Size = option;
        up->setColumnWidth(2, 80);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onStartByte);
        EXPECT_EQ(up->columnWidth(2) > 80, option) << option;
        // A double-click on a data row changes no width.
        up->setColumnWidth(2, 80);
        // Row 1 is a data row, so no width changes whatever the option.
        up->Auto_Size_Header_Column(1, 2);
        EXPECT_EQ(up->columnWidth(2), 80);
    }
}

TEST_F(AccessWindows, ClickOnTheRowNumberSelectsTheRow) {
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    lora.show();
    GridView* down = grid(lora, "ACG_LoRa_Downlink");
    tabs(lora)->setCurrentIndex(1);
    // Model row 2, column N, is grid row 3.
    const QRect cell = down->visualRect(down->model()->index(2, 0));
    QTest::mouseClick(down->viewport(), Qt::LeftButton, {}, cell.center());
    // A click on the row number selects the whole row.
    EXPECT_TRUE(down->selectionModel()->isRowSelected(2, {}));
    EXPECT_EQ(down->currentGridRow(), 3);
    const QRect other = down->visualRect(down->model()->index(1, 2));
    QTest::mouseClick(down->viewport(), Qt::LeftButton, {}, other.center());
    // A click on an ordinary cell does not select the row.
    EXPECT_FALSE(down->selectionModel()->isRowSelected(1, {}));
}

TEST_F(AccessWindows, OkChecksThenSavesAndStaysOpenOnFailure) {
    writeParGen(230, "Fixed");
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    lora.FormShow();
    GridTable& down = grid(lora, "ACG_LoRa_Downlink")->table();
    // NumByte 229 is over the limit of 228 that the error text gives.
    const QStringList bad{"Y", "3", "229", "", "Sensor Ä"};
    for (int c = 1; c <= 5; ++c) down.setCell(2, c, bad[c - 1]);
    // Row 1 gets valid values, so only row 2 is refused.
    down.setCell(1, 2, "0");
    down.setCell(1, 3, "1");
    lora.Btn_OKClick();
    EXPECT_EQ(messages.texts(),
              QStringList{"Error row 2!! [LoraWAN Downlink] Number Byte must be between 0 and 228"});
    // A refused check writes no file.
    EXPECT_FALSE(QFile::exists(path(ProjectFile::LoRaWAN_SetAccess)));
    // The window is not accepted on failure and keeps the value as typed.
    EXPECT_EQ(lora.result(), 0);
    EXPECT_EQ(down.cell(2, 3), "229");

    // 228 is within the limit, so OK now saves and accepts.
    down.setCell(2, 3, "228");
    messages.clear();
    lora.Btn_OKClick();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(lora.result(), int(QDialog::Accepted));
    // The empty uplink list is written as an empty element; downlink row 3 has no key and ends the
    // table; the non-ASCII mnemonic is written as text.
    EXPECT_EQ(
        readFile(path(ProjectFile::LoRaWAN_SetAccess)),
        QByteArray("<LoRaWAN_Set_Access><LoRaWAN_Uplink/><LoRaWAN_Downlink>"
                   "<row Enable=\"Y\" StartByte=\"0\" NumByte=\"1\" FPort=\"\" Mnemonic=\"\"/>"
                   "<row Enable=\"Y\" StartByte=\"3\" NumByte=\"228\" FPort=\"\" Mnemonic=\"Sensor Ä\"/>"
                   "</LoRaWAN_Downlink></LoRaWAN_Set_Access><!--SW_VERSION = 1.000-->"));
}

TEST_F(AccessWindows, FailedSaveShowsTheReasonAndKeepsTheRows) {
    ASSERT_TRUE(writeFile(path(ProjectFile::SNMP_Manager), kSnmpRows));
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    snmp.FormShow();
    grid(snmp, "ACG_SNMP")->table().setCell(1, ConvertFrom, "None");
    grid(snmp, "ACG_SNMP")->table().setCell(3, ConvertFrom, "Float");
    // The configuration folder disappears while the window is open.
    const QString folder = program.configurationFolder;
    // The configuration folder vanishes with the window still open, so the save has to fail.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    snmp.Btn_OKClick();
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, "error");
    // The error begins with the path of the file that could not be written.
    EXPECT_TRUE(messages.last().startsWith(path(ProjectFile::SNMP_Manager))) << messages.last().toStdString();
    EXPECT_EQ(snmp.result(), 0);
    // The rows remain in the grid after the failed save.
    EXPECT_EQ(snmp.table().cell(3, Mnemonic), "Zähler");

    // Once the folder is back, OK saves what is in the grid.
    ASSERT_TRUE(QDir().mkpath(folder));
    messages.clear();
    // The same rows are saved on the second OK once the folder exists again.
    snmp.Btn_OKClick();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(snmp.result(), int(QDialog::Accepted));
    // Reading the written file into a new table gives the rows the grid holds, row 4 being a reset
    // row.
    GridTable saved = makeSnmpManagerTable();
    (void)loadSnmpManager(path(ProjectFile::SNMP_Manager), saved);
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(saved.rowTexts(r), snmp.table().rowTexts(r)) << r;
}

TEST_F(AccessWindows, SnmpOkRefusesDuplicatesWithRowPositions) {
    ASSERT_TRUE(writeFile(path(ProjectFile::SNMP_Manager), kSnmpRows));
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    snmp.FormShow();
    GridTable& table = grid(snmp, "ACG_SNMP")->table();
    table.setCell(1, ConvertFrom, "None");
    table.setCell(3, ConvertFrom, "None");
    // Row 3 gets row 1's IP address, Version and OID but a different Mode, and is still refused as
    // a duplicate.
    table.setCell(3, IP_Address, "10.0.0.1");
    table.setCell(3, Version, "2");
    table.setCell(3, OID, "1.3.6.1");
    table.setCell(3, Mode, "Set");
    snmp.Btn_OKClick();
    EXPECT_EQ(messages.texts(), QStringList{"Error in rows 1 and 3!! Same IP Address, Version and OID used"});
    // The refused OK leaves the file byte for byte as it was.
    EXPECT_EQ(readFile(path(ProjectFile::SNMP_Manager)), QByteArray(kSnmpRows));
}

TEST_F(AccessWindows, OkOverAnUnreadableFileKeepsTheOriginalBesideIt) {
    writeParGen(230, "Fixed");
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    struct Case {
        AccessTableDialog* window;
        ProjectFile file;
        std::function<void()> show;
    };
    // Each case shows one window through its own FormShow.
    const Case cases[] = {{&lora, ProjectFile::LoRaWAN_SetAccess, [&] { lora.FormShow(); }},
                          {&snmp, ProjectFile::SNMP_Manager, [&] { snmp.FormShow(); }}};
    const QByteArray broken = "<Table>\n  <row Enable=\"Y\" IP_Address=\"10.0.0.1\">\n</Table>";
    for (const Case& c : cases) {
        const QString file = path(c.file);
        SCOPED_TRACE(file.toStdString());
        ASSERT_TRUE(writeFile(file, broken));
        messages.clear();
        // Shown twice (the user looks, cancels, comes back): one copy, named in both messages.
        for (int showing = 0; showing < 2; ++showing) c.show();
        // Two showings of the same broken file leave one copy named after the file.
        const QStringList kept = QDir(program.configurationFolder)
                                     .entryList({QFileInfo(file).fileName() + ".unreadable-*"}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
        const QString copy = QDir(program.configurationFolder).filePath(kept.front());
        EXPECT_EQ(readFile(copy), broken);
        // Each showing reports the failure once, and both messages name the same kept copy.
        ASSERT_EQ(messages.entries.size(), 2u);
        for (const auto& entry : messages.entries) {
            EXPECT_EQ(entry.kind, "error");
            EXPECT_TRUE(entry.text.startsWith("This file could not be read:\n" + file + ": line 3, column "))
                << entry.text.toStdString();
            EXPECT_TRUE(entry.text.endsWith("The original file is kept unchanged as:\n" + copy))
                << entry.text.toStdString();
        }
        // OK writes the grid over the unreadable file while the kept copy stays as it was.
        c.window->Btn_OKClick();
        EXPECT_NE(readFile(file), broken);  // the user's OK replaced it ...
        EXPECT_EQ(readFile(copy), broken);  // ... and the original is still there
    }
}
