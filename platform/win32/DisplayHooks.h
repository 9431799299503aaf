// Where a display host plugs into the window system.
//
// Windows live and paint headless; a display host (platform/display), when
// one runs, shows the top-level ones on a screen. It learns what changed
// through this table, and feeds the user's mouse and keyboard back as
// device input: raw events posted to the queue of the window's thread and
// turned into messages there (hit testing, WM_SETCURSOR, capture, double
// clicks, the focus), when the thread looks for its next message, after
// its posted messages and before its paints, as Windows orders them.
//
// The hooks are called on the thread that made the change, never with the
// user lock held; they must not send messages.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "win32/UserConstants.h"

namespace win32 {

struct CommonDialogChoice;

struct DisplayHooks {
  // A top-level window was shown, hidden, moved, sized, reordered,
  // activated or retitled, or its frame changed; or a child window was
  // shown, hidden, moved or sized.
  void (*windowChanged)(HWND top);
  // A window is being destroyed (its handle still opens it).
  void (*windowDestroyed)(HWND hwnd);
  // A window finished painting part of itself (client coordinates).
  void (*painted)(HWND hwnd, const RECT& area);
  // A message box with no modal responder to answer it: shown to the
  // user, whose button it answers (called on the asking thread, which it
  // runs modally meanwhile).
  int (*messageBox)(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);
  // The cursor shape or its visibility changed (ShownCursorShape).
  void (*cursorChanged)();

  // The display's shared clipboard. These are called with the clipboard's
  // lock held and must not use the clipboard.
  // The process put this data on its clipboard (the handles stay the
  // clipboard's): offer copies of it to other programs.
  void (*clipboardChanged)(const std::map<UINT, HANDLE>& data);
  // Another program holds the shared clipboard (the process's own data is
  // no longer what it shows).
  bool (*clipboardElsewhere)();
  // Whether the other program offers a format the process could read.
  BOOL (*clipboardOffers)(UINT format);
  // The other program's data in a format: a new global memory block (a new
  // GDI bitmap for CF_BITMAP) for the clipboard to keep, or null.
  HANDLE (*clipboardFetch)(UINT format);

  // A popup menu with no modal responder to pick from it: shown to the
  // user at `at` (screen coordinates, TPM_ alignment in `flags`, kept off
  // `exclude` when it is given) until an item is picked or the menu is
  // cancelled; answers the picked item's command, 0 for none (called on the
  // tracking thread, which it runs modally meanwhile).
  UINT (*popupMenu)(HMENU menu, UINT flags, POINT at, HWND owner, const RECT* exclude);
  // The menu bar of `owner` opened for the user at the item under `at`
  // (screen coordinates; null: from the keyboard, at the item at position
  // `item`): the item's drop-down shown under it, the user free to move
  // along the bar; answers the picked item's command, 0 for none (as
  // popupMenu).
  UINT (*menuBar)(HWND owner, HMENU bar, const POINT* at, int item);

  // Where the real pointer is on the screen; false when the display cannot
  // tell (the window system then answers its tracked position).
  bool (*pointerPosition)(POINT* screen);
  // A common dialog with no modal responder to answer it: shown to the
  // user, without waiting; `answered` gets IDOK or IDCANCEL and the choice
  // as the user left it, on the host's thread.
  void (*commonDialog)(const CommonDialogChoice& asked,
                       std::function<void(INT_PTR answer, const CommonDialogChoice& chosen)> answered);
  // A native window of the display at a child window's place, moved, cut
  // and hidden with the child, for a library that draws into the window it
  // is given (OpenGL, a video player); 0 while the child's top-level window
  // is not on the screen. Each call gives the child a new one.
  unsigned long (*nativeSlotWindow)(HWND child);

  // The process opens (true) or closes (false) its clipboard: the display's
  // clipboard is open in one program at a time, as on Windows, so opening
  // answers false while another program of the suite on the display has it
  // open. Called with the clipboard's lock held. Null: no other program.
  bool (*clipboardHold)(bool open);

  // An icon of the notification area was added, changed or removed
  // (FindNotifyIcon of win32/ShellNotifyIcon.h tells which): the host shows
  // it as it is now. Null: the host shows no such icons.
  void (*notifyIconChanged)(HWND hwnd, UINT id);
};

// Installs the table (kept by address), or removes it with null.
void InstallDisplayHooks(const DisplayHooks* hooks);
const DisplayHooks* InstalledDisplayHooks();

// Calls one hook of the installed table, if any.
void NotifyWindowChanged(HWND hwnd);
void NotifyWindowDestroyed(HWND hwnd);
void NotifyPainted(HWND hwnd, const RECT& area);
void NotifyCursorChanged();

enum class DeviceEvent {
  MouseMove,
  ButtonDown,
  ButtonUp,
  Wheel,
  KeyDown,
  KeyUp,
  // The window manager's close button or keyboard shortcut.
  Close,
  // The display gave the window the keyboard focus.
  Activate,
  // The user minimised the window, or brought a minimised one back
  // (through the window manager).
  Minimize,
  Restore,
  // Another program dropped a list of files or a text on the window.
  Drop,
  // No input: a mark behind the input posted before it, for one who must
  // know that input handled (a walk of the program by X input, whose next
  // step needs what the last one did). The thread takes it once it has
  // taken and dispatched every input and posted message before it; should
  // the window be destroyed first, the mark is answered then.
  Reached,
};

// One event of the mouse or the keyboard, as the device reported it.
struct DeviceInput {
  DeviceEvent event = DeviceEvent::MouseMove;
  // The top-level window the event arrived at.
  HWND top = nullptr;
  DWORD time = 0;
  // Mouse: where, in screen coordinates, and which button (1 left, 2
  // middle, 3 right) for ButtonDown and ButtonUp.
  POINT screen{};
  int button = 0;
  // Mouse: the MK_ flags held before this event; Wheel: the turn in
  // turn, WHEEL_DELTA a notch (positive away from the user).
  UINT keys = 0;
  int wheelDelta = 0;
  // Keyboard: the virtual key, the scan code, an extended key, Alt held.
  WORD virtualKey = 0;
  WORD scanCode = 0;
  bool extended = false;
  bool alt = false;
  // KeyDown: the text the input method typed with this key (empty for
  // keys that type nothing, and for dead keys); Drop: the text dropped.
  std::u16string text;
  // Drop: the files, by their paths, dropped at `screen`.
  std::vector<std::u16string> files;
  // Reached: called on the window's thread when it takes the mark.
  std::function<void()> reached;
};

// The resource number of the template a dialog was made from; 0 for a
// window that is no such dialog (the display names the window's role by it).
UINT DialogTemplateNumber(HWND dialog);

// The icon a window was given (WM_SETICON), the big one first; null for
// none.
HICON WindowIcon(HWND hwnd);

// Posts device input to the queue of the thread that owns `input.top`;
// false when the window is gone.
bool PostDeviceInput(DeviceInput input);

}  // namespace win32
