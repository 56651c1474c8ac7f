/*
 * Implements Messages with modal QMessageBox dialogs and Browser with QDesktopServices. Every box
 * has the program title, shows its text as plain text, and is parented to the current modal widget
 * or otherwise the active window. exec blocks until the user closes the box.
 */
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>

namespace quorvel {

namespace {

QWidget* dialogParent() {
    // An open modal dialog comes first, so the box stacks above it. With no active window the
    // parent is null.
    return QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                             : QApplication::activeWindow();
}

const QString& title() {
    static const QString kTitle = QStringLiteral("Quorvel");
    return kTitle;
}

// Messages carry names and paths as the user wrote them: shown as plain text, never as markup.
QMessageBox::StandardButton showBox(QMessageBox::Icon icon, const QString& text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok) {
    QMessageBox box(icon, title(), text, buttons, dialogParent());
    box.setTextFormat(Qt::PlainText);
    // exec returns the clicked button as an int, which is cast back to its button value.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void QtMessages::error(const QString& text) { (void)showBox(QMessageBox::Critical, text); }

void QtMessages::warning(const QString& text) { (void)showBox(QMessageBox::Warning, text); }

void QtMessages::information(const QString& text) { (void)showBox(QMessageBox::Information, text); }

bool QtMessages::question(const QString& text) {
    // Only Yes gives true.
    return showBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

// The result of openUrl is ignored.
void QtBrowser::open(const QUrl& url) { QDesktopServices::openUrl(url); }

}  // namespace quorvel
