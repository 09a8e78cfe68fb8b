# panel-desc restore: a description text applied to a fresh panel of the window; the panel's text out.
sed 's/TabOrder = 2/TabOrder = 3/' "$data/design-panel.txt" >"$work/restored-panel.txt"
printf 'object PANEL1: TButton\r\n  Left = 5\r\n  Color = clred\r\n  Visible = true\r\nend\r\n' >"$work/edited.txt"
printf 'object PANEL1: TPanel\r\n  Left = 5\r\n  Top = 0\r\n  Width = 185\r\n  Height = 41\r\n  Color = clRed\r\n  TabOrder = 3\r\nend\r\n' >"$work/edited-restored.txt"
printf 'object form1: TPanel\r\nend\r\n' >"$work/top-level.txt"
printf 'object form1_1: TPanel\r\n  Left = 0\r\n  Top = 0\r\n  Width = 185\r\n  Height = 41\r\n  TabOrder = 3\r\nend\r\n' >"$work/top-level-restored.txt"
printf 'object TPanel\r\n  TabOrder = 0\r\nend\r\n' >"$work/unnamed.txt"
printf 'object TPanel\r\n  Left = 0\r\n  Top = 0\r\n  Width = 185\r\n  Height = 41\r\n  TabOrder = 3\r\nend\r\n' >"$work/unnamed-restored.txt"
printf "object Panel1: TPanel\r\n  Left = 'x'\r\nend\r\n" >"$work/string-left.txt"
printf 'object TPanel\r\n  Visible = Yes\r\nend\r\n' >"$work/unnamed-refused.txt"
printf 'object Panel1: TPanel\r\n  Font.Foo = 1\r\nend\r\n' >"$work/font-foo.txt"
printf 'object Panel1: TPanel\r\n  Left.X = 1\r\nend\r\n' >"$work/left-x.txt"
printf 'object button1: TPanel\r\nend\r\n' >"$work/button1.txt"
printf 'object Panel1: TPanel\r\n  object Child: TButton\r\n  end\r\nend\r\n' >"$work/child.txt"

expect restore-design 0 "$work/restored-panel.txt" - -- "$tool" restore "$data/design-panel.txt"
expect restore-restored-is-stable 0 "$work/restored-panel.txt" - -- "$tool" restore "$work/restored-panel.txt"
expect restore-stdin 0 "$work/restored-panel.txt" - -- bash -c '"$1" restore <"$2"' _ "$tool" "$data/design-panel.txt"
expect restore-edited 0 "$work/edited-restored.txt" - -- "$tool" restore "$work/edited.txt"
expect restore-top-level-name 0 "$work/top-level-restored.txt" - -- "$tool" restore "$work/top-level.txt"
expect restore-unnamed 0 "$work/unnamed-restored.txt" - -- "$tool" restore "$work/unnamed.txt"
expect restore-string-left 1 - "EReadError: Panel1.Left の読み取り中のエラー : プロパティ値が無効です" -- \
    "$tool" restore "$work/string-left.txt"
expect restore-unnamed-refused 1 - "EReadError: TPanel.Visible の読み取り中のエラー : プロパティ値が無効です" -- \
    "$tool" restore "$work/unnamed-refused.txt"
expect restore-font-foo 1 - "EReadError: Panel1.Font.Foo の読み取り中のエラー : プロパティ Foo は存在しません" -- \
    "$tool" restore "$work/font-foo.txt"
expect restore-left-x 1 - "EReadError: Panel1.Left.X の読み取り中のエラー : プロパティのパスが無効です" -- \
    "$tool" restore "$work/left-x.txt"
expect restore-duplicate 1 - "EComponentError: コンポーネント名 button1 はすでに使われています" -- \
    "$tool" restore "$work/button1.txt"
expect restore-child 1 - "EClassNotFound: クラス TButton が見つかりません" -- "$tool" restore "$work/child.txt"
expect restore-binary-input 1 - "*" -- "$tool" restore "$data/design-panel.bin"
expect restore-empty 1 - "EParserError: 1 行で OBJECT が必要です" -- "$tool" restore /dev/null

# An aligned panel carries its explicit bounds, and restoring its text gives the same text again.
printf 'object Panel1: TPanel\r\n  Align = alClient\r\nend\r\n' >"$work/aligned.txt"
printf 'object Panel1: TPanel\r\n  Left = 0\r\n  Top = 0\r\n  Width = 284\r\n  Height = 115\r\n  Align = alClient\r\n  TabOrder = 3\r\n  ExplicitWidth = 185\r\n  ExplicitHeight = 41\r\nend\r\n' >"$work/aligned-restored.txt"
expect restore-aligned 0 "$work/aligned-restored.txt" - -- "$tool" restore "$work/aligned.txt"
expect restore-aligned-is-stable 0 "$work/aligned-restored.txt" - -- "$tool" restore "$work/aligned-restored.txt"
