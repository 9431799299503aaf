// The picture that stands for a screen in the screen lists: the JPEG that
// the designer saves beside each screen file, or the program's standard
// picture for screens without one. Shared by every dialog that lists
// screens as thumbnails.
#pragma once

#include "gdi/Gdi.h"
#include "mfc/CString.h"

// The thumbnail slot of the screen lists.
inline constexpr int kScreenThumbnailWidth = 358;
inline constexpr int kScreenThumbnailHeight = 134;

// A GDI bitmap of the slot's size, opaque, on white: the picture of the
// screen file (its name less its last three characters plus "jpg", in
// screenFolder), else the application folder's "\Resources\NoImage.jpg".
// A picture of another size is scaled to fit the slot whole, keeping its
// proportions, and centred. Null when neither picture can be read. GDI+
// must have been started. The caller deletes the bitmap (DeleteObject)
// once nothing shows it any more.
HBITMAP LoadScreenThumbnail(const CString& screenFolder, const CString& screenFile);
