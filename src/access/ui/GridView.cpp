#include "access/ui/GridView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "access/ui/GridDelegate.h"
#include "access/ui/GridModel.h"

namespace quorvel {

GridView::GridView(GridTable& table, GridOptions options, QWidget* parent)
    : QTableView(parent),
      options_(options),
      model_(new GridModel(table, this)),
      delegate_(new GridDelegate(table, this)),
      rowNumbers_(new QTableView(this)) {
    setModel(model_);
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setCornerButtonEnabled(false);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);

    QHeaderView* header = horizontalHeader();
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setDefaultAlignment(Qt::AlignCenter);
    for (int c = 0; c < table.columnCount(); ++c) setColumnWidth(c, table.column(c).width);

    // A double-click on the header (its border included) fits a column only while the option
    // asks for it, never by the header's own default.
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, this, nullptr);
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            [this](int c) { Auto_Size_Header_Column(0, c); });
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int c) { Auto_Size_Header_Column(0, c); });

    // Column N drawn again by a view of its own over the left edge, which scrolls only up and
    // down with the grid, so the row numbers stay in view when the grid scrolls sideways.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    rowNumbers_->setObjectName(QStringLiteral("RowNumbers"));
    rowNumbers_->setModel(model_);
    rowNumbers_->setSelectionModel(selectionModel());
    rowNumbers_->setFocusPolicy(Qt::NoFocus);
    rowNumbers_->setFrameShape(QFrame::NoFrame);
    rowNumbers_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rowNumbers_->setSelectionMode(QAbstractItemView::SingleSelection);
    rowNumbers_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowNumbers_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowNumbers_->setWordWrap(false);
    rowNumbers_->setCornerButtonEnabled(false);
    rowNumbers_->verticalHeader()->hide();
    rowNumbers_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    rowNumbers_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    QHeaderView* numbersHeader = rowNumbers_->horizontalHeader();
    numbersHeader->setSectionsClickable(false);
    numbersHeader->setHighlightSections(false);
    numbersHeader->setSectionResizeMode(QHeaderView::Fixed);
    numbersHeader->setDefaultAlignment(Qt::AlignCenter);
    hideRowNumberColumns();
    connect(model_, &QAbstractItemModel::modelReset, this, &GridView::hideRowNumberColumns);
    viewport()->stackUnder(rowNumbers_);
    connect(header, &QHeaderView::sectionResized, this, [this](int c, int, int width) {
        if (c != 0) return;
        rowNumbers_->setColumnWidth(0, width);
        placeRowNumbers();
    });
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, rowNumbers_->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(rowNumbers_->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A click on a row number is a click on the grid's column N.
    connect(rowNumbers_, &QAbstractItemView::pressed, this, [this] { setFocus(Qt::MouseFocusReason); });
    connect(rowNumbers_, &QAbstractItemView::clicked, this, &QAbstractItemView::clicked);
    placeRowNumbers();
}

void GridView::hideRowNumberColumns() {
    rowNumbers_->setColumnWidth(0, columnWidth(0));
    for (int c = 1; c < model_->columnCount(); ++c) rowNumbers_->setColumnHidden(c, true);
}

void GridView::placeRowNumbers() {
    rowNumbers_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    rowNumbers_->setGeometry(frameWidth(), frameWidth(), columnWidth(0),
                             horizontalHeader()->height() + viewport()->height());
    rowNumbers_->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    placeRowNumbers();
}

void GridView::updateGeometries() {
    QTableView::updateGeometries();
    placeRowNumbers();
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (index.isValid() && index.column() == 0) {
        const int across = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(across);
        return;
    }
    QTableView::scrollTo(index, hint);
    if (!index.isValid()) return;
    const int hiddenBy = columnWidth(0) - visualRect(index).left();
    if (hiddenBy > 0) horizontalScrollBar()->setValue(horizontalScrollBar()->value() - hiddenBy);
}

void GridView::scrollToTopLeft() {
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
}

GridTable& GridView::table() const { return model_->table(); }

