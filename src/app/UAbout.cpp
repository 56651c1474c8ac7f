/*
 * Builds the fixed-size About dialog: a painted logo, identity labels, a clickable address label,
 * an OK button and a read-only program folder field. Each showing fills the labels from the
 * identity texts and refreshes the folder field. Through eventFilter, a click on the logo or on
 * the address label opens the home page with the Browser.
 */
#include "app/UAbout.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "shell/Identity.h"
#include "ui/Widgets.h"

namespace quorvel {

namespace {

// The maker's logo: a drawn word mark.
QPixmap makerLogo() {
    // The pixmap matches the 96-by-96 rectangle of Image2, and its corners stay transparent.
    QPixmap pix(96, 96);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 84, 147));
    p.setPen(Qt::NoPen);
    // The rounded square leaves a 4-pixel margin on each side.
    p.drawRoundedRect(4, 4, 88, 88, 14, 14);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    // The letter is centred in the same rectangle as the square.
    p.drawText(QRect(4, 4, 88, 88), Qt::AlignCenter, QStringLiteral("K"));
    return pix;
}

// The program folder row below the identity, and the height the window grows to for it.
constexpr int kFolderRowTop = 152;
// The window size is fixed. The folder row, 22 pixels tall from kFolderRowTop 152, ends at 174,
// inside the 180-pixel height.
constexpr int kAboutWidth = 425;
constexpr int kAboutHeight = 180;

}  // namespace

TFAbout::TFAbout(const Program& program, Browser& browser, QWidget* parent)
    : QDialog(parent), program_(program), browser_(browser) {
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(kAboutWidth, kAboutHeight);

    Image2 = makeChild<QLabel>(this, "Image2", QRect(12, 12, 96, 96));
    Image2->setPixmap(makerLogo());
    Image2->setCursor(Qt::PointingHandCursor);
    // Clicks on the logo are caught by eventFilter.
    Image2->installEventFilter(this);

    makeLabel(this, "Label1", QPoint(124, 12), QStringLiteral("Software Quorvel "), true);
    Label2 = makeLabel(this, "Label2", QPoint(124, 32), QString(), true);
    makeLabel(this, "Label6", QPoint(124, 56), QStringLiteral("Software Code : "));
    Label9 = makeLabel(this, "Label9", QPoint(244, 56), QString(), true);
    makeLabel(this, "Label3", QPoint(124, 74), QStringLiteral("Version :"));
    Label10 = makeLabel(this, "Label10", QPoint(244, 74), QString(), true);
    makeLabel(this, "Label8", QPoint(124, 92), QStringLiteral("Document Code :"));
    Label12 = makeLabel(this, "Label12", QPoint(244, 92), QString(), true);
    Label4 = makeLabel(this, "Label4", QPoint(12, 120), identity::kMakerAddress, true);
    Label4->setStyleSheet(QStringLiteral("color: #00508f;"));
    Label4->setCursor(Qt::PointingHandCursor);
    // Clicks on the address label are caught by eventFilter, like the logo's.
    Label4->installEventFilter(this);

    QPushButton* ok = makeDialogButton(this, "LbButton1", QPoint(303, 112));
    ok->setText(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    makeLabel(this, "Label13", QPoint(12, kFolderRowTop + 4), QStringLiteral("Program folder :"));
    E_ProgramFolder =
        makeChild<QLineEdit>(this, "E_ProgramFolder", QRect(124, kFolderRowTop, kAboutWidth - 124 - 12, 22));
    E_ProgramFolder->setReadOnly(true);
    E_ProgramFolder->setFrame(false);
    E_ProgramFolder->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
}

void TFAbout::showEvent(QShowEvent* event) {
    // FormShow runs on every show event, including spontaneous ones.
    QDialog::showEvent(event);
    FormShow();
}

void TFAbout::FormShow() {
    Label2->setText(identity::kDescription);
    // Each label is resized after its text is set, so longer values are not clipped.
    Label2->adjustSize();
    Label9->setText(identity::kSoftwareCode);
    Label9->adjustSize();
    Label10->setText(identity::kVersion);
    Label10->adjustSize();
    Label12->setText(identity::kDocumentCode);
    Label12->adjustSize();
    // Only the folder's source is looked up again here, and it serves only as the tooltip; the
    // path shown comes from program_.
    const ProgramFolderSource source = chooseProgramFolder(QCoreApplication::applicationDirPath()).source;
    E_ProgramFolder->setText(QDir::toNativeSeparators(program_.programFolder));
    // Moving the cursor to the start keeps the beginning of a long path in view.
    E_ProgramFolder->setCursorPosition(0);
    E_ProgramFolder->setToolTip(programFolderSourceName(source));
    // Fixes the size again after the labels have been resized.
    setFixedSize(kAboutWidth, kAboutHeight);
}

void TFAbout::openHomePage() { browser_.open(QUrl(identity::kMakerServer + identity::kHomePagePath)); }

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
    // The home page opens on button release, and the event is consumed.
    if ((watched == Label4 || watched == Image2) && event->type() == QEvent::MouseButtonRelease) {
        openHomePage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorvel
