/*
 * Drives message queues from one or more threads and checks posting order, filters, sends between
 * threads, broadcasts, painting and waits. Where a second thread must answer, a helper class
 * creates a window on its own thread, reports it ready and pumps until told to quit; other threads
 * post once or stay idle on purpose. Handlers record into locals captured by reference, so those
 * must outlive the window. Tests on the main thread share its queue, so a message left behind
 * would turn up in a later one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <thread>
#include <vector>

#include "UserTestSupport.h"
#include "win32/DisplayHooks.h"
#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Wait.h"
#include "win32/WinError.h"

using usertest::CreateTestWindow;
using usertest::Handler;

namespace {

// A thread with a queue and one window, pumping until WM_QUIT.
class WindowThread {
 public:
  // Returns only once the window exists. The promise is fulfilled after threadId_ and hwnd_ are
  // written, so the creating thread can read both without a lock. The wait also keeps ready,
  // captured by reference, alive until the thread has used it.
  explicit WindowThread(Handler handler = {}) {
    std::promise<void> ready;
    auto started = ready.get_future();
    thread_ = std::thread([this, handler = std::move(handler), &ready]() mutable {
      threadId_ = GetCurrentThreadId();
      hwnd_ = CreateTestWindow(std::move(handler));
      ready.set_value();
      MSG msg;
      while (GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
      // Windows must be destroyed by the thread that created them, so this happens here and not in
      // the destructor.
      DestroyWindow(hwnd_);
    });
    started.wait();
  }
  ~WindowThread() { Stop(); }
  void Stop() {
    // Makes Stop repeatable: after an explicit Stop the destructor finds nothing left to join, and
    // joining twice would throw.
    if (!thread_.joinable()) return;
    // WM_QUIT makes GetMessage return 0, which ends the loop even if the thread is blocked waiting
    // for a message.
    PostThreadMessage(threadId_, WM_QUIT, 0, 0);
    thread_.join();
  }
  HWND Window() const { return hwnd_; }
  DWORD ThreadId() const { return threadId_; }

 private:
  // Declared before the two fields below, so the thread is started in the constructor's body:
  // started in the initializer list, it could have its values overwritten by their initializers.
  std::thread thread_;
  DWORD threadId_ = 0;
  HWND hwnd_ = nullptr;
};

TEST(UserMessage, PostedMessagesComeInOrderAndQuitComesLast) {
  HWND hwnd = CreateTestWindow();
  // Called first but seen last: quitting is only reported once no posted message is left.
  PostQuitMessage(3);
  PostMessage(hwnd, WM_USER + 1, 1, 0);
  PostThreadMessage(GetCurrentThreadId(), WM_USER + 2, 2, 0);
  PostMessage(nullptr, WM_USER + 3, 3, 0);  // a null window posts to the thread
  std::vector<std::pair<HWND, UINT>> got;
  MSG msg;
  while (GetMessage(&msg, nullptr, 0, 0)) got.emplace_back(msg.hwnd, msg.message);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_EQ(got, (std::vector<std::pair<HWND, UINT>>{
                     {hwnd, WM_USER + 1}, {nullptr, WM_USER + 2}, {nullptr, WM_USER + 3}}));
  DestroyWindow(hwnd);
}

// A mark behind the display's input is reached once the thread has
// dispatched that input and the messages posted before it; a mark whose
// window goes first is answered then, though the thread looks no more.
TEST(UserMessage, AMarkComesBehindTheInputBeforeItOrWithItsWindowsEnd) {
  std::vector<UINT> seen;
  HWND hwnd = CreateTestWindow([&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_KEYDOWN || message == WM_USER) seen.push_back(message);
    return std::nullopt;
  });
  std::vector<UINT> seenAtMark;
  const auto post = [&](win32::DeviceEvent event, std::function<void()> reached = {}) {
    win32::DeviceInput input;
    input.event = event;
    input.top = hwnd;
    input.virtualKey = 'A';
    input.reached = std::move(reached);
    return win32::PostDeviceInput(std::move(input));
  };
  // Key input goes to the window with the focus, so without this the key might not reach the
  // handler.
  SetFocus(hwnd);
  ASSERT_TRUE(post(win32::DeviceEvent::KeyDown));
  PostMessage(hwnd, WM_USER, 0, 0);
  ASSERT_TRUE(post(win32::DeviceEvent::Reached, [&] { seenAtMark = seen; }));
  MSG msg;
  while (seenAtMark.empty() && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
  // The key was queued first, yet posted messages are taken ahead of input, so WM_USER leads. The
  // copy made at the mark holds both, which shows that the mark waited for them.
  EXPECT_EQ(seenAtMark, (std::vector<UINT>{WM_USER, WM_KEYDOWN}));

  bool answered = false;
  // Nothing is pumped after this, so only DestroyWindow can run the callback, and it must do so
  // before it returns.
  ASSERT_TRUE(post(win32::DeviceEvent::Reached, [&] { answered = true; }));
  DestroyWindow(hwnd);
  EXPECT_TRUE(answered);
}

TEST(UserMessage, PeekMessageFiltersByRangeAndWindow) {
  HWND first = CreateTestWindow();
  HWND second = CreateTestWindow();
  PostMessage(first, WM_USER + 1, 0, 0);
  PostMessage(second, WM_USER + 2, 0, 0);
  PostMessage(first, WM_APP, 0, 0);
  MSG msg;
  // The window filter passes over the earlier message for first, and PM_NOREMOVE leaves this one
  // queued.
  ASSERT_TRUE(PeekMessage(&msg, second, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 2));
  // Equal bounds select a single message, here taken from behind two older ones. Those two are
  // what PumpWaiting counts below.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_APP, WM_APP, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, first);
  EXPECT_FALSE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));  // no thread messages
  EXPECT_EQ(usertest::PumpWaiting(), 2);
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST(UserMessage, SendFromAnotherThreadRunsOnTheWindowsThread) {
  DWORD ranOn = 0;
  Handler answer = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER) return std::nullopt;
    ranOn = GetCurrentThreadId();
    return static_cast<LRESULT>(wParam * 2);
  };
  WindowThread target(answer);
  // The sender is blocked until the handler returns, so ranOn can be read afterwards without a
  // lock.
  EXPECT_EQ(SendMessage(target.Window(), WM_USER, 21, 0), 42);
  EXPECT_EQ(ranOn, target.ThreadId());
}

TEST(UserMessage, ThreadsSendingToEachOtherDoNotDeadlock) {
  // B answers a send from A by sending back to A while A still waits.
  HWND a = nullptr;
  Handler onB = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_USER + 1) return std::nullopt;
    return 10 + SendMessage(a, WM_USER + 2, wParam, 0);
  };
  // The handler is given to b before a exists. It captures a by reference and reads it only when a
  // message comes, by which time a is set.
  WindowThread b(onB);
  Handler onA = [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_USER) return SendMessage(b.Window(), WM_USER + 1, wParam, 0);
    if (message == WM_USER + 2) return static_cast<LRESULT>(wParam) * 100;
    return std::nullopt;
  };
  a = CreateTestWindow(onA);
  // Window a passes 3 to b, which sends it back to a; that returns 3 * 100 = 300, and b adds 10.
  // It works only if a thread waiting in SendMessage still handles sends that reach it.
  EXPECT_EQ(SendMessage(a, WM_USER, 3, 0), 310);
  DestroyWindow(a);
}

TEST(UserMessage, SendTimesOutOnAThreadThatDoesNotPumpAndEndsWithIt) {
  std::promise<HWND> created;
  std::promise<void> release;
  std::thread idle([&] {
    // Without a handler: the thread's end takes the window without its
    // procedure running, so nothing of the test's would be freed.
    created.set_value(CreateWindowEx(0, usertest::TestClassName(), u"", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                     nullptr, nullptr, nullptr));
    // Blocks without looking at the queue, so messages sent to this window are not handled.
    release.get_future().wait();
  });
  HWND hwnd = created.get_future().get();
  // The 99 is a marker: finding it again shows that a timed-out send leaves the result alone.
  DWORD_PTR result = 99;
  EXPECT_EQ(SendMessageTimeout(hwnd, WM_USER, 0, 0, SMTO_NORMAL, 50, &result), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  EXPECT_EQ(result, 99u);

  // A plain send waits until the thread ends; its end releases the sender.
  auto pending = std::async(std::launch::async, [&] { return SendMessage(hwnd, WM_USER, 0, 0); });
  // The send may start before or after the thread ends. Both orders give 0, so the test does not
  // depend on timing.
  release.set_value();
  idle.join();
  EXPECT_EQ(pending.get(), 0);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST(UserMessage, RegisteredMessagesAreSharedByName) {
  const UINT full = RegisterWindowMessage(u"QZR_VCL_STIM_FULL_SCREEN");
  // Registered messages lie from 0xC000 to 0xFFFF, above the WM_USER and WM_APP ranges, so they
  // cannot clash with a program's own constants.
  EXPECT_GE(full, 0xC000u);
  EXPECT_LE(full, 0xFFFFu);
  // Names are compared without regard to case.
  EXPECT_EQ(RegisterWindowMessage(u"qzr_vcl_stim_full_screen"), full);
  EXPECT_NE(RegisterWindowMessage(u"QZR_VCL_STIM_NOT_FULL_SCREEN"), full);
  EXPECT_EQ(RegisterWindowMessage(u""), 0u);
}

TEST(UserMessage, BroadcastReachesTopLevelWindowsOnly) {
  const UINT stimulus = RegisterWindowMessage(u"UserTest broadcast");
  std::vector<HWND> reached;
  Handler record = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == stimulus) reached.push_back(hwnd);
    return std::nullopt;
  };
  HWND first = CreateTestWindow(record);
  HWND second = CreateTestWindow(record, WS_POPUP);
  HWND child = CreateTestWindow(record, WS_CHILD, first, 1);
  // Posting queues the message for the windows, so it needs pumping; the SendMessage below has
  // reached them by the time it returns.
  PostMessage(HWND_BROADCAST, stimulus, 0, 0);
  usertest::PumpWaiting();
  EXPECT_EQ(reached.size(), 2u);
  EXPECT_EQ(std::count(reached.begin(), reached.end(), child), 0);
  reached.clear();
  SendMessage(HWND_BROADCAST, stimulus, 0, 0);
  EXPECT_EQ(reached.size(), 2u);
  // Takes the child along, so only the second top-level window is left to destroy.
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST(UserMessage, PaintComesWhenNothingElseWaitsAndOnlyWhileInvalid) {
  int paints = 0;
  Handler painter = [&](HWND hwnd, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_PAINT) return std::nullopt;
    ++paints;
    PAINTSTRUCT paint;
    // BeginPaint validates the window. Without it the window would stay invalid and WM_PAINT would
    // keep coming.
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    return 0;
  };
  HWND hwnd = CreateTestWindow(painter);
  InvalidateRect(hwnd, nullptr, TRUE);
  MSG msg;
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));  // hidden windows don't paint
  ShowWindow(hwnd, SW_SHOW);
  PostMessage(hwnd, WM_USER, 0, 0);
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
  // WM_PAINT comes after WM_USER although the window was invalid first. Taking it from the queue
  // does not validate the window; the dispatch below does.
  ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  DispatchMessage(&msg);
  EXPECT_EQ(paints, 1);
  EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
  RECT part{0, 0, 5, 5};
  InvalidateRect(hwnd, &part, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_TRUE(EqualRect(&update, &part));
  // Calls the window procedure directly, so paints reaches 2 without any pumping.
  UpdateWindow(hwnd);
  EXPECT_EQ(paints, 2);
  DestroyWindow(hwnd);
}

TEST(UserMessage, MsgWaitWakesForObjectsAndForInput) {
  MSG msg;
  // Looking at the queue makes sure this thread has one; otherwise the PostThreadMessage from the
  // other thread could fail.
  PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
  // Manual reset: the event stays signalled after a wait, so it needs the ResetEvent below before
  // input alone can end a wait.
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
  SetEvent(event);
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
  ResetEvent(event);

  const DWORD self = GetCurrentThreadId();
  std::thread poster([self] {
    Sleep(20);
    PostThreadMessage(self, WM_USER, 0, 0);
  });
  // A result of WAIT_OBJECT_0 plus the number of handles, here 1, means that input ended the wait
  // and not the event.
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &event, FALSE, 10000, QS_POSTMESSAGE), WAIT_OBJECT_0 + 1);
  poster.join();
  // Once the thread has looked at its queue, the message is no longer new:
  // only MWMO_INPUTAVAILABLE still counts it.
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_POSTMESSAGE, 0), WAIT_TIMEOUT);
  // With no handles the input result is WAIT_OBJECT_0 + 0.
  EXPECT_EQ(MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_POSTMESSAGE, MWMO_INPUTAVAILABLE), WAIT_OBJECT_0);
  EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
  CloseHandle(event);
}

TEST(UserMessage, PostThreadMessageNeedsAThreadWithAQueue) {
  // No thread has this id, so the post fails at once and nothing is stored.
  EXPECT_FALSE(PostThreadMessage(0x7FFFFFF0, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

}  // namespace
