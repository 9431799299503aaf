// The session window's small menu and tool-bar commands: freezing and
// pausing by button, the replay speed, the start and pause options, the
// sound, bar and graph switches, the Y-scale and its resolution, the jump
// options, and the boxes about the session and the live control.
#include <algorithm>
#include <cmath>
#include <utility>

#include "acquisition/AcquisitionValues.h"
#include "acquisition/AcquisitionThread.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileQueries.h"
#include "datafiles/Formatting.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "db/CADORecordset.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/CBatteryLevel.h"
#include "dialogs/DialogParts.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "review/CEventTypeSettings.h"
#include "review/SessionWindowIds.h"
#include "scripts/CProtocol.h"
#include "session/CMainFrame.h"
#include "session/CPauseMode.h"
#include "session/CSessionNotes.h"
#include "win32/HtmlHelp.h"
#include "win32/Profile.h"
#include "win32/Module.h"

using namespace sessionwnd;

namespace {

constexpr int kFrozenText = 665;
constexpr int kRecordNotFound = 583;
constexpr int kHelpContentsTopic = 3;
constexpr int kHelpWindowTopic = 51;
// The replay speeds of the speed box and of items 32939 to 32943, in
// milliseconds of replay per second of recording.
constexpr int kReplaySpeeds[] = {2000, 1000, 500, 250, 125};

void ShowRadio(CWnd& frame, UINT first, UINT last, UINT chosen) {
  if (CMenu* menu = frame.GetMenu()) menu->CheckMenuRadioItem(first, last, chosen, MF_BYCOMMAND);
}

// A bar's menu item and the bar's visibility go together.
void ToggleBar(CFrameWnd& frame, CWnd& bar, UINT command) {
  if (!bar.m_hWnd) return;
  const bool show = !bar.IsWindowVisible();
  bar.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (CMenu* menu = frame.GetMenu()) menu->CheckMenuItem(command, MF_BYCOMMAND | (show ? MF_CHECKED : MF_UNCHECKED));
  frame.RecalcLayout();
}

}  // namespace

// ---- Pending edits of the scale fields ----

void CMainFrame::OnScaleEditSetFocus(UINT id) { m_nEditFocus = static_cast<int>(id) - kMinimumEdit; }

void CMainFrame::CommitPendingScaleEdit() {
  const int field = std::exchange(m_nEditFocus, -1);
  if (field >= 0) ApplyScaleEdit(field);
}

// ---- Pause, resume and freeze ----

void CMainFrame::OnFreeze() {
  if (m_bFrozen) return;
  m_bFrozen = true;
  TheReviewState().frozen = true;
  PauseInstruments();
  if (!InReviewSession()) StartScreenTimer();
  m_wndToolBar.PressButton(kFreeze, TRUE);
  m_wndToolBar.EnableButton(kPause, FALSE);
  SetStatusText(kStatusPane, LoadLangString(kFrozenText));
}

void CMainFrame::OnFreezeButton() {
  if (m_bFrozen)
    EndFreeze();
  else
    OnFreeze();
}

void CMainFrame::OnPauseButton() {
  if (m_bPaused)
    OnResumeCommand();
  else
    OnPauseCommand();
}

// ---- Replay speed ----

void CMainFrame::OnReplaySpeed(UINT id) { SetReplaySpeed(kReplaySpeeds[id - kSpeedHalf]); }

void CMainFrame::OnSpeedComboChange() {
  const int selected = m_wndSpeedCombo.GetCurSel();
  if (selected < 0 || selected >= static_cast<int>(std::size(kReplaySpeeds))) return;
  if (kReplaySpeeds[selected] != m_nReplaySpeed) SetReplaySpeed(kReplaySpeeds[selected]);
}

// ---- Options ----

// Starting the DVD with the session, or with the session paused; the choice
// is the program's and outlives it in the client's [Settings] row.
void CMainFrame::OnStartOption(UINT id) {
  const bool paused = id == kStartDvdPauseSession;
  if (m_bStartOptionsSet == paused) return;
  m_bStartOptionsSet = paused;
  GlobalOptions.StartOption = paused ? 1 : 0;
  ShowRadio(*this, kStartDvdAndSession, kStartDvdPauseSession, id);
  if (!Program().m_dbClients.IsOpen()) return;
  CRecSettings row(&Program().m_dbClients);
  if (!CADORecordset::OpenTableChecked(&row, false)) return;
  if (row.GetRecordCount() > 0) {
    row.Edit();
    row.StartOption = paused ? 1 : 0;
    row.Update();
  }
  row.Close();
}

