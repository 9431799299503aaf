/*
 * Drives the main window: a detached thread scans for recorders, the window's thread opens and
 * closes them, and a status thread keeps the status line current. The threads and the library's
 * callbacks leave the controls alone; they work on the Shared block and post messages that the
 * window's handlers answer. Opening and closing pump messages while they wait, so other handlers
 * can run in the middle of them. The download state tells those handlers and callbacks what is
 * under way, and Exiting ends the status loop.
 */
#include "COrvoDownloadDlg.h"

#include <chrono>
#include <string_view>

#include "CAboutDlg.h"
#include "CORVOFIleInfo.h"
#include "gdi/ImageFiles.h"
#include "OrvoDownloadTemplates.h"
#include "OrvoDownloadTexts.h"
#include "PumpPendingMessages.h"
#include "RecorderConnection.h"
#include "gdi/Icons.h"
#include "mfc/CDataExchange.h"
#include "mfc/CWinApp.h"
#include "win32/CodePage.h"
#include "win32/ShellDrop.h"
#include "win32/Thread.h"
#include "win32/UserCursor.h"

namespace {

constexpr int kStatusPeriodMs = 333;
constexpr auto kScanWait = std::chrono::milliseconds(2000);
// 200 steps of 10 ms make CloseDevice wait at least two seconds after a recorder is closed.
constexpr int kCloseSettleSteps = 200;
constexpr int kCloseSettleStepMs = 10;
constexpr int kColumnWidth = 120;
constexpr int kProgressPaneWidth = 200;
constexpr int kPercentPaneWidth = 100;
constexpr int kColumnHeaders[] = {2017, 2016, 2015, 2018};

// The step through uint32_t takes a negative int to its 32-bit pattern first, -1 to 4294967295, so
// no sign is carried into a wider handle type.
constexpr ORVO_DEVICE Handle(int device) { return static_cast<ORVO_DEVICE>(static_cast<uint32_t>(device)); }

}  // namespace

BEGIN_MESSAGE_MAP(COrvoDownloadDlg, CDialog)
  ON_WM_CLOSE()
  ON_WM_DESTROY()
  ON_WM_SETCURSOR()
  ON_MESSAGE(kShowStatusLine, &COrvoDownloadDlg::OnShowStatusLine)
  ON_MESSAGE(kDownloadEvent, &COrvoDownloadDlg::OnDownloadEvent)
  ON_MESSAGE(kConnectionNotice, &COrvoDownloadDlg::OnConnectionNotice)
  ON_MESSAGE(kSelectDevice, &COrvoDownloadDlg::OnSelectDeviceMessage)
  ON_MESSAGE(kScanFinished, &COrvoDownloadDlg::OnScanFinished)
  ON_MESSAGE(kConnectionLost, &COrvoDownloadDlg::OnConnectionLost)
  ON_MESSAGE(WM_DROPFILES, &COrvoDownloadDlg::OnDropFiles)
  ON_LBN_SELCHANGE(kDeviceList, &COrvoDownloadDlg::OnDeviceSelected)
  ON_BN_CLICKED(kRefresh, &COrvoDownloadDlg::OnRefresh)
  ON_BN_CLICKED(kClose, &COrvoDownloadDlg::OnCloseCommand)
  ON_BN_CLICKED(kRaw, &COrvoDownloadDlg::OnRaw)
  ON_BN_CLICKED(kStopDownload, &COrvoDownloadDlg::OnStopDownload)
  ON_BN_CLICKED(kDelete, &COrvoDownloadDlg::OnDelete)
  ON_BN_CLICKED(kDeleteAll, &COrvoDownloadDlg::OnDeleteAll)
  ON_BN_CLICKED(kDefaultFolder, &COrvoDownloadDlg::OnDefaultFolder)
END_MESSAGE_MAP()

bool COrvoDownloadDlg::Shared::Post(UINT message, WPARAM wParam, LPARAM lParam) const {
  // The handle is read once, so the null test and the post use the same value even if OnDestroy
  // clears it in between. False tells the caller that nothing was queued and that it still owns
  // whatever lParam points to.
  const HWND target = window.load();
  return target != nullptr && ::PostMessage(target, message, wParam, lParam);
}

