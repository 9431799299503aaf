// Whether the session window's menu items and tool-bar buttons are
// enabled or checked: one rule per item, over the session mode, the kind of
// session and the run state. Items without a rule are left to the message
// map (and greyed by the frame when nothing handles them).
#include "datafiles/GlobalOptions.h"
#include "datafiles/SessionEventStore.h"
#include "datafiles/SessionValues.h"
#include "instruments/AudioFeedback.h"
#include "mfc/CCmdUI.h"
#include "review/SessionWindowIds.h"
#include "scripts/CProtocol.h"
#include "session/CMainFrame.h"

using namespace sessionwnd;

// A review counts as idle even while it plays; a live session or a replay only when stopped or
// paused.
bool CMainFrame::IsIdle() const { return InReviewSession() || !m_bRunning || m_bPaused; }

bool CMainFrame::CanEditVirtChannelSettings() const {
  return (g_bHasGeneralConstants || g_bHasEditableSettings) && IsIdle();
}

bool CMainFrame::InInstructionStep() const { return m_pProtocol && m_pProtocol->IsInstructionStep(); }

// Only state updates are answered here: a call with info set merely asks for a handler, and
// commands themselves go on to CScreen. A rule that answers TRUE ends the routing, so no update
// handler further along sees the item.
BOOL CMainFrame::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* info) {
  if (static_cast<UINT>(code) == CN_UPDATE_COMMAND_UI && !info && extra &&
      UpdateCommandState(*static_cast<CCmdUI*>(extra)))
    return TRUE;
  return CScreen::OnCmdMsg(id, code, extra, info);
}

