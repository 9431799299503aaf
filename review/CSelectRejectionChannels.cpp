/*
 * Lets the user give channels a rejection rule, by condition and threshold for physical channels
 * or by condition and scope for virtual ones, and stores the rules with the automatic-rejection
 * flag. Opening the dialog reads the stored rules from a working copy, merges them with the
 * channels of the current channel set into two item vectors, one per rejection type, and shows one
 * vector at a time. List rows carry pointers into these vectors, so selecting, saving, deleting
 * and sorting work on the items in memory. No file is written before OK, which stores both vectors
 * whichever type is on view.
 */
#include "review/CSelectRejectionChannels.h"

#include <cmath>

#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/RecordLoops.h"
#include "datafiles/SessionFolders.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "db/ChannelSetRecords.h"
#include "db/ProgramObjects.h"
#include "db/SettingsRecords.h"
#include "dialogs/DialogParts.h"
#include "instruments/ReviewState.h"
#include "mfc/CDataExchange.h"
#include "review/StatisticsLists.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kSelectRejectionChannelsHelpContext = 62;
constexpr int kTextSet = 313;
constexpr int kTextChooseChannels = 467;
constexpr int kTextNoChannels = 473;
constexpr int kTextThresholdWanted = 938;
constexpr int kTextConfirmDelete = 2329;
constexpr int kTextNoneMarked = 471;
// Sensor types 4 and 5 are left out, so such a channel gets no item and a stored rule for it marks
// nothing in the list.
constexpr LPCTSTR kPhysicalQuery =
    _T("SELECT * FROM PhysicalChannels WHERE SensorType < 4 OR SensorType > 5 ORDER BY PChannelNumber ASC");
constexpr LPCTSTR kBooleanQuery =
    _T("SELECT * FROM VirtChanSett WHERE OutputType = 1 ORDER BY VirtualChannels.VChannelNumber ASC");

// DDX_Radio counts the buttons from the first radio up to the next control with WS_GROUP, so the
// order of the items and the place of that style decide the values exchanged. The list, the scope
// group's first radio and the threshold label each end the radio group before them. The threshold
// label and field lie over the scope group on purpose: only one of the two sets is shown for a
// rejection type.
void RegisterSelectRejectionChannelsTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kRadio = WS_VISIBLE | BS_AUTORADIOBUTTON;
  constexpr DWORD kFirstRadio = kRadio | WS_TABSTOP | WS_GROUP;
  constexpr DWORD kGroup = WS_VISIBLE | BS_GROUPBOX;
  win32::DialogTemplate dialog;
  dialog.cx = 400;
  dialog.cy = 300;
  dialog.items = {
      DialogItemTemplate{CSelectRejectionChannels::kTypeGroupId, u"Button", u"", kGroup, 0, 7, 4, 386, 28},
      DialogItemTemplate{CSelectRejectionChannels::kBooleanTypeId, u"Button", u"", kFirstRadio, 0, 15, 16, 150, 10},
      DialogItemTemplate{CSelectRejectionChannels::kStandardTypeId, u"Button", u"", kRadio, 0, 175, 16, 200, 10},
      DialogItemTemplate{CSelectRejectionChannels::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_GROUP | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 7, 38, 386,
                         130},
      DialogItemTemplate{CSelectRejectionChannels::kHintId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 7, 172, 386, 10},
      DialogItemTemplate{CSelectRejectionChannels::kConditionGroupId, u"Button", u"", kGroup, 0, 7, 186, 190, 42},
      DialogItemTemplate{CSelectRejectionChannels::kFirstConditionId, u"Button", u"", kFirstRadio, 0, 15, 198, 170, 10},
      DialogItemTemplate{CSelectRejectionChannels::kSecondConditionId, u"Button", u"", kRadio, 0, 15, 212, 170, 10},
      DialogItemTemplate{CSelectRejectionChannels::kScopeGroupId, u"Button", u"", kGroup, 0, 203, 186, 190, 42},
      DialogItemTemplate{CSelectRejectionChannels::kChannelScopeId, u"Button", u"", kFirstRadio, 0, 211, 198, 170, 10},
      DialogItemTemplate{CSelectRejectionChannels::kGlobalScopeId, u"Button", u"", kRadio, 0, 211, 212, 170, 10},
      DialogItemTemplate{CSelectRejectionChannels::kThresholdLabelId, u"Static", u"", WS_VISIBLE | SS_LEFT | WS_GROUP,
                         0, 203, 188, 190, 20},
      DialogItemTemplate{CSelectRejectionChannels::kThresholdId, u"Edit", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL, 0, 203, 210, 80, 13},
      DialogItemTemplate{CSelectRejectionChannels::kSaveId, u"Button", u"", kButton | WS_GROUP, 0, 7, 234, 90, 16},
      DialogItemTemplate{CSelectRejectionChannels::kDeleteId, u"Button", u"", kButton, 0, 103, 234, 90, 16},
      DialogItemTemplate{CSelectRejectionChannels::kEditSettingsId, u"Button", u"", kButton, 0, 203, 234, 190, 16},
      DialogItemTemplate{CSelectRejectionChannels::kAutoRejectionId, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTOCHECKBOX, 0, 7, 258, 386, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 271, 278, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 335, 278, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectRejectionChannels::IDD), std::move(dialog));
}