COrvoDownloadDlg::COrvoDownloadDlg(CWnd* parent)
    : CDialog(IDD, parent), shared_(std::make_shared<Shared>()), percentText_(u"0%"), random_(std::random_device{}()) {
  orvodownload::RegisterOrvoDownloadTemplates();
}

COrvoDownloadDlg::~COrvoDownloadDlg() {
  shared_->status.Exchange(Exiting);
  // After OnDestroy the thread is already joined and this does nothing; otherwise the join is
  // needed, since destroying a joinable std::thread ends the program.
  if (statusThread_.joinable()) statusThread_.join();
}

void COrvoDownloadDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kDeviceList, devices_);
  DDX_Control(pDX, kSessionList, sessions_);
  DDX_Control(pDX, kProgress, progress_);
  DDX_Text(pDX, kPercent, percentText_);
  DDX_Text(pDX, kDeviceLabel, deviceLabel_);
}

BOOL COrvoDownloadDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  shared_->status.Exchange(Scanning);
  SetBusy(false);
  // Set before the callback is registered, so that an early event already has a window to post to.
  shared_->window = m_hWnd;
  ORVO_SetCallBack(&COrvoDownloadDlg::OnDeviceEvent, shared_.get());
  device_ = kNoDevice;
  shared_->dots = 0;
  continueQueue_ = false;
  // The box is modal: neither the status thread nor the first scan starts until the user has
  // answered it.
  Box(2026, 2027, MB_OK | MB_ICONINFORMATION);
  CreateStatusBar();
  SetTexts();
  statusThread_ = std::thread(&COrvoDownloadDlg::StatusLoop, shared_);
  StartScan();
  // Writes the device label set by SetTexts and the starting percentage to their controls, so it
  // has to follow SetTexts.
  UpdateData(FALSE);
  DragAcceptFiles(m_hWnd, TRUE);
  return TRUE;
}

void COrvoDownloadDlg::CreateStatusBar() {
  statusBar_.Create(this);
  statusBar_.SetIndicators(kIndicators, 3);
  CRect client;
  GetClientRect(&client);
  // The first pane takes what the two fixed ones leave: a client area 800 wide gives it 800 - 200
  // - 100 = 500.
  statusBar_.SetPaneInfo(0, kIndicators[0], SBPS_NORMAL, client.Width() - kProgressPaneWidth - kPercentPaneWidth);
  statusBar_.SetPaneInfo(1, kIndicators[1], SBPS_NORMAL, kProgressPaneWidth);
  statusBar_.SetPaneInfo(2, kIndicators[2], SBPS_NORMAL, kPercentPaneWidth);
  // Places the bar in the window; the pane rectangles read below depend on it.
  RepositionBars(AFX_IDW_STATUS_BAR, AFX_IDW_STATUS_BAR, 0);
  // The progress bar and its percentage lie over their panes; they stay
  // the window's own controls, so that their texts still pass through the
  // window's data exchange.
  const std::pair<int, int> hosted[] = {{kProgress, 1}, {kPercent, 2}};
  for (const auto& [id, pane] : hosted) {
    CRect place;
    statusBar_.GetRect(pane, &place);
    place.DeflateRect(2, 2);
    // GetRect answers in the bar's own coordinates while SetWindowPos wants the window's, so the
    // rectangle goes by way of the screen.
    statusBar_.ClientToScreen(&place);
    ScreenToClient(&place);
    ::SetWindowPos(::GetDlgItem(m_hWnd, id), HWND_TOP, place.left, place.top, place.Width(), place.Height(), 0);
  }
}

