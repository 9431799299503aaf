/*
 * Converts the folder to its native path on disk and shows it inside the caller's warning text.
 */
#include "datafiles/ContentMissing.h"

#include "datafiles/MessageBoxes.h"
#include "win32/Path.h"
#include "win32/Utf.h"

void ShowContentMissing(HWND owner, const CString& text, const CString& folder) {
  const CString onDisk(win32::FromUtf8(win32::NativePath(folder.GetString())).c_str());
  ShowAppMessage(owner, FormatMessageText(text, {onDisk}), MB_OK | MB_ICONWARNING);
}
