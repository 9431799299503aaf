// The tool bar's four scale fields (minimum, maximum and the two thresholds
// of the selected instrument's shown axis): filled from the instrument's
// scale block, their spins placed and stepped.
#include <cmath>

#include "instruments/CInstrument.h"
#include "review/SessionWindowIds.h"
#include "session/CMainFrame.h"

using namespace sessionwnd;

namespace {

constexpr double kLargeValue = 2000.0;
constexpr int kSpinLimit = 20000;
// Bar graphs, growing shapes and scales follow a signal's threshold unless
// theirs is fixed: only a fixed one is edited here.
constexpr int kSignalThresholdTypes[] = {5, 15, 17};

bool FollowsSignalThreshold(CInstrument& instrument) {
  const int type = instrument.GetInstrumentType();
  for (int candidate : kSignalThresholdTypes)
    if (type == candidate) return instrument.m_thresholdType != CInstrument::kFixed;
  return false;
}

void ShowField(CNumEdit& edit, CSpinButtonCtrl& spin, bool shown, double value, bool editable) {
  if (!edit.m_hWnd) return;
  if (shown)
    edit.SetValue(value);
  else
    edit.SetWindowText(u"");
  edit.EnableWindow(shown && editable);
  if (spin.m_hWnd) spin.EnableWindow(shown && editable);
}

}  // namespace

void CMainFrame::StoreScaleInfo(const ScaleInfo& info) { m_ScaleInfo = info; }

void CMainFrame::ShowScaleInfo(const ScaleInfo& info) {
  m_ScaleInfo = info;
  UpdateScaleControls();
}

int CMainFrame::ShownScaleAxis() const {
  if (m_ScaleInfo.inputs == 1) return 0;
  if (m_ScaleInfo.inputs == 2) return m_nScaleIndex == 1 ? 1 : 0;
  return -1;
}

void CMainFrame::UpdateScaleControls() {
  // The fields show the selected instrument from now on: one selected
  // again after its selection was dropped takes its block anew.
  CInstrument* shown = TheReviewState().currentInstrument;
  TheSessionWindowGlobals().lastScaleInstrument = shown;
  const bool hasScale = shown && m_ScaleInfo.inputs > 0;
  const int axis = ShownScaleAxis();
  // The Y-axis button's state is set whole: enabled with two axes, and so
  // released again after the switch pressed it; the menu's radio mark
  // names the axis shown.
  if (m_wndToolBar.m_hWnd) m_wndToolBar.SetState(kScale1, m_ScaleInfo.inputs == 2 ? TBSTATE_ENABLED : 0);
  if (CMenu* menu = GetMenu()) {
    menu->CheckMenuItem(kScale1, MF_BYCOMMAND | MF_UNCHECKED);
    menu->CheckMenuItem(kScale2, MF_BYCOMMAND | MF_UNCHECKED);
    if (axis >= 0) menu->CheckMenuRadioItem(kScale1, kScale2, kScale1 + static_cast<UINT>(axis), MF_BYCOMMAND);
  }
  const int a = axis < 0 ? 0 : axis;
  const bool editable = !m_ScaleInfo.scaleLocked;
  ShowField(m_wndScaleEdits[0], m_wndScaleSpins[0], hasScale && m_ScaleInfo.minimumEditable[a],
            m_ScaleInfo.minimum[a], editable);
  ShowField(m_wndScaleEdits[1], m_wndScaleSpins[1], hasScale && m_ScaleInfo.maximumEditable[a],
            m_ScaleInfo.maximum[a], editable);
  const bool review = TheReviewState().sessionMode == kSessionReview;
  bool large = false;
  if (!review) {
    const bool first = hasScale && m_ScaleInfo.thresholdPresent[a][0] && !FollowsSignalThreshold(*shown);
    const bool second = hasScale && m_ScaleInfo.thresholdPresent[a][1];
    ShowField(m_wndScaleEdits[2], m_wndScaleSpins[2], first, m_ScaleInfo.thresholds[a][0], true);
    ShowField(m_wndScaleEdits[3], m_wndScaleSpins[3], second, m_ScaleInfo.thresholds[a][1], true);
    large = std::fabs(ScaleFieldValue(2)) > kLargeValue || std::fabs(ScaleFieldValue(3)) > kLargeValue;
  }
  if (!m_bWholeUnits && hasScale &&
      (std::fabs(ScaleFieldValue(0)) > kLargeValue || std::fabs(ScaleFieldValue(1)) > kLargeValue || large))
    m_bWholeUnits = true;
  if (m_wndToolBar.m_hWnd) m_wndToolBar.PressButton(kScaleCoefficient, m_bWholeUnits);
  SetScaleSpinPositions();
  for (int k = 0; k < (review ? 2 : 4); ++k)
    if (m_wndScaleEdits[k].m_hWnd) m_wndScaleEdits[k].UpdateWindow();
}

