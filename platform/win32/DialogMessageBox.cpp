// Message boxes: a modal run that asks the responder for the button.
#include <algorithm>
#include <stdexcept>
#include <vector>

#include "win32/Dialog.h"
#include "win32/DisplayHooks.h"
#include "win32/MessageQueue.h"
#include "win32/Responder.h"
#include "win32/Thread.h"
#include "win32/UserModal.h"
#include "win32/Window.h"

namespace win32 {
namespace {

std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      return {IDOK};
  }
}

}  // namespace
}  // namespace win32

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  using namespace win32;
  // A worker's box for a window of the user-interface thread is asked there,
  // in the loop the user is in, and the worker waits for the answer.
  if (owner && IsWindow(owner) && GetWindowThreadProcessId(owner, nullptr) != GetCurrentThreadId()) {
    int answer = 0;
    if (!CallOnWindowThread(owner, [&] { answer = MessageBox(owner, text, caption, type); })) return 0;
    return answer;
  }
  ModalRequest request;
  request.kind = ModalKind::MessageBox;
  request.text = text ? text : u"";
  request.caption = caption ? caption : u"Error";
  request.type = type;
  const DisplayHooks* display = InstalledDisplayHooks();
  if (display && !ModalResponderSet()) return display->messageBox(owner, request.text.c_str(), request.caption.c_str(), type);
  ModalResponse response(request);
  HWND root = owner && IsWindow(owner) ? GetAncestor(owner, GA_ROOT) : nullptr;
  DisabledOwner disabled(root);
  response.Post(root);
  if (!RunModalLoop(MSGF_MESSAGEBOX, nullptr, [&] { return response.Answered(); })) return 0;
  const auto buttons = ButtonsOf(type);
  const int answer = static_cast<int>(response.Answer());
  if (std::find(buttons.begin(), buttons.end(), answer) == buttons.end())
    throw std::logic_error("answer " + std::to_string(answer) + " is not a button of the " +
                           DescribeModalRequest(request));
  return answer;
}

BOOL MessageBeep(UINT) { return TRUE; }