void COrvoDownloadDlg::SetTexts() {
  deviceLabel_ = OrvoText(2011);
  const std::pair<int, int> captions[] = {{kSessionLabel, 2014}, {kRefresh, 2003}, {kRaw, 2002},
                                          {kStopDownload, 2030}, {kDelete, 2028},  {kDeleteAll, 2029},
                                          {kDefaultFolder, 2012}, {IDOK, 2013},    {IDCANCEL, 2000}};
  for (const auto& [id, text] : captions) SetDlgItemText(id, OrvoText(text));
  SetWindowText(OrvoText(2001));
  SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(gdi::kProgramIcon)), TRUE);
  SetIcon(LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(gdi::kProgramSmallIcon)), FALSE);
  // The type bits are cleared before report view is set, as the columns show only in that view.
  sessions_.ModifyStyle(LVS_TYPEMASK, LVS_REPORT | LVS_SHOWSELALWAYS);
  sessions_.SetExtendedStyle(LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  for (int column = 0; column < 4; ++column)
    sessions_.InsertColumn(column, OrvoText(kColumnHeaders[column]), LVCFMT_LEFT, kColumnWidth);
}

int COrvoDownloadDlg::Box(int text, int caption, UINT type) {
  return MessageBox(OrvoText(text), OrvoText(caption), type);
}

void COrvoDownloadDlg::Enable(std::initializer_list<int> ids, bool on) {
  for (int id : ids) ::EnableWindow(::GetDlgItem(m_hWnd, id), on);
}

