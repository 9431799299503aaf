// The context menu the spectral and statistical instruments share (menu
// resource 8041), and the tracking of an instrument's context menu.
#pragma once

#include "mfc/CMenu.h"
#include "mfc/CWnd.h"

class CInstrument;

constexpr UINT kSpectrumMenuId = 8041;

// Loads the menu; its captions are the resource's until the instrument
// names them from the language texts.
bool LoadSpectrumMenu(CMenu& menu);

// Tracks the popup for a right click at point (screen coordinates), or at
// the chart's top-left corner for a keyboard request at (-1, -1); the pick
// arrives at the instrument as WM_COMMAND.
void TrackInstrumentMenu(CInstrument& instrument, CWnd& chart, HMENU popup, CPoint point);
