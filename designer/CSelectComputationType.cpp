#include "designer/CSelectComputationType.h"

#include <utility>

#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "dialogs/DialogItems.h"
#include "win32/DialogTemplate.h"

namespace {

using T = CSelectComputationType;

// The radio buttons and their texts in the order of the types.
constexpr std::pair<int, int> kTypeButtons[T::kTypeCount] = {
    {T::kFilter, 667}, {T::kLocalConstant, 668}, {T::kBands, 876}, {T::kLimits, 141}, {T::kGeneralConstant, 6275}};

void RegisterComputationTypeTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 190;
  dialog.cy = 112;
  const TemplateItems add{dialog};
  add(T::kGroup, u"Button", kGroupBox, 7, 7, 176, 74);
  for (int type = 0; type < T::kTypeCount; ++type)
    add(kTypeButtons[type].first, u"Button", type == 0 ? kFirstRadio : kRadio, 14, 19 + 12 * type, 162, 10);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 72, 90, 54, 14);
  add(IDCANCEL, u"Button", kButton, 129, 90, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(T::IDD), std::move(dialog));
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectComputationType, CDialog)
  ON_MESSAGE(WM_HELP, &CSelectComputationType::OnHelpRequest)
END_MESSAGE_MAP()

CSelectComputationType::CSelectComputationType(CWnd* parent) : CDialog(IDD, parent) {
  static const bool registered = (RegisterComputationTypeTemplate(), true);
  (void)registered;
}

int CSelectComputationType::ButtonOfType(int type) {
  return type >= 0 && type < kTypeCount ? kTypeButtons[type].first : 0;
}

BOOL CSelectComputationType::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(PanelsmithText(665));
  SetDlgItemText(kGroup, PanelsmithText(666));
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
  for (const auto& [button, text] : kTypeButtons) SetDlgItemText(button, PanelsmithText(text));
  for (const auto& [button, text] : kTypeButtons)
    CheckDlgButton(button, button == ButtonOfType(m_computationType) ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CSelectComputationType::OnOK() {
  for (int type = 0; type < kTypeCount; ++type)
    if (IsDlgButtonChecked(kTypeButtons[type].first) == BST_CHECKED) m_computationType = type;
  CDialog::OnOK();
}

LRESULT CSelectComputationType::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