// Gives the first rule of the channel, or null when it has none. The pointer leads into the vector
// passed in and holds only while that vector is unchanged.
const TRejectionRow* FindRow(const std::vector<TRejectionRow>& rows, int channel) {
  for (const TRejectionRow& row : rows)
    if (row.channel == channel) return &row;
  return nullptr;
}

// Rounds for display only, for example 0.126 to "0.13"; the item keeps the value as it was.
CString Threshold2(float value) {
  CString text;
  text.Format(_T("%.2f"), double(value));
  return text;
}

// Sort data: the column, the direction and the type shown.
DWORD_PTR SortData(int column, bool ascending, int type) {
  // The column takes bits 0 to 7, the direction bit 8 and the type the bits from 16 up. Column 3,
  // ascending, with a type of 1 gives 3 + 256 + 65536 = 65795.
  return DWORD_PTR(column & 0xFF) | (DWORD_PTR(ascending ? 1 : 0) << 8) | (DWORD_PTR(type) << 16);
}

// A plain callback has no dialog to ask, so all it needs comes in the sort data. The type there
// must be the type of the rows in the list, because it decides which struct the two item pointers
// are cast to.
int CALLBACK CompareItems(LPARAM first, LPARAM second, LPARAM data) {
  const int column = int(data & 0xFF);
  const bool ascending = ((data >> 8) & 1) != 0;
  int result = 0;
  if ((data >> 16) == CSelectRejectionChannels::kStandardRejection) {
    const auto& a = *reinterpret_cast<const TRejectionPhysItem*>(first);
    const auto& b = *reinterpret_cast<const TRejectionPhysItem*>(second);
    switch (column) {
      // Compares the channel number and not the label shown, which as text would put "10A" before
      // "2A".
      case 0: result = Sign(a.channel, b.channel); break;
      case 1: result = a.description.CollateNoCase(b.description); break;
      case 2: result = Sign(a.condition, b.condition); break;
      case 3: result = Sign(a.threshold, b.threshold); break;
      default: result = Sign(a.marked, b.marked); break;
    }
  } else {
    const auto& a = *reinterpret_cast<const TRejectionBoolItem*>(first);
    const auto& b = *reinterpret_cast<const TRejectionBoolItem*>(second);
    switch (column) {
      case 0: result = Sign(a.channel, b.channel); break;
      case 1: result = a.description.CollateNoCase(b.description); break;
      case 2: result = Sign(a.condition, b.condition); break;
      case 3: result = Sign(a.scope, b.scope); break;
      // The last column compares the marks, so ascending order puts the entries without a rule
      // first.
      default: result = Sign(a.marked, b.marked); break;
    }
  }
  return ascending ? result : -result;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectRejectionChannels, CReviewListDialog)
  ON_BN_CLICKED(CSelectRejectionChannels::kSaveId, &CSelectRejectionChannels::OnSave)
  ON_BN_CLICKED(CSelectRejectionChannels::kDeleteId, &CSelectRejectionChannels::OnDelete)
  ON_BN_CLICKED(CSelectRejectionChannels::kBooleanTypeId, &CSelectRejectionChannels::OnBooleanRejection)
  ON_BN_CLICKED(CSelectRejectionChannels::kStandardTypeId, &CSelectRejectionChannels::OnStandardRejection)
  ON_BN_CLICKED(CSelectRejectionChannels::kEditSettingsId, &CSelectRejectionChannels::OnEditBoolChannelSettings)
  ON_NOTIFY(LVN_COLUMNCLICK, CSelectRejectionChannels::kListId, &CSelectRejectionChannels::OnColumnClick)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectRejectionChannels::kListId, &CSelectRejectionChannels::OnItemChanged)
