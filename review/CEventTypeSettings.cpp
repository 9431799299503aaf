/*
 * Edits a pattern number and a width for twelve rows that share their index with the option
 * arrays. The list is the working copy: item data holds the raw pattern number and column 2 holds
 * the width as text. Selecting a row loads the combo box, spin and preview; Store and Restore
 * Defaults write back to the list alone and set m_bModified. OnOK then copies the whole list into
 * GlobalOptions and the settings row, or just closes when nothing was modified. Colours take a
 * separate path through StoreColours and do not wait for OK.
 */
#include "review/CEventTypeSettings.h"

#include <algorithm>

#include "datafiles/DataFileCheck.h"
#include "dialogs/CSelectColors.h"
#include "datafiles/LanguageTexts.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kEventTypeSettingsHelpContext = 213;
// Position is the key here: entry i names the row stored in EventStyle[i] and EventThickness[i],
// and kDefaultPatterns and HasColours count the same way. Moving an entry means moving all of
// them.
constexpr int kTypeTexts[CEventTypeSettings::kRows] = {824,  2400, 2401, 2402, 1251, 823,
                                                       2403, 2404, 2405, 2406, 2412, 2564};
constexpr int kDefaultPatterns[CEventTypeSettings::kRows] = {7, 2, 6, 5, 3, 3, 7, 3, 6, 5, 3, 2};
// Names of patterns 1 to 7.
constexpr int kPatternTexts[7] = {2558, 2394, 2395, 2396, 2397, 2398, 2399};
// These limits bind the spin and the selected row's controls, not the list cells, which may show a
// stored width outside them.
constexpr int kMinWidth = 1;
constexpr int kMaxWidth = 10;

void RegisterEventTypeSettingsTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 400;
  dialog.cy = 250;
  // Order matters for the spin: UDS_AUTOBUDDY pairs it with the control created just before it, so
  // the width edit must stay directly ahead of it. UDS_SETBUDDYINT then writes each new position
  // into that edit.
  dialog.items = {
      DialogItemTemplate{
          CEventTypeSettings::kListId, WC_LISTVIEW, u"",
          WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 7,
          7, 386, 150},
      DialogItemTemplate{CEventTypeSettings::kPatternLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 166, 80, 10},
      DialogItemTemplate{CEventTypeSettings::kPatternId, WC_COMBOBOX, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, 90, 164, 110, 100},
      DialogItemTemplate{CEventTypeSettings::kWidthLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 184, 80, 10},
      DialogItemTemplate{CEventTypeSettings::kWidthId, u"Edit", u"", WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_NUMBER, 0,
                         90, 182, 40, 13},
      DialogItemTemplate{
          CEventTypeSettings::kSpinId, UPDOWN_CLASS, u"",
          WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 130, 182,
          10, 13},
      DialogItemTemplate{CEventTypeSettings::kPreviewId, charts::kChart2DClass, u"", WS_VISIBLE | WS_BORDER, 0, 210,
                         164, 183, 31},
      DialogItemTemplate{CEventTypeSettings::kStoreId, u"Button", u"", kButton, 0, 7, 204, 90, 16},
      DialogItemTemplate{CEventTypeSettings::kDefaultsId, u"Button", u"", kButton, 0, 103, 204, 120, 16},
      DialogItemTemplate{CEventTypeSettings::kColoursId, u"Button", u"", kButton, 0, 229, 204, 100, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 271, 228, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 335, 228, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CEventTypeSettings::IDD), std::move(dialog));
}

// ShownPattern first brings the number into 1 to 7, so the index stays within 0 to 6: a stored 0
// or 9 becomes 1 and takes the first name, 7 takes the last.
CString PatternName(int stored) { return LoadLangString(kPatternTexts[CEventTypeSettings::ShownPattern(stored) - 1]); }

CString WidthText(int width) {
  CString text;
  text.Format(_T("%d"), width);
  return text;
}

// The width a list cell shows: its leading whole number ("25", "-3"); 0 for
// anything else.
int CellInteger(const CString& text) {
  int value = 0;
  int i = 0;
  const bool negative = text.GetLength() > 0 && text[0] == u'-';
  if (negative) ++i;
  // For "25" the value goes 0, 2, 25. Digits are taken only while the value is below 100000, so it
  // ends at 999999 at most and cannot overflow an int.
  for (; i < text.GetLength() && text[i] >= u'0' && text[i] <= u'9' && value < 100000; ++i) value = value * 10 + (text[i] - u'0');
  return negative ? -value : value;
}

