/*
 * Shows error texts in a critical message box and releases a grabbed mouse. ShowErrorBox returns
 * only when its box is closed.
 */
#include "platform/qt/ErrorBox.h"

#include "platform/Messages.h"

#include <QMessageBox>
#include <QWidget>

void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Ok, owner);
    // Blocks every window of the program, even when owner is null.
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ShowStartupErrorBox(const std::string& text) { ShowErrorBox(nullptr, Messages::SApplicationError, text); }

void CancelMouseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}
