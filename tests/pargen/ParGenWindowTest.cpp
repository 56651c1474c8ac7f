/*
 * Drives the ParGen editor window TFParGen through its widgets, found by object name. The tests
 * cover loading, saving on OK, the rule check with focus on the failing field, the layout
 * arithmetic when rows appear or disappear, key filters, tab order and the question before a
 * change is discarded. The fixture gives each test a temporary program folder with a configuration
 * named Cfg, and a RecordingMessages that records every message and answers questions with preset
 * values, so tests read what the user would be told. Tests call open(), which shows the window and
 * waits until it is active, so that simulated keys reach the focused control.
 */
#include <gtest/gtest.h>

#include "pargen/Printers.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <memory>

#include "pargen/ParGenRecord.h"
#include "pargen/ui/CollapsiblePanel.h"
#include "pargen/ui/UParGen.h"
#include "support/Fakes.h"
#include "support/Files.h"

using namespace quorvel;
using quorvel::test::readFile;

namespace {

// This is the first US915 rate exactly as the list holds it, with two spaces and a tab.
const QString kUS915Rate0 = QStringLiteral("0  -\tLoRa: SF10/125kHz 980 [bit/s]");
const QString kOTAA = QStringLiteral("Over-the-Air Activation [OTAA]");

// Sets or clears the immutable attribute of a folder; false when the system does not allow it.
bool setImmutable(const QString& folder, bool on) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    int flags = 0;
    // The current flags are read first so that only the immutable bit changes and every other flag
    // is written back as it was.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    // The descriptor is closed on every path once the open has succeeded.
    return ok;
}

class ParGenWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        texts.Fill_Default_Texts();
        // The Cfg folder is created and selected before the window is built, so the ParGen path
        // that path() returns lies in a folder that exists.
        setupFolders(program, dir.path());
        ASSERT_TRUE(QDir(program.projectsFolder).mkdir(QStringLiteral("Cfg")));
        program.setConfiguration(QStringLiteral("Cfg"));
        window = std::make_unique<TFParGen>(program, texts, messages);
    }

    [[nodiscard]] QString path() const { return program.file(ProjectFile::ParGen); }

    // The QFile closes at the end of the scope, so the data is on disk before the window reads it.
    void writeFile(const QByteArray& data) {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(data);
    }

    // Shows the window (which loads the file) and makes it the active window for key input.
    void open() {
        window->show();
        QApplication::setActiveWindow(window.get());
        // Without an active window, simulated keys and QApplication::focusWidget would not see the
        // window's fields.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    template <typename T>
    T* w(const char* name) {
        // The search covers the whole widget tree under the window. A missing name is reported
        // with that name, but the test goes on.
        T* widget = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QComboBox* combo(const char* name) { return w<QComboBox>(name); }
    QLineEdit* edit(const char* name) { return w<QLineEdit>(name); }
    QCheckBox* box(const char* name) { return w<QCheckBox>(name); }
    CollapsiblePanel* panel(const char* name) { return w<CollapsiblePanel>(name); }

    // Types each character into whichever widget has the focus at that moment.
    static void typeIntoFocus(const QString& text) {
        for (const QChar ch : text) {
            // The focus is looked up again for each character, because a typed dot can move it to
            // the next field.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            QTest::keyClick(focus, ch.toLatin1());
        }
    }

    // Vertical positions of every control of the LoRa panel below the band row.
    std::vector<int> loRaRowTops() {
        std::vector<int> tops;
        for (const char* name :
             {"L_LoRa_Network_Type", "CB_LoRa_Network_Type", "CB_LoRa_Adaptive_DataRate", "L_LoRa_DataRate",
              "CB_LoRa_DataRate", "L_LoRa_Transmission_Type", "CB_LoRa_Transmission_Type",
              "L_LoRa_Payload_Size", "E_LoRa_Payload_Size", "L_LoRa_JoinEUI", "E_LoRa_JoinEUI",
              "L_LoRa_Activation_Method", "CB_LoRa_Activation_Method", "L_LoRa_FPort", "CB_LoRa_FPort"}) {
            // These are positions inside the panel, so all rows of one layout can be compared.
            tops.push_back(w<QWidget>(name)->y());
        }
        return tops;
    }

    QTemporaryDir dir;
    Program program;
    StringTable texts;
    test::RecordingMessages messages;
    // The window is declared last, so it is destroyed before the objects passed to its constructor
    // and before the temporary folder.
    std::unique_ptr<TFParGen> window;
};

TEST_F(ParGenWindow, MissingFileOpensWithTheDefaults) {
    open();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(combo("CB_LoRa_RF_Band")->currentText(), "AS923");
    // Index 6 of the AS923 list is the default rate. Activation index 0 is ABP, so the
    // device-address row shows and the application-key row is hidden.
    EXPECT_EQ(combo("CB_LoRa_DataRate")->currentIndex(), 6);
    EXPECT_EQ(edit("E_LoRa_Payload_Size")->text(), "230");
    EXPECT_EQ(combo("CB_LoRa_Activation_Method")->currentIndex(), 0);
    EXPECT_EQ(window->values(), defaultParGenRecord());
    EXPECT_FALSE(box("CB_SNMP_Manager_GAT")->isChecked());
    EXPECT_FALSE(box("CB_EthConn_En_DHCP_WiFi")->isEnabled());
    EXPECT_TRUE(w<QWidget>("CB_LoRa_FrequencySubBand")->isHidden());
    EXPECT_TRUE(w<QWidget>("E_LoRa_Application_Key")->isHidden());
    EXPECT_FALSE(w<QWidget>("E_LoRa_Device_Address")->isHidden());
    EXPECT_FALSE(QFile::exists(path()));  // opening never writes
}

TEST_F(ParGenWindow, PartialOddCasedFileLoadsWhatItHolds) {
    // The unknown data rate "nothing" falls back to the band's first rate. The stored payload 5 is
    // recomputed to 11. IP2 and IP4 are missing and take their defaults, while the bad IP3 "x" is
    // shown unchanged.
    writeFile(
        "<Par_Gen><LoRa_RF_Band>us915</LoRa_RF_Band><LoRa_DataRate>nothing</LoRa_DataRate>"
        "<LoRa_Payload_Size>5</LoRa_Payload_Size><LoRa_Activation_Method>over-the-air activation "
        "[otaa]</LoRa_Activation_Method><LoRa_Application_Key>00aaff</LoRa_Application_Key>"
        "<SNMP_Manager_IP1>10</SNMP_Manager_IP1><SNMP_Manager_IP3>x</SNMP_Manager_IP3>"
        "<LoRa_Transmission_Type>Sometimes</LoRa_Transmission_Type></Par_Gen>");
    open();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(combo("CB_LoRa_RF_Band")->currentText(), "US915");
    EXPECT_EQ(combo("CB_LoRa_DataRate")->currentText(), kUS915Rate0);
    EXPECT_EQ(combo("CB_LoRa_DataRate")->count(), 11);
    EXPECT_EQ(edit("E_LoRa_Payload_Size")->text(), "11");
    EXPECT_EQ(combo("CB_LoRa_Activation_Method")->currentText(), kOTAA);
    // An unknown transmission type is shown as no selection.
    EXPECT_EQ(combo("CB_LoRa_Transmission_Type")->currentIndex(), -1);
    EXPECT_EQ(edit("E_LoRa_Application_Key")->text(), "00AAFF");
    const QStringList ip = {edit("E_SNMP_Manager_IP1")->text(), edit("E_SNMP_Manager_IP2")->text(),
                            edit("E_SNMP_Manager_IP3")->text(), edit("E_SNMP_Manager_IP4")->text()};
    EXPECT_EQ(ip, (QStringList{"10", "168", "x", "5"}));
    // The sub-band row stands directly under the band row.
    EXPECT_FALSE(w<QWidget>("CB_LoRa_FrequencySubBand")->isHidden());
    // The label sits 3 pixels lower than its list, the same offset the key rows use.
    EXPECT_EQ(w<QWidget>("L_LoRa_FrequencySubBand")->y(), combo("CB_LoRa_RF_Band")->y() + 28);
    EXPECT_EQ(w<QWidget>("CB_LoRa_FrequencySubBand")->y(), combo("CB_LoRa_RF_Band")->y() + 25);
    // The unknown transmission type blocks OK with its message; nothing is written.
    const QByteArray before = readFile(path());
    // The refused OK shows text 496, leaves the file byte for byte as it was, and keeps the window
    // open.
    window->Btn_OKClick();
    EXPECT_EQ(messages.last(), texts[496]);
    EXPECT_EQ(readFile(path()), before);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ParGenWindow, BrokenFileIsReportedAndReplacedOnlyOnOk) {
    const QByteArray broken = "<Par_Gen>\n<LoRa_RF_Band>EU868</LoRa_RF_Band>\n<Eth_Conn_DNS></Par_Gen>";
    writeFile(broken);
    open();
    // The unreadable file gives exactly one error message when the window opens.
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, "error");
    const QString message = messages.entries[0].text;
    EXPECT_TRUE(message.startsWith("This file could not be read:\n" + path() + ": line 3, column "))
        << message.toStdString();
    EXPECT_EQ(window->values(), defaultParGenRecord());  // nothing taken from the broken file

    // Cancel must not touch the broken file.
    window->Btn_CancelClick();
    EXPECT_EQ(window->result(), QDialog::Rejected);
    EXPECT_EQ(readFile(path()), broken);

    messages.clear();
    open();
    // OK writes the defaults, which load cleanly afterwards.
    window->Btn_OKClick();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(loadParGen(path()).status, xml::LoadStatus::Loaded);
    EXPECT_EQ(editorValues(loadParGen(path())), defaultParGenRecord());
    // The user's unreadable original survives the OK, once, named in the message.
    const QFileInfo file(path());
    // The suffix after ".unreadable-" is not fixed by the test, so the kept copy is found with a
    // wildcard.
    const QStringList kept = file.dir().entryList({file.fileName() + ".unreadable-*"}, QDir::Files);
    ASSERT_EQ(kept.size(), 1) << kept.join(' ').toStdString();
    const QString copy = file.dir().filePath(kept.front());
    EXPECT_EQ(readFile(copy), broken);
    // The message from the first opening already ends with the path of the copy made by the later
    // OK, so the copy's name is the one announced then.
    EXPECT_TRUE(message.endsWith("The original file is kept unchanged as:\n" + copy))
        << message.toStdString();
}

