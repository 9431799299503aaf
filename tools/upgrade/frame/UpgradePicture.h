// The picture at the left of every utility's progress dialog: a database
// drum with an arrow pointing up, drawn by the program itself. At icon size
// it is the programs' icon too.
#pragma once

#include "gdi/Gdi.h"

// The drum's colour, which tests look for on the screen.
constexpr COLORREF kUpgradePictureDrum = RGB(52, 96, 168);

// A new bitmap of the given size in pixels; the caller owns it.
HBITMAP DrawUpgradePicture(int width, int height);

// Draws the picture into a dialog's static picture control at the size the
// control was given (whatever the dialog's font makes of the template's
// units) and shows it there; answers the bitmap, which the dialog owns,
// or nullptr when the dialog has no such control.
HBITMAP ShowUpgradePicture(HWND dialog, int controlId);

// The programs' icon resource.
constexpr UINT kUpgradeIconId = 128;

// Gives a dialog the programs' icon (resource 128), as its big and its
// small icon; answers it.
HICON ShowUpgradeIcon(HWND dialog);
