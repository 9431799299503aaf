// The description the current channel set gives a channel.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

// Physical channels below 101, virtual ones from 101 on; empty when the
// channel set has no such channel or cannot be read (an outdated file is
// reported over the owner).
CString LookUpChannelDescription(int channel, HWND owner);
