#include "CUpgradeDlg.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "UpgradePicture.h"
#include "com/Activation.h"
#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ScopedWaitCursor.h"
#include "db/ClientTableUpgrades.h"
#include "db/DatabaseMaintenance.h"
#include "db/TADOFieldInfo.h"
#include "gdi/Icons.h"
#include "mfc/CPaintDC.h"
#include "win32/FileApi.h"
#include "win32/Path.h"

namespace {

constexpr UINT_PTR kStartTimer = 1;
constexpr UINT kStartDelay = 500;
constexpr LPARAM kProgress = 2;
constexpr LPARAM kRunEnded = 1;

}  // namespace

BEGIN_MESSAGE_MAP(CUpgradeDlg, CDialog)
  ON_WM_TIMER()
  ON_WM_PAINT()
  ON_MESSAGE(WM_QUERYDRAGICON, &CUpgradeDlg::OnQueryDragIcon)
END_MESSAGE_MAP()

CUpgradeDlg::CUpgradeDlg(const UpgradeValues& values, const CString& commandLine, CWnd* owner)
    : CDialog(IDD, owner), values_(values), commandLine_(commandLine) {
  if (!commandLine.IsEmpty()) {
    m_bArgumentGiven = true;
    m_strDisplayName = commandLine;
  }
}

CUpgradeDlg::~CUpgradeDlg() {
  // A run always ends through its end message, which waits for the worker;
  // this only keeps a dialog destroyed some other way from leaving it.
  stopRequested_ = true;
  if (worker_.joinable()) worker_.join();
  ReleaseInstanceLock();
  if (picture_) DeleteObject(picture_);
}

// The lock file goes with the run that held it. Removed while still held,
// so that an instance waiting on it finds, once it has the lock, that the
// name now leads elsewhere, and locks the file there instead.
void CUpgradeDlg::ReleaseInstanceLock() {
  if (instanceLock_ < 0) return;
  ::unlink(instanceLockPath_.c_str());
  ::close(instanceLock_);
  instanceLock_ = -1;
}

int CUpgradeDlg::TakeInstanceLock(const std::string& path) {
  for (;;) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat held {}, named {};
    if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return fd;
    ::close(fd);  // the run before this one removed it
  }
}

bool CUpgradeDlg::HasEnding(const CString& path, LPCTSTR ending, int minimumLength) {
  const CString tail(ending);
  return path.GetLength() >= minimumLength && path.GetLength() >= tail.GetLength() &&
         path.Right(tail.GetLength()).CompareNoCase(tail) == 0;
}

UpgradeRun CUpgradeDlg::Run() const {
  if (commandLine_.IsEmpty()) return UpgradeRun::AllOutdated;
  if (commandLine_.CompareNoCase(_T("C")) == 0) return UpgradeRun::AllFiles;
  if (AcceptsFile(commandLine_) && FileExists(commandLine_)) return UpgradeRun::OneFile;
  return UpgradeRun::Refused;
}

int CUpgradeDlg::ExitCode() const {
  if (result_ != IDOK) return 2;
  return log_.LineCount() == 0 && !logMissing_ ? 0 : 1;
}

BOOL CUpgradeDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  icon_ = ShowUpgradeIcon(m_hWnd);
  switch (Run()) {
    case UpgradeRun::AllFiles:
      m_strDisplayName.Empty();
      break;
    case UpgradeRun::OneFile:
      m_bOneFile = true;
      m_bHidden = true;
      break;
    case UpgradeRun::Fixed:
      m_bOneFile = true;
      break;
    case UpgradeRun::Refused:
      // Nothing to do: the run ends at once, no log made or emptied, and
      // the exit code says the command line was refused.
      EndDialog(IDCANCEL);
      return TRUE;
    case UpgradeRun::AllOutdated:
      break;
  }
  ShowPicture();
  SetWindowText(LoadLangString(values_.titleText));
  SetDlgItemText(values_.statusTextId, LoadLangString(values_.statusText));
  progressBar_.SubclassDlgItem(values_.progressBarId, this);
  // The bar is drawn in the classic style, whatever the desktop's theme.
  SetWindowThemeDynamic(progressBar_.m_hWnd, false);
  m_nTimer = SetTimer(kStartTimer, kStartDelay);
  if (m_bHidden) {
    ModifyStyleEx(WS_EX_APPWINDOW, 0);
    ShowWindow(SW_HIDE);
    ::SetWindowPos(m_hWnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOACTIVATE);
  }
  return TRUE;
}

