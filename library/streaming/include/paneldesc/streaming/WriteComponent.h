#pragma once
// Writing a panel's binary description.

class TStream;
class TPanel;

// Appends the panel's description, signature first, at the stream's position, as a root without ancestor:
// every stored property that differs from its default, in writing order, then the extra entries and the
// children that the panel owns.
void WriteComponent(TStream& stream, TPanel& panel);
