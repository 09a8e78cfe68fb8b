#pragma once
// panel-desc binary: a description text in, its binary description out.

class TStream;

void RunBinaryCommand(TStream& input, TStream& output);
