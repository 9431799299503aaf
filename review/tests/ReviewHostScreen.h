// The session window's screen as a review dialog sees it: a named screen of
// the channel set "set.chs", sixteen samples a second, with nothing pending.
#pragma once

#include "instruments/CScreen.h"

class ReviewHostScreen : public CScreen {
 public:
  explicit ReviewHostScreen(const CString& screenName) : m_screen(screenName) {}

  const CString& GetChannelSetName() override { return m_set; }
  int DeliverPendingData() override { return 0; }
  double GetCurrentSessionTime() override { return 0; }
  void HideInstrument(int) override {}
  double GetSamplePeriod() override { return 1.0 / 16; }
  bool HasActiveProtocol() override { return false; }
  int GetClientID() override { return 1; }
  const CString& GetScreenName() override { return m_screen; }

 private:
  CString m_set = _T("set.chs");
  CString m_screen;
};
