// Broadcast messages. Every program of the suite that listens for another's
// broadcast runs its windows in the same process as the sender (the
// controls live inside their host), so a broadcast reaches the process's
// top-level windows.
#pragma once

#include "win32/UserConstants.h"

#define BSF_QUERY 0x00000001
#define BSF_POSTMESSAGE 0x00000010
#define BSM_ALLCOMPONENTS 0x00000000
#define BSM_APPLICATIONS 0x00000008

// BSF_POSTMESSAGE posts; otherwise each window is sent the message in turn.
// Answers a positive value when it was delivered, -1 when not.
long BroadcastSystemMessage(DWORD flags, LPDWORD recipients, UINT message, WPARAM wParam, LPARAM lParam);
#define BroadcastSystemMessageW BroadcastSystemMessage