END_MESSAGE_MAP()

CSelectRejectionChannels::CSelectRejectionChannels(CWnd* parent, int mode, ISessionWindow* session)
    : CReviewListDialog(IDD, parent, kSelectRejectionChannelsHelpContext), m_nMode(mode), m_pSession(session) {
  // The static is initialised at the first construction only, so the template is registered once,
  // and before a dialog that needs it can be opened.
  static const bool registered = (RegisterSelectRejectionChannelsTemplate(), true);
  (void)registered;
}

// The radio values are positions in their group: 0 is the first button and 1 the second. The
// threshold is only bound as a control here, and the automatic-rejection box is not exchanged at
// all; both are read and set directly where they are needed.
void CSelectRejectionChannels::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kThresholdId, m_threshold);
  DDX_Radio(pDX, kBooleanTypeId, m_nRejectionType);
  DDX_Radio(pDX, kFirstConditionId, m_nCondition);
  DDX_Radio(pDX, kChannelScopeId, m_nScope);
}

CString CSelectRejectionChannels::WorkingCopyPath() const {
  // Mode 0 edits the settings of a session, the other mode those of a favourite. Both work on a
  // temporary copy in the data root.
  return g_strDataRoot + (m_nMode == 0 ? _T("\\SettingsTemp.dat") : _T("\\PresetTemp.fvr"));
}

