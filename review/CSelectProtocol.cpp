#include "review/CSelectProtocol.h"

#include "dialogs/DialogParts.h"

CSelectProtocol::CSelectProtocol(CWnd* parent, int, int) : CDialog(IDD, parent) {
  static const bool registered = (RegisterOkCancelTemplate(IDD, 200, 40), true);
  (void)registered;
}
