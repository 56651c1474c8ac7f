/*
 * Builds the LoRaWAN access window: two grid views on the tabs of one tab widget, each over its
 * own GridTable, refilled each time the window is shown by the program. FormShow reads the payload
 * settings, then resets both tables and sizes them for the port mode inside GridModel::Reset
 * scopes, so the views learn of the change only once it is complete. It then loads the table file,
 * reports the result, selects cells and clears the copy flags. The overrides tell the shared
 * dialog base which grid is active, how to check the tables and how to save them.
 */
#include "access/ui/ULoRa_Set_Access.h"

#include <QLabel>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "access/ui/GridModel.h"
#include "access/ui/GridView.h"
#include "agents/ui/TableTools.h"
#include "text/LoadMessages.h"

namespace quorvel {

namespace {

// Builds one tab page holding only the grid, with no margins. `grid` is set through the reference,
// so the caller's member points at the new view. The tab text stays empty until Set_Lang sets it.
QWidget* makeTab(QTabWidget* pages, const char* name, GridView*& grid, GridTable& table, GridOptions options,
                 const char* gridName) {
    auto* tab = new QWidget(pages);
    tab->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = new GridView(table, options, tab);
    grid->setObjectName(QString::fromLatin1(gridName));
    layout->addWidget(grid);
    pages->addTab(tab, QString());
    return tab;
}

}  // namespace

// PC_LoRa is created before placeGrids runs because that override sets its geometry. Set_Lang,
// which uses tableTools_, runs only after addTableTools.
TFLoRa_Set_Access::TFLoRa_Set_Access(Program& program, const StringTable& texts, Messages& messages,
                                     QStringList& rowBuffer, QWidget* parent, AccessTableOptions options)
    : AccessTableDialog(program, texts, messages, rowBuffer, 2, {1249, 1202, 1208}, QSize(900, 337),
                        program.loRaAccessSize, std::move(options), parent),
      uplink_(makeLoRaUplinkTable()),
      downlink_(makeLoRaDownlinkTable()) {
    setObjectName(QStringLiteral("TFLoRa_Set_Access"));
    PC_LoRa = new QTabWidget(this);
    PC_LoRa->setObjectName(QStringLiteral("PC_LoRa"));
    placeGrids(gridArea());
    TS_LoRa_Uplink =
        makeTab(PC_LoRa, "TS_LoRa_Uplink", ACG_LoRa_Uplink, uplink_, gridOptions(), "ACG_LoRa_Uplink");
    TS_LoRa_Downlink = makeTab(PC_LoRa, "TS_LoRa_Downlink", ACG_LoRa_Downlink, downlink_, gridOptions(),
                               "ACG_LoRa_Downlink");
    for (GridView* grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) {
        // The clicked index is a model row, one less than the grid row, so one is added to get the
        // numbering ClickCell expects.
        connect(grid, &GridView::clicked, this,
                [this, grid](const QModelIndex& index) { ClickCell(grid, index.row() + 1, index.column()); });
    }
    addTableTools();
    Set_Lang();
    restoreSize();
}

// Insets the tab widget 4 pixels from the left, top and right of the area and not at all from the
// bottom.
void TFLoRa_Set_Access::placeGrids(const QRect& area) { PC_LoRa->setGeometry(area.adjusted(4, 4, -4, 0)); }

void TFLoRa_Set_Access::Set_Lang() {
    setWindowTitle(texts_[1200]);
    L_SW_Desc->setText(texts_[1201]);
    setButtonTexts();
    PC_LoRa->setTabText(kUplink, texts_[1214]);
    PC_LoRa->setTabText(kDownlink, texts_[1215]);
    ACG_LoRa_Uplink->setHeaderTexts(texts_, Hint_UpLink);
    ACG_LoRa_Downlink->setHeaderTexts(texts_, Hint_DownLink);
    tableTools_->Set_Lang();
}

void TFLoRa_Set_Access::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show not sent by the window system reloads, as from show() or exec(). A spontaneous
    // one, such as a restore from minimized, keeps the cells as they are.
    if (!event->spontaneous()) FormShow();
}

