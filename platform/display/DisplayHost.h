// The display host: the window system's top-level windows on a real X
// display, through GTK 3.
//
// Windows stay headless objects; while the host runs, each visible
// top-level window of the process (frame, dialog, message box, popup) is
// also an undecorated GTK window showing exactly the pixels the headless
// rendering gives (frame, caption and menu bar included), and the user's
// mouse and keyboard on it come back as the window's messages, made on the
// window's own thread. One thread of the host calls GTK; window changes
// reach it through its main context.
//
// Screen coordinates are X root coordinates, in device pixels at 96 dpi
// (no scaling). Wayland is served only through XWayland.
#pragma once

#include <string>

#include "win32/UserConstants.h"

namespace display {

// Starts the host on the X display that DISPLAY names. Answers an empty
// string, or why there is no display (for the program to report); headless
// windows go on working either way. Starting a running host does nothing.
std::string StartDisplayHost();
// Takes every window off the screen and stops the host.
void StopDisplayHost();
bool DisplayHostRunning();

// Returns once everything asked of the host so far has reached the X
// server.
void FlushDisplay();

// The X window that shows a top-level window; 0 while it shows none.
unsigned long XWindowOf(HWND top);

}  // namespace display
