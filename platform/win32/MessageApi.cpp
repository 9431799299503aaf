// Posting, sending, retrieving and dispatching messages.
#include <chrono>
#include <vector>

#include "win32/Hook.h"
#include "win32/KernelObject.h"
#include "win32/Message.h"
#include "win32/MessageQueue.h"
#include "win32/Responder.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/UserCursor.h"
#include "win32/UserDeviceInput.h"
#include "win32/UserKeyboard.h"
#include "win32/Wait.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowClass.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

// The same -1 is tested in MessageFilter::AcceptsWindow, where it selects messages posted without
// a window; the two must change together.
const HWND kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

struct LastMessage {
  DWORD time = 0;
  POINT pt{};
};
thread_local LastMessage lastMessage;
thread_local int sendsRunning = 0;

// Null means either that the handle names no window or that the window has no queue, as with the
// desktop; callers that must tell these apart ask IsWindow afterwards. The shared pointer keeps
// the queue alive for the caller even if its thread ends meanwhile.
std::shared_ptr<MessageQueue> QueueOfWindow(HWND hwnd) {
  auto window = LookupWindow(hwnd);
  return window ? window->queue : nullptr;
}

// Answers a copy made under the user lock, so a broadcast can walk it unlocked while procedures
// create or destroy windows. A handle may be gone when its turn comes; Send and PostTo then answer
// false.
std::vector<HWND> TopLevelWindows() {
  std::lock_guard lock(UserLock());
  return LookupWindow(DesktopHandle())->children;
}

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

bool IsMouseMessage(UINT message) {
  return (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCRBUTTONUP);
}

// The keyboard and mouse hooks see input as it leaves the queue; answers
// whether a hook threw the message away.
bool InputHooksDiscard(const MSG& msg, bool removed) {
  const int code = removed ? HC_ACTION : HC_NOREMOVE;
  if (IsKeyMessage(msg.message)) return CallHooks(WH_KEYBOARD, code, msg.wParam, msg.lParam) != 0;
  if (IsMouseMessage(msg.message)) {
    MOUSEHOOKSTRUCT info{msg.pt, msg.hwnd, 0, 0};
    return CallHooks(WH_MOUSE, code, msg.message, reinterpret_cast<LPARAM>(&info)) != 0;
  }
  return false;
}

std::optional<MSG> RetrieveWithHooks(MessageQueue& queue, const MessageFilter& filter, UINT removeFlags) {
  const bool remove = (removeFlags & PM_REMOVE) != 0;
  for (;;) {
    // Device input waits behind the posted messages; it becomes a message
    // only now, so it meets the capture and focus its predecessors left.
    if (auto input = queue.TakeDevice(filter)) {
      // Cooked input goes to the back of the posted messages and the loop starts over. If the
      // filter accepts it, TakeDevice now holds further input back and Retrieve hands it out; if
      // not, it stays posted and the next input is cooked.
      if (auto cooked = CookDeviceInput(*input)) queue.Post(*cooked);
      continue;
    }
    auto msg = queue.Retrieve(filter, removeFlags);
    if (!msg) return std::nullopt;
    // A discarded message was already taken out by Retrieve, so looping moves on to the next one.
    // When peeking, the hook's answer is ignored: the message is still queued and looping would
    // find it again for ever.
    if (InputHooksDiscard(*msg, remove) && remove) continue;
    CallHooks(WH_GETMESSAGE, HC_ACTION, remove ? PM_REMOVE : PM_NOREMOVE, reinterpret_cast<LPARAM>(&*msg));
    if (remove) {
      lastMessage = LastMessage{msg->time, msg->pt};
      if (IsMouseMessage(msg->message)) TrackPointer(*msg);
      NoteInputTaken(*msg);
    }
    return msg;
  }
}

