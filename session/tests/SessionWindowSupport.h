// Session windows for the tests: the window works on the program's session
// channel set, which a test binds to its own set for its lifetime.
#pragma once

#include "session/CMainFrame.h"

class BoundChannelSet {
 public:
  explicit BoundChannelSet(CDBChannelSet& set) { BindSessionChannelSet(&set); }
  ~BoundChannelSet() { BindSessionChannelSet(nullptr); }
  BoundChannelSet(const BoundChannelSet&) = delete;
  BoundChannelSet& operator=(const BoundChannelSet&) = delete;
};

// A window as the launcher constructs one, without cameras, DVD or launcher
// options; a frame on the heap deletes itself with its window.
inline CMainFrame* NewSessionWindow(int sessionMode, bool openDisplay = true, int* status = nullptr) {
  static int ignored = 0;
  return new CMainFrame(nullptr, openDisplay, sessionMode, status ? status : &ignored, 0, false, false, false, false);
}

class TestSessionWindow : public CMainFrame {
 public:
  explicit TestSessionWindow(int sessionMode = kSessionLive, bool openDisplay = true)
      : CMainFrame(nullptr, openDisplay, sessionMode, &m_status, 0, false, false, false, false) {}

 private:
  int m_status = 0;
};
