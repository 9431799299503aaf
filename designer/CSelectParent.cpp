#include "designer/CSelectParent.h"

#include <utility>

#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kSelectParentText = 730;
constexpr int kDesignerTitleText = 118;

void RegisterSelectParentTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 190;
  dialog.cy = 70;
  const TemplateItems add{dialog};
  add(CSelectParent::kInstrumentId, u"Static", kLabel, 7, 7, 176, 8);
  add(CSelectParent::kParents, u"ComboBox", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 7, 22, 176, 80);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 72, 48, 54, 14);
  add(IDCANCEL, u"Button", kButton, 129, 48, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSelectParent::IDD), std::move(dialog));
}

SettingsCanvas& NoCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSelectParent, CDialog)
  ON_MESSAGE(WM_HELP, &CSelectParent::OnHelpRequest)
END_MESSAGE_MAP()

CSelectParent::CSelectParent(CInstrument* instrument, SettingsCanvas* canvas)
    : CDialog(IDD, instrument), m_instrument(instrument), m_canvas(canvas ? canvas : &NoCanvas()) {
  static const bool registered = (RegisterSelectParentTemplate(), true);
  (void)registered;
}

BOOL CSelectParent::OnInitDialog() {
  CDialog::OnInitDialog();
  m_parents.SubclassDlgItem(kParents, this);
  SetWindowText(PanelsmithText(731));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_instrument->m_controlId);
  SetDlgItemText(kInstrumentId, id);
  SetDlgItemText(IDOK, PanelsmithText(1002));
  SetDlgItemText(IDCANCEL, PanelsmithText(1003));
  if (m_instrument->GetInstrumentType() == kNumericChildType)
    m_canvas->FillSourceCombo(m_parents, m_instrument->m_controlId, false, true);
  else
    m_canvas->FillParentCombo(m_parents, m_instrument->m_controlId);
  // A canvas that lists nothing still offers the entry that OK refuses.
  if (m_parents.GetCount() == 0) m_parents.SetItemData(m_parents.AddString(PanelsmithText(1224)), 0);
  SelectCurrentParent();
  return TRUE;
}

void CSelectParent::SelectCurrentParent() {
  if (m_parentId <= 0) return;
  for (int i = 0; i < m_parents.GetCount(); ++i) {
    if (static_cast<int>(m_parents.GetItemData(i) & 0xFFFF) == m_parentId) {
      m_parents.SetCurSel(i);
      return;
    }
  }
}

void CSelectParent::OnOK() {
  const int index = m_parents.GetCurSel();
  if (index <= 0) {
    MessageBox(PanelsmithText(kSelectParentText), PanelsmithText(kDesignerTitleText), MB_OK | MB_ICONINFORMATION);
    return;
  }
  m_parentId = static_cast<int>(m_parents.GetItemData(index) & 0xFFFF);
  m_parents.GetLBText(index, m_parentText);
  CDialog::OnOK();
}

LRESULT CSelectParent::OnHelpRequest(WPARAM, LPARAM request) { return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext); }
