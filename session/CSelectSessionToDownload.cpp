#include "session/CSelectSessionToDownload.h"

#include "acquisition/AcquisitionValues.h"
#include "datafiles/ClientSessionTexts.h"
#include "datafiles/FolderEntries.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/ScopedWaitCursor.h"
#include "datafiles/SettingTexts.h"
#include "dialogs/CInputString.h"
#include "mfc/CDataExchange.h"
#include "mfc/COleDateTime.h"
#include "session/FileDownloadedSession.h"
#include "session/SessionDevices.h"
#include "win32/DialogTemplate.h"
#include "win32/Module.h"
#include "win32/UserMenu.h"

namespace {

constexpr DWORD kDownloadHelpContext = 2;
constexpr int kProtocolWithClient = 9;
constexpr int kFirstInputColumn = 3;
constexpr int kErrorColumn = 2;
constexpr int kEarliestCardYear = 2002;

void RegisterDownloadTemplate() {
  using win32::DialogItemTemplate;
  using Dlg = CSelectSessionToDownload;
  constexpr DWORD kButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER;
  win32::DialogTemplate dialog;
  dialog.cx = 480;
  dialog.cy = 250;
  dialog.items = {
      DialogItemTemplate{Dlg::kHeaderId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 466, 10},
      DialogItemTemplate{Dlg::kDevicesCaptionId, u"Static", u"", WS_VISIBLE, 0, 7, 20, 200, 10},
      DialogItemTemplate{Dlg::kDeviceListId, WC_LISTVIEW, u"", kList | LVS_SINGLESEL, 0, 7, 32, 90, 150},
      DialogItemTemplate{Dlg::kSessionListId, WC_LISTVIEW, u"", kList, 0, 102, 32, 371, 150},
      DialogItemTemplate{Dlg::kInformationId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 188, 466, 10},
      DialogItemTemplate{Dlg::kProgressId, PROGRESS_CLASS, u"", WS_VISIBLE, 0, 7, 202, 466, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | BS_DEFPUSHBUTTON, 0, 7, 229, 100, 14},
      DialogItemTemplate{Dlg::kDeleteAllId, u"Button", u"", kButton, 0, 127, 229, 100, 14},
      DialogItemTemplate{Dlg::kUpdateId, u"Button", u"", kButton, 0, 247, 229, 100, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton, 0, 373, 229, 100, 14},
  };
  win32::RegisterMenuResource(MAKEINTRESOURCE(Dlg::kMenuId),
                              {win32::MenuResourceItem(u"Help", 0, MF_POPUP,
                                                       {win32::MenuResourceItem(u"Version", Dlg::kVersionCommand)})});
  dialog.menu = Dlg::kMenuId;
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(Dlg::IDD), std::move(dialog));
}

const DeviceFunctionTable& Devices() { return acq::Acquisition().m_deviceFunctions; }

void Warn(HWND owner, int text) { ShowWarningMessageId(owner, text); }

// Text 2760 with the update button's caption in its place.
void WarnNoWearableDevice(HWND owner) {
  CString text;
  text.Format(LoadLangString(2760), static_cast<LPCTSTR>(LoadLangString(2759)));
  ShowAppMessage(owner, text, MB_OK | MB_ICONWARNING);
}

CString LocaleDateTime(DATE date) { return COleDateTime(date).Format(DWORD{0}); }

