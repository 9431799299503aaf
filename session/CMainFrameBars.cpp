// The session window's tool bar in its two forms (live and replay, review)
// with the controls embedded in it: the scale edits of the selected
// instrument, the time-frame and replay-speed lists and the jump field.
#include <algorithm>
#include <cmath>
#include <optional>

#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "instruments/CInstrument.h"
#include "scripts/CProtocol.h"
#include "session/CMainFrame.h"
#include "session/SessionToolBarImages.h"
#include "review/SessionWindowIds.h"
#include "session/SessionWindowResources.h"
#include "reports/TimeFrames.h"

using namespace sessionwnd;

namespace {

constexpr int kScaleSpinLimit = 20000;
constexpr float kScaleLimit = 2000.0f;
constexpr int kComboHeight = 22;
constexpr int kControlTop = 1;
constexpr int kScaleGroupWidth = 90;

const UDACCEL kScaleAccel[] = {{0, 1}, {4, 10}, {8, 100}, {12, 1000}};
const UDACCEL kJumpAccel[] = {{0, 1}, {4, 5}, {8, 10}, {12, 30}};

const TCHAR* const kSpeedTexts[] = {u"1/2 x", u"1 x", u"2 x", u"4 x", u"8 x"};

// The image of a check button, as a style word of the bar.
void MakeCheckButton(CToolBar& bar, int index, UINT command, int image, UINT extraStyle = 0) {
  bar.SetButtonInfo(index, command, TBBS_CHECKBOX | extraStyle, image);
}

}  // namespace

int CMainFrame::RecordedSeconds() const { return static_cast<int>(acq::Acquisition().m_values.reviewDuration); }

// The groups stand side by side in the room the wide separator (item 3)
// leaves after the first buttons.
void CMainFrame::CreateScaleGroup(int index, const CString& label) {
  RECT room{};
  m_wndToolBar.GetItemRect(3, &room);
  const int x = room.left + 2 + index * kScaleGroupWidth;
  CRect labelRect(x, 4, x + 26, 20);
  m_wndScaleLabels[index].Create(label, WS_CHILD | WS_VISIBLE | SS_RIGHT, labelRect, &m_wndToolBar);
  CRect editRect(x + 28, 1, x + 74, 21);
  m_wndScaleEdits[index].Create(WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, editRect, &m_wndToolBar,
                                static_cast<UINT>(kMinimumEdit + index));
  CRect spinRect(x + 74, 1, x + 88, 21);
  CSpinButtonCtrl& spin = m_wndScaleSpins[index];
  spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, spinRect, &m_wndToolBar,
              static_cast<UINT>(kMinimumSpin + index));
  spin.SetRange32(-kScaleSpinLimit, kScaleSpinLimit);
  spin.SetAccel(4, const_cast<UDACCEL*>(kScaleAccel));
  spin.SetPos32(0);
  for (CWnd* control : {static_cast<CWnd*>(&m_wndScaleLabels[index]), static_cast<CWnd*>(&m_wndScaleEdits[index])})
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hGuiFont), FALSE);
  m_wndScaleEdits[index].EnableWindow(TRUE);
  // Every scale edit hands the instrument keys (Tab) to the screen first.
  m_wndScaleEdits[index].m_pScreen = this;
}

void CMainFrame::AddToolTips(std::initializer_list<UINT> commands) {
  // Creation makes the control before the bars; bars built alone make it here.
  if (!m_pToolTip || !m_pToolTip->m_hWnd) {
    m_pToolTip = std::make_unique<CToolTipCtrl>();
    if (!m_pToolTip->Create(this)) return;
  }
  for (UINT command : commands) {
    RECT rect{};
    const int index = m_wndToolBar.CommandToIndex(command);
    if (index < 0) continue;
    m_wndToolBar.GetItemRect(index, &rect);
    const CString text = LoadLangString(static_cast<int>(command));
    m_pToolTip->AddTool(&m_wndToolBar, text, &rect, command);
  }
  m_wndToolBar.SetToolTips(m_pToolTip.get());
  m_pToolTip->Activate(TRUE);
}

