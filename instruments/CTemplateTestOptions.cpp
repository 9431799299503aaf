/*
 * Runs one dialog in three modes that share a width edit and its spin control. OnInitDialog
 * attaches the spins, then shows, labels and ranges the controls the mode needs; OnOK copies the
 * results into the public members. After a cancel those members keep the caller's values.
 */
#include "instruments/CTemplateTestOptions.h"

#include <algorithm>

#include "datafiles/LanguageTexts.h"
#include "instruments/CInstrument.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterTemplateTestOptionsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  // UDS_AUTOBUDDY ties a spin to the window created just before it, and UDS_SETBUDDYINT writes the
  // position into that window.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  win32::DialogTemplate dialog;
  dialog.cx = 220;
  dialog.cy = 100;
  // The order matters: each edit must stand directly before its spin, or the spin would pair with
  // another control. Labels and captions are empty because OnInitDialog fills in the texts.
  dialog.items = {
      DialogItemTemplate{CTemplateTestOptions::kInstrumentLabelId, u"Static", u"", kLabel, 0, 7, 7, 206, 10},
      DialogItemTemplate{CTemplateTestOptions::kWidthLabelId, u"Static", u"", kLabel, 0, 7, 24, 150, 20},
      DialogItemTemplate{CTemplateTestOptions::kWidthEditId, u"Edit", u"", kEdit | ES_NUMBER, 0, 160, 24, 40, 13},
      DialogItemTemplate{CTemplateTestOptions::kWidthSpinId, UPDOWN_CLASS, u"", kSpin, 0, 200, 24, 10, 13},
      DialogItemTemplate{CTemplateTestOptions::kTwoLinesId, u"Button", u"", kCheckBox, 0, 7, 44, 150, 10},
      DialogItemTemplate{CTemplateTestOptions::kSecondLabelId, u"Static", u"", kLabel, 0, 7, 58, 150, 10},
      DialogItemTemplate{CTemplateTestOptions::kSecondEditId, u"Edit", u"", kEdit | ES_NUMBER, 0, 160, 56, 40, 13},
      DialogItemTemplate{CTemplateTestOptions::kSecondSpinId, UPDOWN_CLASS, u"", kSpin, 0, 200, 56, 10, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 96, 80, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 158, 80, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CTemplateTestOptions::IDD), std::move(dialog));
}

// Held down, the spin steps faster: by 5 after 2 s, 10 after 4 s, 50 after 6 s.
void PrepareSpin(CSpinButtonCtrl& spin, int position) {
  UDACCEL steps[] = {{0, 1}, {2, 5}, {4, 10}, {6, 50}};
  spin.SetRange32(CTemplateTestOptions::kSmallest, CTemplateTestOptions::kLargest);
  spin.SetAccel(4, steps);
  // Only the low 16 bits of the position are used, and the control moves a value outside its range
  // to the nearest limit, so a SecondSize of 0 starts as 1.
  spin.SetPos32(position & 0xFFFF);
}

// Scale units between two lines run into the thousands, so their spin
// speeds up far more than that of a line's pixels.
UDACCEL kTestSpacingSteps[] = {{0, 1}, {2, 10}, {4, 100}, {6, 200}};
// Each pair is seconds held and step. A line has at most 20 pixels, so the step stays at 4 or
// less.
UDACCEL kTestWidthSteps[] = {{0, 1}, {2, 3}, {4, 3}, {6, 4}};

}  // namespace

BEGIN_MESSAGE_MAP(CTemplateTestOptions, CDialog)
  ON_BN_CLICKED(kTwoLinesId, &CTemplateTestOptions::OnTwoLines)
  ON_MESSAGE(WM_HELP, &CTemplateTestOptions::OnHelpRequest)
END_MESSAGE_MAP()

CTemplateTestOptions::CTemplateTestOptions(CWnd* parent, int mode, CInstrument* instrument, TextSource texts)
    : CDialog(IDD, parent), m_mode(mode), m_instrument(instrument), m_texts(texts ? texts : &LoadLangString) {
  // Registers the template once, before DoModal can look it up by IDD.
  static const bool registered = (RegisterTemplateTestOptionsTemplate(), true);
  (void)registered;
}

