// The session a process belongs to: what the suite's programs of one desktop
// share, so that they find each other's windows and see each other running
// as they do on Windows, and nothing of the programs beside them.
//
// A process belongs to the session it was started in (AURELON_WINDOW_SESSION,
// which every process passes on to the programs it starts), else to the X
// display it runs on (its host and display number: the screens of a display
// are one desktop), else to its user's programs without a display; the
// value "new" asks for one of the process's own. So the programs of one
// desktop share a session, and a test program with the programs it starts
// makes one of its own, apart from the tests running beside it.
#pragma once

#include <string>

#include "win32/WinTypes.h"

namespace win32 {

// This process's session, settled when the library loads (before any thread
// runs) and put into the environment for the programs it starts.
const std::string& CurrentProcessSession();

// Whether another process belongs to this process's session, judged by the
// environment it was started with; a process whose environment may not be
// read (another user's) does not.
bool InCurrentProcessSession(DWORD processId);

}  // namespace win32
