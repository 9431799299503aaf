// Small helpers that the instruments, the launcher and the session window
// share: the sub-folder of an animation category, the layout of the
// primary monitor, the MIDI note of a musical key, the system version
// checks and blank bitmaps.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

// "Counter\", "Circular\", "Linear\", "Binary\" or "AVI_With_Sound\" for
// categories 1 to 5; empty for any other (callers use "Other\").
CString GetAnimationCategoryFolder(int category);

// The primary monitor's work area and whether it lies left of the monitor
// beside it (true with one monitor); false when there is no work area.
bool GetMonitorLayout(int& width, int& height, bool& primaryIsLeft);

// The MIDI note of the tonic of a musical key (1 to 14, 16 to 23) in an
// octave; keys without a tonic give octave × 12 − 12.
int GetScaleNoteNumber(int key, int octave);

// The program runs on no system older than the one these ask about.
constexpr bool IsVistaOrLater() { return true; }
constexpr bool IsVistaWorkstation() { return false; }

// Kind 2: a monochrome bitmap; any other kind a bitmap compatible with the
// device context. Both of the size given, their pixels not set.
HBITMAP CreateBlankBitmap(HDC hdc, int width, int height, int kind);
