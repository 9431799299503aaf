// The pictures of a report: a chart that copied itself to the clipboard is
// kept as a JPEG file in the report's folder, where the page shows it.
#pragma once

#include "gdi/GdiTypes.h"
#include "mfc/CString.h"

// Opens the clipboard for the owner (null: the process), waiting while
// another program holds it, but not for ever: false after five seconds of
// the clock.
bool OpenClipboardWaiting(HWND owner);

// Saves the clipboard's bitmap as a JPEG file in folder + subfolder (made
// when missing): a new unique "grh*.tmp" file there with useTempName, else
// the file fileName, replaced when it exists. Gives the bitmap's size
// through the pointers that are not null. Answers the path, or an empty
// text when the clipboard holds no bitmap, another program held it for five
// seconds, or nothing could be written.
CString SaveClipboardImage(const CString& folder, const CString& subfolder, bool useTempName, int* width, int* height,
                           const CString& fileName);

// The index of the image encoder of the MIME type, its class id through
// clsid; -1 when there is none.
int GetEncoderClsid(const char16_t* mimeType, CLSID* clsid);

// Writes the bitmap to the path as a JPEG of the highest quality; false
// when it could not.
bool SaveBitmapAsJpeg(HBITMAP bitmap, const CString& path);
