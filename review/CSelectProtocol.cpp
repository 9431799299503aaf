#include "review/CSelectProtocol.h"

#include "win32/DialogTemplate.h"

namespace {

void RegisterTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.cx = 200;
  dialog.cy = 40;
  dialog.items = {
      DialogItemTemplate{IDOK, u"Button", u"OK", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 81, 14, 54, 15},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 139, 14, 54, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectProtocol::IDD), std::move(dialog));
}

}  // namespace

CSelectProtocol::CSelectProtocol(CWnd* parent, int, int) : CDialog(IDD, parent) {
  static const bool registered = (RegisterTemplate(), true);
  (void)registered;
}
