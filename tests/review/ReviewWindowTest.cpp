// The Review window driven from the main window on the offscreen platform: refused without a
// configuration, findings listed, a click opening the table at the finding's row, Refresh, the
// picture's tooltip; the SVG picture; and the question Set Communication asks before saving a
// payload too small for an uplink rule.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "access/ui/GridView.h"
#include "access/ui/ULoRa_Set_Access.h"
#include "access/ui/USNMPManagerAccess.h"
#include "app/UQuorveleFirmWare.h"
#include "pargen/ui/UParGen.h"
#include "review/ReviewTestSupport.h"
#include "review/draw/DataArrayPicture.h"
#include "review/ui/DataArrayView.h"
#include "review/ui/UReview.h"
#include "support/Fakes.h"

using namespace quorvel;
using namespace quorvel::test;

namespace {

// Each test gets its own home holding the Plant project, whose Device Address is one digit short
// so that a key-length finding is always present.
class ReviewWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before open() builds the window, so the window reads its settings from this home.
        qputenv("QUORVEL_HOME", home.path().toUtf8());
        folder = home.filePath("PROJECTS/Plant");
        ASSERT_TRUE(QDir().mkpath(folder + "/bin"));
        ParGen parGen;
        parGen.set("LoRa_Device_Address", "260B1F3");  // one digit short
        ASSERT_TRUE(writeText(folder + "/ParGen.xml", parGen.xml()));
        writeTables();
    }
    void TearDown() override {
        // The window is destroyed before the variable it was built under is removed.
        window.reset();
        qunsetenv("QUORVEL_HOME");
    }

    // Uplink row 2 sends bytes nobody writes; SNMP rows 2 and 3 write the same bytes.
    void writeTables(int unfedStart = 100) const {
        // Uplinks are N 0 on 0-3, N 1 disabled and N 2 on unfedStart. The downlink writes 0-3.
        // SNMP is a Set on 0-3 (N 1), then Gets on 10-13 (N 2) and 12-15 (N 3). With the default
        // 100 uplink 2 is unfed; with 0 the downlink feeds it.
        ASSERT_TRUE(
            writeText(folder + "/LoRaWAN_SetAccess.xml",
                      QStringLiteral("<LoRaWAN_Set_Access><LoRaWAN_Uplink>%1%2%3</LoRaWAN_Uplink>"
                                     "<LoRaWAN_Downlink>%4</LoRaWAN_Downlink></LoRaWAN_Set_Access>")
                          .arg(uplink(0, 4), disabled(uplink(4, 4)), uplink(unfedStart, 2), downlink(0, 4))
                          .toUtf8()));
        ASSERT_TRUE(writeText(folder + "/SNMP_Manager.xml",
                              QStringLiteral("<SNMP_Manager_Access>%1%2%3</SNMP_Manager_Access>")
                                  .arg(snmp("Set", 0, 4), snmp("Get", 10, 4), snmp("Get", 12, 4))
                                  .toUtf8()));
    }

    void open(bool withConfiguration = true) {
        // Without a configuration the settings name no last project.
        const QByteArray last =
            withConfiguration ? "<lastproj><projectname>Plant</projectname></lastproj>" : "";
        ASSERT_TRUE(writeText(home.filePath("Quorvel.xml"), "<Conf_Settings>" + last + "</Conf_Settings>"));
        window = std::make_unique<TFQuorveleFirmWare>(program, texts, fakes.platform);
        review = window->reviewDialog();
        ASSERT_NE(review, nullptr);
    }

    QPushButton* reviewButton() const { return window->findChild<QPushButton*>("Btn_Review"); }
    // A control of the Review window, by name.
    template <typename T>
    T* in(const char* name) const {
        // EXPECT rather than ASSERT so that it can return a value; a missing control is reported
        // and null is returned.
        T* widget = review->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // The row of the findings list that shows `kind`.
    int findingRow(review::FindingKind kind) const {
        // The findings list is taken to show the review's findings in this order, which the row
        // count check in the click test supports.
        const std::vector<review::Finding>& findings = review->currentReview().findings;
        for (int i = 0; i < std::ssize(findings); ++i) {
            if (findings[static_cast<size_t>(i)].kind == kind) return i;
        }
        return -1;
    }

    void clickFinding(int row) const {
        QTableWidget* list = in<QTableWidget>("LV_Findings");
        const QRect cell = list->visualItemRect(list->item(row, 2));
        // Clicks the centre of column 2 of the row.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QTemporaryDir home;
    QString folder;
    test::FakePlatform fakes;
    Program program;
    StringTable texts;
    std::unique_ptr<TFQuorveleFirmWare> window;
    TFReview* review = nullptr;
};

}  // namespace

