/*
 * Builds its dialog layout in memory, shows the caller's settings in the controls and turns the
 * controls back into settings. The first construction registers the layout and OnInitDialog fills
 * it from the public members. ReadControls is the way back, shared by OK and by the handler of the
 * target radio buttons.
 */
#include "dialogs/CThreshIndependantAnimation.h"

#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"

namespace {

constexpr int kPaletteInstrumentType = 7;

void RegisterThreshIndependantTemplate() {
  using T = CThreshIndependantAnimation;
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 215;
  dialog.cy = 130;
  // The frame, speed and cycle controls carry WS_DISABLED, so the user sees their state but cannot
  // change it.
  dialog.items = {
      DialogItemTemplate{T::kModeGroupId, u"Button", u"", kGroupBox, 0, 7, 4, 201, 96},
      DialogItemTemplate{T::kSignalGroupId, u"Button", u"", kGroupBox, 0, 12, 14, 191, 26},
      DialogItemTemplate{T::kProportionalId, u"Button", u"", kFirstRadio, 0, 17, 24, 80, 10},
      DialogItemTemplate{T::kReverseId, u"Button", u"", kRadio, 0, 100, 24, 100, 10},
      DialogItemTemplate{T::kTargetGroupId, u"Button", u"", kGroupBox, 0, 12, 44, 191, 26},
      DialogItemTemplate{T::kFrameId, u"Button", u"", kFirstRadio | WS_DISABLED, 0, 17, 54, 80, 10},
      DialogItemTemplate{T::kSpeedId, u"Button", u"", kRadio | WS_DISABLED, 0, 100, 54, 100, 10},
      DialogItemTemplate{T::kCycleId, u"Button", u"", kCheckBox | WS_DISABLED, 0, 12, 80, 100, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 93, 108, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 153, 108, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(T::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CThreshIndependantAnimation, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, CThreshIndependantAnimation::kFrameId, CThreshIndependantAnimation::kSpeedId,
                   &CThreshIndependantAnimation::OnTargetClicked)
  ON_MESSAGE(WM_HELP, &CThreshIndependantAnimation::OnHelpRequest)
END_MESSAGE_MAP()

CThreshIndependantAnimation::CThreshIndependantAnimation(CWnd* parent) : CDialog(IDD, parent) {
  // The static's initializer runs on the first construction only, so later dialogs find the
  // template already registered.
  static const bool registered = (RegisterThreshIndependantTemplate(), true);
  (void)registered;
}

BOOL CThreshIndependantAnimation::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(1379));
  // Only the low byte of InstrumentType is compared: 0x107 counts as 7 and gets text 1399, 0x108
  // gets 1391.
  SetDialogTexts(*this, {{kModeGroupId, 1294},
                         {kSignalGroupId, 1382},
                         {kProportionalId, 1312},
                         {kReverseId, 1313},
                         {kTargetGroupId, 1381},
                         {kFrameId, (InstrumentType & 0xFF) == kPaletteInstrumentType ? 1399 : 1391},
                         {kSpeedId, 1393},
                         {kCycleId, 1404},
                         {IDOK, 1002},
                         {IDCANCEL, 1003}});
  // CheckRadioButton clears the buttons from the first id to the last before it checks one, so the
  // ids of a pair must stay next to each other. A nonzero Signal selects reverse.
  CheckRadioButton(kProportionalId, kReverseId, Signal ? kReverseId : kProportionalId);
  CheckRadioButton(kFrameId, kSpeedId, Target ? kSpeedId : kFrameId);
  CheckDlgButton(kCycleId, Cycle ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// Disabled buttons still report their check mark, so Target and Cycle come back as they were
// shown. Values are reduced to 0 or 1: a Cycle of 5 returns as 1.
void CThreshIndependantAnimation::ReadControls() {
  Signal = IsDlgButtonChecked(kReverseId) == BST_CHECKED ? 1 : 0;
  Target = IsDlgButtonChecked(kSpeedId) == BST_CHECKED ? 1 : 0;
  Cycle = IsDlgButtonChecked(kCycleId) == BST_CHECKED ? 1 : 0;
}

void CThreshIndependantAnimation::OnTargetClicked(UINT) { ReadControls(); }

void CThreshIndependantAnimation::OnOK() {
  ReadControls();
  EndDialog(IDOK);
}

LRESULT CThreshIndependantAnimation::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, kHelpContext);
}
