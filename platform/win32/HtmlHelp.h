// HTML Help, as far as the programs use it: opening the help file at its
// default topic or at a numbered topic.
//
// The help viewer of the system the suite was made for does not exist here.
// This stand-in hands an existing help file to the desktop's opener
// (win32::OpenWithDesktop); topics cannot be reached inside it, so every
// command opens the file itself. A missing file opens nothing.
#pragma once

#include "win32/UserTypes.h"

#define HH_DISPLAY_TOPIC 0x0000
#define HH_HELP_CONTEXT 0x000F

// The file may name a topic behind "::" ("Help.chm::/topic.htm"); the file
// alone is opened. Answers null: no help window of ours exists.
HWND HtmlHelp(HWND caller, LPCTSTR file, UINT command, DWORD_PTR data);
