/*
 * Fills a two-column report list with the numbered elements of an array channel and hands the
 * chosen row indices back in Items. OnInitDialog sets up the texts and the selection style, then
 * counts, fills and preselects in that order; a failed count ends the dialog as cancelled. The
 * rest relies on list row n being element n, so rows are added in ascending order and the header
 * cannot sort them. The selection lives in the list control while the dialog runs, and OnOK copies
 * it into Items only after its checks pass.
 */
#include "dialogs/CSelectArrayItem.h"

#include "datafiles/ChannelLabels.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "db/SettingsRecords.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kLookUpAlgorithm = 96;
constexpr int kArrayItemMultiBandAlgorithm = 82;
constexpr int kTextSeveralItems = 1425;
constexpr int kTextChooseItems = 1426;
constexpr int kTextAtMostFour = 1427;
constexpr int kTextOneItem = 1117;

void RegisterSelectArrayItemTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 240;
  dialog.cy = 190;
  dialog.items = {
      DialogItemTemplate{CSelectArrayItem::kInstructionId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 226, 10},
      DialogItemTemplate{CSelectArrayItem::kListId, u"SysListView32", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 7,
                         20, 226, 144},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 118, 170, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 178, 170, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectArrayItem::IDD), std::move(dialog));
}

}  // namespace

// A selection change and a double-click both arrive as notifications from the list; the first
// enforces the limit of four, the second serves as a shortcut for OK.
BEGIN_MESSAGE_MAP(CSelectArrayItem, CDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectArrayItem::kListId, &CSelectArrayItem::OnItemchangedItemList)
  ON_NOTIFY(NM_DBLCLK, CSelectArrayItem::kListId, &CSelectArrayItem::OnDblclkItemList)
  ON_MESSAGE(WM_HELP, &CSelectArrayItem::OnHelpRequest)
END_MESSAGE_MAP()

CSelectArrayItem::CSelectArrayItem(CWnd* parent, int algorithm, int severalItems)
    : CDialog(IDD, parent), m_algorithm(BYTE(algorithm)), m_severalItems(severalItems != 0) {
  // The function-local static makes the registration run once, at the first construction, so the
  // template exists before DoModal can ask for it.
  static const bool registered = (RegisterSelectArrayItemTemplate(), true);
  (void)registered;
}

void CSelectArrayItem::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CSelectArrayItem::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(1098));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  m_list.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_list.InsertColumn(0, LoadLangString(1099), LVCFMT_LEFT, 61);
  m_list.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, 270);
  // In the several-items mode the loaded text is a format string that must take one integer, the
  // axis number. Otherwise LVS_SINGLESEL is added before any row is selected, so the list itself
  // keeps the choice to one.
  if (m_severalItems) {
    CString instruction;
    instruction.Format(LoadLangString(kTextSeveralItems).GetString(), AxisNumber);
    SetDlgItemText(kInstructionId, instruction);
  } else {
    m_list.ModifyStyle(0, LVS_SINGLESEL);
    SetDlgItemText(kInstructionId, LoadLangString(kTextOneItem));
  }
  // Counting has to come first because it may also replace m_algorithm, which FillItemList uses
  // for the names.
  if (!CountItems()) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  FillItemList();
  Preselect();
  return TRUE;
}

// A multi-band channel has as many items as bands in the running
// session's settings; any other algorithm has a fixed count.
bool CSelectArrayItem::CountItems() {
  // Algorithm 96 takes on the algorithm of its input from here on. With InputAlgorithm 82,
  // m_algorithm becomes 82 and the multi-band branch below runs.
  if (m_algorithm == kLookUpAlgorithm) m_algorithm = BYTE(InputAlgorithm & 0xFF);
  if (m_algorithm != kArrayItemMultiBandAlgorithm) {
    m_itemCount = GetArrayItemCount(m_algorithm);
    return true;
  }
  // Declared before the record set that points to it, so it is destroyed after it.
  CADODatabase settings;
  if (!OpenDataFile(settings, DialogWorkingCopyPath())) {
    WarnFileNotOpened(m_hWnd, _T("SettingsTemp.dat"));
    return false;
  }
  CRecVCSettings row(&settings);
  CString sql;
  sql.Format(_T("SELECT * FROM VCSettings WHERE VChannelNumber = %d"), Channel);
  if (!OpenRecordQuery(row, sql, true)) {
    ReportOutdatedDataFile(m_hWnd, _T("Settings.dat"));
    return false;
  }
  // The number of bands is read from AveragingFactor. Without a row for the channel the count is 0
  // and the list stays empty.
  m_itemCount = row.GetRecordCount() > 0 ? row.AveragingFactor : 0;
  return true;
}