// With no last project the Review window never shows and the one message is text 18.
TEST_F(ReviewWindow, RefusedWithoutAConfiguration) {
    open(false);
    QTest::mouseClick(reviewButton(), Qt::LeftButton);
    EXPECT_FALSE(review->isVisible());
    EXPECT_EQ(fakes.messages.texts(), QStringList{texts[18]});
}

TEST_F(ReviewWindow, ButtonStaysClearOfTheSteps) {
    open();
    const QPushButton* update = window->findChild<QPushButton*>("Btn_CreateBin");
    // The update button keeps its place while the Review button sits below the frame and inside
    // the window.
    EXPECT_EQ(update->geometry(), QRect(80, 288, 170, 36));  // the steps keep their place
    const QRect button = reviewButton()->geometry();
    EXPECT_GT(button.top(), window->findChild<QFrame*>("Shape1")->geometry().bottom());
    EXPECT_LE(button.bottom(), window->height());
    EXPECT_EQ(reviewButton()->text(), "Review");
}

TEST_F(ReviewWindow, FindingsOpenTheirTableAtTheirRow) {
    open();
    struct Case {
        review::FindingKind kind;
        std::function<void()> check;  // runs inside the window the finding opens, then closes it
    };
    bool checked = false;
    // Each check runs inside the modal table window that the click opens, asserts which window is
    // on top and where its grid stands, then rejects it so control returns to the Review window.
    const Case cases[] = {
        {review::FindingKind::UplinkUnfed,
         [&] {
             TFLoRa_Set_Access* lora = window->loRaAccessDialog();
             ASSERT_EQ(QApplication::activeModalWidget(), lora);
             EXPECT_EQ(lora->findChild<QTabWidget*>("PC_LoRa")->currentIndex(), 0);
             EXPECT_EQ(lora->findChild<GridView*>("ACG_LoRa_Uplink")->currentGridRow(),
                       3);  // N 2: the third row of the grid
             lora->reject();
             checked = true;
         }},
        {review::FindingKind::SnmpOverlap,
         [&] {
             TFSNMPManagerAccess* snmp = window->snmpManagerAccessDialog();
             ASSERT_EQ(QApplication::activeModalWidget(), snmp);
             // SNMP numbers start at 1, so N 2 is grid row 2.
             EXPECT_EQ(snmp->findChild<GridView*>("ACG_SNMP")->currentGridRow(), 2);  // N 2 of the pair 2, 3
             snmp->reject();
             checked = true;
         }},
        {review::FindingKind::KeyLength,
         [&] {
             ASSERT_EQ(QApplication::activeModalWidget(), window->parGenDialog());
             window->parGenDialog()->reject();
             checked = true;
         }},
    };
    bool shown = false;
    // The button click runs the Review window modally, so this runs inside its event loop once it
    // is showing.
    QTimer::singleShot(0, [&] {
        shown = review->isVisible() && QApplication::activeModalWidget() == review;
        EXPECT_EQ(in<QTableWidget>("LV_Findings")->rowCount(), std::ssize(review->currentReview().findings));
        for (const Case& c : cases) {
            SCOPED_TRACE(review::kindName(c.kind));
            checked = false;
            const int row = findingRow(c.kind);
            ASSERT_GE(row, 0);
            // Scheduled before the click because the click blocks in the table window's own loop
            // until the check rejects it.
            QTimer::singleShot(0, c.check);
            clickFinding(row);
            EXPECT_TRUE(checked);
            EXPECT_EQ(QApplication::activeModalWidget(), review);
        }
        // The next showing of a table starts at its first row again.
        QTimer::singleShot(0, [&] {
            // Opened again without a finding, the uplink grid is back on row 1, the row of N 0.
            EXPECT_EQ(window->loRaAccessDialog()->findChild<GridView*>("ACG_LoRa_Uplink")->currentGridRow(), 1);
            window->loRaAccessDialog()->reject();
        });
        window->loRaAccessDialog()->exec();
        // Ends the Review window's modal loop so the button click returns.
        review->reject();
    });
    QTest::mouseClick(reviewButton(), Qt::LeftButton);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(fakes.messages.entries.empty()) << fakes.messages.last().toStdString();
}

