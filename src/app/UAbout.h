// The About window: the program's identity, in texts that do not depend on the language.
#pragma once

#include <QDialog>

#include "base/Platform.h"

class QLabel;

namespace quorvel {

class TFAbout final : public QDialog {
    Q_OBJECT
public:
    explicit TFAbout(Browser& browser, QWidget* parent = nullptr);
    void FormShow();
    void openHomePage();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Browser& browser_;
    QLabel* Label2 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Image2 = nullptr;
};

}  // namespace quorvel