void CSelectArrayItem::FillItemList() {
  // The z-score names do not depend on a channel.
  const bool zScore = m_algorithm == 57;
  // The number shown starts at 1 while the index starts at 0: element 0 appears as "1" in row 0.
  for (int item = 0; item < m_itemCount; ++item) {
    CString number;
    number.Format(_T("%d"), item + 1);
    const int row = m_list.InsertItem(item, number);
    m_list.SetItemText(row, 1,
                       GetArrayItemName(m_algorithm, item, false, zScore ? 0 : Channel,
                                        zScore ? CString() : ChannelSetName));
  }
}

// Entries of -1 are skipped. In the one-item mode only Items[0] counts, whatever the other entries
// hold.
void CSelectArrayItem::Preselect() {
  const int count = m_severalItems ? kMaxItems : 1;
  for (int i = 0; i < count; ++i) {
    if (Items[size_t(i)] < 0) continue;
    m_list.SetItemState(Items[size_t(i)], LVIS_SELECTED, LVIS_SELECTED);
    m_list.EnsureVisible(Items[size_t(i)], FALSE);
  }
}

// A fifth item chosen for an axis is taken back at once.
void CSelectArrayItem::OnItemchangedItemList(NMHDR* notice, LRESULT* result) {
  *result = 0;
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notice);
  // Only a change from unselected to selected counts. With four rows selected, a fifth raises the
  // count to 5, the warning appears and that row is cleared again; the notification caused by the
  // clearing has no LVIS_SELECTED in its new state and so ends here.
  const bool selectedNow = (change->uNewState & LVIS_SELECTED) && !(change->uOldState & LVIS_SELECTED);
  if (!m_severalItems || !selectedNow || m_list.GetSelectedCount() <= UINT(kMaxItems)) return;
  ShowWarningMessageId(m_hWnd, kTextAtMostFour);
  m_list.SetItemState(change->iItem, 0, LVIS_SELECTED);
}

void CSelectArrayItem::OnDblclkItemList(NMHDR*, LRESULT* result) {
  *result = 0;
  // With several items a double-click must not close the dialog, since more rows may still be
  // wanted.
  if (!m_severalItems) OnOK();
}

void CSelectArrayItem::OnOK() {
  if (m_list.GetSelectedCount() == 0) {
    if (ChoiceMode == kEmptyAllowed) {
      Items.fill(-1);
      EndDialog(IDOK);
      return;
    }
    ShowWarningMessageId(m_hWnd, kTextChooseItems);
    return;
  }
  if (m_severalItems && m_list.GetSelectedCount() > UINT(kMaxItems)) {
    ShowWarningMessageId(m_hWnd, kTextAtMostFour);
    return;
  }
  // Items is cleared only now, so a refused OK leaves the earlier choice untouched.
  Items.fill(-1);
  size_t next = 0;
  // The search starts before row 0 and moves down, so the items come out in list order, not in the
  // order of clicking: rows 6 and then 2 give {2, 6, -1, -1}.
  for (int item = -1; (item = m_list.GetNextItem(item, LVNI_SELECTED)) >= 0 && next < Items.size();) {
    Items[next++] = item;
    if (!m_severalItems) break;
  }
  EndDialog(IDOK);
}

LRESULT CSelectArrayItem::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }
