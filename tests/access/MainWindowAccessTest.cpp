// Steps 3 and 4 of the main window: both access tables are created at start-up, open modally
// with the active configuration's files, share the main window's row buffer and follow a
// language change.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "access/AccessTestSupport.h"
#include "access/AccessWindowSupport.h"
#include "access/ui/GridView.h"
#include "access/ui/ULoRa_Set_Access.h"
#include "access/ui/USNMPManagerAccess.h"
#include "app/UQuorveleFirmWare.h"
#include "pargen/ui/UParGen.h"
#include "support/Fakes.h"
#include "update/ui/UBoot.h"

using namespace quorvel;
using quorvel::test::button;
using quorvel::test::grid;
using quorvel::test::tabs;
using quorvel::test::writeFile;

namespace {

// Each test gets a temporary home named by QUORVEL_HOME. It holds a Quorvel.xml that names Plant
// as the last project, and a PROJECTS/Plant folder with a payload size of 51 and one SNMP manager
// row whose Mnemonic is "Kessel".
struct MainWindowAccess : ::testing::Test {
    QTemporaryDir home;
    test::FakePlatform fakes;
    Program program;
    StringTable texts;
    std::unique_ptr<TFQuorveleFirmWare> window;

    void SetUp() override {
        // The variable is set before the window is built, because the constructor is what picks up
        // the Plant configuration checked below.
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        const QString folder = home.filePath("PROJECTS/Plant");
        ASSERT_TRUE(QDir().mkpath(folder + "/bin"));
        ASSERT_TRUE(writeFile(
            home.filePath("Quorvel.xml"),
            "<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj></Conf_Settings>"));
        ASSERT_TRUE(writeFile(folder + "/ParGen.xml",
                              "<Par_Gen><LoRa_Payload_Size>51</LoRa_Payload_Size></Par_Gen>"));
        ASSERT_TRUE(writeFile(folder + "/SNMP_Manager.xml",
                              "<SNMP_Manager_Access><row IP_Address=\"10.1.1.1\" OID=\"1.3.6.1\" "
                              "Mnemonic=\"Kessel\"/></SNMP_Manager_Access>"));
        window = std::make_unique<TFQuorveleFirmWare>(program, texts, fakes.platform);
        ASSERT_EQ(program.configurationName, "Plant");
    }
    void TearDown() override {
        window.reset();
        qunsetenv("QUORVEL_HOME");
    }
    // Finds a push button by its object name anywhere below the window; an unknown name gives
    // nullptr.
    QPushButton* button(const char* name) const {
        return window->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

}  // namespace

// The order of the main window's children shows the order of creation: the general parameter and
// boot dialogs come before the LoRaWAN table, which comes before the SNMP manager table, the last
// dialog child.
TEST_F(MainWindowAccess, WindowsAreCreatedOnceInOrder) {
    TFLoRa_Set_Access* lora = window->loRaAccessDialog();
    TFSNMPManagerAccess* snmp = window->snmpManagerAccessDialog();
    ASSERT_NE(lora, nullptr);
    ASSERT_NE(snmp, nullptr);
    const QObjectList children = window->children();
    EXPECT_LT(children.indexOf(window->parGenDialog()), children.indexOf(lora));
    EXPECT_LT(children.indexOf(window->bootDialog()), children.indexOf(lora));
    EXPECT_LT(children.indexOf(lora), children.indexOf(snmp));
    // The SNMP manager table is the last window created.
    QDialog* lastDialog = nullptr;
    for (QObject* child : children) {
        if (auto* dialog = qobject_cast<QDialog*>(child)) lastDialog = dialog;
    }
    EXPECT_EQ(lastDialog, snmp);
    EXPECT_TRUE(lora->isModal());
    EXPECT_TRUE(snmp->isModal());
}

// Clicking a step button opens its dialog modally and blocks until it closes. Each singleShot(0)
// callback therefore runs inside the dialog's own event loop, checks the dialog there and closes
// it with reject.
TEST_F(MainWindowAccess, StepButtonsOpenTheTablesModallyWithTheSharedRowBuffer) {
    bool snmpShown = false;
    QTimer::singleShot(0, [&] {
        TFSNMPManagerAccess* snmp = window->snmpManagerAccessDialog();
        snmpShown = snmp->isVisible() && QApplication::activeModalWidget() == snmp;
        EXPECT_EQ(snmp->table().cell(1, snmp_manager::Mnemonic), "Kessel");
        // Selecting a cell of row 1 makes that row the one copied. The copy fills the main
        // window's buffer with all 22 cells, Mnemonic being the last, at index 21.
        grid(*snmp, "ACG_SNMP")->selectCell(1, 2);
        snmp->Btn_CopyRowClick();
        snmp->reject();
    });
    QTest::mouseClick(button("Btn_SNMP_Manager_Access"), Qt::LeftButton);
    EXPECT_TRUE(snmpShown);
    ASSERT_EQ(window->rowBuffer().size(), 22);
    EXPECT_EQ(window->rowBuffer()[21], "Kessel");

    bool loraShown = false;
    QTimer::singleShot(0, [&] {
        TFLoRa_Set_Access* lora = window->loRaAccessDialog();
        loraShown = lora->isVisible() && QApplication::activeModalWidget() == lora;
        // The dialog takes its payload size, 51, from the project's ParGen.xml.
        EXPECT_EQ(lora->MaxPayloadSize, 51);
        EXPECT_EQ(tabs(*lora)->currentIndex(), 0);
        // The buffer holds the SNMP row, but nothing was copied in this window since it was shown.
        lora->Btn_PasteRowClick();
        lora->reject();
    });
    QTest::mouseClick(button("Btn_LoRaWAN_Access"), Qt::LeftButton);
    EXPECT_TRUE(loraShown);
    // Paste refuses because nothing was copied in this dialog; the refusal appears through the
    // fake platform's message box.
    EXPECT_EQ(fakes.messages.texts(), QStringList{"Error!!! Copy a valid row before Paste it"});
    // Closing with reject writes no LoRaWAN table file.
    EXPECT_FALSE(QFile::exists(program.file(ProjectFile::LoRaWAN_SetAccess)));
}

// Change_Language renews both dialogs' titles and grid headers from the string table; header
// section 5 is the OID column of the SNMP grid.
TEST_F(MainWindowAccess, LanguageChangeRenewsBothTables) {
    texts.applyLanguageText("STR1200 = LoRaWAN-Zugriff\nSTR6100 = SNMP-Zugriff\nSTR6113 = Objektkennung");
    window->Change_Language();
    EXPECT_EQ(window->loRaAccessDialog()->windowTitle(), "LoRaWAN-Zugriff");
    EXPECT_EQ(window->snmpManagerAccessDialog()->windowTitle(), "SNMP-Zugriff");
    EXPECT_EQ(grid(*window->snmpManagerAccessDialog(), "ACG_SNMP")
                  ->model()
                  ->headerData(5, Qt::Horizontal)
                  .toString(),
              "Objektkennung");
}
