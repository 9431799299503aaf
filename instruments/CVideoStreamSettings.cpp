#include "instruments/CVideoStreamSettings.h"

#include <cstdlib>

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "mfc/CComboBox.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"
#include "win32/Utf.h"

namespace {

constexpr int kTransitionLimit = 20;
constexpr int kVolumeLimit = 100;
constexpr int kVolumeAction = 2;
// The transition-time edit and its label of each action; the volume and
// play actions have none.
constexpr int kTimeEdits[VideoStreamSettingsValues::kActions] = {8300, 8624, 0, 0, 8635, 8646};
constexpr int kTimeLabels[VideoStreamSettingsValues::kActions] = {8284, 8617, 0, 0, 8628, 8639};
// Where each action's value sits in transitionTimes.
constexpr int kTimeSlots[VideoStreamSettingsValues::kActions] = {0, 1, -1, -1, 2, 3};
constexpr int kLowVolumeLabel = 8296;
constexpr int kHighVolumeLabel = 8294;
constexpr int kInhibitorLabel = 8228;
constexpr short kPanelWidth = 176;
constexpr short kPanelHeight = 124;

void RegisterVideoStreamSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using S = CVideoStreamSettings;
  win32::DialogTemplate dialog;
  dialog.cx = 3 * (kPanelWidth + 4) + 10;
  dialog.cy = 2 * (kPanelHeight + 4) + 60;
  auto add = [&dialog](int id, const char16_t* kind, DWORD style, int x, int y, int cx, int cy) {
    dialog.items.push_back(DialogItemTemplate{id, kind, u"", style, 0, short(x), short(y), short(cx), short(cy)});
  };
  add(S::kIdLabel, u"Static", kLabel, 7, 5, 200, 10);
  for (int i = 0; i < VideoStreamSettingsValues::kActions; ++i) {
    const S::ActionItems& a = S::kActionItems[i];
    const int x = 7 + (i % 3) * (kPanelWidth + 4);
    const int y = 18 + (i / 3) * (kPanelHeight + 4);
    add(a.group, u"Button", kGroupBox, x, y, kPanelWidth, kPanelHeight);
    add(a.connection, u"Button", kGroupBox, x + 4, y + 10, 100, 50);
    add(a.none, u"Button", kFirstRadio, x + 8, y + 20, 94, 10);
    add(a.channel, u"Button", kRadio, x + 8, y + 32, 94, 10);
    add(a.output, u"Button", kRadio, x + 8, y + 44, 94, 10);
    add(a.combo, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, x + 108, y + 20, 64, 60);
    add(a.name, u"Static", kLabel, x + 108, y + 22, 64, 20);
    add(a.trueGroup, u"Button", kGroupBox, x + 4, y + 64, 100, 40);
    add(a.falseChoice, u"Button", kFirstRadio, x + 8, y + 74, 94, 10);
    add(a.trueChoice, u"Button", kRadio, x + 8, y + 88, 94, 10);
    if (i == kVolumeAction) {
      add(kLowVolumeLabel, u"Static", kLabel, x + 108, y + 50, 64, 18);
      add(S::kLowVolume, u"Edit", kEdit, x + 108, y + 68, 30, 12);
      add(kHighVolumeLabel, u"Static", kLabel, x + 108, y + 84, 64, 18);
      add(S::kHighVolume, u"Edit", kEdit, x + 108, y + 102, 30, 12);
    } else if (kTimeEdits[i] != 0) {
      add(kTimeLabels[i], u"Static", kLabel, x + 108, y + 64, 64, 26);
      add(kTimeEdits[i], u"Edit", kEdit, x + 108, y + 92, 30, 12);
    }
  }
  const int bottom = 18 + 2 * (kPanelHeight + 4);
  add(kInhibitorLabel, u"Static", kLabel, 7, bottom + 4, 60, 10);
  add(S::kInhibitor, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 70, bottom + 2, 120, 60);
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, dialog.cx - 120, dialog.cy - 20, 52, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, dialog.cx - 62, dialog.cy - 20, 52, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

}  // namespace

const CVideoStreamSettings::ActionItems CVideoStreamSettings::kActionItems[VideoStreamSettingsValues::kActions] = {
    {8281, 8282, 8252, 8253, 8254, 8255, 8283, 8285, 8256, 8257, 1069, 1240, 1241},
    {8614, 8615, 8618, 8619, 8620, 8621, 8616, 8290, 8622, 8623, 6292, 6296, 6297},
    {8291, 8292, 8265, 8266, 8267, 8268, 8293, 8295, 8269, 8270, 1071, 1247, 1248},
    {8297, 8230, 8273, 8274, 8275, 8276, 8299, 8231, 8277, 8278, 1072, 1251, 1252},
    {8625, 8626, 8629, 8630, 8631, 8632, 8627, 8237, 8634, 8633, 1174, 1229, 1100},
    {8636, 8637, 8640, 8641, 8642, 8643, 8638, 8241, 8645, 8644, 6291, 6295, 1100},
};

BEGIN_MESSAGE_MAP(CVideoStreamSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CVideoStreamSettings::OnHelpRequest)
END_MESSAGE_MAP()

CVideoStreamSettings::CVideoStreamSettings(CWnd* parent, const VideoStreamSettingsValues& values)
    : CDialog(IDD, parent), m_values(values) {
  static const bool registered = (RegisterVideoStreamSettingsTemplate(), true);
  (void)registered;
}

