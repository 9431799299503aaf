// The library's application object: one static instance, made when the
// library is loaded. It starts the stimulus full-screen flag at 1 and
// registers the two messages the stimulus control sends, keeping their
// numbers; the library routes no messages itself.
//
// It is not a CWinApp: the platform's application object is one per process,
// and a library's own must not take the main program's place.
#pragma once

#include "win32/WinTypes.h"

class COrvanelVCLApp {
 public:
  COrvanelVCLApp();

  UINT FullScreenMessage() const { return m_fullScreenMessage; }
  UINT NotFullScreenMessage() const { return m_notFullScreenMessage; }

 private:
  UINT m_fullScreenMessage = 0;
  UINT m_notFullScreenMessage = 0;
};

extern COrvanelVCLApp theApp;
