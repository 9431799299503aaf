#include "reports/CSetPreDefinedLabels.h"

#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/TextNumbers.h"
#include "db/SettingsRecords.h"
#include "dialogs/DialogParts.h"
#include "dialogs/ListScrollRepaint.h"
#include "mfc/CDataExchange.h"
#include "reports/PreDefinedLabelsReport.h"
#include "datafiles/SessionEventStore.h"
#include "win32/DialogTemplate.h"
#include "win32/Locale.h"

namespace {

constexpr int kSegmentEvent = 9;
constexpr DWORD kHelpTopic = 25;
constexpr int kTextLabelsCaption = 357;
constexpr int kTextEditorPrompt = 255;
constexpr int kTextSelectionPrompt = 256;
constexpr int kTextReport = 1005;
constexpr int kTextSave = 1012;
constexpr int kTextShowLabels = 2362;
constexpr int kTextEmptyLabel = 2003;
constexpr int kTextLabelTaken = 2383;

void RegisterSetPreDefinedLabelsTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kList =
      WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 180;
  dialog.items = {
      DialogItemTemplate{CSetPreDefinedLabels::kPromptId, u"Static", u"", WS_VISIBLE, 0, 7, 7, 286, 24},
      DialogItemTemplate{CSetPreDefinedLabels::kShowLabelsId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 0,
                         7, 35, 286, 8},
      DialogItemTemplate{CSetPreDefinedLabels::kListId, WC_LISTVIEW, u"", kList, 0, 7, 48, 286, 75},
      DialogItemTemplate{CSetPreDefinedLabels::kLabelTextId, u"Edit", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 7, 128, 286, 14},
      DialogItemTemplate{CSetPreDefinedLabels::kSaveId, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 7, 153, 95, 20},
      DialogItemTemplate{CSetPreDefinedLabels::kReportId, u"Button", u"", kButton, 0, 102, 153, 96, 20},
      DialogItemTemplate{CSetPreDefinedLabels::kCloseId, u"Button", u"", kButton, 0, 198, 153, 95, 20},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSetPreDefinedLabels::IDD), std::move(dialog));
}

CString LabelCriteria(int code) {
  CString criteria;
  criteria.Format(u"LabelID = %d", code);
  return criteria;
}

int CompareTexts(const CString& a, const CString& b) {
  const int result = CompareString(LOCALE_USER_DEFAULT, NORM_IGNORECASE | SORT_STRINGSORT, a.GetString(), -1,
                                   b.GetString(), -1);
  return result == 0 ? 0 : result - CSTR_EQUAL;
}

// Sort data: the column and the direction.
LPARAM SortData(int column, bool ascending) { return LPARAM(column) | (ascending ? 0x100 : 0); }

int CALLBACK CompareLabelItems(LPARAM first, LPARAM second, LPARAM data) {
  const auto& a = *reinterpret_cast<const CSetPreDefinedLabels::TPredefinedLabel*>(first);
  const auto& b = *reinterpret_cast<const CSetPreDefinedLabels::TPredefinedLabel*>(second);
  const int result = (data & 0xFF) == 0 ? (a.code > b.code) - (a.code < b.code) : CompareTexts(a.text, b.text);
  return (data & 0x100) ? result : -result;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSetPreDefinedLabels, CDialog)
  ON_BN_CLICKED(CSetPreDefinedLabels::kSaveId, &CSetPreDefinedLabels::OnSave)
  ON_BN_CLICKED(CSetPreDefinedLabels::kCloseId, &CSetPreDefinedLabels::OnCloseButton)
  ON_BN_CLICKED(CSetPreDefinedLabels::kReportId, &CSetPreDefinedLabels::OnGenerateReport)
  ON_BN_CLICKED(CSetPreDefinedLabels::kShowLabelsId, &CSetPreDefinedLabels::OnShowPredefinedLabels)
  ON_NOTIFY(LVN_ITEMCHANGED, CSetPreDefinedLabels::kListId, &CSetPreDefinedLabels::OnItemChangedLabelList)
  ON_NOTIFY(LVN_COLUMNCLICK, CSetPreDefinedLabels::kListId, &CSetPreDefinedLabels::OnColumnClickLabelList)
  ON_NOTIFY(NM_CLICK, CSetPreDefinedLabels::kListId, &CSetPreDefinedLabels::OnClickLabelList)
  ON_NOTIFY(NM_DBLCLK, CSetPreDefinedLabels::kListId, &CSetPreDefinedLabels::OnClickLabelList)
  ON_EN_SETFOCUS(CSetPreDefinedLabels::kLabelTextId, &CSetPreDefinedLabels::OnSetFocusLabelText)
  ON_WM_SHOWWINDOW()
  ON_WM_VSCROLL()
  ON_MESSAGE(WM_HELP, &CSetPreDefinedLabels::OnHelpRequest)
