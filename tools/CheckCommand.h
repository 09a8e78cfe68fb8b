#pragma once
// panel-desc check: a description text in, nothing out when it is valid.

class TStream;

void RunCheckCommand(TStream& input, TStream& output);
