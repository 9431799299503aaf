#include "dialogs/CPhysChannelConfig.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TextNumbers.h"
#include "dialogs/DialogParts.h"

namespace {

constexpr int kTextPhysChannelCaption = 576;

}  // namespace

CPhysChannelConfig::CPhysChannelConfig(CWnd* pParent) : CDialog(IDD, pParent) {
  static const bool registered = (RegisterOkCancelTemplate(IDD, 200, 40), true);
  (void)registered;
  ClearReplacedInputs();
}

BOOL CPhysChannelConfig::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextPhysChannelCaption));
  SetDlgItemText(IDCANCEL, LoadLangString(kTextCancel));
  return TRUE;
}
