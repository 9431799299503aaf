/*
 * Drives the Win32 synchronisation calls against real threads and, for named mutexes, against a
 * child process. The in-process tests start helpers with StartThread or std::thread, let them
 * block or try a lock, and read the outcome from wait results, atomics or a second kernel object.
 * Waits that should succeed are bounded by kPatience, while short or zero timeouts prove that
 * something is not signalled. CrossProcessMutexTest talks to its child through two files in a
 * temporary folder: the child's report appears in "ready", and writing "go" lets it finish.
 * GetLastError is read right after the call it belongs to, since later calls may overwrite it.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "KernelObjectTesting.h"
#include "win32/Process.h"
#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Utf.h"
#include "win32/Wait.h"
#include "win32/WinError.h"

namespace {

// Long enough for a wrongly released thread to show up.
constexpr DWORD kQuiet = 100;

// Runs a function on a thread started with CreateThread; the handle is the
// thread's.
UniqueHandle StartThread(std::function<void()> body) {
  // CreateThread passes one pointer, so the function moves to the heap, where it survives this
  // call's return. The new thread becomes its owner.
  auto* owned = new std::function<void()>(std::move(body));
  HANDLE thread = CreateThread(
      nullptr, 0,
      [](LPVOID parameter) -> DWORD {
        // Taking ownership before the call frees the function once the body is done.
        std::unique_ptr<std::function<void()>> function(static_cast<std::function<void()>*>(parameter));
        (*function)();
        return 0;
      },
      owned, 0, nullptr);
  // Closing this handle neither ends nor joins the thread. A body that captures locals by
  // reference therefore needs a wait on the handle before those locals go away.
  return UniqueHandle(thread);
}

// Copies the raw handles without taking ownership and succeeds only if all of them are signalled
// within one shared kPatience. An empty vector gives false, because a count of 0 makes the wait
// fail.
bool WaitForAll(const std::vector<UniqueHandle>& handles) {
  std::vector<HANDLE> raw;
  for (const auto& handle : handles) raw.push_back(handle.get());
  return WaitForMultipleObjects(static_cast<DWORD>(raw.size()), raw.data(), TRUE, kPatience) == WAIT_OBJECT_0;
}

// ---- Events ----

TEST(EventTest, AutoResetEventReleasesExactlyOneWaiterPerSet) {
  constexpr int kWaiters = 4;
  UniqueHandle event(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  // Counts the threads that got past the event. It starts at 0 and can hold one unit per waiter,
  // so no release is refused.
  UniqueHandle released(CreateSemaphore(nullptr, 0, kWaiters, nullptr));
  std::vector<UniqueHandle> threads;
  for (int i = 0; i < kWaiters; ++i) {
    threads.push_back(StartThread([&] {
      WaitForSingleObject(event.get(), INFINITE);
      ReleaseSemaphore(released.get(), 1, nullptr);
    }));
  }
  // Each round allows one wake-up: the first wait takes the unit posted by the released thread,
  // and the second must stay empty for kQuiet. A set that comes before any thread waits is not
  // lost, as the event stays set until one wait takes it.
  for (int i = 0; i < kWaiters; ++i) {
    ASSERT_TRUE(SetEvent(event.get()));
    ASSERT_EQ(WaitForSingleObject(released.get(), kPatience), WAIT_OBJECT_0) << "set " << i;
    EXPECT_EQ(WaitForSingleObject(released.get(), kQuiet), WAIT_TIMEOUT) << "set " << i << " released two";
  }
  EXPECT_TRUE(WaitForAll(threads));
  // Four sets were used up by four waiters, so nothing is left over.
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(EventTest, ManualResetEventReleasesAllWaitersAndStaysSet) {
  UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  std::vector<UniqueHandle> threads;
  for (int i = 0; i < 4; ++i) threads.push_back(StartThread([&] { WaitForSingleObject(event.get(), INFINITE); }));
  // No need to check that the threads are already waiting: the event stays set, so a late one
  // passes straight through.
  ASSERT_TRUE(SetEvent(event.get()));
  EXPECT_TRUE(WaitForAll(threads));
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
  // The second look succeeds only because the first did not reset the event.
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_OBJECT_0);
  ASSERT_TRUE(ResetEvent(event.get()));
  EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

TEST(EventTest, PulseReleasesAWaitingThreadAndLeavesTheEventReset) {
  for (const BOOL manualReset : {TRUE, FALSE}) {
    UniqueHandle event(CreateEvent(nullptr, manualReset, FALSE, nullptr));
    // Without waiters a pulse is lost.
    ASSERT_TRUE(PulseEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);

    UniqueHandle thread = StartThread([&] { WaitForSingleObject(event.get(), INFINITE); });
    // The thread may not be waiting yet; pulse until it has been released.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
    // The 10 ms wait doubles as the pause between pulses. The loop ends when the thread has
    // finished or the deadline has passed, and the check below tells the two apart.
    while (WaitForSingleObject(thread.get(), 10) == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline)
      PulseEvent(event.get());
    EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_OBJECT_0) << "manual reset " << manualReset;
    // Holds for both kinds: the pulse resets the event whether it released a thread or found none.
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT) << "manual reset " << manualReset;
  }
}

// ---- Waiting on several objects ----

TEST(WaitTest, WaitForAnyAnswersTheSignalledIndex) {
  UniqueHandle a(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  UniqueHandle b(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  UniqueHandle c(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  const HANDLE handles[] = {a.get(), b.get(), c.get()};
  // With nothing set, a wait for any has to run into its timeout.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, 20), WAIT_TIMEOUT);
  SetEvent(c.get());
  // The answer is WAIT_OBJECT_0 plus the array position; c stands at position 2.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, FALSE, kPatience), WAIT_OBJECT_0 + 2);
  // The auto-reset event was taken by that wait.
  EXPECT_EQ(WaitForSingleObject(c.get(), 0), WAIT_TIMEOUT);
}

TEST(WaitTest, WaitForAllTakesNothingUntilEveryObjectIsSignalled) {
  UniqueHandle a(CreateEvent(nullptr, FALSE, TRUE, nullptr));
  UniqueHandle b(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  UniqueHandle semaphore(CreateSemaphore(nullptr, 1, 1, nullptr));
  const HANDLE handles[] = {a.get(), b.get(), semaphore.get()};
  // Two of the three objects are ready and only b is missing. Had this failed wait used up a or
  // the semaphore's single unit, the full wait below could never succeed.
  EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 20), WAIT_TIMEOUT);

  UniqueHandle setter = StartThread([&] { SetEvent(b.get()); });
  EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, kPatience), WAIT_OBJECT_0);
  // Success takes all three at once: both auto-reset events are reset and the semaphore drops from
  // 1 to 0.
  for (const HANDLE handle : handles) EXPECT_EQ(WaitForSingleObject(handle, 0), WAIT_TIMEOUT);
}

TEST(WaitTest, FailedTimedWaitForAllLeavesSignalledObjectsAlone) {
  UniqueHandle a(CreateEvent(nullptr, FALSE, TRUE, nullptr));
  UniqueHandle b(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  UniqueHandle mutex(CreateMutex(nullptr, FALSE, nullptr));
  // The unset event comes last on purpose: code that takes objects in array order would already
  // hold a and the mutex when it meets b, and would have to give both back.
  const HANDLE handles[] = {a.get(), mutex.get(), b.get()};
  EXPECT_EQ(WaitForMultipleObjects(3, handles, TRUE, 30), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(a.get(), 0), WAIT_OBJECT_0);
  // The mutex was not taken: another thread can own it.
  UniqueHandle other = StartThread([&] {
    // The check needs another thread, because a mutex lets its owner in again and this thread
    // would succeed either way.
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0);
    ReleaseMutex(mutex.get());
  });
  EXPECT_EQ(WaitForSingleObject(other.get(), kPatience), WAIT_OBJECT_0);
}

TEST(WaitTest, InvalidArgumentsFail) {
  UniqueHandle event(CreateEvent(nullptr, TRUE, TRUE, nullptr));
  const HANDLE handles[] = {event.get(), reinterpret_cast<HANDLE>(0x7777)};
  // The event at position 0 is set and could satisfy a wait for any, yet one bad handle fails the
  // whole call.
  EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  // A count of 0 is refused as a bad parameter, whatever the array holds.
  EXPECT_EQ(WaitForMultipleObjects(0, handles, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// ---- Mutexes ----

TEST(MutexTest, OwnerMayReenterAndOthersWaitForTheLastRelease) {
  UniqueHandle mutex(CreateMutex(nullptr, TRUE, nullptr));
  // Creation with initial ownership counts as the first acquisition and this wait as the second,
  // so two releases are due.
  ASSERT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0);
  // Answers what a zero-timeout wait sees on a fresh thread. A mutex it obtains is released there,
  // as ending the thread while owning it would leave it abandoned.
  auto tryFromOtherThread = [&] {
    std::atomic<DWORD> result{WAIT_FAILED};
    UniqueHandle thread = StartThread([&] {
      result = WaitForSingleObject(mutex.get(), 0);
      if (result == WAIT_OBJECT_0) ReleaseMutex(mutex.get());
    });
    WaitForSingleObject(thread.get(), kPatience);
    return result.load();
  };
  // The count goes from 2 to 1, so the mutex is still owned and others time out. The next release
  // brings it to 0 and lets them in.
  ASSERT_TRUE(ReleaseMutex(mutex.get()));
  EXPECT_EQ(tryFromOtherThread(), WAIT_TIMEOUT);
  ASSERT_TRUE(ReleaseMutex(mutex.get()));
  EXPECT_EQ(tryFromOtherThread(), WAIT_OBJECT_0);
  // Clears the thread's last error so that an older ERROR_NOT_OWNER cannot satisfy the check.
  SetLastError(0);
  EXPECT_FALSE(ReleaseMutex(mutex.get()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
}

TEST(MutexTest, OnlyTheOwnerMayRelease) {
  UniqueHandle mutex(CreateMutex(nullptr, TRUE, nullptr));
  std::atomic<DWORD> error{0};
  // Starts as TRUE, the opposite of the expected answer, so a release that never ran would show
  // up.
  std::atomic<BOOL> released{TRUE};
  UniqueHandle thread = StartThread([&] {
    released = ReleaseMutex(mutex.get());
    // The last error belongs to the calling thread, so it has to be read here and carried out in
    // an atomic.
    error = GetLastError();
  });
  ASSERT_EQ(WaitForSingleObject(thread.get(), kPatience), WAIT_OBJECT_0);
  EXPECT_FALSE(released);
  EXPECT_EQ(error.load(), static_cast<DWORD>(ERROR_NOT_OWNER));
  // The refused release left this thread's ownership as it was.
  EXPECT_TRUE(ReleaseMutex(mutex.get()));
}

// A mutex whose owner thread ends is abandoned, whether the thread came from
// CreateThread or elsewhere; the next owner learns it once.
TEST(MutexTest, MutexOfAnEndedThreadIsAbandoned) {
  // Each starter returns after its thread has ended or, for CreateThread, after at most kPatience.
  // The checks rely on that end, because a live owner would give a timeout instead of an abandoned
  // mutex.
  const std::vector<std::pair<const char*, std::function<void(std::function<void()>)>>> starters = {
      {"CreateThread", [](std::function<void()> body) {
         UniqueHandle thread = StartThread(std::move(body));
         WaitForSingleObject(thread.get(), kPatience);
       }},
      {"std::thread", [](std::function<void()> body) { std::thread(std::move(body)).join(); }},
  };
  for (const auto& [how, run] : starters) {
    UniqueHandle mutex(CreateMutex(nullptr, FALSE, nullptr));
    // The body takes the free mutex and returns without releasing it.
    run([&] { WaitForSingleObject(mutex.get(), 0); });
    UniqueHandle other(CreateEvent(nullptr, FALSE, FALSE, nullptr));
    const HANDLE handles[] = {other.get(), mutex.get()};
    // The unset event at position 0 makes the mutex position 1, so the answer must carry the index
    // on top of WAIT_ABANDONED_0. An abandoned wait still grants ownership, hence the release that
    // follows.
    EXPECT_EQ(WaitForMultipleObjects(2, handles, FALSE, 0), WAIT_ABANDONED_0 + 1) << how;
    ASSERT_TRUE(ReleaseMutex(mutex.get())) << how;
    // The first wait used up the abandoned state, so this one is an ordinary success.
    EXPECT_EQ(WaitForSingleObject(mutex.get(), 0), WAIT_OBJECT_0) << how;
    ReleaseMutex(mutex.get());
  }
}

// ---- Named objects within the process ----

TEST(NamedObjectTest, SameNameGivesTheSameObject) {
  const std::u16string name = UniqueName("event");
  UniqueHandle first(CreateEvent(nullptr, TRUE, FALSE, name.c_str()));
  ASSERT_TRUE(first);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // "Local\" names the session's own namespace, which is also where a bare name goes, so both
  // spellings meet in one object. The arguments differ from the first creation's in kind and
  // initial state to show which ones count.
  UniqueHandle second(CreateEvent(nullptr, FALSE, TRUE, (u"Local\\" + name).c_str()));
  ASSERT_TRUE(second);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  UniqueHandle opened(OpenEvent(EVENT_ALL_ACCESS, FALSE, name.c_str()));
  ASSERT_TRUE(opened);

  // The second creation's arguments were ignored: still manual, not set.
  EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_TIMEOUT);
  SetEvent(opened.get());
  EXPECT_EQ(WaitForSingleObject(first.get(), 0), WAIT_OBJECT_0);
  // This passes after the wait on first because the object is manual-reset, as first created it.
  EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_OBJECT_0);
}

TEST(NamedObjectTest, NameOfAnotherKindOrNoObjectFails) {
  const std::u16string name = UniqueName("kind");
  UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, name.c_str()));
  // All kinds of object share one set of names, so a name held by an event blocks a semaphore or
  // mutex instead of creating a second object beside it.
  EXPECT_EQ(CreateSemaphore(nullptr, 0, 1, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(CreateMutex(nullptr, FALSE, name.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  const std::u16string missing = UniqueName("missing");
  // Opening never creates: an unknown name is reported as not found.
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, missing.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(OpenMutex(MUTEX_ALL_ACCESS, FALSE, missing.c_str()), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(NamedObjectTest, NameIsFreedWithTheLastHandle) {
  const std::u16string name = UniqueName("freed");
  // Created set, while its successor is created unset. If the old object survived the close, the
  // last wait would find it signalled.
  HANDLE event = CreateEvent(nullptr, TRUE, TRUE, name.c_str());
  CloseHandle(event);
  UniqueHandle again(CreateEvent(nullptr, TRUE, FALSE, name.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  EXPECT_EQ(WaitForSingleObject(again.get(), 0), WAIT_TIMEOUT);
}

// ---- Semaphores, critical sections, interlocked ----

TEST(SemaphoreTest, CountsDownAndRefusesToPassTheMaximum) {
  // Two units are available out of at most three, so two waits pass and the third finds 0.
  UniqueHandle semaphore(CreateSemaphore(nullptr, 2, 3, nullptr));
  EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(semaphore.get(), 0), WAIT_TIMEOUT);
  LONG previous = -1;
  // Releasing 3 at a count of 0 reaches the maximum exactly and reports the earlier count, 0. One
  // more would make 4 and is refused.
  ASSERT_TRUE(ReleaseSemaphore(semaphore.get(), 3, &previous));
  EXPECT_EQ(previous, 0);
  EXPECT_FALSE(ReleaseSemaphore(semaphore.get(), 1, &previous));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
  // The initial count of 4 exceeds the maximum of 3, so no object is created.
  EXPECT_EQ(CreateSemaphore(nullptr, 4, 3, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(CriticalSectionTest, RecursiveAndExcludesOtherThreads) {
  CRITICAL_SECTION section;
  InitializeCriticalSection(&section);
  EnterCriticalSection(&section);
  // Second entry by the same thread: it succeeds at once, and the section is free only after two
  // leaves.
  ASSERT_TRUE(TryEnterCriticalSection(&section));
  // Tries from a separate thread, since the owner would be let in again. It leaves the section if
  // it got in, so the attempt changes nothing.
  auto otherThreadEnters = [&] {
    std::atomic<BOOL> entered{FALSE};
    std::thread([&] {
      entered = TryEnterCriticalSection(&section);
      if (entered) LeaveCriticalSection(&section);
    }).join();
    return entered.load();
  };
  LeaveCriticalSection(&section);
  EXPECT_FALSE(otherThreadEnters());
  LeaveCriticalSection(&section);
  EXPECT_TRUE(otherThreadEnters());
  DeleteCriticalSection(&section);
}

TEST(InterlockedTest, ConcurrentIncrementsAreNotLost) {
  constexpr int kThreads = 4;
  constexpr int kSteps = 100000;
  // Each step adds 1, then 2, then takes 1 away, a net 2. With 4 threads and 100000 steps the
  // total is 800000, and any lost update shifts it.
  volatile LONG counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      for (int step = 0; step < kSteps; ++step) {
        InterlockedIncrement(&counter);
        InterlockedExchangeAdd(&counter, 2);
        InterlockedDecrement(&counter);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(counter, 2 * kThreads * kSteps);
}

TEST(InterlockedTest, ExchangesAnswerThePreviousValue) {
  volatile LONG value = 5;
  // The value is written only if it equals the last argument. Here 5 is not 4, so it stays 5;
  // either way the answer is the value found.
  EXPECT_EQ(InterlockedCompareExchange(&value, 9, 4), 5);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(InterlockedCompareExchange(&value, 9, 5), 5);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(InterlockedExchange(&value, 1), 9);
  // Unlike the exchanges, the increment answers the new value: 1 becomes 2.
  EXPECT_EQ(InterlockedIncrement(&value), 2);

  int a = 0;
  int b = 0;
  PVOID volatile pointer = &a;
  // The order is target, new value, comparand. The pointer holds &a, not null, so nothing is
  // swapped.
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, nullptr), &a);
  EXPECT_EQ(pointer, &a);
  EXPECT_EQ(InterlockedCompareExchangePointer(&pointer, &b, &a), &a);
  EXPECT_EQ(InterlockedExchangePointer(&pointer, nullptr), &b);
}

// ---- Named mutexes between processes ----

class CrossProcessMutexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array and not
    // a literal.
    char pattern[] = "/tmp/sync-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // Starts the child holding the named mutex; answers what it reported.
  std::string StartHolder(const std::u16string& name, const char* mode, UniqueHandle& process) {
    // The child's arguments are, in order, the command, mutex name, ready file, go file and mode.
    // The paths need no quotes, as the folder and file names contain no blanks.
    std::u16string line = win32::QuoteCommandLineArgument(win32::FromUtf8(AURELON_TEST_CHILD)) + u" holdmutex " +
                          win32::QuoteCommandLineArgument(name) + u" " + Path("ready") + u" " + Path("go") + u" " +
                          win32::FromUtf8(mode);
    STARTUPINFO startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcess may write to the command line, which is why it gets the string's own mutable
    // buffer.
    if (!CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
      return "not started";
    CloseHandle(info.hThread);
    // The process handle passes to the caller, who needs it for EndHolder.
    process.reset(info.hProcess);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPatience);
    // The ready file's appearance means the child has tried the mutex. If it never comes, the read
    // below yields an empty string, which matches none of the expected reports.
    while (!std::filesystem::exists(folder_ + "/ready") && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(folder_ + "/ready");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Lets the child end and waits for it.
  void EndHolder(HANDLE process) {
    std::ofstream(folder_ + "/go").put('x');
    EXPECT_EQ(WaitForSingleObject(process, kPatience), WAIT_OBJECT_0);
    // Both files must go before the next StartHolder in the same folder: an old ready file would
    // be taken for the new child's report, and an old go file would end its hold early.
    std::filesystem::remove(folder_ + "/ready");
    std::filesystem::remove(folder_ + "/go");
  }
  std::u16string Path(const char* file) const { return win32::FromUtf8(folder_ + "/" + file); }

  std::string folder_;
};

TEST_F(CrossProcessMutexTest, MutexHeldByAnotherProcessExistsAndWaitsForIt) {
  const struct {
    const char* mode;
    // What the waiting side gets once the child lets go: a plain success after a release, or
    // WAIT_ABANDONED if the owner ended while holding the mutex.
    DWORD afterwards;
  } cases[] = {{"release", WAIT_OBJECT_0}, {"abandon", WAIT_ABANDONED}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::u16string name = UniqueName(c.mode);
    UniqueHandle child;
    ASSERT_EQ(StartHolder(name, c.mode, child), "owned new");

    // Initial ownership is asked for but not granted, because the mutex already exists. The
    // timeout below confirms that the child still owns it.
    UniqueHandle mutex(CreateMutex(nullptr, TRUE, name.c_str()));
    ASSERT_TRUE(mutex);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(WaitForSingleObject(mutex.get(), kQuiet), WAIT_TIMEOUT);

    // The child must be told to go on before the long wait, or both sides would wait for each
    // other. EndHolder writes the file again, which does no harm.
    std::ofstream(folder_ + "/go").put('x');
    EXPECT_EQ(WaitForSingleObject(mutex.get(), kPatience), c.afterwards);
    EXPECT_TRUE(ReleaseMutex(mutex.get()));
    // Waiting for the child's end also sees its handle to the mutex closed, which the check for a
    // fresh object depends on.
    EndHolder(child.get());

    // With every process's handle gone the mutex no longer exists.
    mutex.reset();
    UniqueHandle fresh(CreateMutex(nullptr, FALSE, name.c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  }
}

TEST_F(CrossProcessMutexTest, SecondInstanceSeesTheMutexOfTheFirst) {
  const std::u16string name = UniqueName("instance");
  UniqueHandle mutex(CreateMutex(nullptr, TRUE, name.c_str()));
  ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  UniqueHandle child;
  // The child found the mutex present and owned by this process, so it reports busy.
  EXPECT_EQ(StartHolder(name, "release", child), "busy exists");
  EndHolder(child.get());

  // Not owned here, the other process can take it.
  ASSERT_TRUE(ReleaseMutex(mutex.get()));
  // The mutex is free now but still exists through this process's handle, so the child owns it
  // without having created it.
  EXPECT_EQ(StartHolder(name, "release", child), "owned exists");
  EndHolder(child.get());
}

// A wait for all that the mutex alone could not satisfy must not keep the
// mutex from other processes.
TEST_F(CrossProcessMutexTest, FailedWaitForAllLeavesTheMutexToOthers) {
  const std::u16string name = UniqueName("waitall");
  UniqueHandle mutex(CreateMutex(nullptr, FALSE, name.c_str()));
  UniqueHandle event(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  const HANDLE handles[] = {mutex.get(), event.get()};
  // The mutex is free and the event is never set, so the wait can only time out and must leave the
  // mutex unowned.
  ASSERT_EQ(WaitForMultipleObjects(2, handles, TRUE, 20), WAIT_TIMEOUT);
  UniqueHandle child;
  EXPECT_EQ(StartHolder(name, "release", child), "owned exists");
  EndHolder(child.get());
}

}  // namespace
