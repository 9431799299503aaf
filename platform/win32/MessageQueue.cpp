/*
 * Keeps a thread's posted messages, sends from other threads, device input, quit request and
 * timers, and wakes the thread when one of them changes. A queue is created at its thread's first
 * use and shut down when the thread ends. Other threads add work under mutex_, which raises
 * version_ and records the new input; the owner notes the version, looks for work, and sleeps in
 * Wait only if the version is still the same. Retrieve hands out posted messages first, then the
 * quit, paint requests and due timers. Sends are run separately by ServiceSentMessages, and their
 * answers go back through the sender's own queue.
 */
#include "win32/MessageQueue.h"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <vector>

#include "win32/KernelObject.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace win32 {

void DropWindowsOfQueue(const MessageQueue* queue);  // WindowApi.cpp

namespace {

// While a replaced clock runs, a thread waiting with timers looks at them this
// often, so a test that steps the clock is served at once.
constexpr DWORD kTestClockPoll = 5;

// Weak pointers, so that being listed here does not keep the queue of an ended thread alive.
struct QueueRegistry {
  std::mutex mutex;
  std::unordered_map<DWORD, std::weak_ptr<MessageQueue>> byThread;
};

QueueRegistry& QueueRegistryOf() {
  static QueueRegistry registry;
  return registry;
}

// Owns the calling thread's queue; its end is the thread's end for the user
// half: waiting senders are released and the thread's windows disappear.
struct ThreadQueueHolder {
  std::shared_ptr<MessageQueue> queue;

  // Shutdown comes first: it refuses new work and releases the senders before the queue leaves the
  // registry and its windows go. A thread that never used a queue has nothing to undo.
  ~ThreadQueueHolder() {
    if (!queue) return;
    queue->Shutdown();
    {
      std::lock_guard lock(QueueRegistryOf().mutex);
      QueueRegistryOf().byThread.erase(queue->ThreadId());
    }
    DropWindowsOfQueue(queue.get());
  }
};

thread_local ThreadQueueHolder currentHolder;

DWORD Now() { return GetTickCount(); }

// What a device input waiting in the queue counts as; a mark is no input
// of the user's, but wakes a thread that waits for posted work.
DWORD StatusBitsOf(const DeviceInput& input) {
  switch (input.event) {
    case DeviceEvent::KeyDown:
    case DeviceEvent::KeyUp:
      return QS_KEY;
    case DeviceEvent::Reached:
      return QS_POSTMESSAGE;
    default:
      return QS_MOUSE;
  }
}

}  // namespace

