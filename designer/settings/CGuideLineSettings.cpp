/*
 * Lets the user choose where one guide line gets its position, from a typed value or from a
 * parent's threshold, and whether it has its own colour. The source radios drive the layout:
 * UpdateSourceLayout shows one source's controls, and OnParentChanged fits the threshold and
 * review choices to the selected parent. Clicks on the source, parent and colour controls write
 * into m_guide while the dialog is open; the typed value, the threshold radios and the review box
 * are read in OnOK. The canvas fills the parent list and tells a parent's threshold type.
 */
#include "designer/settings/CGuideLineSettings.h"

#include <utility>

#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/RadioGroup.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

using G = CGuideLineSettings;

constexpr int kSelectParentText = 730;

void RegisterGuideLineTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 310;
  dialog.cy = 200;
  const TemplateItems add{dialog};
  constexpr DWORD kCombo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  constexpr DWORD kSwatch = WS_VISIBLE | SS_LEFT | WS_BORDER;
  add(G::kSourceGroup, u"Button", kGroupBox, 7, 7, 296, 110);
  add(G::kLocal, u"Button", kFirstRadio, 14, 20, 120, 10);
  add(G::kFromParent, u"Button", kRadio, 150, 20, 120, 10);
  add(G::kValueLabel, u"Static", kLabel, 14, 38, 60, 8);
  // This edit reaches from 80 to 160 and the parent list starts at 150 on the same line. They can
  // overlap because UpdateSourceLayout shows one and hides the other.
  add(G::kValue, u"Edit", kEdit, 80, 36, 80, 13);
  add(G::kParents, u"ComboBox", kCombo, 150, 36, 146, 80);
  add(G::kShowInReview, u"Button", kCheckBox, 150, 54, 146, 10);
  add(G::kThresholdGroup, u"Button", kGroupBox, 150, 68, 146, 40);
  add(G::kThreshold1, u"Button", kFirstRadio, 158, 80, 120, 10);
  add(G::kThreshold2, u"Button", kRadio, 158, 92, 120, 10);
  add(G::kColorGroup, u"Button", kGroupBox, 7, 122, 296, 50);
  add(G::kCustomColor, u"Button", kCheckBox, 14, 136, 120, 10);
  add(G::kColorButton, u"Button", kButton, 14, 150, 80, 14);
  add(G::kColorSwatch, u"Static", kSwatch, 100, 150, 20, 14);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 190, 180, 54, 14);
  add(IDCANCEL, u"Button", kButton, 249, 180, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(G::IDD), std::move(dialog));
}

// One shared default canvas stands in for a null one, so m_canvas is used without a check.
SettingsCanvas& NoGuideCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

// "Y%1!d! Guide %2!d! ..." of a guide: its axis and its number there.
CString GuideCaption(int text, int guide) {
  // Guides count from 0, two to an axis: guide 3 gives 3 / 2 + 1 = 2 and 3 % 2 + 1 = 2, the second
  // guide of the second axis.
  return FormatMessageText(PanelsmithText(text), {static_cast<long long>(guide / 2 + 1),
                                                  static_cast<long long>(guide % 2 + 1)});
}

}  // namespace

BEGIN_MESSAGE_MAP(CGuideLineSettings, CDialog)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CGuideLineSettings::CGuideLineSettings(CWnd* owner, SettingsCanvas* canvas)
    : CDialog(IDD, owner), m_canvas(canvas ? canvas : &NoGuideCanvas()) {
  static const bool registered = (RegisterGuideLineTemplate(), true);
  (void)registered;
}

BOOL CGuideLineSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_parents.SubclassDlgItem(kParents, this);
  m_valueEdit.SubclassDlgItem(kValue, this);
  ApplyTexts();
  // The order matters from here: the list is filled before its entry is selected, and the
  // threshold type and source radio are set before UpdateSourceLayout, which reads both.
  m_canvas->FillSourceCombo(m_parents, m_controlId, false, false);
  if (!m_guide.parentName.IsEmpty()) m_parents.SelectString(-1, m_guide.parentName);
  m_parentThresholdType = m_canvas->ThresholdTypeOf(m_guide.parentId);
  CheckRadioOf(*this, {kLocal, kFromParent}, m_guide.type == GuideLineValues::kFromParent ? kFromParent : kLocal);
  RefreshThresholdRadios();
  CheckDlgButton(kCustomColor, m_guide.customColor ? BST_CHECKED : BST_UNCHECKED);
  ShowColorChoice();
  UpdateSourceLayout(true);
  return TRUE;
}

void CGuideLineSettings::ApplyTexts() {
  SetWindowText(GuideCaption(2006, m_guideIndex));
  SetPanelsmithTexts(*this, {{kSourceGroup, 2007}, {kLocal, 2008}, {kFromParent, 2009}, {kValueLabel, 185},
                             {kThresholdGroup, 2002}, {kShowInReview, 2010}, {kColorGroup, 2011},
                             {kCustomColor, 2012}, {kColorButton, 2013}, {IDOK, 1002}, {IDCANCEL, 1003}});
  SetDlgItemText(kThreshold1, PanelsmithText(184) + u" 1");
  SetDlgItemText(kThreshold2, PanelsmithText(184) + u" 2");
}

int CGuideLineSettings::ClickedSource() const {
  return Checked(kFromParent) ? GuideLineValues::kFromParent : GuideLineValues::kLocal;
}

