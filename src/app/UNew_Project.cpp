/*
 * Asks for a new configuration name, then creates PROJECTS/name and its bin subfolder. On success
 * it makes that name the active configuration and accepts. Each failure shows an error through
 * messages_ and leaves the dialog open for another try.
 */
#include "app/UNew_Project.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

#include "base/Conversions.h"
#include "ui/TitleBand.h"

namespace quorvel {

TFNew_Project::TFNew_Project(Program& program, const StringTable& texts, Messages& messages, QWidget* parent)
    : QDialog(parent), program_(program), texts_(texts), messages_(messages) {
    setObjectName(QStringLiteral("TFNew_Project"));
    setFixedSize(331, 162);
    L_SW_Desc = makeTitleBand(this, 331).L_SW_Desc;

    Label1 = makeChild<QLabel>(this, "Label1", QRect(16, 78, 300, 16));
    E_New_Proj = makeChild<QLineEdit>(this, "E_New_Proj", QRect(16, 96, 299, 22));
    Btn_OK = makeDialogButton(this, "Btn_OK", QPoint(87, 126));
    Btn_Cancel = makeDialogButton(this, "Btn_Cancel", QPoint(205, 126));

    connect(Btn_OK, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Pressing Enter in the field works like OK.
    connect(E_New_Proj, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    setWindowTitle(texts_[100]);
    L_SW_Desc->setText(texts_[101]);
    Label1->setText(texts_[102]);
    E_New_Proj->setToolTip(texts_[108]);
    Btn_OK->setText(texts_[103]);
    Btn_OK->setToolTip(texts_[109]);
    Btn_Cancel->setText(texts_[104]);
    Btn_Cancel->setToolTip(texts_[110]);
}

void TFNew_Project::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only an opening prepares the dialog; coming back from minimised keeps what the user changed.
    if (!event->spontaneous()) FormShow();
}

void TFNew_Project::FormShow() {
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFNew_Project::Btn_OKClick() {
    // The name is taken exactly as typed.
    const QString name = E_New_Proj->text();
    // An empty name is refused before the file system is touched.
    if (name.isEmpty()) {
        messages_.error(texts_[107]);
        return;
    }
    QDir projects(program_.projectsFolder);
    // A name that would leave the PROJECTS folder, or that no folder or job file can carry, is refused.
    const bool plain = isPlainEntryName(name);
    // An existing folder gets its own message, distinct from a failed creation.
    if (plain && QFileInfo(projects.filePath(name)).isDir()) {
        messages_.error(texts_[106]);
        return;
    }
    // Short-circuit evaluation means a name that is not plain never reaches mkdir.
    if (!plain || !projects.mkdir(name)) {
        messages_.error(texts_[105]);
        return;
    }
    // If the bin folder cannot be made, the new folder is removed; QDir::rmdir removes only an
    // empty folder.
    if (!QDir().mkpath(projects.filePath(name) + QStringLiteral("/bin"))) {
        projects.rmdir(name);
        messages_.error(texts_[105]);
        return;
    }
    // The configuration becomes active only after both folders exist.
    program_.setConfiguration(name);
    accept();
}

}  // namespace quorvel
