/*
 * Lists trends with their colours and stores a newly chosen colour at once. OnInitDialog opens the
 * data files for one of two modes, and the fill methods put each record's colour into the item
 * data of its row. Selecting a row copies its key and colour into the members, from which the
 * chooser starts and the store methods find the record again. The recordsets belong to Program()
 * and must stay open from the filling until OnCloseButton, because storing searches them again.
 */
#include "review/CTrendGraphColor.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TextNumbers.h"
#include "db/ProgramObjects.h"
#include "mfc/CColorDialog.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kTrendGraphColorHelpContext = 66;
constexpr int kTextNoTrends = 399;
constexpr int kTextNoTrendStatistics = 579;

// The texts are left empty because OnInitDialog fills them in from the language texts. The colour
// button starts disabled and is enabled only while a row is selected.
void RegisterTrendGraphColorTemplate() {
  using win32::DialogItemTemplate;
  // LVS_SHOWSELALWAYS keeps the selected row marked when the focus moves to the colour button, so
  // the user still sees which trend the colour is for.
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                          LVS_NOSORTHEADER;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 231;
  dialog.items = {
      DialogItemTemplate{CTrendGraphColor::kListId, WC_LISTVIEW, u"", kList, 0, 7, 7, 286, 165},
      DialogItemTemplate{CTrendGraphColor::kColourId, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_DISABLED | BS_PUSHBUTTON | BS_MULTILINE, 0, 30, 179, 70, 20},
      DialogItemTemplate{CTrendGraphColor::kSwatchId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 200, 179, 70, 20},
      DialogItemTemplate{CTrendGraphColor::kCloseId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 100,
                         210, 100, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CTrendGraphColor::IDD), std::move(dialog));
}

// The neutral swatch colour for when no row is selected: the swatch then blends into the dialog.
COLORREF ButtonFace() { return GetSysColor(COLOR_BTNFACE); }

}  // namespace

BEGIN_MESSAGE_MAP(CTrendGraphColor, CReviewListDialog)
  ON_BN_CLICKED(CTrendGraphColor::kColourId, &CTrendGraphColor::OnChooseColor)
  ON_BN_CLICKED(CTrendGraphColor::kCloseId, &CTrendGraphColor::OnCloseButton)
  ON_NOTIFY(LVN_ITEMCHANGED, CTrendGraphColor::kListId, &CTrendGraphColor::OnItemChangedList)
  ON_NOTIFY(NM_DBLCLK, CTrendGraphColor::kListId, &CTrendGraphColor::OnDblClkList)
  ON_WM_CTLCOLOR()
  ON_WM_VSCROLL()
END_MESSAGE_MAP()

CTrendGraphColor::CTrendGraphColor(CWnd* parent, bool openDisplay)
    : CReviewListDialog(IDD, parent, kTrendGraphColorHelpContext), m_bOpenDisplay(openDisplay) {
  // A static local is initialised once, so the template is registered by the first dialog
  // constructed and not again. The comma expression supplies the value true after the void call.
  // The registration has to precede the creation of the window, which looks the template up by
  // IDD.
  static const bool registered = (RegisterTrendGraphColorTemplate(), true);
  (void)registered;
  m_swatchBrush.CreateSolidBrush(RGB(255, 255, 255));
}