BOOL CSelectRejectionChannels::OnInitDialog() {
  // This must come first: it runs the data exchange that binds the list and threshold members to
  // their windows, and the calls below use them.
  CDialog::OnInitDialog();
  SetControlTexts();
  GetDlgItem(kEditSettingsId)->EnableWindow(FALSE);
  if (m_nMode == 1) GetDlgItem(kEditSettingsId)->ShowWindow(SW_HIDE);
  PrepareList(m_list);
  // Each pair is a text number and a width. The heading of the fourth column is only a start
  // value, since ShowRejectionType sets it again for the type shown.
  const std::pair<int, int> columns[] = {{349, 60}, {1025, 166}, {6069, 60}, {336, 45}, {2139, 45}};
  for (int i = 0; i < 5; ++i) m_list.InsertColumn(i, LoadLangString(columns[i].first), LVCFMT_LEFT, columns[i].second);
  CADODatabase file;
  if (!OpenDataFile(file, WorkingCopyPath())) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + WorkingCopyPath(), MB_OK | MB_ICONWARNING);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  std::vector<TRejectionRow> rows;
  if (!ReadRejectionRows(file, rows)) {
    EndDialog(IDCANCEL);
    return TRUE;
  }
  LoadChannelLists(rows);
  // The type of the last channel found among the entries (else of the
  // table's first row): a rule for a listed virtual channel opens the
  // Boolean view.
  int channel = rows.empty() ? 0 : rows.front().channel;
  // The virtual channels are gone through last, so a marked one wins over marked physical
  // channels. With marks on 3 and 102 the result is 102; with a mark on 3 alone it is 3.
  for (const TRejectionPhysItem& item : m_physItems)
    if (item.marked) channel = item.channel;
  for (const TRejectionBoolItem& item : m_boolItems)
    if (item.marked) channel = item.channel;
  // Virtual channels are numbered from 101 up, so 102 opens the Boolean view and 3 the standard
  // one. Without any stored rule the standard view opens.
  m_nRejectionType = !rows.empty() && channel > 100 ? kBooleanRejection : kStandardRejection;
  // Puts the chosen type into the radio buttons. Without it a later UpdateData(TRUE) would read
  // back the old button state in place of this choice.
  UpdateData(FALSE);
  ShowRejectionType();
  try {
    // A table without a row counts as flag off; the end-of-file test stands first so that no field
    // is read from a missing row.
    if (m_nMode == 0) {
      CRecSessionSettings settings(&file);
      settings.OpenTable(CADORecordset::openTable, true);
      m_nAutoRejection = !settings.IsEOF() && settings.AutoRejection;
    } else {
      CRecPresetInfo info(&file, true);
      info.OpenTable(CADORecordset::openTable, true);
      m_nAutoRejection = !info.IsEOF() && info.AutoRejection;
    }
  } catch (CADOException* e) {
    // MFC exceptions caught by pointer are released with Delete, here before the failure is
    // reported and the dialog ends.
    e->Delete();
    ReportOutdatedDataFile(m_hWnd, WorkingCopyPath());
    EndDialog(IDCANCEL);
    return TRUE;
  }
  CheckDlgButton(kAutoRejectionId, m_nAutoRejection ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CSelectRejectionChannels::SetControlTexts() {
  SetWindowText(LoadLangString(431));
  SetDialogTexts(*this, {{kTypeGroupId, 934}, {kBooleanTypeId, 932}, {kStandardTypeId, 2009},
                                       {kAutoRejectionId, 2066}, {kSaveId, 313}, {kDeleteId, 1230},
                                       {kEditSettingsId, 2452}, {IDOK, 1002}, {IDCANCEL, 1003},
                                       {kScopeGroupId, 2325}, {kChannelScopeId, 2326}, {kGlobalScopeId, 2327},
                                       {kThresholdLabelId, 937}});
  // Both buttons need a selected row; OnItemChanged enables them once there is one.
  GetDlgItem(kSaveId)->EnableWindow(FALSE);
  GetDlgItem(kDeleteId)->EnableWindow(FALSE);
}

void CSelectRejectionChannels::LoadChannelLists(const std::vector<TRejectionRow>& rows) {
  CADODatabase channelSet;
  // On failure both vectors stay empty and the dialog still opens, with the hint that there are no
  // channels.
  if (!OpenCurrentChannelSet(m_hWnd, channelSet)) return;
  CRecPhysChan physical(&channelSet);
  CRecVirtChanSett boolean(&channelSet);
  if (!OpenRecordQuery(physical, kPhysicalQuery, true) || !OpenRecordQuery(boolean, kBooleanQuery, true)) {
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentChannelSetFile);
    return;
  }
  // The vectors are filled completely before FillList takes the addresses of their elements.
  // Adding or removing items later would leave the rows with dangling pointers.
  m_physItems.clear();
  ForEachRow(physical, [&] {
    TRejectionPhysItem item;
    item.channel = physical.PChannelNumber;
    // Encoder number 1 with channel "A" is shown as "1A".
    item.label.Format(_T("%d%s"), int(physical.EncoderNumber), physical.EncoderChannel.GetString());
    item.description = physical.Description;
    item.bipolar = IsBipolarSensorType(physical.SensorType) ? 1 : 0;
    if (const TRejectionRow* row = FindRow(rows, item.channel)) {
      item.marked = 1;
      // A bipolar channel has no choice of condition: it is 1 whatever the file says, the same
      // value SavePhysicalRule gives it.
      item.condition = item.bipolar ? 1 : row->condition;
      item.threshold = row->threshold;
    }
    m_physItems.push_back(item);
    return true;
  });
  m_boolItems.clear();
  ForEachRow(boolean, [&] {
    TRejectionBoolItem item;
    item.channel = boolean.VirtualChannels_VChannelNumber;
    // Virtual channel 103 is shown as "V3".
    item.label.Format(_T("V%d"), item.channel - 100);
    item.description = boolean.Description;
    // Setting group 0 means there is nothing to edit, so the settings button stays disabled for
    // this channel.
    item.editable = boolean.SettingGroup != 0 ? 1 : 0;
    if (const TRejectionRow* row = FindRow(rows, item.channel)) {
      item.marked = 1;
      item.condition = row->condition;
      item.scope = row->scope;
    }
    m_boolItems.push_back(item);
    return true;
  });
}

