/*
 * Shows one subset at a time and keeps the edited upper band in its control until
 * ValidateCurrentSubset writes it to m_SubsetTop. A spin move and OK both pass that check first;
 * after a move, ShowSubset loads the new subset's fields. A subset's lower band is derived from
 * the top before it, so the current top must be stored before the next subset is shown. A picked
 * colour goes straight into m_SubsetColor, where painting finds it.
 */
#include "designer/settings/CSubsetSettings.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/ColorChoice.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

using SubsetDialog = CSubsetSettings;

// The spin has no buddy style, so it does not display its position itself; ShowSubset writes the
// number into kSubsetLabel.
void RegisterSubsetTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 240;
  dialog.cy = 135;
  const TemplateItems add{dialog};
  constexpr DWORD kSpin = WS_VISIBLE | UDS_ARROWKEYS | UDS_HORZ;
  add(SubsetDialog::kCountGroup, u"Button", kGroupBox, 7, 7, 226, 100);
  add(SubsetDialog::kSubsetLabel, u"Static", kLabel, 14, 22, 80, 8);
  add(SubsetDialog::kSubsetSpin, UPDOWN_CLASS, kSpin, 100, 20, 24, 12);
  add(SubsetDialog::kLowerHeader, u"Static", kLabel, 14, 42, 100, 8);
  add(SubsetDialog::kUpperHeader, u"Static", kLabel, 120, 42, 100, 8);
  add(SubsetDialog::kLower, u"Static", kLabel, 14, 56, 60, 8);
  add(SubsetDialog::kUpper, u"Edit", kEdit, 120, 54, 40, 13);
  add(SubsetDialog::kColorButton, u"Button", kButton, 14, 80, 80, 14);
  add(SubsetDialog::kSwatch, u"Static", WS_VISIBLE | SS_LEFT | WS_BORDER, 100, 80, 20, 14);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 122, 114, 54, 14);
  add(IDCANCEL, u"Button", kButton, 179, 114, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(SubsetDialog::IDD), std::move(dialog));
}

CString NamedNumber(int text, int number) {
  CString line;
  line.Format(u"%s: %d", PanelsmithText(text).GetString(), number);
  return line;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSubsetSettings, CDialog)
  ON_NOTIFY(UDN_DELTAPOS, CSubsetSettings::kSubsetSpin, &CSubsetSettings::OnDeltaposSubset)
  ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CSubsetSettings::CSubsetSettings(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterSubsetTemplate(), true);
  (void)registered;
}

BOOL CSubsetSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_upper.SubclassDlgItem(kUpper, this);
  m_spin.SubclassDlgItem(kSubsetSpin, this);
  SetWindowText(PanelsmithText(278));
  SetDlgItemText(kCountGroup, NamedNumber(279, m_nSubsetCount));
  SetPanelsmithTexts(*this, {{kLowerHeader, 281}, {kUpperHeader, 282}, {kColorButton, 249}, {IDOK, 1002},
                             {IDCANCEL, 1003}});
  // The count also bounds the indexes into both arrays, so the opener must keep it between 1 and
  // kSlots.
  m_spin.SetRange32(1, m_nSubsetCount);
  m_spin.SetPos32(1);
  ShowSubset(1);
  // Replaces the value ShowSubset chose with the stored one, so an unset first subset opens
  // showing 0.
  m_upper.SetValue(m_SubsetTop[0]);
  return TRUE;
}

void CSubsetSettings::ShowSubset(int subset) {
  m_nCurrent = subset;
  m_nLower = LowerOf(subset);
  // The last subset is offered the total band count. The others get their stored top, raised to
  // the lower band if it lies below: with subset 1 ending at 5 and subset 2 unset, subset 2 starts
  // at 6 and shows 6.
  m_upper.SetValue(subset < m_nSubsetCount ? std::max(m_SubsetTop[size_t(subset - 1)], m_nLower) : m_nTotalBands);
  CString lower;
  lower.Format(u"%d", m_nLower);
  SetDlgItemText(kLower, lower);
  SetDlgItemText(kSubsetLabel, NamedNumber(280, subset));
  Invalidate();
}

void CSubsetSettings::Warn(const CString& text) { MessageBox(text, g_strAppTitle, MB_OK | MB_ICONWARNING); }

bool CSubsetSettings::ValidateCurrentSubset() {
  m_nLower = LowerOf(m_nCurrent);
  // A fraction is cut off: 7.9 counts as 7.
  const int upper = static_cast<int>(std::trunc(m_upper.GetValue()));
  if (upper < m_nLower) return Warn(PanelsmithText(283)), false;
  if (m_nLower > m_nTotalBands || upper > m_nTotalBands) {
    CString text;
    text.Format(PanelsmithText(286), m_nTotalBands);
    return Warn(text), false;
  }
  // Without a callback the colour passes. A refusal returns before the store, so the old top
  // stays.
  if (m_confirmColor && !m_confirmColor(m_SubsetColor[size_t(m_nCurrent - 1)])) return false;
  m_SubsetTop[size_t(m_nCurrent - 1)] = upper;
  return true;
}

void CSubsetSettings::OnDeltaposSubset(NMHDR* notice, LRESULT* result) {
  // The range test below comes first, so a step past either end is refused without checking or
  // storing the field. A step back needs a valid current subset just as a step forward does.
  const int wanted = m_nCurrent + reinterpret_cast<NMUPDOWN*>(notice)->iDelta;
  // A refused move leaves the up-down where it was.
  if (wanted < 1 || wanted > m_nSubsetCount || !ValidateCurrentSubset()) {
    m_spin.SetPos32(m_nCurrent);
    *result = 1;
    return;
  }
  ShowSubset(wanted);
  *result = 0;
}

BOOL CSubsetSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kColorButton) {
    PickSettingsColor(*this, m_SubsetColor[size_t(m_nCurrent - 1)], nullptr);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CSubsetSettings::OnOK() {
  // The current field is not in the array yet, so it is stored before the loop reads the tops.
  if (!ValidateCurrentSubset()) return;
  for (int subset = 1; subset <= m_nSubsetCount; ++subset) {
    const int top = m_SubsetTop[size_t(subset - 1)];
    const COLORREF color = m_SubsetColor[size_t(subset - 1)];
    if (top == 0) return Warn(PanelsmithText(284));
    if (color == m_background && color == 0) {
      CString question;
      question.Format(PanelsmithText(270), subset);
      if (MessageBox(question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    }
    // Catches a top overtaken by a later edit of the subset before it: if subset 1 is raised from
    // 5 to 9 while subset 2 still ends at 8, subset 2 would start at 10.
    if (top < LowerOf(subset)) return Warn(PanelsmithText(283));
  }
  EndDialog(IDOK);
}

HBRUSH CSubsetSettings::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  if (const HBRUSH brush = SwatchBrush(m_swatch, window, {{kSwatch, m_SubsetColor[size_t(m_nCurrent - 1)]}}))
    return brush;
  return CDialog::OnCtlColor(dc, window, kind);
}
