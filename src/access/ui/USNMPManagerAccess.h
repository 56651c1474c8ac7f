// The SNMP manager access table window: one request to an SNMP agent per row, 512 rows in
// one grid, kept in SNMP_Manager.xml.
#pragma once

#include <QStringList>

#include "access/SnmpManagerTable.h"
#include "access/ui/AccessTableDialog.h"

namespace quorvel {

class SnmpAgentTools;
class TableTools;

class TFSNMPManagerAccess final : public AccessTableDialog {
    Q_OBJECT
public:
    TFSNMPManagerAccess(const Program& program, const StringTable& texts, Messages& messages,
                        QStringList& rowBuffer, QWidget* parent = nullptr);

    void Set_Lang();
    void FormShow();
    bool Controllo_dati() override;
    // The next showing selects grid row `row` instead of the first.
    void selectRowOnShow(int row) { startRow_ = row; }

    [[nodiscard]] bool Do_Copy_SNMP() const { return copyFlags_.copiedHere(0); }
    [[nodiscard]] const GridTable& table() const { return table_; }

    QStringList Hint_SNMP;
    GridView* ACG_SNMP = nullptr;
    TableTools* tableTools = nullptr;      // Export, Import, clipboard and row keys
    SnmpAgentTools* agentTools = nullptr;  // Test Rows and OID names

protected:
    void showEvent(QShowEvent* event) override;
    [[nodiscard]] GridView* activeGrid() const override { return ACG_SNMP; }
    [[nodiscard]] int activeGridIndex() const override { return 0; }
    [[nodiscard]] std::optional<QString> saveFile() override;

private:
    GridTable table_;
    std::optional<int> startRow_;  // selectRowOnShow
};

}  // namespace quorvel