// True means that the item has a rule, even where the rule leaves its state untouched; false
// passes it on to CScreen.
bool CMainFrame::UpdateCommandState(CCmdUI& item) {
  const int mode = CurrentSessionMode();
  const bool review = mode == kSessionReview;
  const bool live = mode == kSessionLive;
  const bool running = m_bRunning, paused = m_bPaused, frozen = m_bFrozen;
  // Not running, or running but paused: the hardware and set-up items.
  const bool quiet = !running || paused;
  // A script's instruction step can be neither paused nor resumed; an open display has no such
  // limit.
  const bool pausable = m_bOpenDisplay || !InInstructionStep();
  const UINT id = item.m_nID;
  if (id >= kSpeedHalf && id <= kSpeedEighth) {
    item.Enable(TRUE);
    return true;
  }
  if (id >= kScreen1 && id <= kScreen5) {
    // The difference is the zero-based screen number: with 3 screens, kScreen1 + 2 is enabled (3 >
    // 2) and kScreen1 + 3 is not.
    item.Enable(m_nScreenCount > static_cast<int>(id - kScreen1));
    return true;
  }
  if (id >= kFirstCdTrack && id <= kLastCdTrack) {
    UpdateCdTrackItem(item);
    return true;
  }
  switch (id) {
    case kScreenOrder:
      item.Enable(m_nScreenCount > 1 && (review || (m_bOpenDisplay && quiet)));
      return true;
    case kScreenInfo:
      // Outside a review, a script session offers this only in a pause, an open display also
      // before the start.
      item.Enable(CurrentScreenDocument().Found() &&
                  (review || (!running && m_bOpenDisplay) || (running && paused)));
      return true;
    case kEditScreen:
    case kNewScreen:
      UpdateDesignerItem(item);
      return true;
    case kBackgroundKeepRatio:
    case kBackgroundFit:
      UpdateBackgroundStyleItem(item);
      return true;
    case kStart:
      item.Enable(m_bInitialised && !running);
      return true;
    case kStop:
      item.Enable(running);
      return true;
    case kPauseMenu:
    case kFreezeMenu:
      // Pause and freeze exclude each other: once either holds, both items go grey and only Resume
      // is offered.
      item.Enable(running && !paused && !frozen && pausable);
      return true;
    case kResumeMenu:
      item.Enable(running && (paused || frozen) && pausable);
      return true;
    case kAutoPause:
      item.Enable(m_bOpenDisplay && GlobalOptions.ProcessingInPause == 0 && quiet);
      return true;
    case kJumpByTime:
    case kJumpByEvent:
      // With an evoked potential generator the jump is off; a script session allows it only during
      // the run, and for an open display the state is left as it was.
      if (HasEvokedPotentialGenerator())
        item.Enable(FALSE);
      else if (!m_bOpenDisplay)
        item.Enable(running);
      return true;
    case kJumpByActivity:
      if (HasEvokedPotentialGenerator()) item.Enable(FALSE);
      return true;
    case kAutoRejection:
    case kSessionInfo:
    case kSessionNotes:
    case kEventTypeSettings:
    case kChannelParameters:
      item.Enable(IsIdle());
      return true;
    case kConfigureStatistics:
      // The statistics of an open display come from its virtual channels.
      item.Enable(m_bChannelSetFeatures[0] && m_bOpenDisplay && IsIdle());
      return true;
    case kTemporaryMarkers:
      // Markers come from a virtual channel of output type 1.
      item.Enable(m_bChannelSetFeatures[1] && review);
      return true;
    case kHideInstruments:
      // Blocked while the run is going on, but allowed once it is paused or frozen.
      item.Enable(!m_strScreenName.IsEmpty() && !(running && !paused && !frozen));
      return true;
    case kManageEventLabels:
      item.Enable(review && !GetSessionEventList().IsEmpty());
      return true;
    case kEventLabels:
      // This tests quiet rather than IsIdle, so a review that is playing disables the item too.
      item.Enable(mode != kSessionReplay && quiet);
      return true;
    case kBatteryLevel:
      item.Enable(live && quiet);
      return true;
    case kVideoStorage:
    case kLoadIdentical:
      item.Enable(review || !running);
      return true;
    case kEditVcSettings:
      item.Enable(CanEditVirtChannelSettings());
      return true;
    case kScale1:
    case kScale2:
      item.Enable(m_ScaleInfo.inputs > 1);
      // Index 1 marks the second scale, and every other index the first, so exactly one of the two
      // carries the mark.
      item.SetRadio(static_cast<UINT>(kScale1 + (m_nScaleIndex == 1 ? 1 : 0)) == id);
      return true;
    case kSound:
      item.Enable(!review);
      if (!review) item.SetCheck(TheProgramFeedback().soundOn ? 1 : 0);
      return true;
    case kRestoreGraph:
      // The menu item copies the state of its tool-bar button, so the button has to be updated for
      // both to change; without a tool bar it is grey.
      item.Enable(m_wndToolBar.m_hWnd && m_wndToolBar.IsButtonEnabled(kRestoreGraph));
      return true;
    case kVideoSound:
      // This rule can only disable; when none of its conditions holds, the item's state is not
      // touched.
      if (running || m_nCameras == 0 || !m_bVideoSoundAvailable) item.Enable(FALSE);
      return true;
    case kExit:
      item.Enable(TRUE);
      return true;
    case kHelpAbout:
      item.Enable(IsIdle());
      return true;
    case kInstrumentConnections:
      item.Enable(!running && !m_strScreenName.IsEmpty());
      return true;
    case kExcelReport:
    case kExcelReportItem:
      UpdateExcelReportItem(item);
      return true;
    case kExcelOptions:
      UpdateExcelOptionsItem(item);
      return true;
    case kHrvReport:
      UpdateHrvReportItem(item);
      return true;
    case kOutsideReportItem:
      UpdateVovuvererReportItem(item);
      return true;
    default:
      return false;
  }
}

// Puts a command through the same update as a menu item, with an object that merely records the
// last Enable call. The flag starts true, so a command whose update never calls Enable counts as
// enabled.
bool CMainFrame::ItemEnabledByRules(UINT command) {
  class EnabledState : public CCmdUI {
   public:
    void Enable(BOOL on) override { enabled = on != FALSE; }
    bool enabled = true;
  };
  EnabledState item;
  item.m_nID = command;
  item.DoUpdate(this, TRUE);
  return item.enabled;
}

// The tracks are offered while an instrument plays the CD, with the mark on
// the playing one; otherwise the mark rests on the first.
void CMainFrame::UpdateCdTrackItem(CCmdUI& item) {
  if (TheProgramFeedback().audioCdDrive.IsEmpty()) {
    item.Enable(FALSE);
    return;
  }
  const std::optional<int> playing = GetCurrentCdTrack();
  item.Enable(playing.has_value());
  // Track numbers count from 0: a playing value of 4 marks kFirstCdTrack + 4, the fifth item. With
  // nothing playing, value_or(0) puts the mark on the first while all tracks are grey.
  item.SetRadio(item.m_nID == kFirstCdTrack + static_cast<UINT>(playing.value_or(0)));
}
