#pragma once
// The message boxes of the error display: an error that escaped a handler, and a failed start-up.

#include <string>

class QWidget;

// A modal box with the stop icon and one OK button, owned by the given window (which may be null).
void ShowErrorBox(QWidget* owner, const std::string& title, const std::string& text);
// The box of an error that escaped start-up; it keeps the whole program waiting until OK is pressed.
void ShowStartupErrorBox(const std::string& text);
// Cancels a mouse capture that some widget holds, so that the box can take the mouse.
void CancelMouseCapture();
