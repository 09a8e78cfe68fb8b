#pragma once
// The error classes: every failure is one of these, carrying its message as UTF-8 text.

#include <stdexcept>
#include <string>

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message), FMessage(message) {}
    // The whole message, also past a NUL byte that a name in it may hold, where what() ends.
    const std::string& Message() const { return FMessage; }
    // The class name as the system shows it, such as "EReadError".
    virtual const char* ClassName() const { return "Exception"; }

private:
    std::string FMessage;
};

#define PANEL_DECLARE_ERROR(Name, Base)                                                                                \
    class Name : public Base {                                                                                         \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        const char* ClassName() const override { return #Name; }                                                       \
    };

PANEL_DECLARE_ERROR(EStreamError, Exception)
PANEL_DECLARE_ERROR(EReadError, EStreamError)
PANEL_DECLARE_ERROR(EWriteError, EStreamError)
PANEL_DECLARE_ERROR(EFilerError, EStreamError)
PANEL_DECLARE_ERROR(EFCreateError, EStreamError)
PANEL_DECLARE_ERROR(EFOpenError, EStreamError)
PANEL_DECLARE_ERROR(EParserError, Exception)
PANEL_DECLARE_ERROR(EConvertError, Exception)
PANEL_DECLARE_ERROR(EComponentError, Exception)
PANEL_DECLARE_ERROR(EClassNotFound, EFilerError)
PANEL_DECLARE_ERROR(EInvalidOperation, Exception)
PANEL_DECLARE_ERROR(EAbort, Exception)

#undef PANEL_DECLARE_ERROR