void CMainFrame::OnAutoPause() {
  CPauseMode dialog(this);
  if (!m_bAutoPaused && m_bRunning) dialog.m_strNote = LoadLangString(2617);
  if (dialog.DoModal() != IDOK) return;
  const bool automatic = GlobalOptions.Auto_Pause == 1;
  if (!m_bAutoPause && automatic) {
    m_bAutoPaused = true;
    if (TheReviewState().displayMode == 0) {
      m_reviewWindowStart = m_channelSet.GetSessionTime();
      acq::WaitForAcquisitionBlock();
    }
  } else if (m_bAutoPause && !automatic) {
    m_bAutoPaused = false;
  }
  // The end of a period resets the virtual channels only without the
  // automatic pause (the acquisition runs are started accordingly).
  m_bAutoPause = automatic;
  const CString ini = g_strDataRoot + u"\\Focusline.ini";
  CString value;
  value.Format(u"%d", GlobalOptions.Auto_Pause);
  WritePrivateProfileString(u"ADVANCED_OPTIONS", u"Auto_Pause", value, ini);
  value.Format(u"%.3f", static_cast<double>(GlobalOptions.Auto_Pause_Period));
  WritePrivateProfileString(u"ADVANCED_OPTIONS", u"Auto_Pause_Period", value, ini);
}