// The status thread: the status line of the current state three times a
// second, handed to the window to show.
void COrvoDownloadDlg::StatusLoop(std::shared_ptr<Shared> shared) {
  while (shared->status.State() != Exiting) {
    const auto line = StatusLineText(shared->status.State(), shared->dots, shared->retrying.load(),
                                     shared->status.Path(), OrvoText);
    // Without a new line the previous text stays and is shown again.
    if (line) shared->status.SetStatusText(*line);
    shared->Post(kShowStatusLine);
    PumpPendingMessages();
    Sleep(kStatusPeriodMs);
    // Windows sends this message only when the mouse moves; posting it lets a change of the busy
    // flag reach a resting pointer.
    shared->Post(WM_SETCURSOR, reinterpret_cast<WPARAM>(shared->window.load()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  }
}

// What waits behind the line, its paint among it, is handled at once.
LRESULT COrvoDownloadDlg::OnShowStatusLine(WPARAM, LPARAM) {
  SetDlgItemText(kStatusLine, shared_->status.StatusText());
  PumpPendingMessages();
  return 0;
}

BOOL COrvoDownloadDlg::OnSetCursor(CWnd*, UINT, UINT) {
  SetCursor(LoadCursor(nullptr, shared_->busy ? IDC_WAIT : IDC_ARROW));
  return TRUE;
}

LRESULT COrvoDownloadDlg::OnConnectionNotice(WPARAM show, LPARAM) {
  statusBar_.SetPaneText(0, show ? OrvoText(2024).GetString() : u"");
  return 0;
}

LRESULT COrvoDownloadDlg::OnSelectDeviceMessage(WPARAM index, LPARAM) {
  devices_.SetCurSel(static_cast<int>(index));
  return 0;
}

// A scan: any open recorder is closed, the list emptied, and the scan
// thread looks for recorders.
void COrvoDownloadDlg::StartScan() {
  // CloseDevice ends in the state DevicesFound, so it has to come before the change to Scanning.
  if (device_ != kNoDevice) CloseDevice();
  shared_->status.Exchange(Scanning);
  OnConnectionNotice(0, 0);
  devices_.ResetContent();
  // The thread holds its own reference to the shared block, which therefore outlives the dialog if
  // the scan does.
  std::thread(&COrvoDownloadDlg::ScanLoop, shared_).detach();
}

void COrvoDownloadDlg::ScanLoop(std::shared_ptr<Shared> shared) {
  {
    // A lost connection ends the wait early.
    std::unique_lock lock(shared->scanMutex);
    shared->scanWake.wait_for(lock, kScanWait);
  }
  shared->busy = true;
  ORVO_ResetScan();
  ORVO_ResumeScan();
  ORVO_PauseScan();
  int32_t count = 0;
  ORVO_GetAvailableDevicesCount(&count);
  auto found = std::make_unique<ScanResult>();
  for (int index = 0; index < count && shared->status.State() != Exiting; ++index) {
    OrvoDeviceInfo info{};
    // A recorder whose record cannot be read is left out, but the others keep their library index:
    // if 1 of 0 to 2 fails, the entries carry 0 and 2.
    if (ORVO_GetDeviceInfo(Handle(index), &info) != 0) continue;
    // The recorder is listed by the name at the head of its record.
    const std::string_view name(info.productNumber, strnlen(info.productNumber, sizeof info.productNumber));
    found->push_back({CString(win32::FromCodePage(name, CP_ACP).c_str()), index});
  }
  // A queued message owns the result and OnScanFinished frees it. If the post fails, the
  // unique_ptr frees it here and the busy flag is taken back, since no handler will do so.
  if (shared->Post(kScanFinished, 0, reinterpret_cast<LPARAM>(found.get()))) {
    found.release();
  } else {
    shared->busy = false;
  }
}

LRESULT COrvoDownloadDlg::OnScanFinished(WPARAM, LPARAM result) {
  // Takes ownership before the test for Exiting, so the early return frees the result as well.
  const std::unique_ptr<ScanResult> found(reinterpret_cast<ScanResult*>(result));
  if (State() == Exiting) return 0;
  devices_.ResetContent();
  for (const ScanEntry& entry : *found) {
    const int item = devices_.AddString(entry.name);
    // The library index travels with the item, because a list position need not equal it after a
    // skipped recorder or in a sorted list.
    devices_.SetItemData(item, static_cast<DWORD_PTR>(entry.index));
  }
  shared_->status.Exchange(found->empty() ? NoDevice : DevicesFound);
  if (found->size() == 1) {
    devices_.SetCurSel(0);
    SetBusy(false);
    // SetCurSel sends no selection notice, so a single recorder is opened by calling the handler
    // directly.
    OnDeviceSelected();
  }
  devices_.EnableWindow(TRUE);
  SetBusy(false);
  return 0;
}

void COrvoDownloadDlg::OnRefresh() { StartScan(); }

void COrvoDownloadDlg::OnDeviceSelected() {
  const int selected = devices_.GetCurSel();
  if (device_ != kNoDevice && selected >= 0) {
    // Choosing the recorder that is already open changes nothing; choosing another closes the open
    // one first.
    if (static_cast<int>(devices_.GetItemData(selected)) == device_) return;
    CloseDevice();
  }
  OpenSelectedDevice();
}

void COrvoDownloadDlg::EnableAfterOpening(bool opened) {
  Enable({kDeviceList, IDOK, kRefresh}, true);
  // After a failed opening these buttons stay disabled, as OpenSelectedDevice left them; the stop
  // button stays disabled either way.
  if (opened) Enable({kDelete, kDeleteAll, kRaw}, true);
  SetBusy(false);
}

void COrvoDownloadDlg::OpenSelectedDevice() {
  SetBusy(true);
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw, kStopDownload}, false);
  OnConnectionNotice(0, 0);
  const int selected = devices_.GetCurSel();
  if (selected < 0) {
    EnableAfterOpening(false);
    return;
  }
  shared_->status.Exchange(Opening);
  device_ = static_cast<int>(devices_.GetItemData(selected));
  // The library may take seconds to reach the recorder: it opens it on a
  // thread of its own while this one keeps the window working.
  struct Opening {
    std::atomic<bool> done{false};
    ORVO_STATUS status = 0;
  };
  // Shared with the thread, so the block lives until both sides have let go of it.
  auto opening = std::make_shared<Opening>();
  std::thread([opening, device = Handle(device_)] {
    opening->status = ORVO_DeviceOpen(device);
    // Set after the status: the atomic store makes the status visible to the loop that sees done.
    opening->done = true;
  }).detach();
  while (!opening->done) {
    PumpPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (opening->status != 0 || !PrepareOpenedRecorder(Handle(device_))) {
    // device_ was set before the attempt, so a failed opening goes through the full close and ends
    // with no device.
    CloseDevice();
    EnableAfterOpening(false);
    return;
  }
  ORVO_DeviceDownloadSetCallback(Handle(device_), &COrvoDownloadDlg::OnDownloadProgress, shared_.get());
  EnableAfterOpening(true);
  ListStoredSessions();
}

void COrvoDownloadDlg::CloseDevice() {
  SetBusy(true);
  shared_->status.Exchange(Ready);
  continueQueue_ = false;
  ORVO_DeviceDownloadStoredSessionEnd(Handle(device_));
  ClearSelectedStatus();
  Enable({kDelete, kDeleteAll, kRefresh, kRaw, kStopDownload}, false);
  // From here on OnDeviceEvent posts no lost connection, so the disconnect caused by this close
  // does not start a second one.
  shared_->status.Exchange(Closing);
  ORVO_DeviceCloseConnection(Handle(device_));
  ORVO_DeviceClose(Handle(device_));
  // Cleared before the wait below, whose message pumping may deliver a lost-connection message;
  // OnConnectionLost then finds no device and returns.
  device_ = kNoDevice;
  sessions_.DeleteAllItems();
  devices_.EnableWindow(TRUE);
  // The recorder needs a moment before it can be reached again.
  for (int step = 0; step < kCloseSettleSteps; ++step) {
    PumpPendingMessages();
    Sleep(kCloseSettleStepMs);
  }
  shared_->status.Exchange(DevicesFound);
  Enable({kRefresh}, true);
  SetBusy(false);
}

void COrvoDownloadDlg::OnCloseCommand() { CloseDevice(); }

// The library's thread: a recorder that goes away is closed on the window's
// thread, unless it is being closed already; a waiting scan goes on at once.
void COrvoDownloadDlg::OnDeviceEvent(ORVO_DEVICE, int32_t code, intptr_t value, void* user) {
  if (code != ORVO_EVENT_CONNECTION || value != 0) return;
  auto* shared = static_cast<Shared*>(user);
  const DownloadState state = shared->status.State();
  // The state is read on the library's thread and may change before the message arrives, so
  // OnConnectionLost tests it again.
  if (state != Closing && state != Exiting) shared->Post(kConnectionLost);
  shared->scanWake.notify_all();
}

LRESULT COrvoDownloadDlg::OnConnectionLost(WPARAM, LPARAM) {
  // A repeated notice for one loss ends here, since the first has already cleared device_.
  if (device_ == kNoDevice || State() == Closing || State() == Exiting) return 0;
  // CloseDevice leaves the notice standing; the next scan or opening clears it.
  OnConnectionNotice(1, 0);
  CloseDevice();
  return 0;
}

LRESULT COrvoDownloadDlg::OnDropFiles(WPARAM drop, LPARAM) {
  const auto files = reinterpret_cast<HDROP>(drop);
  char16_t path[MAX_PATH] = {};
  // Index 0xFFFFFFFF asks for the number of files. Only the first is used, and its path is copied
  // out before DragFinish frees the drop.
  const bool any = DragQueryFile(files, 0xFFFFFFFF, nullptr, 0) > 0 && DragQueryFile(files, 0, path, MAX_PATH) > 0;
  DragFinish(files);
  if (any) ShowSessionFileInformation(this, CString(path));
  return 0;
}

void COrvoDownloadDlg::OnOK() {
  // Set first, so that a disconnect during the calls below is not posted as a lost connection. The
  // recorder is closed here directly, without the two-second wait of CloseDevice.
  shared_->status.Exchange(Exiting);
  continueQueue_ = false;
  {
    const std::lock_guard lock(exitMutex_);
    if (device_ != kNoDevice) {
      ORVO_DeviceDownloadStoredSessionEnd(Handle(device_));
      ORVO_DeviceCloseConnection(Handle(device_));
      ORVO_DeviceClose(Handle(device_));
      device_ = kNoDevice;
    }
  }
  EndDialog(IDOK);
}

void COrvoDownloadDlg::OnClose() { OnOK(); }

// The About button carries the cancel command, so Escape shows the About
// box too and never closes the window.
void COrvoDownloadDlg::OnCancel() {
  CAboutDlg about(this);
  about.DoModal();
}

void COrvoDownloadDlg::OnDestroy() {
  ORVO_SetCallBack(nullptr, nullptr);
  shared_->status.Exchange(Exiting);
  // With no window, Post returns false, and a scan that finishes late frees its own result.
  shared_->window = nullptr;
  // The loop sees Exiting after its current sleep, so this can take about a third of a second.
  if (statusThread_.joinable()) statusThread_.join();
  CDialog::OnDestroy();
}