void CVideoStreamSettings::SetTexts() {
  SetWindowText(LoadLangString(6290));
  CString id;
  id.Format(u"%s: %d", LoadLangString(1447).GetString(), m_values.controlId);
  SetDlgItemText(kIdLabel, id);
  for (const ActionItems& a : kActionItems) {
    const std::pair<int, int> texts[] = {{a.group, a.groupText}, {a.connection, 1432}, {a.none, 1224},
                                         {a.channel, 1225},      {a.output, 1226},      {a.trueGroup, 1239},
                                         {a.falseChoice, a.falseText}, {a.trueChoice, a.trueText}};
    for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
  }
  for (int label : kTimeLabels)
    if (label != 0) SetDlgItemText(label, LoadLangString(1231));
  const std::pair<int, int> texts[] = {{kLowVolumeLabel, 1249}, {kHighVolumeLabel, 1250}, {kInhibitorLabel, 1385},
                                       {IDOK, 1002},            {IDCANCEL, 1003}};
  for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
}

void CVideoStreamSettings::ShowAction(int action) {
  const ActionItems& a = kActionItems[action];
  const int source = m_values.sources[action];
  const bool connected = source != 0;
  CheckRadioButton(a.none, a.output, a.none + (source == 1 ? 1 : source == 2 ? 2 : 0));
  CheckDlgButton(a.trueChoice, m_values.trueIsNormal[action] ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(a.falseChoice, m_values.trueIsNormal[action] ? BST_UNCHECKED : BST_CHECKED);
  EnableDlgItems(*this, {a.falseChoice, a.trueChoice}, connected);
  ShowDlgItems(*this, {a.name}, source == 1);
  ShowDlgItems(*this, {a.combo}, source == 2);
  SetDlgItemText(a.name, m_values.sourceNames[action]);
  if (source == 2) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(a.combo));
    combo->AddString(m_values.sourceNames[action]);
    combo->SetCurSel(0);
  }
  auto showValue = [&](int edit, int value) {
    GetDlgItem(edit)->EnableWindow(connected);
    if (connected) SetDlgItemInt(edit, value, TRUE);
  };
  if (action == kVolumeAction) {
    showValue(kLowVolume, m_values.lowVolume);
    showValue(kHighVolume, m_values.highVolume);
  } else if (kTimeEdits[action] != 0) {
    showValue(kTimeEdits[action], m_values.transitionTimes[kTimeSlots[action]]);
  }
}

BOOL CVideoStreamSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  SetTexts();
  for (int i = 0; i < VideoStreamSettingsValues::kActions; ++i) ShowAction(i);
  auto* inhibitor = static_cast<CComboBox*>(GetDlgItem(kInhibitor));
  inhibitor->AddString(m_values.inhibitBy);
  inhibitor->SetCurSel(0);
  // What drives the actions is the screen designer's to change.
  for (const ActionItems& a : kActionItems) EnableDlgItems(*this, {a.none, a.channel, a.output, a.combo}, false);
  GetDlgItem(kInhibitor)->EnableWindow(FALSE);
  return TRUE;
}

int CVideoStreamSettings::ReadNumber(int id) const {
  CString text;
  GetDlgItemText(id, text);
  const std::string utf8 = win32::ToUtf8(std::u16string_view(text.GetString(), text.GetLength()));
  const double value = std::strtod(utf8.c_str(), nullptr);
  // Far outside any accepted range either way; cut before the conversion.
  if (!(value > -1e6 && value < 1e6)) return -1;
  return static_cast<int>(value);
}

bool CVideoStreamSettings::Refuse(int id, int text) {
  ::MessageBox(m_hWnd, LoadLangString(text), g_strAppTitle, MB_OK | MB_ICONWARNING);
  GotoDlgCtrl(GetDlgItem(id));
  SendDlgItemMessage(id, EM_SETSEL, 0, -1);
  return false;
}

void CVideoStreamSettings::OnOK() {
  std::array<int, 4> times = m_values.transitionTimes;
  int low = m_values.lowVolume;
  int high = m_values.highVolume;
  const int order[] = {0, 1, kVolumeAction, 4, 5};
  for (int action : order) {
    if (m_values.sources[action] == 0) continue;
    if (action == kVolumeAction) {
      low = ReadNumber(kLowVolume);
      high = ReadNumber(kHighVolume);
      const bool lowFits = low >= 0 && low <= kVolumeLimit;
      if (!lowFits) return (void)Refuse(kLowVolume, 1244);
      if (high < 0 || high > kVolumeLimit || low >= high) return (void)Refuse(kHighVolume, 1244);
      continue;
    }
    const int value = ReadNumber(kTimeEdits[action]);
    if (value < 0 || value > kTransitionLimit) return (void)Refuse(kTimeEdits[action], 1243);
    times[kTimeSlots[action]] = value;
  }
  for (int action = 0; action < VideoStreamSettingsValues::kActions; ++action) {
    if (m_values.sources[action] == 0) continue;
    m_values.trueIsNormal[action] = IsDlgButtonChecked(kActionItems[action].trueChoice) == BST_CHECKED;
  }
  m_values.transitionTimes = times;
  m_values.lowVolume = low;
  m_values.highVolume = high;
  EndDialog(IDOK);
}
