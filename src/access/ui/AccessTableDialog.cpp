/*
 * Builds the frame shared by the access-table windows. The constructor places the title band and
 * six buttons for the window's own size, which is also its minimum, and anchor() records each
 * control's distance from the right or bottom edge so resizeEvent keeps it there while placeGrids
 * fills gridArea(). A subclass supplies the grids, the check and the save. shown() copies the
 * tables so changed() can tell edits apart for reject(). OK runs runCheck, then the
 * unreadable-file guard, then saveFile, and only then accepts. hideEvent writes the size back
 * through the program's remembered size, which restoreSize reads at the next opening.
 */
#include "access/ui/AccessTableDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "access/LoRaAccessTable.h"
#include "access/ui/GridModel.h"
#include "access/ui/GridView.h"
#include "agents/ui/TableTools.h"
#include "text/LoadMessages.h"
#include "ui/TitleBand.h"
#include "ui/Widgets.h"

namespace quorvel {

namespace {
constexpr int kButtonWidth = kDialogButtonSize.width();
constexpr int kButtonHeight = kDialogButtonSize.height();
constexpr int kButtonGap = 8;
constexpr int kButtonLeft = 16;
constexpr int kButtonBottomMargin = 8;
constexpr int kTitleTextMargin = 16;

// The size a window opens at: the remembered one, never smaller than its own size, nor larger
// than the screen unless its own size already is.
QSize openingSize(QSize own, QSize remembered) {
    // An invalid or empty remembered size opens at the own size; hideEvent stores an empty size
    // for a window left at its own size.
    if (!remembered.isValid() || remembered.isEmpty()) return own;
    QSize size = remembered.expandedTo(own);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The screen size is first expanded by the own size, so a window larger than the screen
        // keeps its own size. Example: own 900x600, remembered 2000x700, screen 1600x1000:
        // expandedTo gives 2000x700, and boundedTo gives 1600x700.
        size = size.boundedTo(screen->availableSize().expandedTo(own));
    }
    return size;
}
}  // namespace

AccessTableDialog::AccessTableDialog(Program& program, const StringTable& texts, Messages& messages,
                                     QStringList& rowBuffer, int grids, WindowTexts windowTexts,
                                     QSize clientSize, QSize& rememberedSize, AccessTableOptions options,
                                     QWidget* parent)
    : QDialog(parent),
      program_(program),
      texts_(texts),
      messages_(messages),
      rowBuffer_(rowBuffer),
      copyFlags_(grids),
      options_(std::move(options)),
      windowTexts_(windowTexts),
      rememberedSize_(rememberedSize) {
    // Its own size is the smallest; larger, or maximised, the grids grow with it. A window of
    // the normal kind, as window managers offer maximising to those rather than to dialogs.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // The minimum equals the size the controls are placed for, so the offsets anchor() takes from
    // minimumWidth and minimumHeight match the positions set below.
    setMinimumSize(clientSize);
    resize(clientSize);
    const TitleBand title = makeTitleBand(this, clientSize.width(), kTitleBandHeight);
    L_SW_Code = title.L_SW_Code;
    L_SW_Desc = title.L_SW_Desc;
    // The band is taken as the label's parent so resizeEvent can stretch it to the window's width.
    titleBand_ = L_SW_Desc->parentWidget();

    // The member is a reference to a member pointer, so assigning entry.button fills Btn_OK and
    // the rest. The array order is both the left-to-right order and the order setButtonTexts uses.
    struct ButtonSpec {
        QPushButton*& button;
        const char* name;
        void (AccessTableDialog::*handler)();
    };
    const ButtonSpec buttons[] = {
        {Btn_OK, "Btn_OK", &AccessTableDialog::Btn_OKClick},
        {Btn_Cancel, "Btn_Cancel", &AccessTableDialog::reject},
        {Btn_DelRow, "Btn_DelRow", &AccessTableDialog::Btn_DelRowClick},
        {Btn_InsRow, "Btn_InsRow", &AccessTableDialog::Btn_InsRowClick},
        {Btn_CopyRow, "Btn_CopyRow", &AccessTableDialog::Btn_CopyRowClick},
        {Btn_PasteRow, "Btn_PasteRow", &AccessTableDialog::Btn_PasteRowClick},
    };
    // The buttons sit kButtonBottomMargin above the bottom edge of the own size.
    const int top = clientSize.height() - kButtonBottomMargin - kButtonHeight;
    int left = kButtonLeft;
    for (const ButtonSpec& entry : buttons) {
        entry.button = makeDialogButton(this, entry.name, QPoint(left, top));
        connect(entry.button, &QPushButton::clicked, this, entry.handler);
        // Anchored only to the bottom, the buttons keep their x and follow the bottom edge.
        anchor(entry.button, false, true);
        left += kButtonWidth + kButtonGap;
    }
}

void AccessTableDialog::anchor(QWidget* widget, bool toRight, bool toBottom) {
    Anchor entry{widget, std::nullopt, std::nullopt};
    // Offsets are measured from the minimum size, not the current one, so a widget anchored after
    // a resize is still placed relative to the size it was laid out for.
    if (toRight) entry.fromRight = minimumWidth() - widget->x();
    if (toBottom) entry.fromBottom = minimumHeight() - widget->y();
    anchors_.push_back(entry);
}

// The resize triggers resizeEvent, which moves the anchored widgets, so every control must be
// anchored before this call.
void AccessTableDialog::restoreSize() { resize(openingSize(minimumSize(), rememberedSize_)); }

void AccessTableDialog::addTableTools() {
    tableTools_ = new TableTools(
        *this, grids(), [this] { return activeGrid(); }, texts_, messages_);
    tableTools_->setObjectName(QStringLiteral("TableTools"));
    if (options_.chooseFile) tableTools_->chooseFile = options_.chooseFile;
    // Export and Import follow the right edge only.
    for (QWidget* button : {tableTools_->Btn_Export, tableTools_->Btn_Import}) anchor(button, true, false);
}

