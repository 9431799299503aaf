// The main program's side of a designer test: a screen as the session
// window opens one, on the set "Home Set.chs".
#pragma once

#include "instruments/CScreen.h"

namespace designertest {

class CSessionScreen : public CScreen {
 public:
  CString channelSet = u"Home Set.chs";
  CString name = u"Moved.scr";
  const CString& GetChannelSetName() override { return channelSet; }
  int DeliverPendingData() override { return 0; }
  double GetCurrentSessionTime() override { return 0.0; }
  void HideInstrument(int) override {}
  double GetSamplePeriod() override { return 1.0 / 256; }
  bool HasActiveProtocol() override { return false; }
  int GetClientID() override { return 1; }
  const CString& GetScreenName() override { return name; }
};

}  // namespace designertest
