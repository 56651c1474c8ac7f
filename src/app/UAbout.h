// The About window: the program's identity, in texts that do not depend on the language, and
// the program folder in use.
#pragma once

#include <QDialog>

#include "base/Platform.h"
#include "shell/Program.h"

class QLabel;
class QLineEdit;

namespace quorvel {

class TFAbout final : public QDialog {
    Q_OBJECT
public:
    TFAbout(const Program& program, Browser& browser, QWidget* parent = nullptr);
    void FormShow();
    void openHomePage();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const Program& program_;
    Browser& browser_;
    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image2 = nullptr;
    QLineEdit* E_ProgramFolder = nullptr;  // read-only: a long path can be scrolled and copied
};

}  // namespace quorvel