void CTrendGraphColor::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kColourId, m_colourButton);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CTrendGraphColor::OnInitDialog() {
  // Runs DoDataExchange, which attaches m_list and m_colourButton to their windows. The list calls
  // below need that attachment, so this stays first.
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(404));
  SetDlgItemText(kColourId, LoadLangString(405));
  SetDlgItemText(kCloseId, LoadLangString(1004));
  ShowColour(ButtonFace());
  PrepareList(m_list);
  // OnItemChangedList reads the channel back from column 0 and the item index from column 2, so a
  // change of column order must be made there too.
  if (m_bOpenDisplay) {
    m_list.InsertColumn(0, LoadLangString(349), LVCFMT_LEFT, 60);
    m_list.InsertColumn(1, LoadLangString(401), LVCFMT_LEFT, 305);
    m_list.InsertColumn(2, LoadLangString(1099), LVCFMT_LEFT, 40);
    if (!OpenOpenDisplayFiles()) {
      // Ending the dialog here closes it before it is shown. The return is still needed, since
      // EndDialog does not leave the method and the list would be filled from files that did not
      // open.
      EndDialog(IDCANCEL);
      return TRUE;
    }
    FillOpenDisplayList();
  } else {
    // Wide enough for the trend id's heading in full ("Id. de tendencia");
    // the description gives up what that takes.
    m_list.InsertColumn(0, LoadLangString(519), LVCFMT_LEFT, 90);
    m_list.InsertColumn(1, LoadLangString(401), LVCFMT_LEFT, 315);
    const CString script = Program().m_strCurrentScriptFile;
    if (!OpenDataFile(Program().m_dbTrendColourScript, g_strDataRoot + _T("\\Scripts\\") + script)) {
      ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + script, MB_OK | MB_ICONWARNING);
      EndDialog(IDCANCEL);
      return TRUE;
    }
    FillTrendList();
  }
  LoadChooserCustomColors();
  return TRUE;
}

// Reports the file that would not open itself, so the caller only has to end the dialog.
bool CTrendGraphColor::OpenOpenDisplayFiles() {
  ProgramObjects& program = Program();
  const CString setName = program.m_strCurrentChannelSetFile;
  if (!OpenDataFile(program.m_dbTrendColourChannelSet, g_strDataRoot + _T("\\Channels\\") + setName)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + setName, MB_OK | MB_ICONWARNING);
    return false;
  }
  if (!OpenDataFile(program.m_dbTrendColourSettings, g_strDataRoot + _T("\\SettingsTemp.dat"))) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + _T("SettingsTemp.dat"), MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

// Joins two files: the statistics come from the settings, while the colours that take precedence
// come from the channel set. All three recordsets are left open for StoreOpenDisplayColour.
void CTrendGraphColor::FillOpenDisplayList() {
  ProgramObjects& program = Program();
  CRecODStatistics& statistics = program.m_recTrendColourODStatistics;
  try {
    statistics.Open(CADORecordset::openQuery,
                    _T("SELECT * FROM ODStatistics WHERE Review = TRUE ORDER BY VirtualChannelNumber, ItemIndex ASC"),
                    false);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return;
  }
  CRecVirtChan& channels = program.m_recTrendColourVirtChan;
  CRecArrayItemColors& items = program.m_recTrendColourArrayItemColors;
  if (!CADORecordset::OpenTableChecked(&channels, false) || !CADORecordset::OpenTableChecked(&items, false)) return;
  // With no statistic marked for review the dialog stays open with an empty list. The colour
  // button then remains disabled, as nothing can be selected.
  if (statistics.IsEOF()) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoTrendStatistics), MB_OK | MB_ICONWARNING);
    return;
  }
  try {
    for (; !statistics.IsEOF(); statistics.MoveNext()) {
      // The label counts virtual channels from 1: channel 107 is shown as "V 7". OnItemChangedList
      // reverses this, so the two-character prefix and the offset of 100 must match there.
      const int row =
          m_list.InsertItem(m_list.GetItemCount(), _T("V ") + FormatNumber(statistics.VirtualChannelNumber - 100));
      m_list.SetItemText(row, 1, statistics.ChannelDescription);
      CString criteria;
      // Zero stands for "the channel set names no colour"; the statistic then keeps its own.
      int setColour = 0;
      // A statistic with an algorithm has its colour per array item and shows the item index. One
      // without takes the colour of the whole channel and leaves column 2 empty, which is later
      // read as item 0.
      if (statistics.AlgorithmID != 0) {
        m_list.SetItemText(row, 2, FormatNumber(statistics.ItemIndex));
        criteria.Format(_T("VChannelNumber = %d AND ItemIndex = %d"), statistics.VirtualChannelNumber,
                        statistics.ItemIndex);
        if (items.Find(criteria)) setColour = items.TrendColor;
      } else {
        criteria.Format(_T("VChannelNumber = %d"), statistics.VirtualChannelNumber);
        if (channels.Find(criteria)) setColour = channels.TrendColor;
      }
      // The channel set's colour, when it has one, is the statistic's.
      if (setColour != 0) {
        // The colour is written back into the statistics row, so merely opening the dialog can
        // change the settings data.
        statistics.TrendColor = setColour;
        statistics.Update();
      }
      // Set after the colour from the channel set has been taken over, so the row carries the
      // colour that applies.
      m_list.SetItemData(row, static_cast<DWORD_PTR>(statistics.TrendColor));
    }
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
  }
}

