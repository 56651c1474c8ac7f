// The whole device update through the main window's real widgets: a configuration with its
// three files, step 5, the banks on disk, the dialog, 127.0.0.1, the job file and a stand-in
// updater started; and the refusals that stop the step before the dialog opens.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "UpdateTestSupport.h"
#include "app/UQuorveleFirmWare.h"
#include "base/Xml.h"
#include "platform/IcmpEcho.h"
#include "platform/PosixLauncher.h"
#include "shell/Settings.h"
#include "support/Fakes.h"
#include "update/ui/UBoot.h"

namespace quorvel {
namespace {

class UpdatePathTest : public testing::Test {
protected:
    void SetUp() override { prepare(); }
    void TearDown() override { qunsetenv("QUORVEL_HOME"); }

    // A fresh program folder holding the example configuration, remembered as the active one
    // with the device address 127.0.0.1.
    void prepare() {
        window.reset();
        homeDir.emplace();
        qputenv("QUORVEL_HOME", home().path().toUtf8());
        configuration = home().filePath(QStringLiteral("PROJECTS/Example"));
        ASSERT_TRUE(QDir().mkpath(configuration + QStringLiteral("/bin")));
        for (const char* file : {"ParGen.xml", "LoRaWAN_SetAccess.xml", "SNMP_Manager.xml"}) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(QUORVEL_EXAMPLES "/Example/") + QString::fromLatin1(file),
                                    configuration + u'/' + QString::fromLatin1(file)));
        }
        QFile settings(home().filePath(QStringLiteral("Quorvel.xml")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(
            "<Conf_Settings><lastproj><projectname>Example</projectname></lastproj>"
            "<lastipadd><ipaddress>127.0.0.1</ipaddress></lastipadd></Conf_Settings>");
    }
    [[nodiscard]] const QTemporaryDir& home() const { return *homeDir; }

    void start() {
        window = std::make_unique<TFQuorveleFirmWare>(program, texts, platform);
        ASSERT_EQ(program.configurationName, QStringLiteral("Example"));
    }
    // Presses step 5; `inDialog` runs once the update dialog is up, then the dialog is closed.
    // Returns whether the dialog opened.
    bool pressStep5(const std::function<void(TFBoot&)>& inDialog = {}) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            TFBoot* boot = window->bootDialog();
            if (!boot->isVisible()) return;
            opened = true;
            if (inDialog) inDialog(*boot);
            QTest::mouseClick(boot->findChild<QPushButton*>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
        });
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("Btn_CreateBin")), Qt::LeftButton);
        QCoreApplication::processEvents();  // lets the timer run when no dialog opened
        return opened;
    }
    [[nodiscard]] QString bank(int n) const {
        return configuration + QStringLiteral("/bin/bank%1.bin").arg(n);
    }

    std::optional<QTemporaryDir> homeDir;
    QString configuration;
    test::RecordingMessages messages;
    test::RecordingBrowser browser;
    test::FakeHttp http;
    IcmpEcho echo;
    PosixLauncher launcher{[] { QCoreApplication::processEvents(); }};
    Platform platform{messages, browser, http, echo, launcher};
    Program program;
    StringTable texts;
    std::unique_ptr<TFQuorveleFirmWare> window;
};

