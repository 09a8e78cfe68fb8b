#pragma once
// The invariants that the fuzz targets check on arbitrary bytes; the unit tests replay the regression corpus
// through the same functions. A broken invariant throws std::logic_error; input that the system refuses is fine.

#include <string_view>

namespace FuzzChecks {
// The text reader never crashes, whatever the bytes, and makes the same of them at every vector level.
void TextToBinary(std::string_view bytes);
// The text writer never crashes, appends nothing when it refuses the bytes, and makes the same of them at every
// vector level.
void BinaryToText(std::string_view bytes);
// For every binary description that the reader makes of a text, the writer writes a text that reads back to a
// description with the same text.
void RoundTrip(std::string_view bytes);
// The text path of a Restore: whatever a text applies to a fresh panel of the window, the panel can be written
// again, and that text restores to itself.
void Restore(std::string_view bytes);
} // namespace FuzzChecks
