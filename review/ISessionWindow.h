// What the review dialogs ask of the session window that opened them. The
// session window implements it; tests give the dialogs a fake.
#pragma once

#include "mfc/CString.h"

class CWnd;

class ISessionWindow {
 public:
  virtual ~ISessionWindow() = default;
  // Runs the virtual-channel settings editor for the channel, owned by the
  // dialog that asks.
  virtual void EditVirtChannelSettingsFromDialog(int channel, CWnd* owner) = 0;
  // The first activity of the session's script at or after index that is
  // not skipped and lasts: its label, and its index through index; false
  // when there is none.
  virtual bool GetActivityLabel(int& index, CString& label) = 0;
};
