// The update dialog with real widgets: captions and layout, the remembered address and options,
// the "." key of the address fields, the outcomes of Execute (missing firmware, unusable address,
// silent device, loopback) and the hand-off to stand-in updaters written here, with what the
// user is told about their end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWindowStateChangeEvent>

#include "UpdateTestSupport.h"
#include "base/Xml.h"
#include "platform/IcmpEcho.h"
#include "platform/PosixLauncher.h"
#include "support/Fakes.h"
#include "update/ui/UBoot.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Built-in texts only; the captions and messages the tests expect are entries of this table.
StringTable defaultTexts() {
    StringTable table;
    table.Fill_Default_Texts();
    return table;
}

// The dialog's controls, found by name.
struct BootControls {
    // Holds the dialog by reference; each control is looked up again on every call.
    explicit BootControls(TFBoot& dialog) : dialog(dialog) {}
    template <typename T>
    T* child(const char* name) const {
        // A missing control marks the test failed and gives nullptr; the test goes on.
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QLineEdit* ip(int i) const { return child<QLineEdit>(kFieldNames[i]); }
    QComboBox* options() const { return child<QComboBox>("CB_Update_Options"); }
    QCheckBox* readBack() const { return child<QCheckBox>("CB_Update_Option_Read_Back"); }
    QPushButton* update() const { return child<QPushButton>("Btn_Update"); }
    QPushButton* cancel() const { return child<QPushButton>("Btn_Cancel"); }
    // Fills E_IP1 to E_IP4 in order with setText, without sending any key events.
    void setFields(const std::array<QString, 4>& fields) const {
        for (int i = 0; i < 4; ++i) ip(i)->setText(fields[i]);
    }

    static constexpr const char* kFieldNames[4] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    TFBoot& dialog;
};

class BootTest : public testing::Test {
protected:
    // The remembered address that each test expects to stay in place whenever no update gets
    // through.
    BootTest() { folder.program.lastIpAddress = QStringLiteral("10.9.8.7"); }
    // The firmware image is in place unless a test removes it.
    void SetUp() override { putFirmware(); }
    void setFields(const std::array<QString, 4>& fields) { ui.setFields(fields); }
    // Every request costs `requestCostMs` on the test's clock.
    void scriptTime(int requestCostMs) {
        // Each request adds its cost to the clock. While replies is true it answers with eight
        // bytes more than were sent; otherwise it gives NoReply with no bytes.
        fake.echo.script = [this, requestCostMs](const QString&, const QByteArray& data) {
            clock += std::chrono::milliseconds(requestCostMs);
            return replies ? Echo::Result{Echo::Outcome::Reply, static_cast<int>(data.size()) + 8, {}}
                           : Echo::Result{Echo::Outcome::NoReply, 0, {}};
        };
    }
    // A clock that moves only with the scripted requests and pauses.
    BootOptions testClock() {
        // now() reads the test's clock and each pause adds kPingPause to it, so an attempt never
        // waits in real time and its length depends only on the script.
        return {.pingTiming = PingTiming{[this] { return clock; }, [this] { clock += kPingPause; }}};
    }
    // An update got as far as writing its job exactly when the job file exists.
    [[nodiscard]] bool jobWritten() const { return QFile::exists(jobFilePath(folder.program)); }
    void putFirmware() {
        // Creates an empty Sim58R27.sim in the master folder; a failed ASSERT here ends only this
        // helper, not the test.
        QFile image(folder.program.masterFolder + QStringLiteral("/Sim58R27.sim"));
        ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    }

