// The browser's background jobs: a worker thread runs the job while the
// user-interface thread shows the wait dialog. The worker posts the
// end-of-job message as its last act; the browser then joins it and closes
// the wait dialog. A thread is never ended by force: POSIX threads have no
// safe way to kill one from outside. The worker shows no box itself: the
// window manager keeps each window on the thread that handles its messages,
// so its boxes are sent to the browser's thread.
#include "clients/BrowserValues.h"
#include "clients/CMainDatabaseDlg.h"
#include "clients/PackageImport.h"
#include "com/Activation.h"
#include "datafiles/ContentComponentChecks.h"
#include "datafiles/ContentCopy.h"
#include "datafiles/FolderChoosers.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "dialogs/CWarningDlg.h"
#include "win32/Profile.h"

#include <system_error>

namespace {

// COM for the worker, as the jobs open data files through the database layer.
class ThreadComScope {
 public:
  ThreadComScope() { CoInitialize(nullptr); }
  ~ThreadComScope() { CoUninitialize(); }
};

}  // namespace

bool CMainDatabaseDlg::RunWorkerJob(std::thread& slot, void (CMainDatabaseDlg::*job)(), int waitText) {
  const HWND browser = m_hWnd;
  try {
    slot = std::thread([this, job, browser] {
      {
        ThreadComScope com;
        MessageBoxRoute route(browser);
        (this->*job)();
      }
      ::PostMessage(browser, kWorkerDoneMessage, 0, 1);
    });
  } catch (const std::system_error&) {
    ShowWarningMessageId(m_hWnd, 2341);
    return false;
  }
  CWarningDlg wait(waitText, this);
  m_pWaitDlg = &wait;
  wait.DoModal();
  m_pWaitDlg = nullptr;
  return true;
}

LRESULT CMainDatabaseDlg::OnWorkerDone(WPARAM, LPARAM lParam) {
  if (lParam != 1) return 0;
  std::thread& finished = m_jobThread.joinable() ? m_jobThread : m_checkThread;
  if (!finished.joinable()) return 0;
  // Posting this message is the worker's last act: the join returns at once.
  finished.join();
  if (m_pWaitDlg != nullptr) m_pWaitDlg->Finish();
  return 0;
}

LRESULT CMainDatabaseDlg::OnRoutedMessageBox(WPARAM, LPARAM request) { return HandleRoutedMessageBox(request); }

void CMainDatabaseDlg::SetPackageFolder(const CString& folder) {
  Program().m_strPackagingPath = folder;
  WritePrivateProfileString(_T("GLOBAL_OPTIONS"), _T("Packaging_Path"), folder, g_strDataRoot + _T("\\ZedorIred.ini"));
}

void CMainDatabaseDlg::OnPackageImporter() {
  if (ShowAppMessage(m_hWnd, LoadLangString(2624), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
  CString folder;
  for (;;) {
    folder = BrowseForFolder(m_hWnd, Program().m_strPackagingPath, 587);
    if (folder.IsEmpty()) return;
    if (folder.CompareNoCase(g_strDataRoot) != 0) break;
    ShowWarningMessageId(m_hWnd, 2623);
  }
  SetPackageFolder(folder);
  m_nJobMode = 1;
  RunWorkerJob(m_jobThread, &CMainDatabaseDlg::RunBrowserJob, 2622);
}

bool CMainDatabaseDlg::StartPackagingJob(int mode) {
  m_nJobMode = mode;
  const CString folder = BrowseForFolder(m_hWnd, Program().m_strPackagingPath, 2222);
  if (folder.IsEmpty()) return false;
  SetPackageFolder(folder);
  return RunWorkerJob(m_jobThread, &CMainDatabaseDlg::RunBrowserJob, 2284);
}

void CMainDatabaseDlg::OnDevelopmentPackager() {
  CCategoryEditor packager(CCategoryEditor::kPackagerMode, this, this);
  packager.DoModal();
}

void CMainDatabaseDlg::PackItem(const CString& fileName, int fileType, const CString&) {
  m_strPackItem = fileName;
  m_nItemKind = fileType;
  StartPackagingJob(2);
}

void CMainDatabaseDlg::RunBrowserJob() {
  if (m_nJobMode == 1) ImportPackage(Program().m_strPackagingPath, g_strDataRoot);
  if (m_nJobMode == 2) PackContentItem();
}

// The package is a folder named after the item, in capitals, laid out like
// the data root; an existing one is replaced only when the user says so.
void CMainDatabaseDlg::PackContentItem() {
  const CString base = m_strPackItem.Left(m_strPackItem.GetLength() - 4);
  CString upper = base;
  upper.MakeUpper();
  m_strDependencyRoot = Program().m_strPackagingPath + _T("\\") + upper;
  if (IsExistingFolder(m_strDependencyRoot)) {
    if (ShowAppMessage(nullptr, LoadLangString(2595), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    CleanExportFolder(m_strDependencyRoot, true);
  }
  // Screens lie in a folder named after their channel set.
  const CString& channelSet = Program().m_strCurrentChannelSetFile;
  const CString source = m_nItemKind == contentItemScreen
                             ? channelSet.Left(channelSet.GetLength() - 4) + _T("\\") + m_strPackItem
                             : m_strPackItem;
  const bool packed = CopyContentItemWithDependencies(source, m_strDependencyRoot, m_nItemKind);
  ShowWarningMessageId(nullptr, packed ? 2300 : 2301);
}

void CMainDatabaseDlg::CheckComponentsForReplay() { g_bComponentsPresent = CheckScriptMediaComponents(m_hWnd); }