END_MESSAGE_MAP()

CSetPreDefinedLabels::CSetPreDefinedLabels(CRecPreDefinedLabels* labels, bool editMode, CWnd* parent,
                                           bool uniqueLabel, int64_t eventTimeMs, int32_t& showList)
    : CDialog(IDD, parent),
      m_pLabels(labels),
      m_bEditMode(editMode),
      m_bUniqueLabel(uniqueLabel),
      m_eventTimeMs(eventTimeMs),
      m_showList(showList) {
  static const bool registered = (RegisterSetPreDefinedLabelsTemplate(), true);
  (void)registered;
}

void CSetPreDefinedLabels::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSaveId, m_btnSave);
  DDX_Control(pDX, kListId, m_listLabels);
  DDX_Control(pDX, kReportId, m_btnGenerateReport);
  DDX_Control(pDX, kShowLabelsId, m_chkShowLabels);
  DDX_Text(pDX, kLabelTextId, m_strLabelText);
  DDV_MaxChars(pDX, m_strLabelText, kLabelTextLimit);
}

BOOL CSetPreDefinedLabels::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextLabelsCaption));
  SetDlgItemText(kPromptId, LoadLangString(m_bEditMode ? kTextEditorPrompt : kTextSelectionPrompt));
  SetDlgItemText(kCloseId, LoadLangString(m_bEditMode ? kTextClose : kTextCancel));
  if (m_bEditMode) {
    m_chkShowLabels.ShowWindow(SW_HIDE);
  } else {
    m_chkShowLabels.SetWindowText(LoadLangString(kTextShowLabels));
    m_chkShowLabels.SetCheck(m_showList ? BST_CHECKED : BST_UNCHECKED);
    ShowListControls(m_showList != 0);
  }
  m_btnGenerateReport.SetWindowText(LoadLangString(kTextReport));
  m_btnSave.SetWindowText(LoadLangString(m_bEditMode ? kTextSave : kTextOk));
  m_btnSave.EnableWindow(!m_bEditMode);
  m_listLabels.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_listLabels.InsertColumn(0, LoadLangString(kTextKey), LVCFMT_LEFT, 63);
  m_listLabels.InsertColumn(1, LoadLangString(kTextLabel), LVCFMT_LEFT, 345);
  SubclassListForRepaint(m_listLabels, *this);
  FillLabelList();
  UpdateData(FALSE);
  return TRUE;
}

void CSetPreDefinedLabels::OnVScroll(UINT, UINT, CScrollBar*) { RepaintAtOnce(m_listLabels); }

LRESULT CSetPreDefinedLabels::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenHelpTopic(m_hWnd, request, kHelpTopic);
}

// One row per key, 0 to 9 then A to Z, with the stored label where there is
// one; rows of other keys in the table are not shown.
void CSetPreDefinedLabels::FillLabelList() {
  int row = 0;
  for (int code = '0'; code <= 'Z'; ++code) {
    if (code > '9' && code < 'A') continue;
    TPredefinedLabel& entry = m_labelTable[static_cast<size_t>(row)];
    m_listLabels.InsertItem(row, CString(static_cast<TCHAR>(code)));
    entry.code = code;
    entry.text.Empty();
    if (m_pLabels && m_pLabels->IsOpen() && m_pLabels->Find(LabelCriteria(code))) {
      entry.text = m_pLabels->LabelText;
      m_listLabels.SetItemText(row, 1, entry.text);
    }
    m_listLabels.SetItemData(row, reinterpret_cast<DWORD_PTR>(&entry));
    ++row;
  }
}

void CSetPreDefinedLabels::SortLabelList(int column) {
  if (column == m_nSortColumn) {
    m_bSortAscending = !m_bSortAscending;
  } else {
    m_nSortColumn = column;
    m_bSortAscending = true;
  }
  m_listLabels.SortItems(CompareLabelItems, SortData(m_nSortColumn, m_bSortAscending));
}

