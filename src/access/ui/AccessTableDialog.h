// What the two access-table windows share: the title band, the button band (OK, Cancel,
// Delete Row, Insert Row, Copy Row, Paste Row), the row buttons acting on the grid in front
// through the shared row buffer, OK's check-then-save flow, the question before edits are
// thrown away, and a window that may grow beyond its own size, which it remembers.
#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "access/AccessGrid.h"
#include "access/ui/GridView.h"
#include "agents/ProbeEngine.h"
#include "base/Platform.h"
#include "base/Xml.h"
#include "shell/Program.h"
#include "text/StringTable.h"

class QLabel;
class QPushButton;

namespace quorvel {

class TableTools;

// What a creator may give an access-table window besides the program's state; the defaults are
// the program's own behaviour.
struct AccessTableOptions {
    // Asks for the CSV file of Export (`save` true) or Import; empty when the user cancels. Not set:
    // the system's file dialog.
    std::function<QString(bool save, const QString& filter)> chooseFile;
    agents::ProbeOptions probe;  // Test Rows of the SNMP manager window
};

class AccessTableDialog : public QDialog {
    Q_OBJECT
public:
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    // Cancel, Escape and the close box: after a change to the grids the user is asked whether to
    // throw it away (No keeps the window open); without one the window closes at once.
    void reject() override;
    // The grids hold other texts than the file gave them when the window was shown.
    [[nodiscard]] bool changed() const;

protected:
    // Texts of the window: the delete question, the first button caption (OK; the other five
    // follow in button order) and the first button hint.
    struct WindowTexts {
        int deleteQuestion;
        int firstCaption;
        int firstHint;
    };
    // `clientSize` is the window's own size and its smallest; `rememberedSize` is where the
    // program keeps the size the user leaves it at (read here, written when it closes).
    AccessTableDialog(Program& program, const StringTable& texts, Messages& messages, QStringList& rowBuffer,
                      int grids, WindowTexts windowTexts, QSize clientSize, QSize& rememberedSize,
                      AccessTableOptions options, QWidget* parent);

    // The grid the row buttons act on and its index among the window's copy flags.
    [[nodiscard]] virtual GridView* activeGrid() const = 0;
    [[nodiscard]] virtual int activeGridIndex() const = 0;
    // The window's grids, in copy-flag order.
    [[nodiscard]] virtual std::vector<GridView*> grids() const = 0;
    // Brings grid `grid` (copy-flag order) to the front.
    virtual void showGrid(int grid) = 0;
    // The check before saving; the window shows its message.
    [[nodiscard]] virtual CheckResult check() const = 0;
    [[nodiscard]] virtual std::optional<QString> saveFile() = 0;
    // Places what fills the area between the title band and the button band.
    virtual void placeGrids(const QRect& area) = 0;

    // Runs check(): a failure is shown, then its cell is selected and given the focus.
    bool runCheck();
    // Button captions and hints, from the window's texts.
    void setButtonTexts();
    // The grid options from the program's option flags.
    [[nodiscard]] GridOptions gridOptions() const;
    // The area between the title band and the button band.
    [[nodiscard]] QRect gridArea() const;
    // Tells the user about a table file that could not be read completely; a file that could not
    // be read at all is copied aside first, so OK can never lose it.
    void reportLoad(const QString& path, const TableLoad& load, int moreRowsText);
    // The end of a showing: the grids as loaded are what later changes are measured against,
    // and each grid shows its top-left cell.
    void shown();
    // The tools of Export, Import and the grid keys, made once the grids exist.
    void addTableTools();
    [[nodiscard]] QPushButton* lastRowButton() const { return Btn_PasteRow; }
    // Keeps `widget`, placed for the window's own size, at its distance from the right edge
    // and/or the bottom edge while the window grows.
    void anchor(QWidget* widget, bool toRight, bool toBottom);
    // Takes the size the user left the window at; called once every control is placed.
    void restoreSize();

    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    const Program& program_;
    const StringTable& texts_;
    Messages& messages_;
    QStringList& rowBuffer_;
    CopyFlags copyFlags_;
    const AccessTableOptions options_;
    QLabel* L_SW_Desc = nullptr;
    TableTools* tableTools_ = nullptr;  // Export, Import, clipboard and row keys

private:
    QLabel* L_SW_Code = nullptr;
    QWidget* titleBand_ = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;
    WindowTexts windowTexts_;
    QSize& rememberedSize_;
    struct Anchor {
        QWidget* widget;
        std::optional<int> fromRight;
        std::optional<int> fromBottom;
    };
    std::vector<Anchor> anchors_;
    UnreadableOriginal unreadable_;
    std::vector<GridTable> loaded_;  // the grids as the showing loaded them
};

}  // namespace quorvel
