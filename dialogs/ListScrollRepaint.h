// Report lists that the dialogs redraw in full whenever they scroll
// vertically: the list's own scrolling would leave stale rows behind. The
// list's window procedure is taken over: the dialog is kept as the list's
// user data and, before the list scrolls, gets WM_VSCROLL with SB_LINEUP
// and the list window, which it answers with RepaintAtOnce of the list, or
// of itself where the whole dialog is drawn anew.
#pragma once

#include "mfc/CListCtrl.h"

void SubclassListForRepaint(CListCtrl& list, CWnd& dialog);
// Invalidates the window with erasing and paints it at once.
void RepaintAtOnce(CWnd& window);
