// The colour buttons of the designer's settings dialogs: the colour dialog
// on the button's colour with the shared custom colours, the choice then
// put to the owner (a colour equal to its background is asked about); and
// the swatches beside them, painted in their colours.
#pragma once

#include <functional>
#include <initializer_list>

#include "mfc/CBrush.h"
#include "mfc/CWnd.h"

// True when color took the choice; the dialog is repainted for its swatch.
bool PickSettingsColor(CWnd& dialog, COLORREF& color, const std::function<bool(COLORREF)>& confirm);

struct SettingsSwatch {
  int id;
  COLORREF color;
};

// A dialog's answer to the control-colour message (WM_CTLCOLOR) for one of
// its swatches: `brush` made again in the swatch's colour; null for a
// control that is none of them.
HBRUSH SwatchBrush(CBrush& brush, const CWnd* control, std::initializer_list<SettingsSwatch> swatches);
// The swatches painted again, after their colours may have changed.
void RepaintSwatches(CWnd& dialog, std::initializer_list<int> ids);
