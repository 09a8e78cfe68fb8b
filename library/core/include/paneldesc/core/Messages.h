#pragma once
// The platform's message texts, each with its placeholders, and the one function that fills them.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace Messages {
// Streams and descriptions.
inline constexpr const char* SInvalidImage = "ストリーム形式が無効です";
inline constexpr const char* SReadError = "ストリームからの読み取りエラー";
inline constexpr const char* SWriteError = "ストリームへの書き込みエラー";
inline constexpr const char* SInvalidPropertyValue = "プロパティ値が無効です";
inline constexpr const char* SPropertyException = "%s%s%s の読み取り中のエラー : %s";
inline constexpr const char* SInvalidPropertyPath = "プロパティのパスが無効です";
inline constexpr const char* SUnknownProperty = "プロパティ %s は存在しません";
inline constexpr const char* SClassNotFound = "クラス %s が見つかりません";
inline constexpr const char* SInvalidName = "コンポーネント名に ''%s'' は使えません";
inline constexpr const char* SDuplicateName = "コンポーネント名 %s はすでに使われています";
// The text reader.
inline constexpr const char* SParseError = "%1:d 行で %0:s";
inline constexpr const char* SAnsiUTF8Expected = "ANSI または UTF8 エンコーディングが必要です";
inline constexpr const char* SLineTooLong = "行が長すぎます";
inline constexpr const char* SInvalidString = "文字列定数が無効です";
inline constexpr const char* SIdentifierExpected = "識別子が必要です";
inline constexpr const char* SStringExpected = "文字列が必要です";
inline constexpr const char* SNumberExpected = "数値が必要です";
inline constexpr const char* SCharExpected = "''%s'' が必要です";
inline constexpr const char* SSymbolExpected = "%s が必要です";
inline constexpr const char* SInvalidBinary = "バイナリ値が無効です";
inline constexpr const char* SInvalidInteger = "''%s'' は整数ではありません";
inline constexpr const char* SInvalidFloat = "'%s' は浮動小数点数ではありません";
// Our own: nesting beyond MaxNestingDepth, in the binary form and in the text.
inline constexpr const char* SNestingTooDeep = "入れ子が深すぎます";
// Files.
inline constexpr const char* SFCreateErrorEx = "ファイル \"%s\" を作成できません。%s";
inline constexpr const char* SFOpenErrorEx = "ファイル %s は開けません。 %s ";
// Controls and the application.
// Our own: a Save while the window has no panel of that name.
inline constexpr const char* SNoPanelToSave = "保存するパネル %s が見つかりません";
inline constexpr const char* SMemoLimit = "文字列の大きさがメモの制限を越えました";
inline constexpr const char* SResNotFound = "%s リソースが見つかりません";
inline constexpr const char* SWindowClass = "ウィンドウクラスの作成でエラーが発生しました";
inline constexpr const char* SExceptionMessage = "%s がモジュール %s の %p で発生しました。";
inline constexpr const char* SApplicationError = "アプリケーション エラー";
} // namespace Messages

// An address for "%p", wrapped so that a C string never binds to it.
struct TAddressArg {
    const void* Address;
};
using TFormatArg = std::variant<std::string_view, std::int64_t, TAddressArg>;

// Fills "%s", "%d", "%x", "%p" and the indexed forms "%1:d", "%0:s" ("%%" is a percent sign).
// An argument index names the argument to use and moves the sequential index behind it.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);