// A send to a window of another thread: the calling thread keeps running the
// sends made to it while it waits for the answer.
bool SendToOtherThread(const std::shared_ptr<MessageQueue>& target, HWND hwnd, UINT message, WPARAM wParam,
                       LPARAM lParam, DWORD timeoutMs, LRESULT& result) {
  // The record carries the sender's queue, through which the target's thread returns the answer,
  // and both threads share it. After a timeout the sender leaves while the record stays with the
  // target, so the procedure may still run later and has a valid place for its result.
  auto self = CurrentQueuePtr();
  auto sent = std::make_shared<SentMessage>();
  *sent = SentMessage{hwnd, message, wParam, lParam, self, 0, false};
  if (!target->DeliverSend(sent)) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // Read before the two checks: an answer or a send arriving after them has changed the version
    // by then, and the wait below, given the older number, can tell.
    const uint64_t version = self->Version();
    if (self->IsSendDone(*sent)) {
      result = sent->result;
      return true;
    }
    // Without this, two threads sending to each other would both wait for ever.
    if (self->ServiceSentMessages()) continue;
    DWORD wait = INFINITE;
    if (timeoutMs != INFINITE) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      // The rest is cut to whole milliseconds: with a limit of 200 and 50 gone the wait is 150,
      // and with less than one left the send has timed out.
      if (left.count() <= 0) return false;
      wait = static_cast<DWORD>(left.count());
    }
    self->WaitForSendAnswer(version, wait);
  }
}

// The result is cleared first, so a caller that ignores the return value reads 0 on failure. A
// window of the calling thread has its procedure called directly, and the time limit has no effect
// there.
bool Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD timeoutMs, LRESULT& result) {
  result = 0;
  auto target = QueueOfWindow(hwnd);
  if (!target) return IsWindow(hwnd) != FALSE;  // the desktop takes anything and does nothing
  if (target == CurrentQueuePtr()) {
    ++sendsRunning;
    result = CallProcedureOf(hwnd, message, wParam, lParam);
    --sendsRunning;
    return true;
  }
  return SendToOtherThread(target, hwnd, message, wParam, lParam, timeoutMs, result);
}

bool PostTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto queue = QueueOfWindow(hwnd);
  if (!queue) return false;
  return queue->Post(MSG{hwnd, message, wParam, lParam, GetTickCount(), {}});
}

// The character a key types on a US keyboard, with the thread's Shift, Ctrl
// and Caps Lock state; 0 for keys that type nothing.
char16_t CharacterOfKey(WPARAM key) {
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  if (key >= 'A' && key <= 'Z') {
    // Ctrl with a letter types its control character (Ctrl+C is 3).
    if (GetKeyState(VK_CONTROL) & 0x8000) return static_cast<char16_t>(key - 'A' + 1);
    // Shift and Caps Lock cancel each other: with both on, key 'A' gives 'a'.
    const bool upper = shift != ((GetKeyState(VK_CAPITAL) & 1) != 0);
    return static_cast<char16_t>(upper ? key : key - 'A' + 'a');
  }
  // The digit indexes the shifted row: Shift+2 picks element 2, '@'.
  if (key >= '0' && key <= '9') return shift ? u")!@#$%^&*("[key - '0'] : static_cast<char16_t>(key);
  if (key == VK_SPACE) return u' ';
  if (key == VK_RETURN) return u'\r';
  if (key == VK_BACK) return u'\b';
  if (key == VK_TAB) return u'\t';
  if (key == VK_ESCAPE) return u'\x1b';
  return 0;
}

// Lets a MsgWaitForMultipleObjects wait on the thread's queue like on any
// kernel object.
class QueueWaitObject : public KernelObject {
 public:
  QueueWaitObject(std::shared_ptr<MessageQueue> queue, UINT mask, bool onlyNew)
      : queue_(std::move(queue)), mask_(mask), onlyNew_(onlyNew) {}
  bool IsWaitable() const override { return true; }
  bool IsSignaled() override { return queue_->HasInput(mask_, onlyNew_); }
  // Timers fall due without anybody signalling, and one may be set on the
  // thread (for one of its windows, from another thread) while it waits.
  bool NeedsPolling() const override { return (mask_ & QS_TIMER) != 0; }

 private:
  std::shared_ptr<MessageQueue> queue_;
  UINT mask_;
  bool onlyNew_;
};

}  // namespace
}  // namespace win32

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!hwnd) return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
  if (hwnd == HWND_BROADCAST) {
    for (HWND top : win32::TopLevelWindows()) win32::PostTo(top, message, wParam, lParam);
    return TRUE;
  }
  if (!win32::PostTo(hwnd, message, wParam, lParam)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return TRUE;
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  // CurrentQueuePtr creates a missing queue, so a thread can post to itself before its first
  // message call. FindQueue creates nothing, so another thread's queue must already exist.
  auto queue = threadId == GetCurrentThreadId() ? win32::CurrentQueuePtr() : win32::FindQueue(threadId);
  if (!queue || !queue->Post(MSG{nullptr, message, wParam, lParam, GetTickCount(), {}})) {
    SetLastError(ERROR_INVALID_THREAD_ID);
    return FALSE;
  }
  return TRUE;
}