BOOL CTemplateTestOptions::OnInitDialog() {
  CDialog::OnInitDialog();
  // Both spins must be attached before any range or position is set through them.
  m_widthSpin.SubclassDlgItem(kWidthSpinId, this);
  m_secondSpin.SubclassDlgItem(kSecondSpinId, this);
  if (m_mode == kTemplateEditor) {
    InitTemplateEditorForm();
    return TRUE;
  }
  const bool points = m_mode == kPointSizes;
  SetWindowText(m_texts(points ? 1420 : 1159));
  // In mode 1 TwoLines only selects the label; its check box is hidden and OnOK leaves the value
  // alone.
  SetDlgItemText(kWidthLabelId, m_texts(points ? 1420 : TwoLines ? 6188 : 6189));
  SetDlgItemText(kSecondLabelId, m_texts(2567));
  SetDlgItemText(IDOK, m_texts(1002));
  SetDlgItemText(IDCANCEL, m_texts(1003));
  ShowDlgItems(*this, {kTwoLinesId}, false);
  ShowDlgItems(*this, {kSecondLabelId, kSecondEditId, kSecondSpinId}, points);
  ShowDlgItems(*this, {kInstrumentLabelId}, points && m_instrument);
  if (points && m_instrument) SetDlgItemText(kInstrumentLabelId, m_instrument->IdText());
  PrepareSpin(m_widthSpin, Width);
  if (points) PrepareSpin(m_secondSpin, SecondSize);
  return TRUE;
}

void CTemplateTestOptions::InitTemplateEditorForm() {
  SetWindowText(m_texts(879));
  SetDlgItemText(kTwoLinesId, m_texts(875));
  SetDlgItemText(IDOK, m_texts(1002));
  SetDlgItemText(IDCANCEL, m_texts(1003));
  ShowDlgItems(*this, {kInstrumentLabelId, kSecondLabelId, kSecondEditId, kSecondSpinId}, false);
  CheckDlgButton(kTwoLinesId, TwoLines ? BST_CHECKED : BST_UNCHECKED);
  // Needs the spin already attached; it also sets the width label, which is why that text is not
  // set above.
  SetTestLineRange(TwoLines != 0, Width);
}

// Label, range, steps and position change together so that they fit one another. A spacing of 150
// becomes 20 when the box is cleared, and ticking it again keeps 20, since the old spacing is not
// remembered.
void CTemplateTestOptions::SetTestLineRange(bool twoLines, int position) {
  SetDlgItemText(kWidthLabelId, m_texts(twoLines ? 6188 : 6189));
  m_widthSpin.SetRange32(kSmallest, twoLines ? kWidestTestSpacing : kWidestTestLine);
  m_widthSpin.SetAccel(4, twoLines ? kTestSpacingSteps : kTestWidthSteps);
  m_widthSpin.SetPos32(std::clamp(position, kSmallest, twoLines ? kWidestTestSpacing : kWidestTestLine));
}

void CTemplateTestOptions::OnTwoLines() {
  // The position is read before the range changes, so the clamp starts from the value the user
  // last had.
  if (m_mode == kTemplateEditor) SetTestLineRange(IsDlgButtonChecked(kTwoLinesId) == BST_CHECKED, m_widthSpin.GetPos32());
}

void CTemplateTestOptions::OnOK() {
  Width = m_widthSpin.GetPos32();
  // Values the mode does not edit are left as the caller set them.
  if (m_mode == kPointSizes) SecondSize = m_secondSpin.GetPos32();
  if (m_mode == kTemplateEditor) TwoLines = IsDlgButtonChecked(kTwoLinesId) == BST_CHECKED ? 1 : 0;
  EndDialog(IDOK);
}

// The template editor's test line has no topic of its own in the program's
// help: its request takes the window's default course.
LRESULT CTemplateTestOptions::OnHelpRequest(WPARAM, LPARAM request) {
  if (m_mode == kTemplateEditor) return Default();
  return OpenHelpTopic(m_hWnd, request, m_mode == kPointSizes ? kPointSizesHelp : kTemplateWidthHelp);
}
