// Answers for modal runs without a display.
//
// A modal run (a dialog box, a message box, a popup menu, a common dialog)
// is a real message loop: it pumps the thread's queue, runs sends from other
// threads, fires timers and runs the message filters. What a user would do
// comes from the modal responder: once the loop has taken everything that
// was waiting and goes idle, it gets a request to the responder, which may
// drive the dialog (set texts, click buttons: the dialog's own code runs as
// it would for a user) and answers. With no responder set, a modal run
// throws std::logic_error naming what it would have shown, so a test that
// meets an unexpected box fails at once and says why.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "win32/UserConstants.h"

namespace win32 {

enum class ModalKind { Dialog, MessageBox, PopupMenu, CommonDialog };

struct ModalRequest {
  ModalKind kind = ModalKind::Dialog;
  // The dialog for Dialog; the owner for the other kinds.
  HWND window = nullptr;
  // Dialog: the template's number (0 for a named or in-memory template).
  UINT templateId = 0;
  // Dialog: a named template; CommonDialog: which dialog ("Open", "Save As",
  // "Browse For Folder", ...).
  std::u16string templateName;
  // MessageBox: text and caption; CommonDialog: its title.
  std::u16string text;
  std::u16string caption;
  // MessageBox: the MB_ flags; PopupMenu: the TPM_ flags.
  UINT type = 0;
  HMENU menu = nullptr;
  // PopupMenu: where it opens, in screen coordinates.
  POINT point{};
};

// What the user did: the dialog's result, the message box button (IDOK,
// IDYES, ...), the popup menu command (0 for none), or for a common dialog
// IDOK/IDCANCEL. Nothing leaves a dialog running (the responder ended it
// itself through its buttons, or a message will end it); for the other
// kinds nothing is an error.
using ModalAnswer = std::optional<INT_PTR>;
using ModalResponder = std::function<ModalAnswer(const ModalRequest&)>;

// Sets the responder of the process (every thread's modal runs ask it);
// answers the one it replaces. An empty function removes it.
ModalResponder SetModalResponder(ModalResponder responder);

// Whether a responder is set.
bool ModalResponderSet();

// A description of a request for messages: kind, template or text.
std::string DescribeModalRequest(const ModalRequest& request);

// The request of one modal run. It is made before the run shows anything
// (so a missing responder fails before any window exists), posted to the
// calling thread's queue once the run is ready, and withdrawn when it goes
// away unanswered.
class ModalResponse {
 public:
  // Throws std::logic_error when no responder is set. `onAnswer` runs with
  // the answer inside the loop (a dialog ends itself there).
  ModalResponse(ModalRequest request, std::function<void(INT_PTR)> onAnswer = {});
  // Queues the request for the thread's next idle moment (when a
  // GetMessage finds nothing waiting: after what was already posted, the
  // paints and the due timers); `window` is the dialog for a Dialog request,
  // the owner for the others.
  void Post(HWND window);
  ~ModalResponse();
  ModalResponse(const ModalResponse&) = delete;
  ModalResponse& operator=(const ModalResponse&) = delete;

  bool Answered() const { return answer_.has_value(); }
  INT_PTR Answer() const { return answer_.value_or(0); }

 private:
  friend bool DispatchModalResponse(const MSG& msg);
  void Run();

  ModalRequest request_;
  std::function<void(INT_PTR)> onAnswer_;
  ModalAnswer answer_;
  WPARAM token_;
  // No responder, but a display: the user ends the run.
  bool waitsForUser_ = false;
};

// Runs the responder when `msg` is a modal request; DispatchMessage and the
// modal loops call it. Answers whether it was one.
bool DispatchModalResponse(const MSG& msg);

// The calling thread is idle: its queued requests are posted. Answers
// whether there were any. GetMessage and WaitMessage call it.
bool PostIdleModalRequests();

// A responder for tests: answers from rules, in the order they were added,
// and records every request. A request no rule matches throws
// std::logic_error. It installs itself and puts back the previous responder
// when it goes.
class ScriptedResponder {
 public:
  using DialogDriver = std::function<ModalAnswer(HWND dialog)>;

  ScriptedResponder();
  ~ScriptedResponder();
  ScriptedResponder(const ScriptedResponder&) = delete;
  ScriptedResponder& operator=(const ScriptedResponder&) = delete;

  // Every rule answers any number of times unless `times` limits it.
  ScriptedResponder& OnDialog(UINT templateId, DialogDriver driver, int times = -1);
  ScriptedResponder& OnDialog(UINT templateId, INT_PTR answer, int times = -1);
  // A message box whose text contains `textPart`.
  ScriptedResponder& OnMessageBox(std::u16string textPart, INT_PTR answer, int times = -1);
  // The same, answered by a function that may also act on the program (say,
  // close the window that showed the box once the box is answered).
  ScriptedResponder& OnMessageBox(std::u16string textPart, std::function<INT_PTR()> answer, int times = -1);
  ScriptedResponder& OnPopupMenu(UINT command, int times = -1);
  ScriptedResponder& OnCommonDialog(std::u16string name, INT_PTR answer, int times = -1);
  // A common dialog driven through its window (see DialogCommon.h).
  ScriptedResponder& OnCommonDialog(std::u16string name, DialogDriver driver, int times = -1);
  // A file dialog ("Open" or "Save As"): types `fileNames` into its file
  // name field (a path, a name in its folder, or several quoted names) and
  // presses OK.
  ScriptedResponder& OnFileDialog(std::u16string name, std::u16string fileNames, int times = -1);
  // The colour dialog: sets the colour and presses OK.
  ScriptedResponder& OnColorDialog(COLORREF color, int times = -1);

  std::vector<ModalRequest> Requests() const;

 private:
  struct Rule {
    std::function<bool(const ModalRequest&)> matches;
    std::function<ModalAnswer(const ModalRequest&)> answer;
    int timesLeft;
  };
  ScriptedResponder& Add(std::function<bool(const ModalRequest&)> matches,
                         std::function<ModalAnswer(const ModalRequest&)> answer, int times);
  ModalAnswer Respond(const ModalRequest& request);

  mutable std::mutex mutex_;
  std::vector<Rule> rules_;
  std::vector<ModalRequest> requests_;
  ModalResponder previous_;
};

}  // namespace win32
