// Threads started with AfxBeginThread: worker threads with a controlling
// function, and user-interface thread classes with their own message loop.
#include <gtest/gtest.h>

#include <atomic>

#include "mfc/AfxWin.h"
#include "win32/Process.h"
#include "win32/Sync.h"
#include "win32/Wait.h"

namespace {

constexpr DWORD kGenerous = 30000;

struct WorkerParams {
  std::atomic<CWinThread*> seenThread{nullptr};
  std::atomic<DWORD> seenId{0};
};

UINT Worker(LPVOID param) {
  auto* params = static_cast<WorkerParams*>(param);
  params->seenThread = AfxGetThread();
  params->seenId = GetCurrentThreadId();
  return 42;
}

TEST(WinThread, AWorkerRunsItsFunctionAndKeepsItsExitCode) {
  WorkerParams params;
  CWinThread* thread = AfxBeginThread(Worker, &params, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  EXPECT_EQ(thread->GetThreadPriority(), THREAD_PRIORITY_BELOW_NORMAL);
  // Held back: nothing ran yet, but the thread is known by its id.
  EXPECT_EQ(WaitForSingleObject(thread->m_hThread, 0), WAIT_TIMEOUT);
  EXPECT_EQ(params.seenId.load(), 0u);
  EXPECT_NE(thread->m_nThreadID, 0u);
  EXPECT_EQ(thread->ResumeThread(), 1u);
  EXPECT_EQ(thread->ResumeThread(), 0u);
  ASSERT_EQ(WaitForSingleObject(*thread, kGenerous), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  ASSERT_TRUE(GetExitCodeThread(thread->m_hThread, &exitCode));
  EXPECT_EQ(exitCode, 42u);
  EXPECT_EQ(params.seenThread.load(), thread);
  EXPECT_EQ(params.seenId.load(), thread->m_nThreadID);
  delete thread;
}

// A user-interface thread: its InitInstance makes a window of its own; it
// answers thread messages through its message map and sends from other
// threads through its window, and ends with WM_QUIT.
class CPingThread : public CWinThread {
  DECLARE_DYNCREATE(CPingThread)

 public:
  static inline std::atomic<int> instances{0};
  static inline std::atomic<int> exits{0};
  static inline HANDLE pinged = nullptr;
  static inline std::atomic<HWND> window{nullptr};
  static inline std::atomic<DWORD> ranOn{0};
  static inline bool failInit = false;
  // Set when an object goes, for a test that cannot touch it any more.
  static inline HANDLE deleted = nullptr;

  CPingThread() { ++instances; }
  ~CPingThread() override {
    --instances;
    if (deleted) SetEvent(deleted);
  }

  BOOL InitInstance() override {
    ranOn = GetCurrentThreadId();
    if (failInit) return FALSE;
    auto* wnd = new CWnd;
    wnd->CreateEx(0, nullptr, u"ping", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr);
    m_pMainWnd = wnd;
    window = wnd->m_hWnd;
    return TRUE;
  }
  int ExitInstance() override {
    ++exits;
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    return failInit ? 7 : CWinThread::ExitInstance();
  }

 protected:
  void OnPing(WPARAM, LPARAM) { SetEvent(pinged); }
  DECLARE_MESSAGE_MAP()
};

IMPLEMENT_DYNCREATE(CPingThread, CWinThread)

BEGIN_MESSAGE_MAP(CPingThread, CWinThread)
  ON_THREAD_MESSAGE(WM_APP + 1, &CPingThread::OnPing)
END_MESSAGE_MAP()

TEST(WinThread, AUserInterfaceThreadRunsItsOwnLoopAndDeletesItselfAtTheEnd) {
  CPingThread::pinged = CreateEvent(nullptr, FALSE, FALSE, nullptr);
  CPingThread::failInit = false;
  CPingThread::exits = 0;
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CPingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  // Its queue exists before it runs: the message waits for the loop.
  ASSERT_TRUE(thread->PostThreadMessage(WM_APP + 1, 0, 0));
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(CPingThread::pinged, kGenerous), WAIT_OBJECT_0);
  EXPECT_EQ(CPingThread::ranOn.load(), thread->m_nThreadID);
  EXPECT_NE(CPingThread::ranOn.load(), GetCurrentThreadId());

  // Its window belongs to it: a send from here is run on that thread.
  HWND window = CPingThread::window;
  ASSERT_TRUE(IsWindow(window));
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), thread->m_nThreadID);
  EXPECT_EQ(::SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"renamed")), TRUE);
  char16_t text[16] = {};
  GetWindowText(window, text, 16);
  EXPECT_EQ(std::u16string(text), u"renamed");

  ASSERT_TRUE(thread->PostThreadMessage(WM_QUIT, 5, 0));
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, kGenerous), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  GetExitCodeThread(thread->m_hThread, &exitCode);
  EXPECT_EQ(exitCode, 5u);
  EXPECT_EQ(CPingThread::exits.load(), 1);
  EXPECT_FALSE(IsWindow(window));
  delete thread;
  EXPECT_EQ(CPingThread::instances.load(), 0);
  CloseHandle(CPingThread::pinged);
}

TEST(WinThread, AFailedInitInstanceEndsTheThreadThroughExitInstance) {
  CPingThread::failInit = true;
  CPingThread::exits = 0;
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CPingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  thread->m_bAutoDelete = FALSE;
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(thread->m_hThread, kGenerous), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  GetExitCodeThread(thread->m_hThread, &exitCode);
  EXPECT_EQ(exitCode, 7u);
  EXPECT_EQ(CPingThread::exits.load(), 1);
  delete thread;
  CPingThread::failInit = false;
}

TEST(WinThread, AnAutoDeletingThreadFreesItsObject) {
  CPingThread::failInit = true;
  CPingThread::deleted = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  const int before = CPingThread::instances;
  // Nothing of the object may be used once it started: it deletes itself.
  // A handle of our own, taken while it is held, waits for the thread's end,
  // so that the process does not end while the thread still runs.
  CWinThread* thread = AfxBeginThread(RUNTIME_CLASS(CPingThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
  ASSERT_NE(thread, nullptr);
  HANDLE ended = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), thread->m_hThread, GetCurrentProcess(), &ended, 0, FALSE,
                              DUPLICATE_SAME_ACCESS));
  thread->ResumeThread();
  ASSERT_EQ(WaitForSingleObject(CPingThread::deleted, kGenerous), WAIT_OBJECT_0);
  ASSERT_EQ(WaitForSingleObject(ended, kGenerous), WAIT_OBJECT_0);
  CloseHandle(ended);
  EXPECT_EQ(CPingThread::instances.load(), before);
  CloseHandle(CPingThread::deleted);
  CPingThread::deleted = nullptr;
  CPingThread::failInit = false;
}

}  // namespace