    // Declared before boot, which is built from folder, texts and fake; ui comes last because it
    // looks inside boot.
    test::ProgramFolder folder;
    StringTable texts = defaultTexts();
    test::FakePlatform fake;
    // Moves only when a scripted request or pause advances it.
    std::chrono::milliseconds clock{0};
    bool replies = true;
    // Built with the test's clock, so no test in this fixture waits on real pings.
    TFBoot boot{folder.program, texts, fake.platform, nullptr, testClock()};
    BootControls ui{boot};
};

TEST_F(BootTest, CaptionsLayoutAndNames) {
    boot.FormShow();
    EXPECT_EQ(boot.windowTitle(), texts[1002]);
    EXPECT_EQ(boot.findChild<QLabel*>(QStringLiteral("L_SW_Code"))->text(), QStringLiteral("QX58R27"));
    EXPECT_EQ(boot.findChild<QLabel*>(QStringLiteral("L_SW_Desc"))->text(), texts[1003]);
    EXPECT_EQ(boot.findChild<QLabel*>(QStringLiteral("L_IP_Address"))->text(), texts[1006]);
    EXPECT_EQ(boot.findChild<QLabel*>(QStringLiteral("L_Update_Options"))->text(), texts[1014]);
    const char* names[] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
    for (int i = 0; i < 4; ++i) {
        auto* field = boot.findChild<QLineEdit*>(QString::fromLatin1(names[i]));
        ASSERT_NE(field, nullptr) << names[i];
        // Tooltips 1021 to 1024 go to the four fields in order.
        EXPECT_EQ(field->toolTip(), texts[1021 + i]);
        // 32767 is QLineEdit's default maximum, so the fields take text of any length.
        EXPECT_EQ(field->maxLength(), 32767) << "no length limit";
    }
    auto* options = boot.findChild<QComboBox*>(QStringLiteral("CB_Update_Options"));
    ASSERT_EQ(options->count(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(options->itemText(i), texts[1015 + i]);
    EXPECT_EQ(options->toolTip(), texts[1032]);
    auto* readBack = boot.findChild<QCheckBox*>(QStringLiteral("CB_Update_Option_Read_Back"));
    EXPECT_EQ(readBack->text(), texts[1018]);
    EXPECT_EQ(readBack->toolTip(), texts[1033]);
    const struct {
        const char* name;
        int caption;
        int hint;
    } buttons[] = {{"Btn_Cancel", 1019, 1034}, {"Btn_Update", 1020, 1035}};
    for (const auto& b : buttons) {
        auto* button = boot.findChild<QPushButton*>(QString::fromLatin1(b.name));
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text(), texts[b.caption]);
        EXPECT_EQ(button->toolTip(), texts[b.hint]);
    }
    // Title, address, options and buttons stacked; the client height is their sum.
    int top = 0;
    for (const char* area : {"P_Title", "P_Address", "P_Options", "P_Buttons"}) {
        const QWidget* w = boot.findChild<QWidget*>(QString::fromLatin1(area));
        ASSERT_NE(w, nullptr) << area;
        // Each area spans the full width of 449 from the running top, so the areas touch with no
        // gap or overlap.
        EXPECT_EQ(w->geometry(), QRect(0, top, 449, w->height())) << area;
        top += w->height();
    }
    EXPECT_EQ(boot.width(), 449);
    EXPECT_EQ(boot.height(), top);
    EXPECT_EQ(boot.Form_Type, 1);
}

TEST_F(BootTest, ShowTakesTheRememberedAddressOnlyWhenValid) {
    // Blanks around the parts are dropped, and a part written with "$" is accepted and shown as
    // written. An address with three parts, an empty one, or one with a part above 255 is refused.
    const struct {
        const char* remembered;
        std::array<const char*, 4> fields;
    } cases[] = {
        {"192.168.2.205", {"192", "168", "2", "205"}},
        {" 10 . 0 . 0 . 1 ", {"10", "0", "0", "1"}},
        {"$C0.168.2.205", {"$C0", "168", "2", "205"}},
        {"10.0.0", {"a", "b", "c", "d"}},  // fields keep what they held
        {"", {"a", "b", "c", "d"}},
        {"1.2.3.256", {"a", "b", "c", "d"}},
    };
    for (const auto& c : cases) {
        // Fields are set to a, b, c, d first, so an address that FormShow refuses shows as fields
        // left unchanged.
        setFields({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        folder.program.lastIpAddress = QString::fromLatin1(c.remembered);
        boot.FormShow();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ui.ip(i)->text(), QString::fromLatin1(c.fields[i])) << c.remembered;
    }
}

TEST_F(BootTest, OptionsComeFromTheLastSuccessfulUpdate) {
    boot.FormShow();
    // With nothing stored yet, the first option and a checked read-back are shown.
    EXPECT_EQ(ui.options()->currentIndex(), 0);
    EXPECT_TRUE(ui.readBack()->isChecked());
    // Changed, then cancelled: not remembered.
    ui.options()->setCurrentIndex(2);
    ui.readBack()->setChecked(false);
    // Cancel leaves the program's stored choices alone, so the next FormShow shows those again.
    ui.cancel()->click();
    boot.FormShow();
    EXPECT_EQ(ui.options()->currentIndex(), 0);
    EXPECT_TRUE(ui.readBack()->isChecked());
    // Changed, then a successful update: remembered.
    scriptTime(1);
    ui.options()->setCurrentIndex(1);
    ui.readBack()->setChecked(false);
    // The successful update writes the choices into program.updateOption and program.readBack, and
    // FormShow then shows them.
    boot.Btn_UpdateClick();
    EXPECT_EQ(folder.program.updateOption, 1);
    EXPECT_FALSE(folder.program.readBack);
    boot.FormShow();
    EXPECT_EQ(ui.options()->currentIndex(), 1);
    EXPECT_FALSE(ui.readBack()->isChecked());
}

TEST_F(BootTest, RestoringTheOpenDialogKeepsWhatTheUserChanged) {
    boot.show();
    // Shown for real, so the first field starts from the remembered 10.9.8.7.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&boot));
    ASSERT_EQ(ui.ip(0)->text(), QStringLiteral("10"));
    setFields({QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("2"), QStringLiteral("205")});
    ui.options()->setCurrentIndex(2);
    ui.readBack()->setChecked(false);
    // Coming back from minimised shows the window again, but it was never closed: not an opening.
    QWindowStateChangeEvent restored(Qt::WindowMinimized);
    // The event carries the old state, minimised; the fields and options must come through it
    // unchanged.
    QApplication::sendEvent(&boot, &restored);
    EXPECT_EQ(ui.ip(0)->text(), QStringLiteral("192"));
    EXPECT_EQ(ui.options()->currentIndex(), 2);
    EXPECT_FALSE(ui.readBack()->isChecked());
    boot.hide();
}

TEST_F(BootTest, DotKeyMovesToTheNextFieldAndNeverLands) {
    // Nothing remembered, so showing leaves the fields as they are and the typing alone fills
    // them.
    folder.program.lastIpAddress.clear();
    boot.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&boot));
    ASSERT_EQ(QApplication::focusWidget(), ui.ip(0));
    // Each key goes to whichever widget has the focus at that moment, so after a dot moves the
    // focus, the next digits land in the next field.
    auto type = [](const QString& keys) {
        for (const QChar ch : keys) QTest::keyClicks(QApplication::focusWidget(), QString(ch));
    };
    // The final dot in E_IP4 has no next field: it is dropped and the focus stays there.
    type(QStringLiteral("192.168.2.205."));
    const char* expected[] = {"192", "168", "2", "205"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ui.ip(i)->text(), QString::fromLatin1(expected[i]));
    EXPECT_EQ(QApplication::focusWidget(), ui.ip(3));

    // A field that cannot take the focus: the dot is dropped and the focus stays.
    ui.ip(1)->setEnabled(false);
    ui.ip(0)->clear();
    ui.ip(0)->setFocus();
    type(QStringLiteral("7.8"));
    EXPECT_EQ(ui.ip(0)->text(), QStringLiteral("78"));
    EXPECT_EQ(QApplication::focusWidget(), ui.ip(0));
    // Other keys pass unchanged, letters included.
    type(QStringLiteral("x,"));
    EXPECT_EQ(ui.ip(0)->text(), QStringLiteral("78x,"));
    boot.hide();
}

TEST_F(BootTest, AddressTypedOverTheRememberedOneReplacesIt) {
    const struct {
        const char* remembered;
        const char* typed;
    } cases[] = {
        {"127.0.0.1", "127.0.0.2"},
        {"10.0.0.1", "10.0.0.2"},
        {"192.168.2.205", "10.1.2.3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        folder.program.lastIpAddress = QString::fromLatin1(c.remembered);
        // A new dialog for each case, opened with that case's remembered address.
        TFBoot dialog(folder.program, texts, fake.platform);
        const BootControls d(dialog);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        // The first field has the focus when the dialog opens.
        ASSERT_EQ(QApplication::focusWidget(), d.ip(0));
        // Every key goes to the field that has the focus at that moment, as the user's keys do.
        QTest::keyClicks(nullptr, QString::fromLatin1(c.typed));
        const QStringList expected = QString::fromLatin1(c.typed).split(u'.');
        for (int i = 0; i < 4; ++i) EXPECT_EQ(d.ip(i)->text(), expected[i]) << "E_IP" << i + 1;
        // addressText gives the four fields joined by dots, here the typed address exactly.
        EXPECT_EQ(dialog.addressText(), QString::fromLatin1(c.typed));
    }
}

TEST_F(BootTest, UnusableAddressIsRefusedAndNothingIsKept) {
    IcmpEcho echo;  // the real layer refuses these without sending anything
    // Only the echo layer is real; messages, launcher and the rest stay fakes that record what
    // happened.
    Platform platform{fake.messages, fake.browser, fake.http, echo, fake.launcher};
    TFBoot dialog(folder.program, texts, platform);
    const BootControls d(dialog);
    dialog.FormShow();
    // Option 2 is chosen so the test can see that a refused address does not store the option
    // either.
    d.options()->setCurrentIndex(2);
    const std::array<std::array<const char*, 4>, 3> cases = {{
        {"", "168", "2", "205"},
        {"192", "abc", "2", "205"},
        {"192", "168", "2", "300"},
    }};
    for (const auto& c : cases) {
        fake.messages.clear();
        for (int i = 0; i < 4; ++i) d.ip(i)->setText(QString::fromLatin1(c[i]));
        dialog.Btn_UpdateClick();
        ASSERT_EQ(fake.messages.entries.size(), 1u);
        EXPECT_EQ(fake.messages.entries[0].kind, QStringLiteral("error"));
        EXPECT_EQ(fake.messages.last(), texts[1037]);
        // PingNone means no attempt was recorded; the address, the option, the job and the updater
        // all stay as they were.
        EXPECT_EQ(dialog.ping_res, PingNone);
        EXPECT_EQ(folder.program.lastIpAddress, QStringLiteral("10.9.8.7"));
        EXPECT_EQ(folder.program.updateOption, 0);
        EXPECT_FALSE(jobWritten());
        EXPECT_TRUE(fake.launcher.started.isEmpty());
    }
}

TEST_F(BootTest, SilentDeviceIsNotFound) {
    replies = false;
    // Each unanswered request costs 400 ms on the test clock.
    scriptTime(400);
    boot.FormShow();
    setFields({QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    boot.Btn_UpdateClick();
    ASSERT_EQ(fake.messages.entries.size(), 1u);
    EXPECT_EQ(fake.messages.entries[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(fake.messages.last(), texts[1036]);
    EXPECT_EQ(boot.ping_res, PingNotAnswered);
    // The attempt ran past kAttemptLimit on the test clock before it gave up.
    EXPECT_GT(clock, kAttemptLimit);
    EXPECT_EQ(folder.program.lastIpAddress, QStringLiteral("10.9.8.7"));
    EXPECT_FALSE(jobWritten());
    EXPECT_TRUE(fake.launcher.started.isEmpty());
    // The Update button is usable again after the failed attempt.
    EXPECT_TRUE(ui.update()->isEnabled());
}

TEST_F(BootTest, LoopbackAnswersAndTheUpdaterIsStarted) {
    IcmpEcho echo;
    Platform platform{fake.messages, fake.browser, fake.http, echo, fake.launcher};
    TFBoot dialog(folder.program, texts, platform);
    const BootControls d(dialog);
    dialog.FormShow();
    // The fields become 127, 0, 0, 1.
    for (int i = 0; i < 4; ++i) d.ip(i)->setText(QString::number(i == 0 ? 127 : i == 3 ? 1 : 0));
    d.options()->setCurrentIndex(2);
    dialog.Btn_UpdateClick();
    // Configuration only: no firmware asked about; the updater's end is told.
    EXPECT_EQ(fake.messages.texts(), QStringList{texts[6209].arg(0)});
    // Two requests were made to the loopback address before the attempt ended.
    EXPECT_EQ(dialog.lastAttempt.tries, 2);
    EXPECT_EQ(folder.program.lastIpAddress, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(folder.program.updateOption, 2);
    // The job file holds the device address and two Operations elements for option 2.
    xml::Document job;
    ASSERT_EQ(job.load(jobFilePath(folder.program)), xml::LoadStatus::Loaded);
    EXPECT_EQ(xml::childText(job.root(), "IP_Address_Dev"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(xml::elements(xml::childElement(job.root(), "Operations")).size(), 2u);
    EXPECT_EQ(fake.launcher.started, QStringList{updaterPath(folder.program)});
}

TEST_F(BootTest, AddressIsRememberedAndWrittenAsTyped) {
    scriptTime(1);
    boot.FormShow();
    setFields({QStringLiteral("010"), QStringLiteral("1"), QStringLiteral("02"), QStringLiteral("3")});
    QString pinged;
    // Replaces the timed script to record the host string that each request was sent to.
    fake.echo.script = [&pinged](const QString& host, const QByteArray& data) {
        pinged = host;
        return Echo::Result{Echo::Outcome::Reply, static_cast<int>(data.size()), {}};
    };
    boot.Btn_UpdateClick();
    // Leading zeros stay: the address is pinged, remembered and written into the job exactly as
    // typed, not as 10.1.2.3.
    EXPECT_EQ(pinged, QStringLiteral("010.1.02.3"));
    EXPECT_EQ(folder.program.lastIpAddress, QStringLiteral("010.1.02.3"));
    xml::Document job;
    ASSERT_EQ(job.load(jobFilePath(folder.program)), xml::LoadStatus::Loaded);
    EXPECT_EQ(xml::childText(job.root(), "IP_Address_Dev"), QStringLiteral("010.1.02.3"));
}

TEST_F(BootTest, CancelDuringTheAttemptStopsTheUpdate) {
    boot.FormShow();
    boot.show();
    // The user's Cancel arrives while the first request is under way, as it would through window
    // events during a real wait.
    fake.echo.script = [this](const QString&, const QByteArray& data) {
        QTest::mouseClick(ui.cancel(), Qt::LeftButton);
        return Echo::Result{Echo::Outcome::Reply, static_cast<int>(data.size()), {}};
    };
    boot.Btn_UpdateClick();
    // The dialog closes with no message, and nothing is remembered, written or started, even
    // though the request was answered.
    EXPECT_FALSE(boot.isVisible());
    EXPECT_TRUE(fake.messages.entries.empty());
    EXPECT_EQ(folder.program.lastIpAddress, QStringLiteral("10.9.8.7"));
    EXPECT_FALSE(jobWritten());
    EXPECT_TRUE(fake.launcher.started.isEmpty());
}

TEST_F(BootTest, JobThatCannotBeWrittenStopsBeforeTheUpdater) {
    scriptTime(1);
    boot.FormShow();
    // A program folder that does not exist, so the job file cannot be written after the ping
    // succeeds.
    folder.program.programFolder = folder.dir.path() + QStringLiteral("/gone");
    boot.Btn_UpdateClick();
    ASSERT_EQ(fake.messages.entries.size(), 1u);
    EXPECT_EQ(fake.messages.entries[0].kind, QStringLiteral("error"));
    // The single error names the job file Ethernet_Update.xml, and the updater is never started.
    EXPECT_TRUE(fake.messages.last().contains(QStringLiteral("Ethernet_Update.xml")));
    EXPECT_TRUE(fake.launcher.started.isEmpty());
}

TEST_F(BootTest, MissingFirmwareIsAskedAboutBeforeThePing) {
    scriptTime(1);
    // Each row gives the chosen option, whether the image exists, and the answer to a question. It
    // also says whether a question and then a ping are expected.
    const struct {
        int option;
        bool firmwareThere;
        bool answer;
        bool asked;
        bool pinged;
    } cases[] = {
        {0, false, false, true, false},  // firmware and configuration: No returns to the dialog
        {1, false, false, true, false},  // firmware only
        {0, false, true, true, true},    // Yes goes on
        {1, false, true, true, true},
        {2, false, false, false, true},  // configuration only sends no firmware
        {0, true, false, false, true},   // the image is there
        {1, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "option " << c.option << " firmware " << c.firmwareThere << " answer " << c.answer);
        // Each row starts with no image and no job file, and creates the image only where the row
        // says so.
        QFile::remove(folder.program.masterFolder + QStringLiteral("/Sim58R27.sim"));
        QFile::remove(jobFilePath(folder.program));
        if (c.firmwareThere) putFirmware();
        fake.messages.clear();
        // One scripted answer; any further question would get the default Yes.
        fake.messages.answers = {c.answer};
        fake.echo.calls = 0;
        // Reset so that a row which stops before the ping can show the option was not stored.
        folder.program.updateOption = 0;
        boot.show();
        ui.options()->setCurrentIndex(c.option);
        // A real mouse click on Update, taking the same path as the user's click.
        QTest::mouseClick(ui.update(), Qt::LeftButton);
        // The question names the image path with native separators.
        const QString question = texts[6207].arg(
            QDir::toNativeSeparators(folder.program.masterFolder + QStringLiteral("/Sim58R27.sim")));
        EXPECT_EQ(
            !fake.messages.entries.empty() && fake.messages.entries[0].kind == QStringLiteral("question"),
            c.asked);
        if (c.asked) {
            EXPECT_EQ(fake.messages.entries[0].text, question);
        }
        EXPECT_EQ(fake.echo.calls > 0, c.pinged);
        // A job is written exactly when a ping was made, and only then is the option stored.
        EXPECT_EQ(jobWritten(), c.pinged);
        EXPECT_EQ(folder.program.updateOption, c.pinged ? c.option : 0);
        EXPECT_TRUE(boot.isVisible()) << "the dialog stays open";
        boot.hide();
    }
}

// The real launcher with stand-in updaters in the program folder.
class StandInTest : public BootTest {
protected:
    // A dialog whose updater is started by the real launcher and waited for up to `limit`.
    std::unique_ptr<TFBoot> makeDialog(std::chrono::milliseconds limit = kUpdaterLimit) {
        // Starts from the test clock, so the ping succeeds at once, then adds the real launcher
        // and the limit it waits for.
        BootOptions options = testClock();
        options.updaterLimit = limit;
        options.launcher = &real;
        auto dialog = std::make_unique<TFBoot>(folder.program, texts, fake.platform, nullptr, options);
        dialog->FormShow();
        return dialog;
    }

    // Keeps the windows going as the program does, and looks for the note and the busy cursor.
    PosixLauncher real{[this] {
        // Each call processes pending events, then records whether the modal window named
        // UpdaterNote is showing and whether the busy cursor is set.
        QCoreApplication::processEvents();
        const QWidget* modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == QStringLiteral("UpdaterNote") && modal->isVisible())
            sawNote = true;
        const QCursor* cursor = QApplication::overrideCursor();
        if (cursor && cursor->shape() == Qt::BusyCursor) sawBusyCursor = true;
    }};
    // Only ever set to true; each test gets a new fixture, so both start false.
    bool sawNote = false;
    bool sawBusyCursor = false;
};

TEST_F(StandInTest, UpdaterFindsItsJobAndIsWaitedFor) {
    const QString record = folder.dir.filePath(QStringLiteral("record.txt"));
    // The script records its working folder, then the job file found beside itself through dirname
    // of $0, then sleeps 2 s so the wait can be measured.
    test::writeScript(
        updaterPath(folder.program),
        QStringLiteral("pwd > '%1'\ncat \"$(dirname \"$0\")/Ethernet_Update.xml\" >> '%1'\nsleep 2\n")
            .arg(record)
            .toUtf8());
    const std::unique_ptr<TFBoot> dialog = makeDialog();
    dialog->show();
    const auto began = Clock::now();
    QTest::mouseClick(BootControls(*dialog).update(), Qt::LeftButton);
    const auto waited = Clock::now() - began;
    // The click returns only after the updater has ended: at least its 2 s, and under 4 s to leave
    // room for start-up.
    EXPECT_GE(waited, 2s);
    EXPECT_LT(waited, 4s);
    EXPECT_EQ(fake.messages.texts(), QStringList{texts[6209].arg(0)});
    EXPECT_EQ(fake.messages.entries[0].kind, QStringLiteral("information"));
    EXPECT_TRUE(sawNote);
    EXPECT_TRUE(sawBusyCursor);
    // The busy cursor is gone once the click returns.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    const QByteArray recorded = test::readFile(record);
    const qsizetype lineEnd = recorded.indexOf('\n');
    // The first recorded line is pwd, which equals the test's working folder, so the updater keeps
    // the folder it was started from.
    EXPECT_EQ(QString::fromLocal8Bit(recorded.left(lineEnd)), QDir::currentPath());  // inherited
    // The rest is the job file as the updater read it, byte for byte.
    EXPECT_EQ(recorded.mid(lineEnd + 1), test::readFile(jobFilePath(folder.program)));
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
}

TEST_F(StandInTest, UpdaterPastTheLimitIsLeftRunningAndSaidSo) {
    // exec makes sleep the started process itself, so the reported pid is the one left running.
    test::writeScript(updaterPath(folder.program), "exec sleep 30\n");
    const std::unique_ptr<TFBoot> dialog = makeDialog(1400ms);
    const auto began = Clock::now();
    dialog->Btn_UpdateClick();
    const auto waited = Clock::now() - began;
    // The wait lasts the 1400 ms limit, not the 30 s of the script.
    EXPECT_GE(waited, 1400ms);
    EXPECT_LT(waited, 3s);
    const pid_t pid = real.lastProcess();
    ASSERT_GT(pid, 0);
    // waitpid with WNOHANG returns 0 while the child is alive, so the updater was not killed at
    // the limit.
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0) << "the updater must still be running";
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The updater is killed and reaped above so no process outlives the test; the single warning
    // is text 6258 formatted with 1.
    ASSERT_EQ(fake.messages.entries.size(), 1u);
    EXPECT_EQ(fake.messages.entries[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(fake.messages.last(), texts[6258].arg(1));
}

TEST_F(StandInTest, HowTheUpdaterEndedIsTold) {
    const QString updater = updaterPath(folder.program);
    const QString shown = QDir::toNativeSeparators(updater);
    // Each row places an updater or removes it, and gives the kind and exact text of the single
    // message expected. In the killed row the script sends SIGTERM to its own shell, so sleep 5
    // never runs.
    const struct {
        const char* name;
        std::function<void()> place;  // puts the stand-in updater (or none) in place
        const char* kind;
        QString message;
    } cases[] = {
        {"exit 0", [&] { test::writeScript(updater, "exit 0\n"); }, "information", texts[6209].arg(0)},
        {"exit 3", [&] { test::writeScript(updater, "exit 3\n"); }, "warning", texts[6209].arg(3)},
        {"killed", [&] { test::writeScript(updater, "kill -TERM $$\nsleep 5\n"); }, "warning",
         texts[6257].arg(SIGTERM).arg(QString::fromLocal8Bit(::strsignal(SIGTERM)))},
        {"missing", [&] { QFile::remove(updater); }, "error",
         texts[6208].arg(shown, QString::fromLocal8Bit(::strerror(ENOENT)))},
        {"not executable",
         [&] {
             test::writeScript(updater, "exit 0\n");
             // Read and write for the owner only: the file exists but cannot be run, which gives
             // EACCES.
             QFile(updater).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
         },
         "error", texts[6208].arg(shown, QString::fromLocal8Bit(::strerror(EACCES)))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous row's updater is removed before this row places its own.
        QFile::remove(updater);
        c.place();
        fake.messages.clear();
        // A new dialog for each row, so no state carries over between outcomes.
        const std::unique_ptr<TFBoot> dialog = makeDialog();
        const auto began = Clock::now();
        dialog->Btn_UpdateClick();
        // Every case ends well within 3 s, the killed one included.
        EXPECT_LT(Clock::now() - began, 3s);
        ASSERT_EQ(fake.messages.entries.size(), 1u);
        EXPECT_EQ(fake.messages.entries[0].kind, QString::fromLatin1(c.kind));
        EXPECT_EQ(fake.messages.last(), c.message);
        // The job is written in every case, whether the updater runs or fails to start.
        EXPECT_TRUE(jobWritten());
        // The busy cursor is removed on every outcome, failures to start included.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

}  // namespace
}  // namespace quorvel
