#pragma once
// Conversions between Qt's strings and views of the memo's UTF-16 text, for the memo editor's files.

#include <QString>

#include <string_view>

inline std::u16string_view ViewOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

inline QString QStringOf(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

// The clipboard's line breaks are LF; the memo's are CR LF.
inline QString ClipboardText(std::u16string_view text) { return QStringOf(text).replace(QStringLiteral("\r\n"), "\n"); }
