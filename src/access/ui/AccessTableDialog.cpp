#include "access/ui/AccessTableDialog.h"

#include <QLabel>
#include <QPushButton>

#include "access/LoRaAccessTable.h"
#include "access/ui/GridModel.h"
#include "access/ui/GridView.h"
#include "ui/TitleBand.h"
#include "ui/Widgets.h"

namespace quorvel {

namespace {
constexpr int kButtonWidth = kDialogButtonSize.width();
constexpr int kButtonHeight = kDialogButtonSize.height();
constexpr int kButtonGap = 8;
constexpr int kButtonLeft = 16;
constexpr int kButtonBottomMargin = 8;
}  // namespace

AccessTableDialog::AccessTableDialog(const Program& program, const StringTable& texts, Messages& messages,
                                     QStringList& rowBuffer, int grids, WindowTexts windowTexts,
                                     QSize clientSize, QWidget* parent)
    : QDialog(parent),
      program_(program),
      texts_(texts),
      messages_(messages),
      rowBuffer_(rowBuffer),
      copyFlags_(grids),
      windowTexts_(windowTexts) {
    setFixedSize(clientSize);
    const TitleBand title = makeTitleBand(this, clientSize.width(), kTitleBandHeight);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;

    struct ButtonSpec {
        QPushButton*& button;
        const char* name;
        void (AccessTableDialog::*handler)();
    };
    const ButtonSpec buttons[] = {
        {Btn_OK, "Btn_OK", &AccessTableDialog::Btn_OKClick},
        {Btn_Cancel, "Btn_Cancel", nullptr},
        {Btn_DelRow, "Btn_DelRow", &AccessTableDialog::Btn_DelRowClick},
        {Btn_InsRow, "Btn_InsRow", &AccessTableDialog::Btn_InsRowClick},
        {Btn_CopyRow, "Btn_CopyRow", &AccessTableDialog::Btn_CopyRowClick},
        {Btn_PasteRow, "Btn_PasteRow", &AccessTableDialog::Btn_PasteRowClick},
    };
    const int top = clientSize.height() - kButtonBottomMargin - kButtonHeight;
    int left = kButtonLeft;
    for (const ButtonSpec& entry : buttons) {
        entry.button = makeDialogButton(this, entry.name, QPoint(left, top));
        if (entry.handler) {
            connect(entry.button, &QPushButton::clicked, this, entry.handler);
        } else {
            connect(entry.button, &QPushButton::clicked, this, &QDialog::reject);
        }
        left += kButtonWidth + kButtonGap;
    }
}

GridOptions AccessTableDialog::gridOptions() const {
    return {&program_.enable_jump_field_tables, &program_.Double_Click_Auto_Size};
}

QRect AccessTableDialog::gridArea() const {
    const int bottom = height() - 2 * kButtonBottomMargin - kButtonHeight;
    return QRect(0, kTitleBandHeight, width(), bottom - kTitleBandHeight);
}

void AccessTableDialog::setButtonTexts() {
    QPushButton* const buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < 6; ++i) {
        buttons[i]->setText(texts_[windowTexts_.firstCaption + i]);
        buttons[i]->setToolTip(texts_[windowTexts_.firstHint + i]);
    }
}

void AccessTableDialog::reportLoad(const QString& path, const TableLoad& load, int moreRowsText) {
    const KeptCopy copy = unreadable_.loaded(path, load.error.has_value());
    if (load.error) {
        messages_.error(load.error->message() + QStringLiteral("\n\n") +
                        copy.sentence(texts_[6200], texts_[6201]));
    }
    if (load.rowsNotLoaded > 0) {
        messages_.warning(texts_[moreRowsText] + QString::number(load.rowsNotLoaded) +
                          texts_[moreRowsText + 1]);
    }
}

void AccessTableDialog::Btn_OKClick() {
    if (!Controllo_dati()) return;
    if (const std::optional<QString> notKept = unreadable_.beforeSave()) {
        messages_.error(texts_[6201] + u'\n' + *notKept);
        return;
    }
    if (const auto reason = saveFile()) {
        messages_.error(*reason);
        return;
    }
    accept();
}

void AccessTableDialog::Btn_DelRowClick() {
    GridView* grid = activeGrid();
    const int row = grid->currentGridRow();
    if (!messages_.question(texts_[windowTexts_.deleteQuestion] + QString::number(row))) return;
    grid->gridModel()->deleteGridRow(row);
}

void AccessTableDialog::Btn_InsRowClick() {
    GridView* grid = activeGrid();
    grid->gridModel()->insertGridRow(grid->currentGridRow());
}

void AccessTableDialog::Btn_CopyRowClick() {
    GridView* grid = activeGrid();
    Copy_Grid_Row(grid->table(), grid->currentGridRow(), rowBuffer_);
    copyFlags_.copied(activeGridIndex());
}

void AccessTableDialog::Btn_PasteRowClick() {
    GridView* grid = activeGrid();
    const PasteResult result = grid->gridModel()->pasteGridRow(
        grid->currentGridRow(), copyFlags_.copiedHere(activeGridIndex()), rowBuffer_, messages_, texts_);
    if (const int text = pasteRefusalText(result)) messages_.error(texts_[text]);
}

}  // namespace quorvel
