// The thumbnail generator: a dispatcher thread takes ids from the
// catalogue's job queue and runs up to ten workers, each of which plays its
// entry's media silently, grabs a frame about five seconds in, and stores it
// as a 196 x 109 JPEG with the media's length. Waits and time-outs run on
// the platform's clock (win32::CurrentClock), which tests step.
#pragma once

#include <atomic>

#include "mfc/CString.h"
#include "win32/WinTypes.h"

constexpr int kThumbnailSlots = 10;

// One worker place of the dispatcher.
struct TThumbnailSlot {
  HANDLE thread = nullptr;  // null while the slot is free
  CString id;               // the entry being worked on
  std::atomic<bool> cancel{false};  // a newer job for the same entry has started
};

// The highest slot that is free (a finished worker's handle is closed and
// cleared on the way), or -1; allIdle tells whether no visited slot had a
// thread.
int FindFreeSlot(TThumbnailSlot* slots, int count, bool& allIdle);

// The dispatcher's thread routine; its parameter is a heap-made
// std::shared_ptr<CMediaLibrary>, which it releases when it ends.
DWORD ThumbnailDispatcher(LPVOID parameter);
