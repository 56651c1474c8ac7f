/*
 * Builds and runs the options dialog, a window with three tabs. The language tab pages through the
 * language files six at a time. The connection tab holds the version-check switches and a one-off
 * check. The last tab holds two table-editor switches. The constructor lays out the controls and
 * fills their texts. Each opening that is not spontaneous copies the program state into the
 * controls and reads the language list again. A click on a flag or a name reaches LangClick
 * through the event filter, which loads the new string table at once. Only Btn_OKClick writes the
 * controls back into the program state; Cancel leaves it as it was.
 */
#include "app/USoftOptions.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>

#include "shell/VersionCheck.h"
#include "ui/TitleBand.h"

namespace quorvel {

namespace {

constexpr int kClientWidth = 509;
constexpr int kClientHeight = 373;
// Flags are scaled to fit this square, keeping their aspect ratio, so pictures of any size share
// one slot size.
constexpr int kFlagSize = 48;
// Slots 1 to 3 fill the left column top to bottom, 4 to 6 the right one.
constexpr int kSlotColumns[2] = {16, 248};
constexpr int kSlotTop = 28;
constexpr int kSlotPitch = 52;
const QString kDefaultFlag = QStringLiteral("DefaultFlag.bmp");
const QString kLanguageSuffix = QStringLiteral(".lng");

// Number of language pages: six languages to a page.
int pageCount(const QStringList& languages) { return (static_cast<int>(languages.size()) + 5) / 6; }

// A language file name without its ".lng".
QString languageName(const QString& fileName) {
    // Assumes the name ends in the suffix: "English.lng" has 11 characters, minus 4 leaves
    // "English".
    return fileName.left(fileName.size() - kLanguageSuffix.size());
}

}  // namespace

// The URL and the text are both HTML-escaped, so an ampersand or angle bracket in a translation or
// a query cannot break the anchor markup.
QString linkLabelText(const QUrl& url, const QString& text) {
    return QStringLiteral("<a href=\"%1\">%2</a>")
        .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped());
}

TFSoftOptions::TFSoftOptions(Program& program, StringTable& texts, Platform& platform, QWidget* parent,
                             Options options)
    : QDialog(parent), program_(program), texts_(texts), platform_(platform), options_(std::move(options)) {
    setObjectName(QStringLiteral("TFSoftOptions"));
    // The layout must come first: Set_Lang writes into every control and expects it to exist.
    layOut();
    Set_Lang();
}

