// The Review window: what the saved files of the active configuration will tell the gateway,
// checked before the site visit. It shows the data-array picture, the findings (a click opens the
// table at the finding's row) and the airtime of every uplink rule against the daily limits. It
// reads the files each time it opens and on Refresh, and changes nothing.
#pragma once

#include <QDialog>
#include <functional>

#include "base/Platform.h"
#include "review/ReviewFindings.h"
#include "shell/Program.h"
#include "text/StringTable.h"

class QLabel;
class QGroupBox;
class QPushButton;
class QTableWidget;

namespace quorvel {

namespace review {
class DataArrayView;
}

class TFReview final : public QDialog {
    Q_OBJECT
public:
    TFReview(const Program& program, const StringTable& texts, Messages& messages, QWidget* parent = nullptr);

    void Set_Lang();
    // Reads the saved files of the active configuration and shows their review.
    void FormShow();
    void Btn_RefreshClick();
    // Opens the table of finding `index` at its first row, then reviews the files again.
    void FindingClick(int index);

    // Opens a table's window at the row numbered `row` (the N column); set by the main window.
    std::function<void(review::Table table, int row)> openTable;

    [[nodiscard]] const review::Review& currentReview() const { return review_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showFindings();
    void fitFindingRows();
    void showAirtime();

    const Program& program_;
    const StringTable& texts_;
    Messages& messages_;
    review::Review review_;

    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;
    QGroupBox* GB_DataArray = nullptr;
    QGroupBox* GB_Findings = nullptr;
    QGroupBox* GB_Airtime = nullptr;
    review::DataArrayView* DataArray = nullptr;
    QTableWidget* LV_Findings = nullptr;
    QTableWidget* ACG_Airtime = nullptr;
    QLabel* L_Limits = nullptr;
    QPushButton* Btn_Refresh = nullptr;
    QPushButton* Btn_Close = nullptr;
};

}  // namespace quorvel
