// The file helpers every report generator shares: the report's own working
// folder, clearing the pictures a finished PDF has copied, and the number
// and time texts of report headers.
#pragma once

#include "mfc/CString.h"
#include "mfc/CTime.h"
#include "win32/UserTypes.h"

// A new folder "<base>\<prefix><seconds since 1970>_<n>\" (n drawn from 1 to
// 1000) that did not exist before; the base and the folders above it are
// made when missing. When none can be made, text 3334 names the folder tried
// and the answer is empty: the caller makes no report.
CString CreateUniqueFolder(const CString& base, const CString& prefix);

// Deletes the files "*.<extension>" of the folder (ending in "\"). A file
// that cannot be deleted stays and the file log says so.
void DeleteFilesWithExtension(const CString& folder, const CString& extension);

// The number in "%d" form.
CString FormatInteger(int value);
// The local time in the strftime pattern; empty for a null pattern or a
// result longer than 128 characters.
CString FormatCTime(const CTime& time, const char* pattern);

// The heading's date and time of a report document, in the one form every
// report layout shows: day/month/year and a 12-hour clock with seconds and
// the AM/PM mark, whatever the user's locale. (The Word copy's "Date"
// bookmark takes the locale's own form instead.)
CString FormatReportDate(const CTime& time);

// Text 6191 (no program opens the report) followed by the report's path on
// disk on a line of its own, so that the user can open the kept report by
// hand.
void ShowReportNotOpened(HWND owner, const CString& path);

// Starts COM on the calling thread unless this was done before; before
// drag and drop or document automation.
void EnsureOleInitialized();
