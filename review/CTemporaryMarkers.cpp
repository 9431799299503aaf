#include "review/CTemporaryMarkers.h"

#include "datafiles/ChannelSetInspections.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/RecordLoops.h"
#include "db/ChannelSetRecords.h"
#include "db/ClientRecords.h"
#include "db/ProgramObjects.h"
#include "dialogs/DialogParts.h"
#include "mfc/CDataExchange.h"
#include "datafiles/GlobalOptions.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr DWORD kTemporaryMarkersHelpContext = 220;
constexpr int kTextChooseChannel = 2375;
constexpr int kTextPositivePeriods = 2451;
constexpr int kTextPeriodRange = 542;
constexpr LPCTSTR kBooleanChannelsQuery =
    _T("SELECT * FROM VirtChanSett WHERE OutputType = 1 ORDER BY VirtualChannels.VChannelNumber ASC");

void RegisterTemporaryMarkersTemplate() {
  using win32::DialogItemTemplate;
  constexpr DWORD kLabel = WS_VISIBLE | SS_LEFT;
  constexpr DWORD kEdit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 280;
  dialog.cy = 250;
  dialog.items = {
      DialogItemTemplate{CTemporaryMarkers::kPromptId, u"Static", u"", kLabel, 0, 7, 7, 266, 10},
      DialogItemTemplate{
          CTemporaryMarkers::kListId, WC_LISTVIEW, u"",
          WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER, 0, 7,
          20, 266, 110},
      DialogItemTemplate{CTemporaryMarkers::kEditSettingsId, u"Button", u"", kButton, 0, 7, 134, 140, 14},
      DialogItemTemplate{CTemporaryMarkers::kIdenticalLabelId, u"Static", u"", kLabel, 0, 7, 156, 160, 10},
      DialogItemTemplate{CTemporaryMarkers::kIdenticalPeriodId, u"Edit", u"", kEdit, 0, 170, 154, 50, 13},
      DialogItemTemplate{CTemporaryMarkers::kIdenticalUnitId, u"Static", u"", kLabel, 0, 224, 156, 40, 10},
      DialogItemTemplate{CTemporaryMarkers::kOppositeLabelId, u"Static", u"", kLabel, 0, 7, 172, 160, 10},
      DialogItemTemplate{CTemporaryMarkers::kOppositePeriodId, u"Edit", u"", kEdit, 0, 170, 170, 50, 13},
      DialogItemTemplate{CTemporaryMarkers::kOppositeUnitId, u"Static", u"", kLabel, 0, 224, 172, 40, 10},
      DialogItemTemplate{CTemporaryMarkers::kConditionGroupId, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 188, 266,
                         28},
      DialogItemTemplate{CTemporaryMarkers::kOffId, u"Button", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 0, 15, 200, 70, 10},
      DialogItemTemplate{CTemporaryMarkers::kOnId, u"Button", u"", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 95, 200, 70, 10},
      DialogItemTemplate{CTemporaryMarkers::kBothId, u"Button", u"", WS_VISIBLE | BS_AUTORADIOBUTTON, 0, 175, 200, 70,
                         10},
      DialogItemTemplate{CTemporaryMarkers::kClearId, u"Button", u"", kButton | WS_GROUP, 0, 7, 226, 110, 16},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 153, 226, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 215, 226, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CTemporaryMarkers::IDD), std::move(dialog));
}

CString PeriodText(float value) {
  CString text;
  text.Format(_T("%.1f"), double(value));
  return text;
}

}  // namespace

BEGIN_MESSAGE_MAP(CTemporaryMarkers, CReviewListDialog)
  ON_NOTIFY(LVN_ITEMCHANGED, CTemporaryMarkers::kListId, &CTemporaryMarkers::OnItemChanged)
  ON_BN_CLICKED(CTemporaryMarkers::kEditSettingsId, &CTemporaryMarkers::OnEditBoolChannelSettings)
  ON_BN_CLICKED(CTemporaryMarkers::kClearId, &CTemporaryMarkers::OnClearMarkers)
END_MESSAGE_MAP()

CTemporaryMarkers::CTemporaryMarkers(CWnd* parent, ISessionWindow* session)
    : CReviewListDialog(IDD, parent, kTemporaryMarkersHelpContext), m_pSession(session) {
  static const bool registered = (RegisterTemporaryMarkersTemplate(), true);
  (void)registered;
}

void CTemporaryMarkers::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
  DDX_Control(pDX, kIdenticalPeriodId, m_identical);
  DDX_Control(pDX, kOppositePeriodId, m_opposite);
  DDX_Radio(pDX, kOffId, m_nCondition);
}