GridOptions AccessTableDialog::gridOptions() const {
    return {&program_.enable_jump_field_tables, &program_.Double_Click_Auto_Size};
}

QRect AccessTableDialog::gridArea() const {
    // Leaves room for the button height plus two margins, one below the buttons and one between
    // them and the grids. Example: height 600, margin 8 gives bottom = 584 minus the button
    // height.
    const int bottom = height() - 2 * kButtonBottomMargin - kButtonHeight;
    return QRect(0, kTitleBandHeight, width(), bottom - kTitleBandHeight);
}

void AccessTableDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The title band spans the window; the button band stays along the bottom edge, the tools'
    // buttons at the right end of the title band; the grids take the rest.
    titleBand_->resize(width(), kTitleBandHeight);
    L_SW_Desc->resize(width() - 2 * kTitleTextMargin, L_SW_Desc->height());
    for (const Anchor& a : anchors_) {
        // An unset offset keeps the widget's current coordinate on that axis.
        a.widget->move(a.fromRight ? width() - *a.fromRight : a.widget->x(),
                       a.fromBottom ? height() - *a.fromBottom : a.widget->y());
    }
    placeGrids(gridArea());
}

void AccessTableDialog::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // The size the user leaves the window at is its size next time (and next run, through the
    // settings file); a maximised window remembers the size it had before.
    const QSize size = isMaximized() ? normalGeometry().size() : this->size();
    // A size equal to the own size is stored as an empty QSize, which openingSize reads as nothing
    // remembered.
    rememberedSize_ = size == minimumSize() ? QSize() : size;
}

void AccessTableDialog::setButtonTexts() {
    QPushButton* const buttons[] = {Btn_OK, Btn_Cancel, Btn_DelRow, Btn_InsRow, Btn_CopyRow, Btn_PasteRow};
    for (int i = 0; i < 6; ++i) {
        // The six captions and hints are consecutive texts, taken in the same button order as the
        // constructor.
        buttons[i]->setText(texts_[windowTexts_.firstCaption + i]);
        buttons[i]->setToolTip(texts_[windowTexts_.firstHint + i]);
    }
}

void AccessTableDialog::reportLoad(const QString& path, const TableLoad& load, int moreRowsText) {
    // The kept-copy record learns whether this load failed; its sentence, built from two texts, is
    // appended to the read error.
    const KeptCopy copy = unreadable_.loaded(path, load.error.has_value());
    if (load.error) {
        messages_.error(unreadableFileMessage(texts_, load.error->message()) + QStringLiteral("\n\n") +
                        copy.sentence(texts_[6200], texts_[6201]));
    }
    if (load.rowsNotLoaded > 0) {
        // The two texts at moreRowsText and moreRowsText + 1 surround the number of rows that were
        // left out.
        messages_.warning(texts_[moreRowsText] + QString::number(load.rowsNotLoaded) +
                          texts_[moreRowsText + 1]);
    }
}

void AccessTableDialog::shown() {
    loaded_.clear();
    for (GridView* grid : grids()) {
        // The copies are kept in grids() order, the same order changed() compares them in.
        loaded_.push_back(grid->table());
        grid->scrollToTopLeft();
    }
}

bool AccessTableDialog::changed() const {
    const std::vector<GridView*> views = grids();
    // A count mismatch, such as before shown() has run, counts as unchanged, so reject closes
    // without asking.
    if (views.size() != loaded_.size()) return false;
    for (size_t i = 0; i < views.size(); ++i) {
        if (!views[i]->table().sameCells(loaded_[i])) return true;
    }
    return false;
}

void AccessTableDialog::reject() {
    // Only a visible, changed window asks; answering No returns and keeps it open.
    if (isVisible() && changed() && !messages_.question(texts_[6202])) return;
    QDialog::reject();
}

bool AccessTableDialog::runCheck() {
    const CheckResult result = check();
    if (result.passed) return true;
    messages_.error(result.message);
    // After the message the user sees the cell that failed, whatever column N shows for its row.
    if (result.at) {
        const std::vector<GridView*> views = grids();
        // The reported grid index is clamped into the list before the grid is brought to the
        // front.
        const int index = std::clamp(result.at->grid, 0, static_cast<int>(views.size()) - 1);
        showGrid(index);
        GridView* grid = views[static_cast<size_t>(index)];
        grid->selectCell(result.at->row, result.at->column);
        grid->setFocus(Qt::OtherFocusReason);
    }
    return false;
}

void AccessTableDialog::Btn_OKClick() {
    if (!runCheck()) return;
    // A returned text stops the save before anything is written.
    if (const std::optional<QString> notKept = unreadable_.beforeSave()) {
        messages_.error(texts_[6201] + u'\n' + *notKept);
        return;
    }
    // saveFile returns a reason only on failure, and then the window stays open.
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
    // Copying records its source grid in copyFlags_, so a later paste can tell whether the buffer
    // came from the same grid.
    Copy_Grid_Row(grid->table(), grid->currentGridRow(), rowBuffer_);
    copyFlags_.copied(activeGridIndex());
}

void AccessTableDialog::Btn_PasteRowClick() {
    GridView* grid = activeGrid();
    const PasteResult result = grid->gridModel()->pasteGridRow(
        grid->currentGridRow(), copyFlags_.copiedHere(activeGridIndex()), rowBuffer_, messages_, texts_);
    // A zero text index means there is nothing to report.
    if (const int text = pasteRefusalText(result)) messages_.error(texts_[text]);
}

}  // namespace quorvel
