#include "dialogs/CPhysChannelConfig.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"
#include "dialogs/DialogParts.h"

namespace {

constexpr int kTextCaption = 576;
constexpr int kTextCancel = 1003;

}  // namespace

CPhysChannelConfig::CPhysChannelConfig(CWnd* pParent) : CDialog(IDD, pParent) {
  static const bool registered = (RegisterOkCancelTemplate(IDD, 200, 40), true);
  (void)registered;
  ClearReplacedInputs();
}

BOOL CPhysChannelConfig::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextCaption));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextCancel));
  return TRUE;
}
