// The main window's work on the open recorder's stored sessions: the list,
// the download queue, deletion and the download folder.
#include <chrono>
#include <thread>

#include "COrvoDownloadDlg.h"
#include "DownloadFileName.h"
#include "DownloadFolder.h"
#include "OrvoDownloadTexts.h"
#include "PumpPendingMessages.h"
#include "StoredSessionRow.h"
#include "mfc/CWinApp.h"
#include "win32/FileApi.h"
#include "win32/ShellBrowse.h"

namespace {

constexpr int32_t kRawData = 0;

// Going through uint32_t first keeps a negative int from being sign-extended should ORVO_DEVICE be
// a wider type.
constexpr ORVO_DEVICE Handle(int device) { return static_cast<ORVO_DEVICE>(static_cast<uint32_t>(device)); }

// The folder browser opens on the current folder and shows the selected
// path as its status text.
int BrowseCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    // The TRUE says that data is a path string and not an item list; it is the pointer
    // OnDefaultFolder put in info.lParam.
    SendMessage(browser, BFFM_SETSELECTION, TRUE, data);
  } else if (message == BFFM_SELCHANGED) {
    char16_t path[MAX_PATH] = {};
    // Shell items without a file system path fail here and leave the status text as it was.
    if (SHGetPathFromIDList(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path))
      SendMessage(browser, BFFM_SETSTATUSTEXT, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

}  // namespace

// Row numbers come back in ascending order, which OnDelete relies on when it removes rows from the
// back.
std::vector<int> COrvoDownloadDlg::SelectedRows() const {
  std::vector<int> rows;
  POSITION position = sessions_.GetFirstSelectedItemPosition();
  while (position != nullptr) rows.push_back(sessions_.GetNextSelectedItem(position));
  return rows;
}

void COrvoDownloadDlg::ClearSelectedStatus() {
  for (int row : SelectedRows()) sessions_.SetItemText(row, kStatusColumn, u"");
}

// Reads the list anew from the recorder. A session whose info cannot be read, or from which no row
// can be made, is skipped, so a row's number may differ from its session's index: if session 1 of
// 0 to 2 is skipped, session 2 stands in row 1. The index is therefore kept as the row's item
// data, and the download and deletion code takes it from there.
void COrvoDownloadDlg::ListStoredSessions() {
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw, kStopDownload}, false);
  shared_->status.Exchange(ReadingSessions);
  uint16_t count = 0;
  // A failed count is treated as zero, which leaves the list empty.
  if (ORVO_DeviceGetStoredSessionCount(Handle(device_), &count) != 0) count = 0;
  sessions_.DeleteAllItems();
  for (int index = 0; index < count; ++index) {
    OrvoStoredSessionInfo info{};
    if (ORVO_DeviceGetStoredSessionInfo(Handle(device_), index, &info) != 0) continue;
    const auto row = MakeStoredSessionRow(index, info);
    if (!row) continue;
    const int item = sessions_.InsertItem(sessions_.GetItemCount(), row->start);
    sessions_.SetItemText(item, 1, row->patient);
    sessions_.SetItemText(item, 2, row->duration);
    sessions_.SetItemText(item, kStatusColumn, u"");
    sessions_.SetItemData(item, static_cast<DWORD_PTR>(row->index));
  }
  shared_->status.Exchange(Ready);
  // kStopDownload stays disabled here, as DownloadSelectedSessions enables it for the length of a
  // queue.
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw}, true);
}

void COrvoDownloadDlg::OnRaw() { DownloadSelectedSessions(); }

void COrvoDownloadDlg::DownloadSelectedSessions() {
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    MessageBox(u"Select one or more sessions to download.", OrvoText(2027), MB_OK);
    return;
  }
  // Set before the first download, because DownloadOne dispatches messages while it waits:
  // OnStopDownload can run inside the loop below and clear this flag.
  continueQueue_ = true;
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw}, false);
  Enable({kStopDownload}, true);
  for (int row : rows) sessions_.SetItemText(row, kStatusColumn, OrvoText(2021));
  for (int row : rows) {
    // DownloadOne also returns true for a download that was stopped, so the flag has to be checked
    // as well to end the queue.
    if (!DownloadOne(row) || !continueQueue_) break;
  }
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw}, true);
  Enable({kStopDownload}, false);
}

