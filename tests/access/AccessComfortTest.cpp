// What the access-table windows offer beyond their fixed layout, driven through real widgets:
// windows that grow and remember their size, column N in view while scrolling sideways, the
// question before edits are thrown away, the failing cell shown after a refused OK, list cells
// opened and picked in one gesture, the typed Position, dimmed rows after the end of the table
// and masked passwords.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "access/AccessTestSupport.h"
#include "access/AccessWindowSupport.h"
#include "access/ui/GridModel.h"
#include "access/ui/ULoRa_Set_Access.h"
#include "access/ui/USNMPManagerAccess.h"
#include "support/Fakes.h"

using namespace quorvel;
using namespace quorvel::snmp_manager;
using quorvel::test::button;
using quorvel::test::englishTexts;
using quorvel::test::grid;
using quorvel::test::readFile;
using quorvel::test::tabs;
using quorvel::test::writeFile;

namespace {

const char* kSnmpRows =
    "<SNMP_Manager_Access>"
    "<row Enable=\"Y\" IP_Address=\"10.0.0.1\" Version=\"2\" Community_String=\"public\" OID=\"1.3.6.1\" "
    "Type=\"Int\" Mode=\"Get\" Number_Bytes=\"4\" ConvertFrom=\"None\" Mnemonic=\"Pumpe\"/>"
    "<row Enable=\"Y\" IP_Address=\"10.0.0.2\" Version=\"3\" OID=\"1.3.6.2\" Number_Bytes=\"2\" "
    "ConvertFrom=\"None\" User=\"ops\" Auth_Pass=\"s3cret!\" Priv_Pass=\"hush\" Security_Level=\"Auth Priv\" "
    "Auth_Mode=\"SHA\" Priv_Mode=\"AES\"/>"
    "</SNMP_Manager_Access><!--SW_VERSION = 1.000-->";

class AccessComfort : public test::PlantFixture {
protected:
    void SetUp() override {
        PlantFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(
            writeFile(program.file(ProjectFile::ParGen),
                      "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size><LoRa_FPort>Fixed</LoRa_FPort>"
                      "</Par_Gen>"));
        ASSERT_TRUE(writeFile(program.file(ProjectFile::SNMP_Manager), kSnmpRows));
    }
    static QPoint cellCentre(GridView* view, int row, int column) {
        return view->visualRect(view->model()->index(row - 1, column)).center();
    }
    // Shows the window and waits until it can take keys.
    static void open(QDialog& window) {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Lets a closed editor go and the view settle.
    static void settle() {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

}  // namespace

// The windows open at their own size, which is also their smallest; larger, the grid takes the
// room and the buttons keep to the bottom (and Export/Import to the right); the size the user
// leaves a window at is where it opens next time.
TEST_F(AccessComfort, WindowsGrowAndRememberTheirSize) {
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    struct Case {
        QDialog* window;
        QSize own;
        QWidget* area;  // what fills the room between the bands
        QSize Program::*remembered;
    };
    const Case cases[] = {
        {&lora, {900, 337}, tabs(lora), &Program::loRaAccessSize},
        {&snmp, {1230, 337}, grid(snmp, "ACG_SNMP"), &Program::snmpManagerAccessSize},
    };
    const QSize more(240, 300);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        EXPECT_TRUE(c.window->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(c.window->windowType(), Qt::Window);  // managers offer maximising to windows
        EXPECT_EQ(c.window->minimumSize(), c.own);
        open(*c.window);
        EXPECT_EQ(c.window->size(), c.own);
        const QRect area = c.area->geometry();
        const QPoint exportAt = button(*c.window, "Btn_Export")->pos();
        c.window->resize(c.own + more);
        settle();
        EXPECT_EQ(c.area->geometry(), area.adjusted(0, 0, more.width(), more.height()));
        for (const char* name : {"Btn_OK", "Btn_Cancel", "Btn_PasteRow"}) {
            const QRect at = button(*c.window, name)->geometry();
            EXPECT_EQ(at.bottom(), c.own.height() + more.height() - 9) << name;
            EXPECT_LT(at.x(), 16 + 6 * 118) << name;
        }
        EXPECT_EQ(button(*c.window, "Btn_Export")->pos(), exportAt + QPoint(more.width(), 0));
        c.window->resize(c.own - QSize(100, 100));  // never smaller than its own size
        EXPECT_EQ(c.window->size(), c.own);
        c.window->resize(c.own + more);
        c.window->hide();
        EXPECT_EQ(program.*c.remembered, c.own + more);
    }
    EXPECT_EQ(button(snmp, "Btn_TestRows")->y(), button(snmp, "Btn_OK")->y());

    // A new window (the next run, after the settings file) opens at the remembered size, within
    // the screen but never below its own size; a side remembered smaller than its own is raised.
    const QSize screen = QGuiApplication::primaryScreen()->availableSize();
    TFSNMPManagerAccess again(program, texts, messages, rowBuffer);
    EXPECT_EQ(again.size(), (QSize(1230, 337) + more).boundedTo(screen.expandedTo(QSize(1230, 337))));
    program.loRaAccessSize = QSize(600, 900);
    TFLoRa_Set_Access narrow(program, texts, messages, rowBuffer);
    EXPECT_EQ(narrow.size(), QSize(900, 900).boundedTo(screen.expandedTo(QSize(900, 337))));
    EXPECT_EQ(narrow.width(), 900);
}

// Scrolled sideways, column N still shows each row's number at the left edge; every showing starts
// at the top-left cell, wherever the last one ended.
TEST_F(AccessComfort, RowNumbersStayInViewAndShowingsStartTopLeft) {
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    open(snmp);
    GridView* view = grid(snmp, "ACG_SNMP");
    auto* numbers = view->findChild<QTableView*>(QStringLiteral("RowNumbers"));
    ASSERT_NE(numbers, nullptr);
    view->selectCell(300, Mnemonic);
    settle();
    ASSERT_GT(view->horizontalScrollBar()->value(), 0);
    ASSERT_GT(view->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(numbers->isVisible());
    EXPECT_EQ(numbers->verticalScrollBar()->value(), view->verticalScrollBar()->value());
    // What is drawn at the grid's left edge, beside the selected cell, is that row's number.
    const QPoint besideCell(numbers->columnWidth(0) / 2, view->visualRect(view->currentIndex()).center().y());
    const QModelIndex numberShown = numbers->indexAt(besideCell);
    EXPECT_EQ(numberShown.column(), 0);
    EXPECT_EQ(numberShown.data().toString(), "300");
    EXPECT_EQ(numbers->geometry().left(), view->frameWidth());
    // A cell walked to with the keys is never left under column N.
    while (view->currentGridColumn() > 1) {
        QTest::keyClick(view, Qt::Key_Left);
        ASSERT_GE(view->visualRect(view->currentIndex()).left(), view->columnWidth(0))
            << view->currentGridColumn();
    }
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);

    snmp.hide();
    open(snmp);
    EXPECT_EQ(view->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(view->verticalScrollBar()->value(), 0);
    EXPECT_EQ(view->currentGridRow(), 1);
    EXPECT_EQ(view->currentGridColumn(), 1);
}

// Cancel, Escape and the close box ask before changes are thrown away; No keeps the window and
// the changes; without a change (or with a change undone) the window closes at once.
TEST_F(AccessComfort, ClosingAfterAChangeAsksFirst) {
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    struct Case {
        QDialog* window;
        GridView* view;
        int column;
    };
    const Case cases[] = {
        {&lora, grid(lora, "ACG_LoRa_Downlink"), lora_access::kKeyColumn},
        {&snmp, grid(snmp, "ACG_SNMP"), Mnemonic},
    };
    const QString discard = "Discard your changes?";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        const QByteArray fileBefore = readFile(program.file(ProjectFile::SNMP_Manager));
        // No change: every way out closes at once.
        const std::function<void()> closers[] = {
            [&] { QTest::mouseClick(button(*c.window, "Btn_Cancel"), Qt::LeftButton); },
            [&] { QTest::keyClick(c.window, Qt::Key_Escape); },
            [&] { c.window->close(); },
        };
        for (const auto& close : closers) {
            messages.clear();
            open(*c.window);
            close();
            EXPECT_FALSE(c.window->isVisible());
            EXPECT_TRUE(messages.entries.empty());
        }
        for (const auto& close : closers) {
            open(*c.window);
            if (c.window == &lora) tabs(lora)->setCurrentIndex(1);
            messages.clear();
            c.view->selectCell(2, c.column);
            c.view->setFocus();
            QTest::keyClicks(nullptr, "77");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            settle();
            ASSERT_EQ(shown(c.view, 2, c.column), "77");
            messages.answers = {false};
            close();
            EXPECT_EQ(messages.texts(), QStringList{discard});
            EXPECT_TRUE(c.window->isVisible());
            EXPECT_EQ(shown(c.view, 2, c.column), "77");
            messages.answers = {true};
            close();
            EXPECT_FALSE(c.window->isVisible());
            EXPECT_EQ(c.window->result(), int(QDialog::Rejected));
        }
        EXPECT_EQ(readFile(program.file(ProjectFile::SNMP_Manager)), fileBefore);

        // A change set back to what was loaded is no change.
        open(*c.window);
        if (c.window == &lora) tabs(lora)->setCurrentIndex(1);
        messages.clear();
        const QString before = shown(c.view, 1, c.column);
        QAbstractItemModel* model = c.view->model();
        model->setData(model->index(0, c.column), QStringLiteral("changed"), Qt::EditRole);
        model->setData(model->index(0, c.column), before, Qt::EditRole);
        QTest::mouseClick(button(*c.window, "Btn_Cancel"), Qt::LeftButton);
        EXPECT_FALSE(c.window->isVisible());
        EXPECT_TRUE(messages.entries.empty());
    }
}

// Where each check stops, the cell it looked at; the message stays what it was.
TEST(AccessCheckCell, FailuresNameTheirGridRowAndColumn) {
    GridTable table = makeSnmpManagerTable();
    for (int r = 1; r <= 3; ++r) {
        const std::pair<int, QString> row[] = {{IP_Address, QStringLiteral("10.0.0.%1").arg(r)},
                                               {Version, "3"},
                                               {OID, QStringLiteral("1.3.6.%1").arg(r)},
                                               {Number_Bytes, "4"},
                                               {ConvertFrom, "None"},
                                               {Security_Level, "Auth Priv"},
                                               {Auth_Mode, "MD5"},
                                               {Priv_Mode, "DES"}};
        for (const auto& [column, text] : row) table.setCell(r, column, text);
    }
    struct Case {
        int column;
        QString text;
        std::optional<CheckCell> at;
    };
    const Case cases[] = {
        {IP_Address, "10.0.0.300", CheckCell{0, 3, IP_Address}},
        {OID, "", CheckCell{0, 3, OID}},
        {OID, "1..3", CheckCell{0, 3, OID}},
        {Number_Bytes, "2000", CheckCell{0, 3, Number_Bytes}},
        {ConvertFrom, "", CheckCell{0, 3, ConvertFrom}},
        {Auth_Mode, "", CheckCell{0, 3, Auth_Mode}},
        {Priv_Mode, "", CheckCell{0, 3, Priv_Mode}},
        {IP_Address, "10.0.0.1", CheckCell{0, 3, IP_Address}},  // the later of two duplicates
    };
    for (const Case& c : cases) {
        GridTable edited = table;
        edited.setCell(3, c.column, c.text);
        if (c.text == "10.0.0.1") edited.setCell(3, OID, "1.3.6.1");
        const CheckResult result = checkSnmpManager(edited, englishTexts());
        EXPECT_FALSE(result.passed) << c.text.toStdString();
        EXPECT_EQ(result.at, c.at) << result.message.toStdString();
    }
    // The string pool has no cell.
    for (int r = 1; r <= 512; ++r) {
        table.setCell(r, IP_Address, QStringLiteral("10.0.%1.%2").arg(r / 256).arg(r % 256));
        table.setCell(r, OID, QStringLiteral("1.3.%1").arg(r) + QStringLiteral(".1").repeated(60));
        table.setCell(r, Version, "1");
        table.setCell(r, Number_Bytes, "1");
        table.setCell(r, ConvertFrom, "None");
    }
    const CheckResult pool = checkSnmpManager(table, englishTexts());
    ASSERT_FALSE(pool.passed);
    EXPECT_EQ(pool.at, std::nullopt) << pool.message.toStdString();

    GridTable uplink = makeLoRaUplinkTable();
    GridTable downlink = makeLoRaDownlinkTable();
    uplink.setCell(1, 2, "0");
    uplink.setCell(1, 3, "1");
    downlink.setCell(1, 2, "0");
    downlink.setCell(1, 3, "1");
    downlink.setCell(2, 2, "0");
    downlink.setCell(2, 3, "50");
    const CheckResult lora = checkLoRaAccess(uplink, downlink, 51, false, englishTexts());
    EXPECT_EQ(lora.message, "Error row 2!! [LoraWAN Downlink] Number Byte must be between 0 and 49");
    EXPECT_EQ(lora.at, (CheckCell{1, 2, 3}));
}

// After a refused OK the failing cell is selected, on its tab, with the focus; in the LoRaWAN
// grids that numbers rows from 0 it is the row of the message's number counted from 1.
TEST_F(AccessComfort, RefusedOkShowsTheFailingCell) {
    TFLoRa_Set_Access lora(program, texts, messages, rowBuffer);
    open(lora);
    GridView* down = grid(lora, "ACG_LoRa_Downlink");
    QAbstractItemModel* model = down->model();
    for (int r = 0; r < 3; ++r) {
        model->setData(model->index(r, 2), QString::number(r), Qt::EditRole);
        model->setData(model->index(r, 3), r == 2 ? QStringLiteral("60") : QStringLiteral("1"), Qt::EditRole);
    }
    EXPECT_EQ(tabs(lora)->currentIndex(), 0);
    QTest::mouseClick(button(lora, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(messages.texts(),
              QStringList{"Error row 3!! [LoraWAN Downlink] Number Byte must be between 0 and 49"});
    EXPECT_TRUE(lora.isVisible());
    EXPECT_EQ(tabs(lora)->currentIndex(), 1);
    EXPECT_EQ(down->currentGridRow(), 3);
    EXPECT_EQ(down->currentGridColumn(), 3);
    EXPECT_EQ(shown(down, 3, 0), "2");  // the row labelled 2 in column N
    EXPECT_TRUE(down->selectionModel()->isSelected(down->currentIndex()));
    EXPECT_TRUE(down->hasFocus());

    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    open(snmp);
    GridView* view = grid(snmp, "ACG_SNMP");
    view->model()->setData(view->model()->index(1, Auth_Mode), QString(), Qt::EditRole);
    view->selectCell(1, Mnemonic);
    messages.clear();
    QTest::mouseClick(button(snmp, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{"Error row 2!! Auth Mode must be selected"});
    EXPECT_EQ(view->currentGridRow(), 2);
    EXPECT_EQ(view->currentGridColumn(), Auth_Mode);
    EXPECT_TRUE(view->hasFocus());
}

// The first click into a pick-only list cell opens its list; a text cell still waits for a
// double-click; a key typed into a list cell picks the item it begins.
TEST_F(AccessComfort, ListCellsOpenOnTheFirstClickAndPickWhatIsTyped) {
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    open(snmp);
    GridView* view = grid(snmp, "ACG_SNMP");
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 1, Type));
    auto* list = view->findChild<QComboBox*>();
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->view()->isVisible());
    EXPECT_EQ(list->currentText(), "Int");
    list->hidePopup();
    QTest::keyClick(list, Qt::Key_Escape);
    settle();
    EXPECT_EQ(shown(view, 1, Type), "Int");
    EXPECT_EQ(view->findChild<QComboBox*>(), nullptr);

    // (The test platform does not hand the activation back after a popup.)
    snmp.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&snmp));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cellCentre(view, 3, Mnemonic));
    settle();
    EXPECT_EQ(view->findChild<QLineEdit*>(), nullptr);

