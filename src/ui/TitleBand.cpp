/*
 * Creates a white band at the top left of the parent, holding a large grey label with the software
 * code and an empty bold grey label for a description. The band owns both labels, and their
 * pointers are returned in TitleBand so the caller can set the description.
 */
#include "ui/TitleBand.h"

#include <QFont>

#include "shell/Identity.h"

namespace quorvel {

TitleBand makeTitleBand(QWidget* parent, int width, int height) {
    auto* band = new QWidget(parent);
    band->setObjectName(QStringLiteral("TitleBand"));
    band->setGeometry(0, 0, width, height);
    // Without auto-fill the white Window colour of the palette would not be painted.
    band->setAutoFillBackground(true);
    QPalette pal = band->palette();
    pal.setColor(QPalette::Window, Qt::white);
    band->setPalette(pal);

    TitleBand title;
    title.L_SW_Code = new QLabel(identity::kSoftwareCode, band);
    title.L_SW_Code->setObjectName(QStringLiteral("L_SW_Code"));
    QFont codeFont(QStringLiteral("Verdana"));
    codeFont.setPointSize(24);
    title.L_SW_Code->setFont(codeFont);
    title.L_SW_Code->setStyleSheet(QStringLiteral("color: grey;"));
    title.L_SW_Code->move(16, 4);
    // Only the position is set, so adjustSize sizes the label to fit its text and font.
    title.L_SW_Code->adjustSize();

    title.L_SW_Desc = new QLabel(band);
    title.L_SW_Desc->setObjectName(QStringLiteral("L_SW_Desc"));
    QFont descFont = title.L_SW_Desc->font();
    descFont.setBold(true);
    title.L_SW_Desc->setFont(descFont);
    title.L_SW_Desc->setStyleSheet(QStringLiteral("color: grey;"));
    // The label spans the band's width less 16 units on each side. Since it is created empty, the
    // caller supplies its text.
    title.L_SW_Desc->setGeometry(16, 44, width - 32, 18);
    return title;
}

}  // namespace quorvel