// The bar with its buttons and their pictures.
bool CMainFrame::LoadSessionToolBar(UINT resource) {
  if (!m_wndToolBar.Create(this, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !m_wndToolBar.LoadToolBar(resource)) return false;
  m_toolBarImages = std::make_unique<SessionToolBarImages>(SessionToolBarCommands(resource));
  m_wndToolBar.SendMessage(TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(m_toolBarImages->Handle()));
  return true;
}

bool CMainFrame::BuildLiveToolBar() {
  if (!LoadSessionToolBar(kLiveToolBar)) return false;
  m_bBarsBuilt = true;
  const bool replay = TheReviewState().sessionMode == kSessionReplay;
  m_wndToolBar.HideButton(kScale2);
  m_bWholeUnits = false;
  m_wndToolBar.SetButtonInfo(3, ID_SEPARATOR, TBBS_SEPARATOR, replay ? 665 : 505);
  m_wndToolBar.EnableButton(kStopButton, FALSE);
  MakeCheckButton(m_wndToolBar, 9, kPause, 6);
  MakeCheckButton(m_wndToolBar, 10, kFreeze, 7);
  m_wndToolBar.EnableButton(kPause, FALSE);
  m_wndToolBar.EnableButton(kFreeze, FALSE);
  for (int i = 0; i < kScreenSlots; ++i) {
    const UINT command = kScreen1 + static_cast<UINT>(i);
    m_wndToolBar.SetButtonInfo(12 + i, command, TBBS_CHECKGROUP, 8 + i);
    if (m_bOpenDisplay)
      m_wndToolBar.EnableButton(static_cast<int>(command), FALSE);
    else
      m_wndToolBar.HideButton(static_cast<int>(command));
  }
  if (!m_bOpenDisplay) m_wndToolBar.HideButton(kRestart);
  m_wndToolBar.HideButton(replay ? kFreeze : kJump);
  const CString thresholdLabel = LoadLangString(681);
  CreateScaleGroup(0, LoadLangString(1019));
  CreateScaleGroup(1, LoadLangString(1020));
  CreateScaleGroup(2, thresholdLabel + u"1");
  CreateScaleGroup(3, thresholdLabel + u"2");
  CreateTimeFrameCombo(420);
  if (replay) {
    CreateSpeedCombo(550);
    CreateJumpGroup(605);
  }
  AddToolTips({kScale1, kScaleCoefficient, kJump, kStartButton, kStopButton, kPause, kFreeze, kRestart});
  RecalcLayout();
  return true;
}

bool CMainFrame::BuildReviewToolBar() {
  if (!LoadSessionToolBar(kReviewToolBar)) return false;
  m_bBarsBuilt = true;
  m_wndToolBar.HideButton(kScale2);
  DisableRestoreButton();
  m_bWholeUnits = false;
  m_wndToolBar.SetButtonInfo(3, ID_SEPARATOR, TBBS_SEPARATOR, 490);
  CreateScaleGroup(0, LoadLangString(1019));
  CreateScaleGroup(1, LoadLangString(1020));
  CreateTimeFrameCombo(233);
  m_wndScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(363, 3, 525, 19), &m_wndToolBar, kReviewScrollBar);
  for (int i = 0; i < kScreenSlots; ++i)
    m_wndToolBar.SetButtonInfo(4 + i, kScreen1 + static_cast<UINT>(i), TBBS_CHECKGROUP, 3 + i);
  m_wndToolBar.SetButtonInfo(9, ID_SEPARATOR, TBBS_SEPARATOR, 6);
  MakeCheckButton(m_wndToolBar, 10, kSessionReport, 8);
  MakeCheckButton(m_wndToolBar, 11, kShowStatistics, 9);
  AddToolTips({kScale1, kScaleCoefficient, kSessionReport, kShowStatistics, kRestoreGraph, kRecompute, kJump});
  RecalcLayout();
  return true;
}

