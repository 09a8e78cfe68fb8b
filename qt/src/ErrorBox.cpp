#include "paneldesc/qt/ErrorBox.h"

#include "paneldesc/core/Messages.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QWidget>

void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& text) {
    // The window that was active, and the control in it that had the focus, get both back after OK.
    QPointer<QWidget> active = QApplication::activeWindow();
    QPointer<QWidget> focused = QApplication::focusWidget();
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    if (!active.isNull()) active->activateWindow();
    if (!focused.isNull()) focused->setFocus(Qt::OtherFocusReason);
}

void ShowStartupErrorBox(const std::string& text) { ShowErrorBox(nullptr, Messages::SApplicationError, text); }

void CancelMouseCapture() {
    if (QWidget* grabber = QWidget::mouseGrabber()) grabber->releaseMouse();
}
