// The context menu the spectral and statistical instruments share (menu
// resource 8041).
#pragma once

#include "mfc/CMenu.h"

constexpr UINT kSpectrumMenuId = 8041;

// Loads the menu; its captions are the resource's until the instrument
// names them from the language texts.
bool LoadSpectrumMenu(CMenu& menu);
