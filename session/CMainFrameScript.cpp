// The session window as a running script sees it: its time, the phase
// acquisition, the screen switches, texts and progress of the steps.
#include <algorithm>

#include "acquisition/AcquisitionConstants.h"
#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "datafiles/ContentCopySupport.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/CCalculateConstants.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextInstrument.h"
#include "scripts/CProtocol.h"
#include "session/CMainFrame.h"
#include "review/SessionWindowIds.h"
#include "sound/PlaySound.h"

namespace {

constexpr int kStatusPromptPane = 3;
constexpr int kTextPressStart = 747;
constexpr int kPictureKeepsRatio = 2, kPictureFills = 3;
const CRect kStartPromptPlace(225, 150, 575, 250);

}  // namespace

int CMainFrame::SessionMode() {
  switch (TheReviewState().sessionMode) {
    case kSessionReview:
      return kScriptStoredSession;
    case kSessionReplay:
      return kScriptReplay;
    default:
      return kScriptLive;
  }
}

void CMainFrame::SeekSessionTime(double time) {
  m_channelSet.SeekTo(time, true);
  SetCurrentTimes(time);
}

void CMainFrame::SetCurrentTimes(double time) {
  m_dSessionTime = time;
  TheReviewState().reviewTime = time;
}

// The acquisition runs on through the phases of a script; each start only
// moves the position at which the delivery timer reports the phase's end.
// An instruction step has no end: a key or a condition ends it.
bool CMainFrame::StartPhaseAcquisition(double activityEnd, double phaseEnd, bool reset) {
  if (reset) acq::ClearRunPositions();
  m_dActivityEnd = activityEnd;
  acq::RunRecord& run = PrepareRun();
  if (!acq::StartAcquisition(&run, 0.0, phaseEnd)) return false;
  m_bRunning = true;
  TheReviewState().running = true;
  return true;
}

// The window passes on the end of the phase's time and the end of the
// recording before it: a replay whose recording is shorter than its script
// ends the phase there too, so the script finds its activity short and
// finishes, which ends the replay (left waiting, it would run forever).
LRESULT CMainFrame::OnAcquisitionEnd(WPARAM, LPARAM) {
  // The report comes from inside the delivery timer; the script moves on
  // once that has returned.
  if (m_pProtocol && m_pProtocol->IsRunning()) PostMessage(sessionwnd::kScriptPhaseEnd, 0, 0);
  return 0;
}

LRESULT CMainFrame::OnScriptPhaseEnd(WPARAM, LPARAM) {
  if (m_pProtocol && m_pProtocol->IsRunning()) m_pProtocol->AdvanceScript();
  return 0;
}

bool CMainFrame::SwitchToScreen(const CString& screen) {
  if (screen.CompareNoCase(m_strScreenName) == 0 && !Instruments().empty()) return true;
  return LoadScreen(screen);
}

// The stimulus settings rows of the screen file decide, as they do for the
// seeds the run stores and for every other reader of a screen's stimulus.
bool CMainFrame::ScreenHasEPInstrument(const CString& screen) {
  CADODatabase database;
  if (!contentcopy::IsPlainName(screen) || !OpenDataFile(database, ScreenFolder() + screen)) return false;
  CRecEPInstrument stimulus(&database);
  if (!CADORecordset::OpenTableChecked(&stimulus, true)) return false;
  const bool found = !(stimulus.IsBOF() && stimulus.IsEOF());
  stimulus.Close();
  return found;
}

// A frozen session keeps its notice in the pane; the label is kept for
// when the notice goes.
void CMainFrame::ShowStepLabel(const CString& label) {
  m_strStepLabel = label;
  if (!m_bFrozen) SetStatusText(0, label);
}

// Every prompt instrument of the shown screen takes the step's text; one
// that fails to take it does not keep the others from theirs.
void CMainFrame::SendPromptText(const CString& text) {
  for (CInstrument* instrument : Instruments()) {
    auto* prompt = dynamic_cast<CTextInstrument*>(instrument);
    if (prompt == nullptr || prompt->GetInstrumentType() != CTextInstrument::kPrompt) continue;
    try {
      prompt->SetText(text, true);
    } catch (...) {
    }
  }
}

