/*
 * Shows one line of controls per trace or band and edits the caller's arrays through them. The
 * static id lookups tie a 1-based row to its controls, and the arrays are indexed by row - 1.
 * OnInitDialog takes the instrument's type first, because the captions, the visible columns and
 * what OK writes back all depend on it. A chosen colour goes into Colors at once, even if the
 * dialog is cancelled later, while widths and flags are read from the controls only in OnOK.
 */
#include "designer/CLinegraphColors.h"

#include <algorithm>

#include "datafiles/Formatting.h"
#include "datafiles/ProgramTexts.h"
#include "designer/CEditor.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "mfc/CColorDialog.h"
#include "win32/DialogTemplate.h"
#include "win32/HtmlHelp.h"

namespace {

constexpr int kSameColorText = 479;
constexpr int kSelectColorText = 249;
constexpr int kHighFrequencyText = 516;
constexpr DWORD_PTR kColorsHelpContext = 33;
constexpr int kWidestLine = 10;

// These id tables run in step: entry row - 1 of each belongs to the same row. The button ids have
// to stay within 1022 to 1052, the range the message map routes to OnColorButton.
constexpr int kButtons[CLinegraphColors::kRows] = {1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1046, 1048, 1050, 1052};
constexpr int kLabels[CLinegraphColors::kRows] = {1578, 1579, 1580, 1581, 1582, 1583, 1584, 1585, 1054, 1055, 1056, 1057};
constexpr int kSwatches[CLinegraphColors::kRows] = {1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1047, 1049, 1051, 1053};
constexpr int kWidthEdits[CLinegraphColors::kWidthRows] = {1486, 1113, 1436, 1438, 1440, 1442, 1444, 1446};
constexpr int kWidthSpins[CLinegraphColors::kWidthRows] = {1435, 1114, 1437, 1439, 1441, 1443, 1445, 1447};
constexpr int kChecks[CLinegraphColors::kWidthRows] = {1454, 1455, 1448, 1449, 1450, 1451, 1452, 1453};

// A row outside 1 to count gives 0 instead of reading past the table: WidthEditId(9) is 0, as only
// 8 rows have a width.
int RowItem(const int* ids, int count, int row) { return row >= 1 && row <= count ? ids[row - 1] : 0; }

void RegisterLinegraphColorsTemplate() {
  using namespace item_style;
  using L = CLinegraphColors;
  win32::DialogTemplate dialog;
  dialog.cx = 352;
  // With 12 rows the height is 30 + 192 + 24 = 246; OK and Cancel start at 26 + 192 = 218 and end
  // at 232, which leaves 14 units below them.
  dialog.cy = 30 + 16 * L::kRows + 24;
  TemplateItems add{dialog};
  add(L::kHeaderId, u"Static", kLabel, 7, 7, 200, 10);
  // UDS_AUTOBUDDY pairs the spin with the control just before it in the z-order, so each spin must
  // be added right after its edit. UDS_SETBUDDYINT then keeps the number in the edit equal to the
  // spin's position.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_ARROWKEYS;
  for (int row = 1; row <= L::kRows; ++row) {
    const int y = 22 + 16 * (row - 1);
    add(L::ButtonId(row), u"Button", kButton, 7, y, 60, 14);
    add(L::LabelId(row), u"Static", kLabel, 72, y + 2, 100, 10);
    add(L::SwatchId(row), u"Static", WS_VISIBLE | SS_LEFT | WS_BORDER, 175, y, 30, 14);
    if (row > L::kWidthRows) continue;
    add(L::WidthEditId(row), u"Edit", kEdit | ES_NUMBER, 210, y, 28, 13);
    add(L::WidthSpinId(row), UPDOWN_CLASS, kSpin, 238, y, 10, 13);
    add(L::CheckId(row), u"Button", kCheckBox, 252, y, 93, 12);
  }
  const int y = 26 + 16 * L::kRows;
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 232, y, 55, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, 290, y, 55, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(L::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CLinegraphColors, CDialog)
  ON_CONTROL_RANGE(BN_CLICKED, 1022, 1052, &CLinegraphColors::OnColorButton)
  ON_WM_CTLCOLOR()
  ON_MESSAGE(WM_HELP, &CLinegraphColors::OnHelpRequest)
END_MESSAGE_MAP()

CLinegraphColors::CLinegraphColors(CInstrument* instrument)
    : CDialog(IDD, instrument), m_instrument(instrument) {
  // The static's initializer runs once, at the first construction, so the template is registered
  // before a DoModal can ask for it.
  static const bool registered = (RegisterLinegraphColorsTemplate(), true);
  (void)registered;
}

int CLinegraphColors::ButtonId(int row) { return RowItem(kButtons, kRows, row); }
int CLinegraphColors::LabelId(int row) { return RowItem(kLabels, kRows, row); }
int CLinegraphColors::SwatchId(int row) { return RowItem(kSwatches, kRows, row); }
int CLinegraphColors::WidthEditId(int row) { return RowItem(kWidthEdits, kWidthRows, row); }
int CLinegraphColors::WidthSpinId(int row) { return RowItem(kWidthSpins, kWidthRows, row); }
int CLinegraphColors::CheckId(int row) { return RowItem(kChecks, kWidthRows, row); }

// Decides both whether the width controls show and whether OK writes Widths; for other types the
// caller's widths come back as they were given.
bool CLinegraphColors::HasWidths() const {
  return m_type == kMultiLineGraph || m_type == kHistogram || m_type == kSEA || m_type == kSTFT;
}

// Needs m_type already set. The header line has a text for two types only and is hidden for the
// rest.
void CLinegraphColors::SetCaptions() {
  const bool header = m_type == kFFT || m_type == kZScore;
  SetWindowText(PanelsmithText(m_type == kFFT ? 250 : m_type == kZScore ? 681 : 198));
  if (header) SetDlgItemText(kHeaderId, PanelsmithText(m_type == kFFT ? 252 : 680));
  ShowDlgItems(*this, {kHeaderId}, header);
  for (int row = 1; row <= kRows; ++row) SetDlgItemText(ButtonId(row), PanelsmithText(kSelectColorText));
  for (int row = 1; row <= kWidthRows; ++row) {
    CString check;
    check.Format(u"%s%d", PanelsmithText(kHighFrequencyText).GetString(), row);
    SetDlgItemText(CheckId(row), check);
  }
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
}

// For the histogram the first LeadingRowsWithoutWidth rows lose their width controls: with 2, rows
// 1 and 2 show none and row 3 does. Rows 9 to 12 return early, having neither width controls nor a
// check box.
void CLinegraphColors::ShowRow(int row, bool shown) {
  for (const int id : {ButtonId(row), LabelId(row), SwatchId(row)}) ShowDlgItems(*this, {id}, shown);
  if (row > kWidthRows) return;
  const bool widths = shown && HasWidths() && !(m_type == kHistogram && row <= LeadingRowsWithoutWidth);
  ShowDlgItems(*this, {WidthEditId(row), WidthSpinId(row)}, widths);
  ShowDlgItems(*this, {CheckId(row)}, shown && m_type == kMultiLineGraph);
}

BOOL CLinegraphColors::OnInitDialog() {
  CDialog::OnInitDialog();
  // Without an instrument the type is 0, which matches no special layout: no header, widths or
  // check boxes.
  m_type = m_instrument ? m_instrument->GetInstrumentType() : 0;
  SetCaptions();
  // A RowCount of 0 still shows one row, and one above 12 shows 12, so the arrays are not indexed
  // past their end.
  const int rows = std::clamp<int>(RowCount, 1, kRows);
  for (int row = 1; row <= kRows; ++row) {
    ShowRow(row, row <= rows);
    m_brushes[size_t(row - 1)].CreateSolidBrush(Colors[size_t(row - 1)]);
    if (row > rows) continue;
    SetDlgItemText(LabelId(row), Labels[size_t(row - 1)]);
    // The range is set before the position because the spin holds a position to its range: a
    // stored width of 0 shows as 1, and 20 as 10.
    if (row > kWidthRows) continue;
    ::SendDlgItemMessage(m_hWnd, WidthSpinId(row), UDM_SETRANGE32, 1, kWidestLine);
    ::SendDlgItemMessage(m_hWnd, WidthSpinId(row), UDM_SETPOS32, 0, Widths[size_t(row - 1)]);
    CheckDlgButton(CheckId(row), HighFrequency[size_t(row - 1)] ? BST_CHECKED : BST_UNCHECKED);
  }
  return TRUE;
}

void CLinegraphColors::OnColorButton(UINT id) {
  for (int row = 1; row <= kRows; ++row) {
    // The routed range also covers swatch ids such as 1030, so an id that is no row's button falls
    // through the loop without effect.
    if (ButtonId(row) != static_cast<int>(id)) continue;
    const size_t i = size_t(row - 1);
    CColorDialog chooser(Colors[i], CC_RGBINIT, this);
    chooser.m_cc.lpCustColors = g_CustomColors;
    if (chooser.DoModal() != IDOK) return;
    Colors[i] = chooser.GetColor();
    // The old GDI brush is released before the member takes one in the new colour. Invalidating
    // the swatch makes it ask for that brush through OnCtlColor.
    m_brushes[i].DeleteObject();
    m_brushes[i].CreateSolidBrush(Colors[i]);
    GetDlgItem(SwatchId(row))->Invalidate(TRUE);
    return;
  }
}

// The returned brush still belongs to m_brushes; Windows does not delete it. If row 3's swatch
// asked last, m_currentBrush is 2, and button 1046 of row 9 gets the brush of row 3 as well.
HBRUSH CLinegraphColors::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  const int id = window ? window->GetDlgCtrlID() : 0;
  for (int row = 1; row <= kRows; ++row) {
    if (SwatchId(row) == id) {
      m_currentBrush = row - 1;
      return HBRUSH(m_brushes[size_t(m_currentBrush)].GetSafeHandle());
    }
    if (row > kWidthRows && ButtonId(row) == id && m_currentBrush >= 0)
      return HBRUSH(m_brushes[size_t(m_currentBrush)].GetSafeHandle());
  }
  return CDialog::OnCtlColor(dc, window, kind);
}

// A trace in the instrument's background colour cannot be seen: the user
// confirms it, or stays to choose another.
void CLinegraphColors::OnOK() {
  // All questions come before the first write, so a No leaves Widths and HighFrequency untouched.
  // Each matching row asks separately.
  const int rows = std::clamp<int>(RowCount, 1, kRows);
  for (int row = 1; row <= rows; ++row) {
    if (!ConfirmBackground || !m_instrument || Colors[size_t(row - 1)] != m_instrument->m_backgroundColor) continue;
    if (::MessageBox(m_hWnd, PanelsmithText(kSameColorText) + u" " + PanelsmithText(panelsmith::kContinueText), g_strAppTitle,
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
      return;
  }
  // With 10 rows shown, only rows 1 to 8 are read. A histogram row with hidden width controls is
  // read too: its spin still holds the value OnInitDialog gave it, within 1 to 10.
  for (int row = 1; row <= std::min(rows, kWidthRows); ++row) {
    if (HasWidths())
      Widths[size_t(row - 1)] =
          static_cast<uint8_t>(::SendDlgItemMessage(m_hWnd, WidthSpinId(row), UDM_GETPOS32, 0, 0));
    if (m_type == kMultiLineGraph) HighFrequency[size_t(row - 1)] = IsDlgButtonChecked(CheckId(row)) == BST_CHECKED;
  }
  EndDialog(IDOK);
}

LRESULT CLinegraphColors::OnHelpRequest(WPARAM, LPARAM lParam) {
  // Only a window's help has a topic here; a menu item's opens nothing.
  if (reinterpret_cast<const HELPINFO*>(lParam)->iContextType == HELPINFO_WINDOW)
    HtmlHelp(nullptr, CEditor::HelpFilePath(), HH_HELP_CONTEXT, kColorsHelpContext);
  // TRUE reports the request as handled, also when no topic was opened.
  return TRUE;
}
