// The probe results beside the SNMP manager grid: a progress bar, Stop and Close, and one line
// per row as its answer arrives (row, status, type, value, fits, message or name).
// A double-click on a line asks to show that row in the grid.
#pragma once

#include <QWidget>

#include "agents/Probe.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace quorvel {

class StringTable;

class ProbePanel final : public QWidget {
    Q_OBJECT
public:
    ProbePanel(const StringTable& texts, QWidget* parent = nullptr);

    void Set_Lang();
    // A new probe of `count` rows: the lines are cleared.
    void begin(int count);
    void addResult(const agents::ProbeResult& result);
    void end(bool completed);
    // The row a line shows (0 for none).
    [[nodiscard]] int rowOfLine(int line) const;

signals:
    void rowActivated(int row);
    void stopRequested();
    void closeRequested();

private:
    const StringTable& texts_;
    QLabel* L_Probe = nullptr;
    QProgressBar* PB_Probe = nullptr;
    QPushButton* Btn_StopProbe = nullptr;
    QPushButton* Btn_CloseProbe = nullptr;
    QTableWidget* LV_Probe = nullptr;
};

}  // namespace quorvel