void TFSoftOptions::layOut() {
    setFixedSize(kClientWidth, kClientHeight);
    L_SW_Desc = makeTitleBand(this, kClientWidth).L_SW_Desc;

    // The tab widget leaves an 8 px margin on each side of the client area.
    PC_Options = makeChild<QTabWidget>(this, "PC_Options", QRect(8, 77, kClientWidth - 16, 250));
    TS_Language = new QWidget;
    TS_Language->setObjectName(QStringLiteral("TS_Language"));
    TS_Con_Options = new QWidget;
    TS_Con_Options->setObjectName(QStringLiteral("TS_Con_Options"));
    TS_Soft_Settings = new QWidget;
    TS_Soft_Settings->setObjectName(QStringLiteral("TS_Soft_Settings"));
    PC_Options->addTab(TS_Language, QString());
    PC_Options->addTab(TS_Con_Options, QString());
    PC_Options->addTab(TS_Soft_Settings, QString());
    PC_Options->setTabVisible(PC_Options->indexOf(TS_Con_Options), true);

    // Language page.
    // Language names are file names: shown as they are written, never read as markup.
    L_Sel_Lang = makeChild<QLabel>(TS_Language, "L_Sel_Lang", QRect(12, 6, 460, 18));
    L_Sel_Lang->setTextFormat(Qt::PlainText);
    static const char* const kPictureNames[kSlots] = {"I_L1", "I_L2", "I_L3", "I_L4", "I_L5", "I_L6"};
    static const char* const kLabelNames[kSlots] = {"L_L1", "L_L2", "L_L3", "L_L4", "L_L5", "L_L6"};
    for (int k = 0; k < kSlots; ++k) {
        // Slot k goes into column k / 3, row k % 3. For k = 4 that gives x = 248 and y = 28 + 1 *
        // 52 = 80, the middle of the right column.
        const int x = kSlotColumns[k / 3];
        const int y = kSlotTop + (k % 3) * kSlotPitch;
        I_L[k] = makeChild<QLabel>(TS_Language, kPictureNames[k], QRect(x, y, kFlagSize, kFlagSize));
        I_L[k]->setAlignment(Qt::AlignCenter);
        L_L[k] = makeChild<QLabel>(TS_Language, kLabelNames[k], QRect(x + kFlagSize + 8, y + 16, 170, 18));
        L_L[k]->setTextFormat(Qt::PlainText);
        // The flag and the name both get the filter, so a click on either one selects the same
        // slot.
        for (QLabel* clickable : {I_L[k], L_L[k]}) {
            clickable->setCursor(Qt::PointingHandCursor);
            clickable->installEventFilter(this);
        }
    }
    L_Page_Lang = makeChild<QLabel>(TS_Language, "L_Page_Lang", QRect(16, 190, 220, 18));
    Btn_Prev = makeButton(TS_Language, "Btn_Prev", QRect(262, 186, 100, 26));
    Btn_Next = makeButton(TS_Language, "Btn_Next", QRect(370, 186, 100, 26));
    // Both buttons call the same handler, which tells them apart by pointer.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Prev); });
    connect(Btn_Next, &QPushButton::clicked, this, [this] { Btn_NextClick(Btn_Next); });

    // Connection page.
    CB_En_Con = makeChild<QCheckBox>(TS_Con_Options, "CB_En_Con", QRect(16, 16, 456, 20));
    CB_Update = makeChild<QCheckBox>(TS_Con_Options, "CB_Update", QRect(40, 44, 432, 20));
    Btn_Check_Update = makeButton(TS_Con_Options, "Btn_Check_Update", QRect(40, 80, 200, 28));
    // Two lines: the note that the server could not be reached is longer than the others.
    LL_Check_Update = makeChild<QLabel>(TS_Con_Options, "LL_Check_Update", QRect(40, 120, 432, 36));
    LL_Check_Update->setWordWrap(true);
    LL_Check_Update->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    connect(LL_Check_Update, &QLabel::linkActivated, this, &TFSoftOptions::LL_Check_UpdateLinkClick);

    // Table editors page.
    CB_Soft_Set_Jump_Table =
        makeChild<QCheckBox>(TS_Soft_Settings, "CB_Soft_Set_Jump_Table", QRect(16, 16, 456, 20));
    CB_DoubleClick_Auto_Size =
        makeChild<QCheckBox>(TS_Soft_Settings, "CB_DoubleClick_Auto_Size", QRect(16, 44, 456, 20));

    // Every toggle runs Update_CheckBox again, so the enabled states always follow the boxes they
    // depend on.
    for (QCheckBox* box : {CB_En_Con, CB_Update, CB_Soft_Set_Jump_Table, CB_DoubleClick_Auto_Size}) {
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    }

    // OK sits to the left of Cancel with an 8 px gap. Both are 16 px from the right edge and 36 px
    // from the bottom.
    Btn_OK = makeDialogButton(
        this, "Btn_OK", QPoint(kClientWidth - 16 - 2 * kDialogButtonSize.width() - 8, kClientHeight - 36));
    Btn_Cancel = makeDialogButton(this, "Btn_Cancel",
                                  QPoint(kClientWidth - 16 - kDialogButtonSize.width(), kClientHeight - 36));
    connect(Btn_OK, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFSoftOptions::Set_Lang() {
    setWindowTitle(texts_[300]);
    L_SW_Desc->setText(texts_[301]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Language), texts_[302]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Con_Options), texts_[303]);
    PC_Options->setTabText(PC_Options->indexOf(TS_Soft_Settings), texts_[319]);
    L_Sel_Lang->setText(texts_[304]);
    // This is a "1 of 1" placeholder. Update_Lang_Page writes the real page numbers.
    L_Page_Lang->setText(texts_[305] + QStringLiteral("1") + texts_[306] + QStringLiteral("1"));
    Btn_Prev->setText(texts_[307]);
    Btn_Next->setText(texts_[308]);
    CB_En_Con->setText(texts_[309]);
    CB_Update->setText(texts_[310]);
    Btn_Check_Update->setText(texts_[311]);
    // A longer translation widens the button instead of being cut.
    Btn_Check_Update->resize(std::max(200, Btn_Check_Update->sizeHint().width()), Btn_Check_Update->height());
    Btn_OK->setText(texts_[312]);
    Btn_Cancel->setText(texts_[313]);
    CB_Soft_Set_Jump_Table->setText(texts_[320]);
    CB_DoubleClick_Auto_Size->setText(texts_[321]);
}

void TFSoftOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening prepares the dialog; coming back from minimised keeps what the user changed.
    if (!event->spontaneous()) FormShow();
}

void TFSoftOptions::FormShow() {
    // Reset from the setting on every opening, so a language chosen and then cancelled is not
    // offered as the current one next time.
    Language_In_Use = program_.language;
    Create_Lang_List();
    CB_En_Con->setChecked(program_.enable_internet);
    CB_Update->setChecked(program_.enable_update);
    CB_Soft_Set_Jump_Table->setChecked(program_.enable_jump_field_tables);
    CB_DoubleClick_Auto_Size->setChecked(program_.Double_Click_Auto_Size);
    // setChecked emits toggled only when the state really changes, so the enabled states are set
    // here explicitly.
    Update_CheckBox();
    // The result of an earlier check is not shown again when the dialog reopens.
    LL_Check_Update->hide();
    PC_Options->setCurrentWidget(TS_Language);
}

void TFSoftOptions::Create_Lang_List() {
    SL_Languages = languageFileList(program_.languageFolder);
    // The folder is read again on each opening, and paging restarts at the first page.
    Show_Page = 1;
    Update_Lang_Page(1);
}