void PostQuitMessage(int exitCode) { win32::CurrentQueue().PostQuit(exitCode); }

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == HWND_BROADCAST) {
    LRESULT ignored;
    for (HWND top : win32::TopLevelWindows()) win32::Send(top, message, wParam, lParam, INFINITE, ignored);
    return 0;
  }
  LRESULT result;
  win32::Send(hwnd, message, wParam, lParam, INFINITE, result);
  return result;
}

LRESULT SendMessageTimeout(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                           PDWORD_PTR result) {
  LRESULT answer;
  if (!win32::Send(hwnd, message, wParam, lParam, timeout, answer)) {
    SetLastError(IsWindow(hwnd) ? ERROR_TIMEOUT : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  if (result) *result = static_cast<DWORD_PTR>(answer);
  return 1;
}

BOOL SendNotifyMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto target = win32::QueueOfWindow(hwnd);
  if (!target) return IsWindow(hwnd);
  // Own windows get the message at once, before this call returns. For another thread the record
  // below names no sender, so nobody is answered and the procedure's result is lost.
  if (target == win32::CurrentQueuePtr()) {
    SendMessage(hwnd, message, wParam, lParam);
    return TRUE;
  }
  auto sent = std::make_shared<win32::SentMessage>();
  *sent = win32::SentMessage{hwnd, message, wParam, lParam, nullptr, 0, false};
  return target->DeliverSend(std::move(sent)) ? TRUE : FALSE;
}

UINT RegisterWindowMessage(LPCTSTR name) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return win32::AddUserAtom(name);
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
  // A bad argument gives -1, WM_QUIT gives FALSE and other messages TRUE. A loop that tests for
  // nonzero takes -1 for a message, so it must be checked apart.
  if (!msg || (hwnd && hwnd != win32::kThreadMessagesOnly && !IsWindow(hwnd))) {
    SetLastError(msg ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
    return -1;
  }
  auto& queue = win32::CurrentQueue();
  const win32::MessageFilter filter{hwnd, first, last};
  for (;;) {
    // Taken before sends are served and the queue is searched, so that whatever arrives during
    // that work shows as a change and WaitForChange does not sleep over it.
    const uint64_t version = queue.Version();
    queue.ServiceSentMessages();
    if (auto found = win32::RetrieveWithHooks(queue, filter, PM_REMOVE)) {
      *msg = *found;
      return msg->message != WM_QUIT ? TRUE : FALSE;
    }
    if (win32::PostIdleModalRequests()) continue;
    queue.WaitForChange(version, INFINITE);
  }
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags) {
  if (!msg) return FALSE;
  auto& queue = win32::CurrentQueue();
  queue.ServiceSentMessages();
  auto found = win32::RetrieveWithHooks(queue, win32::MessageFilter{hwnd, first, last}, removeFlags);
  if (!found) return FALSE;
  *msg = *found;
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  // F1 pressed (not held) asks the window with the keyboard for help.
  constexpr LPARAM kHeldBefore = LPARAM(1) << 30;
  // Bit 30 of lParam says the key was already down; repeats of a held F1 fall through to the
  // character code below.
  if (msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && !(msg->lParam & kHeldBefore))
    return PostMessage(msg->hwnd, WM_KEYF1, 0, 0);
  const UINT charMessage = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
  char16_t character = win32::CharacterOfKey(msg->wParam);
  // A key from a display types what its input method made of it (dead
  // keys, AltGr, compose); only the control characters come from the key.
  // With Alt held the input method types nothing, and the key's own
  // character is the system character (Alt+Space, menu mnemonics).
  if (auto text = win32::TakeTypedText(*msg)) {
    if (!text->empty()) {
      for (char16_t unit : *text) PostMessage(msg->hwnd, charMessage, unit, msg->lParam);
      return TRUE;
    }
    // Reached when the display's key gave no text. A dead key on 'E' would otherwise type 'e'
    // (0x65) and is silenced here, while Enter (0x0D) is below 0x20 and keeps its WM_CHAR.
    if (character >= 0x20 && charMessage == WM_CHAR) character = 0;
  }
  if (!character) return FALSE;
  return PostMessage(msg->hwnd, charMessage, character, msg->lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg) return 0;
  if (win32::DispatchModalResponse(*msg)) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    // A timer message can outlive its window; the callback is then skipped. A timer without a
    // window still runs.
    if (msg->hwnd && !IsWindow(msg->hwnd)) return 0;
    reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
    return 0;
  }
  if (!msg->hwnd) return 0;
  if (!IsWindow(msg->hwnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  const LRESULT result = SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  // A procedure that did not paint must not get WM_PAINT for ever.
  if (msg->message == WM_PAINT) ValidateRect(msg->hwnd, nullptr);
  return result;
}

BOOL WaitMessage() {
  auto& queue = win32::CurrentQueue();
  const uint64_t version = queue.Version();
  // A posted message that an earlier peek left in the queue is no longer new and does not end the
  // wait, so callers should empty the queue first.
  if (queue.HasInput(QS_ALLINPUT, true) || win32::PostIdleModalRequests()) return TRUE;
  queue.WaitForChange(version, INFINITE);
  return TRUE;
}

DWORD GetQueueStatus(UINT flags) {
  // Reading clears the new bits. After one posted message the first call shows QS_POSTMESSAGE in
  // both words and the next in the high word alone, and a wait for new input no longer wakes for
  // it.
  const DWORD status = win32::CurrentQueue().Status(true);
  return MAKELONG(LOWORD(status) & flags, HIWORD(status) & flags);
}

BOOL InSendMessage() { return win32::sendsRunning > 0 ? TRUE : FALSE; }

DWORD GetMessageTime() { return win32::lastMessage.time; }

DWORD GetMessagePos() {
  // Each coordinate is cut to 16 bits and must be read back as signed: an x of -5, left of the
  // primary screen, is stored as 0xFFFB.
  return static_cast<DWORD>(MAKELONG(win32::lastMessage.pt.x, win32::lastMessage.pt.y));
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
  // One place stays free for the queue: of the 64 objects a wait can take, 63 may be the caller's.
  if (count >= MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  auto queue = win32::CurrentQueuePtr();
  std::vector<HANDLE> all(handles, handles + count);
  const bool onlyNew = !(flags & MWMO_INPUTAVAILABLE);
  const HANDLE queueHandle = win32::NewHandle(std::make_shared<win32::QueueWaitObject>(queue, wakeMask, onlyNew));
  all.push_back(queueHandle);
  // This must come before the wait's first look at the queue. It makes later changes signal the
  // kernel waiters too; begun afterwards, a message posted in between would wake nobody.
  queue->BeginKernelWait();
  const DWORD result = WaitForMultipleObjects(static_cast<DWORD>(all.size()), all.data(),
                                              (flags & MWMO_WAITALL) ? TRUE : FALSE, milliseconds);
  queue->EndKernelWait();
  CloseHandle(queueHandle);
  return result;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
  return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

namespace win32 {

// The address of call travels in lParam, which holds because the send waits without a limit, so
// the caller's object outlives its use. ServiceSentMessages recognises the message number and runs
// the function instead of a window procedure. With no queue for the window the answer is false and
// nothing runs.
bool CallOnWindowThread(HWND hwnd, const std::function<void()>& call) {
  auto target = QueueOfWindow(hwnd);
  if (!target) return false;
  if (target == CurrentQueuePtr()) {
    call();
    return true;
  }
  LRESULT ignored = 0;
  return SendToOtherThread(target, hwnd, kCallOnThreadMessage, 0, reinterpret_cast<LPARAM>(&call), INFINITE, ignored);
}

}  // namespace win32

bool win32::PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs) {
  const auto deadline = win32::CurrentClock().Steady() + std::chrono::milliseconds(timeoutMs);
  // The condition is asked before the deadline, so one that already holds answers true even with a
  // limit of 0.
  while (!done()) {
    if (win32::CurrentClock().Steady() >= deadline) return false;
    MSG msg{};
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        // The peek removed the quit, so it is put back for the enclosing loop. Returning at once
        // matters: staying here would fetch the same quit again and again.
        PostQuitMessage(static_cast<int>(msg.wParam));
        return done();
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
      continue;
    }
    // Sleeps at most 5 ms at a time, because the condition may come true, or a replaced clock pass
    // the deadline, without anything reaching this queue.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
  }
  return true;
}
