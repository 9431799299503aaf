/*
 * Lets the user switch a constant scale range on or off and enter its range and offset, in a
 * dialog whose template is built in code. OnInitDialog copies the public members into the
 * controls, and OnOK copies them back and checks them. EnableValues ties both edit fields to the
 * check box. Since the members change while the dialog is still open, they count only when it
 * ended with IDOK.
 */
#include "instruments/CConstantRangeSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "instruments/CInstrument.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

// Exclusive limit: a range of 2000 is refused, while an offset of exactly 100 is accepted.
constexpr double kLargestRange = 2000.0;
constexpr double kLargestOffset = 100.0;

void RegisterConstantRangeSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 270;
  dialog.cy = 120;
  // The captions stay empty here because OnInitDialog fills them from the language texts.
  dialog.items = {
      DialogItemTemplate{CConstantRangeSettings::kInstrumentLabelId, u"Static", u"", kLabel, 0, 7, 7, 250, 10},
      DialogItemTemplate{CConstantRangeSettings::kConstantId, u"Button", u"", kCheckBox, 0, 7, 22, 200, 10},
      DialogItemTemplate{CConstantRangeSettings::kRangeGroupId, u"Button", u"", kGroupBox, 0, 7, 36, 256, 56},
      DialogItemTemplate{CConstantRangeSettings::kRangeLabelId, u"Static", u"", kLabel, 0, 15, 52, 180, 10},
      DialogItemTemplate{CConstantRangeSettings::kRangeId, u"Edit", u"", kEdit, 0, 200, 50, 55, 13},
      DialogItemTemplate{CConstantRangeSettings::kOffsetLabelId, u"Static", u"", kLabel, 0, 15, 72, 180, 10},
      DialogItemTemplate{CConstantRangeSettings::kOffsetId, u"Edit", u"", kEdit, 0, 200, 70, 55, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 148, 100, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 208, 100, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CConstantRangeSettings::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CConstantRangeSettings, CDialog)
  ON_BN_CLICKED(kConstantId, &CConstantRangeSettings::OnConstant)
  ON_MESSAGE(WM_HELP, &CConstantRangeSettings::OnHelpRequest)
END_MESSAGE_MAP()

CConstantRangeSettings::CConstantRangeSettings(CInstrument* instrument)
    : CDialog(IDD, instrument), m_instrument(instrument) {
  // The static initialiser registers the template once, at the first construction, and so before
  // any dialog is created from it.
  static const bool registered = (RegisterConstantRangeSettingsTemplate(), true);
  (void)registered;
}

void CConstantRangeSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kConstantId, m_constant);
  DDX_Control(pDX, kRangeId, m_range);
  DDX_Control(pDX, kOffsetId, m_offset);
}

BOOL CConstantRangeSettings::OnInitDialog() {
  // Must come first: the base call runs DoDataExchange, which attaches the check box and edit
  // members used below.
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(1433));
  SetDlgItemText(kInstrumentLabelId, m_instrument->IdText());
  const std::pair<int, int> texts[] = {{kConstantId, 1434},   {kRangeGroupId, 1435}, {kRangeLabelId, 1436},
                                       {kOffsetLabelId, 1437}, {IDOK, 1002},          {IDCANCEL, 1003}};
  for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
  m_constant.SetCheck(ConstantRange ? BST_CHECKED : BST_UNCHECKED);
  EnableValues(ConstantRange != 0);
  // Numbers passed in with ConstantRange 0 are not shown; the fields stay empty.
  if (ConstantRange != 0) {
    m_range.SetValue(Range);
    m_offset.SetValue(Offset);
  }
  return TRUE;
}

// A cleared box leaves the two values disabled and empty; a ticked one only
// enables them, so ticking it again offers them empty for new values.
void CConstantRangeSettings::EnableValues(bool on) {
  EnableDlgItems(*this, {kRangeId, kOffsetId}, on);
  if (on) return;
  m_range.SetWindowText(u"");
  m_offset.SetWindowText(u"");
}

void CConstantRangeSettings::OnConstant() {
  ConstantRange = m_constant.GetCheck() == BST_CHECKED ? 1 : 0;
  EnableValues(ConstantRange != 0);
}

void CConstantRangeSettings::OnOK() {
  ConstantRange = m_constant.GetCheck() == BST_CHECKED ? 1 : 0;
  Range = m_range.GetValue();
  Offset = m_offset.GetValue();
  // The limits apply only with the box ticked: 500 with 10 passes, 0 with 10 does not. A refusal
  // returns before EndDialog, so the dialog stays open for correction.
  if (ConstantRange && (Range <= 0.0 || Range >= kLargestRange || Offset <= 0.0 || Offset > kLargestOffset)) {
    ShowAppMessage(m_hWnd, LoadLangString(1438), MB_OK | MB_ICONWARNING);
    return;
  }
  EndDialog(IDOK);
}

LRESULT CConstantRangeSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, kHelpContext);
}