// Every field gets a non-default value, including a sub-band that AU915 hides, and a second window
// must read back exactly the same record.
TEST_F(ParGenWindow, SaveThenLoadReproducesEveryField) {
    open();
    ParGenRecord record;
    record.Eth_Conn_Device_Name = QStringLiteral("Gateway Nord – Halle 3 ß");
    record.Eth_Conn_DHCP_Cable = "1";
    record.Eth_Conn_DHCP_WiFi = "0";
    record.Eth_Conn_Enable_DNS = "1";
    record.Eth_Conn_Primary_DNS1 = "1";
    record.Eth_Conn_Primary_DNS2 = "1";
    record.Eth_Conn_Primary_DNS3 = "01";
    record.Eth_Conn_Primary_DNS4 = "1";
    record.Eth_Conn_Secondary_DNS1 = "9";
    record.Eth_Conn_Secondary_DNS2 = "9";
    record.Eth_Conn_Secondary_DNS3 = "9";
    record.Eth_Conn_Secondary_DNS4 = "9";
    record.LoRa_RF_Band = "AU915";
    record.LoRa_Network_Type = "Public";
    record.LoRa_Adaptive_DataRate = "1";
    record.LoRa_DataRate = QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]");
    record.LoRa_Transmission_Type = "Confirmed";
    record.LoRa_Payload_Size = "33";
    record.LoRa_Activation_Method = kOTAA;
    record.LoRa_Device_Address = "26011BDA";
    record.LoRa_JoinEUI = "70B3D57ED0000001";
    record.LoRa_Network_Session_Key = "000102030405060708090A0B0C0D0E0F";
    record.LoRa_Application_Session_Key = "F0E0D0C0B0A090807060504030201000";
    record.LoRa_Application_Key = "2B7E151628AED2A6ABF7158809CF4F3C";
    record.LoRa_FPort = "Variable";
    record.LoRa_Frequency_SubBand = "2";  // hidden for this band, still kept
    record.SNMP_Manager_IP1 = "10";
    record.SNMP_Manager_IP2 = "0";
    record.SNMP_Manager_IP3 = "0";
    record.SNMP_Manager_IP4 = "77";
    record.SNMP_Manager_SM1 = "255";
    record.SNMP_Manager_SM2 = "0";
    record.SNMP_Manager_SM3 = "0";
    record.SNMP_Manager_SM4 = "0";
    record.SNMP_Manager_GAT1 = "10";
    record.SNMP_Manager_GAT2 = "0";
    record.SNMP_Manager_GAT3 = "0";
    record.SNMP_Manager_GAT4 = "1";
    record.SNMP_Manager_EN_GAT = "1";
    record.SNMP_Manager_Name_of_Station = QStringLiteral("überwachung-ü");
    window->setValues(record);
    ASSERT_EQ(window->values(), record);
    window->Btn_OKClick();
    // On a refused OK, the last message is printed to show why.
    ASSERT_EQ(window->result(), QDialog::Accepted) << messages.last().toStdString();

    TFParGen again(program, texts, messages);
    // FormShow alone loads the file into the second window, which is never shown.
    again.FormShow();
    EXPECT_EQ(again.values(), record);
    EXPECT_TRUE(messages.entries.empty());
}

