// Building dialogs from templates, and running them modally.
#include "win32/Dialog.h"
#include "win32/DialogState.h"
#include "win32/DisplayHooks.h"
#include "win32/Message.h"
#include "win32/PaintHooks.h"
#include "win32/Path.h"
#include "win32/Responder.h"
#include "win32/UserMenu.h"
#include "win32/UserModal.h"
#include "win32/UserMonitors.h"
#include "win32/WinError.h"
#include "win32/Window.h"
#include "win32/WindowObject.h"

namespace win32 {
namespace {

// Where a dialog window goes: a child dialog at its place in the parent's
// client area; a popup relative to its owner's client area (the screen
// with DS_ABSALIGN or without owner), or centred with DS_CENTER: over its
// owner, or in the work area when it has none.
POINT DialogPosition(const DialogTemplate& dialogTemplate, HWND parent, POINT offset, SIZE size) {
  if (dialogTemplate.style & WS_CHILD) return offset;
  if (dialogTemplate.style & DS_CENTER) {
    RECT area{};
    if (parent) GetWindowRect(GetAncestor(parent, GA_ROOT), &area);
    else SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    // Half of the space left over goes before the dialog: over an owner from 100 to 900, a dialog
    // 300 wide starts at 100 + (800 - 300) / 2 = 350.
    return POINT{area.left + (area.right - area.left - size.cx) / 2, area.top + (area.bottom - area.top - size.cy) / 2};
  }
  if (parent && !(dialogTemplate.style & DS_ABSALIGN)) ClientToScreen(parent, &offset);
  return offset;
}

// A template with DS_SETFONT gives the dialog its font, which the dialog
// procedure hears of first (WM_SETFONT) and every control gets as it is
// made. Without the drawing layer there is no font to make.
void SetTemplateFont(HWND dialog, const DialogTemplate& dialogTemplate, DialogState& state) {
  const PaintHooks* hooks = InstalledPaintHooks();
  if (!(dialogTemplate.style & DS_SETFONT) || !hooks || !hooks->createDialogFont) return;
  state.templateFont = hooks->createDialogFont(dialogTemplate.fontName, dialogTemplate.pointSize);
  state.font = state.templateFont;
  if (state.font) SendMessage(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
}

bool CreateControls(HWND dialog, const DialogTemplate& dialogTemplate, HINSTANCE instance, DialogState& state) {
  for (const auto& item : dialogTemplate.items) {
    // Both corners are converted and the size is taken from their difference, so a control that
    // ends where the next one begins still meets it after rounding.
    const RECT units{item.x, item.y, item.x + item.cx, item.y + item.cy};
    const RECT pixels = DialogUnitsToPixels(units, state.baseUnits);
    HWND control = CreateWindowEx(item.exStyle | WS_EX_NOPARENTNOTIFY, item.className.c_str(), item.text.c_str(),
                                  item.style | WS_CHILD, pixels.left, pixels.top, pixels.right - pixels.left,
                                  pixels.bottom - pixels.top, dialog,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance, nullptr);
    // DS_NOFAILCREATE lets the dialog open without the controls that could not be made; otherwise
    // the first failure gives up the whole dialog.
    if (!control && !(dialogTemplate.style & DS_NOFAILCREATE)) return false;
    if (control && state.font) SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(state.font), FALSE);
    // The default button is remembered for DM_GETDEFID, which decides what Enter presses. If
    // several items have the style, the last one wins.
    if (control && EqualNoCase(item.className, u"Button") && (item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      state.defaultId = item.id;
  }
  return true;
}

// Undoes a modal run whatever ends it: the owner is enabled again and the
// dialog destroyed.
class ModalDialogGuard {
 public:
  explicit ModalDialogGuard(HWND owner) : owner_(owner) {
    // An owner that was disabled before is left alone, here and in the destructor. With two modal
    // dialogs over one owner, closing the inner one must not enable the owner under the outer one.
    if (owner_ && IsWindowEnabled(owner_)) {
      EnableWindow(owner_, FALSE);
      reenable_ = true;
    }
  }
  ~ModalDialogGuard() {
    // The owner is enabled before the dialog goes. Were it still disabled when the dialog is
    // destroyed, Windows would activate some other window instead.
    if (reenable_) EnableWindow(owner_, TRUE);
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
  }
  ModalDialogGuard(const ModalDialogGuard&) = delete;
  ModalDialogGuard& operator=(const ModalDialogGuard&) = delete;

  HWND dialog = nullptr;

 private:
  HWND owner_;
  bool reenable_ = false;
};

INT_PTR RunDialogBox(const DialogTemplate& dialogTemplate, ModalRequest request, HINSTANCE instance, HWND parent,
                     DLGPROC proc, LPARAM param) {
  HWND dialog = nullptr;
  // The response is made before the window exists, so the callback holds `dialog` by reference and
  // sees the handle assigned below.
  ModalResponse response(std::move(request), [&dialog](INT_PTR result) { EndDialog(dialog, result); });
  // The top-level window is disabled, since `parent` may be a child of it. This comes before
  // creation, so the owner is already disabled while WM_INITDIALOG runs.
  ModalDialogGuard guard(parent ? GetAncestor(parent, GA_ROOT) : nullptr);
  dialog = guard.dialog = CreateDialogFromTemplate(dialogTemplate, instance, parent, proc, param);
  if (!dialog) return -1;
  // Holding the state here keeps it readable after the window is destroyed; the loop test and the
  // returned result depend on that.
  auto state = DialogStateOf(dialog);
  // A dialog that showed itself while it started (maximised, say) keeps the
  // state it chose.
  if (!state->ended && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  response.Post(dialog);
  // Ends on EndDialog, which may already have run during WM_INITDIALOG, or when something destroys
  // the window directly.
  RunModalLoop(MSGF_DIALOGBOX, dialog, [&] { return state->ended || !IsWindow(dialog); });
  return state->result;
}

}  // namespace

// Deletes just the font made from the template. `font` may since have been replaced through
// WM_SETFONT, and such a font belongs to whoever sent it.
DialogState::~DialogState() {
  const PaintHooks* hooks = InstalledPaintHooks();
  if (templateFont && hooks && hooks->deleteFont) hooks->deleteFont(templateFont);
}

// Null for an unknown handle, for a window that is no dialog, and for a dialog whose creation has
// not yet attached its state. The shared pointer stays valid after the lock is released, even if
// the window goes.
std::shared_ptr<DialogState> DialogStateOf(HWND hwnd) {
  std::lock_guard lock(UserLock());
  auto window = LookupWindow(hwnd);
  return window ? window->dialog : nullptr;
}

UINT DialogTemplateNumber(HWND dialog) {
  auto state = DialogStateOf(dialog);
  return state ? state->templateNumber : 0;
}

// The order of steps matters. Messages sent during CreateWindowEx find no state yet and get
// default handling; then the state, the dialog procedure, the font and the controls follow, and
// WM_INITDIALOG comes last, when the procedure can reach all its controls. Null is returned also
// when the procedure destroyed the dialog while starting.
HWND CreateDialogFromTemplate(const DialogTemplate& dialogTemplate, HINSTANCE instance, HWND parent, DLGPROC proc,
                              LPARAM param) {
  auto state = std::make_shared<DialogState>();
  state->baseUnits = DialogBaseUnitsOf(dialogTemplate.pointSize);
  state->templateNumber = dialogTemplate.number;
  const RECT client = DialogUnitsToPixels(RECT{0, 0, dialogTemplate.cx, dialogTemplate.cy}, state->baseUnits);
  const DWORD exStyle = dialogTemplate.exStyle | WS_EX_CONTROLPARENT |
                        ((dialogTemplate.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0);
  const HMENU menu = dialogTemplate.menu ? LoadMenu(instance, MAKEINTRESOURCE(dialogTemplate.menu)) : nullptr;
  RECT frame = client;
  // The template gives the size of the client area, and this adds borders, caption and menu bar
  // around it. The edges move outward, so 0 to 300 with a border of 3 becomes -3 to 303, and the
  // size must be taken as the difference, 306.
  AdjustWindowRectEx(&frame, dialogTemplate.style, menu ? TRUE : FALSE, exStyle);
  const SIZE size{frame.right - frame.left, frame.bottom - frame.top};
  const RECT offset = DialogUnitsToPixels(RECT{dialogTemplate.x, dialogTemplate.y, 0, 0}, state->baseUnits);
  const POINT at = DialogPosition(dialogTemplate, parent, POINT{offset.left, offset.top}, size);

  // WS_VISIBLE is held back so that the dialog does not appear before its controls exist. The
  // callers show it once it is complete.
  HWND dialog = CreateWindowEx(exStyle, u"#32770", dialogTemplate.caption.c_str(), dialogTemplate.style & ~WS_VISIBLE,
                               at.x, at.y, size.cx, size.cy, parent, menu, instance, nullptr);
  if (!dialog) {
    // A window owns its menu and frees it when destroyed, but here no window was made to take it
    // over.
    if (menu) DestroyMenu(menu);
    return nullptr;
  }
  {
    // The lock covers just the attaching of the state and is released before messages are sent to
    // the dialog.
    std::lock_guard lock(UserLock());
    LookupWindow(dialog)->dialog = state;
  }
  SetWindowLongPtr(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
  SetTemplateFont(dialog, dialogTemplate, *state);
  if (!CreateControls(dialog, dialogTemplate, instance, *state)) {
    DestroyWindow(dialog);
    return nullptr;
  }
  HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
  // TRUE from WM_INITDIALOG asks for the focus on the first tab stop. The procedure may have
  // destroyed that control meanwhile, hence the second look at it.
  if (SendMessage(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && first && IsWindow(first))
    SetDialogFocus(first);
  return IsWindow(dialog) ? dialog : nullptr;
}

}  // namespace win32

HWND CreateDialogIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param) {
  if (!dialogTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND dialog = win32::CreateDialogFromTemplate(*dialogTemplate, instance, parent, proc, param);
  // Makes up for the WS_VISIBLE that was left out at creation, unless the procedure has shown the
  // dialog itself.
  if (dialog && (dialogTemplate->style & WS_VISIBLE) && !IsWindowVisible(dialog)) ShowWindow(dialog, SW_SHOWNORMAL);
  return dialog;
}

HWND CreateDialogParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  auto dialogTemplate = win32::FindDialogTemplate(templateName);
  if (!dialogTemplate) return nullptr;
  return CreateDialogIndirectParam(instance, dialogTemplate.get(), parent, proc, param);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE instance, LPCDLGTEMPLATE dialogTemplate, HWND parent, DLGPROC proc,
                               LPARAM param) {
  if (!dialogTemplate) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  win32::ModalRequest request;
  request.caption = dialogTemplate->caption;
  return win32::RunDialogBox(*dialogTemplate, std::move(request), instance, parent, proc, param);
}

INT_PTR DialogBoxParam(HINSTANCE instance, LPCTSTR templateName, HWND parent, DLGPROC proc, LPARAM param) {
  auto dialogTemplate = win32::FindDialogTemplate(templateName);
  if (!dialogTemplate) return -1;
  win32::ModalRequest request;
  request.caption = dialogTemplate->caption;
  // A small integer may stand in place of the name pointer: MAKEINTRESOURCE(101) gives templateId
  // 101. Such a value must not be read as a string.
  if (IS_INTRESOURCE(templateName))
    request.templateId = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(templateName));
  else
    request.templateName = templateName;
  return win32::RunDialogBox(*dialogTemplate, std::move(request), instance, parent, proc, param);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto state = win32::DialogStateOf(dialog);
  if (!state) return FALSE;
  // The dialog is just marked here. Its window lives on until the modal loop sees the mark and the
  // guard destroys it, so a procedure can still use its controls after this call. A second call
  // before then replaces the result.
  state->ended = true;
  state->result = result;
  // Wakes the modal loop even when this ran inside a send from another
  // thread, which GetMessage serves without returning.
  PostMessage(dialog, WM_NULL, 0, 0);
  return TRUE;
}
