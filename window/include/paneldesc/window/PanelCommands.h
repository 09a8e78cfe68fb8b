#pragma once
// The two commands behind the window's buttons: Save writes the panel to "AAA.dat", Restore rebuilds it from there.

#include <string_view>

class TForm1;
class TPanel;
class TStream;

// The fixed file of both commands, relative to the current directory.
inline constexpr const char* DescriptionFileName = "AAA.dat";

// Writes the description text of the window's Panel1 to "AAA.dat", replacing the file only when every byte is
// written. Fails with EInvalidOperation when the window has no Panel1, leaving the file untouched.
void SavePanelCommand(TForm1& form);

// Frees the window's Panel1, repaints, pauses for one second, places a fresh panel in the window, shows the text
// of "AAA.dat" in the memo and applies the description to the fresh panel.
void RestorePanelCommand(TForm1& form);

// The steps that a Restore shares with tools: the window's Panel1 freed, a fresh panel owned by the window and
// placed in it, and the description text applied to a panel.
void DiscardPanel(TForm1& form);
TPanel& PlaceFreshPanel(TForm1& form);
void ApplyDescriptionText(TStream& text, TPanel& panel);