// There is no close box; Escape only asks an all-files run to stop after
// the file being upgraded, which then ends the dialog as usual.
void CUpgradeDlg::OnCancel() { RequestStop(); }

// Minimised, the dialog shows the programs' icon in the middle of its
// client area.
void CUpgradeDlg::OnPaint() {
  if (!IsIconic()) {
    CDialog::OnPaint();
    return;
  }
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  const int x = (client.Width() - ::GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.Height() - ::GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(dc.GetSafeHdc(), x, y, icon_);
}

LRESULT CUpgradeDlg::OnQueryDragIcon(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(icon_); }

void CUpgradeDlg::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent != kStartTimer) {
    CDialog::OnTimer(nIDEvent);
    return;
  }
  KillTimer(m_nTimer);
  // The start of a run reads the registry, makes folders and opens
  // databases on this thread: the user sees that it is busy.
  const ScopedWaitCursor busy;
  StartRun();
}

// Without a data root there is no folder to work in, nor one for the log:
// nothing is touched anywhere else.
bool CUpgradeDlg::AcceptsDataRoot(int) { return !m_strDataRoot.IsEmpty(); }

void CUpgradeDlg::StartRun() {
  if (!BeforeDataRoot()) {
    logMissing_ = true;
    EndRun(IDCANCEL);
    return;
  }
  m_strAppFolder = GetProgramFolderText();
  TCHAR root[MAX_PATH] = {};
  const int rootStatus = GetCommonDataFolder(MAX_PATH, root);
  m_strDataRoot = root;
  if (!AcceptsDataRoot(rootStatus)) {
    logMissing_ = true;
    EndRun(IDCANCEL);
    return;
  }
  // One run of a utility at a time: a second instance waits here for the
  // first, which owns the log and the temporary files of the kind.
  instanceLockPath_ = win32::NativePath((m_strDataRoot + _T("\\") + values_.logName + _T(".lock")).GetString());
  instanceLock_ = TakeInstanceLock(instanceLockPath_);
  PrepareDataRoot();
  logMissing_ = !log_.Open(m_strDataRoot + _T("\\") + values_.logName);
  if (!OpenRunDatabases()) {
    m_bFileFailed = true;
    EndRun(IDCANCEL);
  } else if (m_bOneFile) {
    UpgradeFile({CString(), commandLine_});
    EndRun(IDOK);
  } else {
    StartUpgradeThread();
  }
}

void CUpgradeDlg::StartUpgradeThread() {
  try {
    worker_ = std::thread([this] {
      if (values_.worker)
        values_.worker(*this);
      else
        UpgradeThreadProc();
    });
  } catch (const std::system_error&) {
    Fail(values_.threadFailureLine);
    EndRun(IDCANCEL);
  }
}

void CUpgradeDlg::UpgradeThreadProc() {
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  BeforeWalk();
  const std::vector<UpgradeWalkFile> counted = WalkFiles();
  const int count = static_cast<int>(
      std::count_if(counted.begin(), counted.end(), [](const UpgradeWalkFile& file) { return file.counted; }));
  progressBar_.SetStep(1);
  progressBar_.SetRange32(0, count);
  m_nTotal = count;
  const std::vector<UpgradeWalkFile> files = WalkFiles();
  int number = 0;
  for (size_t i = 0; i < files.size() && !stopRequested_; ++i) {
    if (files[i].counted && files[i].numbered)
      PostMessage(values_.progressMessage, static_cast<WPARAM>(++number), kProgress);
    m_strCurrentFileName = files[i].name;
    UpgradeFile(files[i]);
  }
  CoUninitialize();
  SetCurrentDirectory(m_strAppFolder);
  PostMessage(values_.progressMessage, 0, kRunEnded);
}

LRESULT CUpgradeDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == values_.progressMessage) {
    OnUpgradeProgress(wParam, lParam);
    return 0;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}