// 0 and 0 mean no limit. Otherwise both ends are included, so first and last both 5 accept just
// message 5.
bool MessageFilter::AcceptsNumber(UINT message) const {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

// No window accepts everything, thread messages included; -1 accepts just messages without a
// window; a real window also accepts those of its children.
bool MessageFilter::AcceptsWindow(HWND target) const {
  if (!hwnd) return true;
  if (hwnd == reinterpret_cast<HWND>(-1)) return target == nullptr;
  return target == hwnd || (target && IsChild(hwnd, target));
}

MessageQueue& CurrentQueue() { return *CurrentQueuePtr(); }

std::shared_ptr<MessageQueue> CurrentQueuePtr() {
  auto& holder = currentHolder;
  if (!holder.queue) {
    holder.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
    std::lock_guard lock(QueueRegistryOf().mutex);
    QueueRegistryOf().byThread[holder.queue->ThreadId()] = holder.queue;
  }
  return holder.queue;
}

std::shared_ptr<MessageQueue> FindQueue(DWORD threadId) {
  std::lock_guard lock(QueueRegistryOf().mutex);
  const auto it = QueueRegistryOf().byThread.find(threadId);
  return it == QueueRegistryOf().byThread.end() ? nullptr : it->second.lock();
}

// The caller holds mutex_ and, when the answer is true, must call SignalKernelWaiters after
// releasing it. Bits of 0 wake sleepers through the version without counting as new input.
bool MessageQueue::Changed(UINT arrivalBits) {
  ++version_;
  newBits_ |= arrivalBits;
  changed_.notify_all();
  return kernelWaits_ > 0;
}

// Call with mutex_ released: a kernel waiter looks at the queue through HasInput, which takes
// mutex_, so the two locks would otherwise be taken in opposite orders.
void MessageQueue::SignalKernelWaiters() {
  // Taking the wait lock orders this change against a waiter that is
  // between its look at the queue and its sleep.
  { std::lock_guard lock(WaitLock()); }
  SignalWaiters();
}

bool MessageQueue::Post(const MSG& msg) {
  bool signal;
  {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    posted_.push_back(msg);
    signal = Changed(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  }
  if (signal) SignalKernelWaiters();
  return true;
}

bool MessageQueue::PostDevice(DeviceInput input) {
  bool signal;
  {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    const DWORD bits = StatusBitsOf(input);
    device_.push_back(std::move(input));
    signal = Changed(bits);
  }
  if (signal) SignalKernelWaiters();
  return true;
}

// Input is held back while a posted message the filter accepts is waiting. The input itself is not
// compared with the filter; the oldest is taken.
std::optional<DeviceInput> MessageQueue::TakeDevice(const MessageFilter& filter) {
  std::lock_guard lock(mutex_);
  newBits_ &= ~QS_INPUT;
  if (device_.empty()) return std::nullopt;
  const bool postedWaiting = std::any_of(posted_.begin(), posted_.end(), [&](const MSG& msg) {
    return filter.AcceptsNumber(msg.message) && filter.AcceptsWindow(msg.hwnd);
  });
  if (postedWaiting) return std::nullopt;
  DeviceInput input = std::move(device_.front());
  device_.pop_front();
  return input;
}

// The quit is a single value, not a queued message: posting 1 and then 2 yields one WM_QUIT with
// code 2.
void MessageQueue::PostQuit(int exitCode) {
  bool signal;
  {
    std::lock_guard lock(mutex_);
    quit_ = exitCode;
    signal = Changed(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  }
  if (signal) SignalKernelWaiters();
}

bool MessageQueue::DeliverSend(std::shared_ptr<SentMessage> sent) {
  bool signal;
  {
    std::lock_guard lock(mutex_);
    if (ended_) return false;
    sent_.push_back(std::move(sent));
    signal = Changed(QS_SENDMESSAGE);
  }
  if (signal) SignalKernelWaiters();
  return true;
}

// Called on the sender's queue, not the one that ran the message. The sender's mutex_ thus guards
// result and done, and IsSendDone reads done under the same lock.
void MessageQueue::CompleteSend(SentMessage& sent, LRESULT result) {
  bool signal;
  {
    std::lock_guard lock(mutex_);
    sent.result = result;
    sent.done = true;
    signal = Changed(0);
  }
  if (signal) SignalKernelWaiters();
}

bool MessageQueue::IsSendDone(const SentMessage& sent) {
  std::lock_guard lock(mutex_);
  return sent.done;
}

void MessageQueue::Wake() {
  bool signal;
  {
    std::lock_guard lock(mutex_);
    signal = Changed(0);
  }
  if (signal) SignalKernelWaiters();
}

void MessageQueue::AddPaintWindow(int delta) {
  paintCount_ += delta;
  if (delta <= 0) return;
  bool signal;
  {
    std::lock_guard lock(mutex_);
    signal = Changed(QS_PAINT);
  }
  if (signal) SignalKernelWaiters();
}

// The change makes a sleeping owner work out its sleep again; one waiting for a timer 1000 ms away
// would otherwise be late for a new one of 50 ms.
UINT_PTR MessageQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
  UINT_PTR result;
  bool signal;
  {
    std::lock_guard lock(mutex_);
    result = timers_.Set(hwnd, id, elapse, proc, Now());
    signal = Changed(0);
  }
  if (signal) SignalKernelWaiters();
  return result;
}

bool MessageQueue::KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard lock(mutex_);
  return timers_.Kill(hwnd, id);
}

void MessageQueue::KillTimersOf(HWND hwnd) {
  std::lock_guard lock(mutex_);
  timers_.KillAllOf(hwnd);
}

void MessageQueue::DiscardPostedFor(HWND hwnd) {
  std::vector<DeviceInput> marks;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(posted_, [hwnd](const MSG& msg) { return msg.hwnd == hwnd; });
    // Nothing of the window is left to handle, even when its thread looks
    // for no more messages (a modal loop the window's end has ended).
    for (auto it = device_.begin(); it != device_.end();) {
      if (it->event == DeviceEvent::Reached && it->top == hwnd) {
        marks.push_back(std::move(*it));
        it = device_.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Run after mutex_ is released, so that these functions may use the queue themselves.
  for (const DeviceInput& mark : marks)
    if (mark.reached) mark.reached();
}

// Each send is taken out under the lock but run without it, so its procedure may post, send or
// serve further sends. If the window is gone the result stays 0 and the sender is still released.
bool MessageQueue::ServiceSentMessages() {
  bool any = false;
  for (;;) {
    std::shared_ptr<SentMessage> sent;
    {
      std::lock_guard lock(mutex_);
      if (sent_.empty()) return any;
      sent = std::move(sent_.front());
      sent_.pop_front();
    }
    any = true;
    LRESULT result = 0;
    if (sent->message == kCallOnThreadMessage)
      (*reinterpret_cast<const std::function<void()>*>(sent->lParam))();
    else if (IsWindow(sent->hwnd))
      result = CallProcedureOf(sent->hwnd, sent->message, sent->wParam, sent->lParam);
    if (sent->sender) sent->sender->CompleteSend(*sent, result);
  }
}

std::optional<MSG> MessageQueue::TakePosted(const MessageFilter& filter, bool remove) {
  std::lock_guard lock(mutex_);
  // Looking counts as seeing, even when the filter finds nothing or the message stays queued: a
  // wait for new input then sleeps until something else arrives.
  newBits_ &= ~(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
  const auto it = std::find_if(posted_.begin(), posted_.end(), [&](const MSG& msg) {
    return filter.AcceptsNumber(msg.message) && filter.AcceptsWindow(msg.hwnd);
  });
  if (it == posted_.end()) return std::nullopt;
  const MSG msg = *it;
  if (remove) posted_.erase(it);
  return msg;
}

// WM_PAINT is not stored but made up from the window's needsPaint flag, so it comes back on later
// calls until the window is validated, whether or not the caller asked to remove it.
std::optional<MSG> MessageQueue::TakePaint(const MessageFilter& filter) {
  if (paintCount_ <= 0 || !filter.AcceptsNumber(WM_PAINT)) return std::nullopt;
  for (HWND hwnd : WindowsOfQueue(this)) {
    if (!filter.AcceptsWindow(hwnd)) continue;
    auto window = LookupWindow(hwnd);
    if (window && window->needsPaint && IsWindowVisible(hwnd)) return MSG{hwnd, WM_PAINT, 0, 0, Now(), {}};
  }
  return std::nullopt;
}

std::optional<MSG> MessageQueue::Retrieve(const MessageFilter& filter, UINT removeFlags) {
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  std::lock_guard userLock(UserLock());
  if (auto msg = TakePosted(filter, remove)) return msg;
  {
    // WM_QUIT comes through whatever the filter, once nothing is posted.
    std::lock_guard lock(mutex_);
    if (quit_) {
      MSG msg{nullptr, WM_QUIT, static_cast<WPARAM>(*quit_), 0, Now(), {}};
      if (remove) quit_.reset();
      return msg;
    }
  }
  if (auto msg = TakePaint(filter)) return msg;
  std::lock_guard lock(mutex_);
  // This look sees the timers that fell due: they are no news afterwards.
  timers_.TakeNewlyDue(Now());
  newBits_ &= ~QS_TIMER;
  if (!filter.AcceptsNumber(WM_TIMER)) return std::nullopt;
  return timers_.TakeDue(Now(), [&](HWND hwnd) { return filter.AcceptsWindow(hwnd); }, remove);
}

uint64_t MessageQueue::Version() {
  std::lock_guard lock(mutex_);
  return version_;
}

// False means the time ran out; true means a change or a due timer, and the caller must look for
// itself. With a limit of 500 and a timer due in 120 the sleep ends at 120, and the next pass
// finds the timer due. The loop also absorbs wake-ups without cause.
bool MessageQueue::Wait(uint64_t seenVersion, DWORD timeoutMs, bool watchTimers) {
  using namespace std::chrono;
  using Clock = steady_clock;
  const bool forever = timeoutMs == INFINITE;
  const auto deadline = forever ? Clock::time_point::max() : Clock::now() + milliseconds(timeoutMs);
  std::unique_lock lock(mutex_);
  for (;;) {
    if (version_ != seenVersion) return true;
    const auto now = Clock::now();
    if (now >= deadline) return false;
    auto until = deadline;
    if (const auto next = watchTimers ? timers_.TimeToNext(Now()) : std::nullopt) {
      if (*next == 0) return true;  // a timer is due: the caller looks again
      const bool testClock = &CurrentClock() != &SystemClock();
      until = std::min(until, now + milliseconds(testClock ? std::min(*next, kTestClockPoll) : *next));
    }
    if (until == Clock::time_point::max())
      changed_.wait(lock);
    else
      changed_.wait_until(lock, until);
  }
}

// Needs mutex_ held, and is more than a query: it can add QS_TIMER to newBits_.
DWORD MessageQueue::AvailableBits() {
  // A timer falling due is an arrival like a posted message: it wakes a
  // waiter that only wants new input.
  if (timers_.TakeNewlyDue(Now())) newBits_ |= QS_TIMER;
  DWORD bits = 0;
  if (!posted_.empty() || quit_) bits |= QS_POSTMESSAGE | QS_ALLPOSTMESSAGE;
  if (!sent_.empty()) bits |= QS_SENDMESSAGE;
  for (const DeviceInput& input : device_) bits |= StatusBitsOf(input);
  if (paintCount_ > 0) bits |= QS_PAINT;
  if (timers_.AnyDue(Now())) bits |= QS_TIMER;
  return bits;
}

DWORD MessageQueue::Status(bool clearNew) {
  std::lock_guard lock(mutex_);
  const DWORD available = AvailableBits();
  // Input that arrived but has been taken since is no longer reported as new.
  const DWORD arrived = newBits_ & available;
  if (clearNew) newBits_ = 0;
  return MAKELONG(arrived, available);
}

bool MessageQueue::HasInput(UINT mask, bool onlyNew) {
  std::lock_guard lock(mutex_);
  const DWORD available = AvailableBits();
  // Sends are always served, whether they are new or not.
  if (available & mask & QS_SENDMESSAGE) return true;
  return (onlyNew ? (newBits_ & available) : available) & mask;
}

void MessageQueue::BeginKernelWait() {
  std::lock_guard lock(mutex_);
  ++kernelWaits_;
}

void MessageQueue::EndKernelWait() {
  std::lock_guard lock(mutex_);
  --kernelWaits_;
}

// Setting ended_ and taking the sends under one lock leaves no gap: a send is either in pending or
// refused by DeliverSend. The senders are answered after the lock is released, because
// CompleteSend takes their queue's mutex_ and two ending threads could otherwise block each other.
void MessageQueue::Shutdown() {
  std::deque<std::shared_ptr<SentMessage>> pending;
  {
    std::lock_guard lock(mutex_);
    ended_ = true;
    posted_.clear();
    device_.clear();
    pending.swap(sent_);
  }
  for (auto& sent : pending)
    if (sent->sender) sent->sender->CompleteSend(*sent, 0);
}

}  // namespace win32
