// The system window classes, and what their procedures share.
#include "win32/CtlInternal.h"
#include "win32/Dialog.h"
#include "win32/UserControl.h"
#include "win32/UserCursor.h"
#include "win32/WindowClass.h"

namespace win32 {

void RegisterSystemClasses() {
  RegisterSystemClass(u"#32770", DefDlgProc, DLGWINDOWEXTRA, CS_SAVEBITS | CS_DBLCLKS);
  // The extra window bytes of these three controls have room for one pointer.
  RegisterSystemClass(u"Button", ButtonWindowProc, sizeof(void*), CS_DBLCLKS | CS_PARENTDC);
  RegisterSystemClass(u"Edit", EditWindowProc, sizeof(void*), CS_DBLCLKS | CS_PARENTDC, LoadCursor(nullptr, IDC_IBEAM));
  RegisterSystemClass(u"Static", StaticWindowProc, sizeof(void*), CS_PARENTDC);
  RegisterControlClasses();
}

void NotifyParentOfCommand(HWND control, WORD code) {
  // The id goes in the low word and the code in the high one: id 5 with code 1 gives 0x00010005.
  // Being sent, not posted, the command is handled before this returns.
  SendMessage(GetParent(control), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
              reinterpret_cast<LPARAM>(control));
}

std::optional<LRESULT> ControlFont::Handle(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // With no font set this is a result holding 0, which still tells the caller that the message was
  // handled.
  if (message == WM_GETFONT) return reinterpret_cast<LRESULT>(font);
  if (message != WM_SETFONT) return std::nullopt;
  font = reinterpret_cast<HFONT>(wParam);
  // The low word of lParam asks for a redraw.
  if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
  return 0;
}

}  // namespace win32