// The query uses m_nReportID, so the caller must set it before the dialog is run; otherwise report
// 0 is looked up.
void CTrendGraphColor::FillTrendList() {
  CRecTrends& trends = Program().m_recTrendColourTrends;
  try {
    trends.Open(CADORecordset::openQuery,
                _T("SELECT * FROM Trends WHERE ReportID = ") + FormatNumber(m_nReportID) +
                    _T(" ORDER BY VChannelNumber, ItemIndex ASC"),
                false);
  } catch (CADOException* e) {
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentScriptFile);
    return;
  }
  if (trends.IsEOF()) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextNoTrends), MB_OK | MB_ICONWARNING);
    return;
  }
  for (; !trends.IsEOF(); trends.MoveNext()) {
    // The trend id in column 0 is the key by which StoreTrendColour finds the record, not just a
    // label.
    const int row = m_list.InsertItem(m_list.GetItemCount(), FormatNumber(trends.TrendID));
    m_list.SetItemText(row, 1, trends.VChannelDescription);
    m_list.SetItemData(row, static_cast<DWORD_PTR>(trends.TrendColor));
  }
}

// Only records the colour and asks for a repaint. The painting itself happens in OnCtlColor, which
// reads m_currentColour, so the member is set before the swatch is invalidated.
void CTrendGraphColor::ShowColour(COLORREF colour) {
  m_currentColour = colour;
  if (CWnd* swatch = GetDlgItem(kSwatchId)) swatch->Invalidate(TRUE);
}

void CTrendGraphColor::OnItemChangedList(NMHDR* notify, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
  // Moving the selection sends separate notifications for the row left and the row entered. The
  // new state is tested first; changes that do not concern the selection, such as focus alone,
  // fall through both branches.
  if (change->uNewState & LVIS_SELECTED) {
    const int row = change->iItem;
    if (m_bOpenDisplay) {
      // Undoes the label: "V 7" without its first two characters is 7, plus 100 gives channel 107.
      m_selectedKey = _ttoi(m_list.GetItemText(row, 0).Mid(2).GetString()) + 100;
      const CString item = m_list.GetItemText(row, 2);
      m_selectedItem = item.IsEmpty() ? 0 : _ttoi(item.GetString());
    } else {
      m_selectedKey = _ttoi(m_list.GetItemText(row, 0).GetString());
    }
    ShowColour(static_cast<COLORREF>(m_list.GetItemData(row)));
    m_colourButton.EnableWindow(TRUE);
  } else if (change->uOldState & LVIS_SELECTED) {
    // Deselected (the focus may stay on the item).
    m_colourButton.EnableWindow(FALSE);
    ShowColour(ButtonFace());
  }
}

void CTrendGraphColor::OnVScroll(UINT, UINT, CScrollBar*) { RepaintList(m_list); }

void CTrendGraphColor::OnDblClkList(NMHDR*, LRESULT* result) {
  *result = 0;
  // A double click on the empty part of the list also arrives here, so a selected row is required.
  if (m_list.GetFirstSelectedItemPosition() != nullptr) OnChooseColor();
}

void CTrendGraphColor::OnChooseColor() {
  POSITION selected = m_list.GetFirstSelectedItemPosition();
  if (selected == nullptr) return;
  const int row = m_list.GetNextSelectedItem(selected);
  // CC_RGBINIT makes the chooser open on the colour the swatch shows.
  CColorDialog chooser(m_currentColour, CC_RGBINIT, this);
  // The chooser works directly on the shared array, so custom colours defined here are there at
  // the next opening and when SaveCustomColors runs.
  chooser.m_cc.lpCustColors = g_CustomColors;
  if (chooser.DoModal() != IDOK) return;
  const COLORREF colour = chooser.GetColor();
  ShowColour(colour);
  try {
    if (m_bOpenDisplay) StoreOpenDisplayColour(colour);
    else StoreTrendColour(colour);
  } catch (CADOException* e) {
    // The colour stays shown; the file that refused it is named.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, m_bOpenDisplay ? CString(_T("Settings.dat")) : Program().m_strCurrentScriptFile);
    return;
  }
  // Reached only when storing threw no exception. After a failure the row keeps its old colour,
  // which returns to the swatch when the row is selected again.
  m_list.SetItemData(row, colour);
}

