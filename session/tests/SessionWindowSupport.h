// Session windows for the tests: the window works on the program's session
// channel set, which a test binds to its own set for its lifetime.
#pragma once

#include "mfc/CCmdUI.h"
#include "session/CMainFrame.h"

class BoundChannelSet {
 public:
  explicit BoundChannelSet(CDBChannelSet& set) { BindSessionChannelSet(&set); }
  ~BoundChannelSet() { BindSessionChannelSet(nullptr); }
  BoundChannelSet(const BoundChannelSet&) = delete;
  BoundChannelSet& operator=(const BoundChannelSet&) = delete;
};

// A window as the launcher constructs one, without cameras, DVD or launcher
// options, whose creation makes only the frame: the tests of single
// operations build the bars and files they need themselves.
class BareSessionWindow : public CMainFrame {
 public:
  BareSessionWindow(int sessionMode, bool openDisplay, int* status)
      : CMainFrame(nullptr, openDisplay, sessionMode, status, 0, false, false, false, false) {}

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create) { return CScreen::OnCreate(create); }
  DECLARE_MESSAGE_MAP()
};

// A frame on the heap deletes itself with its window.
inline CMainFrame* NewSessionWindow(int sessionMode, bool openDisplay = true, int* status = nullptr) {
  static int ignored = 0;
  return new BareSessionWindow(sessionMode, openDisplay, status ? status : &ignored);
}

class TestSessionWindow : public BareSessionWindow {
 public:
  explicit TestSessionWindow(int sessionMode = kSessionLive, bool openDisplay = true)
      : BareSessionWindow(sessionMode, openDisplay, &m_status) {}

 private:
  int m_status = 0;
};

// Whether the window's rules enable the item.
inline bool ItemEnabledBy(CMainFrame& frame, UINT id) { return frame.ItemEnabledByRules(id); }