// The Review window is shown without a modal loop here. The tooltip at byte 12 lists both Get rows
// that write it, each by N, mode and mnemonic.
TEST_F(ReviewWindow, RefreshReadsTheSavedFilesAgain) {
    open();
    review->show();
    ASSERT_NE(findingRow(review::FindingKind::UplinkUnfed), -1);
    auto* picture = in<review::DataArrayView>("DataArray");
    const QString tip = picture->toolTipAt(picture->cellCentre(12));
    EXPECT_EQ(tip, "Byte 12\nSNMP Manager 2 (Get): Get 10\nSNMP Manager 3 (Get): Get 12");

    writeTables(0);  // the uplink now sends bytes the downlink writes
    // Refresh reads the files again from disk rather than keeping the first review.
    review->Btn_RefreshClick();
    EXPECT_EQ(findingRow(review::FindingKind::UplinkUnfed), -1);
    EXPECT_EQ(in<QTableWidget>("ACG_Airtime")->rowCount(), 3);  // two enabled uplinks and the total
    EXPECT_EQ(in<QTableWidget>("ACG_Airtime")->item(2, 0)->text(), "Total");
    review->hide();
}

TEST_F(ReviewWindow, ABrokenFileIsReportedAndNothingJudged) {
    open();
    // The SNMP file is truncated before the window is shown, so the review on showing meets it.
    ASSERT_TRUE(writeText(folder + "/SNMP_Manager.xml", "<SNMP_Manager_Access>"));
    review->show();
    ASSERT_EQ(fakes.messages.entries.size(), 1u);
    EXPECT_EQ(fakes.messages.entries[0].kind, "error");
    // The one message is an error naming the full path of the broken file.
    EXPECT_TRUE(fakes.messages.last().startsWith("This file could not be read:\n" + folder + "/SNMP_Manager.xml"));
    EXPECT_EQ(in<QTableWidget>("LV_Findings")->rowCount(), 0);
    review->hide();
}

TEST_F(ReviewWindow, FollowsALanguageChange) {
    open();
    // Language lines take the form "STR<id> = text"; the change reaches the Review window's title,
    // its group box and the main window's button.
    texts.applyLanguageText("STR6210 = Verifica\nSTR6215 = Rilievi");
    window->Change_Language();
    EXPECT_EQ(review->windowTitle(), "Verifica");
    EXPECT_EQ(in<QGroupBox>("GB_Findings")->title(), "Rilievi");
    EXPECT_EQ(reviewButton()->text(), "Verifica");
}