void CMainFrame::UpdateThresholdControls(const ScaleInfo& info) {
  m_ScaleInfo = info;
  if (TheReviewState().sessionMode == kSessionReview) return;
  const bool hasScale = TheSessionWindowGlobals().lastScaleInstrument && info.inputs > 0;
  const int a = std::max(ShownScaleAxis(), 0);
  for (int k = 0; k < 2; ++k)
    ShowField(m_wndScaleEdits[2 + k], m_wndScaleSpins[2 + k], hasScale && info.thresholdPresent[a][k],
              info.thresholds[a][k], true);
}

double CMainFrame::ScaleFieldValue(int k) const {
  return m_wndScaleEdits[k].m_hWnd ? m_wndScaleEdits[k].GetValue() : 0.0;
}

void CMainFrame::SetScaleSpinPositions() {
  const int fields = TheReviewState().sessionMode == kSessionReview ? 2 : 4;
  for (int k = 0; k < fields; ++k) {
    if (!m_wndScaleSpins[k].m_hWnd) continue;
    const double value = ScaleFieldValue(k);
    const int position = static_cast<int>(m_bWholeUnits ? value : value * 10.0);
    m_wndScaleSpins[k].SetPos(position);
  }
}

int CMainFrame::ScaleSpinUnits(double value) const {
  if (m_bWholeUnits) return static_cast<int>(value);
  if (std::fabs(value) > kLargeValue) return value > 0 ? kSpinLimit : -kSpinLimit;
  const double tenths = value * 10.0;
  // A fraction goes to the next step away from zero: 12.34 steps from 124.
  return static_cast<int>(tenths > 0 ? std::ceil(tenths - 1e-9) : std::floor(tenths + 1e-9));
}

// The sign of the field's value chooses the bound: a positive minimum stops
// below the maximum, a maximum at or below zero above the minimum.
void CMainFrame::StepScaleValue(int delta, int k) {
  const int axis = std::max(ShownScaleAxis(), 0);
  const int current = ScaleSpinUnits(ScaleFieldValue(k));
  const int low = m_ScaleInfo.instrumentWords[axis] ? -kSpinLimit : 0;
  int next = current + delta;
  if (current > 0) {
    const int maximum = m_wndScaleSpins[1].m_hWnd ? m_wndScaleSpins[1].GetPos32() : kSpinLimit;
    if (k == 0 && next >= maximum && m_ScaleInfo.maximumEditable[axis])
      next = maximum - 1;
    else
      next = std::min(next, kSpinLimit);
  } else {
    const int minimum = m_wndScaleSpins[0].m_hWnd ? m_wndScaleSpins[0].GetPos32() : -kSpinLimit;
    if (k == 1 && next <= minimum)
      next = minimum + 1;
    else
      next = std::max(next, low);
  }
  m_wndScaleEdits[k].SetValue(m_bWholeUnits ? next : next / 10.0);
  ApplyScaleEdit(k);
}
