/*
 * Loads a SwitchValues into the controls, and on OK checks the entries and writes them back to the
 * same object, which the caller owns. Picking in the source list updates the name at once through
 * OnCommand; the source number and channel flag follow in OnOK, decoded from the list entry's item
 * data. A locked source or a fixed switch number has its control disabled, and OnOK then leaves
 * that value as it came.
 */
#include "designer/settings/CSwitchSettings.h"

#include <utility>

#include "datafiles/ProgramTexts.h"
#include "designer/DesignerHelp.h"
#include "designer/PanelsmithTexts.h"
#include "designer/settings/RadioGroup.h"
#include "designer/settings/SettingsCanvas.h"
#include "dialogs/DialogItems.h"
#include "instruments/CInstrument.h"
#include "win32/DialogTemplate.h"

namespace {

using SW = CSwitchSettings;

constexpr int kSwitchNoneText = 1224;
constexpr int kNoSourceText = 525;
constexpr int kNumberTakenText = 301;

void RegisterSwitchSettingsTemplate() {
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 260;
  dialog.cy = 110;
  const TemplateItems add{dialog};
  add(SW::kInstrumentId, u"Static", kLabel, 7, 7, 200, 8);
  add(SW::kSourceLabel, u"Static", kLabel, 7, 20, 120, 8);
  add(SW::kSources, u"ComboBox", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 7, 30, 150, 80);
  add(SW::kNumberLabel, u"Static", kLabel, 7, 50, 120, 8);
  add(SW::kNumber, u"Edit", kEdit | ES_NUMBER | ES_READONLY, 7, 60, 30, 13);
  // UDS_AUTOBUDDY pairs the spin with the control created just before it, so the kNumber edit must
  // stay directly ahead. The edit is read-only, which leaves the spin as the user's way to change
  // the number.
  add(SW::kNumberSpin, UPDOWN_CLASS, WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 37,
      60, 10, 13);
  add(SW::kPositionGroup, u"Button", kGroupBox, 165, 20, 88, 44);
  add(SW::kNormallyOn, u"Button", kFirstRadio, 172, 32, 76, 10);
  add(SW::kNormallyOff, u"Button", kRadio, 172, 46, 76, 10);
  add(IDOK, u"Button", kButton | BS_DEFPUSHBUTTON, 142, 89, 54, 14);
  add(IDCANCEL, u"Button", kButton, 199, 89, 54, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(SW::IDD), std::move(dialog));
}

// Fallback for a null canvas, so that m_canvas can be used without a null test. It is static
// because the dialog keeps just a pointer to it.
SettingsCanvas& NoSwitchCanvas() {
  static SettingsCanvas canvas;
  return canvas;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSwitchSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CSwitchSettings::OnHelpRequest)
END_MESSAGE_MAP()

CSwitchSettings::CSwitchSettings(CInstrument* owner, SwitchValues& values, SettingsCanvas* canvas)
    : CDialog(IDD, owner->GetDialogOwner()),
      m_owner(owner),
      m_values(values),
      m_canvas(canvas ? canvas : &NoSwitchCanvas()) {
  // The static's initialiser registers the template once, on the first construction.
  static const bool registered = (RegisterSwitchSettingsTemplate(), true);
  (void)registered;
}

BOOL CSwitchSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  m_sources.SubclassDlgItem(kSources, this);
  m_spin.SubclassDlgItem(kNumberSpin, this);
  SetWindowText(PanelsmithText(229));
  CString id;
  id.Format(u"%s: %d", PanelsmithText(1447).GetString(), m_owner->m_controlId);
  SetDlgItemText(kInstrumentId, id);
  SetPanelsmithTexts(*this, {{kSourceLabel, 541}, {kNumberLabel, 529}, {kPositionGroup, 236}, {kNormallyOn, 6084},
                             {kNormallyOff, 6085}, {IDOK, 1002}, {IDCANCEL, 1003}});
  m_canvas->FillSourceCombo(m_sources, m_owner->m_controlId, m_values.offerChannels, true);
  // An empty name begins every entry and finds "None"; a source that left
  // the screen finds none, and the list shows no entry.
  m_sources.SelectString(-1, m_values.sourceName);
  m_sources.EnableWindow(!m_values.sourceLocked);
  if (m_values.allowNumberChange) {
    // The range goes before the position, because the spin limits a position to the range it has
    // at that moment.
    m_spin.SetRange32(1, m_values.switchCount);
    m_spin.SetPos32(m_values.switchNumber);
  } else {
    m_spin.EnableWindow(FALSE);
  }
  CString number;
  // Written directly because a fixed number is never handed to the spin, which would otherwise
  // fill the edit.
  number.Format(u"%d", m_values.switchNumber);
  SetDlgItemText(kNumber, number);
  CheckRadioOf(*this, {kNormallyOn, kNormallyOff},
               m_values.normalPosition == SwitchValues::kNormallyOff ? kNormallyOff : kNormallyOn);
  return TRUE;
}

// The source follows the list as the user picks: "None" leaves it without
// a name.
BOOL CSwitchSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (LOWORD(wParam) != kSources || HIWORD(wParam) != CBN_SELCHANGE) return CDialog::OnCommand(wParam, lParam);
  const int index = m_sources.GetCurSel();
  // Item data 0 marks the "None" entry, and the index is negative when nothing is selected.
  if (index < 0 || m_sources.GetItemData(index) == 0)
    m_values.sourceName.Empty();
  else
    m_sources.GetLBText(index, m_values.sourceName);
  return TRUE;
}

void CSwitchSettings::OnOK() {
  // A locked source may have left the list, so its stored name and number are kept without looking
  // there.
  if (!m_values.sourceLocked) {
    const int index = m_sources.GetCurSel();
    const DWORD_PTR data = index < 0 ? 0 : m_sources.GetItemData(index);
    if (index < 0 || data == 0) {
      MessageBox(PanelsmithText(kNoSourceText), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
      return;
    }
    m_sources.GetLBText(index, m_values.sourceName);
    // The low 16 bits hold the number, and the range starting at kChannelSource marks a channel:
    // 0x10003 gives number 3 from a channel, 0x0003 gives number 3 from another kind of source.
    m_values.sourceNumber = static_cast<int>(data & 0xFFFF);
    m_values.fromChannel = data >= kChannelSource && data < 2 * kChannelSource;
  }
  const int number = m_values.allowNumberChange ? m_spin.GetPos32() : m_values.switchNumber;
  // An empty callback skips the test, and a fixed number is not tested at all. A taken number
  // leaves the dialog open for another choice.
  if (m_values.allowNumberChange && m_numberFree && !m_numberFree(number)) {
    MessageBox(PanelsmithText(kNumberTakenText), g_strAppTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  m_values.switchNumber = number;
  m_values.normalPosition =
      IsDlgButtonChecked(kNormallyOff) == BST_CHECKED ? SwitchValues::kNormallyOff : SwitchValues::kNormallyOn;
  EndDialog(IDOK);
}

LRESULT CSwitchSettings::OnHelpRequest(WPARAM, LPARAM request) {
  return OpenDesignerHelpTopic(m_hWnd, request, kHelpContext);
}
