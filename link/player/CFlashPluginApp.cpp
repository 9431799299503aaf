/*
 * Runs the main window and lets SIGTERM close it in the ordinary way. HoldTermination blocks the
 * signal, a watcher thread started once the window is up takes it with sigwait, and the Exit
 * command it posts is handled on the window's own thread. DoModal then returns and the watcher is
 * stopped.
 */
#include "CFlashPluginApp.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <thread>

#include "CFlashPluginDlg.h"
#include "com/ServerFolder.h"
#include "win32/Ctl.h"
#include "win32/Message.h"
#include "win32/Module.h"

namespace {

CString ProgramFolder() {
  char16_t path[4096] = {};
  const DWORD length = GetModuleFileName(nullptr, path, 4096);
  CString folder(path, static_cast<int>(length));
  // ReverseFind gives -1 for a separator that is absent, so the larger result is the last
  // separator of either kind.
  const int slash = std::max(folder.ReverseFind(u'\\'), folder.ReverseFind(u'/'));
  return slash >= 0 ? folder.Left(slash) : folder;
}

// Waits for SIGTERM on a thread of its own and turns it into the Exit
// command of the main window (a signal handler may not touch windows).
class TerminationWatch {
 public:
  explicit TerminationWatch(HWND window) : window_(window), thread_([this] { Run(); }) {}
  ~TerminationWatch() {
    // Set before the signal is sent, so that the woken thread sees it and leaves its loop without
    // posting another Exit.
    done_ = true;
    pthread_kill(thread_.native_handle(), SIGTERM);
    thread_.join();
  }
  TerminationWatch(const TerminationWatch&) = delete;
  TerminationWatch& operator=(const TerminationWatch&) = delete;

 private:
  void Run() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    int signal = 0;
    while (sigwait(&set, &signal) == 0 && !done_.load()) PostMessage(window_, WM_COMMAND, flashplayer::kExit, 0);
  }

  HWND window_;
  std::atomic<bool> done_{false};
  // Declared last: the thread starts in the constructor and reads window_ and done_, which must
  // exist by then.
  std::thread thread_;
};

}  // namespace

CFlashPluginApp::CFlashPluginApp() : CWinApp(u"QZFlashPlayer") {}

void CFlashPluginApp::HoldTermination() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTERM);
  // Threads started later inherit this mask; one without it could take SIGTERM and end the
  // process.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

BOOL CFlashPluginApp::InitInstance() {
  INITCOMMONCONTROLSEX controls{8, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&controls);
  CWinApp::InitInstance();
  AfxEnableControlContainer();
  com::RegisterFolderServers(std::u16string(ProgramFolder().GetString()));
  CFlashPluginDlg dialog(m_lpCmdLine != nullptr ? CString(m_lpCmdLine) : CString());
  m_pMainWnd = &dialog;
  std::unique_ptr<TerminationWatch> watch;
  dialog.SetInitialised([&watch](HWND window) { watch = std::make_unique<TerminationWatch>(window); });
  dialog.DoModal();
  watch.reset();
  m_pMainWnd = nullptr;
  // FALSE tells MFC not to enter the application's message loop, as the dialog has already run its
  // own.
  return FALSE;
}