// OK without changes must write exactly what saveParGen writes for the loaded record. The only
// difference is the payload, which is recomputed from 7 to 115 for EU868 rate 3, while gateway
// octet 300 passes because the gateway box is clear.
TEST_F(ParGenWindow, OkWithoutChangesRewritesTheSameFileWithTheRecomputedPayload) {
    ParGenRecord record = defaultParGenRecord();
    record.LoRa_RF_Band = "EU868";
    record.LoRa_DataRate = QStringLiteral("3 -\tLoRa: SF9/125kHz 1760 [bit/s]");
    record.LoRa_Payload_Size = "7";  // stale: the maximum is 115
    record.Eth_Conn_Device_Name = QStringLiteral("host");
    record.SNMP_Manager_GAT3 = "300";  // gateway box clear: not checked, kept as it is
    ASSERT_EQ(saveParGen(record, path()), std::nullopt);

    open();
    window->Btn_OKClick();
    ASSERT_EQ(window->result(), QDialog::Accepted) << messages.last().toStdString();
    const QByteArray written = readFile(path());
    record.LoRa_Payload_Size = "115";
    QTemporaryDir other;
    const QString expectedPath = other.filePath(QStringLiteral("ParGen.xml"));
    // The expected bytes come from saveParGen in another folder, so the test does not spell out
    // the XML.
    ASSERT_EQ(saveParGen(record, expectedPath), std::nullopt);
    EXPECT_EQ(written, readFile(expectedPath));
}

TEST_F(ParGenWindow, FailedSaveShowsTheReasonKeepsTheOldFileAndStaysOpen) {
    ASSERT_EQ(saveParGen(defaultParGenRecord(), path()), std::nullopt);
    const QByteArray before = readFile(path());
    open();
    edit("E_EthConn_Device_Name")->setText(QStringLiteral("another-host"));

    // An immutable folder refuses new files, even to root: the atomic write cannot start.
    if (!setImmutable(program.configurationFolder, true)) {
        GTEST_SKIP() << "this file system cannot make a folder immutable";
    }
    window->Btn_OKClick();
    // The flag is cleared right after OK so that the temporary folder can still be deleted if a
    // check below fails.
    setImmutable(program.configurationFolder, false);

    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, "error");
    // The message is the path followed by the system's error text.
    EXPECT_EQ(messages.entries[0].text, path() + QStringLiteral(": Operation not permitted"));
    EXPECT_EQ(readFile(path()), before);
    EXPECT_TRUE(window->isVisible());
    // The refused write leaves no temporary or partial file in the folder.
    EXPECT_EQ(QDir(program.configurationFolder).entryList(QDir::Files), QStringList{"ParGen.xml"});

    // Once the folder takes files again the same OK succeeds.
    messages.clear();
    // The same window keeps its edit, and a second OK succeeds.
    window->Btn_OKClick();
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_TRUE(readFile(path()).contains("another-host"));
}

TEST_F(ParGenWindow, BandSwitchMovesRowsBy28AndResizesThePanel) {
    open();
    combo("CB_LoRa_RF_Band")->setCurrentText("EU868");
    const std::vector<int> euTops = loRaRowTops();
    const int euHeight = panel("CP_LoRa")->height();
    const int euSnmpTop = panel("CP_SNMP_Manager")->y();
    EXPECT_EQ(w<QWidget>("L_LoRa_Network_Type")->y(), combo("CB_LoRa_RF_Band")->y() + 28);
    // A panel's height is the bottom of its last control plus a 12-pixel margin plus its header.
    EXPECT_EQ(euHeight, combo("CB_LoRa_FPort")->y() + combo("CB_LoRa_FPort")->height() + 12 +
                            panel("CP_LoRa")->headerHeight());

    for (const char* band : {"US915", "US915-Hybrid"}) {
        combo("CB_LoRa_RF_Band")->setCurrentText(QString::fromLatin1(band));
        const std::vector<int> usTops = loRaRowTops();
        for (std::size_t i = 0; i < usTops.size(); ++i)
            EXPECT_EQ(usTops[i], euTops[i] + 28) << band << " row " << i;
        EXPECT_FALSE(w<QWidget>("L_LoRa_FrequencySubBand")->isHidden());
        EXPECT_EQ(panel("CP_LoRa")->height(), euHeight + 28) << band;
        EXPECT_EQ(panel("CP_SNMP_Manager")->y(), euSnmpTop + 28) << band;  // the stack stays closed
    }
    combo("CB_LoRa_RF_Band")->setCurrentText("EU868");
    // Going back to EU868 restores the exact positions, so the shift is undone and does not pile
    // up.
    EXPECT_EQ(loRaRowTops(), euTops);
    EXPECT_TRUE(w<QWidget>("L_LoRa_FrequencySubBand")->isHidden());
    EXPECT_TRUE(w<QWidget>("CB_LoRa_FrequencySubBand")->isHidden());
    EXPECT_EQ(panel("CP_LoRa")->height(), euHeight);
}