void CSelectRejectionChannels::ShowRejectionType() {
  // Remembered so that ChangeType can tell a real change from a click on the button already
  // chosen.
  m_nShownType = m_nRejectionType;
  const bool standard = m_nRejectionType == kStandardRejection;
  if (standard) {
    SetDlgItemText(kConditionGroupId, LoadLangString(6069));
    SetDlgItemText(kFirstConditionId, LoadLangString(1320));
    SetDlgItemText(kSecondConditionId, LoadLangString(1321));
  } else {
    SetDlgItemText(kConditionGroupId, LoadLangString(468) + _T(" (") + LoadLangString(6069) + _T(")"));
    SetDlgItemText(kFirstConditionId, LoadLangString(469));
    SetDlgItemText(kSecondConditionId, LoadLangString(470));
  }
  // The standard view starts with the condition buttons hidden as well. SelectPhysicalRow brings
  // them back when a channel that is not bipolar is selected.
  for (int id : {kConditionGroupId, kFirstConditionId, kSecondConditionId, kScopeGroupId, kChannelScopeId,
                 kGlobalScopeId})
    GetDlgItem(id)->ShowWindow(standard ? SW_HIDE : SW_SHOW);
  for (int id : {kThresholdLabelId, kThresholdId}) GetDlgItem(id)->ShowWindow(standard ? SW_SHOW : SW_HIDE);
  LVCOLUMN heading{};
  // Only the text is marked as valid, so SetColumn leaves the width and alignment of the column
  // alone.
  heading.mask = LVCF_TEXT;
  CString text = LoadLangString(standard ? 336 : 2325);
  heading.pszText = const_cast<LPTSTR>(text.GetString());
  m_list.SetColumn(3, &heading);
  FillList();
}

void CSelectRejectionChannels::FillList() {
  m_list.DeleteAllItems();
  const bool standard = m_nRejectionType == kStandardRejection;
  const size_t count = standard ? m_physItems.size() : m_boolItems.size();
  if (count == 0) {
    SetDlgItemText(kHintId, LoadLangString(kTextNoChannels));
    return;
  }
  for (size_t i = 0; i < count; ++i) {
    const int row = m_list.InsertItem(int(i), standard ? m_physItems[i].label : m_boolItems[i].label);
    m_list.SetItemText(row, 1, standard ? m_physItems[i].description : m_boolItems[i].description);
    // The row keeps the address of its item, so it still finds the right one after sorting has
    // moved it. This must come before ShowRuleCells, which reads the item back from the row.
    m_list.SetItemData(row, standard ? DWORD_PTR(&m_physItems[i]) : DWORD_PTR(&m_boolItems[i]));
    ShowRuleCells(row);
  }
  GetDlgItem(kSaveId)->EnableWindow(FALSE);
  GetDlgItem(kDeleteId)->EnableWindow(FALSE);
  SetDlgItemText(kHintId, LoadLangString(kTextChooseChannels));
  // Forgetting the sorted column makes SortList take column 0 as new and sort it ascending. If 0
  // were still remembered, the call would turn the order round.
  m_nSortColumn = -1;
  SortList(0);
}

// The condition, value (or scope) and status cells of a row; empty for an
// entry without a rule.
void CSelectRejectionChannels::ShowRuleCells(int row) {
  // The type shown decides the cast of the row's item pointer, so it must match the filled list.
  // The texts start empty and are written in any case, which wipes the cells of a rule just
  // deleted.
  CString condition, value, status;
  if (m_nRejectionType == kStandardRejection) {
    const auto& item = *reinterpret_cast<const TRejectionPhysItem*>(m_list.GetItemData(row));
    if (item.marked) {
      condition = LoadLangString(item.bipolar ? 2328 : (item.condition ? 1123 : 1122));
      value = Threshold2(item.threshold);
      status = LoadLangString(kTextSet);
    }
  } else {
    const auto& item = *reinterpret_cast<const TRejectionBoolItem*>(m_list.GetItemData(row));
    if (item.marked) {
      condition = LoadLangString(item.condition ? 470 : 469);
      value = LoadLangString(item.scope ? 2327 : 2326);
      status = LoadLangString(kTextSet);
    }
  }
  m_list.SetItemText(row, 2, condition);
  m_list.SetItemText(row, 3, value);
  m_list.SetItemText(row, 4, status);
}