    struct Case {
        int column;
        const char* typed;
        const char* picked;
    };
    const Case cases[] = {
        {Mode, "s", "Set"},
        {Mode, "T", "Trap"},
        {Security_Level, "a", "Auth NoPriv"},
        {Security_Level, "n", "NoAuth NoPriv"},
        {ConvertFrom, "f", "Float"},
        {Version, "3", "3"},
    };
    for (const Case& c : cases) {
        view->selectCell(4, c.column);
        view->setFocus();
        QTest::keyClicks(nullptr, QString::fromLatin1(c.typed));
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(qobject_cast<QComboBox*>(editor), nullptr) << c.typed;
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(shown(view, 4, c.column), c.picked) << c.typed;
    }
}

// Position is typed: whole numbers 0 to 1439 or nothing; a digit or sign that would leave that is
// refused as it is typed.
TEST_F(AccessComfort, PositionTakesATypedNumberInRange) {
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    open(snmp);
    GridView* view = grid(snmp, "ACG_SNMP");
    struct Case {
        const char* typed;
        const char* stored;
    };
    const Case cases[] = {
        {"1439", "1439"}, {"0", "0"},      {"1440", "144"},  {"2000", "200"},
        {"-5", "5"},      {"12a3", "123"}, {"99999", "999"},
    };
    for (const Case& c : cases) {
        view->selectCell(1, Position);
        view->setFocus();
        QTest::keyClicks(nullptr, QString::fromLatin1(c.typed));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << c.typed;
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        EXPECT_EQ(shown(view, 1, Position), c.stored) << c.typed;
    }
    // Emptied: the cell is empty (the check does not test it).
    view->selectCell(1, Position);
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->clear();
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(shown(view, 1, Position), "");
}

