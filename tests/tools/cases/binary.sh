# panel-desc binary and check: description texts in, binary descriptions out; refused texts leave stdout empty.
printf 'object Panel1: TPanel\r\n  Left = 144\r\n  Top = 16\r\n  Width = 114\r\n  Height = 89\r\n  Caption = '"'"'Panel1'"'"'\r\n  Color = 16744448\r\n  ParentBackground = False\r\n  TabOrder = 2\r\nend\r\n' >"$work/panel.txt"
printf 'TPF0\x06TPanel\x06Panel1\x04Left\x03\x90\x00\x03Top\x02\x10\x05Width\x02\x72\x06Height\x02\x59\x07Caption\x06\x06Panel1\x05Color\x04\x00\x80\xff\x00\x10ParentBackground\x08\x08TabOrder\x02\x02\x00\x00' >"$work/panel.bin"
printf 'object A: TA\n  Left = 1\n  = 2\nend\n' >"$work/no-name.txt"
printf 'object A: TA\n  Left = - 5\nend\n' >"$work/minus.txt"
printf '\xff\xfeo\x00b\x00' >"$work/utf16.txt"

expect binary-panel 0 "$work/panel.bin" - -- "$tool" binary "$work/panel.txt"
expect binary-stdin 0 "$work/panel.bin" - -- sh -c "cat '$work/panel.txt' | '$tool' binary"
expect binary-dash 0 "$work/panel.bin" - -- sh -c "'$tool' binary - <'$work/panel.txt'"
expect check-valid 0 - - -- "$tool" check "$work/panel.txt"
expect check-refused 1 - "EParserError: 3 行で 識別子が必要です" -- "$tool" check "$work/no-name.txt"
expect binary-refused 1 - "EParserError: 3 行で 識別子が必要です" -- "$tool" binary "$work/no-name.txt"
expect binary-not-an-integer 1 - "EConvertError: ''-'' は整数ではありません" -- "$tool" binary "$work/minus.txt"
expect binary-utf16 1 - "EParserError: 1 行で ANSI または UTF8 エンコーディングが必要です" -- "$tool" binary "$work/utf16.txt"
expect binary-empty 1 - "EParserError: 1 行で OBJECT が必要です" -- "$tool" binary /dev/null

# A long text through a pipe: the reader holds a window of it, never the whole.
long_text() { echo "object A: TA"; yes "  Tag = 1" | head -n 300000; echo "end"; }
long_text >"$work/long.txt"
expect check-long-pipe 0 - - -- sh -c "cat '$work/long.txt' | '$tool' check"