void CSelectRejectionChannels::SortList(int column) {
  // The same column again turns the direction round, another column starts ascending: clicks on 1,
  // 1 and 0 give ascending, descending, ascending.
  m_bSortAscending = column == m_nSortColumn ? !m_bSortAscending : true;
  m_nSortColumn = column;
  m_list.SortItems(&CompareItems, SortData(column, m_bSortAscending, m_nRejectionType));
}

// Save and Delete sort again in the order shown.
void CSelectRejectionChannels::ResortKeepingOrder() {
  if (m_nSortColumn < 0) return;
  // SortList turns the direction round for an unchanged column, so turning it here first cancels
  // that out: descending becomes ascending here and descending again there.
  m_bSortAscending = !m_bSortAscending;
  SortList(m_nSortColumn);
}

// The marks of the other type stay as they are.
void CSelectRejectionChannels::ChangeType() {
  UpdateData(TRUE);
  // A click on the button already chosen would otherwise rebuild the list and lose the selection
  // and sort order.
  if (m_nRejectionType == m_nShownType) return;
  GetDlgItem(kEditSettingsId)->EnableWindow(FALSE);
  ShowRejectionType();
}

void CSelectRejectionChannels::OnBooleanRejection() { ChangeType(); }
void CSelectRejectionChannels::OnStandardRejection() { ChangeType(); }

void CSelectRejectionChannels::OnEditBoolChannelSettings() {
  // The channel is the one SelectBooleanRow noted when it enabled the button, so it belongs to the
  // single row selected. Without a session window the button does nothing.
  if (m_pSession) m_pSession->EditVirtChannelSettingsFromDialog(m_nSettingsChannel, this);
}

void CSelectRejectionChannels::OnColumnClick(NMHDR* notify, LRESULT* result) {
  SortList(reinterpret_cast<const NMLISTVIEW*>(notify)->iSubItem);
  *result = 0;
}

bool CSelectRejectionChannels::SelectPhysicalRow(const TRejectionPhysItem& item) {
  // The condition buttons are offered only where the user has a choice, which a bipolar channel
  // does not give.
  for (int id : {kConditionGroupId, kFirstConditionId, kSecondConditionId})
    GetDlgItem(id)->ShowWindow(item.bipolar ? SW_HIDE : SW_SHOW);
  if (item.bipolar) m_nCondition = 1;
  // The result tells OnItemChanged whether this row had a rule to show. If not, the search goes on
  // with the next selected row.
  if (!item.marked) return false;
  if (!item.bipolar) m_nCondition = item.condition;
  // Goes straight into the control, while the condition waits in its member for the caller's
  // UpdateData(FALSE).
  m_threshold.SetValue(item.threshold);
  return true;
}

bool CSelectRejectionChannels::SelectBooleanRow(const TRejectionBoolItem& item, bool single) {
  // The settings can be edited for one channel at a time, so a selection of several rows disables
  // the button even if each of them is editable.
  const bool editable = single && item.editable;
  GetDlgItem(kEditSettingsId)->EnableWindow(editable);
  if (editable) m_nSettingsChannel = item.channel;
  if (!item.marked) return false;
  m_nCondition = item.condition;
  m_nScope = item.scope;
  return true;
}

