#include "app/UAbout.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include "shell/Identity.h"

namespace quorvel {

namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int x, int y, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The maker's logo: a drawn word mark.
QPixmap makerLogo() {
    QPixmap pix(96, 96);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 84, 147));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(4, 4, 88, 88, 14, 14);
    p.setPen(Qt::white);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(4, 4, 88, 88), Qt::AlignCenter, QStringLiteral("K"));
    return pix;
}

// The program folder row below the identity, and the height the window grows to for it.
constexpr int kFolderRowTop = 152;
constexpr int kAboutWidth = 425;
constexpr int kAboutHeight = 180;

}  // namespace

TFAbout::TFAbout(const Program& program, Browser& browser, QWidget* parent)
    : QDialog(parent), program_(program), browser_(browser) {
    setObjectName(QStringLiteral("TFAbout"));
    setWindowTitle(QStringLiteral("About..."));
    setFixedSize(kAboutWidth, kAboutHeight);

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setPixmap(makerLogo());
    Image2->setGeometry(12, 12, 96, 96);
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->installEventFilter(this);

    makeLabel(this, "Label1", QStringLiteral("Software Quorvel "), 124, 12, true);
    Label2 = makeLabel(this, "Label2", QString(), 124, 32, true);
    makeLabel(this, "Label6", QStringLiteral("Software Code : "), 124, 56);
    Label9 = makeLabel(this, "Label9", QString(), 244, 56, true);
    makeLabel(this, "Label3", QStringLiteral("Version :"), 124, 74);
    Label10 = makeLabel(this, "Label10", QString(), 244, 74, true);
    makeLabel(this, "Label8", QStringLiteral("Document Code :"), 124, 92);
    Label12 = makeLabel(this, "Label12", QString(), 244, 92, true);
    Label4 = makeLabel(this, "Label4", identity::kMakerAddress, 12, 120, true);
    Label4->setStyleSheet(QStringLiteral("color: #00508f;"));
    Label4->setCursor(Qt::PointingHandCursor);
    Label4->installEventFilter(this);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("LbButton1"));
    ok->setGeometry(303, 112, 110, 28);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    makeLabel(this, "Label13", QStringLiteral("Program folder :"), 12, kFolderRowTop + 4);
    E_ProgramFolder = new QLineEdit(this);
    E_ProgramFolder->setObjectName(QStringLiteral("E_ProgramFolder"));
    E_ProgramFolder->setReadOnly(true);
    E_ProgramFolder->setFrame(false);
    E_ProgramFolder->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    E_ProgramFolder->setGeometry(124, kFolderRowTop, kAboutWidth - 124 - 12, 22);
}

void TFAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFAbout::FormShow() {
    Label2->setText(identity::kDescription);
    Label2->adjustSize();
    Label9->setText(identity::kSoftwareCode);
    Label9->adjustSize();
    Label10->setText(identity::kVersion);
    Label10->adjustSize();
    Label12->setText(identity::kDocumentCode);
    Label12->adjustSize();
    const ProgramFolderSource source = chooseProgramFolder(QCoreApplication::applicationDirPath()).source;
    E_ProgramFolder->setText(QDir::toNativeSeparators(program_.programFolder));
    E_ProgramFolder->setCursorPosition(0);
    E_ProgramFolder->setToolTip(programFolderSourceName(source));
    setFixedSize(kAboutWidth, kAboutHeight);
}

void TFAbout::openHomePage() { browser_.open(QUrl(identity::kMakerServer + identity::kHomePagePath)); }

bool TFAbout::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Label4 || watched == Image2) && event->type() == QEvent::MouseButtonRelease) {
        openHomePage();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quorvel