// The voice is a file of the Prompts folder, played while the step goes on.
// Its name comes from a script file, which may have been copied in from
// elsewhere: a name that would leave the folder is not played.
void CMainFrame::PlayPromptSound(const CString& voice) {
  if (!contentcopy::IsPlainName(voice)) return;
  const CString path = g_strDataRoot + u"\\Prompts\\" + voice;
  PlaySound(path, nullptr, SND_ASYNC);
}

void CMainFrame::StopPromptSound() { PlaySound(nullptr, nullptr, 0); }

void CMainFrame::SetStatusPane3(const CString& text) {
  if (m_wndStatusBar.m_hWnd) m_wndStatusBar.SetPaneText(kStatusPromptPane, text);
}

void CMainFrame::SetScriptPicture(const CString& name, bool keepRatio) {
  m_strScriptPicture = name;
  m_bScriptPictureKeepsRatio = keepRatio;
}

// The picture's name comes from the script file, which may have been
// copied in from elsewhere: a name that would leave the Pictures folder is
// not read, and the prompt shows instead.
void CMainFrame::RestoreBackgroundPicture() {
  const int style = m_bScriptPictureKeepsRatio ? kPictureKeepsRatio : kPictureFills;
  if (contentcopy::IsPlainName(m_strScriptPicture) && TakeBackgroundPicture(m_strScriptPicture, style)) {
    if (m_wndStartPrompt.m_hWnd) m_wndStartPrompt.DestroyWindow();
    return;
  }
  CWnd* parent = ClientWindow();
  if (m_wndStartPrompt.m_hWnd || !parent->GetSafeHwnd()) return;
  m_wndStartPrompt.Create(LoadLangString(kTextPressStart), WS_CHILD | WS_VISIBLE | SS_CENTER, kStartPromptPlace, parent);
}

void CMainFrame::ShowStartPrompt(bool show) {
  if (m_wndStartPrompt.m_hWnd) m_wndStartPrompt.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CMainFrame::LeavePausedDisplay(bool /*flag*/) {
  m_bShowWhilePaused = false;
  m_bPaused = false;
  CScreen::ClearPausedFlag();
}

void CMainFrame::ResetFreeze() {
  m_bFrozen = false;
  CScreen::ClearFrozenFlag();
}

void CMainFrame::SetActivityProgressRange(int milliseconds) {
  if (m_wndProgress.m_hWnd) m_wndProgress.SetRange32(0, milliseconds);
}

void CMainFrame::SetActivityProgressPos(int milliseconds) {
  if (m_wndProgress.m_hWnd) m_wndProgress.SetPos(milliseconds);
}

void CMainFrame::RepaintActivityProgress() {
  if (m_wndProgress.m_hWnd) m_wndProgress.Invalidate();
}

// Without the review statistics registered the script goes on as after
// Continue.
INT_PTR CMainFrame::ShowActivityStatistics(int activity) {
  ActivityStatisticsRunner runner = TheActivityStatisticsRunner();
  if (!runner) return IDCANCEL;
  return runner(this, nullptr, StatisticLists().data(), true, false, activity, ChannelSet());
}

void CMainFrame::EditVirtChannelSettings(int mode, CWnd* parent) {
  m_nVcEditMode = mode;
  EditVcSettingsFromDialog(parent, 0);
  m_nVcEditMode = 0;
}

void CMainFrame::CalculateThresholds(IRunningProtocol& protocol) {
  CCalculateConstants constants(this);
  constants.m_pProtocol = &protocol;
  constants.DoModal();
}

bool CMainFrame::GetActivityLabel(int& index, CString& label) {
  if (!m_pProtocol) return false;
  for (int slot = std::max(index, 0); slot < m_pProtocol->ActivityCount(); ++slot) {
    const TProtocolActivity& activity = m_pProtocol->Activity(slot);
    if (activity.activity < 0 || activity.skipped || activity.actualDuration <= 0.0) continue;
    label = activity.description;
    index = slot;
    return true;
  }
  return false;
}
