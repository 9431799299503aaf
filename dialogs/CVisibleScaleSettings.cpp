#include "dialogs/CVisibleScaleSettings.h"

#include <cmath>

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kTextRangeOrder = 925;
constexpr int kTextOutsideTotal = 441;
constexpr int kTextTooFewBins = 1157;
constexpr int kTextOffStep = 1064;
constexpr int kTextTotalPoints = 2069;
constexpr int kTextPointsOutside = 2072;

void RegisterVisibleScaleSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 170;
  dialog.cy = 70;
  dialog.items = {
      DialogItemTemplate{CVisibleScaleSettings::kRangeId, u"Static", u"", kLabel, 0, 7, 7, 156, 10},
      DialogItemTemplate{CVisibleScaleSettings::kMinimumId, u"Edit", u"", kEdit, 0, 7, 22, 70, 13},
      DialogItemTemplate{CVisibleScaleSettings::kMaximumId, u"Edit", u"", kEdit, 0, 93, 22, 70, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 48, 48, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 108, 48, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVisibleScaleSettings::IDD), std::move(dialog));
}

CString Number(double value) {
  CString text;
  text.Format(u"%g", value);
  return text;
}

}  // namespace

CVisibleScaleSettings::CVisibleScaleSettings(CWnd* parent, CInstrument* owner, int mode)
    : CDialog(IDD, parent), m_owner(owner), m_mode(mode) {
  static const bool registered = (RegisterVisibleScaleSettingsTemplate(), true);
  (void)registered;
}

void CVisibleScaleSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kMinimumId, m_minimumEdit);
  DDX_Control(pDX, kMaximumId, m_maximumEdit);
}

BOOL CVisibleScaleSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  CString range;
  if (m_mode == kPoints) {
    range = LoadLangString(kTextTotalPoints);
    range.Replace(u"%1!d!", Number(0));
    range.Replace(u"%2!d!", Number(std::trunc(m_totalMaximum)));
  } else if (m_mode >= kFrequencyRange) {
    range = Number(m_totalMinimum) + u" - " + Number(m_totalMaximum);
  }
  SetDlgItemText(kRangeId, range);
  m_minimumEdit.SetValue(m_minimum);
  m_maximumEdit.SetValue(m_maximum);
  m_maximumEdit.ShowWindow(m_mode >= kFrequencyRange ? SW_SHOW : SW_HIDE);
  return TRUE;
}

int CVisibleScaleSettings::Check(double& minimum, double& maximum) const {
  switch (m_mode) {
    case kPoints:
      return minimum < 0.0 || minimum > m_totalMaximum ? kTextPointsOutside : 0;
    case kVisiblePoints:
      minimum = std::trunc(minimum);
      return 0;
    case kTimeFrequency:
      return CheckTimeFrequency(minimum, maximum);
    case kFrequencyRange:
    case kBandRange:
      if (minimum >= maximum) return kTextRangeOrder;
      return minimum < m_totalMinimum || maximum > m_totalMaximum ? kTextOutsideTotal : 0;
    default:
      return 0;
  }
}

int CVisibleScaleSettings::CheckTimeFrequency(double& minimum, double& maximum) const {
  if (minimum >= maximum) return kTextRangeOrder;
  if (minimum < m_totalMinimum || maximum > m_totalMaximum) return kTextOutsideTotal;
  const int low = static_cast<int>(std::trunc(minimum * m_binsPerHz));
  int high = static_cast<int>(std::trunc(maximum * m_binsPerHz));
  if (high < m_binCount / 2) ++high;
  if (high - low <= 2) return kTextTooFewBins;
  if (m_step <= 0.0) return 0;
  const double lowSteps = std::floor(minimum / m_step + 1e-9);
  const double highSteps = std::floor(maximum / m_step + 1e-9);
  const bool onStep = std::fabs(minimum - lowSteps * m_step) < 1e-9 && std::fabs(maximum - highSteps * m_step) < 1e-9;
  if (onStep) return 0;
  minimum = lowSteps * m_step;
  maximum = highSteps * m_step;
  return kTextOffStep;
}

void CVisibleScaleSettings::OnOK() {
  double minimum = m_minimumEdit.GetValue();
  double maximum = m_maximumEdit.GetValue();
  const int refusal = Check(minimum, maximum);
  if (refusal == kTextOffStep) {
    m_minimumEdit.SetValue(minimum);
    m_maximumEdit.SetValue(maximum);
  }
  if (refusal != 0) {
    RefuseEditValue(*this, m_minimumEdit, LoadLangString(refusal), MB_ICONINFORMATION);
    return;
  }
  m_minimum = minimum;
  m_maximum = maximum;
  EndDialog(IDOK);
}
