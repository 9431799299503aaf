// Icons of a program's resources: a picture that the image resource loader
// (SetImageResourceLoader in Gdi.h) supplies under the icon's number, drawn
// at its own size. Icons here have no mask: the picture is drawn whole.
#pragma once

#include "gdi/GdiTypes.h"
#include "win32/UserTypes.h"

// Null when the program's resources hold no such picture.
HICON LoadIcon(HINSTANCE instance, LPCTSTR name);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
// The icon's own size (what DrawIcon covers); false for no icon.
bool GetIconSize(HICON icon, SIZE* size);