// Switched off, every sound stops and the output stays paused; switched on
// while paused it stays paused until the session resumes.
void CMainFrame::OnSoundSwitch() {
  ToggleProgramSound();
  const bool on = TheProgramFeedback().soundOn;
  if (CMenu* menu = GetMenu()) menu->CheckMenuItem(kSound, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
  if (!on)
    PauseAudioOutput(true);
  else if (!m_bPaused)
    PauseAudioOutput(false);
}

void CMainFrame::OnStatusBarView() { ToggleBar(*this, m_wndStatusBar, kStatusBarView); }

void CMainFrame::OnToolBarView() { ToggleBar(*this, m_wndToolBar, kToolBarView); }

// Either item switches to the other mode: moving paper (0) or trace (1).
void CMainFrame::OnGraphMode() {
  const int mode = TheReviewState().displayMode == 1 ? 0 : 1;
  ShowRadio(*this, kMovingPaper, kTrace, kMovingPaper + static_cast<UINT>(mode));
  SetDisplayMode(mode);
}

// Either item switches to the other Y axis.
void CMainFrame::OnScaleSwitch() {
  CommitPendingScaleEdit();
  m_nScaleIndex = m_nScaleIndex == 1 ? 0 : 1;
  ShowRadio(*this, kScale1, kScale2, kScale1 + static_cast<UINT>(m_nScaleIndex));
  ShowScaleButton();
  UpdateScaleControls();
}

// The axis button wears the chosen axis's picture (the bar's images 0 and
// 1) and is pressed for the second; its tip is made again for the button
// so remade.
void CMainFrame::ShowScaleButton() {
  const int index = m_wndToolBar.CommandToIndex(kScale1);
  if (index < 0) return;
  UINT id = 0;
  UINT style = 0;
  int image = 0;
  m_wndToolBar.GetButtonInfo(index, id, style, image);
  m_wndToolBar.SetButtonInfo(index, id, style, m_nScaleIndex == 1 ? 1 : 0);
  m_wndToolBar.PressButton(kScale1, m_nScaleIndex == 1);
  AddToolTips({kScale1});
}

// Whole units or tenths: the spin controls step the fields' values in the
// chosen unit.
void CMainFrame::OnScaleCoefficient() {
  CommitPendingScaleEdit();
  m_bWholeUnits = !m_bWholeUnits;
  m_wndToolBar.CheckButton(kScaleCoefficient, m_bWholeUnits);
  const int fields = InReviewSession() ? 2 : 4;
  for (int i = 0; i < fields; ++i) {
    if (!m_wndScaleSpins[i].m_hWnd) continue;
    const double value = m_wndScaleEdits[i].GetValue() * (m_bWholeUnits ? 1.0 : 10.0);
    m_wndScaleSpins[i].SetPos32(static_cast<int>(std::lround(value)));
  }
  const int scale = m_nScaleIndex == 1 ? 1 : 0;
  if (m_ScaleInfo.minimum[scale] >= m_ScaleInfo.maximum[scale] && TheReviewState().currentInstrument) ApplyScaleEdit(4);
}

// ---- Jump options: by time (0), by event (1), by activity (2) ----

void CMainFrame::OnJumpOption(UINT id) {
  if (m_nJumpOption != static_cast<int>(id - kJumpByTime)) ApplyJumpOption(id);
}

void CMainFrame::ApplyJumpOption(UINT id) {
  const int option = static_cast<int>(id - kJumpByTime);
  m_nJumpOption = option;
  ShowRadio(*this, kJumpByTime, kJumpByActivity, id);
  if (option != 0) {
    m_bJumpValueSet = true;
    if (m_wndJumpEdit.m_hWnd) {
      m_wndJumpEdit.SetWindowText(u"");
      m_wndJumpEdit.EnableWindow(FALSE);
    }
    if (m_wndJumpSpin.m_hWnd) m_wndJumpSpin.EnableWindow(FALSE);
    if (option == 2 && !m_bPaused && !HasEvokedPotentialGenerator()) m_wndToolBar.EnableButton(kJump, TRUE);
    return;
  }
  // By time: within the session, or within the script activity that holds
  // the current time.
  const double now = m_channelSet.GetSessionTime();
  int low = 0;
  int high = static_cast<int>(acq::Acquisition().m_values.reviewDuration);
  if (m_pProtocol) {
    int ordinal = 0;
    const double start = m_pProtocol->GetActivityStartAt(now, ordinal);
    low = static_cast<int>(start);
    high = static_cast<int>(start + m_pProtocol->GetActivityDurationAt(now));
  }
  const int position = std::clamp(static_cast<int>(now), low, std::max(low, high));
  if (m_wndJumpSpin.m_hWnd) {
    m_wndJumpSpin.SetRange32(low, high);
    m_wndJumpSpin.SetPos32(position);
    m_wndJumpSpin.EnableWindow(TRUE);
  }
  if (m_wndJumpEdit.m_hWnd) {
    SetJumpText(position);
    m_wndJumpEdit.EnableWindow(TRUE);
  }
}

void CMainFrame::OnRestoreGraph() {
  CommitPendingScaleEdit();
  RedrawReview();
}

// ---- Information about the session ----

CString CMainFrame::ComposeSessionInformation() {
  CString description;
  CString text;
  if (m_bOpenDisplay) {
    GetChannelSetDescription(description, GetChannelSetName(), m_hWnd, true);
    text = LoadLangString(2029) + u": " + description;
  } else {
    GetScriptDescription(description, Program().m_strCurrentScriptFile, m_hWnd, true);
    text = LoadLangString(2028) + u": " + description;
  }
  text += u"\n\n";
  if (g_nCurrentSessionID <= 0 || !Program().m_dbClients.IsOpen()) return text;
  CRecSessions session(&Program().m_dbClients);
  CString sql;
  sql.Format(u"SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d", g_nCurrentClientID,
             g_nCurrentSessionID);
  try {
    session.Open(CADORecordset::openQuery, sql, true);
  } catch (CADOException* e) {
    e->Delete();
    return text;
  }
  if (session.GetRecordCount() > 0) {
    text += LoadLangString(522) + u"\n";
    text += LoadLangString(549) + u": " + session.DateTime.Format() + u"\n";
    text += LoadLangString(168) + u": " + FormatSecondsHMS(session.Duration) + u"\n";
    text += LoadLangString(1025) + u": " + session.Description + u"\n";
  }
  session.Close();
  return text;
}

void CMainFrame::OnSessionInfo() { ShowAppMessage(m_hWnd, ComposeSessionInformation(), MB_OK | MB_ICONINFORMATION); }

void CMainFrame::OnSessionNotes() {
  CRecSessions session(&Program().m_dbClients);
  CString sql;
  sql.Format(u"SELECT * FROM Sessions WHERE ClientID = %d AND SessionID = %d", g_nCurrentClientID,
             g_nCurrentSessionID);
  try {
    session.Open(CADORecordset::openQuery, sql, false);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, u"csdb.qzr");
    return;
  }
  if (session.GetRecordCount() != 1) {
    session.Close();
    ShowAppMessage(m_hWnd, LoadLangString(kRecordNotFound), MB_OK | MB_ICONWARNING);
    return;
  }
  CSessionNotes notes(this);
  notes.m_strCPTCode = session.CPTCode;
  notes.m_strDescription = session.Description;
  notes.m_strNotes = session.Notes;
  if (notes.DoModal() != IDCANCEL) {
    session.Edit();
    session.CPTCode = notes.m_strCPTCode;
    session.Description = notes.m_strDescription;
    session.Notes = notes.m_strNotes;
    session.Update();
  }
  session.Close();
}

