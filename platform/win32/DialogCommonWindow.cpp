/*
 * Runs a common dialog in one of two ways and hands its button back to the caller. Without display
 * hooks, or when a responder is set, a CommonDialogWindow stays hidden and Run waits until the
 * responder has answered for it. Otherwise ChooseOnDisplay passes the choice to the host and waits
 * for its callback. Both ways disable the owner and wait in RunModalLoop; CommonDialogsOnDisplay
 * tells the caller which one to take. The error code kept beside them is read through
 * CommDlgExtendedError.
 */
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "win32/DialogCommon.h"
#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/Thread.h"
#include "win32/PlainWindowClass.h"
#include "win32/Responder.h"
#include "win32/UserModal.h"
#include "win32/UserModalWindows.h"
#include "win32/Window.h"

namespace win32 {
namespace {

// Kept per thread, so a dialog on one thread does not overwrite the code another thread is about
// to read.
thread_local DWORD lastError = 0;

const char16_t* ClassName() {
  static const char16_t* const name = RegisterPlainWindowClass(u"AurelonCommonDialog", DefWindowProc);
  return name;
}

}  // namespace

void SetCommonDialogError(DWORD error) { lastError = error; }

CommonDialogWindow::CommonDialogWindow(HWND owner, std::u16string title)
    : owner_(owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr), title_(std::move(title)) {
  hwnd_ = CreateWindowEx(WS_EX_DLGMODALFRAME, ClassName(), title_.c_str(), WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, 0,
                         420, 300, owner_, nullptr, nullptr, nullptr);
}

CommonDialogWindow::~CommonDialogWindow() {
  if (IsWindow(hwnd_)) DestroyWindow(hwnd_);
}

HWND CommonDialogWindow::AddControl(int id, LPCTSTR className, const std::u16string& text, DWORD style) {
  return CreateWindowEx(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 0, 0, 200, 20, hwnd_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

std::u16string CommonDialogWindow::Text(int id) const {
  HWND control = GetDlgItem(hwnd_, id);
  const int length = GetWindowTextLength(control);
  // GetWindowText writes a terminating null, so a text of 5 characters needs room for 6; the
  // resize below cuts the null off again.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowText(control, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  return text;
}

INT_PTR CommonDialogWindow::Run(const std::u16string& name) {
  ModalRequest request;
  request.kind = ModalKind::CommonDialog;
  request.templateName = name;
  request.text = title_;
  ModalResponse response(request);
  DisabledOwner disabled(owner_);
  response.Post(hwnd_);
  // A wait that ended without an answer gives 0, which is neither IDOK nor IDCANCEL, so callers
  // must test for IDOK.
  if (!RunModalLoop(MSGF_DIALOGBOX, nullptr, [&] { return response.Answered(); })) return 0;
  const INT_PTR answer = response.Answer();
  if (answer != IDOK && answer != IDCANCEL)
    throw std::logic_error("the " + DescribeModalRequest(request) + " has no button " + std::to_string(answer));
  return answer;
}

bool CommonDialogsOnDisplay() {
  const DisplayHooks* hooks = InstalledDisplayHooks();
  return hooks && hooks->commonDialog && !ModalResponderSet();
}

INT_PTR ChooseOnDisplay(CommonDialogChoice& choice) {
  // The host answers on its own thread, maybe after this wait was given up.
  struct Answer {
    std::mutex mutex;
    std::optional<std::pair<INT_PTR, CommonDialogChoice>> given;
  };
  // Shared by this frame and the callback, so a late answer still writes into live memory.
  auto answer = std::make_shared<Answer>();
  const DWORD thread = GetCurrentThreadId();
  // The chooser shows over the window the user sees, also when its owner
  // is not on the screen yet.
  const HWND owner = ShownOwnerOf(choice.owner);
  choice.owner = owner;
  DisabledOwner disabled(owner);
  InstalledDisplayHooks()->commonDialog(choice, [answer, thread](INT_PTR button, const CommonDialogChoice& chosen) {
    {
      std::lock_guard lock(answer->mutex);
      answer->given.emplace(button, chosen);
    }
    // The message carries nothing; it wakes the waiting thread so that the loop tests `answered`
    // again.
    PostThreadMessage(thread, WM_NULL, 0, 0);
  });
  const auto answered = [&] {
    std::lock_guard lock(answer->mutex);
    return answer->given.has_value();
  };
  if (!RunModalLoop(MSGF_DIALOGBOX, nullptr, answered)) return IDCANCEL;
  std::lock_guard lock(answer->mutex);
  // On any button but OK the host's choice is dropped and the caller's paths and type stay as they
  // were.
  if (answer->given->first != IDOK) return IDCANCEL;
  choice = answer->given->second;
  return IDOK;
}

}  // namespace win32

DWORD CommDlgExtendedError() { return win32::lastError; }
