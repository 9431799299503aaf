// The session window's virtual-channel settings command (Edit VC Settings):
// the settings editor over the session's running channel set, opened for
// the channel an instrument or another window asked for, and the working
// settings copy written again when a live session's settings changed.
#include <cmath>

#include "acquisition/AcquisitionValues.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SessionMessages.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/TextNumbers.h"
#include "db/ScreenRecords.h"
#include "db/SettingsRecords.h"
#include "dialogs/CVCSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CSettingsInstrument.h"
#include "instruments/CZScoreInstrument.h"
#include "instruments/ReviewState.h"
#include "session/CMainFrame.h"

namespace {

// "No se encuentra el registro de ajustes."
constexpr int kTextSettingsRowMissing = 579;

}  // namespace

// The channel asked for, else the selected instrument's; the editor opens
// over the window that asked on its own behalf, else over this window. An
// instrument's menu entry names its channel also when no instrument is
// selected (a right click on a chart does not select its instrument). A
// script names its own open mode; otherwise a paused live session opens
// the editor in the mode that keeps the types of its channels.
void CMainFrame::EditVirtualChannelSettings() {
  CInstrument* selected = TheReviewState().currentInstrument;
  int channel = -1;
  CWnd* parent = this;
  if (selected) {
    channel = m_nVcEditChannel > 0 ? m_nVcEditChannel : selected->GetChannelNumber();
  } else if (m_bVcEditFromDialog) {
    channel = m_nVcEditChannel;
    if (m_pVcEditContext) parent = static_cast<CWnd*>(m_pVcEditContext);
  } else if (m_nVcEditChannel > 0) {
    channel = m_nVcEditChannel;
  }
  m_nVcEditChannel = 0;
  const int mode = m_nVcEditMode != 0                ? m_nVcEditMode
                   : m_bRunning && m_bPaused          ? CVCSettings::kFromPausedSession
                                                      : CVCSettings::kFromSession;
  const bool review = TheReviewState().sessionMode == kSessionReview;
  bool changed = false;
  bool rebuild = false;
  {
    CVCSettings editor(parent, mode, channel, &m_channelSet, false);
    editor.m_strScreenFile = GetCurrentScreenFile();
    editor.m_dReplayTime = review ? TheReviewState().reviewTime : m_channelSet.GetSessionTime();
    editor.m_dSessionTime = m_channelSet.GetSessionTime();
    editor.DoModal();
    changed = editor.m_bSettingsChanged;
    rebuild = editor.m_bMultiSettingsChanged;
  }
  // The editor has let go of the working copy (and finished the channel-set
  // file) before the copy is written again. A live script session keeps its
  // changes there (its saved settings are the last ones); an open-display
  // session's copy keeps the settings it started with, which its saved
  // session reviews the time before each recorded change with. A review
  // writes it too: the editor changes only the running channel set, and
  // the review's settings instruments read their values from the copy, so
  // unwritten they would go on showing the settings from before the edit.
  const bool liveScript = m_channelSet.mode == acq::kModeLive && !m_bOpenDisplay;
  if (changed && (liveScript || review) &&
      !SaveVirtualChannelSettings(m_hWnd, m_channelSet, g_strDataRoot + _T("\\SettingsTemp.dat")))
    return;
  CarryVcSettingsIntoSession(changed, rebuild, m_bVcEditFromDialog);
}

void CMainFrame::OnEditVcSettings() { EditVirtualChannelSettings(); }

// What the screen shows after the editor closed: screens whose instruments
// hang on event windows rebuilt, the z-score labels read again, and in a
// review the settings instruments given the stored values and the whole
// recording processed again under the new settings.
void CMainFrame::CarryVcSettingsIntoSession(bool changed, bool rebuild, bool onBehalf) {
  if (m_bOpenDisplay && rebuild) ReloadScreenWithSettingsInstruments();
  if (g_bZScore) RefreshZScoreInstruments();
  ReviewState& state = TheReviewState();
  if (state.sessionMode != kSessionReview) return;
  if (!changed && !state.refreshPending) return;
  if (changed && !UpdateSettingsInstrumentsFromWorkingCopy()) return;
  if (onBehalf) return;
  RecomputeReview();
  // A jump typed or a marker handed out before belongs to the values the
  // reprocessing replaced.
  ResetJumpTime();
  ClearPendingMarker(state);
}