// Also false for -1, the value of m_nSelectedRow while no row is selected.
bool HasColours(int row) { return row == 6 || row == 7 || row == 11; }

}  // namespace

BEGIN_MESSAGE_MAP(CEventTypeSettings, CReviewListDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CEventTypeSettings::kListId, &CEventTypeSettings::OnItemChanged)
  ON_NOTIFY(UDN_DELTAPOS, CEventTypeSettings::kSpinId, &CEventTypeSettings::OnSpinDelta)
  ON_CBN_SELCHANGE(CEventTypeSettings::kPatternId, &CEventTypeSettings::OnPatternChosen)
  ON_BN_CLICKED(CEventTypeSettings::kStoreId, &CEventTypeSettings::OnStore)
  ON_BN_CLICKED(CEventTypeSettings::kDefaultsId, &CEventTypeSettings::OnRestoreDefaults)
  ON_BN_CLICKED(CEventTypeSettings::kColoursId, &CEventTypeSettings::OnEventColours)
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CEventTypeSettings::CEventTypeSettings(CWnd* parent) : CReviewListDialog(IDD, parent, kEventTypeSettingsHelpContext) {
  // The static initializer runs for the first instance only. The chart classes and the template
  // must both be known before the modal run creates the window, because the template contains a
  // chart control.
  static const bool registered = (charts::RegisterChartClasses(), RegisterEventTypeSettingsTemplate(), true);
  (void)registered;
}

int CEventTypeSettings::ShownPattern(int stored) { return stored < 2 || stored > 7 ? 1 : stored; }
// The row must be 0 to 11; it indexes the table directly.
int CEventTypeSettings::DefaultPattern(int row) { return kDefaultPatterns[row]; }

void CEventTypeSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kPatternId, m_pattern);
  DDX_Control(pDX, kSpinId, m_spin);
  DDX_Control(pDX, kPreviewId, m_preview);
}

BOOL CEventTypeSettings::OnInitDialog() {
  // Must come first: it runs DoDataExchange, which attaches m_list, m_pattern, m_spin and
  // m_preview to their windows. The calls below need them attached.
  CDialog::OnInitDialog();
  SetControlTexts();
  // Stays hidden until a row with colours of its own is selected.
  GetDlgItem(kColoursId)->ShowWindow(SW_HIDE);
  SetUpPreview();
  PrepareList(m_list);
  m_list.InsertColumn(0, LoadLangString(2039), LVCFMT_LEFT, 251);
  m_list.InsertColumn(1, LoadLangString(2392), LVCFMT_LEFT, 190);
  m_list.InsertColumn(2, LoadLangString(2393), LVCFMT_LEFT, 115);
  for (int row = 0; row < kRows; ++row) {
    // The row has to exist before ShowRow can fill its other columns and item data.
    m_list.InsertItem(row, LoadLangString(kTypeTexts[row]));
    ShowRow(row, GlobalOptions.EventStyle[row], GlobalOptions.EventThickness[row]);
  }
  // Added in pattern order to an unsorted combo box, so the index is always the pattern minus 1.
  // The handlers convert with +1 and -1 on that basis.
  for (int text : kPatternTexts) m_pattern.AddString(LoadLangString(text));
  EnableRowControls(false);
  m_spin.SetRange(kMinWidth, kMaxWidth);
  m_spin.SetPos(kMinWidth);
  m_nWidth = kMinWidth;
  return TRUE;
}

void CEventTypeSettings::SetControlTexts() {
  SetWindowText(LoadLangString(2391));
  SetDialogTexts(*this, {{kPatternLabelId, 2392}, {kWidthLabelId, 2393}, {kStoreId, 1012},
                                       {kDefaultsId, 2344},     {kColoursId, 2566},    {IDOK, 1002},
                                       {IDCANCEL, 1003}});
}