BOOL CTemporaryMarkers::OnInitDialog() {
  CDialog::OnInitDialog();
  SetControlTexts();
  GetDlgItem(kEditSettingsId)->EnableWindow(FALSE);
  PrepareList(m_list);
  m_list.InsertColumn(0, LoadLangString(349), LVCFMT_LEFT, 60);
  m_list.InsertColumn(1, LoadLangString(1025), LVCFMT_LEFT, 316);
  LoadBooleanChannels();
  m_identical.SetValue(GlobalOptions.MinTimeBetweenIdenticalEvents);
  m_opposite.SetValue(GlobalOptions.MinTimeBetweenOppositeEvents);
  return TRUE;
}

void CTemporaryMarkers::SetControlTexts() {
  SetWindowText(LoadLangString(2374));
  SetDialogTexts(*this, {
      {kPromptId, 2375},        {kIdenticalLabelId, 2449}, {kOppositeLabelId, 2450}, {kIdenticalUnitId, 2453},
      {kOppositeUnitId, 2453},  {kConditionGroupId, 6069}, {kOffId, 469},           {kOnId, 470},
      {kBothId, 491},           {kEditSettingsId, 2452},   {kClearId, 2454},        {IDOK, 1002},
      {IDCANCEL, 1003}});
}

// One row per Boolean virtual channel; the item data holds the channel
// number in its low 16 bits and its setting group above them.
void CTemporaryMarkers::LoadBooleanChannels() {
  CADODatabase channelSet;
  if (!OpenCurrentChannelSet(m_hWnd, channelSet)) return;
  CRecVirtChanSett channels(&channelSet);
  if (!OpenRecordQuery(channels, kBooleanChannelsQuery, true)) {
    ReportOutdatedDataFile(m_hWnd, Program().m_strCurrentChannelSetFile);
    return;
  }
  ForEachRow(channels, [&] {
    const int number = channels.VirtualChannels_VChannelNumber;
    CString label;
    label.Format(_T("V%d"), number - 100);
    const int row = m_list.InsertItem(m_list.GetItemCount(), label);
    m_list.SetItemText(row, 1, channels.Description);
    m_list.SetItemData(row, DWORD_PTR(uint32_t(number & 0xFFFF) | (uint32_t(channels.SettingGroup) << 16)));
    if (number == m_nChosenChannel) {
      m_list.SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      m_list.EnsureVisible(row, FALSE);
    }
    return true;
  });
}

void CTemporaryMarkers::OnItemChanged(NMHDR* notify, LRESULT* result) {
  const auto* change = reinterpret_cast<const NMLISTVIEW*>(notify);
  *result = 0;
  if (change->uNewState & LVIS_SELECTED) {
    const std::vector<int> rows = SelectedRows(m_list);
    if (rows.empty()) return;
    const DWORD_PTR data = m_list.GetItemData(rows.front());
    m_nChosenChannel = int(data & 0xFFFF);
    GetDlgItem(kEditSettingsId)->EnableWindow((data >> 16) != 0);
  } else if (change->uNewState == 0 && change->uOldState != 0) {
    GetDlgItem(kEditSettingsId)->EnableWindow(FALSE);
    m_nChosenChannel = 0;
  }
}

void CTemporaryMarkers::OnEditBoolChannelSettings() {
  if (m_pSession) m_pSession->EditVirtChannelSettingsFromDialog(m_nChosenChannel, this);
}

void CTemporaryMarkers::OnClearMarkers() { EndDialog(kClearMarkers); }

void CTemporaryMarkers::OnOK() {
  UpdateData(TRUE);
  const double identical = m_identical.GetValue();
  const double opposite = m_opposite.GetValue();
  if (identical < 0 || opposite < 0) {
    ShowWarningMessageId(m_hWnd, kTextPositivePeriods);
    return;
  }
  if (m_list.GetSelectedCount() == 0 || m_nChosenChannel == 0) {
    ShowWarningMessageId(m_hWnd, kTextChooseChannel);
    return;
  }
  const float identicalSeconds = float(identical);
  const float oppositeSeconds = float(opposite);
  if (identicalSeconds > kLongestPeriod || oppositeSeconds > kLongestPeriod) {
    ShowAppMessage(m_hWnd,
                   FormatMessageText(LoadLangString(kTextPeriodRange), {PeriodText(0.0f), PeriodText(kLongestPeriod)}),
                   MB_OK | MB_ICONWARNING);
    return;
  }
  StorePeriods(identicalSeconds, oppositeSeconds);
  EndDialog(IDOK);
}

void CTemporaryMarkers::StorePeriods(float identical, float opposite) {
  GlobalOptions.MinTimeBetweenIdenticalEvents = identical;
  GlobalOptions.MinTimeBetweenOppositeEvents = opposite;
  try {
    CRecSettings row(&Program().m_dbClients);
    row.Open(CADORecordset::openTable, _T("[Settings]"), false);
    if (row.IsEOF()) return;
    row.Edit();
    row.MinTimeBetweenIdenticalEvents = identical;
    row.MinTimeBetweenOppositeEvents = opposite;
    row.Update();
  } catch (CADOException* e) {
    e->Delete();
  }
}