TEST_F(UpdatePathTest, FromConfigurationToTheUpdater) {
    const QString record = home().filePath(QStringLiteral("updater-ran.txt"));
    test::writeScript(
        home().filePath(QStringLiteral("Ethernet_Update")),
        QStringLiteral("cat \"$(dirname \"$0\")/Ethernet_Update.xml\" > '%1'\n").arg(record).toUtf8());
    start();
    const bool opened = pressStep5([&](TFBoot& boot) {
        // The banks are on disk before the dialog shows; the remembered address is filled in.
        EXPECT_EQ(QFileInfo(bank(1)).size(), 2048);
        EXPECT_EQ(QFileInfo(bank(2)).size(), 73728);
        EXPECT_EQ(boot.addressText(), QStringLiteral("127.0.0.1"));
        EXPECT_EQ(boot.focusWidget(), boot.findChild<QLineEdit*>(QStringLiteral("E_IP1")));
        boot.findChild<QComboBox*>(QStringLiteral("CB_Update_Options"))->setCurrentIndex(0);
        QTest::mouseClick(boot.findChild<QPushButton*>(QStringLiteral("Btn_Update")), Qt::LeftButton);
    });
    ASSERT_TRUE(opened);
    // No firmware image in MASTER: asked first (Yes), then told how the updater ended.
    const QString firmware = QDir::toNativeSeparators(home().filePath(QStringLiteral("MASTER/Sim58R27.sim")));
    ASSERT_EQ(messages.entries.size(), 2u) << messages.last().toStdString();
    EXPECT_EQ(messages.entries[0].kind, QStringLiteral("question"));
    EXPECT_EQ(messages.entries[0].text, texts[6207].arg(firmware));
    EXPECT_EQ(messages.entries[1].kind, QStringLiteral("information"));
    EXPECT_EQ(messages.entries[1].text, texts[6209].arg(0));
    const QByteArray job = test::readFile(home().filePath(QStringLiteral("Ethernet_Update.xml")));
    ASSERT_FALSE(job.isEmpty());
    EXPECT_EQ(test::readFile(record), job) << "the stand-in updater ran and found the job";
    xml::Document parsed;
    ASSERT_EQ(parsed.loadText(job, QStringLiteral("job")), xml::LoadStatus::Loaded);
    EXPECT_EQ(xml::childText(parsed.root(), "IP_Address_Dev"), QStringLiteral("127.0.0.1"));
    QStringList files;
    for (const pugi::xml_node op : xml::elements(xml::childElement(parsed.root(), "Operations"))) {
        files << xml::childText(op, "Ope_FileName").value_or(QString());
    }
    EXPECT_EQ(files,
              (QStringList{QDir::toNativeSeparators(home().filePath(QStringLiteral("MASTER/Sim58R27.sim"))),
                           QDir::toNativeSeparators(bank(1)), QDir::toNativeSeparators(bank(2))}));
    EXPECT_EQ(program.lastIpAddress, QStringLiteral("127.0.0.1"));
}

TEST_F(UpdatePathTest, RefusalsStopBeforeTheDialog) {
    const struct {
        const char* name;
        std::function<void(const QString& configuration)> spoil;
        QString message;  // expected message, or a part of it (file name)
        QString start;    // how the message starts, when that matters
    } cases[] = {
        {"payload check",
         [](const QString& c) {
             QFile f(c + QStringLiteral("/LoRaWAN_SetAccess.xml"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             // 221 bytes in one uplink, above the payload size 222 minus 2.
             f.write(
                 "<LoRaWAN_Set_Access><LoRaWAN_Uplink><row Enable=\"Y\" StartByte=\"0\" NumByte=\"221\" "
                 "FPort=\"10\"/></LoRaWAN_Uplink><LoRaWAN_Downlink/></LoRaWAN_Set_Access>");
         },
         QStringLiteral("Error in configuration, Num. Byte not conformed with Max Payload Size"),
         {}},
        {"project file not well-formed",
         [](const QString& c) {
             QFile f(c + QStringLiteral("/SNMP_Manager.xml"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write("<SNMP_Manager_Access><row");
         },
         QStringLiteral("SNMP_Manager.xml"), QStringLiteral("This file could not be read:\n")},
        {"bank file cannot be written",
         [](const QString& c) { ASSERT_TRUE(QDir().mkpath(c + QStringLiteral("/bin/bank1.bin"))); },
         QStringLiteral("bank1.bin"),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        prepare();
        c.spoil(configuration);
        messages.clear();
        start();
        EXPECT_FALSE(pressStep5()) << "the dialog must not open";
        ASSERT_EQ(messages.entries.size(), 1u);
        EXPECT_EQ(messages.entries[0].kind, QStringLiteral("error"));
        EXPECT_TRUE(messages.last().contains(c.message)) << messages.last().toStdString();
        EXPECT_TRUE(messages.last().startsWith(c.start)) << messages.last().toStdString();
        EXPECT_FALSE(QFile::exists(home().filePath(QStringLiteral("Ethernet_Update.xml"))));
        EXPECT_FALSE(QFileInfo(bank(1)).isFile());
        EXPECT_FALSE(QFileInfo(bank(2)).exists());
    }
}

}  // namespace
}  // namespace quorvel
