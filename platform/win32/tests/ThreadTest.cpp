/*
 * Checks what a thread handle tells and controls: exit code, signalled state, suspension and
 * priority. All tests but the last run ReportingThread, which notes its id and the fact that it
 * ran in a Report, optionally waits for an event, and returns a fixed code. The Report lives on
 * the test's stack, so the tests wait for the thread, or for an event it sets, before leaving.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "KernelObjectTesting.h"
#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Wait.h"
#include "win32/WinError.h"

namespace {

// What a test thread reports back.
struct Report {
  HANDLE go = nullptr;  // the thread waits for it before returning
  // Atomic, as the new thread writes these members while the test may be reading them.
  std::atomic<DWORD> id{0};
  std::atomic<bool> ran{false};
};

DWORD ReportingThread(LPVOID parameter) {
  auto* report = static_cast<Report*>(parameter);
  report->id = GetCurrentThreadId();
  report->ran = true;
  if (report->go) WaitForSingleObject(report->go, INFINITE);
  // Differs from STILL_ACTIVE, so a finished thread cannot be mistaken for a running one.
  return 1234;
}

TEST(ThreadTest, HandleIsSignalledWithTheExitCodeWhenTheFunctionReturns) {
  Report report;
  UniqueHandle go(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  report.go = go.get();
  DWORD id = 0;
  UniqueHandle thread(CreateThread(nullptr, 0, ReportingThread, &report, 0, &id));
  ASSERT_TRUE(thread);

  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeThread(thread.get(), &code));
  // Not a race: the thread cannot return before go is set.
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_TIMEOUT);

  SetEvent(go.get());
  ASSERT_EQ(WaitForSingleObject(thread.get(), kPatience), WAIT_OBJECT_0);
  ASSERT_TRUE(GetExitCodeThread(thread.get(), &code));
  EXPECT_EQ(code, 1234u);
  EXPECT_EQ(report.id.load(), id);
  EXPECT_NE(id, GetCurrentThreadId());
  // A finished thread stays signalled for every later wait.
  EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_OBJECT_0);
}

TEST(ThreadTest, SuspendedThreadRunsOnlyAfterResume) {
  Report report;
  UniqueHandle thread(CreateThread(nullptr, 0, ReportingThread, &report, CREATE_SUSPENDED, nullptr));
  ASSERT_TRUE(thread);
  EXPECT_EQ(WaitForSingleObject(thread.get(), 50), WAIT_TIMEOUT);
  EXPECT_FALSE(report.ran);

  // The answer is the suspend count before the call: 1 here, and 0 below, where nothing is
  // suspended any more.
  EXPECT_EQ(ResumeThread(thread.get()), 1u);
  ASSERT_EQ(WaitForSingleObject(thread.get(), kPatience), WAIT_OBJECT_0);
  EXPECT_TRUE(report.ran);
  EXPECT_EQ(ResumeThread(thread.get()), 0u);
}

TEST(ThreadTest, ThreadOutlivesItsClosedHandle) {
  Report report;
  UniqueHandle go(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  report.go = go.get();
  UniqueHandle done(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  // Carries two pointers through the single thread parameter. The done event stands in for the
  // thread handle, which is closed before the thread ends.
  struct Work {
    Report* report;
    HANDLE done;
  } work{&report, done.get()};
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        auto* w = static_cast<Work*>(parameter);
        ReportingThread(w->report);
        SetEvent(w->done);
        return 0;
      },
      &work, 0, nullptr);
  ASSERT_TRUE(thread);
  // The thread is still held back by go, so its handle is closed while it has work left.
  ASSERT_TRUE(CloseHandle(thread));
  SetEvent(go.get());
  EXPECT_EQ(WaitForSingleObject(done.get(), kPatience), WAIT_OBJECT_0);
}

TEST(ThreadTest, PriorityIsRememberedPerThread) {
  Report report;
  // Suspended, the thread cannot finish while its priority is read and changed.
  UniqueHandle thread(CreateThread(nullptr, 0, ReportingThread, &report, CREATE_SUSPENDED, nullptr));
  EXPECT_EQ(GetThreadPriority(thread.get()), THREAD_PRIORITY_NORMAL);
  ASSERT_TRUE(SetThreadPriority(thread.get(), THREAD_PRIORITY_HIGHEST));
  EXPECT_EQ(GetThreadPriority(thread.get()), THREAD_PRIORITY_HIGHEST);

  ASSERT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_LOWEST));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_LOWEST);
  EXPECT_EQ(GetThreadPriority(thread.get()), THREAD_PRIORITY_HIGHEST);
  // Puts the test runner's own thread back to normal for the tests that follow.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);

  // The thread has to run to its end here, since it holds a pointer to the local report.
  ResumeThread(thread.get());
  EXPECT_EQ(WaitForSingleObject(thread.get(), kPatience), WAIT_OBJECT_0);
}

TEST(ThreadTest, ThreadCallsRejectHandlesOfOtherObjects) {
  // A valid handle of the wrong kind, so the calls must check the object's type and not just that
  // the handle exists.
  UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  DWORD code = 0;
  SetLastError(0);
  EXPECT_FALSE(GetExitCodeThread(event.get(), &code));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(ResumeThread(event.get()), static_cast<DWORD>(-1));
  EXPECT_EQ(GetThreadPriority(event.get()), THREAD_PRIORITY_ERROR_RETURN);
}

}  // namespace
