#include "app/UQuorveleFirmWare.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <functional>

#include "access/ui/ULoRa_Set_Access.h"
#include "access/ui/USNMPManagerAccess.h"
#include "app/UAbout.h"
#include "app/UNew_Project.h"
#include "app/UOpenConf.h"
#include "app/USoftOptions.h"
#include "base/Conversions.h"
#include "pargen/ui/UParGen.h"
#include "review/ReviewTexts.h"
#include "review/ui/UReview.h"
#include "shell/Identity.h"
#include "shell/Settings.h"
#include "shell/VersionCheck.h"
#include "text/LoadMessages.h"
#include "ui/HelpKey.h"
#include "ui/Widgets.h"
#include "update/DeviceUpdate.h"
#include "update/ui/UBoot.h"

namespace quorvel {

namespace {

constexpr int kStepTop = 128;  // top of the first step label
constexpr int kStepPitch = 44;
constexpr int kButtonWidth = 170;
constexpr int kButtonHeight = 36;

}  // namespace

TFQuorveleFirmWare::TFQuorveleFirmWare(Program& program, StringTable& texts, Platform& platform,
                                       QWidget* parent)
    : QWidget(parent), program_(program), texts_(texts), platform_(platform) {
    FormCreate();
    createWindows();
}

TFQuorveleFirmWare::~TFQuorveleFirmWare() = default;

void TFQuorveleFirmWare::FormCreate() {
    // 1. The string table starts empty; it is filled by the language load below.
    // 2. Window layout.
    layOut();
    // 3. Program folders.
    setupFolders(program_, findProgramFolder());
    // 4. No configuration yet; Read Back is on at every start.
    program_.configurationName.clear();
    program_.readBack = true;
    // 5. Settings.
    Load_Settings(program_);
    // 6. The update check runs only while both options allow it.
    setUpdateTimerEnabled(program_.enable_internet && program_.enable_update);
    // 7. Identity texts.
    setWindowTitle(identity::kMainCaption);
    L_SW_Code->setText(identity::kSoftwareCode);
    L_SW_Desc->setText(identity::kDescription);
    L_SW_Code->adjustSize();
    L_SW_Desc->adjustSize();
    // 8. Language.
    Load_Language(texts_, program_.language, program_.languageFolder);
    qtTexts_.follow(program_.language);
    // 9. The remembered configuration is restored only while it names a folder directly inside
    //    PROJECTS; a name edited to reach elsewhere ("..", a path) is dropped like a vanished one.
    const QString name = program_.configurationName;
    if (isPlainEntryName(name) && QFileInfo(QDir(program_.projectsFolder).filePath(name)).isDir()) {
        program_.setConfiguration(name);
    } else {
        program_.setConfiguration(QString());
    }
    // 10. Captions and project file paths.
    Set_Lang();
    program_.Set_Files();
    // 11. The shared row buffer starts empty.
    rowBuffer_.clear();
}

void TFQuorveleFirmWare::createWindows() {
    // Created once, in this order; each fills its own captions from the string table.
    FNew_Project = new TFNew_Project(program_, texts_, platform_.messages, this);
    FOpenConf = new TFOpenConf(program_, texts_, this);
    FAbout = new TFAbout(program_, platform_.browser, this);
    TFSoftOptions::Options softOptions;
    softOptions.changeLanguage = [this](const QString& language) {
        qtTexts_.follow(language);
        Change_Language();
    };
    FSoftOptions = new TFSoftOptions(program_, texts_, platform_, this, std::move(softOptions));
    FParGen = new TFParGen(program_, texts_, platform_.messages, this);
    FBoot = new TFBoot(program_, texts_, platform_, this);
    FReview = new TFReview(program_, texts_, platform_.messages, this);
    // A finding opens its table's window at its row; parameter findings open Set Communication.
    FReview->openTable = [this](review::Table table, int row) {
        const int gridRow = review::gridRow(table, row);
        switch (table) {
            case review::Table::Parameters:
                FParGen->exec();
                break;
            case review::Table::Uplink:
            case review::Table::Downlink:
                FLoRa_Set_Access->selectRowOnShow(table == review::Table::Uplink
                                                      ? TFLoRa_Set_Access::Grid::Uplink
                                                      : TFLoRa_Set_Access::Grid::Downlink,
                                                  gridRow);
                FLoRa_Set_Access->exec();
                break;
            case review::Table::Snmp:
                FSNMPManagerAccess->selectRowOnShow(gridRow);
                FSNMPManagerAccess->exec();
                break;
        }
    };
    FLoRa_Set_Access = new TFLoRa_Set_Access(program_, texts_, platform_.messages, rowBuffer_, this);
    // The editors of other models come here; the SNMP manager table is created last.
    FSNMPManagerAccess = new TFSNMPManagerAccess(program_, texts_, platform_.messages, rowBuffer_, this);
    // F1 in any of them opens the user guide.
    new HelpKey(platform_.browser, QUrl::fromLocalFile(userGuidePath(QCoreApplication::applicationDirPath())),
                this);
    for (QDialog* dialog :
         std::initializer_list<QDialog*>{FNew_Project, FOpenConf, FAbout, FSoftOptions, FBoot, FReview,
                                         FLoRa_Set_Access, FSNMPManagerAccess}) {
        dialog->setWindowFlag(Qt::Window);
        dialog->setModal(true);
    }
}

QPushButton* TFQuorveleFirmWare::makeStepButton(const char* name, int x, int y) {
    QPushButton* button = makeButton(this, name, QRect(x, y, kButtonWidth, kButtonHeight));
    button->setIconSize(QSize(20, 20));
    connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
    return button;
}

void TFQuorveleFirmWare::layOut() {
    setObjectName(QStringLiteral("TFQuorveleFirmWare"));
    // A fixed window: the system menu and the close box, nothing to minimise or maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(248, 247, 237));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont base(QStringLiteral("Verdana"));
    base.setPointSize(8);
    setFont(base);

    L_SW_Code = makeLabel(this, "L_SW_Code", QPoint(16, 8));
    QFont codeFont(QStringLiteral("Verdana"));
    codeFont.setPointSize(24);
    L_SW_Code->setFont(codeFont);
    L_SW_Code->setStyleSheet(QStringLiteral("color: grey;"));
    L_SW_Desc = makeLabel(this, "L_SW_Desc", QPoint(16, 42), {}, true);
    L_SW_Desc->setStyleSheet(QStringLiteral("color: grey;"));
    L_Begin = makeLabel(this, "L_Begin", QPoint(16, 84), {}, true);

    Shape2 = makeChild<QFrame>(this, "Shape2", QRect(80, 70, 348, 36));
    Shape2->setStyleSheet(QStringLiteral("QFrame#Shape2 { border: 1px solid silver; }"));
    L_Name_Conf = makeLabel(this, "L_Name_Conf", QPoint(87, 75));
    L_Name_Conf_L2 = makeLabel(this, "L_Name_Conf_L2", QPoint(87, 88));
    // A configuration name is shown as it is written, never read as markup.
    for (QLabel* label : {L_Name_Conf, L_Name_Conf_L2}) label->setTextFormat(Qt::PlainText);

    static const char* const kStepNames[8] = {"L_Step_1", "L_Step_2", "L_Step_3", "L_Step_4",
                                              "L_Step_5", "L_Step_6", "L_Step_7", "L_Step_8"};
    for (int i = 0; i < 8; ++i) {
        L_Step[i] = makeLabel(this, kStepNames[i], QPoint(16, kStepTop + i * kStepPitch), {}, true);
        L_Step[i]->setVisible(i < 5);
    }

    // Each step's buttons stand 16 pixels above its label.
    const int top = kStepTop - 16;
    Btn_New = makeStepButton("Btn_New", 80, top);
    Btn_Open = makeStepButton("Btn_Open", 258, top);
    Btn_Prm_Gen = makeStepButton("Btn_Prm_Gen", 80, top + kStepPitch);
    Btn_LoRaWAN_Access = makeStepButton("Btn_LoRaWAN_Access", 80, top + 2 * kStepPitch);
    Btn_SNMP_Manager_Access = makeStepButton("Btn_SNMP_Manager_Access", 80, top + 3 * kStepPitch);
    Btn_CreateBin = makeStepButton("Btn_CreateBin", 80, top + 4 * kStepPitch);

    QStyle* st = style();
    Btn_New->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    Btn_Open->setIcon(st->standardIcon(QStyle::SP_DirOpenIcon));
    Btn_Prm_Gen->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    Btn_LoRaWAN_Access->setIcon(st->standardIcon(QStyle::SP_FileDialogListView));
    Btn_SNMP_Manager_Access->setIcon(st->standardIcon(QStyle::SP_DriveNetIcon));
    Btn_CreateBin->setIcon(st->standardIcon(QStyle::SP_ArrowUp));
    // The review sits in the free area below the steps, under the line that closes them.
    Btn_Review = makeStepButton("Btn_Review", 80, top + 4 * kStepPitch + 68);
    Btn_Review->setIcon(st->standardIcon(QStyle::SP_DialogApplyButton));

    struct Glyph {
        QPushButton** button;
        const char* name;
        int left;
        QStyle::StandardPixmap icon;
    };
    const Glyph glyphs[] = {
        {&Btn_Info, "Btn_Info", 516, QStyle::SP_MessageBoxInformation},
        {&Btn_Opz, "Btn_Opz", 574, QStyle::SP_FileDialogContentsView},
        {&Btn_Close, "Btn_Close", 632, QStyle::SP_DialogCloseButton},
    };
    for (const Glyph& g : glyphs) {
        QPushButton* button = makeButton(this, g.name, QRect(g.left, 8, 50, 50));
        button->setIcon(st->standardIcon(g.icon));
        button->setIconSize(QSize(32, 32));
        connect(button, &QPushButton::clicked, this, [this, button] { Btn_Click(button); });
        *g.button = button;
    }

    L_Kelvra = makeLabel(this, "L_Kelvra", QPoint(565, kStepTop + 4 * kStepPitch), {}, true);
    L_Kelvra->setText(identity::kMakerAddress);
    L_Kelvra->adjustSize();
    L_Kelvra->setCursor(Qt::PointingHandCursor);
    L_Kelvra->installEventFilter(this);
    // Keep the address inside the window at any font.
    if (L_Kelvra->x() + L_Kelvra->width() > 684) L_Kelvra->move(684 - L_Kelvra->width(), L_Kelvra->y());

    Shape1 = makeChild<QFrame>(this, "Shape1", QRect(10, Btn_CreateBin->y() + 51, 674, 1));
    Shape1->setStyleSheet(QStringLiteral("background: silver;"));

    LL_Update = makeLabel(this, "LL_Update", QPoint(208, 19));
    LL_Update->setOpenExternalLinks(false);
    LL_Update->hide();
    connect(LL_Update, &QLabel::linkActivated, this, &TFQuorveleFirmWare::LL_UpdateLinkClick);

    Timer_Update.setObjectName(QStringLiteral("Timer_Update"));
    Timer_Update.setInterval(60000);
    connect(&Timer_Update, &QTimer::timeout, this, &TFQuorveleFirmWare::Timer_UpdateTimer);

    setFixedSize(694, Btn_CreateBin->y() + 152);
}

void TFQuorveleFirmWare::setUpdateTimerEnabled(bool enabled) {
    if (!enabled) {
        Timer_Update.stop();
    } else if (!Timer_Update.isActive()) {
        Timer_Update.start();  // the first event comes after the interval it has now
    }
}

void TFQuorveleFirmWare::Timer_UpdateTimer() {
    // The manual check in Options still waits for the server: this check is left to the
    // timer's next event.
    if (program_.versionCheckRunning) return;
    Timer_Update.stop();
    // The periodic check stays silent when the server cannot be reached.
    if (checkVersionAlone(platform_.http, program_.versionCheckRunning) == VersionOutcome::Newer) {
        LL_Update->setText(linkLabelText(downloadPageUrl(), texts_[19]));
        // A long translation wraps before Btn_Info instead of running under it.
        const int room = Btn_Info->x() - 8 - LL_Update->x();
        LL_Update->setWordWrap(true);
        LL_Update->resize(room, LL_Update->heightForWidth(room));
        LL_Update->show();
    } else {
        LL_Update->hide();
    }
    Timer_Update.setInterval(7200000);
    Timer_Update.start();
}

void TFQuorveleFirmWare::LL_UpdateLinkClick(const QString& link) { platform_.browser.open(QUrl(link)); }

void TFQuorveleFirmWare::Set_Lang() {
    L_Begin->setText(texts_[0]);
    L_Begin->adjustSize();
    for (int i = 0; i < 8; ++i) {
        L_Step[i]->setText(texts_[1 + i]);
        L_Step[i]->adjustSize();
    }
    Btn_Info->setToolTip(texts_[12]);
    Btn_Opz->setToolTip(texts_[13]);
    Btn_Close->setToolTip(texts_[14]);
    struct Caption {
        QPushButton* button;
        int text;
        int hint;
    };
    const Caption captions[] = {
        {Btn_New, 15, 22},
        {Btn_Open, 16, 23},
        {Btn_CreateBin, 17, 26},
        {Btn_Prm_Gen, 20, 24},
        {Btn_LoRaWAN_Access, 21, 25},
        {Btn_SNMP_Manager_Access, 80, 81},
        {Btn_Review, review::text::kReview, review::text::kReviewHint},
    };
    for (const Caption& c : captions) {
        c.button->setText(texts_[c.text]);
        c.button->setToolTip(texts_[c.hint]);
    }
    showActiveConfiguration();
}

void TFQuorveleFirmWare::showActiveConfiguration() {
    if (program_.configurationName.isEmpty()) {
        L_Name_Conf->setText(texts_[9]);
        L_Name_Conf_L2->setText(texts_[10]);
    } else {
        L_Name_Conf->setText(texts_[11]);
        L_Name_Conf_L2->setText(program_.configurationName);
    }
    // The display lives inside its frame; a long name ends in "…" there, whole in its tooltip.
    for (QLabel* label : {L_Name_Conf, L_Name_Conf_L2}) {
        label->resize(Shape2->width() - 12, 14);
        setElidedText(label, label->text());
    }
}

void TFQuorveleFirmWare::Btn_Click(QObject* button) {
    struct Step {
        QObject* button;
        bool needsConfiguration;  // editing steps are refused while no configuration is active
        std::function<void()> run;
    };
    const Step steps[] = {
        {Btn_New, false, [this] { Create_New_Project(); }},
        {Btn_Open, false, [this] { Open_Project(); }},
        {Btn_Close, false, [this] { close(); }},
        {Btn_Info, false, [this] { FAbout->exec(); }},
        {Btn_Opz, false,
         [this] {
             if (FSoftOptions->exec() != QDialog::Accepted) return;
             if (const auto error = Save_Setting(program_)) platform_.messages.error(*error);
             setUpdateTimerEnabled(program_.enable_internet && program_.enable_update);
         }},
        {Btn_Prm_Gen, true, [this] { FParGen->exec(); }},
        {Btn_LoRaWAN_Access, true, [this] { FLoRa_Set_Access->exec(); }},
        {Btn_SNMP_Manager_Access, true, [this] { FSNMPManagerAccess->exec(); }},
        {Btn_CreateBin, true, [this] { Update_Device(); }},
        {Btn_Review, true, [this] { FReview->exec(); }},
    };
    for (const Step& step : steps) {
        if (step.button != button) continue;
        if (step.needsConfiguration && program_.configurationFolder.isEmpty()) {
            platform_.messages.error(texts_[18]);
            return;
        }
        step.run();
        return;
    }
}

void TFQuorveleFirmWare::Create_New_Project() {
    if (FNew_Project->exec() == QDialog::Accepted) showActiveConfiguration();
}

void TFQuorveleFirmWare::Open_Project() {
    if (FOpenConf->exec() != QDialog::Accepted) return;
    program_.setConfiguration(FOpenConf->chosenName());
    showActiveConfiguration();
}

void TFQuorveleFirmWare::Change_Language() {
    Set_Lang();
    FNew_Project->Set_Lang();
    FOpenConf->Set_Lang();
    FSoftOptions->Set_Lang();
    FBoot->Set_Lang();
    FParGen->Set_Lang();
    FLoRa_Set_Access->Set_Lang();
    FSNMPManagerAccess->Set_Lang();
    FReview->Set_Lang();
}

void TFQuorveleFirmWare::Update_Device() {
    // The dialog was cancelled while its attempt still asks the device: it cannot open again
    // until that attempt has ended, so the press is refused with a note instead of being lost.
    if (FBoot->attemptRunning()) {
        platform_.messages.information(texts_[6205]);
        return;
    }
    const UpdatePreparation prepared = prepareDeviceUpdate(program_, texts_);
    if (!prepared.ready()) {
        platform_.messages.error(prepared.status == PreparationStatus::NotWellFormed
                                     ? unreadableFileMessage(texts_, prepared.message)
                                     : prepared.message);
        return;
    }
    FBoot->Form_Type = 1;
    FBoot->exec();
}

void TFQuorveleFirmWare::FormClose() {
    if (const auto error = Save_Setting(program_)) platform_.messages.error(*error);
}

void TFQuorveleFirmWare::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

void TFQuorveleFirmWare::L_KelvraClick() {
    platform_.browser.open(QUrl(identity::kMakerServer + identity::kHomePagePath));
}

bool TFQuorveleFirmWare::eventFilter(QObject* watched, QEvent* event) {
    if (watched == L_Kelvra && event->type() == QEvent::MouseButtonRelease) {
        L_KelvraClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorvel
