// The working protocol file "Protocol.dat" of the data root: a script
// session's copy of the current script's activities, steps and prompts with
// their durations, texts and screens, and the row naming the client, the
// session and the script.
#pragma once

#include "mfc/CString.h"

struct HWND__;
using HWND = HWND__*;

// Replaces the working protocol file by an empty copy of "Protocol.emp";
// false (text 262) when the template is missing or cannot be copied.
bool ResetWorkingProtocolFile(HWND owner);
// Appends the current script's rows to the freshly reset file; withDetails
// adds the screens, the conditional flag and a conditional step's
// thresholds. False after a message.
bool FillWorkingProtocolFromScript(HWND owner, bool withDetails);
// Puts the stored copy of a session of the current client in place of the
// working protocol file and refreshes its texts and screens from the
// current script. False after a message.
bool LoadSessionProtocolCopy(HWND owner, int sessionNumber);
// Writes the current script's name into the file's one ProtocolInfo row.
void SetWorkingProtocolScriptName(HWND owner);

// Data root + "\Protocol.dat" and data root + "\Scripts\" + the current script.
CString WorkingProtocolPath();
CString CurrentScriptPath();
// The working protocol file's name in the data root.
const TCHAR* const kWorkingName = _T("Protocol.dat");
