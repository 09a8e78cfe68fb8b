#pragma once
// What the program does before and around the Qt application object: only the layout's own scaling, and a
// start-up that fails reported in the start-up error box, or on standard error where no display can be
// opened.

#include <exception>
#include <string>

// To be called first in main, before the application object exists.
void PrepareQtStartup(const char* programPath);
// To be called once the application object exists and has reached its display.
void QtApplicationCreated();
// The start-up error text of an error: its class, the program file, a place in it, its message. Also the text
// of the fatal-error box, which shows an error that is no Exception.
std::string StartupErrorTextOf(const std::exception& error);
std::string StartupErrorTextOf(std::exception_ptr error);
// Shows the text in the start-up error box, or writes it to standard error when there is no application
// object.
void ReportStartupError(const std::string& text);
