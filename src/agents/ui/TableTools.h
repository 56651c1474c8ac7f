// What the access-table windows gain for spreadsheets: Export and Import buttons (CSV files of the
// grid in front) and keys on the grids: Ctrl+C copies the selected rows as tab-separated text,
// Ctrl+V pastes such text into consecutive rows from the current one, Insert and Delete insert
// and delete a row, Ctrl+Shift+C and Ctrl+Shift+V copy and paste a row as the row buttons do.
#pragma once

#include <QObject>
#include <functional>
#include <vector>

class QPushButton;

namespace quorvel {

class AccessTableDialog;
class GridView;
class Messages;
class StringTable;

class TableTools final : public QObject {
    Q_OBJECT
public:
    // Asks for a file to save to (true) or open (false); empty when the user cancels.
    using FileChooser = std::function<QString(bool save, const QString& filter)>;

    TableTools(AccessTableDialog& dialog, std::vector<GridView*> grids, std::function<GridView*()> activeGrid,
               const StringTable& texts, Messages& messages);

    void Set_Lang();
    void Btn_ExportClick();
    void Btn_ImportClick();
    // Ctrl+C and Ctrl+V on a grid.
    void copyRows(GridView* grid);
    void pasteRows(GridView* grid);

    QPushButton* Btn_Export = nullptr;
    QPushButton* Btn_Import = nullptr;
    FileChooser chooseFile;  // a file dialog; tests put their own

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AccessTableDialog& dialog_;
    std::vector<GridView*> grids_;
    std::function<GridView*()> activeGrid_;
    const StringTable& texts_;
    Messages& messages_;
};

// The rows of the grid's selection, in order (the current row when nothing is selected).
[[nodiscard]] std::vector<int> selectedGridRows(const GridView& grid);

}  // namespace quorvel
