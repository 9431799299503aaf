#include "designer/settings/CCounterSettings.h"

#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"

namespace {

using C = CCounterSettings;

constexpr int kCounterNameLength = 50;
constexpr int kNoneText = 1224;

void RegisterCounterTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 255;
  dialog.cy = 145;
  const TemplateItems add{dialog};
  constexpr DWORD kList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  add(C::kInstrumentId, u"Static", kLabel, 7, 7, 240, 8);
  add(C::kNameLabel, u"Static", kLabel, 7, 21, 90, 8);
  add(C::kName, u"Edit", kEdit, 100, 19, 148, 13);
  add(C::kInputLabel, u"Static", kLabel, 7, 39, 90, 8);
  add(C::kInputs, u"ComboBox", kList, 100, 37, 148, 80);
  add(C::kResetLabel, u"Static", kLabel, 7, 57, 90, 8);
  add(C::kResets, u"ComboBox", kList, 100, 55, 148, 80);
  add(C::kInversed, u"Button", kCheckBox, 100, 72, 148, 10);
  add(C::kTargetGroup, u"Button", kGroupBox, 7, 86, 241, 34);
  add(C::kShowTarget, u"Button", kCheckBox, 14, 96, 230, 10);
  add(C::kTargetLabel, u"Static", kLabel, 14, 108, 80, 8);
  add(C::kTargetValue, u"Edit", kEdit | ES_NUMBER, 100, 106, 60, 12);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 137, 125, 54, 14);
  add(IDCANCEL, u"Button", kButton, 194, 125, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(C::IDD), std::move(dialog));
}

SettingsCanvas& NoCounterCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

// The first entry that begins with the text, ignoring case; -1 for none.
int SelectByPrefix(CComboBox& list, const CString& text) {
  if (text.IsEmpty()) return -1;
  return static_cast<int>(list.SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(text.GetString())));
}

}  // namespace

BEGIN_MESSAGE_MAP(CCounterSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CCounterSettings::OnHelpRequest)
END_MESSAGE_MAP()

CCounterSettings::CCounterSettings(int mode, CInstrument* owner, SettingsCanvas* canvas)
    : CDialog(IDD, owner), m_mode(mode), m_owner(owner), m_canvas(canvas ? canvas : &NoCounterCanvas()) {
  static const bool registered = (RegisterCounterTemplate(), true);
  (void)registered;
}

BOOL CCounterSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_inputs.SubclassDlgItem(kInputs, this);
  m_resets.SubclassDlgItem(kResets, this);
  m_inversed.SubclassDlgItem(kInversed, this);
  m_showTargetBox.SubclassDlgItem(kShowTarget, this);
  SendDlgItemMessage(kName, EM_LIMITTEXT, kCounterNameLength, 0);
  ApplyModeTexts();
  FillLists();
  SelectByPrefix(m_inputs, m_inputName);
  if (m_resetName.IsEmpty()) {
    m_inversed.EnableWindow(FALSE);
  } else {
    SelectByPrefix(m_resets, m_resetName);
    m_inversed.SetCheck(m_inversedReset ? BST_CHECKED : BST_UNCHECKED);
  }
  SetDlgItemText(kName, m_counterName);
  m_showTargetBox.SetCheck(m_showTarget ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemInt(kTargetValue, m_targetValue, FALSE);
  return TRUE;
}

void CCounterSettings::ApplyModeTexts() {
  static constexpr int kTitles[] = {298, 596, 594};
  SetWindowText(PanelsmithText(kTitles[m_mode == kTarget ? 1 : m_mode == kTimeAbove ? 2 : 0]));
  ShowDlgItems(*this, {kNameLabel, kName}, m_mode != kTimeAbove);
  SetDlgItemText(kNameLabel, PanelsmithText(316));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_owner->m_controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kInputLabel, 1110}, {kResetLabel, 318}, {kInversed, 319}, {IDOK, 1002},
                             {IDCANCEL, 1003}, {kTargetGroup, 519}, {kShowTarget, 520}, {kTargetLabel, 521}});
  ShowDlgItems(*this, {kTargetGroup, kShowTarget, kTargetValue, kTargetLabel}, m_mode == kTarget);
}

void CCounterSettings::FillLists() {
  for (CComboBox* list : {&m_inputs, &m_resets}) {
    m_canvas->FillSourceCombo(*list, m_owner->m_controlId, false, true);
    if (list->GetCount() == 0) list->SetItemData(list->AddString(PanelsmithText(kNoneText)), 0);
  }
}

BOOL CCounterSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  if (code == CBN_SELCHANGE && id == kInputs) {
    OnInputChanged();
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id == kResets) {
    OnResetChanged();
    return TRUE;
  }
  if (code == BN_CLICKED && id == kInversed) {
    m_inversedReset = m_inversed.GetCheck() == BST_CHECKED;
    return TRUE;
  }
  // The name is taken as soon as the user leaves it.
  if (code == EN_KILLFOCUS && id == kName) {
    GetDlgItemText(kName, m_counterName);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CCounterSettings::OnInputChanged() {
  const int index = m_inputs.GetCurSel();
  if (index > 0) {
    m_inputs.GetLBText(index, m_inputName);
    m_inputId = static_cast<int>(m_inputs.GetItemData(index));
  } else {
    m_inputName.Empty();
    m_inputId = 0;
  }
}

void CCounterSettings::OnResetChanged() {
  const int index = m_resets.GetCurSel();
  if (index > 0) {
    m_resets.GetLBText(index, m_resetName);
    m_resetId = static_cast<int>(m_resets.GetItemData(index));
    m_inversed.EnableWindow(TRUE);
    return;
  }
  m_resetName.Empty();
  m_resetId = 0;
  m_inversed.SetCheck(BST_UNCHECKED);
  m_inversed.EnableWindow(FALSE);
  m_inversedReset = false;
}

void CCounterSettings::Warn(int text) { MessageBox(PanelsmithText(text), g_strAppTitle, MB_OK | MB_ICONWARNING); }

bool CCounterSettings::IsRenameRefused() {
  const bool renamed = !m_counterName.IsEmpty() && m_counterName.CompareNoCase(m_owner->m_name) != 0;
  if (!renamed || m_canvas->IsInstrumentNameUnique(m_owner->m_controlId, m_counterName)) return false;
  Warn(684);
  return true;
}

void CCounterSettings::OnOK() {
  GetDlgItemText(kName, m_counterName);
  if (m_mode == kTimeAbove) m_counterName.Empty();
  if (IsRenameRefused()) return;
  if (m_mode != kTimeAbove && m_counterName.IsEmpty()) {
    Warn(294);
    return;
  }
  if (m_inputs.GetCurSel() <= 0) {
    Warn(320);
    return;
  }
  if (m_mode == kTarget) {
    m_showTarget = m_showTargetBox.GetCheck() == BST_CHECKED;
    BOOL converted = FALSE;
    const UINT target = GetDlgItemInt(kTargetValue, &converted, FALSE);
    if (!converted || target < kLowestTarget || target > kHighestTarget) {
      Warn(522);
      return;
    }
    m_targetValue = target;
  }
  // Told only once every check has passed: a refused OK, and Cancel after
  // it, leave the other instruments with the name they knew.
  if (!m_counterName.IsEmpty() && m_counterName.CompareNoCase(m_owner->m_name) != 0)
    m_canvas->BroadcastSourceRenamed(m_owner->m_controlId, m_counterName);
  EndDialog(IDOK);
}

LRESULT CCounterSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