// The time frames a review can show: only those shorter than the recording,
// then the fit modes.
void CMainFrame::FillTimeFrames(CComboBox* combo, CMenu* menu) {
  const bool review = TheReviewState().sessionMode == kSessionReview;
  const float length = acq::Acquisition().m_values.reviewDuration;
  for (int i = 0; i < kTimeFrameCount; ++i) {
    const TimeFrame& frame = kTimeFrames[i];
    if (!IsTimeFrameOffered(i, review, length)) {
      if (menu) menu->DeleteMenu(frame.command, MF_BYCOMMAND);
      continue;
    }
    if (!combo) continue;
    CString text;
    text.Format(u"%d %s", frame.shown, static_cast<LPCTSTR>(LoadLangString(frame.seconds < 60 ? 1134 : 656)));
    combo->SetItemData(combo->AddString(text), frame.command);
  }
  if (!review) return;
  if (!combo) return;
  if (!m_bOpenDisplay) combo->SetItemData(combo->AddString(LoadLangString(642)), kFitToActivity);
  combo->SetItemData(combo->AddString(LoadLangString(643)), kFitToSession);
}

bool CMainFrame::CreateTimeFrameCombo(int x) {
  CTimeFrameCombo& combo = m_wndTimeFrameCombo;
  if (!combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, CRect(x, kControlTop, x + 120, 200),
                    &m_wndToolBar, static_cast<UINT>(kTimeFrameCombo)))
    return false;
  // Tab in the list goes on to the next instrument, as on the screen.
  combo.m_pScreen = this;
  combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hGuiFont), FALSE);
  FillTimeFrames(&combo, nullptr);
  combo.SetCurSel(4);
  const int height = (combo.GetCount() + 1) * combo.GetItemHeight(0);
  combo.MoveWindow(x, kControlTop, 120, kComboHeight + height);
  return true;
}

bool CMainFrame::CreateSpeedCombo(int x) {
  CComboBox& combo = m_wndSpeedCombo;
  if (!combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(x, kControlTop, x + 50, 160), &m_wndToolBar,
                    static_cast<UINT>(kSpeedCombo)))
    return false;
  combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hGuiFont), FALSE);
  for (const TCHAR* text : kSpeedTexts) combo.AddString(text);
  combo.SetCurSel(1);
  return true;
}

void CMainFrame::CreateJumpGroup(int x) {
  m_wndJumpLabel.Create(LoadLangString(682), WS_CHILD | WS_VISIBLE | SS_RIGHT, CRect(x, 4, x + 30, 20), &m_wndToolBar);
  m_wndJumpEdit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(x + 32, 1, x + 84, 21), &m_wndToolBar,
                       static_cast<UINT>(kJumpEdit));
  m_wndJumpSpin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(x + 84, 1, x + 98, 21), &m_wndToolBar,
                       static_cast<UINT>(kJumpSpin));
  for (CWnd* control : {static_cast<CWnd*>(&m_wndJumpLabel), static_cast<CWnd*>(&m_wndJumpEdit)})
    control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_hGuiFont), FALSE);
  m_wndJumpSpin.SetRange32(0, RecordedSeconds());
  m_wndJumpSpin.SetAccel(4, const_cast<UDACCEL*>(kJumpAccel));
  ResetJumpTime();
}

// The field shows a time only while no other jump option has emptied it.
void CMainFrame::ResetJumpTime() {
  m_nJumpSeconds = 0;
  if (m_wndJumpSpin.m_hWnd) m_wndJumpSpin.SetPos32(0);
  if (m_wndJumpEdit.m_hWnd && m_nJumpOption <= 0) SetJumpText(0);
}

// The edit shows hours, minutes and seconds; the change it causes is the
// program's own, not the user's.
void CMainFrame::SetJumpText(int seconds) {
  m_bJumpValueSet = true;
  m_wndJumpEdit.SetWindowText(FormatSecondsHMS(static_cast<float>(seconds)).Left(8));
}

