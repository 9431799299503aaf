// Whether one of the suite's programs is running: the process snapshots are
// walked and each process's program module is compared by its file name
// ("\Panelsmith", "\Panelsmith.exe", ...), whatever folder it runs from.
#pragma once

#include <initializer_list>

#include "win32/Toolhelp.h"

// The process's own program module ends in one of the names.
bool ProcessHasModule(const PROCESSENTRY32W& process, std::initializer_list<LPCTSTR> moduleNames);

// Some running process does.
bool AnyProcessHasModule(std::initializer_list<LPCTSTR> moduleNames);

// The screen designer (Panelsmith, or its light edition) is running.
bool AnyScreenDesignerRunning();
