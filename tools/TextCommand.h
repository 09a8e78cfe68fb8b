#pragma once
// panel-desc text: a binary description in, its description text out.

class TStream;

void RunTextCommand(TStream& input, TStream& output);
