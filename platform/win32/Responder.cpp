/*
 * Carries the request of a modal run to the process-wide responder and the answer back. A
 * ModalResponse takes a token when built, Post files it, PostIdleModalRequests turns waiting
 * tokens into thread messages, and DispatchModalResponse looks the token up again and runs the
 * responder. The responder slot is shared by all threads behind a mutex, but tokens and queues are
 * thread-local, so a ModalResponse must be built, posted, dispatched and destroyed on one thread.
 * ScriptedResponder fills the slot with a function that answers from a list of rules.
 */
#include "win32/Responder.h"

#include <map>
#include <vector>
#include <stdexcept>

#include "win32/Dialog.h"
#include "win32/DisplayHooks.h"
#include "win32/DialogCommon.h"
#include "win32/Message.h"
#include "win32/Thread.h"
#include "win32/Utf.h"
#include "win32/WindowClass.h"

namespace win32 {
namespace {

struct ResponderSlot {
  std::mutex mutex;
  ModalResponder responder;
};

ResponderSlot& ResponderSlotOf() {
  static ResponderSlot slot;
  return slot;
}

// Hands out a copy so that the responder is called with the slot unlocked; it may open further
// modal runs, which lock the same non-recursive mutex again.
ModalResponder CurrentResponder() {
  std::lock_guard lock(ResponderSlotOf().mutex);
  return ResponderSlotOf().responder;
}

UINT RequestMessage() {
  static const UINT message = AddUserAtom(u"Aurelon.ModalResponderRequest");
  return message;
}

// The requests of this thread's modal runs that the responder has not seen.
thread_local std::map<WPARAM, ModalResponse*> pending;
thread_local std::vector<WPARAM> waitingForIdle;
// Incremented before use, so a thread's first token is 1. Messages carry tokens rather than
// pointers, so one that outlives its run just finds nothing in pending.
thread_local WPARAM nextToken = 0;

const char* KindName(ModalKind kind) {
  switch (kind) {
    case ModalKind::Dialog:
      return "dialog";
    case ModalKind::MessageBox:
      return "message box";
    case ModalKind::PopupMenu:
      return "popup menu";
    case ModalKind::CommonDialog:
      return "common dialog";
  }
  return "modal run";
}

}  // namespace

bool ModalResponderSet() { return static_cast<bool>(CurrentResponder()); }

ModalResponder SetModalResponder(ModalResponder responder) {
  std::lock_guard lock(ResponderSlotOf().mutex);
  std::swap(ResponderSlotOf().responder, responder);
  return responder;
}

std::string DescribeModalRequest(const ModalRequest& request) {
  std::string text = KindName(request.kind);
  if (request.kind == ModalKind::Dialog)
    text += request.templateId ? " " + std::to_string(request.templateId) : " \"" + ToUtf8(request.templateName) + "\"";
  if (request.kind == ModalKind::CommonDialog) text += " \"" + ToUtf8(request.templateName) + "\"";
  if (!request.text.empty()) text += " \"" + ToUtf8(request.text) + "\"";
  if (!request.caption.empty()) text += " captioned \"" + ToUtf8(request.caption) + "\"";
  return text;
}

ModalResponse::ModalResponse(ModalRequest request, std::function<void(INT_PTR)> onAnswer)
    : request_(std::move(request)), onAnswer_(std::move(onAnswer)), token_(++nextToken) {
  // The responder is not kept here; Run fetches it again, so one set in the meantime is the one
  // asked.
  if (CurrentResponder()) return;
  if (request_.kind == ModalKind::Dialog && InstalledDisplayHooks()) {
    waitsForUser_ = true;
    return;
  }
  throw std::logic_error("no modal responder is set to answer the " + DescribeModalRequest(request_));
}

void ModalResponse::Post(HWND window) {
  if (waitsForUser_) return;
  request_.window = window;
  pending[token_] = this;
  waitingForIdle.push_back(token_);
}

bool PostIdleModalRequests() {
  if (waitingForIdle.empty()) return false;
  std::vector<WPARAM> tokens;
  // Emptying the list first means a token is posted as a message once; the next idle call answers
  // false unless a new Post came in between.
  tokens.swap(waitingForIdle);
  bool posted = false;
  for (WPARAM token : tokens) {
    if (!pending.count(token)) continue;  // its run ended meanwhile
    PostThreadMessage(GetCurrentThreadId(), RequestMessage(), token, 0);
    posted = true;
  }
  return posted;
}

// A message already in the queue is not taken back, but with its token gone from pending,
// DispatchModalResponse swallows it.
ModalResponse::~ModalResponse() {
  pending.erase(token_);
  std::erase(waitingForIdle, token_);
}

void ModalResponse::Run() {
  auto responder = CurrentResponder();
  if (!responder)
    throw std::logic_error("the modal responder went away before answering the " + DescribeModalRequest(request_));
  // For a dialog an empty answer is allowed: Answered stays false, and the request is not repeated
  // because its token has already left pending.
  answer_ = responder(request_);
  if (!answer_ && request_.kind != ModalKind::Dialog)
    throw std::logic_error("the modal responder gave no answer for the " + DescribeModalRequest(request_));
  // answer_ is set by now, so code in the callback already sees Answered as true.
  if (answer_ && onAnswer_) onAnswer_(*answer_);
}

bool DispatchModalResponse(const MSG& msg) {
  if (msg.hwnd || msg.message != RequestMessage()) return false;
  const auto it = pending.find(msg.wParam);
  if (it == pending.end()) return true;  // its run ended before it came up
  ModalResponse* response = it->second;
  // Removed before Run, since the responder may pump nested loops and this request must not be run
  // twice.
  pending.erase(it);
  response->Run();
  return true;
}

// The installed function captures this object's address, so nested responders must be destroyed in
// reverse order of creation, each putting back the one before it.
ScriptedResponder::ScriptedResponder() {
  previous_ = SetModalResponder([this](const ModalRequest& request) { return Respond(request); });
}

ScriptedResponder::~ScriptedResponder() { SetModalResponder(std::move(previous_)); }

// A negative times never runs out, 0 never matches, and a positive one counts down in Respond.
ScriptedResponder& ScriptedResponder::Add(std::function<bool(const ModalRequest&)> matches,
                                          std::function<ModalAnswer(const ModalRequest&)> answer, int times) {
  std::lock_guard lock(mutex_);
  rules_.push_back(Rule{std::move(matches), std::move(answer), times});
  return *this;
}

ScriptedResponder& ScriptedResponder::OnDialog(UINT templateId, DialogDriver driver, int times) {
  return Add([templateId](const ModalRequest& r) { return r.kind == ModalKind::Dialog && r.templateId == templateId; },
             [driver = std::move(driver)](const ModalRequest& r) { return driver(r.window); }, times);
}

ScriptedResponder& ScriptedResponder::OnDialog(UINT templateId, INT_PTR answer, int times) {
  return OnDialog(templateId, [answer](HWND) { return ModalAnswer(answer); }, times);
}

// The search is case-sensitive and looks at the text only, not the caption.
ScriptedResponder& ScriptedResponder::OnMessageBox(std::u16string textPart, INT_PTR answer, int times) {
  return Add(
      [textPart = std::move(textPart)](const ModalRequest& r) {
        return r.kind == ModalKind::MessageBox && r.text.find(textPart) != std::u16string::npos;
      },
      [answer](const ModalRequest&) { return ModalAnswer(answer); }, times);
}

ScriptedResponder& ScriptedResponder::OnMessageBox(std::u16string textPart, std::function<INT_PTR()> answer,
                                                  int times) {
  return Add(
      [textPart = std::move(textPart)](const ModalRequest& r) {
        return r.kind == ModalKind::MessageBox && r.text.find(textPart) != std::u16string::npos;
      },
      [answer = std::move(answer)](const ModalRequest&) { return ModalAnswer(answer()); }, times);
}

// Any popup menu matches, whatever its items, so a sequence needs limits: OnPopupMenu(10,
// 1).OnPopupMenu(20) answers 10 once and 20 from then on.
ScriptedResponder& ScriptedResponder::OnPopupMenu(UINT command, int times) {
  return Add([](const ModalRequest& r) { return r.kind == ModalKind::PopupMenu; },
             [command](const ModalRequest&) { return ModalAnswer(command); }, times);
}

ScriptedResponder& ScriptedResponder::OnCommonDialog(std::u16string name, INT_PTR answer, int times) {
  return Add(
      [name = std::move(name)](const ModalRequest& r) {
        return r.kind == ModalKind::CommonDialog && r.templateName == name;
      },
      [answer](const ModalRequest&) { return ModalAnswer(answer); }, times);
}

ScriptedResponder& ScriptedResponder::OnCommonDialog(std::u16string name, DialogDriver driver, int times) {
  return Add(
      [name = std::move(name)](const ModalRequest& r) {
        return r.kind == ModalKind::CommonDialog && r.templateName == name;
      },
      [driver = std::move(driver)](const ModalRequest& r) { return driver(r.window); }, times);
}

ScriptedResponder& ScriptedResponder::OnFileDialog(std::u16string name, std::u16string fileNames, int times) {
  return OnCommonDialog(
      std::move(name),
      [fileNames = std::move(fileNames)](HWND dialog) {
        SetDlgItemText(dialog, edt1, fileNames.c_str());
        return ModalAnswer(IDOK);
      },
      times);
}

ScriptedResponder& ScriptedResponder::OnColorDialog(COLORREF color, int times) {
  return OnCommonDialog(
      kColorDialogName,
      [color](HWND dialog) {
        SetDlgItemInt(dialog, COLOR_RED, GetRValue(color), FALSE);
        SetDlgItemInt(dialog, COLOR_GREEN, GetGValue(color), FALSE);
        SetDlgItemInt(dialog, COLOR_BLUE, GetBValue(color), FALSE);
        return ModalAnswer(IDOK);
      },
      times);
}

std::vector<ModalRequest> ScriptedResponder::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

ModalAnswer ScriptedResponder::Respond(const ModalRequest& request) {
  std::function<ModalAnswer(const ModalRequest&)> answer;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the rules are tried, so an unmatched request still shows up in Requests.
    requests_.push_back(request);
    for (auto& rule : rules_) {
      // Matchers run under the lock, so they must not call Requests or add rules. A spent rule is
      // passed over, which lets a later rule for the same request take its turn.
      if (rule.timesLeft == 0 || !rule.matches(request)) continue;
      if (rule.timesLeft > 0) --rule.timesLeft;
      // Copied, because the answer runs unlocked and may add rules, which can move the stored
      // ones.
      answer = rule.answer;
      break;
    }
  }
  if (!answer) throw std::logic_error("no scripted answer for the " + DescribeModalRequest(request));
  // Outside the lock: a driver may open further modal runs.
  return answer(request);
}

}  // namespace win32