void CUpgradeDlg::OnUpgradeProgress(WPARAM number, LPARAM what) {
  if (what == kProgress) {
    // The inserts go in as texts, which every form of the pattern takes.
    CString current, total;
    current.Format(_T("%d"), static_cast<int>(number));
    total.Format(_T("%d"), m_nTotal);
    SetDlgItemText(values_.progressTextId, FormatMessageText(LoadLangString(values_.progressPattern), {current, total}));
    progressBar_.SetPos(static_cast<int>(number));
  } else if (what == kRunEnded) {
    // The worker posts this as its last act; it is waited for, never cut
    // short.
    if (worker_.joinable()) worker_.join();
    EndRun(IDOK);
  }
}

void CUpgradeDlg::ShowPicture() { picture_ = ShowUpgradePicture(m_hWnd, kPictureId); }

void CUpgradeDlg::EndRun(int result) {
  CloseRunDatabases();
  log_.Close();
  result_ = result;
  EndDialog(result);
}

void CUpgradeDlg::FailWith(LPCTSTR format, const CString& insert) {
  CString line;
  line.Format(format, insert.GetString());
  Fail(line);
}

bool CUpgradeDlg::SkipsCurrent(const CString& path, int trailerCheck) const {
  return trailerCheck == 0 && !m_bArgumentGiven && !IsJetFormatFile(path);
}

bool CUpgradeDlg::OpenUpgradeDatabase(CADODatabase& database, const CString& path, LPCTSTR logName) {
  if (database.IsOpen()) database.Close();
  const CString named = logName ? CString(logName) : path;
  if (IsJetFormatFile(path) && !ImportJetDatabaseFile(path, m_strDataRoot)) {
    FailWith(_T("Cannot open database %s\n"), named);
    return false;
  }
  // The connection reports a file that is there but no database by its
  // answer, where the provider threw: both are the database failure.
  bool opened = false;
  try {
    opened = database.Open(path);
  } catch (CADOException* e) {
    e->Delete();
  }
  if (!opened && FileExists(path)) {
    FailWith(_T("Cannot open database %s\n"), named);
    return false;
  }
  return database.IsOpen();
}

bool CUpgradeDlg::AddColumnIfMissing(LPCTSTR table, const TADOFieldInfo& column) {
  try {
    return ::AddColumnIfMissing(m_database, table, column);
  } catch (CADOException* e) {
    e->Delete();
  } catch (const std::bad_alloc&) {
  }
  CString line;
  line.Format(_T("Cannot create %s field in %s table in database %s\n"), column.m_strName.GetString(), table,
              m_strDisplayName.GetString());
  values_.columnFailureFailsFile ? Fail(line) : Log(line);
  return false;
}

std::vector<bool> CUpgradeDlg::AddColumnsIfMissing(LPCTSTR table, std::span<const TADOFieldInfo> columns) {
  std::vector<bool> added;
  if (Guarded([&] { added = ::AddColumnsIfMissing(m_database, table, columns); })) return added;
  added.clear();
  for (const TADOFieldInfo& column : columns) added.push_back(AddColumnIfMissing(table, column));
  return added;
}

void CUpgradeDlg::AddColumnsAndSetRows(LPCTSTR table, std::span<const UpgradeRowColumn> columns, LPCTSTR failure) {
  CString statement;
  for (const UpgradeRowColumn& added : columns) {
    if (!AddColumnIfMissing(table, added.column)) continue;
    statement += statement.IsEmpty() ? CString(_T("UPDATE [")) + table + _T("] SET ") : CString(_T(", "));
    statement += _T("[") + added.column.m_strName + _T("] = ") + added.rowValue;
  }
  if (!statement.IsEmpty() && !Guarded([&] { m_database.Execute(statement); })) FailWith(failure, m_strDisplayName);
}

bool CUpgradeDlg::CreateTableWhole(LPCTSTR table, const std::function<void()>& make) {
  const bool made = Guarded(make);
  if (!made) Guarded([&] { m_database.DropTable(table); });
  m_database.GetTableNames();
  if (made) return true;
  CString line;
  line.Format(_T("Cannot create %s table in database %s\n"), table, m_strDisplayName.GetString());
  Fail(line);
  return false;
}

bool CUpgradeDlg::ExecuteQuietly(LPCTSTR sql) {
  try {
    return m_database.Execute(sql);
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
}

bool CUpgradeDlg::CompactForStamp(const CString& path, int compactionKind) {
  const bool currentEngine = IsJet4DatabaseFile(path);
  // A failed compaction leaves the file as it was, still a good database.
  CompactDatabaseFile(path, m_strDataRoot, compactionKind);
  return currentEngine;
}
