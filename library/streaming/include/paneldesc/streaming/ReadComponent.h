#pragma once
// Applying a binary description to a panel that exists, owned by the main window and placed in it.

class TPanel;
class TStream;

// Reads the description at the stream's position and applies it to the panel: the name first, then the
// entries one by one, then the finishing steps. Returns the same panel. A failing entry ends the application
// with EReadError "<name>.<path> の読み取り中のエラー : <message>", leaving the panel in the applying state.
// Holds the process-wide name lock for writing throughout.
TPanel& ReadComponent(TStream& stream, TPanel& panel);
