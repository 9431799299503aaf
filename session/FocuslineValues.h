// Program-wide values of Focusline that its start-up and launcher set and
// the rest of the program reads, beside those of datafiles/ProgramTexts.h
// (title, folders, data root) and datafiles/SessionValues.h.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

// The impedance-check dialog while it is open; it sets and clears this.
extern HWND g_hImpedanceDialog;
// The open session window, the target of the device message relay; null
// while none is open.
extern HWND g_hSessionWindow;
// Height in pixels of a label line of the launcher's font.
extern int g_nLabelTextHeight;
extern COLORREF g_crDialogBackground;
