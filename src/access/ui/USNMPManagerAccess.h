// The SNMP manager access table window: one request to an SNMP agent per row, 512 rows in
// one grid, kept in SNMP_Manager.xml.
#pragma once

#include <QStringList>

#include "access/SnmpManagerTable.h"
#include "access/ui/AccessTableDialog.h"

namespace quorvel {

class SnmpAgentTools;

class TFSNMPManagerAccess final : public AccessTableDialog {
    Q_OBJECT
public:
    TFSNMPManagerAccess(Program& program, const StringTable& texts, Messages& messages,
                        QStringList& rowBuffer, QWidget* parent = nullptr, AccessTableOptions options = {});

    void Set_Lang();
    void FormShow();
    bool Controllo_dati();
    // The next showing selects grid row `row` instead of the first.
    void selectRowOnShow(int row) { startRow_ = row; }

    [[nodiscard]] bool Do_Copy_SNMP() const { return copyFlags_.copiedHere(0); }
    [[nodiscard]] const GridTable& table() const { return table_; }

    QStringList Hint_SNMP;

protected:
    void showEvent(QShowEvent* event) override;
    [[nodiscard]] GridView* activeGrid() const override { return ACG_SNMP; }
    [[nodiscard]] int activeGridIndex() const override { return 0; }
    [[nodiscard]] std::vector<GridView*> grids() const override { return {ACG_SNMP}; }
    void showGrid(int /*grid*/) override {}
    [[nodiscard]] CheckResult check() const override;
    [[nodiscard]] std::optional<QString> saveFile() override;
    void placeGrids(const QRect& area) override;

private:
    GridView* ACG_SNMP = nullptr;
    SnmpAgentTools* agentTools_ = nullptr;  // Test Rows and OID names
    GridTable table_;
    std::optional<int> startRow_;  // selectRowOnShow
};

}  // namespace quorvel