TEST_F(ParGenWindow, ActivationSwitchLeavesOneKeyRowAndMovesThePortUp56) {
    open();
    const int portTop = combo("CB_LoRa_FPort")->y();
    const int height = panel("CP_LoRa")->height();
    const int deviceAddressTop = w<QWidget>("L_LoRa_Device_Address")->y();
    // Index 1 is OTAA. It hides the three ABP key rows and shows the one application-key row in
    // the place of the device-address row: three rows out and one in is two rows of 28 pixels,
    // hence 56.
    combo("CB_LoRa_Activation_Method")->setCurrentIndex(1);
    for (const char* hidden :
         {"L_LoRa_Device_Address", "E_LoRa_Device_Address", "L_LoRa_Network_Session_Key",
          "E_LoRa_Network_Session_Key", "L_LoRa_Application_Session_Key", "E_LoRa_Application_Session_Key"}) {
        EXPECT_TRUE(w<QWidget>(hidden)->isHidden()) << hidden;
    }
    EXPECT_FALSE(w<QWidget>("E_LoRa_Application_Key")->isHidden());
    EXPECT_EQ(w<QWidget>("L_LoRa_Application_Key")->y(), deviceAddressTop);
    // The edit stands 3 pixels above its label, as in every row.
    EXPECT_EQ(w<QWidget>("E_LoRa_Application_Key")->y(), deviceAddressTop - 3);
    EXPECT_EQ(combo("CB_LoRa_FPort")->y(), portTop - 56);
    EXPECT_EQ(panel("CP_LoRa")->height(), height - 56);
    combo("CB_LoRa_Activation_Method")->setCurrentIndex(0);
    EXPECT_EQ(combo("CB_LoRa_FPort")->y(), portTop);
    EXPECT_TRUE(w<QWidget>("E_LoRa_Application_Key")->isHidden());
}

