// The options dialog: the interface language (pages of six flags), permission to ask the
// maker's server for a newer version, and two behaviours of the table editors. Only OK writes
// the choices back into the program state; a language picked here changes every window's texts
// at once, even when the dialog is then cancelled.
#pragma once

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

#include "base/Platform.h"
#include "shell/Program.h"
#include "text/StringTable.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;

namespace quorvel {

class TFSoftOptions final : public QDialog {
    Q_OBJECT
public:
    static constexpr int kSlots = 6;  // language slots on one page

    struct Options {
        // What runs after the string table was rebuilt for a newly chosen language (its name is
        // given): the main window switches every window's texts. Without one, only this dialog's
        // texts are re-read.
        std::function<void(const QString& language)> changeLanguage;
    };

    TFSoftOptions(Program& program, StringTable& texts, Platform& platform, QWidget* parent = nullptr,
                  Options options = {});

    void FormShow();
    void Set_Lang();
    void Create_Lang_List();
    void Update_Lang_Page(int page);
    // Slot k (1 to 6) of the page shown: asks, then switches every window to that language.
    void LangClick(int slot);
    void Btn_NextClick(QObject* button);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void LL_Check_UpdateLinkClick(const QString& link);
    void Btn_OKClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void showFlag(QLabel* picture, const QString& language) const;

    Program& program_;
    StringTable& texts_;
    Platform& platform_;
    Options options_;

    QStringList SL_Languages;  // language file names, with extension, sorted
    int Show_Page = 1;
    QString Language_In_Use;  // the language chosen here; the setting takes it on OK

    QLabel* L_SW_Desc = nullptr;
    QTabWidget* PC_Options = nullptr;
    QWidget* TS_Language = nullptr;
    QWidget* TS_Con_Options = nullptr;
    QWidget* TS_Soft_Settings = nullptr;
    QLabel* L_Sel_Lang = nullptr;
    std::array<QLabel*, kSlots> I_L{};
    std::array<QLabel*, kSlots> L_L{};
    QLabel* L_Page_Lang = nullptr;
    QPushButton* Btn_Prev = nullptr;
    QPushButton* Btn_Next = nullptr;
    QCheckBox* CB_En_Con = nullptr;
    QCheckBox* CB_Update = nullptr;
    QPushButton* Btn_Check_Update = nullptr;
    QLabel* LL_Check_Update = nullptr;
    QCheckBox* CB_Soft_Set_Jump_Table = nullptr;
    QCheckBox* CB_DoubleClick_Auto_Size = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

// Rich text of a link label: `text` as a hyperlink to `url`.
[[nodiscard]] QString linkLabelText(const QUrl& url, const QString& text);

}  // namespace quorvel
