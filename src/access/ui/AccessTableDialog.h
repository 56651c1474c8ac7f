// What the two access-table windows share: the title band, the button band (OK, Cancel,
// Delete Row, Insert Row, Copy Row, Paste Row), the row buttons acting on the grid in front
// through the shared row buffer, and OK's check-then-save flow.
#pragma once

#include <QDialog>
#include <QStringList>
#include <optional>

#include "access/AccessGrid.h"
#include "access/ui/GridView.h"
#include "base/Platform.h"
#include "base/Xml.h"
#include "shell/Program.h"
#include "text/StringTable.h"

class QLabel;
class QPushButton;

namespace quorvel {

class AccessTableDialog : public QDialog {
    Q_OBJECT
public:
    void Btn_OKClick();
    void Btn_DelRowClick();
    void Btn_InsRowClick();
    void Btn_CopyRowClick();
    void Btn_PasteRowClick();

    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
    QPushButton* Btn_DelRow = nullptr;
    QPushButton* Btn_InsRow = nullptr;
    QPushButton* Btn_CopyRow = nullptr;
    QPushButton* Btn_PasteRow = nullptr;

protected:
    // Texts of the window: the delete question, the first button caption (OK; the other five
    // follow in button order) and the first button hint.
    struct WindowTexts {
        int deleteQuestion;
        int firstCaption;
        int firstHint;
    };
    AccessTableDialog(const Program& program, const StringTable& texts, Messages& messages,
                      QStringList& rowBuffer, int grids, WindowTexts windowTexts, QSize clientSize,
                      QWidget* parent);

    // The grid the row buttons act on and its index among the window's copy flags.
    [[nodiscard]] virtual GridView* activeGrid() const = 0;
    [[nodiscard]] virtual int activeGridIndex() const = 0;
    // The check before saving (shows its first failing message) and the save itself.
    virtual bool Controllo_dati() = 0;
    [[nodiscard]] virtual std::optional<QString> saveFile() = 0;

    // Button captions and hints, from the window's texts.
    void setButtonTexts();
    // The grid options from the program's option flags.
    [[nodiscard]] GridOptions gridOptions() const;
    // The area between the title band and the button band.
    [[nodiscard]] QRect gridArea() const;
    // Tells the user about a table file that could not be read completely; a file that could not
    // be read at all is copied aside first, so OK can never lose it.
    void reportLoad(const QString& path, const TableLoad& load, int moreRowsText);

    const Program& program_;
    const StringTable& texts_;
    Messages& messages_;
    QStringList& rowBuffer_;
    CopyFlags copyFlags_;
    QLabel* L_SW_Code = nullptr;
    QLabel* L_SW_Desc = nullptr;

private:
    WindowTexts windowTexts_;
    UnreadableOriginal unreadable_;
};

}  // namespace quorvel