void CSetPreDefinedLabels::ShowListControls(bool show) {
  m_listLabels.ShowWindow(show ? SW_SHOW : SW_HIDE);
  m_btnGenerateReport.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

void CSetPreDefinedLabels::OnShowPredefinedLabels() {
  m_showList = m_showList ? 0 : 1;
  m_chkShowLabels.SetCheck(m_showList ? BST_CHECKED : BST_UNCHECKED);
  ShowListControls(m_showList != 0);
}

void CSetPreDefinedLabels::OnItemChangedLabelList(NMHDR* notify, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
  *result = 0;
  const bool selected = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
  const bool deselected = !(change->uNewState & LVIS_SELECTED) && (change->uOldState & LVIS_SELECTED);
  if (selected) {
    const int row = m_listLabels.GetNextItem(-1, LVNI_SELECTED);
    if (row < 0) return;
    m_nSelectedItem = row;
    m_strLabelText = m_listLabels.GetItemText(row, 1);
    m_btnSave.EnableWindow(TRUE);
    UpdateData(FALSE);
  } else if (deselected && ::GetFocus() != ::GetDlgItem(m_hWnd, kLabelTextId)) {
    m_nSelectedItem = -1;
    m_strLabelText.Empty();
    m_btnSave.EnableWindow(FALSE);
    UpdateData(FALSE);
  }
}

void CSetPreDefinedLabels::OnColumnClickLabelList(NMHDR* notify, LRESULT* result) {
  SortLabelList(reinterpret_cast<const NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

void CSetPreDefinedLabels::OnClickLabelList(NMHDR*, LRESULT* result) {
  GetDlgItem(kLabelTextId)->SetFocus();
  *result = 0;
}

// In selection mode the picked label is a starting point for typing: the
// row lets go of its selection so that the text stays as typed.
void CSetPreDefinedLabels::OnSetFocusLabelText() {
  if (m_bEditMode || m_nSelectedItem < 0) return;
  const int row = m_nSelectedItem;
  m_nSelectedItem = -1;
  m_listLabels.SetItemState(row, 0, LVIS_SELECTED);
}

void CSetPreDefinedLabels::OnShowWindow(BOOL show, UINT status) {
  CDialog::OnShowWindow(show, status);
  GetDlgItem(kLabelTextId)->SetFocus();
}

void CSetPreDefinedLabels::OnCloseButton() { EndDialog(IDCANCEL); }

void CSetPreDefinedLabels::OnSave() {
  UpdateData(TRUE);
  if (m_bEditMode) {
    StoreLabel();
    return;
  }
  if (m_strLabelText.IsEmpty()) {
    ShowInfoMessageId(m_hWnd, kTextEmptyLabel);
    return;
  }
  if (m_bUniqueLabel && IsLabelTaken()) {
    ShowInfoMessageId(m_hWnd, kTextLabelTaken);
    return;
  }
  EndDialog(IDOK);
}

// The key's row is made the first time it gets a label and kept from then
// on. A write the database refuses is told as an outdated data file, and
// the list keeps the text that is stored.
void CSetPreDefinedLabels::StoreLabel() {
  if (m_nSelectedItem < 0) return;
  auto* entry = reinterpret_cast<TPredefinedLabel*>(m_listLabels.GetItemData(m_nSelectedItem));
  if (!entry) return;
  if (m_pLabels && m_pLabels->IsOpen()) {
    try {
      if (m_pLabels->Find(LabelCriteria(entry->code))) {
        m_pLabels->Edit();
      } else {
        m_pLabels->AddNew();
        m_pLabels->LabelID = static_cast<short>(entry->code);
      }
      m_pLabels->LabelText = m_strLabelText;
      m_pLabels->Update();
    } catch (CADOException* error) {
      error->Delete();
      DropRefusedLabel();
      return;
    }
  }
  m_listLabels.SetItemText(m_nSelectedItem, 1, m_strLabelText);
  entry->text = m_strLabelText;
}

void CSetPreDefinedLabels::DropRefusedLabel() {
  try {
    m_pLabels->CancelUpdate();
  } catch (CADOException* error) {
    error->Delete();
  }
  ReportOutdatedDataFile(m_hWnd, m_pLabels->GetDatabaseFileName());
}

// Another event of the session already carries the text (in any case);
// the segment being labelled keeps its own.
bool CSetPreDefinedLabels::IsLabelTaken() const {
  SessionEventStoreLock lock;
  CPtrList& events = GetSessionEventList();
  for (POSITION position = events.GetHeadPosition(); position;) {
    const auto* event = static_cast<const TSessionEvent*>(events.GetNext(position));
    if (EventLabelText(event->label).CompareNoCase(m_strLabelText) != 0) continue;
    const bool labelledSegment =
        event->type == kSegmentEvent && static_cast<int64_t>(event->time * 1000) == m_eventTimeMs;
    if (!labelledSegment) return true;
  }
  return false;
}

void CSetPreDefinedLabels::OnGenerateReport() {
  std::vector<LabelsReportRow> rows;
  for (int row = 0; row < m_listLabels.GetItemCount(); ++row)
    rows.push_back(LabelsReportRow{m_listLabels.GetItemText(row, 0), m_listLabels.GetItemText(row, 1)});
  WritePreDefinedLabelsReport(rows, m_hWnd);
}