void CSelectRejectionChannels::OnItemChanged(NMHDR* notify, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
  *result = 0;
  if (change->uNewState & LVIS_SELECTED) {
    GetDlgItem(kSaveId)->EnableWindow(TRUE);
    // The fields start from defaults, so that nothing of an earlier selection remains when none of
    // the selected rows has a rule.
    m_threshold.SetWindowText(_T(""));
    m_nCondition = m_nScope = 0;
    const std::vector<int> rows = SelectedRows(m_list);
    // The first selected row with a rule fills the fields and enables Delete. With rows 2, 4 and 6
    // selected and rules on 4 and 6, the rule of row 4 is shown.
    for (int row : rows) {
      const DWORD_PTR data = m_list.GetItemData(row);
      const bool marked = m_nRejectionType == kStandardRejection
                              ? SelectPhysicalRow(*reinterpret_cast<const TRejectionPhysItem*>(data))
                              : SelectBooleanRow(*reinterpret_cast<const TRejectionBoolItem*>(data), rows.size() == 1);
      if (!marked) continue;
      GetDlgItem(kDeleteId)->EnableWindow(TRUE);
      break;
    }
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    // The branch above only ever enables Save and Delete, so a row losing its state is what
    // disables them again.
    for (int id : {kSaveId, kDeleteId, kEditSettingsId}) GetDlgItem(id)->EnableWindow(FALSE);
  }
  // Brings the condition and scope set above into the radio buttons.
  UpdateData(FALSE);
}

// False when a bipolar channel is given no threshold (the pass stops there).
bool CSelectRejectionChannels::SavePhysicalRule(int row, TRejectionPhysItem& item, double typed) {
  // Only the size of the number counts: -12.5 is stored as 12.5. For a channel that is not bipolar
  // the field is corrected to match.
  const float threshold = float(std::fabs(typed));
  // Zero is refused for bipolar channels only; other channels accept it as a threshold.
  if (item.bipolar && threshold == 0.0f) {
    ShowWarningMessageId(m_hWnd, kTextThresholdWanted);
    return false;
  }
  if (!item.bipolar && typed < 0) m_threshold.SetValue(threshold);
  item.condition = item.bipolar ? 1 : m_nCondition;
  item.threshold = threshold;
  item.marked = 1;
  ShowRuleCells(row);
  return true;
}

void CSelectRejectionChannels::OnSave() {
  UpdateData(TRUE);
  const bool standard = m_nRejectionType == kStandardRejection;
  // An empty field stops the whole save before any row is touched, whereas a typed 0 passes here
  // and is judged row by row.
  if (standard && m_threshold.GetWindowTextLength() == 0) {
    ShowWarningMessageId(m_hWnd, kTextThresholdWanted);
    return;
  }
  // Read once before the loop, because SavePhysicalRule may rewrite the field; every selected row
  // gets the same typed value.
  const double typed = m_threshold.GetValue();
  for (int row : SelectedRows(m_list)) {
    const DWORD_PTR data = m_list.GetItemData(row);
    if (standard) {
      // A refused row ends the pass: the rows before it keep their new rule, the rows after it
      // keep what they had.
      if (!SavePhysicalRule(row, *reinterpret_cast<TRejectionPhysItem*>(data), typed)) break;
      continue;
    }
    auto& item = *reinterpret_cast<TRejectionBoolItem*>(data);
    item.condition = m_nCondition;
    item.scope = m_nScope;
    item.marked = 1;
    ShowRuleCells(row);
  }
  GetDlgItem(kDeleteId)->EnableWindow(TRUE);
  // Sorting waits until the loop is done, since it moves rows and the row numbers collected for
  // the loop would then point at other items.
  ResortKeepingOrder();
}

void CSelectRejectionChannels::OnDelete() {
  const std::vector<int> rows = SelectedRows(m_list);
  CString question;
  // The number in the question is that of all selected rows, including those without a rule, which
  // the loop then skips.
  question.Format(LoadLangString(kTextConfirmDelete), int(rows.size()));
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  for (int row : rows) {
    const DWORD_PTR data = m_list.GetItemData(row);
    if (m_nRejectionType == kStandardRejection) {
      auto& item = *reinterpret_cast<TRejectionPhysItem*>(data);
      if (!item.marked) continue;
      // Keeps the channel, its texts and the bipolar flag, and clears the condition, threshold and
      // mark. The values stand in the order of the struct's fields, so a change there must be
      // followed here.
      item = TRejectionPhysItem{item.channel, item.label, item.description, 0, item.bipolar, 0.0f, 0};
      m_threshold.SetWindowText(_T(""));
    } else {
      auto& item = *reinterpret_cast<TRejectionBoolItem*>(data);
      if (!item.marked) continue;
      item.condition = item.scope = item.marked = 0;
      m_nScope = 0;
    }
    m_nCondition = 0;
    ShowRuleCells(row);
  }
  UpdateData(FALSE);
  // None of the selected rows has a rule any more, so there is nothing left to delete until the
  // selection changes.
  GetDlgItem(kDeleteId)->EnableWindow(FALSE);
  ResortKeepingOrder();
}