// Rows from the first empty key cell on are not saved and are drawn dimmed; filling the key cell
// brings the row into the table.
TEST_F(AccessComfort, RowsAfterTheEndOfTheTableAreDimmed) {
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    open(snmp);
    GridView* view = grid(snmp, "ACG_SNMP");
    auto* model = view->gridModel();
    const auto dimmed = [&](int row) {
        return view->model()->index(row - 1, Mnemonic).data(Qt::ForegroundRole).isValid();
    };
    EXPECT_FALSE(dimmed(1));
    EXPECT_FALSE(dimmed(2));
    EXPECT_TRUE(dimmed(3));
    EXPECT_TRUE(dimmed(512));
    EXPECT_TRUE(model->beyondEnd(4));
    view->selectCell(3, IP_Address);
    view->setFocus();
    QTest::keyClicks(nullptr, "10.0.0.3");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(dimmed(3));
    EXPECT_TRUE(dimmed(4));
    // The look follows the column-N view too.
    auto* numbers = view->findChild<QTableView*>(QStringLiteral("RowNumbers"));
    EXPECT_TRUE(numbers->model()->index(3, 0).data(Qt::ForegroundRole).isValid());
}

// Passwords show as one dot per character; the editor, the copied rows and the file have the text.
TEST_F(AccessComfort, PasswordsAreMaskedOutsideTheirEditor) {
    TFSNMPManagerAccess snmp(program, texts, messages, rowBuffer);
    open(snmp);
    GridView* view = grid(snmp, "ACG_SNMP");
    EXPECT_EQ(shown(view, 2, Auth_Pass, Qt::DisplayRole), QString(7, QChar(0x2022)));
    EXPECT_EQ(shown(view, 2, Priv_Pass, Qt::DisplayRole), QString(4, QChar(0x2022)));
    EXPECT_EQ(shown(view, 2, User, Qt::DisplayRole), "ops");
    EXPECT_EQ(shown(view, 2, Auth_Pass), "s3cret!");

    view->selectCell(2, Auth_Pass);
    QTest::keyClick(view, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), "s3cret!");
    EXPECT_EQ(editor->echoMode(), QLineEdit::Normal);
    editor->setText("n3w pass");
    QTest::keyClick(editor, Qt::Key_Return);
    settle();
    EXPECT_EQ(shown(view, 2, Auth_Pass, Qt::DisplayRole), QString(8, QChar(0x2022)));

    view->selectCell(2, 1);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QApplication::clipboard()->text().contains("\tn3w pass\thush\t"))
        << QApplication::clipboard()->text().toStdString();

    QTest::mouseClick(button(snmp, "Btn_OK"), Qt::LeftButton);
    ASSERT_TRUE(messages.entries.empty()) << messages.last().toStdString();
    const QByteArray saved = readFile(program.file(ProjectFile::SNMP_Manager));
    EXPECT_TRUE(saved.contains("Auth_Pass=\"n3w pass\" Priv_Pass=\"hush\"")) << saved.toStdString();
}