void CMainFrame::OnBatteryLevel() {
  CBatteryLevel dialog(this);
  dialog.DoModal();
}

// Colours are stored even when the dialog is cancelled: the look is taken
// whatever its end. A review draws its marks again in the new look, the
// script's activity marks with them, as the screen shows them anew.
void CMainFrame::OnEventTypeSettings() {
  CEventTypeSettings dialog(this);
  const bool ok = dialog.DoModal() == IDOK;
  TakeEventMarkerLook();
  if (!ok || !InReviewSession() || !dialog.m_bModified) return;
  ReloadScreen();
}

void CMainFrame::TakeEventMarkerLook() {
  EventMarkerLook& look = TheReviewState().eventLook;
  std::copy(std::begin(GlobalOptions.EventStyle), std::end(GlobalOptions.EventStyle), std::begin(look.pattern));
  std::copy(std::begin(GlobalOptions.EventThickness), std::end(GlobalOptions.EventThickness), std::begin(look.width));
  look.onColor = static_cast<std::uint32_t>(GlobalOptions.ONColor);
  look.offColor = static_cast<std::uint32_t>(GlobalOptions.OFFColor);
  const int32_t labels[] = {GlobalOptions.AColor, GlobalOptions.BColor, GlobalOptions.A2Color, GlobalOptions.B2Color};
  for (size_t i = 0; i < std::size(labels); ++i) look.labelColors[i] = static_cast<std::uint32_t>(labels[i]);
}

// The live control's file version when it is loaded, else the version the
// device bridge reports (without a build number).
void CMainFrame::OnActiveControlVersion() {
  UINT major = 0, minor = 0, build = 0, revision = 0;
  CString language;
  CString third = u"???";
  if (HMODULE live = GetModuleHandle(u"QZRLiveCtrl.dll");
      live && GetVersionAndLanguage(live, major, minor, build, revision, language)) {
    third.Format(u"%u", build);
  } else if (const auto get = acq::Acquisition().m_deviceFunctions.GetLiveVersion) {
    // The bridge raises when no live control answers: the box then shows
    // zeros.
    std::uint32_t version = 0;
    try {
      version = static_cast<std::uint32_t>(get());
    } catch (...) {
    }
    major = version >> 24;
    minor = (version >> 16) & 0xFF;
    revision = version & 0xFFFF;
  }
  CString text;
  text.Format(u"%s: %u.%u.%s.%u", static_cast<LPCTSTR>(LoadLangString(2315)), major, minor,
              static_cast<LPCTSTR>(third), revision);
  MessageBox(text, LoadLangString(2313), MB_OK | MB_ICONINFORMATION);
}

void CMainFrame::OnHelpContents() { HtmlHelp(m_hWnd, g_strHelpFilePath, HH_HELP_CONTEXT, kHelpContentsTopic); }

// A request from one of the window's own windows opens the session topic;
// one for a menu item opens nothing. Either way it is answered.
LRESULT CMainFrame::OnHelpRequest(WPARAM, LPARAM request) {
  OpenHelpTopic(m_hWnd, request, kHelpWindowTopic);
  return TRUE;
}

// ---- The audio CD: played as an instrument's feedback sound ----

// The channel of the first instrument whose feedback has both a sound and a
// channel; the CD's tracks are that sound's sub-sounds.
FMOD::Channel* CMainFrame::CdChannel() {
  for (CInstrument* instrument : Instruments())
    for (const FeedbackSlot& slot : instrument->m_feedback.slots)
      if (slot.stream && slot.channel) return slot.channel;
  return nullptr;
}

void CMainFrame::GoToCdTrack(int track) {
  FMOD::Channel* channel = CdChannel();
  bool playing = false;
  if (!channel || channel->isPlaying(&playing) != FMOD_OK || !playing) return;
  channel->setPosition(static_cast<unsigned>(track), FMOD_TIMEUNIT_SENTENCE_SUBSOUND);
}

std::optional<int> CMainFrame::GetCurrentCdTrack() {
  FMOD::Channel* channel = CdChannel();
  bool playing = false;
  unsigned track = 0;
  if (!channel || channel->isPlaying(&playing) != FMOD_OK || !playing ||
      channel->getPosition(&track, FMOD_TIMEUNIT_SENTENCE_SUBSOUND) != FMOD_OK)
    return std::nullopt;
  return static_cast<int>(track);
}

void CMainFrame::OnCdTrack(UINT id) {
  ShowRadio(*this, kFirstCdTrack, kLastCdTrack, id);
  GoToCdTrack(static_cast<int>(id - kFirstCdTrack));
}