void GridView::setHeaderTexts(const QStringList& titles, const QStringList& hints) {
    model_->setHeaderTexts(titles, hints);
    // Columns keep their set widths but never clip their title, nor the typical text of a
    // column that names one (a full dotted address), whatever the font.
    const QFontMetrics headerMetrics(horizontalHeader()->font());
    for (int c = 0; c < titles.size() && c < model_->columnCount(); ++c) {
        int needed = headerMetrics.horizontalAdvance(titles[c]) + 12;
        if (const char* fit = table().column(c).fitText) {
            needed = std::max(needed, fontMetrics().horizontalAdvance(QString::fromLatin1(fit)) + 12);
        }
        if (columnWidth(c) < needed) setColumnWidth(c, needed);
    }
}

void GridView::setHeaderTexts(const StringTable& texts, QStringList& hints) {
    const GridTable& grid = table();
    QStringList titles;
    hints.clear();
    for (int c = 0; c < grid.columnCount(); ++c) {
        titles << texts[grid.column(c).titleText];
        if (c > 0) hints << texts[grid.column(c).hintText];
    }
    setHeaderTexts(titles, hints);
}

int GridView::currentGridRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() + 1 : 1;
}

int GridView::currentGridColumn() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.column() : 1;
}

void GridView::selectCell(int row, int column) {
    const QModelIndex index = model_->index(row - 1, column);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

void GridView::selectWholeRow(int row) {
    const QModelIndex index = model_->index(row - 1, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void GridView::Jump_Next_Cell(int& key) {
    if (!*options_.enterWalksCells || !isEnter(key)) return;
    key = 0;
    const int row = currentGridRow();
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    if (column < 1) return;
    for (int c = column + 1; c < model_->columnCount(); ++c) {
        if (!isColumnHidden(c)) return selectCell(row, c);
    }
    selectCell(row < table().dataRowCount() ? row + 1 : 1, 1);
}

void GridView::Auto_Size_Header_Column(int row, int column) {
    if (!*options_.headerDoubleClickFits || row != 0) return;
    resizeColumnToContents(column);
}

QString GridView::GridHint(int row, int column) const { return model_->cellHint(row, column); }

void GridView::keyboardSearch(const QString& search) {
    // Typing always goes into the current cell, never jumps to a cell that starts with the key.
    (void)search;
}

void GridView::keyPressEvent(QKeyEvent* event) {
    int key = event->key();
    // Enter in a cell's editor reaches here too; closing the editor walks on (closeEditor).
    if (state() != EditingState) Jump_Next_Cell(key);
    if (key == 0) {
        event->accept();
        return;
    }
    // A second click on the selected cell opens its editor only after the double-click time;
    // until then the view refuses to edit on a key. A typed character cancels that wait (the
    // view drops a pending click edit when it is asked to edit for a change of the current
    // cell, a trigger this grid does not use), so the key itself opens the current cell's
    // editor and lands in it.
    const auto typing = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    if (state() != EditingState && !event->text().isEmpty() && !(event->modifiers() & typing)) {
        (void)edit(currentIndex(), QAbstractItemView::CurrentChanged, nullptr);
    }
    QTableView::keyPressEvent(event);
}

void GridView::mouseReleaseEvent(QMouseEvent* event) {
    QTableView::mouseReleaseEvent(event);
    // The first click into a pick-only list cell opens its list: nothing else can be done there.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || event->modifiers() != Qt::NoModifier || !index.isValid() ||
        index != currentIndex() || state() == EditingState ||
        table().column(index.column()).kind != CellKind::PickList) {
        return;
    }
    // The view may wait to tell a second click from a double-click; asking it to edit for a
    // change of the current cell (a trigger this grid does not use) ends that wait.
    (void)edit(index, QAbstractItemView::CurrentChanged, nullptr);
    (void)delegate_->takeNewList();
    edit(index);
    if (auto* list = qobject_cast<QComboBox*>(delegate_->takeNewList())) list->showPopup();
}

void GridView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTableView::closeEditor(editor, hint);
    // Enter in a cell's editor commits the text and, with the option on, walks on as Enter does
    // on a cell that is not being edited.
    if (hint == QAbstractItemDelegate::SubmitModelCache) {
        int key = Qt::Key_Return;
        Jump_Next_Cell(key);
    }
}

}  // namespace quorvel