void CGuideLineSettings::UpdateSourceLayout(bool initial) {
  const int source = ClickedSource();
  // A click on the source already shown changes nothing, so the selected parent and the review box
  // stay as they are. At the start the layout has to be built even though the type matches.
  if (!initial && source == m_guide.type) return;
  m_guide.type = source;
  if (source == GuideLineValues::kFromParent) {
    ShowDlgItems(*this, {kValue, kValueLabel}, false);
    ShowDlgItems(*this, {kParents}, true);
    if (initial) {
      // Withdrawing the choice clears m_guide.showInReview, so the box is set only afterwards:
      // unchecked where the parent's threshold is not a signal one, otherwise as stored.
      ShowReviewChoice(m_parentThresholdType == kSignalThreshold);
      CheckDlgButton(kShowInReview, m_guide.showInReview ? BST_CHECKED : BST_UNCHECKED);
    }
    OnParentChanged();
    return;
  }
  ShowDlgItems(*this, {kThresholdGroup, kThreshold1, kThreshold2, kParents}, false);
  ShowDlgItems(*this, {kValue, kValueLabel}, true);
  ShowReviewChoice(false);
  // Switching back to the parent source then starts without a selection, and OnOK refuses until a
  // parent is picked.
  m_parents.SetCurSel(-1);
  // Filled only at the start, so a typed value survives a switch to the parent source and back.
  if (initial) m_valueEdit.SetValue(m_localValue);
}

void CGuideLineSettings::OnParentChanged() {
  m_parentHasSecond = false;
  const int before = m_guide.parentId;
  const int selected = m_parents.GetCurSel();
  const DWORD_PTR data = selected >= 0 ? m_parents.GetItemData(selected) : 0;
  // The low 16 bits of the item data are the parent's id and the next 16 a mark: 0x0002000C means
  // id 12 with mark 2. Without a selection, or with data 0, the previous parent's id, name and
  // threshold type stay.
  if (selected >= 0 && data != 0) {
    m_parentHasSecond = static_cast<int>((data >> 16) & 0xFFFF) == kSecondThresholdMark;
    m_guide.parentId = static_cast<int>(data & 0xFFFF);
    m_parents.GetLBText(selected, m_guide.parentName);
    m_parentThresholdType = m_canvas->ThresholdTypeOf(m_guide.parentId);
  }
  const bool choice = ClickedSource() == GuideLineValues::kFromParent && m_parentHasSecond;
  ShowDlgItems(*this, {kThresholdGroup, kThreshold1, kThreshold2}, choice);
  if (m_parentThresholdType != kSignalThreshold) ShowReviewChoice(false);
  else ShowDlgItems(*this, {kShowInReview}, true);
  // Another parent's thresholds are other lines: the choice starts again.
  if (m_guide.parentId != before) m_guide.thresholdChoice = 0;
  RefreshThresholdRadios();
}

// Withdrawing the choice also clears the box and the field, because OnOK reads the box even when
// it is hidden. Offering it leaves both untouched.
void CGuideLineSettings::ShowReviewChoice(bool offered) {
  ShowDlgItems(*this, {kShowInReview}, offered);
  if (offered) return;
  CheckDlgButton(kShowInReview, BST_UNCHECKED);
  m_guide.showInReview = false;
}

void CGuideLineSettings::ShowColorChoice() {
  ShowDlgItems(*this, {kColorButton, kColorSwatch}, Checked(kCustomColor));
}

// Shows the stored choice, 1 for the second threshold and otherwise the first. A click on these
// radios reaches thresholdChoice only in OnOK.
void CGuideLineSettings::RefreshThresholdRadios() {
  CheckRadioOf(*this, {kThreshold1, kThreshold2}, m_guide.thresholdChoice == 1 ? kThreshold2 : kThreshold1);
}

BOOL CGuideLineSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (id == kParents && code == CBN_SELCHANGE) {
    OnParentChanged();
    return TRUE;
  }
  if (code == BN_CLICKED) {
    switch (id) {
      case kLocal:
      case kFromParent: UpdateSourceLayout(false); return TRUE;
      case kCustomColor:
        m_guide.customColor = Checked(kCustomColor);
        ShowColorChoice();
        return TRUE;
      case kColorButton: PickSettingsColor(*this, m_guide.color, m_confirmColor); return TRUE;
      default: break;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

HBRUSH CGuideLineSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  // The brush is kept in a member because Windows still paints with the handle after this returns.
  // Controls other than the swatch fall through to the base class.
  if (const HBRUSH brush = SwatchBrush(m_swatch, window, {{kColorSwatch, m_guide.color}})) return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

void CGuideLineSettings::OnOK() {
  m_guide.type = ClickedSource();
  if (m_guide.type == GuideLineValues::kFromParent) {
    if (m_parents.GetCurSel() < 0) {
      MessageBox(PanelsmithText(kSelectParentText), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
      return;
    }
    m_localValue = 0.0;
    // The parent's id and name are already in m_guide, written by OnParentChanged, so only the
    // choices still held by the controls are read.
    m_guide.thresholdChoice = Checked(kThreshold2) ? 1 : 0;
    m_guide.showInReview = Checked(kShowInReview);
  } else {
    m_localValue = m_valueEdit.GetValue();
    m_guide.showInReview = false;
  }
  m_guide.customColor = Checked(kCustomColor);
  EndDialog(IDOK);
}
