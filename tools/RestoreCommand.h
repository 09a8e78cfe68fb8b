#pragma once
// panel-desc restore: a description text applied to a fresh panel of the headless window, its text written back.

class TStream;

void RunRestoreCommand(TStream& input, TStream& output);
