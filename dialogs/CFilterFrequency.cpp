#include "dialogs/CFilterFrequency.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "acquisition/CDBChannelSet.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionEventRecords.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "mfc/CRect.h"
#include "mfc/MessageMap.h"
#include "win32/Ctl.h"
#include "win32/DialogTemplate.h"

namespace {

// Spectral shares of the total power keep their band inside the total
// range the block holds (Ripple to Damping).
constexpr int kFilterBandShareAlgorithm = 50;
constexpr int kFilterZuviShareAlgorithm = 81;
// 0.1 Hz in thousandths: from there on a click of a spin moves by 0.1 Hz.
constexpr int kFilterCoarseGap = 100;

void RegisterFilterFrequencyTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using D = CFilterFrequency;
  constexpr DWORD kSpin = WS_VISIBLE | UDS_ARROWKEYS;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT;
  dialog.cx = 226;
  dialog.cy = 66;
  dialog.items = {
      DialogItemTemplate{D::kLowLabelId, u"Static", u"", kLabel, 0, 7, 9, 104, 9},
      DialogItemTemplate{D::kLowEditId, u"Edit", u"", kEdit, 0, 114, 7, 40, 13},
      DialogItemTemplate{D::kLowSpinId, UPDOWN_CLASS, u"", kSpin, 0, 154, 7, 10, 13},
      DialogItemTemplate{D::kHighLabelId, u"Static", u"", kLabel, 0, 7, 27, 104, 9},
      DialogItemTemplate{D::kHighEditId, u"Edit", u"", kEdit, 0, 114, 25, 40, 13},
      DialogItemTemplate{D::kHighSpinId, UPDOWN_CLASS, u"", kSpin, 0, 154, 25, 10, 13},
      DialogItemTemplate{D::kBothLabelId, u"Static", u"", kLabel, 0, 7, 47, 104, 9},
      DialogItemTemplate{D::kBothSpinId, UPDOWN_CLASS, u"", kSpin | UDS_HORZ, 0, 114, 45, 12, 14},
      DialogItemTemplate{D::kApplyId, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 171, 7, 48, 14},
      DialogItemTemplate{D::kCloseId, u"Button", u"", kButton, 0, 171, 45, 48, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(D::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CFilterFrequency, CSettingsEditor)
  ON_NOTIFY(UDN_DELTAPOS, CFilterFrequency::kLowSpinId, &CFilterFrequency::OnLowSpin)
  ON_NOTIFY(UDN_DELTAPOS, CFilterFrequency::kHighSpinId, &CFilterFrequency::OnHighSpin)
  ON_NOTIFY(UDN_DELTAPOS, CFilterFrequency::kBothSpinId, &CFilterFrequency::OnBothSpin)
  ON_EN_KILLFOCUS(CFilterFrequency::kLowEditId, &CFilterFrequency::OnLowEditLeft)
  ON_EN_KILLFOCUS(CFilterFrequency::kHighEditId, &CFilterFrequency::OnHighEditLeft)
END_MESSAGE_MAP()

CFilterFrequency::CFilterFrequency(ISettingsEditorOwner* owner, int filterKind)
    : CSettingsEditor(IDD, owner), m_filterKind(filterKind) {
  static const bool registered = (RegisterFilterFrequencyTemplate(), true);
  (void)registered;
}

void CFilterFrequency::DoDataExchange(CDataExchange* pDX) {
  CSettingsEditor::DoDataExchange(pDX);
  DDX_Control(pDX, kLowEditId, m_lowEdit);
  DDX_Control(pDX, kHighEditId, m_highEdit);
  DDX_Control(pDX, kBothSpinId, m_bothSpin);
  DDX_Control(pDX, kLowSpinId, m_lowSpin);
  DDX_Control(pDX, kHighSpinId, m_highSpin);
}

// The instrument's frequency as a position, rounded up to the next
// thousandth of a hertz past half of one.
int CFilterFrequency::FillingPosition(float frequency) const {
  int position = static_cast<int>(frequency / Step);
  if (InThousandths() && frequency * 1000.0 - position > 0.5) ++position;
  return position;
}

// A typed value as a position: a remainder above half the step (the
// step's own value) rounds up.
int CFilterFrequency::TypedPosition(double value) const {
  const double q = InThousandths() ? value * 1000.0 : value / Step;
  int position = static_cast<int>(q);
  if (q - position > Step / 2) ++position;
  return position;
}

BOOL CFilterFrequency::OnInitDialog() {
  CSettingsEditor::OnInitDialog();
  m_channel = m_owner ? m_owner->GetChannelNumber() : 0;
  ReadChannelBlock(m_channel);
  // A step the instrument never worked out would put every value at 0.
  if (Step <= 0.0) Step = InThousandths() ? 0.001 : 1.0;
  SetWindowText(LoadLangString(1063));
  SetDlgItemText(kLowLabelId, LoadLangString(ShowsTwo() ? 226 : 234));
  m_minLowPosition = m_algorithm == kFilterZuviShareAlgorithm ? 0 : 1;
  const int limit = static_cast<int16_t>(MaxFrequency);
  m_maxPosition = InThousandths() ? limit * 1000 : limit;
  // An instrument that gives no maximum above the smallest position leaves
  // the spectrum's top, half the channel's rate.
  if (m_maxPosition <= m_minLowPosition) {
    const double half = m_channelSet.GetChannelRate(m_channel) / 2.0;
    m_maxPosition = InThousandths() ? static_cast<int>(half * 1000.0) : static_cast<int>(half / Step);
  }
  m_lowSpin.SetRange32(m_minLowPosition, m_maxPosition);
  m_lowPosition = FillingPosition(Value1);
  ShowLow();
  if (!ShowsTwo()) {
    ShowDlgItems(*this, {kHighLabelId, kHighEditId, kHighSpinId, kBothLabelId, kBothSpinId}, false);
  } else {
    SetDlgItemText(kHighLabelId, LoadLangString(227));
    m_highSpin.SetRange32(1, m_maxPosition);
    m_highPosition = FillingPosition(Value2);
    if (m_highPosition == m_lowPosition) m_highPosition = m_lowPosition + 1;
    ShowHigh();
    SetDlgItemText(kBothLabelId, LoadLangString(836));
    m_bothSpin.SetRange32(-m_maxPosition, m_maxPosition);
    m_bothSpin.SetPos32(0);
    WidenBothSpin();
  }
  SetAccelerations();
  SetDlgItemText(kApplyId, LoadLangString(1006));
  SetDlgItemText(kCloseId, LoadLangString(1004));
  return TRUE;
}

void CFilterFrequency::SetAccelerations() {
  UDACCEL fine[] = {{0, 1}, {3, 50}, {5, 100}, {8, 1000}, {10, 5000}, {12, 10000}, {15, 50000}};
  UDACCEL steps[] = {{0, 1}, {4, 5}, {8, 10}, {12, 50}};
  if (InThousandths()) {
    m_lowSpin.SetAccel(static_cast<int>(std::size(fine)), fine);
    m_highSpin.SetAccel(static_cast<int>(std::size(fine)), fine);
    if (m_filterKind == 2) m_bothSpin.SetAccel(static_cast<int>(std::size(fine)), fine);
    return;
  }
  for (CSpinButtonCtrl* spin : {&m_lowSpin, &m_highSpin, &m_bothSpin})
    spin->SetAccel(static_cast<int>(std::size(steps)), steps);
}

// The both-spin reaches from its place to the Close button.
void CFilterFrequency::WidenBothSpin() {
  CWnd* close = GetDlgItem(kCloseId);
  if (!close) return;
  CRect spin, button;
  m_bothSpin.GetWindowRect(&spin);
  close->GetWindowRect(&button);
  ScreenToClient(&spin);
  ScreenToClient(&button);
  if (button.left > spin.left) m_bothSpin.MoveWindow(spin.left, spin.top, button.left - spin.left, spin.Height());
}

void CFilterFrequency::ShowLow() {
  m_lowSpin.SetPos32(m_lowPosition);
  m_lowEdit.SetValue(m_lowPosition * Step);
}

void CFilterFrequency::ShowHigh() {
  m_highSpin.SetPos32(m_highPosition);
  m_highEdit.SetValue(m_highPosition * Step);
}

// From 0.1 Hz up a filter's fine steps become 0.1 Hz steps.
int CFilterFrequency::CoarseStep(int delta) const {
  if (!InThousandths() || m_lowPosition < kFilterCoarseGap || std::abs(delta) >= kFilterCoarseGap) return delta;
  return delta < 0 ? -kFilterCoarseGap : kFilterCoarseGap;
}

// A low cut-off that would reach the high one stays a gap below it: for a
// filter 0.1 Hz, or one thousandth where the wanted value is that small.
void CFilterFrequency::LowRule(int wanted, bool fromSpin) {
  if (wanted < m_minLowPosition) {
    m_lowPosition = m_minLowPosition;
  } else if (!ShowsTwo()) {
    m_lowPosition = std::min(wanted, m_maxPosition);
  } else if (fromSpin ? InThousandths() : m_filterKind == 2) {
    const bool fine = fromSpin ? wanted <= kFilterCoarseGap : wanted < kFilterCoarseGap;
    m_lowPosition = wanted >= m_highPosition ? m_highPosition - (fine ? 1 : kFilterCoarseGap) : wanted;
  } else {
    m_lowPosition = std::min(wanted, m_highPosition - 1);
  }
  ShowLow();
}

void CFilterFrequency::HighRule(int wanted, bool fromSpin) {
  if (wanted > m_maxPosition) {
    m_highPosition = m_maxPosition;
  } else if (wanted <= m_lowPosition) {
    const bool gapped = fromSpin ? InThousandths() : m_filterKind == 2;
    m_highPosition = m_lowPosition + (gapped && m_lowPosition >= kFilterCoarseGap ? kFilterCoarseGap : 1);
  } else {
    m_highPosition = wanted;
  }
  ShowHigh();
}

// The spin takes the focus first (an edit being typed in is corrected),
// and its own change then lands on the position the rule chose.
int CFilterFrequency::SpinDelta(NMHDR* notice, CSpinButtonCtrl& spin) {
  spin.SetFocus();
  return CoarseStep(reinterpret_cast<NMUPDOWN*>(notice)->iDelta);
}

void CFilterFrequency::OnLowSpin(NMHDR* notice, LRESULT* result) {
  LowRule(m_lowPosition + SpinDelta(notice, m_lowSpin), true);
  auto* change = reinterpret_cast<NMUPDOWN*>(notice);
  change->iDelta = m_lowPosition - change->iPos;
  *result = 0;
}

void CFilterFrequency::OnHighSpin(NMHDR* notice, LRESULT* result) {
  HighRule(m_highPosition + SpinDelta(notice, m_highSpin), true);
  auto* change = reinterpret_cast<NMUPDOWN*>(notice);
  change->iDelta = m_highPosition - change->iPos;
  *result = 0;
}

// Both cut-offs move together as far as the range lets them.
void CFilterFrequency::OnBothSpin(NMHDR* notice, LRESULT* result) {
  int delta = SpinDelta(notice, m_bothSpin);
  if (m_lowPosition + delta < 1)
    delta = 1 - m_lowPosition;
  else if (m_highPosition + delta > m_maxPosition)
    delta = m_maxPosition - m_highPosition;
  auto* change = reinterpret_cast<NMUPDOWN*>(notice);
  *result = 0;
  if (delta == 0) {
    change->iDelta = m_bothPosition - change->iPos;
    return;
  }
  m_bothPosition += delta;
  m_lowPosition += delta;
  m_highPosition += delta;
  ShowLow();
  ShowHigh();
  change->iDelta = m_bothPosition - change->iPos;
}

void CFilterFrequency::OnLowEditLeft() { LowRule(TypedPosition(m_lowEdit.GetValue()), false); }

void CFilterFrequency::OnHighEditLeft() { HighRule(TypedPosition(m_highEdit.GetValue()), false); }

// A share of the total power keeps its band inside the block's total range.
void CFilterFrequency::ClampToBandLimits() {
  if (m_algorithm != kFilterBandShareAlgorithm && m_algorithm != kFilterZuviShareAlgorithm) return;
  if (m_block.Ripple > m_lowEdit.GetValue()) {
    m_lowEdit.SetValue(m_block.Ripple);
    OnLowEditLeft();
  }
  if (ShowsTwo() && m_highEdit.GetValue() > m_block.Damping) {
    m_highEdit.SetValue(m_block.Damping);
    OnHighEditLeft();
  }
}

void CFilterFrequency::Apply() {
  if (CWnd* apply = GetDlgItem(kApplyId)) apply->SetFocus();
  m_channel = m_owner ? m_owner->GetChannelNumber() : m_channel;
  if (ReadChannelBlock(m_channel)) ClampToBandLimits();
  const float low = static_cast<float>(m_lowEdit.GetValue());
  // One cut-off: the hidden high edit is empty, so the high one is stored as 0.
  const float high = ShowsTwo() ? static_cast<float>(m_highEdit.GetValue()) : 0.0f;
  m_block.LowCutoffFrequency = low;
  m_block.HighCutoffFrequency = high;
  m_channelSet.StoreVirtChannelSettings(m_channel, m_block);
  if (m_owner) m_owner->SetValues(low, high);
  RecordChange(m_channelSet.GetSessionTime(), m_channel, kMultiSettingsBlock, m_block, 0.0f);
}
