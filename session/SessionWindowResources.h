// The session window's menu and tool bar resources, registered once before
// the first window opens.
#pragma once

#include <vector>

#include "win32/WinTypes.h"

void RegisterSessionWindowResources();
// The commands of a tool bar's buttons, in the order of their pictures.
std::vector<UINT> SessionToolBarCommands(UINT resource);
