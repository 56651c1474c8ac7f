#include "ui/QtPlatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace quorvel {

namespace {

QWidget* dialogParent() {
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

const QString& title() {
    static const QString kTitle = QStringLiteral("Quorvel");
    return kTitle;
}

}  // namespace

void QtMessages::error(const QString& text) { QMessageBox::critical(dialogParent(), title(), text); }

void QtMessages::warning(const QString& text) { QMessageBox::warning(dialogParent(), title(), text); }

void QtMessages::information(const QString& text) { QMessageBox::information(dialogParent(), title(), text); }

bool QtMessages::question(const QString& text) {
    return QMessageBox::question(dialogParent(), title(), text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void QtBrowser::open(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace quorvel
