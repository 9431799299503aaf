#include "dialogs/CThreshDependantAnimation.h"

#include <cmath>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"

namespace {

constexpr int kPaletteType = 7;
constexpr int kVideoType = 8;
constexpr int kHtml5Type = 42;

void RegisterThreshDependantTemplate() {
  using T = CThreshDependantAnimation;
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 170;
  dialog.items = {
      DialogItemTemplate{T::kRateLabelId, u"Static", u"", kLabel, 0, 7, 9, 120, 10},
      DialogItemTemplate{T::kRateId, u"Edit", u"", kEdit, 0, 130, 7, 40, 13},
      DialogItemTemplate{T::kSoundId, u"Button", u"", kCheckBox, 0, 7, 24, 200, 10},
      DialogItemTemplate{T::kThresholdGroupId, u"Button", u"", kGroupBox, 0, 7, 38, 206, 46},
      DialogItemTemplate{T::kDualId, u"Button", u"", kCheckBox & ~WS_VISIBLE, 0, 12, 48, 100, 10},
      DialogItemTemplate{T::kThresholdLabelId, u"Static", u"", kLabel, 0, 12, 50, 100, 10},
      DialogItemTemplate{T::kThresholdId, u"Edit", u"", kEdit, 0, 130, 48, 60, 13},
      DialogItemTemplate{T::kThreshold2LabelId, u"Static", u"", kLabel, 0, 12, 66, 100, 10},
      DialogItemTemplate{T::kThreshold2Id, u"Edit", u"", kEdit, 0, 130, 64, 60, 13},
      DialogItemTemplate{T::kPlayGroupId, u"Button", u"", kGroupBox, 0, 7, 88, 206, 52},
      DialogItemTemplate{T::kCycleId, u"Button", u"", kCheckBox | WS_DISABLED, 0, 12, 98, 100, 10},
      DialogItemTemplate{T::kInvertId, u"Button", u"", kCheckBox, 0, 12, 110, 190, 10},
      DialogItemTemplate{T::kOneWayId, u"Button", u"", kFirstRadio, 0, 12, 124, 90, 10},
      DialogItemTemplate{T::kBothWaysId, u"Button", u"", kRadio, 0, 110, 124, 90, 10},
      // The output side is kept for the instrument but never offered.
      DialogItemTemplate{T::kOutputGroupId, u"Button", u"", kGroupBox & ~WS_VISIBLE, 0, 7, 88, 206, 26},
      DialogItemTemplate{T::kAboveId, u"Button", u"", kFirstRadio & ~WS_VISIBLE, 0, 12, 98, 90, 10},
      DialogItemTemplate{T::kBelowId, u"Button", u"", kRadio & ~WS_VISIBLE, 0, 110, 98, 90, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 98, 148, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 158, 148, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(T::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CThreshDependantAnimation, CDialog)
  ON_BN_CLICKED(CThreshDependantAnimation::kSoundId, &CThreshDependantAnimation::OnSoundClicked)
  ON_BN_CLICKED(CThreshDependantAnimation::kInvertId, &CThreshDependantAnimation::OnInvertClicked)
  ON_BN_CLICKED(CThreshDependantAnimation::kOneWayId, &CThreshDependantAnimation::OnOneWayClicked)
  ON_BN_CLICKED(CThreshDependantAnimation::kBothWaysId, &CThreshDependantAnimation::OnBothWaysClicked)
  ON_MESSAGE(WM_HELP, &CThreshDependantAnimation::OnHelpRequest)
END_MESSAGE_MAP()

CThreshDependantAnimation::CThreshDependantAnimation(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterThreshDependantTemplate(), true);
  (void)registered;
}

void CThreshDependantAnimation::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kRateId, m_rate);
  DDX_Control(pDX, kThresholdId, m_threshold);
  DDX_Control(pDX, kThreshold2Id, m_threshold2);
}

bool CThreshDependantAnimation::HasSoundTrack() const {
  const int type = InstrumentType & 0xFF;
  return type == kVideoType || type == kHtml5Type;
}

BOOL CThreshDependantAnimation::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(BooleanInput ? 1401 : 1380));
  SetDialogTexts(*this, {{kRateLabelId, (InstrumentType & 0xFF) == kPaletteType ? 1405 : 1406},
                         {kSoundId, 6087},
                         {kThresholdGroupId, 492},
                         {kDualId, 1389},
                         {kThresholdLabelId, DualThreshold ? 2279 : 624},
                         {kThreshold2LabelId, 2280},
                         {kPlayGroupId, 1366},
                         {kCycleId, 1404},
                         {kInvertId, 1394},
                         {kOneWayId, 1407},
                         {kBothWaysId, 1408},
                         {IDOK, 1002},
                         {IDCANCEL, 1003}});
  m_rate.SetValue(Rate);
  ShowDlgItems(*this, {kSoundId}, HasSoundTrack());
  // Sound plays only forwards, one way.
  const bool soundPossible = HasSoundTrack() && !Invert && !BothWays;
  GetDlgItem(kSoundId)->EnableWindow(soundPossible);
  CheckDlgButton(kSoundId, soundPossible && Sound ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kCycleId, Cycle ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kInvertId, Invert ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDualId, DualThreshold ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kOneWayId, kBothWaysId, BothWays ? kBothWaysId : kOneWayId);
  CheckRadioButton(kAboveId, kBelowId, OutputBelow ? kBelowId : kAboveId);
  // The stored choice was made knowing the notice.
  if (soundPossible && Sound) ApplySoundRule(false);
  if (BooleanInput) {
    ShowDlgItems(*this, {kThresholdGroupId, kThresholdId, kThresholdLabelId, kThreshold2Id, kThreshold2LabelId},
                 false);
    return TRUE;
  }
  m_threshold.SetValue(Threshold);
  if (DualThreshold)
    m_threshold2.SetValue(Threshold2);
  else
    ShowDlgItems(*this, {kThreshold2Id, kThreshold2LabelId}, false);
  return TRUE;
}

