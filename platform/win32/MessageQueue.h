// The message queue of one thread (internal to the user half).
//
// A thread gets its queue on its first user call. The queue holds posted
// messages, the sends that other threads are waiting on, the quit request and
// the thread's timers; WM_PAINT and WM_TIMER are made when nothing else is
// waiting. Every change bumps a version number, and a thread that waits for
// its queue waits for the version to move, so no wake-up is lost between a
// look at the queue and the wait.
//
// Locking: UserLock() is always taken before a queue's own lock, never after.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "win32/DisplayHooks.h"
#include "win32/TimerList.h"
#include "win32/UserConstants.h"

namespace win32 {

class MessageQueue;

// The send that carries a CallOnWindowThread call: its LPARAM points at the
// call; no window procedure sees it. Below WM_USER, where the system keeps
// its own numbers.
inline constexpr UINT kCallOnThreadMessage = 0x03FE;

// A message sent from another thread, waiting to be run by the window's
// thread. The sender waits for `done` on its own queue.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // Null for a send nobody waits on (SendNotifyMessage).
  std::shared_ptr<MessageQueue> sender;
  LRESULT result = 0;
  bool done = false;  // under the sender's lock
};

// Filters of GetMessage and PeekMessage.
struct MessageFilter {
  HWND hwnd = nullptr;  // null: any; (HWND)-1: thread messages only
  UINT first = 0;
  UINT last = 0;

  bool AcceptsNumber(UINT message) const;
  // With UserLock() held.
  bool AcceptsWindow(HWND target) const;
};

class MessageQueue : public std::enable_shared_from_this<MessageQueue> {
 public:
  explicit MessageQueue(DWORD threadId) : threadId_(threadId) {}
  DWORD ThreadId() const { return threadId_; }

  // From any thread. False once the thread has ended.
  bool Post(const MSG& msg);
  bool DeliverSend(std::shared_ptr<SentMessage> sent);
  // Called by the thread that ran a send, to release its sender.
  void CompleteSend(SentMessage& sent, LRESULT result);
  bool IsSendDone(const SentMessage& sent);
  // Something this queue's thread may be waiting for changed (a window of
  // the thread became invalid, a timer was set).
  void Wake();

  // Timers; any thread.
  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
  bool KillTimer(HWND hwnd, UINT_PTR id);
  void KillTimersOf(HWND hwnd);
  // Device input from the display host, kept apart from posted messages
  // and taken after them; any thread.
  bool PostDevice(DeviceInput input);
  // The oldest device input, once no posted message the filter accepts is
  // waiting (the input before it has been taken).
  std::optional<DeviceInput> TakeDevice(const MessageFilter& filter);
  // A destroyed window's posted messages go with it; the marks behind its
  // device input are answered.
  void DiscardPostedFor(HWND hwnd);

  // On the queue's own thread.
  void PostQuit(int exitCode);
  // Runs every send waiting for this thread; answers whether any ran.
  bool ServiceSentMessages();
  // One look for a message, in the order Windows keeps: posted, quit,
  // paint, timer. With PM_REMOVE the message is taken.
  std::optional<MSG> Retrieve(const MessageFilter& filter, UINT removeFlags);
  uint64_t Version();
  // Waits until the version moves, the timeout passes or a timer falls due;
  // answers false on time-out only.
  bool WaitForChange(uint64_t seenVersion, DWORD timeoutMs) { return Wait(seenVersion, timeoutMs, true); }
  // The same for a thread waiting on the answer to its send, which takes no
  // timer meanwhile.
  bool WaitForSendAnswer(uint64_t seenVersion, DWORD timeoutMs) { return Wait(seenVersion, timeoutMs, false); }
  // QS_ bits: what is waiting now (high word) and what arrived since the
  // last look (low word), as GetQueueStatus answers them. `clearNew` forgets
  // the arrivals.
  DWORD Status(bool clearNew);
  // The thread ends: senders are released, later posts fail.
  void Shutdown();

  // Windows of this thread waiting for WM_PAINT; changed with UserLock()
  // held.
  void AddPaintWindow(int delta);

  // A MsgWaitForMultipleObjects of the thread waits through the kernel wait
  // machinery; while one runs, changes are signalled there too.
  void BeginKernelWait();
  void EndKernelWait();
  // Whether input of the QS_ kinds in `mask` is waiting; `onlyNew` counts
  // only what arrived since the thread last looked.
  bool HasInput(UINT mask, bool onlyNew);

 private:
  // With mutex_ held: records an arrival and wakes the thread; the returned
  // flag says whether kernel waiters must be signalled once mutex_ is free.
  bool Changed(UINT arrivalBits);
  void SignalKernelWaiters();
  bool Wait(uint64_t seenVersion, DWORD timeoutMs, bool watchTimers);
  std::optional<MSG> TakePosted(const MessageFilter& filter, bool remove);
  std::optional<MSG> TakePaint(const MessageFilter& filter);
  DWORD AvailableBits();  // with mutex_ held

  const DWORD threadId_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint64_t version_ = 0;
  std::deque<MSG> posted_;
  std::deque<DeviceInput> device_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  std::optional<int> quit_;
  TimerList timers_;
  UINT newBits_ = 0;
  bool ended_ = false;
  int kernelWaits_ = 0;
  std::atomic<int> paintCount_{0};
};

// The calling thread's queue, made on first use.
MessageQueue& CurrentQueue();
std::shared_ptr<MessageQueue> CurrentQueuePtr();
// The queue of a thread of this process, or null when it has none.
std::shared_ptr<MessageQueue> FindQueue(DWORD threadId);

// Runs the call on the thread that owns the window, as a send: that thread
// runs it when it next takes its sends (its message loops do), while the
// calling thread waits. False when the window has no thread left.
bool CallOnWindowThread(HWND hwnd, const std::function<void()>& call);

}  // namespace win32