// Writes the colour twice: into the statistic and into the channel set. The second write matters
// because FillOpenDisplayList lets a nonzero channel-set colour replace the statistic's.
void CTrendGraphColor::StoreOpenDisplayColour(COLORREF colour) {
  ProgramObjects& program = Program();
  CRecODStatistics& statistics = program.m_recTrendColourODStatistics;
  CString criteria;
  criteria.Format(_T("VirtualChannelNumber = %d AND ItemIndex = %d"), m_selectedKey, m_selectedItem);
  // Stays 0 when the statistic is not found, and the colour then goes to the virtual channel.
  int algorithm = 0;
  if (statistics.IsOpen() && statistics.Find(criteria)) {
    algorithm = statistics.AlgorithmID;
    statistics.TrendColor = static_cast<int>(colour);
    statistics.Update();
  }
  if (algorithm != 0) {
    CRecArrayItemColors& items = program.m_recTrendColourArrayItemColors;
    criteria.Format(_T("VChannelNumber = %d AND ItemIndex = %d"), m_selectedKey, m_selectedItem);
    // An array item may have no colour row yet, so one is added. The keys are set below in either
    // case: they identify a new row and leave an existing one the same.
    if (!items.Find(criteria)) items.AddNew();
    items.VChannelNumber = static_cast<short>(m_selectedKey);
    items.ItemIndex = static_cast<short>(m_selectedItem);
    items.TrendColor = static_cast<int>(colour);
    items.Update();
    return;
  }
  CRecVirtChan& channels = program.m_recTrendColourVirtChan;
  criteria.Format(_T("VChannelNumber = %d"), m_selectedKey);
  // Unlike the item colours, a missing channel row is not created.
  if (channels.Find(criteria)) {
    channels.TrendColor = static_cast<int>(colour);
    channels.Update();
  }
}

void CTrendGraphColor::StoreTrendColour(COLORREF colour) {
  CRecTrends& trends = Program().m_recTrendColourTrends;
  if (!trends.IsOpen() || !trends.Find(_T("TrendID = ") + FormatNumber(m_selectedKey))) return;
  trends.TrendColor = static_cast<int>(colour);
  trends.Update();
}

HBRUSH CTrendGraphColor::OnCtlColor(CDC* dc, CWnd* window, UINT kind) {
  const HBRUSH base = CDialog::OnCtlColor(dc, window, kind);
  if (window == nullptr || window->GetDlgCtrlID() != kSwatchId) return base;
  // The old brush must be released first, because a CBrush can hold only one handle. The new one
  // is a member since Windows paints with it after this handler has returned.
  m_swatchBrush.DeleteObject();
  m_swatchBrush.CreateSolidBrush(m_currentColour);
  return static_cast<HBRUSH>(m_swatchBrush.GetSafeHandle());
}

void CTrendGraphColor::OnCloseButton() {
  m_swatchBrush.DeleteObject();
  ProgramObjects& program = Program();
  if (m_bOpenDisplay) {
    // The recordsets are closed before the databases they were opened on. Each is tested first,
    // because filling the list may have stopped before all of them were open.
    for (CADORecordset* recordset : std::initializer_list<CADORecordset*>{
             &program.m_recTrendColourODStatistics, &program.m_recTrendColourVirtChan,
             &program.m_recTrendColourArrayItemColors})
      if (recordset->IsOpen()) recordset->Close();
    program.m_dbTrendColourSettings.Close();
    program.m_dbTrendColourChannelSet.Close();
  } else {
    if (program.m_recTrendColourTrends.IsOpen()) program.m_recTrendColourTrends.Close();
    program.m_dbTrendColourScript.Close();
  }
  SaveCustomColors();
  EndDialog(IDOK);
}
