/*
 * Adds a Test Rows button and a probe panel to the SNMP manager dialog. A click turns the chosen
 * grid rows into probe requests and hands them to a ProbeRunner. The runner's results and its
 * finished signal feed the panel, and the panel's stop and close requests go back to the runner.
 * While the panel shows, it takes a fixed-width strip at the right of the grid area remembered in
 * gridGeometry_, and the grid is narrowed to the rest. Separately, an edit to a single OID cell is
 * passed to resolveOidCell, with a flag that blocks re-entry.
 */
#include "agents/ui/SnmpAgentTools.h"

#include <QPushButton>

#include "access/SnmpManagerTable.h"
#include "access/ui/GridModel.h"
#include "access/ui/GridView.h"
#include "agents/MibNames.h"
#include "agents/OidCell.h"
#include "agents/ProbeRows.h"
#include "agents/ProbeRunner.h"
#include "agents/ui/ProbePanel.h"
#include "agents/ui/TableTools.h"
#include "shell/Program.h"
#include "text/StringTable.h"
#include "ui/Widgets.h"

namespace quorvel {

namespace {
// Panel width in pixels; the grid loses exactly this much width while the panel shows.
constexpr int kPanelWidth = 480;
// String table keys for the button's caption and tooltip.
enum Text { kTestRows = 6270, kTestRowsHint = 6271 };
}  // namespace

SnmpAgentTools::SnmpAgentTools(QWidget& dialog, GridView* grid, const Program& program,
                               const StringTable& texts, int buttonLeft, int buttonTop)
    : QObject(&dialog),
      dialog_(dialog),
      grid_(grid),
      program_(program),
      texts_(texts),
      runner_(new agents::ProbeRunner(this)) {
    Btn_TestRows = makeDialogButton(&dialog, "Btn_TestRows", QPoint(buttonLeft, buttonTop));
    connect(Btn_TestRows, &QPushButton::clicked, this, &SnmpAgentTools::Btn_TestRowsClick);

    // The full grid area is remembered here, and showPanel always narrows a copy of it, so showing
    // and hiding the panel again and again never keeps shrinking the grid.
    gridGeometry_ = grid->geometry();
    panel = new ProbePanel(texts, &dialog);
    // The panel's right edge meets the area's right edge: with area.right() 799, left is 799 - 480
    // + 1 = 320, so the panel spans columns 320 to 799.
    panel->setGeometry(gridGeometry_.right() - kPanelWidth + 1, gridGeometry_.top(), kPanelWidth,
                       gridGeometry_.height());
    panel->hide();
    connect(panel, &ProbePanel::rowActivated, this,
            [this](int row) { grid_->selectCell(row, snmp_manager::OID); });
    // Stop only cancels the runner; the panel stays open with what it has shown.
    connect(panel, &ProbePanel::stopRequested, runner_, &agents::ProbeRunner::cancel);
    connect(panel, &ProbePanel::closeRequested, this, &SnmpAgentTools::reset);
    connect(runner_, &agents::ProbeRunner::resultReady, panel, &ProbePanel::addResult);
    connect(runner_, &agents::ProbeRunner::finished, panel, &ProbePanel::end);
    connect(grid->gridModel(), &QAbstractItemModel::dataChanged, this, &SnmpAgentTools::cellChanged);
    Set_Lang();
}

void SnmpAgentTools::Set_Lang() {
    Btn_TestRows->setText(texts_[kTestRows]);
    Btn_TestRows->setToolTip(texts_[kTestRowsHint]);
    panel->Set_Lang();
}

void SnmpAgentTools::Btn_TestRowsClick() {
    // A click while a probe runs is ignored, so two runs never overlap.
    if (runner_->running()) return;
    // One cell selected: every enabled row; else the rows of the selection.
    const bool oneCell = grid_->selectionModel()->selectedIndexes().size() <= 1;
    // An empty list tells probeRequests to take every enabled row; selectedGridRows gives 1-based
    // row numbers.
    const std::vector<int> chosen = oneCell ? std::vector<int>{} : selectedGridRows(*grid_);
    std::vector<agents::ProbeRequest> requests = agents::probeRequests(grid_->table(), chosen);
    showPanel(true);
    // The panel is shown and told the request count before the runner starts.
    panel->begin(static_cast<int>(requests.size()));
    // The options are read at click time, so a change takes effect on the next run.
    runner_->start(std::move(requests), options, agents::mibFolders(program_.programFolder));
}

void SnmpAgentTools::reset() {
    // The runner is cancelled before the panel is hidden.
    runner_->cancel();
    showPanel(false);
}

void SnmpAgentTools::setGridArea(const QRect& area) {
    gridGeometry_ = area;
    panel->setGeometry(area.right() - kPanelWidth + 1, area.top(), kPanelWidth, area.height());
    // Re-applies the current visibility so the grid is recomputed from the new area.
    showPanel(!panel->isHidden());
}

void SnmpAgentTools::showPanel(bool shown) {
    panel->setVisible(shown);
    QRect area = gridGeometry_;
    // With an area spanning 0 to 799, the grid ends at 319 and the panel starts at 320.
    if (shown) area.setRight(area.right() - kPanelWidth);
    grid_->setGeometry(area);
}

void SnmpAgentTools::cellChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight) {
    // A name typed into one OID cell; a change made here does not come back through.
    if (resolving_ || topLeft != bottomRight || topLeft.column() != snmp_manager::OID) return;
    resolving_ = true;
    // Table rows are 1-based, so the model row is shifted by one.
    if (agents::resolveOidCell(grid_->table(), topLeft.row() + 1,
                               agents::mibFolders(program_.programFolder))) {
        // The model is told only when the cell was actually replaced.
        grid_->gridModel()->cellsChanged();
    }
    resolving_ = false;
}

}  // namespace quorvel