bool AskYesNo(HWND owner, const CString& text) {
  return ShowAppMessage(owner, text, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDYES;
}

// Text 869: the recorded client against the current one.
CString ClientQuestion(const CString& recordedClient) {
  return FormatMessageText(LoadLangString(869), {recordedClient, ClientDisplayName(),
                                                 static_cast<long long>(g_nCurrentClientID)});
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectSessionToDownload, CReviewListDialog)
  ON_BN_CLICKED(CSelectSessionToDownload::kDeleteAllId, &CSelectSessionToDownload::OnDeleteAllSessions)
  ON_BN_CLICKED(CSelectSessionToDownload::kUpdateId, &CSelectSessionToDownload::OnUpdateDevices)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectSessionToDownload::kSessionListId,
            &CSelectSessionToDownload::OnSessionItemChanged)
  ON_NOTIFY(LVN_ITEMCHANGED, CSelectSessionToDownload::kDeviceListId, &CSelectSessionToDownload::OnDeviceItemChanged)
  ON_NOTIFY(NM_DBLCLK, CSelectSessionToDownload::kSessionListId, &CSelectSessionToDownload::OnSessionDoubleClick)
  ON_COMMAND(CSelectSessionToDownload::kVersionCommand, &CSelectSessionToDownload::OnSessionManagerVersion)
  ON_MESSAGE(CSelectSessionToDownload::kDownloadProgress, &CSelectSessionToDownload::OnDownloadProgress)
  ON_MESSAGE(CSelectSessionToDownload::kDownloadRepeated, &CSelectSessionToDownload::OnDownloadRepeated)
  ON_MESSAGE(CSelectSessionToDownload::kDownloadFirstBlock, &CSelectSessionToDownload::OnDownloadFirstBlock)
  ON_MESSAGE(CSelectSessionToDownload::kDownloadLastBlock, &CSelectSessionToDownload::OnDownloadLastBlock)
END_MESSAGE_MAP()

CSelectSessionToDownload::CSelectSessionToDownload(CWnd* parent, int source)
    : CReviewListDialog(IDD, parent, kDownloadHelpContext), m_nSource(source) {
  static const bool registered = (RegisterDownloadTemplate(), true);
  (void)registered;
  m_nInputSensorCodes.fill(-1);
}

CSelectSessionToDownload::~CSelectSessionToDownload() = default;

void CSelectSessionToDownload::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kSessionListId, m_sessionList);
  DDX_Control(pDX, kDeviceListId, m_deviceList);
  DDX_Control(pDX, kProgressId, m_progress);
  DDX_Text(pDX, kHeaderId, m_strHeader);
  DDX_Text(pDX, kInformationId, m_strInformation);
}

BOOL CSelectSessionToDownload::OnInitDialog() {
  CReviewListDialog::OnInitDialog();
  SetDownloadDialogTexts();
  if (m_nSource == kCardSource) {
    ListCardSessions();
  } else {
    if (!LoadDeviceBridge(m_hWnd, true)) {
      EndDialog(IDCANCEL);
      return TRUE;
    }
    m_bBridgeLoaded = true;
    if (m_nSource == kFolderSource) ListWearableSessions();
    if (m_nSource == kWearableSource && !OpenWearableSide()) return TRUE;
  }
  m_strHeader.Format(_T("%s%s, %s: %d"), static_cast<LPCTSTR>(LoadLangString(870)),
                     static_cast<LPCTSTR>(ClientDisplayName()), static_cast<LPCTSTR>(LoadLangString(108)),
                     g_nCurrentClientID);
  UpdateData(FALSE);
  return TRUE;
}

