// The colour buttons of the designer's settings dialogs: the colour dialog
// on the button's colour with the shared custom colours, the choice then
// put to the owner (a colour equal to its background is asked about).
#pragma once

#include <functional>

#include "mfc/CWnd.h"

// True when color took the choice; the dialog is repainted for its swatch.
bool PickSettingsColor(CWnd& dialog, COLORREF& color, const std::function<bool(COLORREF)>& confirm);