// The shown screen loaded again when it holds event-average instruments,
// keeping the time frame it showed.
bool CMainFrame::ReloadScreenWithSettingsInstruments() {
  const CString screenFile = m_nCurrentScreen > 0 && m_nCurrentScreen <= kScreenSlots
                                 ? m_strScreenFiles[m_nCurrentScreen - 1]
                                 : CString();
  CADODatabase screen;
  if (!contentcopy::IsPlainName(screenFile) || !OpenDataFile(screen, ScreenFolder() + screenFile)) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, screenFile);
    return false;
  }
  CRecSEAInstrument averages(&screen);
  if (!OpenRecordQuery(averages, _T("SELECT * FROM SEAInstr"), true)) {
    ReportOutdatedDataFile(m_hWnd, screenFile);
    return false;
  }
  const bool hasRows = !averages.IsEOF();
  averages.Close();
  screen.Close();
  if (!hasRows) return true;
  TheSessionWindowGlobals().screenSwitching = true;
  UINT command = GetTimeFrameCommand();
  if (TheReviewState().sessionMode == kSessionReview && m_wndTimeFrameCombo.m_hWnd &&
      m_wndTimeFrameCombo.GetCurSel() != CB_ERR)
    command = static_cast<UINT>(GetComboSelectionData(m_wndTimeFrameCombo));
  // Left as any screen switch leaves it (changed instruments stored, feedback
  // stopped, its time frame kept) and shown again.
  ReloadScreen();
  SetTimeFrame(command, true);
  const double sessionTime = m_channelSet.GetSessionTime();
  ShowReviewTime(&sessionTime);
  return true;
}

void CMainFrame::RefreshZScoreInstruments() {
  for (CInstrument* instrument : std::vector<CInstrument*>(Instruments()))
    if (instrument->GetInstrumentType() == CZScoreInstrument::kType) instrument->RefreshFromSettings();
}

// A review's settings instruments take their values from the working copy
// the editor wrote; a channel missing there stops the update (text 579)
// and the recording is not processed again.
bool CMainFrame::UpdateSettingsInstrumentsFromWorkingCopy() {
  CADODatabase settings;
  if (!OpenDataFile(settings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowSessionWarningWithName(m_hWnd, kTextCannotOpen, _T("SettingsTemp.dat"));
    return false;
  }
  CRecVCSettings row(&settings);
  if (!OpenRecordQuery(row, _T("SELECT * FROM VCSettings"), true)) return false;
  bool complete = true;
  for (CInstrument* instrument : std::vector<CInstrument*>(Instruments())) {
    // A two-channel trail is drawn again from the first blocks under the
    // new settings.
    if (instrument->GetInstrumentType() == CLissajousInstrument::kType) {
      auto* trail = static_cast<CLissajousInstrument*>(instrument);
      if (trail->m_connection == CLissajousInstrument::kTwoChannels) trail->ResetTrail();
      continue;
    }
    if (instrument->GetInstrumentType() != CSettingsInstrument::kType) continue;
    const int kind = static_cast<CSettingsInstrument*>(instrument)->SettingsType;
    if (kind == CSettingsInstrument::kGeneralConstant) continue;
    CString filter;
    filter.Format(_T("VChannelNumber = %d"), instrument->GetChannelNumber());
    if (!row.Find(filter)) {
      ShowSessionWarning(m_hWnd, kTextSettingsRowMissing);
      complete = false;
      break;
    }
    auto* shown = static_cast<CSettingsInstrument*>(instrument);
    if (kind == CSettingsInstrument::kConstant)
      shown->SetValues(row.Constant2, 0.0f);
    else if (kind == CSettingsInstrument::kLimits)
      shown->SetValues(row.Coefficient1, row.Coefficient2);
    else
      shown->SetValues(row.LowCutoffFrequency, row.HighCutoffFrequency);
  }
  row.Close();
  settings.Close();
  return complete;
}

