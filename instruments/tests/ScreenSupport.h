// A host screen and an instrument that record what the screen asks of them.
#pragma once

#include <string>
#include <vector>

#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"

// The text a chart's tip shows once the mouse moved to (x, y) over the
// chart and the tip popped up at once; empty when no tip shows.
inline std::u16string PoppedTipText(HWND tip, HWND chart, int x, int y) {
  // The tip control learns where the mouse is from relayed messages, so a WM_MOUSEMOVE for the
  // chart is built by hand and passed to it. The popup request that follows then shows the tip of
  // the tool under (x, y) without waiting for the hover delay.
  MSG move{chart, WM_MOUSEMOVE, 0, MAKELPARAM(x, y), 0, {}};
  SendMessage(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
  SendMessage(tip, TTM_POPUP, 0, 0);
  if (!IsWindowVisible(tip)) return u"";
  char16_t text[128] = {};
  // At most 127 characters and the terminator fit, so a longer tip comes back cut short.
  GetWindowText(tip, text, 128);
  return text;
}

// Answers the screen's questions with fixed values and notes four kinds of callback in `calls`, in
// the order they came. The arguments are not kept, so a test can check that a callback happened
// but not with which time or instrument.
class CTestHost : public CScreen {
 public:
  std::vector<std::string> calls;
  CString channelSetName = u"Session.chs";
  CString screenName = u"Main.scr";

  const CString& GetChannelSetName() override { return channelSetName; }
  int DeliverPendingData() override { return 0; }
  double GetCurrentSessionTime() override { return 0.0; }
  void HideInstrument(int) override {}
  double GetSamplePeriod() override { return 1.0 / 256; }
  bool HasActiveProtocol() override { return false; }
  int GetClientID() override { return 1; }
  const CString& GetScreenName() override { return screenName; }
  void OnInstrumentSelected(CInstrument*) override { calls.push_back("selected"); }
  void UpdateScaleControls() override { calls.push_back("scale"); }
  void UpdateReviewPosition(const double*) override { calls.push_back("position"); }
  void ShowReviewTime(const double*) override { calls.push_back("showtime"); }
};

// A host that keeps the channels whose virtual-channel settings its
// instruments asked to edit.
class CVirtualSettingsHost : public CTestHost {
 public:
  void EditVirtChannelSettings(int channel) override { requests.push_back(channel); }
  std::vector<int> requests;
};

// Writes each broadcast it gets to `log` and then lets CInstrument do its normal work, so a test
// sees the calls while the screen's state still changes as usual. Several instruments may share
// one log, which then also shows the order among them.
class CTestInstrument : public CInstrument {
 public:
  // The base constructor runs before m_type and the control id are set, and a virtual call made
  // from it would not reach the overrides below.
  CTestInstrument(CScreen* screen, int controlId, int type = 2) : CInstrument(1, screen), m_type(type) {
    m_controlId = controlId;
  }
  int GetInstrumentType() override { return m_type; }
  std::vector<std::string>* log = nullptr;

// Each use overrides one method without arguments. The name is logged before the base method runs,
// so a recorded call made from inside that method appears after the call that caused it.
#define AURELON_RECORD(op)     \
  void op() override {         \
    Record(#op);               \
    CInstrument::op();         \
  }
  AURELON_RECORD(StartDisplay)
  AURELON_RECORD(StopDisplay)
  AURELON_RECORD(PauseDisplay)
  AURELON_RECORD(ResumeDisplay)
  AURELON_RECORD(ResetDisplay)
  AURELON_RECORD(ResetHistory)
  AURELON_RECORD(ResetTimeAxis)
  AURELON_RECORD(ResetForNewStep)
  AURELON_RECORD(RefreshFromSettings)
  AURELON_RECORD(BeginUpdate)
  AURELON_RECORD(EndUpdate)
  AURELON_RECORD(OnScreenTimer)
  AURELON_RECORD(RefreshValue)
  AURELON_RECORD(AfterReviewRefresh)
  AURELON_RECORD(OnTimeWindowChanged)
  AURELON_RECORD(OnDisplayModeChanged)
  AURELON_RECORD(SetReviewOption)
  AURELON_RECORD(SetTimeRange)
  AURELON_RECORD(AddEventMarker)
  AURELON_RECORD(RemoveEventMarker)
  AURELON_RECORD(AddMarkerLine)
  AURELON_RECORD(SetMarkerLabel)
  AURELON_RECORD(MoveFoundMarker)
  AURELON_RECORD(RemoveFoundMarker)
  AURELON_RECORD(EndMarkerEdit)
  AURELON_RECORD(AddSegment)
  AURELON_RECORD(RemoveSegment)
  AURELON_RECORD(SelectSegment)
  AURELON_RECORD(ClearSegmentSelection)
  AURELON_RECORD(RefreshSegments)
  AURELON_RECORD(DeselectInstrument)
#undef AURELON_RECORD

 private:
  // Entries read "5:StopDisplay" for control 5. With a null log nothing is written, which also
  // covers calls made before a test sets the log.
  void Record(const char* op) {
    if (log) log->push_back(std::to_string(m_controlId) + ":" + op);
  }
  int m_type;
};