// One session of the queue, waited for while the window goes on working;
// false when it could not start.
bool COrvoDownloadDlg::DownloadOne(int row) {
  const CString folder = GetDownloadFolder(*AfxGetApp());
  const auto path = MakeDownloadPath(folder, sessions_.GetItemText(row, 1), sessions_.GetItemText(row, 0), random_);
  if (!path) return false;
  shared_->status.SetPath(*path);
  progress_.SetRange(0, 100);
  downloadRow_ = row;
  // The state is Downloading before the library starts: a short session may
  // be complete before the call returns, and its last report must count.
  shared_->status.Exchange(Downloading);
  const auto index = static_cast<int32_t>(sessions_.GetItemData(row));
  if (ORVO_DeviceDownloadStoredSession(Handle(device_), index, kRawData, path->GetString()) != 0) {
    shared_->status.Exchange(Ready);
    DeleteFile(*path);  // the empty file that held the name
    return false;
  }
  progress_.SetPos(0);
  Enable({kRaw}, false);
  UpdateData(FALSE);
  // This runs on the window's thread, so the messages that end the wait must be dispatched from
  // here: OnDownloadEvent and OnStopDownload both set the state to Ready from inside the pump.
  // Without it the loop would not end and the window would freeze. The short sleep keeps the loop
  // from using a whole processor core.
  while (State() == Downloading) {
    PumpPendingMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  progress_.SetPos(0);
  percentText_ = u"0%";
  UpdateData(FALSE);
  return true;
}

// The library's thread: only the shared fields change here; the window
// follows when it handles the posted report.
void COrvoDownloadDlg::OnDownloadProgress(int32_t type, float value, void* user) {
  auto* shared = static_cast<Shared*>(user);
  // Reports that arrive once the state has left Downloading, such as after a stop, change neither
  // the percentage nor the retry flag.
  if (shared->status.State() == Downloading) {
    if (type == ORVO_DOWNLOAD_GAP) {
      shared->retrying = true;
    } else if (type == ORVO_DOWNLOAD_COMPLETE || type == ORVO_DOWNLOAD_PROGRESS) {
      // Stored before the message is posted, since the message carries just the type and the
      // window reads the percentage from the shared block.
      shared->status.percent = value;
      shared->retrying = false;
    }
  }
  shared->Post(kDownloadEvent, reinterpret_cast<WPARAM>(&shared->status), type);
}

LRESULT COrvoDownloadDlg::OnDownloadEvent(WPARAM, LPARAM type) {
  // A report may still be queued when the download is stopped; dropping it keeps it from writing
  // into a status cell that OnStopDownload has cleared.
  if (State() != Downloading) return 0;
  switch (type) {
    case ORVO_DOWNLOAD_PROGRESS: {
      const float percent = shared_->status.percent.load();
      // The bar takes whole steps and the text one decimal: 42.68 sets the bar to 42 and shows
      // "42.7%".
      progress_.SetPos(static_cast<int>(percent));
      percentText_.Format(u"%.1f%%", percent);
      UpdateData(FALSE);
      break;
    }
    case ORVO_DOWNLOAD_COMPLETE:
      // Releases the wait in DownloadOne, though not before this handler returns, so the row is
      // marked before the queue moves on.
      shared_->status.Exchange(Ready);
      sessions_.SetItemText(downloadRow_, kStatusColumn, OrvoText(2020));
      break;
    case ORVO_DOWNLOAD_STARTED: sessions_.SetItemText(downloadRow_, kStatusColumn, OrvoText(2006)); break;
    default: break;  // a packet asked for again: the status line says so
  }
  return 0;
}

void COrvoDownloadDlg::OnStopDownload() {
  // The state changes before the library is told to end, so reports coming in meanwhile are
  // ignored.
  shared_->status.Exchange(Ready);
  continueQueue_ = false;
  ORVO_DeviceDownloadStoredSessionEnd(Handle(device_));
  ClearSelectedStatus();
}

void COrvoDownloadDlg::OnDelete() {
  if (sessions_.GetItemCount() == 0) {
    Box(2037, 2027, MB_OK);
    return;
  }
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) {
    Box(2038, 2027, MB_OK);
    return;
  }
  if (State() == Downloading) return;
  CString question;
  question.Format(OrvoText(2033).GetString(), static_cast<int>(rows.size()));
  if (MessageBox(question, OrvoText(2025), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw}, false);
  SetBusy(true);
  std::vector<int> deleted;
  for (int row : rows) {
    const auto index = static_cast<int32_t>(sessions_.GetItemData(row));
    if (ORVO_DeviceDeleteStoredSession(Handle(device_), index) == 0) deleted.push_back(row);
  }
  // Removed from the last row up, as each removal shifts the rows below it: with 1, 3 and 4
  // deleted, taking out row 1 first would turn row 3 into row 2. Rows whose deletion failed stay
  // listed.
  for (auto it = deleted.rbegin(); it != deleted.rend(); ++it) sessions_.DeleteItem(*it);
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw}, true);
  SetBusy(false);
}

void COrvoDownloadDlg::OnDeleteAll() {
  if (sessions_.GetItemCount() == 0) {
    MessageBox(u"The device doesn't contains any recorded sessions", OrvoText(131), MB_OK);
    return;
  }
  if (State() == Downloading) return;
  if (Box(2034, 2025, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw}, false);
  SetBusy(true);
  ORVO_DeviceDeleteAllStoredSessions(Handle(device_));
  // Reading the list again, instead of just emptying it, shows whatever the recorder still holds
  // if the deletion did not succeed.
  ListStoredSessions();
  Enable({kDeviceList, IDOK, kDelete, kDeleteAll, kRefresh, kRaw}, true);
  SetBusy(false);
}

void COrvoDownloadDlg::OnDefaultFolder() {
  CWinApp& app = *AfxGetApp();
  const CString current = GetDownloadFolder(app);
  const CString title = OrvoText(2019);
  char16_t name[MAX_PATH] = {};
  BROWSEINFO info{};
  info.hwndOwner = m_hWnd;
  info.pszDisplayName = name;
  info.lpszTitle = title.GetString();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
  info.lpfn = BrowseCallback;
  // The structure holds bare pointers into current and title, so both must live until the browser
  // returns.
  info.lParam = reinterpret_cast<LPARAM>(current.GetString());
  const PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
  if (chosen == nullptr) return;
  char16_t path[MAX_PATH] = {};
  if (SHGetPathFromIDList(chosen, path)) SetDownloadFolder(app, CString(path));
  // The item list belongs to the caller and is freed whether or not it gave a path.
  ILFree(chosen);
}