int CSelectRejectionChannels::MarkedCount() const {
  int count = 0;
  // Both types count, so a rule in the view not shown is enough to keep OnOK from asking about an
  // empty choice.
  for (const TRejectionPhysItem& item : m_physItems) count += item.marked ? 1 : 0;
  for (const TRejectionBoolItem& item : m_boolItems) count += item.marked ? 1 : 0;
  return count;
}

// The rules and the flag into one settings file; the flag's row is added
// when the table has none.
bool CSelectRejectionChannels::StoreInto(CADODatabase& file, bool preset) {
  // The rules of both types go in first; if that fails, the flag is left untouched and the caller
  // gets false.
  if (!WriteRejectionRows(file, m_physItems, m_boolItems)) return false;
  try {
    if (preset) {
      CRecPresetInfo info(&file, true);
      info.OpenTable(CADORecordset::openTable, false);
      // A favourite without its information row is refused before it gets
      // here; a row added for the flag alone would stand as the favourite's
      // information with no channel set or screens, so none is made.
      if (info.IsEOF()) return true;
      info.Edit();
      info.AutoRejection = m_nAutoRejection != 0;
      info.Update();
      return true;
    }
    // Unlike a favourite's information, this table may be given a new row just for the flag.
    CRecSessionSettings settings(&file);
    settings.OpenTable(CADORecordset::openTable, false);
    if (settings.IsEOF())
      settings.AddNew();
    else
      settings.Edit();
    settings.AutoRejection = m_nAutoRejection != 0;
    settings.Update();
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  return true;
}

void CSelectRejectionChannels::StoreIntoSessionSettings() {
  // The folder names are joined without a separator, so the two helpers must supply their own
  // leading backslash.
  const CString path = g_strDataRoot + _T("\\Clients") + ClientFolderName(g_nCurrentClientID) +
                       SessionFolderName(g_nCurrentSessionID) + _T("\\Settings.dat");
  CADODatabase file;
  // A failure here only warns; OnOK then carries on with the working copy.
  if (!OpenDataFile(file, path)) {
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + _T("Settings.dat"), MB_OK | MB_ICONWARNING);
    return;
  }
  StoreInto(file, false);
}

void CSelectRejectionChannels::OnOK() {
  // Read afresh at each OK, so a flag cleared below in an attempt that failed does not stick.
  m_nAutoRejection = IsDlgButtonChecked(kAutoRejectionId) == BST_CHECKED ? 1 : 0;
  if (MarkedCount() == 0) {
    const CString question = LoadLangString(kTextNoneMarked) + _T("\n") + LoadLangString(kTextContinue);
    if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    // Without a rule there is nothing to reject by, so the flag is stored as off even if the box
    // is checked.
    m_nAutoRejection = 0;
  }
  // A session that is not live has its own settings file, which is updated in addition to the
  // working copy; for a live session only the working copy is written.
  if (m_nMode == 0 && TheReviewState().sessionMode != kSessionLive) StoreIntoSessionSettings();
  CADODatabase file;
  // When the working copy cannot be opened the dialog stays open, with all marks still in memory
  // for another try.
  if (!OpenDataFile(file, WorkingCopyPath())) {
    const TCHAR* name = m_nMode == 0 ? _T("SettingsTemp.dat") : _T("PresetTemp.fvr");
    ShowAppMessage(m_hWnd, LoadLangString(kTextCannotOpen) + name, MB_OK | MB_ICONWARNING);
    return;
  }
  if (!StoreInto(file, m_nMode == 1)) {
    file.Close();
    // The message names the session's settings file or the favourite, not the temporary copy that
    // was being written.
    ReportOutdatedDataFile(m_hWnd, m_nMode == 0 ? CString(_T("Settings.dat")) : g_strCurrentFavourite);
    return;
  }
  // Closed before the dialog ends, so the working copy is no longer held open when the caller goes
  // on.
  file.Close();
  EndDialog(IDOK);
}