void CMainFrame::OnJumpEditChange() {
  if (m_bJumpValueSet) {
    m_bJumpValueSet = false;
    return;
  }
  CString text;
  m_wndJumpEdit.GetWindowText(text);
  float seconds = 0.0f;
  if (text.IsEmpty() || !ParseTimeHMS(text, seconds)) return;
  int lower = 0, upper = 0;
  m_wndJumpSpin.GetRange32(lower, upper);
  const int value = static_cast<int>(seconds);
  if (value < lower || value > upper) return;
  m_nJumpSeconds = value;
  m_wndJumpSpin.SetPos32(value);
}

void CMainFrame::OnJumpSpin(NMHDR* header, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMUPDOWN*>(header);
  const int value = std::clamp(m_nJumpSeconds + change->iDelta, 0, RecordedSeconds());
  m_nJumpSeconds = value;
  m_wndJumpSpin.SetPos32(value);
  SetJumpText(value);
  *result = 0;
}

// A spin steps its edit by a tenth, or by whole units, then applies it.
void CMainFrame::OnScaleSpin(UINT id, NMHDR* header, LRESULT* result) {
  StepScaleValue(reinterpret_cast<const NMUPDOWN*>(header)->iDelta, static_cast<int>(id) - kMinimumSpin);
  *result = 0;
}

void CMainFrame::OnScaleEditKillFocus(UINT id) { ApplyScaleEdit(static_cast<int>(id) - kMinimumEdit); }

void CMainFrame::EnablePauseFreeze(bool on) {
  m_bPaused = false;
  m_bFrozen = false;
  const bool live = TheReviewState().sessionMode == kSessionLive;
  if (on) {
    m_wndToolBar.EnableButton(kPause, TRUE);
    m_wndToolBar.Indeterminate(kPause, FALSE);
    if (live && m_bAutoPauseArmed)
      m_wndToolBar.Indeterminate(kFreeze, TRUE);
    else if (live)
      m_wndToolBar.EnableButton(kFreeze, TRUE);
    return;
  }
  m_wndToolBar.Indeterminate(kPause, TRUE);
  if (live) m_wndToolBar.Indeterminate(kFreeze, TRUE);
}

void CMainFrame::DisableRestoreButton() { m_wndToolBar.EnableButton(kRestoreGraph, FALSE); }

// The scale block's per-input flags: its negative flag lets the minimum go
// below zero, "maximum editable" is the limit that keeps the minimum under
// the maximum. The block names the axis edited, so that the instrument
// takes the values into that one.
void CMainFrame::ApplyScaleEdit(int which) {
  CInstrument* instrument = TheReviewState().currentInstrument;
  if (!instrument || instrument != TheSessionWindowGlobals().lastScaleInstrument) return;
  const int scale = m_nScaleIndex == 1 ? 1 : 0;
  ScaleInfo& info = m_ScaleInfo;
  info.reserved = scale;
  const bool negativeAllowed = info.instrumentWords[scale] != 0;
  const bool limited = info.maximumEditable[scale];
  CNumEdit& minimumEdit = m_wndScaleEdits[0];
  CNumEdit& maximumEdit = m_wndScaleEdits[1];
  const float typedMinimum = static_cast<float>(minimumEdit.GetValue());
  const float typedMaximum = static_cast<float>(maximumEdit.GetValue());
  const float floor = negativeAllowed ? -kScaleLimit : 0.0f;
  float minimum = typedMinimum;
  if (minimum < floor)
    minimum = floor;
  else if (minimum > kScaleLimit && !limited)
    minimum = kScaleLimit;
  const float maximum = std::min(typedMaximum, kScaleLimit);
  // The fields show the bounded values, which are what the scale takes.
  if (minimum != typedMinimum) minimumEdit.SetValue(minimum);
  if (maximum != typedMaximum) maximumEdit.SetValue(maximum);
  switch (which) {
    case 0:
      if (minimum < info.maximum[scale] || !limited)
        info.minimum[scale] = minimum;
      else
        minimumEdit.SetValue(info.minimum[scale]);
      break;
    case 1:
      if (maximum > info.minimum[scale])
        info.maximum[scale] = maximum;
      else
        maximumEdit.SetValue(info.maximum[scale]);
      break;
    case 2:
    case 3:
      info.thresholds[scale][which - 2] = static_cast<float>(m_wndScaleEdits[which].GetValue());
      break;
    case 4:
      minimumEdit.SetValue(info.minimum[scale]);
      maximumEdit.SetValue(info.maximum[scale]);
      if (m_bWholeUnits) {
        m_bWholeUnits = false;
        m_wndToolBar.CheckButton(kScaleCoefficient, FALSE);
      }
      break;
    default:
      return;
  }
  if (instrument->SetScaleInfo(info)) return;
  TheSessionWindowGlobals().lastScaleInstrument = nullptr;
  OnInstrumentSelected(nullptr);
}

// The span a time-frame command shows, in whole seconds; none for a
// command that is not one. Without a script, fitting to its activity keeps
// the span there is.
std::optional<unsigned> CMainFrame::TimeFrameSpan(UINT command) const {
  const ReviewState& state = TheReviewState();
  if (const int index = TimeFrameIndex(command); index >= 0) return static_cast<unsigned>(kTimeFrames[index].seconds);
  if (command == kFitToActivity)
    return static_cast<unsigned>(m_pProtocol ? m_pProtocol->GetActivityDurationAt(state.reviewTime) : state.timeWindow);
  if (command == kFitToSession) return static_cast<unsigned>(std::ceil(state.sessionLength));
  return std::nullopt;
}

void CMainFrame::SetTimeFrame(UINT command, bool selectInCombo) {
  const std::optional<unsigned> span = TimeFrameSpan(command);
  if (!span) return;
  const bool fitChanged = (command == kFitToActivity) != m_bFitToActivity || (command == kFitToSession) != m_bFitToSession;
  m_bFitToActivity = command == kFitToActivity;
  m_bFitToSession = command == kFitToSession;
  m_nTimeFrameCommand = static_cast<int>(command);
  if (CMenu* menu = GetMenu()) menu->CheckMenuRadioItem(kFirstTimeFrame, kFitToSession, command, MF_BYCOMMAND);
  if (selectInCombo && m_wndTimeFrameCombo.m_hWnd)
    for (int i = 0; i < m_wndTimeFrameCombo.GetCount(); ++i)
      if (m_wndTimeFrameCombo.GetItemData(i) == command) m_wndTimeFrameCombo.SetCurSel(i);
  ReviewState& state = TheReviewState();
  if (m_bInitialised && *span == static_cast<unsigned>(state.timeWindow) && !fitChanged) return;
  if (state.sessionMode == kSessionReview) {
    ResetInstrumentTimeAxes();
    DisableRestoreButton();
    UpdateTimeScrollBar(*span);
    SetTimeWindow(*span);
    SetReviewOption(m_bFitToActivity ? 1 : 0);
    DeliverPendingData();
    const double origin = 0.0;
    UpdateReviewPosition(&origin);
    return;
  }
  // Live and replay: the window ends at the session time; a frozen
  // picture thaws first.
  const double now = m_channelSet.GetSessionTime();
  if (m_bFrozen)
    EndFreeze();
  else
    m_reviewWindowStart = now;
  SetTimeWindow(*span);
  m_reviewWindowStart = now;
}

// The review scroll bar moves a window by a step that suits its length;
// lengths outside the table move by a fifth, in whole seconds.
double CMainFrame::GetScrollStep(double windowSeconds) {
  struct Step {
    int seconds;
    double step;
  };
  static constexpr Step kSteps[] = {{1, 0.1},   {2, 0.2},   {3, 0.3},     {4, 0.6},     {5, 1.0},    {6, 1.5},
                                    {7, 2.0},   {8, 3.0},   {9, 4.0},     {10, 5.0},    {12, 6.7},   {15, 7.5},
                                    {20, 8.7},  {30, 10.0}, {60, 10.0},   {120, 25.0},  {300, 50.0}, {600, 100.0},
                                    {1800, 100.0}, {3600, 600.0}};
  for (const Step& entry : kSteps)
    if (windowSeconds == entry.seconds) return entry.step;
  return static_cast<double>(static_cast<int>(windowSeconds) / 5);
}