TEST(DataArrayPicture, SvgShowsTheCellsAndTheLegend) {
    ConfigurationFolder config;
    config.writeParGen({});
    config.writeLoRa({uplink(0, 8)}, {downlink(4, 4)});
    config.writeSnmp({snmp("Get", 0, 4), snmp("Get", 3, 1)});
    const review::Review r = config.review();
    const QString svg = QDir(config.path()).filePath("array.svg");
    // The writer returns false once the file has been written and true when it cannot be, as the
    // missing folder below shows.
    ASSERT_FALSE(review::writeDataArraySvg(svg, r.map, review::pictureTexts(englishTexts()), "Data array"));
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_TRUE(content.contains("<svg"));
    EXPECT_TRUE(content.contains("<title>Data array</title>"));
    // The legend labels, and below them the four colours, must appear in the file.
    for (const char* legend : {"SNMP Get writes", "Downlink writes", "Uplink sends", "Conflict", ">1472<"}) {
        EXPECT_TRUE(content.contains(legend)) << legend;
    }
    for (const char* colour : {"#2f6fc9", "#2e9e5b", "#f29c1f", "#d62d20"}) {
        EXPECT_TRUE(content.contains(colour)) << colour;
    }
    EXPECT_TRUE(review::writeDataArraySvg(config.path() + "/no/such/folder/array.svg", r.map,
                                          review::pictureTexts(englishTexts()), "Data array"));

    // The picture's geometry: every byte's cell maps back to that byte.
    const review::DataArrayPicture picture(QRectF(0, 0, 1000, 400));
    // Each byte's cell maps back to that same byte; the bytes checked include both ends of the
    // array.
    for (const int byte : {0, 63, 64, 700, 1535})
        EXPECT_EQ(picture.byteAt(picture.cell(byte).center()), byte);
    // A point near the picture's corner falls on no cell and gives no byte.
    EXPECT_FALSE(picture.byteAt(QPointF(2, 2)));
}

namespace {

// A Cfg configuration with default ParGen and two uplinks, N 0 with 10 bytes and N 1 with 60, so N
// 1 needs 62 bytes of payload.
class PayloadQuestion : public ::testing::Test {
protected:
    void SetUp() override {
        texts.Fill_Default_Texts();
        setupFolders(program, dir.path());
        ASSERT_TRUE(QDir(program.projectsFolder).mkdir("Cfg"));
        program.setConfiguration("Cfg");
        ASSERT_TRUE(writeText(program.file(ProjectFile::ParGen), ParGen{}.xml()));
        ASSERT_TRUE(writeText(program.file(ProjectFile::LoRaWAN_SetAccess),
                              QStringLiteral("<LoRaWAN_Set_Access><LoRaWAN_Uplink>%1%2</LoRaWAN_Uplink>"
                                             "</LoRaWAN_Set_Access>")
                                  .arg(uplink(0, 10), uplink(10, 60))
                                  .toUtf8()));
        window = std::make_unique<TFParGen>(program, texts, messages);
        window->show();
    }
    // Chooses the band's data rate `index` and presses OK.
    void okWithDataRate(int index) {
        window->findChild<QComboBox*>("CB_LoRa_DataRate")->setCurrentIndex(index);
        // Pressing OK is where the payload question, if any, is asked.
        window->Btn_OKClick();
    }
    QByteArray saved() const {
        QFile f(program.file(ProjectFile::ParGen));
        // An empty array when the file cannot be opened.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    Program program;
    StringTable texts;
    test::RecordingMessages messages;
    std::unique_ptr<TFParGen> window;
};

}  // namespace

TEST_F(PayloadQuestion, NoReturnsToTheFormYesSaves) {
    const QByteArray before = saved();
    // Answers are consumed in order; false answers the first question with No.
    messages.answers = {false};
    okWithDataRate(0);  // EU868 data rate 0 carries 51 bytes; uplink row 1 needs 62
    ASSERT_EQ(messages.entries.size(), 1u);
    EXPECT_EQ(messages.entries[0].kind, "question");
    EXPECT_EQ(
        messages.last(),
        "With this band and data rate at most 51 bytes of payload fit, but 1 enabled LoRaWAN uplink rules "
        "need "
        "more (row 1 needs 62 bytes: Num. Byte + 2). The device update will refuse the configuration. Save "
        "anyway?");
    // After No the form stays open and the file is left untouched.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(saved(), before);

    messages.answers = {true};
    okWithDataRate(0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), QDialog::Accepted);
    // After Yes the form closes as accepted and saves the rate's 51 bytes as the payload size.
    EXPECT_TRUE(saved().contains("<LoRa_Payload_Size>51</LoRa_Payload_Size>"));
}

TEST_F(PayloadQuestion, NotAskedWhenEveryUplinkFits) {
    // 62 bytes fit in 115, so OK saves without asking.
    okWithDataRate(3);  // 115 bytes
    EXPECT_TRUE(messages.entries.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(saved().contains("<LoRa_Payload_Size>115</LoRa_Payload_Size>"));
}
