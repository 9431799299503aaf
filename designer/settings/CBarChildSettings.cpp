/*
 * Builds the dialog template in memory and runs the dialog on it: filling the controls from the
 * public members, offering the possible parents and writing the choices back on OK. The parent
 * list is filtered twice, first by the canvas and then by instrument type through the owner's
 * screen. Each row of the list carries the control id of its instrument as item data, which OnOK
 * reads back next to the name, so name and id come from the same row.
 */
#include "designer/settings/CBarChildSettings.h"

#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "win32/DialogTemplate.h"

namespace {

using B = CBarChildSettings;

constexpr int kParentNoneText = 1224;
constexpr int kNoConnectionText = 525;
// Instrument type codes as GetInstrumentType returns them; CanBeParent accepts just these three.
constexpr int kBargraphType = 5;
constexpr int kTargetCounterType = 19;
constexpr int kPercentageType = 24;

void RegisterBarChildTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 120;
  const TemplateItems add{dialog};
  add(B::kInstrumentId, u"Static", kLabel, 7, 7, 186, 8);
  add(B::kParentLabel, u"Static", kLabel, 7, 21, 186, 8);
  // The height of 80 includes the dropped-down list, not just the closed box. Without a sort style
  // the rows stay in the order they were added, which keeps the "none" entry at index 0.
  add(B::kParents, u"ComboBox", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 7, 31, 186, 80);
  add(B::kOrientationGroup, u"Button", kGroupBox, 7, 48, 186, 24);
  add(B::kHorizontal, u"Button", kFirstRadio, 14, 58, 80, 10);
  add(B::kVertical, u"Button", kRadio, 100, 58, 80, 10);
  add(B::kFeedbackButton, u"Button", kButton, 7, 78, 80, 14);
  add(B::kFeedbackSwatch, u"Static", WS_VISIBLE | SS_LEFT | WS_BORDER, 90, 78, 20, 14);
  add(B::kShowScale, u"Button", kCheckBox, 120, 80, 73, 10);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 82, 100, 54, 14);
  add(IDCANCEL, u"Button", kButton, 139, 100, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(B::IDD), std::move(dialog));
}

// Stands in when the constructor gets no canvas, so that m_canvas is never null. The one object is
// shared by all dialogs without a canvas and lives until the program ends.
SettingsCanvas& NoBarChildCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

}  // namespace

BEGIN_MESSAGE_MAP(CBarChildSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CBarChildSettings::OnHelpRequest)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CBarChildSettings::CBarChildSettings(CInstrument* owner, SettingsCanvas* canvas)
    : CDialog(IDD, owner->GetDialogOwner()), m_owner(owner), m_canvas(canvas ? canvas : &NoBarChildCanvas()) {
  // The static's initializer runs on the first construction only, so the template is registered
  // once, however many dialogs follow. The comma expression just gives the void call a value to
  // store.
  static const bool registered = (RegisterBarChildTemplate(), true);
  (void)registered;
}

bool CBarChildSettings::CanBeParent(int type) {
  return type == kBargraphType || type == kTargetCounterType || type == kPercentageType;
}

BOOL CBarChildSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_parents.SubclassDlgItem(kParents, this);
  SetWindowText(PanelsmithText(591));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_owner->m_controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kParentLabel, 460}, {kOrientationGroup, 397}, {kHorizontal, 398}, {kVertical, 399},
                             {kFeedbackButton, 186}, {kShowScale, 1392}, {IDOK, 1002}, {IDCANCEL, 1003}});
  FillParents();
  // A parent that is no longer offered falls back to row 0, the "none" entry, which OnOK refuses
  // until another one is chosen.
  if (m_parents.SelectString(-1, m_parentName) < 0) m_parents.SetCurSel(0);
  CheckRadioButton(kHorizontal, kVertical, m_orientation == kHorizontalIndex ? kHorizontal : kVertical);
  CheckDlgButton(kShowScale, m_showScale ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// The canvas's sources with a threshold output below the child's id,
// narrowed to the types a child bar can show.
void CBarChildSettings::FillParents() {
  // A hidden scratch box: the canvas fills a combo box, and its rows are then filtered into the
  // visible list. It lacks WS_VISIBLE and is destroyed at the end.
  CComboBox candidates;
  candidates.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 10, 10), this, 0xFFFF);
  m_canvas->FillSourceCombo(candidates, m_owner->m_controlId, false, true);
  m_parents.SetItemData(m_parents.AddString(PanelsmithText(kParentNoneText)), 0);
  for (int i = 0; i < candidates.GetCount(); ++i) {
    // The control id sits in the low word of the item data: 0x0002000C, for example, gives 12.
    // Without a screen no candidate's type can be looked up, so only "none" remains in the list.
    const int controlId = static_cast<int>(candidates.GetItemData(i) & 0xFFFF);
    const CInstrument* candidate = m_owner->m_screen ? m_owner->m_screen->FindInstrument(-1, controlId, true) : nullptr;
    if (!candidate || !CanBeParent(const_cast<CInstrument*>(candidate)->GetInstrumentType())) continue;
    CString name;
    candidates.GetLBText(i, name);
    m_parents.SetItemData(m_parents.AddString(name), static_cast<DWORD_PTR>(controlId));
  }
  candidates.DestroyWindow();
}

BOOL CBarChildSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kFeedbackButton) {
    PickSettingsColor(*this, m_feedbackColor, m_confirmColor);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CBarChildSettings::OnOK() {
  const int index = m_parents.GetCurSel();
  if (index >= 0) m_parents.GetLBText(index, m_parentName);
  else m_parentName.Empty();
  if (m_parentName.IsEmpty() || m_parentName.CompareNoCase(PanelsmithText(kParentNoneText)) == 0) {
    MessageBox(PanelsmithText(kNoConnectionText), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return;
  }
  // The index is valid here: with nothing selected the name was emptied above and the method has
  // already returned.
  m_parentId = static_cast<int>(m_parents.GetItemData(index));
  m_orientation = IsDlgButtonChecked(kHorizontal) == BST_CHECKED ? kHorizontalIndex : kVerticalIndex;
  m_showScale = IsDlgButtonChecked(kShowScale) == BST_CHECKED;
  EndDialog(IDOK);
}

// Windows paints with the returned brush after this handler has ended, so the brush is kept in the
// member m_swatch and not in a local. Controls other than the swatch get the default colours.
HBRUSH CBarChildSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (const HBRUSH brush = SwatchBrush(m_swatch, window, {{kFeedbackSwatch, m_feedbackColor}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}

LRESULT CBarChildSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
