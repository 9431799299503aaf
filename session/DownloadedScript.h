// The script a session brought in from a recorder is filed under: the
// working "Protocol.dat" made from the chosen script with the cycles and
// durations the recorder ran (the session's outline) and the screens chosen
// for its steps.
#pragma once

#include "win32/UserTypes.h"

class CDialog;
struct TDownloadOutline;

// The working "Protocol.dat" of the current script with the outline's
// total duration, the activities' cycles and durations and the steps'
// durations and screens; rows the script does not have are passed over.
// False after a message.
bool WriteDownloadedScript(HWND owner, const TDownloadOutline& outline);
// The second half of that: the outline written into the working
// "Protocol.dat" as it stands. Tables it cannot open are told once, as a
// file of another version (text 1422). False after a message.
bool WriteOutlineIntoWorkingProtocol(HWND owner, const TDownloadOutline& outline);

// One of the scripts that fit the outline chosen (it becomes the current
// script), or a new one prepared from it when none fits or the user asks
// for one; then the working copy written. `opener` is the script choice's
// opener kind; `holder` is the dialog that holds the outline, which the
// script preparation reads. False when the user gives up, and after a
// message when the working copy cannot be written.
bool ChooseDownloadedScript(CDialog& holder, int opener, TDownloadOutline& outline);
