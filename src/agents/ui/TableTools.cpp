/*
 * Gives an access-table dialog CSV Export and Import buttons, plus a key filter on each of its
 * grids. Export and Import act on whichever grid activeGrid_ returns at the moment of the click.
 * Import fills a copy of the table and swaps it in only after the user confirms, inside a model
 * reset. The event filter looks up each key press in kGridKeys and runs either clipboard copy and
 * paste of rows or the dialog's row buttons. Key presses that reach the grid while one of its cell
 * editors has focus are left alone.
 */
#include "agents/ui/TableTools.h"

#include "access/ui/GridModel.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <set>

#include "access/ui/AccessTableDialog.h"
#include "access/ui/GridView.h"
#include "agents/ClipboardRows.h"
#include "agents/TableCsv.h"
#include "base/AtomicWrite.h"
#include "base/Platform.h"
#include "base/Xml.h"
#include "text/StringTable.h"
#include "ui/Widgets.h"

namespace quorvel {

namespace {

// Button size and placement in the title band, in pixels.
constexpr int kButtonWidth = kDialogButtonSize.width();
constexpr int kButtonGap = 8;
constexpr int kButtonTop = 20;

// String table keys for captions, hints and messages.
enum Text {
    kExport = 6272,
    kExportHint = 6273,
    kImport = 6274,
    kImportHint = 6275,
    kReplaceQuestion = 6276,
    kRowsNotImported = 6277,
    kNotRead = 6278,
    kFilter = 6288,
    kNotWritten = 6289,
};

// The keys on a grid and what they do.
struct GridKey {
    QKeyCombination key;
    // A plain function pointer, so the table's lambdas capture nothing and get the tools, dialog
    // and grid as arguments.
    void (*action)(TableTools& tools, AccessTableDialog& dialog, GridView* grid);
};
// Keys are compared exactly, so Ctrl+C and Ctrl+Shift+C reach different entries; the first match
// wins.
const GridKey kGridKeys[] = {
    {Qt::CTRL | Qt::Key_C, [](TableTools& t, AccessTableDialog&, GridView* g) { t.copyRows(g); }},
    {Qt::CTRL | Qt::Key_V, [](TableTools& t, AccessTableDialog&, GridView* g) { t.pasteRows(g); }},
    {QKeyCombination(Qt::Key_Insert),
     [](TableTools&, AccessTableDialog& d, GridView*) { d.Btn_InsRowClick(); }},
    {QKeyCombination(Qt::Key_Delete),
     [](TableTools&, AccessTableDialog& d, GridView*) { d.Btn_DelRowClick(); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_C,
     [](TableTools&, AccessTableDialog& d, GridView*) { d.Btn_CopyRowClick(); }},
    {Qt::CTRL | Qt::SHIFT | Qt::Key_V,
     [](TableTools&, AccessTableDialog& d, GridView*) { d.Btn_PasteRowClick(); }},
};

}  // namespace

// The set sorts and removes duplicates. Selected cells at (row 2, col 1), (row 2, col 3) and (row
// 0, col 1) give rows {1, 3}, which are 1-based.
std::vector<int> selectedGridRows(const GridView& grid) {
    std::set<int> rows;
    for (const QModelIndex& index : grid.selectionModel()->selectedIndexes()) rows.insert(index.row() + 1);
    if (rows.empty()) rows.insert(grid.currentGridRow());
    return {rows.begin(), rows.end()};
}

TableTools::TableTools(AccessTableDialog& dialog, std::vector<GridView*> grids,
                       std::function<GridView*()> activeGrid, const StringTable& texts, Messages& messages)
    : QObject(&dialog),
      dialog_(dialog),
      grids_(std::move(grids)),
      activeGrid_(std::move(activeGrid)),
      texts_(texts),
      messages_(messages) {
    // The default chooser uses the system file dialogs; the member can be replaced before any
    // click.
    chooseFile = [this](bool save, const QString& filter) {
        return save ? QFileDialog::getSaveFileName(&dialog_, QString(), QString(), filter)
                    : QFileDialog::getOpenFileName(&dialog_, QString(), QString(), filter);
    };
    // In the title band, at its right end.
    struct ButtonSpec {
        // A reference to the member pointer, so the loop below assigns straight into Btn_Export
        // and Btn_Import.
        QPushButton*& button;
        const char* name;
        void (TableTools::*handler)();
    };
    const ButtonSpec buttons[] = {{Btn_Export, "Btn_Export", &TableTools::Btn_ExportClick},
                                  {Btn_Import, "Btn_Import", &TableTools::Btn_ImportClick}};
    // Two buttons and one gap end 16 pixels from the right edge, because the second button starts
    // at left + width + gap.
    int left = dialog.width() - 16 - 2 * kButtonWidth - kButtonGap;
    for (const ButtonSpec& b : buttons) {
        b.button = makeDialogButton(&dialog, b.name, QPoint(left, kButtonTop));
        connect(b.button, &QPushButton::clicked, this, b.handler);
        left += kButtonWidth + kButtonGap;
    }
    for (GridView* grid : grids_) {
        // Extended selection lets several rows be selected for Ctrl+C.
        grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
        // Without this filter, eventFilter would never see the grid's keys.
        grid->installEventFilter(this);
    }
    Set_Lang();
}

void TableTools::Set_Lang() {
    Btn_Export->setText(texts_[kExport]);
    Btn_Export->setToolTip(texts_[kExportHint]);
    Btn_Import->setText(texts_[kImport]);
    Btn_Import->setToolTip(texts_[kImportHint]);
}

void TableTools::Btn_ExportClick() {
    // An empty path means the user cancelled, so nothing is written.
    const QString path = chooseFile(true, texts_[kFilter]);
    if (path.isEmpty()) return;
    // writeFileAtomically returns a reason only on failure, and that reason is appended to the
    // message.
    if (const auto reason = writeFileAtomically(path, agents::exportCsv(activeGrid_()->table()))) {
        messages_.error(texts_[kNotWritten] + *reason);
    }
}

void TableTools::Btn_ImportClick() {
    const QString path = chooseFile(false, texts_[kFilter]);
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        messages_.error(texts_[kNotRead] + file.errorString());
        return;
    }
    GridView* grid = activeGrid_();
    // Read into a copy: the grid changes only after the user agrees.
    GridTable imported = grid->table();
    // Reads the whole file and fills the copy.
    const agents::CsvImport result = agents::importCsv(file.readAll(), imported);
    if (!result.ok) {
        messages_.error(texts_[kNotRead] + result.error);
        return;
    }
    // Declining leaves the grid exactly as it was.
    if (!messages_.question(texts_[kReplaceQuestion])) return;
    {
        // The Reset guard spans only the swap, so the model reset is over before any warning
        // appears.
        GridModel::Reset reset(*grid->gridModel());
        grid->table() = std::move(imported);
    }
    // A partial import is kept, and the number of skipped rows is reported.
    if (result.rowsNotLoaded > 0)
        messages_.warning(texts_[kRowsNotImported] + QString::number(result.rowsNotLoaded));
}

void TableTools::copyRows(GridView* grid) {
    QApplication::clipboard()->setText(agents::rowsAsText(grid->table(), selectedGridRows(*grid)));
}

void TableTools::pasteRows(GridView* grid) {
    // Returns the number of rows pasted; the model is notified only when that number is above
    // zero.
    if (agents::pasteRowsText(grid->table(), grid->currentGridRow(), QApplication::clipboard()->text(),
                              messages_, texts_) > 0) {
        grid->gridModel()->cellsChanged();
    }
}

bool TableTools::eventFilter(QObject* watched, QEvent* event) {
    auto* grid = qobject_cast<GridView*>(watched);
    // Objects other than grids get the default handling.
    if (!grid) return QObject::eventFilter(watched, event);
    // Only for the grid itself: keys an open cell editor does not use reach the grid too.
    const QWidget* focus = QApplication::focusWidget();
    // Focus on a descendant of the grid other than the grid itself means a cell editor is open.
    const bool editing = focus && focus != grid && grid->isAncestorOf(focus);
    if (event->type() != QEvent::KeyPress || editing) {
        return QObject::eventFilter(watched, event);
    }
    const QKeyCombination pressed = static_cast<QKeyEvent*>(event)->keyCombination();
    for (const GridKey& k : kGridKeys) {
        if (pressed == k.key) {
            k.action(*this, dialog_, grid);
            // A matched key is consumed and goes no further.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace quorvel