TEST_F(ParGenWindow, BandChangeResetsTheDataRateAndThePayloadFollows) {
    open();
    const struct {
        const char* band;
        int rateIndex;  // -1: leave the reset item
        QString rate;
        const char* payload;
    } steps[] = {
        {"AU915", -1, QStringLiteral("0  - LoRa: SF12/125kHz 250 [bit/s]"), "51"},
        {nullptr, 7, QStringLiteral("8  - LoRa: SF12/500kHz 980 [bit/s]"), "33"},
        {nullptr, 8, QStringLiteral("9  - LoRa: SF11/500kHz 1760 [bit/s]"), "109"},
        {"US915", -1, kUS915Rate0, "11"},
        {nullptr, 3, QStringLiteral("3  -\tLoRa: SF7/125kHz 5470 [bit/s]"), "242"},
        {"US915-Hybrid", -1, QStringLiteral("0  - LoRa: SF10/125kHz 980 [bit/s]"), "11"},
        {"AS923", -1, QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]"), "59"},
    };
    // A null band keeps the current band and only picks a rate. A band change resets the rate to
    // the band's first, and the payload follows band and rate: AU915 gives 51, 33 and 109 for
    // rates 0, 7 and 8.
    for (const auto& step : steps) {
        if (step.band) combo("CB_LoRa_RF_Band")->setCurrentText(QString::fromLatin1(step.band));
        if (step.rateIndex >= 0) combo("CB_LoRa_DataRate")->setCurrentIndex(step.rateIndex);
        EXPECT_EQ(combo("CB_LoRa_DataRate")->currentText(), step.rate);
        EXPECT_EQ(edit("E_LoRa_Payload_Size")->text(), QString::fromLatin1(step.payload));
    }
    // The list shows a tab as a blank; the item keeps it.
    QComboBox* rates = combo("CB_LoRa_DataRate");
    // The delegate shows the tab as a blank while itemText keeps it, so the value saved is the
    // list's own text.
    const auto* delegate = qobject_cast<QStyledItemDelegate*>(rates->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    EXPECT_EQ(delegate->displayText(rates->itemData(0, Qt::DisplayRole), QLocale()),
              QStringLiteral("0 - LoRa: SF12/125kHz 250 [bit/s]"));
    EXPECT_EQ(rates->itemText(0), QStringLiteral("0\t- LoRa: SF12/125kHz 250 [bit/s]"));
}

TEST_F(ParGenWindow, OctetDotJumpsAlongTheChains) {
    open();
    // IP2 is preset to 999 to show that the text selected by the jump is replaced.
    edit("E_SNMP_Manager_IP2")->setText("999");
    edit("E_SNMP_Manager_IP1")->clear();
    edit("E_SNMP_Manager_IP1")->setFocus();
    // Each dot moves to the next octet, and after address 4 the dot runs on into mask 1. The
    // second address "0" lands in SM3 and the last "0" in SM4.
    typeIntoFocus(QStringLiteral("192.168.0.7.255.255.0.0"));
    const QStringList ip = {edit("E_SNMP_Manager_IP1")->text(), edit("E_SNMP_Manager_IP2")->text(),
                            edit("E_SNMP_Manager_IP3")->text(), edit("E_SNMP_Manager_IP4")->text(),
                            edit("E_SNMP_Manager_SM1")->text(), edit("E_SNMP_Manager_SM4")->text()};
    // The jump selects the target's text, so "168" replaced "999"; address 4 runs on into the mask.
    EXPECT_EQ(ip, (QStringList{"192", "168", "0", "7", "255", "0"}));

    const struct {
        const char* from;
        const char* focusAfterDot;
    } jumps[] = {{"E_EthConn_Pri_DNS_IP4", "E_EthConn_Sec_DNS_IP1"},
                 {"E_EthConn_Sec_DNS_IP4", "E_EthConn_Sec_DNS_IP4"},
                 {"E_SNMP_Manager_SM4", "E_SNMP_Manager_GAT1"},
                 {"E_SNMP_Manager_GAT4", "E_SNMP_Manager_GAT4"}};
    // The last octet of a chain either passes to the next chain (primary DNS to secondary DNS,
    // mask to gateway) or keeps the focus at the end of a chain. In every case the dot is
    // swallowed.
    for (const auto& jump : jumps) {
        QLineEdit* from = edit(jump.from);
        from->setFocus();
        const QString before = from->text();
        typeIntoFocus(QStringLiteral("."));
        EXPECT_EQ(QApplication::focusWidget(), w<QWidget>(jump.focusAfterDot)) << jump.from;
        EXPECT_EQ(from->text(), before) << jump.from;  // the dot is never entered
    }
    // Letters pass: the check catches them.
    edit("E_SNMP_Manager_GAT4")->selectAll();
    typeIntoFocus(QStringLiteral("1x"));
    EXPECT_EQ(edit("E_SNMP_Manager_GAT4")->text(), "1x");

    // A next field that cannot take the focus leaves it where it is; the dot is still dropped.
    edit("E_EthConn_Sec_DNS_IP1")->setEnabled(false);
    edit("E_EthConn_Pri_DNS_IP4")->setFocus();
    typeIntoFocus(QStringLiteral("."));
    EXPECT_EQ(QApplication::focusWidget(), edit("E_EthConn_Pri_DNS_IP4"));
    // Primary DNS octet 4 keeps its default of "8" without the dot.
    EXPECT_EQ(edit("E_EthConn_Pri_DNS_IP4")->text(), "8");
}

TEST_F(ParGenWindow, HexEditsTakeHexDigitsInUpperCaseUpToTheirLength) {
    open();
    const struct {
        const char* name;
        const char* typed;
        const char* shown;
    } cases[] = {
        {"E_LoRa_Device_Address", "0a1b2c3d4e5f", "0A1B2C3D"},
        {"E_LoRa_JoinEUI", "xyz-fG9.", "F9"},
        {"E_LoRa_Network_Session_Key", "00112233445566778899aabbccddeeff00",
         "00112233445566778899AABBCCDDEEFF"},
        {"E_LoRa_Application_Session_Key", "ab cd", "AB CD"},
    };
    for (const auto& c : cases) {
        QLineEdit* hex = edit(c.name);
        hex->clear();
        hex->setFocus();
        typeIntoFocus(QString::fromLatin1(c.typed));
        // Non-hex characters are dropped and letters are upper-cased. The device address stops at
        // 8 characters and the session key at 32, while the space in the last case is let through.
        EXPECT_EQ(hex->text(), QString::fromLatin1(c.shown)) << c.name;
    }
    // OTAA shows the application-key row so that its edit can take the focus.
    combo("CB_LoRa_Activation_Method")->setCurrentIndex(1);
    QLineEdit* appKey = edit("E_LoRa_Application_Key");
    appKey->clear();
    appKey->setFocus();
    typeIntoFocus(QStringLiteral("gf"));
    EXPECT_EQ(appKey->text(), "F");
    QTest::keyClick(appKey, Qt::Key_Backspace);
    EXPECT_EQ(appKey->text(), "");
    // Delete removes the character after the cursor; the desktop sends it with the character
    // of code 127.
    typeIntoFocus(QStringLiteral("ab"));
    QTest::keyClick(appKey, Qt::Key_Home);
    // The Delete key comes with the text of code 0x7f, as the desktop sends it; the filter must
    // not treat that as a typed character.
    QTest::sendKeyEvent(QTest::Click, appKey, Qt::Key_Delete, QString(QChar(0x7f)), Qt::NoModifier);
    EXPECT_EQ(appKey->text(), "B");
    appKey->clear();
    // Pasted text is not filtered, but still shown in upper case.
    appKey->insert(QStringLiteral("zz1a"));
    EXPECT_EQ(appKey->text(), "ZZ1A");
    // The station name is kept in lower case and to 15 characters.
    QLineEdit* station = edit("E_SNMP_Manager_NameStation");
    station->clear();
    station->setFocus();
    typeIntoFocus(QStringLiteral("NODE-Main-Building-7"));
    // The station name keeps the first 15 characters in lower case: "NODE-Main-Building-7" becomes
    // "node-main-build".
    EXPECT_EQ(station->text(), "node-main-build");
}

// A loaded text longer than the edit's limit is shown whole. Typing at its end adds nothing, and
// one Backspace shortens it to 39 characters.
TEST_F(ParGenWindow, LoadedTextsOverTheirLimitStayWholeAndCanBeShortened) {
    const QString longName = QStringLiteral("a-device-name-of-forty-characters-length");
    ASSERT_EQ(longName.size(), 40);
    ParGenRecord record = defaultParGenRecord();
    record.Eth_Conn_Device_Name = longName;
    ASSERT_EQ(saveParGen(record, path()), std::nullopt);
    open();
    QLineEdit* name = edit("E_EthConn_Device_Name");
    EXPECT_EQ(name->text(), longName);
    name->setFocus();
    name->end(false);
    typeIntoFocus(QStringLiteral("x"));
    EXPECT_EQ(name->text(), longName);  // nothing added beyond the limit
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(name->text(), longName.left(39));
}

TEST_F(ParGenWindow, OkReportsOnlyTheFirstFailingRule) {
    open();
    box("CB_EthConn_Enable_DNS")->setChecked(true);
    edit("E_EthConn_Pri_DNS_IP1")->setText("999");
    // Index -1 empties the band selection.
    combo("CB_LoRa_RF_Band")->setCurrentIndex(-1);
    window->Btn_OKClick();
    // Two rules fail, and only the earlier DNS message is shown. Nothing is written while OK is
    // refused.
    EXPECT_EQ(messages.texts(), QStringList{texts[2925]});
    EXPECT_FALSE(QFile::exists(path()));

    const struct {
        std::function<void()> fix;
        QString next;
    } steps[] = {
        {[&] { edit("E_EthConn_Pri_DNS_IP1")->setText("8"); }, texts[493]},
        // An empty band has no data rates and no payload; choosing one fills both.
        {[&] { combo("CB_LoRa_RF_Band")->setCurrentIndex(2); }, {}},
        {[&] { edit("E_EthConn_Sec_DNS_IP3")->setText(""); }, texts[2931]},
        {[&] {
             box("CB_EthConn_Enable_DNS")->setChecked(false);
             combo("CB_LoRa_Network_Type")->setCurrentIndex(-1);
         },
         texts[494]},
        {[&] {
             combo("CB_LoRa_Network_Type")->setCurrentIndex(1);
             combo("CB_LoRa_Activation_Method")->setCurrentIndex(-1);
         },
         texts[499]},
    };
    for (const auto& step : steps) {
        messages.clear();
        step.fix();
        // A step without an expected message only applies its change: choosing a band refills the
        // rate and payload, and OK is not pressed.
        if (step.next.isEmpty()) continue;
        window->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{step.next});
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(ParGenWindow, DhcpDisablesTheOctetsWithoutSkippingTheirChecks) {
    open();
    const char* octets[] = {"E_SNMP_Manager_IP1",  "E_SNMP_Manager_IP2",  "E_SNMP_Manager_IP3",
                            "E_SNMP_Manager_IP4",  "E_SNMP_Manager_SM1",  "E_SNMP_Manager_SM2",
                            "E_SNMP_Manager_SM3",  "E_SNMP_Manager_SM4",  "E_SNMP_Manager_GAT1",
                            "E_SNMP_Manager_GAT2", "E_SNMP_Manager_GAT3", "E_SNMP_Manager_GAT4"};
    // A real mouse click on the indicator at (6, 9) goes the same way as a user's toggle. Cable
    // DHCP then disables the twelve SNMP octets, while the gateway box and the station name stay
    // usable.
    QTest::mouseClick(box("CB_EthConn_En_DHCP_Cable"), Qt::LeftButton, {}, QPoint(6, 9));
    ASSERT_TRUE(box("CB_EthConn_En_DHCP_Cable")->isChecked());
    for (const char* name : octets) EXPECT_FALSE(edit(name)->isEnabled()) << name;
    EXPECT_TRUE(box("CB_SNMP_Manager_GAT")->isEnabled());
    EXPECT_TRUE(edit("E_SNMP_Manager_NameStation")->isEnabled());
    // The DNS box does not disable the DNS octets.
    box("CB_EthConn_Enable_DNS")->setChecked(false);
    EXPECT_TRUE(edit("E_EthConn_Pri_DNS_IP1")->isEnabled());

    const struct {
        const char* name;
        bool gateway;
        int text;
    } cases[] = {{"E_SNMP_Manager_IP2", false, 2832},
                 {"E_SNMP_Manager_SM3", false, 2837},
                 {"E_SNMP_Manager_GAT1", true, 2839}};
    // Each disabled octet set to 256 is still reported on OK. The gateway octet is reported only
    // with the gateway box set, and restoring the old text keeps later cases failing on their own
    // octet.
    for (const auto& c : cases) {
        messages.clear();
        box("CB_SNMP_Manager_GAT")->setChecked(c.gateway);
        const QString old = edit(c.name)->text();
        edit(c.name)->setText("256");
        window->Btn_OKClick();
        EXPECT_EQ(messages.texts(), QStringList{texts[c.text]}) << c.name;
        edit(c.name)->setText(old);
    }
    EXPECT_FALSE(QFile::exists(path()));

    box("CB_EthConn_En_DHCP_Cable")->setChecked(false);
    // Clearing cable DHCP enables all twelve octets again.
    for (const char* name : octets) EXPECT_TRUE(edit(name)->isEnabled()) << name;
}

TEST_F(ParGenWindow, FixedWidthAndTheWheelScrollsTheGroup) {
    open();
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(window->height(), 700);
    // The width stays 460 whatever is asked, while the height follows. The buttons keep a fixed
    // distance from the bottom edge: 420 - 34 = 386.
    window->resize(700, 420);
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(window->height(), 420);
    const QPushButton* ok = w<QPushButton>("Btn_OK");
    EXPECT_EQ(ok->geometry(), QRect(217, 420 - 34, 110, 28));
    EXPECT_EQ(w<QPushButton>("Btn_Cancel")->geometry(), QRect(335, 420 - 34, 110, 28));

    auto* group = w<QScrollArea>("CPG");
    QScrollBar* bar = group->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);  // the stack is taller than the group now
    QComboBox* band = combo("CB_LoRa_RF_Band");
    const int bandIndex = band->currentIndex();
    // Sends a vertical wheel event to the centre of a widget; -120 is one notch down.
    auto wheel = [](QWidget* target, int delta) {
        const QPoint local = target->rect().center();
        QWheelEvent event(QPointF(local), QPointF(target->mapToGlobal(local)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    };
    bar->setValue(0);
    wheel(band, -120);
    // The wheel over a list does not change its item and scrolls the group instead, by one single
    // step times the wheel's line count, capped at the bar's maximum.
    EXPECT_EQ(band->currentIndex(), bandIndex);  // the list under the mouse keeps its item
    const int step = bar->singleStep() * QApplication::wheelScrollLines();
    EXPECT_EQ(bar->value(), std::min(step, bar->maximum()));
    wheel(group->viewport(), 120);
    EXPECT_EQ(bar->value(), 0);
    // Over the title strip the wheel does nothing to the group.
    wheel(w<QWidget>("L_SW_Desc"), -120);
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(ParGenWindow, PanelsStackInOrderAndFold) {
    open();
    CollapsiblePanel* eth = panel("CP_Ethernet_Connection");
    CollapsiblePanel* lora = panel("CP_LoRa");
    CollapsiblePanel* snmp = panel("CP_SNMP_Manager");
    // The panels stand one on another from the top, with no gaps.
    EXPECT_EQ(eth->y(), 0);
    EXPECT_EQ(lora->y(), eth->y() + eth->height());
    EXPECT_EQ(snmp->y(), lora->y() + lora->height());
    EXPECT_EQ(eth->title(), "1. Ethernet Connection");
    EXPECT_EQ(lora->title(), "2. LoRaWAN");
    EXPECT_EQ(snmp->title(), "3. SNMP Manager");
    EXPECT_EQ(eth->height(), edit("E_EthConn_Sec_DNS_IP4")->y() + edit("E_EthConn_Sec_DNS_IP4")->height() +
                                 12 + eth->headerHeight());
    EXPECT_EQ(snmp->height(), edit("E_SNMP_Manager_NameStation")->y() + 22 + 12 + snmp->headerHeight());

    const int loraTop = lora->y();
    const int ethHeight = eth->height();
    QTest::mouseClick(w<QWidget>("CP_Ethernet_Connection_Header"), Qt::LeftButton);
    EXPECT_TRUE(eth->isCollapsed());
    // A folded panel keeps only its header, so the next panel moves up by the Ethernet panel's
    // height minus its header.
    EXPECT_EQ(lora->y(), loraTop - ethHeight + eth->headerHeight());
    QTest::mouseClick(w<QWidget>("CP_Ethernet_Connection_Header"), Qt::LeftButton);
    EXPECT_EQ(lora->y(), loraTop);
}

TEST_F(ParGenWindow, LanguageChangeUpdatesTextsButNotPanelTitles) {
    // Replaces four table texts. Set_Lang applies them to the title, labels and tooltips, while
    // panel titles and the code label stay as they are.
    texts.applyLanguageText(QStringLiteral(
        "STR400 = Comunicazione\nSTR407 = Banda RF\nSTR408 = Scegli la banda\nSTR2906 = Rete\n"));
    window->Set_Lang();
    EXPECT_EQ(window->windowTitle(), "Comunicazione");
    EXPECT_EQ(w<QLabel>("L_LoRa_RF_Band")->text(), "Banda RF");
    EXPECT_EQ(combo("CB_LoRa_RF_Band")->toolTip(), "Scegli la banda");
    EXPECT_EQ(panel("CP_Ethernet_Connection")->title(), "1. Ethernet Connection");
    EXPECT_EQ(w<QLabel>("L_SW_Code")->text(), "QX58R27");
}

TEST_F(ParGenWindow, TabOrderFollowsThePanels) {
    open();
    // US915 makes the sub-band list visible, so it is in the Tab sequence between the port list
    // and the SNMP panel.
    combo("CB_LoRa_RF_Band")->setCurrentText("US915");
    const char* chain[] = {"CB_LoRa_FPort",       "CB_LoRa_FrequencySubBand",
                           "CB_SNMP_Manager_GAT", "E_SNMP_Manager_NameStation",
                           "E_SNMP_Manager_GAT1", "E_SNMP_Manager_GAT2",
                           "E_SNMP_Manager_GAT3", "E_SNMP_Manager_GAT4",
                           "E_SNMP_Manager_SM4",  "E_SNMP_Manager_SM3",
                           "E_SNMP_Manager_SM2",  "E_SNMP_Manager_SM1",
                           "E_SNMP_Manager_IP1"};
    // The SNMP octets are reached gateway 1 to 4, then mask 4 down to 1, then address 1.
    w<QWidget>(chain[0])->setFocus();
    for (std::size_t i = 1; i < std::size(chain); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(chain[i]));
    }
}

TEST_F(ParGenWindow, TabOrderHoldsEveryFieldAndButtonOnceInItsPlace) {
    const char* const order[] = {
        // Ethernet connection
        "E_EthConn_Device_Name", "CB_EthConn_En_DHCP_Cable", "CB_EthConn_En_DHCP_WiFi",
        "CB_EthConn_Enable_DNS", "E_EthConn_Pri_DNS_IP1", "E_EthConn_Pri_DNS_IP2", "E_EthConn_Pri_DNS_IP3",
        "E_EthConn_Pri_DNS_IP4", "E_EthConn_Sec_DNS_IP1", "E_EthConn_Sec_DNS_IP2", "E_EthConn_Sec_DNS_IP3",
        "E_EthConn_Sec_DNS_IP4",
        // LoRaWAN: display order, the sub-band list last
        "CB_LoRa_RF_Band", "CB_LoRa_Network_Type", "CB_LoRa_Adaptive_DataRate", "CB_LoRa_DataRate",
        "CB_LoRa_Transmission_Type", "E_LoRa_Payload_Size", "E_LoRa_JoinEUI", "CB_LoRa_Activation_Method",
        "E_LoRa_Device_Address", "E_LoRa_Network_Session_Key", "E_LoRa_Application_Session_Key",
        "E_LoRa_Application_Key", "CB_LoRa_FPort", "CB_LoRa_FrequencySubBand",
        // SNMP manager, then the buttons
        "CB_SNMP_Manager_GAT", "E_SNMP_Manager_NameStation", "E_SNMP_Manager_GAT1", "E_SNMP_Manager_GAT2",
        "E_SNMP_Manager_GAT3", "E_SNMP_Manager_GAT4", "E_SNMP_Manager_SM4", "E_SNMP_Manager_SM3",
        "E_SNMP_Manager_SM2", "E_SNMP_Manager_SM1", "E_SNMP_Manager_IP1", "E_SNMP_Manager_IP2",
        "E_SNMP_Manager_IP3", "E_SNMP_Manager_IP4", "Btn_OK", "Btn_Cancel"};
    QStringList expected;
    for (const char* name : order) expected.push_back(QString::fromLatin1(name));
    // The focus chain from the first field, hidden rows included, without the controls Tab skips.
    QStringList chain;
    QWidget* widget = w<QWidget>("E_EthConn_Device_Name");
    // nextInFocusChain also walks hidden and disabled widgets. Only widgets whose focus policy
    // includes Tab are kept, and the chain is circular, so the loop stops at 200 steps or once
    // enough names are collected.
    for (int step = 0; step < 200 && chain.size() < expected.size(); ++step) {
        if (widget->focusPolicy() & Qt::TabFocus) chain.push_back(widget->objectName());
        widget = widget->nextInFocusChain();
    }
    EXPECT_EQ(chain, expected);
}

// Every way of leaving without OK: the Cancel button, Escape and the close box.
struct LeaveWay {
    const char* name;
    std::function<void(TFParGen&)> leave;
};

TEST_F(ParGenWindow, LeavingAfterAChangeAsksBeforeDiscarding) {
    const LeaveWay ways[] = {
        {"Cancel",
         [](TFParGen& w) { QTest::mouseClick(w.findChild<QPushButton*>("Btn_Cancel"), Qt::LeftButton); }},
        {"Escape",
         [](TFParGen& w) {
             // Escape goes to the focused control, or to the window itself when nothing has the
             // focus.
             QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Escape);
         }},
        {"close box", [](TFParGen& w) { w.close(); }},
    };
    for (const LeaveWay& way : ways) {
        SCOPED_TRACE(way.name);
        // Without a change: closes as it always did, nothing asked. A field typed into and
        // typed back to its value is no change either.
        messages.clear();
        open();
        edit("E_EthConn_Device_Name")->setFocus();
        // Typing a character and deleting it leaves the value as loaded, so leaving asks nothing
        // and the result is Rejected.
        QTest::keyClicks(edit("E_EthConn_Device_Name"), "x");
        QTest::keyClick(edit("E_EthConn_Device_Name"), Qt::Key_Backspace);
        way.leave(*window);
        EXPECT_TRUE(messages.entries.empty());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->result(), QDialog::Rejected);

        // A change, No: back in the editor with the change kept.
        open();
        edit("E_EthConn_Device_Name")->setFocus();
        QTest::keyClicks(edit("E_EthConn_Device_Name"), "gw");
        // The preset answer is No, so the window stays open with the edit kept.
        messages.answers = {false};
        way.leave(*window);
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].kind, "question");
        EXPECT_EQ(messages.last(), texts[6202]);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(edit("E_EthConn_Device_Name")->text().endsWith("gw"));

        // Yes: closed, nothing saved; the next opening shows the file again.
        messages.clear();
        // Yes closes without saving, so the file still does not exist.
        messages.answers = {true};
        way.leave(*window);
        EXPECT_EQ(messages.texts(), QStringList{texts[6202]});
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(QFile::exists(path()));
    }
    // A change made by a reaction (a new band) counts as well.
    messages.clear();
    open();
    // The band change also resets the rate and payload, and this counts as a change even though no
    // key was typed.
    combo("CB_LoRa_RF_Band")->setCurrentText("EU868");
    messages.answers = {true};
    window->reject();
    EXPECT_EQ(messages.texts(), QStringList{texts[6202]});
}

