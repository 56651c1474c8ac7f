// What the SNMP manager window gains for talking to agents: the "Test Rows" button in the button
// band, which probes the selected rows (all enabled rows when one cell is selected) in the
// background and shows the answers in a panel beside the grid; and object names typed into the
// OID cell, replaced by the numeric OID when a MIB resolves them. The table and its file are not
// changed by a probe.
#pragma once

#include <QObject>
#include <QRect>

#include "agents/ProbeEngine.h"

class QPushButton;

namespace quorvel {

namespace agents {
class ProbeRunner;
}
class GridView;
class ProbePanel;
class StringTable;
struct Program;

class SnmpAgentTools final : public QObject {
    Q_OBJECT
public:
    // `buttonLeft`/`buttonTop`: where Test Rows goes in the button band.
    SnmpAgentTools(QWidget& dialog, GridView* grid, const Program& program, const StringTable& texts,
                   int buttonLeft, int buttonTop);

    void Set_Lang();
    void Btn_TestRowsClick();
    // Stops a probe and hides the panel (the window closes or shows anew).
    void reset();
    // The grid's place in the window changed (the window was resized): the grid, and the panel
    // while it shows, share `area`.
    void setGridArea(const QRect& area);

    QPushButton* Btn_TestRows = nullptr;
    ProbePanel* panel = nullptr;
    agents::ProbeOptions options;  // the port, timeout and retries of the probe
    [[nodiscard]] agents::ProbeRunner* runner() const { return runner_; }

private:
    void showPanel(bool shown);
    void cellChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);

    QWidget& dialog_;
    GridView* grid_;
    const Program& program_;
    const StringTable& texts_;
    agents::ProbeRunner* runner_;
    QRect gridGeometry_;
    bool resolving_ = false;
};

}  // namespace quorvel