void TFSoftOptions::Update_Lang_Page(int page) {
    L_Sel_Lang->setText(texts_[304] + Language_In_Use);
    // The page count rounds up: 7 files give (7 + 5) / 6 = 2 pages.
    const int pages = pageCount(SL_Languages);
    L_Page_Lang->setText(texts_[305] + QString::number(page) + texts_[306] + QString::number(pages));
    Btn_Prev->setVisible(page != 1);
    Btn_Next->setVisible(page != pages);
    for (int k = 0; k < kSlots; ++k) {
        // Page 2, slot index 1 maps to file index 6 + 1 = 7.
        const int index = (page - 1) * kSlots + k;
        const bool used = index >= 0 && index < SL_Languages.size();
        L_L[k]->setVisible(used);
        if (!used) {
            // An unused slot hides both its name and its flag.
            I_L[k]->hide();
            continue;
        }
        const QString language = languageName(SL_Languages[index]);
        L_L[k]->setText(language);
        showFlag(I_L[k], language);
    }
}

void TFSoftOptions::showFlag(QLabel* picture, const QString& language) const {
    // The language's own flag, else the default flag; a file that is no readable picture counts
    // as missing.
    const QDir folder(program_.languageFolder);
    // The language's own picture is tried first, then the default flag, and the first one that
    // loads wins.
    for (const QString& file : {language + QStringLiteral(".bmp"), kDefaultFlag}) {
        QPixmap flag;
        if (flag.load(folder.filePath(file))) {
            picture->setPixmap(
                flag.scaled(kFlagSize, kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
            picture->show();
            return;
        }
    }
    // When neither picture loads, the slot keeps its name but shows no flag.
    picture->clear();
    picture->hide();
}

void TFSoftOptions::Btn_NextClick(QObject* button) {
    // Next advances only while another page exists, and Prev stops at page 1. The page is redrawn
    // either way.
    if (button == Btn_Next && pageCount(SL_Languages) >= Show_Page + 1) ++Show_Page;
    if (button == Btn_Prev && Show_Page - 1 > 0) --Show_Page;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot) {
    // Slots are numbered from 1. The index is used only after the range check below.
    const int index = (Show_Page - 1) * kSlots + (slot - 1);
    if (slot < 1 || slot > kSlots || index < 0 || index >= SL_Languages.size()) return;
    const QString language = languageName(SL_Languages[index]);
    // If the user declines, nothing changes, neither the table nor the choice.
    if (!platform_.messages.question(texts_[316] + Language_In_Use + texts_[317] + language + texts_[318]))
        return;
    Language_In_Use = language;
    // The table follows the new language now; the setting itself changes only on OK.
    QString loaded = language;
    // The callback receives loaded as it stands after Load_Language, not the slot's name.
    Load_Language(texts_, loaded, program_.languageFolder);
    if (options_.changeLanguage) {
        options_.changeLanguage(loaded);
    } else {
        Set_Lang();
    }
    // Set_Lang left the page label at "1 / 1"; show the page really on screen, with the new
    // language in L_Sel_Lang.
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_CheckBox() {
    // Update can be chosen only while the connection is allowed, and the manual check needs both
    // boxes ticked.
    CB_Update->setEnabled(CB_En_Con->isChecked());
    Btn_Check_Update->setEnabled(CB_Update->isEnabled() && CB_Update->isChecked());
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    const std::optional<VersionOutcome> outcome =
        checkVersionAlone(platform_.http, program_.versionCheckRunning);
    if (!outcome) {
        // The timer's check still waits for the server.
        platform_.messages.information(texts_[6206]);
        return;
    }
    if (*outcome == VersionOutcome::Newer) {
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(linkLabelText(downloadPageUrl(), texts_[314]));
    } else {
        // A server that could not be reached is no answer: the user is told to try again.
        LL_Check_Update->setTextFormat(Qt::PlainText);
        // A reachable server without a newer version shows text 315; an unreachable one shows
        // 6203.
        LL_Check_Update->setText(texts_[*outcome == VersionOutcome::Unreachable ? 6203 : 315]);
    }
    LL_Check_Update->show();
}

// The link carries the download page URL that linkLabelText built, and the platform's browser
// opens it.
void TFSoftOptions::LL_Check_UpdateLinkClick(const QString& link) { platform_.browser.open(QUrl(link)); }

void TFSoftOptions::Btn_OKClick() {
    // All five settings are written together here, so Cancel discards every change made in the
    // dialog apart from the table language already loaded.
    program_.language = Language_In_Use;
    program_.enable_internet = CB_En_Con->isChecked();
    program_.enable_update = CB_Update->isChecked();  // kept even while the box is disabled
    program_.enable_jump_field_tables = CB_Soft_Set_Jump_Table->isChecked();
    program_.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size->isChecked();
    accept();
}

bool TFSoftOptions::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int k = 0; k < kSlots; ++k) {
            if (watched == I_L[k] || watched == L_L[k]) {
                LangClick(k + 1);
                // Returning true consumes the release, so the label does not process it any
                // further.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorvel
