// The LoRaWAN access table window: uplink and downlink rules on two tabs, sized and checked
// by the port mode and payload size of the general parameters, kept in LoRaWAN_SetAccess.xml.
#pragma once

#include <QStringList>

#include "access/LoRaAccessTable.h"
#include "access/ui/AccessTableDialog.h"

class QTabWidget;

namespace quorvel {

class TFLoRa_Set_Access final : public AccessTableDialog {
    Q_OBJECT
public:
    // The window's grids, in tab order.
    enum class Grid { Uplink, Downlink };

    TFLoRa_Set_Access(Program& program, const StringTable& texts, Messages& messages, QStringList& rowBuffer,
                      QWidget* parent = nullptr, AccessTableOptions options = {});

    void Set_Lang();
    void FormShow();
    bool Controllo_dati();
    // A click on column N selects the whole row of the grid clicked.
    void ClickCell(GridView* grid, int row, int column);
    // The next showing brings `grid`'s tab to the front with its grid row `row` selected.
    void selectRowOnShow(Grid grid, int row);

    [[nodiscard]] bool Do_Copy_Uplink() const { return copyFlags_.copiedHere(kUplink); }
    [[nodiscard]] bool Do_Copy_Downlink() const { return copyFlags_.copiedHere(kDownlink); }
    [[nodiscard]] const GridTable& uplinkTable() const { return uplink_; }
    [[nodiscard]] const GridTable& downlinkTable() const { return downlink_; }

    int MaxPayloadSize = 0;
    bool FPortFixed = true;
    QStringList Hint_UpLink;
    QStringList Hint_DownLink;

protected:
    void showEvent(QShowEvent* event) override;
    [[nodiscard]] GridView* activeGrid() const override;
    [[nodiscard]] int activeGridIndex() const override;
    [[nodiscard]] std::vector<GridView*> grids() const override {
        return {ACG_LoRa_Uplink, ACG_LoRa_Downlink};
    }
    void showGrid(int grid) override;
    [[nodiscard]] CheckResult check() const override;
    [[nodiscard]] std::optional<QString> saveFile() override;
    void placeGrids(const QRect& area) override;

private:
    static constexpr int kUplink = 0;
    static constexpr int kDownlink = 1;

    QTabWidget* PC_LoRa = nullptr;
    QWidget* TS_LoRa_Uplink = nullptr;
    QWidget* TS_LoRa_Downlink = nullptr;
    GridView* ACG_LoRa_Uplink = nullptr;
    GridView* ACG_LoRa_Downlink = nullptr;
    GridTable uplink_;
    GridTable downlink_;
    std::optional<Grid> startGrid_;  // selectRowOnShow
    int startRow_ = 1;
};

}  // namespace quorvel
