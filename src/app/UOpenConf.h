// The open-configuration dialog: lists the configurations in the PROJECTS folder and hands
// the chosen name back in Name_Conf.
#pragma once

#include <QDialog>

#include "shell/Program.h"
#include "text/StringTable.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace quorvel {

class TFOpenConf final : public QDialog {
    Q_OBJECT
public:
    TFOpenConf(const Program& program, const StringTable& texts, QWidget* parent = nullptr);

    void Set_Lang();
    void FormShow();  // Load_Existing_Configuration, then Search_Open_Conf
    // The configuration name chosen in the list (Name_Conf): read after OK.
    [[nodiscard]] const QString& chosenName() const { return Name_Conf; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Load_Existing_Configuration();
    void Search_Open_Conf();

    const Program& program_;
    const StringTable& texts_;
    QLabel* L_SW_Desc = nullptr;
    QString Name_Conf;  // the chosen configuration name
    QLabel* Label1 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QWidget* titleBand_ = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

}  // namespace quorvel
