/*
 * Builds the SNMP manager access window: one grid over its own GridTable, with the probe tools
 * placed after the row buttons, refilled each time the window is shown by the program. FormShow
 * resets the probe tools and empties and loads the table inside a GridModel::Reset scope. It then
 * reports the load and selects either the first cell or the row asked for by selectRowOnShow. The
 * overrides hand the single grid, its check and its save to the shared dialog base.
 */
#include "access/ui/USNMPManagerAccess.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <algorithm>
#include <utility>

#include "access/ui/GridModel.h"
#include "access/ui/GridView.h"
#include "agents/ui/SnmpAgentTools.h"
#include "agents/ui/TableTools.h"

namespace quorvel {

TFSNMPManagerAccess::TFSNMPManagerAccess(Program& program, const StringTable& texts, Messages& messages,
                                         QStringList& rowBuffer, QWidget* parent, AccessTableOptions options)
    : AccessTableDialog(program, texts, messages, rowBuffer, 1, {6147, 6102, 6148}, QSize(1230, 337),
                        program.snmpManagerAccessSize, std::move(options), parent),
      table_(makeSnmpManagerTable()) {
    setObjectName(QStringLiteral("TFSNMPManagerAccess"));
    ACG_SNMP = new GridView(table_, gridOptions(), this);
    ACG_SNMP->setObjectName(QStringLiteral("ACG_SNMP"));
    ACG_SNMP->setGeometry(gridArea().adjusted(4, 4, -4, 0));
    addTableTools();
    // The agent tools sit 9 pixels right of the last row button, level with its top, so
    // addTableTools must run first.
    const QPushButton* last = lastRowButton();
    agentTools_ =
        new SnmpAgentTools(*this, ACG_SNMP, program_, texts_, last->geometry().right() + 9, last->y());
    agentTools_->setObjectName(QStringLiteral("SnmpAgentTools"));
    agentTools_->options = options_.probe;
    anchor(agentTools_->Btn_TestRows, false, true);
    // Each end of the dialog resets the probe tools, as each showing does too.
    connect(this, &QDialog::finished, agentTools_, &SnmpAgentTools::reset);
    Set_Lang();
    restoreSize();
}

void TFSNMPManagerAccess::placeGrids(const QRect& area) {
    // The grid shares its place with the probe panel when that shows.
    if (agentTools_) agentTools_->setGridArea(area.adjusted(4, 4, -4, 0));
}

void TFSNMPManagerAccess::Set_Lang() {
    setWindowTitle(texts_[6100]);
    L_SW_Desc->setText(texts_[6101]);
    setButtonTexts();
    ACG_SNMP->setHeaderTexts(texts_, Hint_SNMP);
    tableTools_->Set_Lang();
    agentTools_->Set_Lang();
}

void TFSNMPManagerAccess::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFSNMPManagerAccess::FormShow() {
    // 1. Reset; 2. the Position column takes typed numbers; 3. the table file; 4. no row copied
    //    here yet.
    agentTools_->reset();
    const QString& file = program_.file(ProjectFile::SNMP_Manager);
    TableLoad load;
    {
        // The table is emptied before loading, so rows the file does not fill stay reset. The view
        // rebuilds once, after both steps.
        GridModel::Reset reset(*ACG_SNMP->gridModel());
        table_.resetRows();
        load = loadSnmpManager(file, table_);
    }
    reportLoad(file, load, 6191);
    // Each showing starts at the top-left cell (or at the row asked for).
    ACG_SNMP->selectCell(1, 1);
    shown();
    // The request is consumed by std::exchange and applies to one showing only. It is clamped to
    // 1..dataRowCount.
    if (const std::optional<int> start = std::exchange(startRow_, std::nullopt)) {
        const int row = std::clamp(*start, 1, table_.dataRowCount());
        ACG_SNMP->selectCell(row, 1);
        ACG_SNMP->selectWholeRow(row);
    }
    copyFlags_.clear();
    // Focus goes to the grid only while it is visible.
    if (ACG_SNMP->isVisible()) ACG_SNMP->setFocus();
}

bool TFSNMPManagerAccess::Controllo_dati() { return runCheck(); }

CheckResult TFSNMPManagerAccess::check() const { return checkSnmpManager(table_, texts_); }

std::optional<QString> TFSNMPManagerAccess::saveFile() {
    return saveSnmpManager(program_.file(ProjectFile::SNMP_Manager), table_);
}

}  // namespace quorvel
