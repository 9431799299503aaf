/*
 * Offers one list of places to jump to and leaves the choice in the member that belongs to the
 * kind: an event's time, an activity's number or an event type. Each row carries its target as a
 * whole number in the item data, which OnOK turns back into the result. The list is filled while
 * the dialog opens, so the time range and sampling rate must be set before the modal run. If there
 * is nothing to offer, the dialog warns and ends as cancelled.
 */
#include "review/CReplayJumpTo.h"

#include <cmath>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "mfc/CDataExchange.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "win32/DialogTemplate.h"
#include "win32/FileApi.h"

namespace {

constexpr DWORD kReplayJumpToHelpContext = 57;
constexpr int kTextCannotLoadEvents = 322;
constexpr int kTextNoSessionEvents = 2158;
constexpr int kTextNoActivityEvents = 2151;
constexpr int kTextChooseTarget = 2157;

void RegisterReplayJumpToTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 190;
  dialog.items = {
      DialogItemTemplate{CReplayJumpTo::kListId, WC_LISTVIEW, u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                             LVS_NOCOLUMNHEADER,
                         0, 7, 7, 186, 150},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 73, 166, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 135, 166, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CReplayJumpTo::IDD), std::move(dialog));
}

// The event types offered by kind 3, in their order: text and type.
constexpr std::pair<int, int> kEventTypeRows[] = {{2560, 0},  {824, 1},   {2400, 2},  {1251, 5},
                                                  {823, 6},   {2403, 7},  {2404, 8},  {2405, 9},
                                                  {2406, 10}, {2412, 11}, {2561, 12}};

CString EventRowText(const TSessionEvent& event) {
  const CString label = EventLabelText(event.label);
  if (event.type == kEventAreaEntry) return LoadLangString(6081) + _T(": ") + label;
  if (event.type == kEventAreaExit) return LoadLangString(6082) + _T(": ") + label;
  return label;
}

CString SessionEventsPath() {
  CString path;
  // The session number is padded to four digits, the client number is not: client 12, session 7
  // gives Clients\12\Sess0007\Events.dat.
  path.Format(_T("%s\\Clients\\%d\\Sess%04d\\Events.dat"), g_strDataRoot.GetString(), g_nCurrentClientID,
              g_nCurrentSessionID);
  return path;
}

}  // namespace

BEGIN_MESSAGE_MAP(CReplayJumpTo, CReviewListDialog)
  ON_NOTIFY(NM_DBLCLK, CReplayJumpTo::kListId, &CReplayJumpTo::OnDblClk)
END_MESSAGE_MAP()

CReplayJumpTo::CReplayJumpTo(int kind, CWnd* parent, ISessionWindow* session)
    : CReviewListDialog(IDD, parent, kReplayJumpToHelpContext), m_nKind(kind), m_pSession(session) {
  static const bool registered = (RegisterReplayJumpToTemplate(), true);
  (void)registered;
}

DWORD_PTR CReplayJumpTo::EventTimeUnits(double time, int samplingRate) {
  // Rounds down to the start of a sample: 2.3 at rate 4 is sample 9, so 2.25. A rate of 0 or less
  // keeps the time as it is and avoids dividing by zero.
  const double samples = samplingRate > 0 ? std::floor(time * samplingRate) / samplingRate : time;
  // Item data holds no fractions, so the time is kept in ten-thousandths: 2.25 becomes 22500.
  return static_cast<DWORD_PTR>(std::floor(samples * 10000.0));
}

void CReplayJumpTo::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kListId, m_list);
}

BOOL CReplayJumpTo::OnInitDialog() {
  CDialog::OnInitDialog();
  PrepareList(m_list);
  m_list.InsertColumn(0, _T(""), LVCFMT_LEFT, 256);
  SetWindowText(LoadLangString(2154));
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
  // FillJumpList has already shown its warning. Ending the dialog during initialization closes it
  // before it appears.
  if (!FillJumpList()) EndDialog(IDCANCEL);
  return TRUE;
}

bool CReplayJumpTo::FillJumpList() {
  m_list.DeleteAllItems();
  switch (m_nKind) {
    case kByEvent: AddEventRows(); break;
    case kByActivity: AddActivityRows(); break;
    // These rows come from a fixed table, so the check for an empty list is not needed.
    default: AddEventTypeRows(); return true;
  }
  if (m_list.GetItemCount() > 0) return true;
  // An exact comparison: only a range as long as the whole review gets the session text, any other
  // length the activity text.
  const bool wholeSession = m_fRangeEnd - m_fRangeStart == acq::Acquisition().m_values.reviewDuration;
  ShowWarningMessageId(m_hWnd, wholeSession ? kTextNoSessionEvents : kTextNoActivityEvents);
  return false;
}

void CReplayJumpTo::AddRow(const CString& text, DWORD_PTR data) {
  const int row = m_list.InsertItem(m_list.GetItemCount(), text);
  m_list.SetItemData(row, data);
}

void CReplayJumpTo::AddEventRows() {
  if (!SessionEventsLoaded) {
    const CString path = SessionEventsPath();
    // A missing file gives no load warning, and neither does a failed load when the list still
    // holds events.
    if (PathFileExists(path) && !LoadSessionEventsFile(path) && GetSessionEventList().IsEmpty())
      ShowWarningMessageId(m_hWnd, kTextCannotLoadEvents);
  }
  // Held until the last row is added, since the loop walks the shared list by position and reads
  // its events in place.
  SessionEventStoreLock lock;
  CPtrList& events = GetSessionEventList();
  for (POSITION pos = events.GetHeadPosition(); pos != nullptr;) {
    // GetNext moves pos on before the range test, so skipping an event cannot stall the loop.
    const auto& event = *static_cast<const TSessionEvent*>(events.GetNext(pos));
    // Events exactly at either end of the range are included.
    if (event.time < m_fRangeStart || event.time > m_fRangeEnd) continue;
    AddRow(EventRowText(event), EventTimeUnits(event.time, m_nSamplingRate));
  }
}

void CReplayJumpTo::AddActivityRows() {
  // Without a session the list stays empty, and FillJumpList reports that.
  if (!m_pSession) return;
  CString label;
  // Activities count from 1; the first index without a label ends the list.
  for (int index = 1; m_pSession->GetActivityLabel(index, label); ++index) AddRow(label, DWORD_PTR(index));
}

void CReplayJumpTo::AddEventTypeRows() {
  for (const auto& [text, type] : kEventTypeRows) AddRow(LoadLangString(text), DWORD_PTR(type));
}

void CReplayJumpTo::OnOK() {
  POSITION pos = m_list.GetFirstSelectedItemPosition();
  // With no row selected the dialog warns and stays open.
  if (pos == nullptr) {
    ShowWarningMessageId(m_hWnd, kTextChooseTarget);
    return;
  }
  const DWORD_PTR data = m_list.GetItemData(m_list.GetNextSelectedItem(pos));
  // Undoes the scaling of EventTimeUnits: 22500 becomes 2.25. The branches must match those of
  // FillJumpList, where any other kind also means event types.
  if (m_nKind == kByEvent)
    m_dChosenTime = double(data) / 10000.0;
  else if (m_nKind == kByActivity)
    m_nChosenActivity = int(data);
  else
    m_nChosenType = int(data);
  EndDialog(IDOK);
}

void CReplayJumpTo::OnDblClk(NMHDR*, LRESULT* result) {
  // Goes through the same check as the OK button, so a double click that leaves no row selected
  // brings the warning.
  OnOK();
  *result = 0;
}