void TFLoRa_Set_Access::FormShow() {
    // 3. Payload size and port mode from the general parameters (reported below, once the
    //    views know the new row count: a message box lets them repaint).
    const LoRaPayloadSettings settings = readLoRaPayloadSettings(program_.file(ProjectFile::ParGen));
    {
        // Both resets end when the block closes, after the row counts and port columns are set, so
        // the views rebuild once with the final shape. Messages wait until after the block.
        GridModel::Reset up(*ACG_LoRa_Uplink->gridModel());
        GridModel::Reset down(*ACG_LoRa_Downlink->gridModel());
        // 1. Reset both grids; 2. uplink in front, no limit and a fixed port until read.
        uplink_.resetRows();
        downlink_.resetRows();
        PC_LoRa->setCurrentIndex(kUplink);
        MaxPayloadSize = settings.MaxPayloadSize;
        FPortFixed = settings.FPortFixed;
        // 4. Port columns and capacity for the port mode (every row reset again).
        uplink_.setDataRowCount(loRaDataRows(FPortFixed));
        downlink_.setDataRowCount(loRaDataRows(FPortFixed));
        ACG_LoRa_Uplink->setColumnHidden(lora_access::kUplinkPortColumn, FPortFixed);
        ACG_LoRa_Downlink->setColumnHidden(lora_access::kDownlinkPortColumn, FPortFixed);
    }
    // A settings file that could not be read is reported here, after the views have been rebuilt,
    // and the rest of the showing still runs.
    if (settings.error) messages_.error(unreadableFileMessage(texts_, settings.error->message()));
    // 5. Without a payload size no uplink can be accepted.
    if (MaxPayloadSize == 0) messages_.warning(texts_[1242]);
    // 6. The table file.
    const QString& file = program_.file(ProjectFile::LoRaWAN_SetAccess);
    TableLoad load;
    {
        // The load writes into both tables, so both views are reset again around it.
        GridModel::Reset up(*ACG_LoRa_Uplink->gridModel());
        GridModel::Reset down(*ACG_LoRa_Downlink->gridModel());
        load = loadLoRaAccess(file, uplink_, downlink_);
    }
    reportLoad(file, load, 1256);
    // Each showing starts at the top-left cell.
    for (GridView* grid : {ACG_LoRa_Uplink, ACG_LoRa_Downlink}) grid->selectCell(1, 1);
    shown();
    // 7. Rows copied before this showing cannot be pasted.
    copyFlags_.clear();
    GridView* focus = ACG_LoRa_Uplink;
    // std::exchange consumes the request, so a row asked for by selectRowOnShow applies to one
    // showing only. The row is clamped to 1..dataRowCount, so a request for row 0 selects row 1.
    if (const std::optional<Grid> start = std::exchange(startGrid_, std::nullopt)) {
        showGrid(*start == Grid::Downlink ? kDownlink : kUplink);
        focus = activeGrid();
        const int row = std::clamp(startRow_, 1, focus->table().dataRowCount());
        // selectCell makes the row current and scrolls it into view; selectWholeRow then widens
        // the selection to the whole row.
        focus->selectCell(row, 1);
        focus->selectWholeRow(row);
    }
    // Without a request, focus goes to the uplink grid, whose tab was brought to the front
    // earlier.
    focus->setFocus();
}

void TFLoRa_Set_Access::selectRowOnShow(Grid grid, int row) {
    startGrid_ = grid;
    startRow_ = row;
}

bool TFLoRa_Set_Access::Controllo_dati() { return runCheck(); }

CheckResult TFLoRa_Set_Access::check() const {
    return checkLoRaAccess(uplink_, downlink_, MaxPayloadSize, !FPortFixed, texts_);
}

// Any index other than kDownlink shows the uplink tab.
void TFLoRa_Set_Access::showGrid(int grid) {
    PC_LoRa->setCurrentIndex(grid == kDownlink ? kDownlink : kUplink);
}

void TFLoRa_Set_Access::ClickCell(GridView* grid, int row, int column) {
    // Column 0 is N. A clicked model row always gives a grid row of 1 or more, so the header row 0
    // never selects.
    if (column == 0 && row > 0) grid->selectWholeRow(row);
}

GridView* TFLoRa_Set_Access::activeGrid() const {
    return PC_LoRa->currentIndex() == kDownlink ? ACG_LoRa_Downlink : ACG_LoRa_Uplink;
}

int TFLoRa_Set_Access::activeGridIndex() const {
    return PC_LoRa->currentIndex() == kDownlink ? kDownlink : kUplink;
}

std::optional<QString> TFLoRa_Set_Access::saveFile() {
    return saveLoRaAccess(program_.file(ProjectFile::LoRaWAN_SetAccess), uplink_, downlink_);
}

}  // namespace quorvel
