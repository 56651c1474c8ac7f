// The new-configuration dialog: asks for a name, creates the configuration folder with its bin
// folder and makes it the active configuration.
#pragma once

#include <QDialog>

#include "base/Platform.h"
#include "shell/Program.h"
#include "text/StringTable.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel {

class TFNew_Project final : public QDialog {
    Q_OBJECT
public:
    TFNew_Project(Program& program, const StringTable& texts, Messages& messages, QWidget* parent = nullptr);

    void Set_Lang();
    void FormShow();
    void Btn_OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Program& program_;
    const StringTable& texts_;
    Messages& messages_;
    QLabel* L_SW_Desc = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* E_New_Proj = nullptr;
    QPushButton* Btn_OK = nullptr;
    QPushButton* Btn_Cancel = nullptr;
};

}  // namespace quorvel
