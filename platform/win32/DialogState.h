// What the dialog manager keeps for a dialog window (internal to the user
// half).
#pragma once

#include <memory>

#include "win32/DialogTemplate.h"

namespace win32 {

struct DialogState {
  SIZE baseUnits{};
  // The number of the template it was made from (0 for none).
  WORD templateNumber = 0;
  // For the modal loop: EndDialog was called, with this result.
  bool ended = false;
  INT_PTR result = 0;
  // The default push button (DM_SETDEFID); IDOK until set.
  int defaultId = IDOK;
  // The control that had the focus when the dialog was last deactivated.
  HWND savedFocus = nullptr;
  // The dialog's font (WM_GETFONT); the template's font is made with the
  // dialog and deleted with it.
  HFONT font = nullptr;
  HFONT templateFont = nullptr;

  DialogState() = default;
  ~DialogState();
  DialogState(const DialogState&) = delete;
  DialogState& operator=(const DialogState&) = delete;
};

// The dialog state of a window, or null when it is not a dialog.
std::shared_ptr<DialogState> DialogStateOf(HWND hwnd);

// Builds a dialog window from a template: the window, its controls, then
// WM_INITDIALOG. Null on failure.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND parent, DLGPROC proc,
                              LPARAM param);

// Gives a control the focus as the dialog manager does: an edit control
// gets all its text selected.
void SetDialogFocus(HWND control);

}  // namespace win32