void CThreshDependantAnimation::ApplySoundRule(bool notify) {
  const bool sound = IsDlgButtonChecked(kSoundId) == BST_CHECKED;
  for (const int id : {kInvertId, kOneWayId, kBothWaysId}) GetDlgItem(id)->EnableWindow(!sound);
  ShowDlgItems(*this, {kRateId, kRateLabelId}, !sound);
  // Whether a video plays its sound depends on the codecs installed.
  if (sound && notify && (InstrumentType & 0xFF) == kVideoType)
    ::MessageBox(m_hWnd, LoadLangString(6190), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
}

void CThreshDependantAnimation::RefuseSound() {
  CheckDlgButton(kSoundId, BST_UNCHECKED);
  GetDlgItem(kSoundId)->EnableWindow(FALSE);
  ApplySoundRule(false);
}

void CThreshDependantAnimation::OfferSound() {
  const bool invert = IsDlgButtonChecked(kInvertId) == BST_CHECKED;
  const bool oneWay = IsDlgButtonChecked(kBothWaysId) != BST_CHECKED;
  if (!invert && oneWay) GetDlgItem(kSoundId)->EnableWindow(TRUE);
}

void CThreshDependantAnimation::OnSoundClicked() {
  if (HasSoundTrack()) ApplySoundRule(true);
}

void CThreshDependantAnimation::OnInvertClicked() {
  if (!HasSoundTrack()) return;
  if (IsDlgButtonChecked(kInvertId) == BST_CHECKED)
    RefuseSound();
  else
    OfferSound();
}

void CThreshDependantAnimation::OnOneWayClicked() {
  if (HasSoundTrack()) OfferSound();
}

void CThreshDependantAnimation::OnBothWaysClicked() {
  if (HasSoundTrack()) RefuseSound();
}

bool CThreshDependantAnimation::ReadThreshold(CNumEdit& edit, double& value) {
  const double entered = edit.GetValue();
  if (std::fabs(entered) > kThresholdLimit) {
    RefuseEditValue(*this, edit, LoadLangString(639), MB_ICONWARNING);
    return false;
  }
  value = entered;
  return true;
}

void CThreshDependantAnimation::OnOK() {
  BothWays = IsDlgButtonChecked(kBothWaysId) == BST_CHECKED ? 1 : 0;
  OutputBelow = IsDlgButtonChecked(kBelowId) == BST_CHECKED ? 1 : 0;
  // The rate is stored in one byte: what is entered is kept in 8 bits
  // before it is checked.
  double rate = std::fmod(std::trunc(m_rate.GetValue()), 256.0);
  if (rate < 0) rate += 256.0;
  if (!BooleanInput) {
    if (!ReadThreshold(m_threshold, Threshold)) return;
    if (DualThreshold && !ReadThreshold(m_threshold2, Threshold2)) return;
  }
  if (rate < 1 || rate > kFastestRate) {
    RefuseEditValue(*this, m_rate, LoadLangString(1388), MB_ICONWARNING);
    return;
  }
  Rate = static_cast<std::uint8_t>(rate);
  Cycle = IsDlgButtonChecked(kCycleId) == BST_CHECKED ? 1 : 0;
  Invert = IsDlgButtonChecked(kInvertId) == BST_CHECKED ? 1 : 0;
  const bool soundChecked = IsDlgButtonChecked(kSoundId) == BST_CHECKED;
  Sound = HasSoundTrack() && soundChecked && !Invert && !BothWays ? 1 : 0;
  EndDialog(IDOK);
}

LRESULT CThreshDependantAnimation::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, kHelpContext);
}