// One series of two points on a level line, no symbols, no axes: only the
// line's pattern and width show.
void CEventTypeSettings::SetUpPreview() {
  charts::Chart2D* chart = m_preview.GetChart();
  if (!chart) return;
  charts::ChartData& data = chart->Data(1);
  data.SetSeriesCount(1);
  data.SetPoints(1, 2);
  data.SetX(1, 1, 0.0);
  data.SetY(1, 1, 1.0);
  data.SetX(1, 2, 2.0);
  data.SetY(1, 2, 1.0);
  charts::SeriesStyle& style = chart->EditStyle(1, 1);
  style.pattern = charts::LinePattern::None;
  style.color = RGB(0, 0, 0);
  style.symbol = charts::SymbolShape::None;
  // With both axes running from 0 to 2, the line from x 0 to 2 at y 1 crosses the full width at
  // mid height.
  for (charts::AxisId id : {charts::AxisId::X, charts::AxisId::Y}) {
    charts::ChartAxis& axis = chart->EditAxis(id);
    axis.minimum = 0.0;
    axis.maximum = 2.0;
    axis.shown = false;
  }
}

void CEventTypeSettings::ShowPreview(int pattern, int width) {
  charts::Chart2D* chart = m_preview.GetChart();
  if (!chart) return;
  charts::SeriesStyle& style = chart->EditStyle(1, 1);
  // The cast relies on the chart's enumerators having the same numbers as the stored patterns.
  style.pattern = static_cast<charts::LinePattern>(pattern);
  style.lineWidth = width;
}

void CEventTypeSettings::ShowRow(int row, int pattern, int width) {
  m_list.SetItemText(row, 1, PatternName(pattern));
  m_list.SetItemText(row, 2, WidthText(width));
  // Column 1 may show a substitute name, so the number itself is kept here. A stored 9 is
  // displayed as pattern 1, yet OnOK still reads 9.
  m_list.SetItemData(row, DWORD_PTR(pattern));
}

void CEventTypeSettings::EnableRowControls(bool enable) {
  // The colours button is left out because it depends on the row as well; OnItemChanged handles
  // it.
  for (int id : {kSpinId, kWidthId, kPatternId, kStoreId, kDefaultsId}) GetDlgItem(id)->EnableWindow(enable);
}

void CEventTypeSettings::OnItemChanged(NMHDR* notify, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
  *result = 0;
  // A notice whose old and new states are both zero, or whose new state is something other than
  // selection, matches neither branch and leaves the controls alone.
  if (change->uNewState & LVIS_SELECTED) {
    const std::vector<int> rows = SelectedRows(m_list);
    if (rows.empty()) return;
    m_nSelectedRow = rows.front();
    GetDlgItem(kColoursId)->ShowWindow(HasColours(m_nSelectedRow) ? SW_SHOW : SW_HIDE);
    const int pattern = ShownPattern(int(m_list.GetItemData(m_nSelectedRow)));
    // Only the controls get the limited value: a cell with 25 sets the spin to 10 while the cell
    // keeps 25 until Store or Restore Defaults replaces it.
    const int width = std::clamp(CellInteger(m_list.GetItemText(m_nSelectedRow, 2)), kMinWidth, kMaxWidth);
    m_nWidth = width;
    // Setting the combo box or spin from code sends no change notice, so m_nWidth and the preview
    // are updated explicitly.
    m_pattern.SetCurSel(pattern - 1);
    ShowPreview(pattern, width);
    m_spin.SetPos(width);
    EnableRowControls(true);
    GetDlgItem(kColoursId)->EnableWindow(TRUE);
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    EnableRowControls(false);
    GetDlgItem(kColoursId)->EnableWindow(FALSE);
    // The button handlers test for this value and do nothing while no row is selected.
    m_nSelectedRow = -1;
    // Pattern None removes the line from the preview; the width does not matter then.
    ShowPreview(int(charts::LinePattern::None), m_nWidth);
  }
}

void CEventTypeSettings::OnPatternChosen() { ShowPreview(m_pattern.GetCurSel() + 1, m_nWidth); }

// The spin steps one width at a time whatever its step, and never leaves
// 1 to 10.
void CEventTypeSettings::OnSpinDelta(NMHDR* notify, LRESULT* result) {
  const auto* delta = reinterpret_cast<const NMUPDOWN*>(notify);
  const int step = delta->iDelta > 0 ? 1 : -1;
  // A nonzero result makes the control refuse the change. At width 10 a step up would give 11, so
  // both the spin and m_nWidth stay at 10.
  if (m_nWidth + step < kMinWidth || m_nWidth + step > kMaxWidth) {
    *result = 1;
    return;
  }
  // The notice arrives before the spin moves, so its position would still be the old one; the new
  // width is worked out here.
  m_nWidth += step;
  ShowPreview(m_pattern.GetCurSel() + 1, m_nWidth);
  *result = 0;
}

