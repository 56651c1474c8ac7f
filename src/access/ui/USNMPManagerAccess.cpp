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

TFSNMPManagerAccess::TFSNMPManagerAccess(const Program& program, const StringTable& texts, Messages& messages,
                                         QStringList& rowBuffer, QWidget* parent)
    : AccessTableDialog(program, texts, messages, rowBuffer, 1, {6147, 6102, 6148}, QSize(1230, 337), parent),
      table_(makeSnmpManagerTable()) {
    setObjectName(QStringLiteral("TFSNMPManagerAccess"));
    ACG_SNMP = new GridView(table_, gridOptions(), this);
    ACG_SNMP->setObjectName(QStringLiteral("ACG_SNMP"));
    ACG_SNMP->setGeometry(gridArea().adjusted(4, 4, -4, 0));
    tableTools = new TableTools(
        *this, {ACG_SNMP}, [this] { return ACG_SNMP; }, texts_, messages_);
    agentTools = new SnmpAgentTools(*this, ACG_SNMP, program_, texts_, Btn_PasteRow->geometry().right() + 9,
                                    Btn_PasteRow->y());
    connect(this, &QDialog::finished, agentTools, &SnmpAgentTools::reset);
    Set_Lang();
}

void TFSNMPManagerAccess::Set_Lang() {
    setWindowTitle(texts_[6100]);
    L_SW_Desc->setText(texts_[6101]);
    setButtonTexts();
    ACG_SNMP->setHeaderTexts(texts_, Hint_SNMP);
    tableTools->Set_Lang();
    agentTools->Set_Lang();
}

void TFSNMPManagerAccess::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) FormShow();
}

void TFSNMPManagerAccess::FormShow() {
    // 1. Reset; 2. the Position list; 3. the table file; 4. no row copied here yet.
    agentTools->reset();
    const QString& file = program_.file(ProjectFile::SNMP_Manager);
    TableLoad load;
    {
        GridModel::Reset reset(*ACG_SNMP->gridModel());
        table_.resetRows();
        table_.setItems(snmp_manager::kPositionColumn, snmpPositionItems());
        load = loadSnmpManager(file, table_);
    }
    reportLoad(file, load, 6191);
    const int row = std::clamp(startRow_.value_or(1), 1, table_.dataRowCount());
    ACG_SNMP->selectCell(row, 1);
    if (std::exchange(startRow_, std::nullopt)) ACG_SNMP->selectWholeRow(row);
    copyFlags_.clear();
    if (ACG_SNMP->isVisible()) ACG_SNMP->setFocus();
}

bool TFSNMPManagerAccess::Controllo_dati() {
    const CheckResult result = checkSnmpManager(table_, texts_);
    if (!result.passed) messages_.error(result.message);
    return result.passed;
}

std::optional<QString> TFSNMPManagerAccess::saveFile() {
    return saveSnmpManager(program_.file(ProjectFile::SNMP_Manager), table_);
}

}  // namespace quorvel
