// The process's notification-area icons on the screen (internal): each one
// a GTK status icon, which the display's tray host (any program that keeps
// a system tray by the XEmbed protocol) takes in; a click on one is posted
// to its window as the icon's callback message, as Windows' taskbar does.
#pragma once

#include "win32/UserConstants.h"

namespace display {

// Any thread: shows the icon as the process holds it now (gone: takes it
// away).
void ShowTrayIcon(HWND hwnd, UINT id);
// Any thread: shows every icon the process holds, when the host starts.
void ShowTrayIcons();
// GTK thread: takes every icon away, when the host stops.
void RemoveTrayIcons();

}  // namespace display