void CEventTypeSettings::OnStore() {
  if (m_nSelectedRow < 0) return;
  // Changes the list only; the options and the database follow in OnOK. Combo index 2 is stored as
  // pattern 3.
  ShowRow(m_nSelectedRow, m_pattern.GetCurSel() + 1, m_spin.GetPos());
  m_bModified = true;
}

void CEventTypeSettings::OnRestoreDefaults() {
  if (m_nSelectedRow < 0) return;
  const int pattern = DefaultPattern(m_nSelectedRow);
  // The default width is 1 for each row; only the pattern differs, for example 7 for row 0.
  ShowRow(m_nSelectedRow, pattern, kMinWidth);
  m_pattern.SetCurSel(pattern - 1);
  ShowPreview(pattern, kMinWidth);
  m_spin.SetPos(kMinWidth);
  m_nWidth = kMinWidth;
  m_bModified = true;
}

// Colours are stored as soon as the colour dialog is confirmed, whatever
// becomes of this dialog.
void CEventTypeSettings::OnEventColours() {
  if (!HasColours(m_nSelectedRow)) return;
  // The colour dialog gets the row counted from 1, so row 6 is passed as 7.
  CSelectColors dialog(this, nullptr, m_nSelectedRow + 1);
  // Row 11 uses all four colour slots, rows 6 and 7 only the first. StoreColours reads the slots
  // back in this same order.
  if (m_nSelectedRow == 11)
    dialog.m_colors = {COLORREF(GlobalOptions.AColor), COLORREF(GlobalOptions.BColor), COLORREF(GlobalOptions.A2Color),
                       COLORREF(GlobalOptions.B2Color)};
  else
    dialog.m_colors = {COLORREF(m_nSelectedRow == 6 ? GlobalOptions.ONColor : GlobalOptions.OFFColor), 0, 0, 0};
  if (dialog.DoModal() != IDOK) return;
  m_bModified = true;
  StoreColours(m_nSelectedRow, dialog.m_colors);
}

void CEventTypeSettings::StoreColours(int row, const std::array<COLORREF, 4>& colors) {
  CRecSettings settings(&Program().m_dbClients);
  // Returning here leaves the options untouched too, as they are assigned only once the row is
  // open.
  if (!CADORecordset::OpenTableChecked(&settings, false)) return;
  try {
    settings.Edit();
    if (row == 6) {
      GlobalOptions.ONColor = settings.ONColor = int32_t(colors[0]);
    } else if (row == 7) {
      GlobalOptions.OFFColor = settings.OFFColor = int32_t(colors[0]);
    } else {
      // Stands for row 11, the only other row HasColours lets through.
      GlobalOptions.AColor = settings.AColor = int32_t(colors[0]);
      GlobalOptions.BColor = settings.BColor = int32_t(colors[1]);
      GlobalOptions.A2Color = settings.A2Color = int32_t(colors[2]);
      GlobalOptions.B2Color = settings.B2Color = int32_t(colors[3]);
    }
    settings.Update();
    settings.Close();
  } catch (CADOException* e) {
    // The exception is caught by pointer, so the handler has to free it.
    e->Delete();
  }
}

// Stored numbers go back as the list holds them, also patterns outside 2
// to 7 and widths outside 1 to 10 of rows the user did not change.
void CEventTypeSettings::OnOK() {
  if (!m_bModified) {
    EndDialog(IDOK);
    return;
  }
  try {
    CRecSettings row(&Program().m_dbClients);
    row.Open(CADORecordset::openTable, _T("[Settings]"), false);
    // The options are filled first because the call that fills the row is given no values from
    // here. Opening the row before this loop means a failed open changes no option.
    for (int i = 0; i < kRows; ++i) {
      GlobalOptions.EventStyle[i] = int16_t(m_list.GetItemData(i));
      GlobalOptions.EventThickness[i] = int16_t(CellInteger(m_list.GetItemText(i, 2)));
    }
    row.Edit();
    PutEventStylesIntoSettingsRow(row);
    row.Update();
    row.Close();
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("csdb.qzr"));
    // The dialog stays open with its list intact, so the user can press OK again or cancel.
    return;
  }
  EndDialog(IDOK);
}

// While the list scrolls, whatever of the dialog already waits to be
// painted is painted at once; nothing more is drawn anew.
void CEventTypeSettings::OnVScroll(UINT, UINT, CScrollBar*) { UpdateWindow(); }
