// Program-wide texts and values that the whole program reads: empty (or
// zero) at start and filled once by the start-up and the launcher.
#pragma once

#include "mfc/CString.h"

extern CString g_strAppFolder;   // the application folder (GetProgramFolder)
extern CString g_strDataRoot;    // the data root (GetCommonDataFolder)
extern CString g_strHelpFilePath;  // the program's help file (HtmlHelp opens it at a topic)
extern CString g_strAppTitle;    // text 102, the caption of every message box
extern CString g_strMessage;     // a message box's text is composed here first
extern TCHAR g_chDecimalSeparator;
// [Settings].[UserID] of the client database: the user id the browser
// keeps and the input box's user-id mode shows.
extern int g_nCurrentUserID;
extern TCHAR g_chThousandSeparator;
extern TCHAR g_chListSeparator;
extern int g_nCurrentClientID;
extern int g_nCurrentSessionID;
// The duration of the current session in seconds: the browser sets it as it
// makes a session current, a stored session's script load from the
// working copy "Protocol.dat".
extern float g_fCurrentSessionDuration;