void CSelectSessionToDownload::SetDownloadDialogTexts() {
  const bool card = m_nSource == kCardSource;
  const bool device = m_nSource == kWearableSource;
  SetWindowText(LoadLangString(500));
  SetDlgItemText(IDOK, LoadLangString(card ? 1002 : 499));
  SetDlgItemText(IDCANCEL, LoadLangString(1004));
  SetDlgItemText(kDevicesCaptionId, LoadLangString(2758));
  SetDlgItemText(kDeleteAllId, LoadLangString(553));
  SetDlgItemText(kUpdateId, LoadLangString(2759));
  for (const ControlId id : {kDevicesCaptionId, kDeviceListId, kUpdateId, kProgressId})
    GetDlgItem(id)->ShowWindow(device ? SW_SHOW : SW_HIDE);
  GetDlgItem(kDeleteAllId)->ShowWindow(card ? SW_SHOW : SW_HIDE);
  // Only the card has a session manager to ask for its version; the
  // wearable sources keep the bar without its popup.
  const HMENU bar = ::GetMenu(m_hWnd);
  if (card) {
    const HMENU help = ::GetSubMenu(bar, 0);
    ::ModifyMenu(bar, 0, MF_BYPOSITION | MF_POPUP, reinterpret_cast<UINT_PTR>(help), LoadLangString(105));
    ::ModifyMenu(help, kVersionCommand, MF_BYCOMMAND | MF_STRING, kVersionCommand, LoadLangString(3022));
  } else {
    ::DeleteMenu(bar, 0, MF_BYPOSITION);
  }
  ::DrawMenuBar(m_hWnd);
  PrepareList(m_sessionList);
  m_sessionList.InsertColumn(0, LoadLangString(549), LVCFMT_LEFT, 140);
  m_sessionList.InsertColumn(1, LoadLangString(168), LVCFMT_LEFT, 75);
  m_sessionList.InsertColumn(kErrorColumn, LoadLangString(505), LVCFMT_LEFT, 45);
  for (int input = 0; input < kInputCount; ++input) {
    const TCHAR letter[2] = {static_cast<TCHAR>(_T('A') + input), 0};
    m_sessionList.InsertColumn(kFirstInputColumn + input, letter, LVCFMT_LEFT, 45);
  }
  // Only the session list is taken over: the device list scrolls on its own.
  m_deviceList.SetExtendedStyle(LVS_EX_LABELTIP | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_deviceList.InsertColumn(0, LoadLangString(2767), LVCFMT_LEFT, 70);
}

// ---- Card sessions ----

void CSelectSessionToDownload::ListCardSessions() {
  const DeviceFunctionTable& table = Devices();
  m_sessionList.DeleteAllItems();
  // Without a device bridge loaded the table has no card entries to call:
  // there is no card to list.
  if (table.GetRecordedSessionCount == nullptr) return;
  const int count = table.GetRecordedSessionCount();
  for (int index = 0; index < count; ++index) {
    if (!table.SelectRecordedSession(index)) {
      Warn(m_hWnd, 527);
      return;
    }
    const int row = m_sessionList.InsertItem(index, LocaleDateTime(table.GetRecordedSessionDateTime()));
    m_sessionList.SetItemText(row, 1, FormatSecondsHMS(table.GetRecordedSessionDuration()));
    if (table.GetRecordedSensorStatusChanged() != 0) {
      m_sessionList.SetItemText(row, kErrorColumn, LoadLangString(504));
      m_sessionList.SetItemData(row, 0);
      continue;
    }
    m_sessionList.SetItemData(row, static_cast<DWORD_PTR>(table.GetRecordedSensorStatus()));
    const int inputs = std::min<int>(table.GetRecordedChannelCount(), kInputCount);
    for (int input = 0; input < inputs; ++input) {
      if (table.GetRecordedSensorConnected(input) == 0) continue;
      m_sessionList.SetItemText(row, kFirstInputColumn + input, GetSensorTypeName(table.GetRecordedSensorCode(input)));
    }
  }
}

void CSelectSessionToDownload::OnDeleteAllSessions() {
  if (m_sessionList.GetItemCount() == 0 || !AskYesNo(m_hWnd, LoadLangString(554))) return;
  Devices().DeleteRecordedSessions();
  ListCardSessions();
}

// The date of the chosen card session: the card's own when it is plausible
// (2002 or later, not in the future), else the one the user enters. A text
// the user enters that is no date is asked for again rather than stored as
// the zero date. False when the user gives up.
bool CSelectSessionToDownload::ReadCardSessionDate(int row, DATE& date) {
  COleDateTime recorded;
  if (recorded.ParseDateTime(m_sessionList.GetItemText(row, 0)) && recorded.GetYear() >= kEarliestCardYear &&
      recorded <= COleDateTime::GetCurrentTime()) {
    date = recorded;
    return true;
  }
  Warn(m_hWnd, 693);
  for (;;) {
    CInputString entry(this, CInputString::kDateMode, 0);
    entry.m_strPrompt = LoadLangString(689);
    if (entry.DoModal() != IDOK) return false;
    COleDateTime entered;
    if (entered.ParseDateTime(entry.m_strText, LOCALE_NOUSEROVERRIDE)) {
      m_sessionList.SetItemText(row, 0, entry.m_strText);
      date = entered;
      return true;
    }
  }
}

bool CSelectSessionToDownload::TakeCardSession(int row) {
  const DeviceFunctionTable& table = Devices();
  m_nSensorMask = static_cast<int>(m_sessionList.GetItemData(row));
  if (m_nSensorMask == 0) {
    Warn(m_hWnd, 841);
    return false;
  }
  DATE date = 0;
  if (!ReadCardSessionDate(row, date)) return false;
  m_dtCardSessionDate = date;
  table.SelectRecordedSession(row);
  char16_t serial[20] = {};
  table.GetRecordedSerialNumber(serial, 20);
  m_strSerialNumber = CString(serial);
  m_nRecordedEncoderModelType = table.GetRecordedEncoderModelType();
  m_nRecordedProtocolType = table.GetRecordedProtocolType();
  if (m_nRecordedProtocolType == kProtocolWithClient && m_nCardClientNumber != g_nCurrentClientID) {
    const CString cardClient = FormatMessageText(_T("%1!s! - %2!d!"), {m_strCardClientInitials,
                                                                       static_cast<long long>(m_nCardClientNumber)});
    if (!AskYesNo(m_hWnd, ClientQuestion(cardClient))) return false;
  }
  m_fCardSessionDuration = table.GetRecordedSessionDuration();
  const int inputs = std::min<int>(table.GetRecordedChannelCount(), kInputCount);
  for (int input = 0; input < inputs; ++input)
    m_nInputSensorCodes[input] = (m_nSensorMask >> input) & 1 ? table.GetRecordedSensorCode(input) : -1;
  return true;
}

// ---- Wearable devices ----

// OpenDevices for the wearable family; text 474 when the device interface
// cannot be opened.
bool CSelectSessionToDownload::OpenWearableDevices() {
  const ScopedWaitCursor wait;
  if (!Devices().OpenDevices(kBridgeFamilyWearable)) {
    Warn(m_hWnd, 474);
    return false;
  }
  return true;
}

// The devices switched on; false (the opening ends there) without the
// device table's entries or the device interface.
bool CSelectSessionToDownload::OpenWearableSide() {
  if (Devices().OpenDevices == nullptr || !OpenWearableDevices()) return false;
  SetWindowThemeDynamic(m_progress.m_hWnd, false);
  m_progress.SetRange32(0, 100);
  FindWearableDevices();
  return true;
}

void CSelectSessionToDownload::FindWearableDevices() {
  Devices().InitWearableLink();
  if (Devices().GetDeviceCount() == 0)
    WarnNoWearableDevice(m_hWnd);
  else
    ListWearableDevices();
}

void CSelectSessionToDownload::ListWearableDevices() {
  constexpr int kMax = SessionDeviceState::kMaxListedDevices;
  constexpr int kNameSize = SessionDeviceState::kDeviceNameSize;
  char16_t matchNames[kMax][kNameSize] = {};
  char16_t otherNames[kMax][kNameSize] = {};
  char16_t* matchPointers[kMax];
  char16_t* otherPointers[kMax];
  for (int i = 0; i < kMax; ++i) {
    matchPointers[i] = matchNames[i];
    otherPointers[i] = otherNames[i];
  }
  SessionDeviceState& state = TheSessionDeviceState();
  int32_t matched = 0;
  int32_t others = 0;
  Devices().ListDevices(Devices().GetDeviceCount(), kBridgeFamilyWearable, &matched, &others,
                        state.handleIndexes.data(), matchPointers, kNameSize, otherPointers);
  matched = std::clamp<int32_t>(matched, 0, kMax);
  state.encodersFound = static_cast<BYTE>(matched);
  for (int i = 0; i < matched; ++i) {
    matchNames[i][kNameSize - 1] = 0;
    state.deviceSerials[i] = CString(matchNames[i]);
    m_deviceList.InsertItem(i, state.deviceSerials[i]);
  }
  if (matched == 1) {
    m_nSelectedDevice = 0;
    m_deviceList.SetItemState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  }
}

void CSelectSessionToDownload::OnDeviceItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(header);
  if ((change.uChanged & LVIF_STATE) == 0) return;
  const bool gained = (change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0;
  const bool lost = change.uNewState == 0 && change.uOldState != 0;
  if (!gained && !lost) return;
  if (m_nSelectedDevice != -1) Devices().CloseWearableDevice();
  if (gained && m_deviceList.GetSelectedCount() == 1) {
    m_nSelectedDevice = change.iItem;
    ListWearableSessions();
  } else if (lost) {
    ForgetSessionItems();
    m_sessionList.DeleteAllItems();
    m_nSelectedDevice = -1;
  }
}

void CSelectSessionToDownload::OnUpdateDevices() {
  const DeviceFunctionTable& table = Devices();
  if (m_nSelectedDevice != -1) {
    table.CloseWearableDevice();
    table.CancelWearableDownload();
  }
  table.EndWearableLink();
  UnloadDeviceBridge();
  m_bBridgeLoaded = LoadDeviceBridge(m_hWnd, true);
  if (!m_bBridgeLoaded) {
    EndDialog(IDCANCEL);
    return;
  }
  if (table.OpenDevices == nullptr || !OpenWearableDevices()) return;
  ForgetSessionItems();
  m_sessionList.DeleteAllItems();
  m_deviceList.DeleteAllItems();
  m_nSelectedDevice = -1;
  RedrawWindow();
  FindWearableDevices();
}

// ---- Wearable sessions (folder or device) ----

void CSelectSessionToDownload::ForgetSessionItems() {
  for (int row = 0; row < m_sessionList.GetItemCount(); ++row) m_sessionList.SetItemData(row, 0);
  m_items.clear();
}

std::vector<CString> CSelectSessionToDownload::SessionFileNames() const {
  std::vector<CString> names;
  ForEachFolderEntry(m_strSessionFolder, [&](const CString& name, bool isFolder) {
    if (!isFolder && name.GetLength() > 4 && name.Right(4).CompareNoCase(_T(".zsw")) == 0) names.push_back(name);
  });
  return names;
}

void CSelectSessionToDownload::ListWearableSessions() {
  const ScopedWaitCursor wait;
  const DeviceFunctionTable& table = Devices();
  ForgetSessionItems();
  m_sessionList.DeleteAllItems();
  RedrawWindow();
  std::vector<CString> files;
  int count = 0;
  CString deviceName;
  if (m_nSource == kFolderSource) {
    files = SessionFileNames();
    count = static_cast<int>(files.size());
  } else {
    if (table.OpenWearableDevice(m_nSelectedDevice) < 0) {
      Warn(m_hWnd, 2761);
      return;
    }
    deviceName = m_deviceList.GetItemText(m_nSelectedDevice, 0);
    table.SetWearableDownloadNotify(m_hWnd, kDownloadProgress, reinterpret_cast<WPARAM>(this));
    count = table.GetWearableStoredSessionCount();
  }
  int row = 0;
  int mismatches = 0;
  for (int index = 0; index < count; ++index) {
    TWearableRecordBuffer record{};
    CString path;
    if (m_nSource == kFolderSource) {
      path = m_strSessionFolder + _T("\\") + files[static_cast<size_t>(index)];
      table.GetWearableSessionFileInfo(path, &record.head);
    } else if (table.GetWearableStoredSessionInfo(index, &record.head) != 0) {
      continue;
    }
    const auto facts =
        ReadWearableSessionRecord({reinterpret_cast<const uint8_t*>(&record), sizeof record});
    if (!facts || facts->sensorMask == 0 || facts->kind != 1 || (m_nSource == kWearableSource && facts->excluded))
      continue;
    const int added = AddWearableSessionRow(row, *facts);
    if (added == 1) {
      ++mismatches;
      continue;
    }
    if (added == 0) {
      RecorderSessionItem& item = *m_items.back();
      item.filePath = path;
      if (m_nSource == kWearableSource) {
        item.deviceIndex = index;
        item.deviceName = deviceName;
      }
    }
    ++row;
  }
  if (mismatches > 0) Warn(m_hWnd, 2764);
}

int CSelectSessionToDownload::AddWearableSessionRow(int row, const TWearableSessionFacts& facts) {
  if (!facts.openSession && !CyclesFillDuration(facts)) return 1;
  const DATE start = WearableStartDate(facts.startTime);
  m_sessionList.InsertItem(row, LocaleDateTime(start));
  m_sessionList.SetItemText(row, 1, FormatSecondsHMS(facts.duration));
  if (facts.error) {
    m_sessionList.SetItemText(row, kErrorColumn, LoadLangString(504));
    return 2;
  }
  auto item = std::make_unique<RecorderSessionItem>();
  if (!facts.openSession) {
    item->cycles = facts.cycles;
    item->phaseLength1 = facts.phaseLength1;
    item->phaseLength2 = facts.phaseLength2;
  }
  const int32_t codes[2] = {facts.firstSensor, facts.secondSensor};
  int* kept[2] = {&item->firstSensor, &item->secondSensor};
  for (int input = 0; input < 2; ++input) {
    if ((facts.sensorMask >> input) & 1) {
      m_sessionList.SetItemText(row, kFirstInputColumn + input, GetSensorTypeName(codes[input]));
      *kept[input] = codes[input];
    } else {
      m_sessionList.SetItemText(row, kFirstInputColumn + input, _T("---"));
      *kept[input] = TWearableSessionFacts::kNoSensor;
    }
  }
  item->openSession = facts.openSession;
  item->sensorMask = facts.sensorMask;
  item->duration = facts.duration;
  item->deviceName = facts.deviceText;
  item->clientName = facts.clientName;
  item->start = start;
  m_sessionList.SetItemData(row, reinterpret_cast<DWORD_PTR>(item.get()));
  m_items.push_back(std::move(item));
  return 0;
}

RecorderSessionItem* CSelectSessionToDownload::SessionItem(int row) const {
  return reinterpret_cast<RecorderSessionItem*>(m_sessionList.GetItemData(row));
}

// ---- Selection ----

void CSelectSessionToDownload::OnSessionItemChanged(NMHDR* header, LRESULT* result) {
  *result = 0;
  const auto& change = *reinterpret_cast<NMLISTVIEW*>(header);
  if ((change.uChanged & LVIF_STATE) == 0) return;
  if ((change.uNewState & LVIS_SELECTED) != 0 && (change.uOldState & LVIS_SELECTED) == 0) {
    ShowSelectedSessionInfo();
  } else if (change.uNewState == 0 && change.uOldState != 0) {
    m_strInformation.Empty();
    SetDlgItemText(kInformationId, m_strInformation);
  }
}

void CSelectSessionToDownload::ShowSelectedSessionInfo() {
  m_nCardClientNumber = 0;
  m_strCardClientInitials.Empty();
  m_strInformation.Empty();
  if (m_sessionList.GetSelectedCount() == 1) {
    m_nSelectedRow = m_sessionList.GetNextItem(-1, LVNI_SELECTED);
    if (m_nSource == kCardSource) {
      const DeviceFunctionTable& table = Devices();
      table.SelectRecordedSession(m_nSelectedRow);
      m_nRecordedProtocolType = table.GetRecordedProtocolType();
      if (m_nRecordedProtocolType == kProtocolWithClient) {
        m_nCardClientNumber = table.GetRecordedTupleLong(10, 0);
        char16_t initials[3] = {};
        table.GetRecordedTupleText(11, 0, initials, 3);
        initials[2] = 0;
        m_strCardClientInitials = CString(initials);
        m_strInformation = FormatMessageText(LoadLangString(917), {m_strCardClientInitials,
                                                                   static_cast<long long>(m_nCardClientNumber)});
      }
    } else if (const RecorderSessionItem* item = SessionItem(m_nSelectedRow)) {
      m_strInformation.Format(LoadLangString(2751), static_cast<LPCTSTR>(item->clientName));
    }
  }
  SetDlgItemText(kInformationId, m_strInformation);
}

// ---- OK, Cancel ----

void CSelectSessionToDownload::OnSessionDoubleClick(NMHDR*, LRESULT* result) {
  *result = 0;
  OnOK();
}

void CSelectSessionToDownload::OnOK() {
  const int row = m_sessionList.GetNextItem(-1, LVNI_SELECTED);
  if (row < 0) {
    Warn(m_hWnd, 552);
    return;
  }
  m_nSelectedRow = row;
  if (!m_sessionList.GetItemText(row, kErrorColumn).IsEmpty()) {
    Warn(m_hWnd, 551);
    return;
  }
  if (m_nSource == kCardSource) {
    if (TakeCardSession(row)) EndDialog(IDOK);
    return;
  }
  TakeWearableSession(row);
}

void CSelectSessionToDownload::TakeWearableSession(int row) {
  m_nDownloadState = kDownloadIdle;
  const RecorderSessionItem* item = SessionItem(row);
  if (item == nullptr) return;
  const CString question = LoadLangString(item->openSession ? 2756 : 2755) + _T(" ") + ClientQuestion(item->clientName);
  if (ShowAppMessage(m_hWnd, question, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION) == IDNO) return;
  FileDownloadedSession(*this);
  SetDlgItemText(IDCANCEL, LoadLangString(1004));
  EnableDownloadButtons(true);
}

void CSelectSessionToDownload::EnableDownloadButtons(bool enable) {
  for (const int id : {static_cast<int>(kDeviceListId), static_cast<int>(kUpdateId), static_cast<int>(IDOK)}) GetDlgItem(id)->EnableWindow(enable);
}

void CSelectSessionToDownload::OnCancel() {
  if (m_nSource == kCardSource) {
    EndDialog(IDCANCEL);
    return;
  }
  const DeviceFunctionTable& table = Devices();
  if (m_nSelectedDevice != -1 && table.CancelWearableDownload != nullptr) table.CancelWearableDownload();
  if (m_bAwaitingDownload && m_nDownloadState < kDownloadFinished) {
    m_nDownloadState = kDownloadCancelRequested;
    return;
  }
  CloseWearableSide();
  EndDialog(IDCANCEL);
}

void CSelectSessionToDownload::CloseWearableSide() {
  if (!m_bBridgeLoaded) return;
  const DeviceFunctionTable& table = Devices();
  if (m_nSelectedDevice != -1 && table.CloseWearableDevice != nullptr) table.CloseWearableDevice();
  if (table.EndWearableLink != nullptr) table.EndWearableLink();
  UnloadDeviceBridge();
  m_bBridgeLoaded = false;
}

// ---- Download messages ----

LRESULT CSelectSessionToDownload::OnDownloadProgress(WPARAM, LPARAM percent) {
  m_progress.SetPos(static_cast<int>(percent));
  m_nDownloadState = kDownloadReceiving;
  return 0;
}

LRESULT CSelectSessionToDownload::OnDownloadRepeated(WPARAM, LPARAM) { return 0; }

LRESULT CSelectSessionToDownload::OnDownloadFirstBlock(WPARAM, LPARAM) {
  m_nDownloadState = kDownloadStarted;
  return 0;
}

LRESULT CSelectSessionToDownload::OnDownloadLastBlock(WPARAM, LPARAM) {
  m_nDownloadState = kDownloadFinished;
  return 0;
}

// ---- Session manager version ----

void CSelectSessionToDownload::OnSessionManagerVersion() {
  UINT major = 0;
  UINT minor = 0;
  UINT build = 0;
  UINT revision = 0;
  CString buildText = _T("???");
  CString language;
  const HMODULE manager = ::GetModuleHandle(_T("QZRSessionMgrCtrl.dll"));
  if (manager != nullptr && GetVersionAndLanguage(manager, major, minor, build, revision, language)) {
    buildText.Format(_T("%u"), build);
  } else {
    // The card's dialog may run without the bridge: the version is then 0.
    const int32_t value = Devices().GetSessionManagerVersion ? Devices().GetSessionManagerVersion() : 0;
    major = static_cast<UINT>(value >> 24);
    minor = static_cast<UINT>((value & 0xFF0000) >> 16);
    revision = static_cast<UINT>(value & 0xFFFF);
  }
  CString version;
  version.Format(_T("%u.%u.%s.%u"), major, minor, static_cast<LPCTSTR>(buildText), revision);
  ::MessageBox(m_hWnd, LoadLangString(2315) + _T(": ") + version, LoadLangString(2314), MB_OK | MB_ICONINFORMATION);
}
