// The LoRaWAN access table window: uplink and downlink rules on two tabs, sized and checked
// by the port mode and payload size of the general parameters, kept in LoRaWAN_SetAccess.xml.
#pragma once

#include <QStringList>

#include "access/LoRaAccessTable.h"
#include "access/ui/AccessTableDialog.h"

class QTabWidget;

namespace quorvel {

class TableTools;

class TFLoRa_Set_Access final : public AccessTableDialog {
    Q_OBJECT
public:
    TFLoRa_Set_Access(const Program& program, const StringTable& texts, Messages& messages,
                      QStringList& rowBuffer, QWidget* parent = nullptr);

    void Set_Lang();
    void FormShow();
    bool Controllo_dati() override;
    // A click on column N selects the whole row of the grid clicked.
    void ClickCell(GridView* grid, int row, int column);
    // The next showing brings `grid`'s tab to the front with its grid row `row` selected.
    void selectRowOnShow(GridView* grid, int row);

    [[nodiscard]] bool Do_Copy_Uplink() const { return copyFlags_.copiedHere(kUplink); }
    [[nodiscard]] bool Do_Copy_Downlink() const { return copyFlags_.copiedHere(kDownlink); }
    [[nodiscard]] const GridTable& uplinkTable() const { return uplink_; }
    [[nodiscard]] const GridTable& downlinkTable() const { return downlink_; }

    int MaxPayloadSize = 0;
    bool FPortFixed = true;
    QStringList Hint_UpLink;
    QStringList Hint_DownLink;

    QTabWidget* PC_LoRa = nullptr;
    QWidget* TS_LoRa_Uplink = nullptr;
    QWidget* TS_LoRa_Downlink = nullptr;
    GridView* ACG_LoRa_Uplink = nullptr;
    GridView* ACG_LoRa_Downlink = nullptr;
    TableTools* tableTools = nullptr;  // Export, Import, clipboard and row keys

protected:
    void showEvent(QShowEvent* event) override;
    [[nodiscard]] GridView* activeGrid() const override;
    [[nodiscard]] int activeGridIndex() const override;
    [[nodiscard]] std::optional<QString> saveFile() override;

private:
    static constexpr int kUplink = 0;
    static constexpr int kDownlink = 1;

    GridTable uplink_;
    GridTable downlink_;
    GridView* startGrid_ = nullptr;  // selectRowOnShow
    int startRow_ = 1;
};

}  // namespace quorvel
