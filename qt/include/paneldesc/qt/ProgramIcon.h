#pragma once
// The program's icon: a small picture of its blue panel, drawn at the five sizes the desktop asks for.

#include <QIcon>

QIcon ProgramIcon();
