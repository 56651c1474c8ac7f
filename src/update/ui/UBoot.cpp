/*
 * Builds the update dialog as four stacked areas (title, address fields, update options, buttons)
 * and, each time the program opens it, fills them from the Program's remembered address, option
 * and read-back choice. Pressing Update asks about a missing firmware image and pings the typed
 * address. Only after a reply does it store the choices in the Program, write the job file, run
 * the updater and report how the run ended. The ping lets window events run, so the pinging_ flag
 * and the visibility check guard against a second press or a Cancel in the meantime.
 */
#include "update/ui/UBoot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Conversions.h"
#include "shell/Identity.h"
#include "ui/TitleBand.h"
#include "ui/Widgets.h"
#include "update/UpdaterReport.h"
#include "update/ui/UpdaterProgress.h"

namespace quorvel {

namespace {

// Heights of the four areas, stacked from the top; the client height is their sum.
constexpr int kAddressHeight = 66;
constexpr int kOptionsHeight = 84;
constexpr int kButtonBarHeight = 52;

// Field i starts at 16 + 68·i (16, 84, 152, 220) and is 52 wide; the dot after it fills the
// remaining 16 pixels up to the next field.
constexpr int kFieldLeft = 16;
constexpr int kFieldWidth = 52;
constexpr int kFieldPitch = 68;  // a field and the "." label after it

// These arrays are indexed by field number; the hints are the text numbers of the four fields'
// tooltips.
constexpr const char* kFieldNames[4] = {"E_IP1", "E_IP2", "E_IP3", "E_IP4"};
constexpr const char* kDotNames[3] = {"L_IP_Dot1", "L_IP_Dot2", "L_IP_Dot3"};
constexpr int kFieldHints[4] = {1021, 1022, 1023, 1024};
// The option texts in list order, matching the UpdateOption indices.
constexpr int kUpdateOptionTexts[] = {1015, 1016, 1017};

// An area is placed by layOutAreas.
QWidget* makeArea(QWidget* parent, const char* name) { return makeChild<QWidget>(parent, name, QRect()); }

}  // namespace

// Without a test timing in the options, the pauses between echo waits run pending events, which
// keeps the window responsive during a ping.
TFBoot::TFBoot(Program& program, const StringTable& texts, Platform& platform, QWidget* parent,
               BootOptions options)
    : QDialog(parent),
      program_(program),
      texts_(texts),
      platform_(platform),
      options_(std::move(options)),
      pingTiming_(options_.pingTiming.value_or(realPingTiming([] { QCoreApplication::processEvents(); }))) {
    setObjectName(QStringLiteral("TFBoot"));

    titleArea_ = makeArea(this, "P_Title");
    const TitleBand title = makeTitleBand(titleArea_, kClientWidth, kTitleBandHeight);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    addressArea_ = makeArea(this, "P_Address");
    L_IP_Address = makeChild<QLabel>(addressArea_, "L_IP_Address", QRect(16, 12, kClientWidth - 32, 16));
    for (int i = 0; i < 4; ++i) {
        auto* field = makeChild<QLineEdit>(addressArea_, kFieldNames[i],
                                           QRect(kFieldLeft + i * kFieldPitch, 34, kFieldWidth, 22));
        field->setAlignment(Qt::AlignCenter);
        // Key presses on the fields reach eventFilter first, where a typed dot jumps to the next
        // field.
        field->installEventFilter(this);
        E_IP[i] = field;
        // The last field has no dot after it, so only three dots are made.
        if (i == 3) break;
        auto* dot = makeLabel(addressArea_, kDotNames[i], {}, QStringLiteral("."), true);
        dot->setAlignment(Qt::AlignCenter);
        dot->setGeometry(kFieldLeft + i * kFieldPitch + kFieldWidth, 34, kFieldPitch - kFieldWidth, 22);
    }

    optionsArea_ = makeArea(this, "P_Options");
    L_Update_Options =
        makeChild<QLabel>(optionsArea_, "L_Update_Options", QRect(16, 6, kClientWidth - 32, 16));
    CB_Update_Options = makeChild<QComboBox>(optionsArea_, "CB_Update_Options", QRect(16, 26, 260, 24));
    CB_Update_Option_Read_Back = makeChild<QCheckBox>(optionsArea_, "CB_Update_Option_Read_Back",
                                                      QRect(16, 58, kClientWidth - 32, 20));
    CB_Update_Option_Read_Back->setChecked(true);

    buttonBar_ = makeArea(this, "P_Buttons");
    auto* rule = new QFrame(buttonBar_);
    rule->setGeometry(10, 0, kClientWidth - 20, 1);
    rule->setStyleSheet(QStringLiteral("background: silver;"));
    // Execute's caption is longer than the shared button size allows.
    Btn_Update = makeButton(buttonBar_, "Btn_Update", QRect(kClientWidth - 16 - 190, 12, 190, 30));
    // Cancel sits 8 pixels left of Update, and Update's right edge is 16 pixels from the dialog's
    // edge.
    Btn_Cancel = makeButton(buttonBar_, "Btn_Cancel", QRect(kClientWidth - 16 - 190 - 8 - 120, 12, 120, 30));

    connect(Btn_Update, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Address area, options area, button bar.
    QWidget* const order[] = {E_IP[0],    E_IP[1],           E_IP[2],
                              E_IP[3],    CB_Update_Options, CB_Update_Option_Read_Back,
                              Btn_Cancel, Btn_Update};
    // Each consecutive pair is chained, which gives the tab order listed above.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) setTabOrder(order[i], order[i + 1]);

    layOutAreas();  // sized before the first showing, so it opens centred over its parent
    Set_Lang();
}

// Refilling the option list resets its selection to the first option, so FormShow restores the
// remembered option after calling this.
void TFBoot::Set_Lang() {
    setWindowTitle(texts_[1002]);
    L_SW_Desc->setText(texts_[1003]);
    L_IP_Address->setText(texts_[1006]);
    for (int i = 0; i < 4; ++i) E_IP[i]->setToolTip(texts_[kFieldHints[i]]);
    L_Update_Options->setText(texts_[1014]);
    CB_Update_Options->clear();
    for (const int text : kUpdateOptionTexts) CB_Update_Options->addItem(texts_[text]);
    CB_Update_Options->setCurrentIndex(0);
    CB_Update_Options->setToolTip(texts_[1032]);
    CB_Update_Option_Read_Back->setText(texts_[1018]);
    CB_Update_Option_Read_Back->setToolTip(texts_[1033]);
    Btn_Cancel->setText(texts_[1019]);
    Btn_Cancel->setToolTip(texts_[1034]);
    Btn_Update->setText(texts_[1020]);
    Btn_Update->setToolTip(texts_[1035]);
}

void TFBoot::layOutAreas() {
    // The Ethernet areas one below the other under the title, the button bar at the bottom.
    const std::pair<QWidget*, int> areas[] = {{titleArea_, kTitleBandHeight},
                                              {addressArea_, kAddressHeight},
                                              {optionsArea_, kOptionsHeight},
                                              {buttonBar_, kButtonBarHeight}};
    int top = 0;
    for (const auto& [area, height] : areas) {
        area->setGeometry(0, top, kClientWidth, height);
        area->show();
        top += height;
    }
    // The height is the sum of the areas: 69 + 66 + 84 + 52 = 271 pixels.
    setFixedSize(kClientWidth, top);
}

void TFBoot::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening prepares the dialog; coming back from minimised keeps what the user changed.
    if (!event->spontaneous()) FormShow();
}

void TFBoot::FormShow() {
    Set_Lang();
    L_SW_Code->setText(identity::kSoftwareCode);

    layOutAreas();

    // An empty or unparsable remembered address leaves the fields as they were.
    if (!program_.lastIpAddress.isEmpty()) {
        const SplitIp split = Split_IP_Address(program_.lastIpAddress);
        if (split.valid) {
            for (int i = 0; i < 4; ++i) E_IP[i]->setText(split.fields[i]);
        }
    }
    const int option = program_.updateOption;
    // A remembered option outside the list, such as 5 when there are three entries, falls back to
    // the first.
    CB_Update_Options->setCurrentIndex(option >= 0 && option < CB_Update_Options->count() ? option : 0);
    CB_Update_Option_Read_Back->setChecked(program_.readBack);
    // The first field is selected, so an address typed at once replaces the remembered one.
    E_IP[0]->setFocus();
    E_IP[0]->selectAll();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        for (int i = 0; i < 4; ++i) {
            // Only key presses on the four fields reach addressKey, and its return value decides
            // whether the field still receives the key.
            if (watched == E_IP[i]) return addressKey(i, static_cast<QKeyEvent*>(event)->text());
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TFBoot::addressKey(int field, const QString& typed) {
    // Any key other than a dot passes through to the field; a dot is always swallowed, even in the
    // last field, so it is never typed into one.
    if (typed != QLatin1String(".")) return false;
    if (field < 3) {
        QLineEdit* next = E_IP[field + 1];
        // The jump only goes to a field that can take focus.
        if (next->isEnabled() && !next->isHidden() && next->focusPolicy() != Qt::NoFocus) {
            // Entered by the jump, the field is selected: the digits typed next replace its text.
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
        }
    }
    return true;
}

// The fields are joined as typed, without checks; four empty fields give three dots.
QString TFBoot::addressText() const {
    return E_IP[0]->text() + u'.' + E_IP[1]->text() + u'.' + E_IP[2]->text() + u'.' + E_IP[3]->text();
}

bool TFBoot::Send_Ping() {
    // The whole attempt is kept for pingFailure, and its last outcome is mirrored in ping_res.
    lastAttempt = quorvel::Send_Ping(platform_.echo, addressText(), pingTiming_);
    ping_res = lastAttempt.ping_res;
    return lastAttempt.reachable;
}

std::optional<QString> TFBoot::Compile_XML_Parameter_New_Boot() {
    // The job uses the widgets' current values, not those stored in the Program.
    const UpdateJob job{addressText(), CB_Update_Options->currentIndex(),
                        CB_Update_Option_Read_Back->isChecked()};
    // XML1 is reused between presses, and building the job replaces its earlier content.
    return quorvel::Compile_XML_Parameter_New_Boot(XML1, program_, job);
}

void TFBoot::Btn_UpdateClick() {
    // The attempt lets window events through; a second press meanwhile must not start another.
    if (pinging_) return;
    // A firmware image that is not there would only make the updater fail later: ask first.
    if (const std::optional<QString> question =
            missingFirmwareQuestion(program_, CB_Update_Options->currentIndex(), texts_);
        question && !platform_.messages.question(*question)) {
        return;
    }
    pinging_ = true;
    Btn_Update->setEnabled(false);
    // Visibility is recorded before the ping, so a dialog hidden by Cancel during the ping can be
    // told apart from one that was never shown.
    const bool wasShown = isVisible();
    const bool answered = Send_Ping();
    Btn_Update->setEnabled(true);
    pinging_ = false;
    // Cancel pressed while the device was being asked: no update.
    if (wasShown && !isVisible()) return;

    // A device that did not answer its last request gets a warning; an error or a missing outcome
    // gets an error, with the system's reason added when there is one.
    if (!answered) {
        const PingFailure failure = pingFailure(texts_, lastAttempt);
        if (failure.warning) {
            platform_.messages.warning(failure.text);
        } else {
            platform_.messages.error(failure.text);
        }
        return;
    }
    // The choices are remembered once the device has answered, even if writing the job file then
    // fails.
    program_.lastIpAddress = addressText();
    program_.updateOption = CB_Update_Options->currentIndex();
    program_.readBack = CB_Update_Option_Read_Back->isChecked();
    if (const std::optional<QString> failure = Compile_XML_Parameter_New_Boot()) {
        platform_.messages.error(*failure);
        return;
    }
    startUpdater(updaterPath(program_));
}

void TFBoot::startUpdater(const QString& updater) {
    // A launcher given in the options replaces the platform's, and the ending is read from
    // whichever launcher ran.
    Launcher& launcher = options_.launcher ? *options_.launcher : platform_.launcher;
    const Launcher::Outcome outcome = runUpdater(launcher, texts_, this, updater, options_.updaterLimit);
    const UpdaterReport report =
        updaterReport(texts_, updater, outcome, launcher.lastEnding(), options_.updaterLimit);
    switch (report.kind) {
        case UpdaterReport::Kind::Information:
            platform_.messages.information(report.text);
            break;
        case UpdaterReport::Kind::Warning:
            platform_.messages.warning(report.text);
            break;
        case UpdaterReport::Kind::Error:
            platform_.messages.error(report.text);
            break;
    }
}

}  // namespace quorvel
