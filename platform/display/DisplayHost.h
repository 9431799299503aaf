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

#include <chrono>
#include <functional>
#include <string>

#include "win32/UserConstants.h"

typedef struct _GtkWidget GtkWidget;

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

// For one who walks the program by X input (a test): returns once the X
// input that reached the X server before the call has been taken and
// dispatched by the thread of `top`, with the messages it posted, and what
// that showed has reached the server; false when that does not happen
// within `patience` (the thread looks for no messages, or the host is not
// running).
bool AwaitInputTaken(HWND top, std::chrono::milliseconds patience = std::chrono::seconds(20));

// Where the display's notification area (a system tray that a program of
// the desktop keeps) shows an icon of the process (win32/ShellNotifyIcon.h),
// in screen coordinates; false while no tray has taken the icon in.
bool TrayIconArea(HWND hwnd, UINT id, RECT* area);

// Native slots: a child window shows a GTK widget (a GL area, a web view)
// at its place, in an X window of its own, moved, sized and hidden with
// the child and cut to its parent's client area. `make` runs on the host's
// thread, which alone touches the widget; the slot goes with the child, or
// when another widget (or none: an empty function) takes it.
void HostWidget(HWND child, std::function<GtkWidget*()> make);
// For a library that made the host's thread its own main thread (WebKit):
// when the host stops, that thread ends its loop but never exits, since
// such a library cannot tear its thread state down (it waits for threads
// that wait for it). The thread then idles until the process ends.
void KeepHostThreadAtStop();
// A native slot with an X window of its own for a library that draws into
// the X window it is given (libvlc): that window, 0 while the child's
// top-level window is not on the screen.
unsigned long NativeSlotWindow(HWND child);

}  // namespace display