// A refused OK unfolds the panel of the failing field, scrolls the field into view, gives it the
// focus and, for a line edit, selects its text.
TEST_F(ParGenWindow, RefusedOkTakesTheUserToTheFailingField) {
    open();
    const struct {
        const char* name;
        std::function<void()> spoil;
        const char* field;
        const char* panel;
    } cases[] = {
        {"dns octet",
         [&] {
             box("CB_EthConn_Enable_DNS")->setChecked(true);
             edit("E_EthConn_Sec_DNS_IP3")->setText("300");
         },
         "E_EthConn_Sec_DNS_IP3", "CP_Ethernet_Connection"},
        {"empty list", [&] { combo("CB_LoRa_Transmission_Type")->setCurrentIndex(-1); },
         "CB_LoRa_Transmission_Type", "CP_LoRa"},
        {"gateway octet at the bottom of a folded panel",
         [&] {
             box("CB_SNMP_Manager_GAT")->setChecked(true);
             edit("E_SNMP_Manager_GAT4")->setText("x");
             panel("CP_SNMP_Manager")->setCollapsed(true);
         },
         "E_SNMP_Manager_GAT4", "CP_SNMP_Manager"},
    };
    auto* group = w<QScrollArea>("CPG");
    // At 300 pixels the stack does not fit, so the failing field has to be scrolled to.
    window->resize(460, 300);  // too low for the whole stack: the field must be scrolled to
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        // Each case hides the window and opens it again, starting from the top of the group.
        window->hide();
        open();
        // The focus is put on OK first, so landing on the field proves the window moved it.
        w<QWidget>("Btn_OK")->setFocus();
        c.spoil();
        QTest::mouseClick(w<QPushButton>("Btn_OK"), Qt::LeftButton);
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].kind, "error");
        QWidget* field = w<QWidget>(c.field);
        EXPECT_EQ(QApplication::focusWidget(), field);
        EXPECT_FALSE(panel(c.panel)->isCollapsed());
        // The field lies inside the visible part of the group.
        const QRect shown(field->mapTo(group->viewport(), QPoint(0, 0)), field->size());
        EXPECT_TRUE(group->viewport()->rect().contains(shown)) << shown.y();
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            EXPECT_EQ(line->selectedText(), line->text());
        }
        EXPECT_TRUE(window->isVisible());
    }
}

TEST_F(ParGenWindow, SpringsBackTo460WhenAWindowManagerResizesIt) {
    open();
    // A window manager that ignores the fixed width changes the native window directly.
    window->windowHandle()->resize(720, 500);
    // The native resize only arrives through the event queue.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(window->height(), 500);  // the height follows the user
    // The group and buttons follow the new height, while the width springs back to 460.
    EXPECT_EQ(w<QWidget>("CPG")->geometry(), QRect(0, 69, 460, 500 - 69 - 40));
    EXPECT_EQ(w<QPushButton>("Btn_Cancel")->geometry(), QRect(335, 500 - 34, 110, 28));
    window->windowHandle()->resize(300, 640);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->width(), 460);
    EXPECT_EQ(window->height(), 640);
}

TEST_F(ParGenWindow, EveryShowingOpensScrolledToTheTop) {
    window->resize(460, 300);
    QScrollBar* bar = w<QScrollArea>("CPG")->verticalScrollBar();
    // Each showing starts at the top even though the bar was left at its maximum by the showing
    // before.
    for (int showing = 0; showing < 2; ++showing) {
        open();
        EXPECT_EQ(bar->value(), 0) << "showing " << showing;
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        window->reject();
    }
}

}  // namespace
