// Monitors: the screens the desktop spans and their work areas (the part
// no task bar or panel takes). Without a display there is one monitor of
// 1920 x 1080 whose work area is all of it; tests may set another layout,
// and a display host sets the one of its X screen. A change of layout is
// told to every top-level window with WM_DISPLAYCHANGE.
#pragma once

#include <vector>

#include "win32/UserConstants.h"

#define WM_DISPLAYCHANGE 0x007E
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
#define SPI_GETWORKAREA 0x0030

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;
using MONITORENUMPROC = BOOL (*)(HMONITOR, HDC, LPRECT, LPARAM);

HMONITOR MonitorFromPoint(POINT point, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
BOOL GetMonitorInfo(HMONITOR monitor, LPMONITORINFO info);
// Calls back for each monitor that meets `clip` (screen coordinates; null
// for all). Device contexts are not looked at: the desktop is the screen.
BOOL EnumDisplayMonitors(HDC hdc, LPCRECT clip, MONITORENUMPROC callback, LPARAM data);
// SPI_GETWORKAREA: the primary monitor's work area into a RECT.
BOOL SystemParametersInfo(UINT action, UINT uiParam, PVOID pvParam, UINT winIni);

namespace win32 {

struct Monitor {
  RECT area{};
  RECT work{};
};

// The layout, the primary monitor first.
std::vector<Monitor> MonitorLayout();
// What the system metrics tell of the layout, read without copying it
// (windows ask at every paint).
struct MonitorSummary {
  Monitor primary;
  RECT all{};  // every monitor's area
  int count = 0;
};
MonitorSummary SummariseMonitors();
// Replaces the layout (an empty one puts back the headless monitor) and
// tells the windows when it changed.
void SetMonitorLayout(std::vector<Monitor> monitors);
// The work area of the monitor nearest to a rectangle.
RECT WorkAreaNear(const RECT& rect);

}  // namespace win32
