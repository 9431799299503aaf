/*
 * Shows and edits how six boolean inputs act on a player, working on the dialog's own copy of the
 * values. The constructor has the layout's template registered, OnInitDialog draws each panel from
 * m_values through ShowAction, and in the designer a click on a connection changes the source
 * arrays at once and redraws that panel. Choices, times and volumes stay in the controls until
 * OnOK has accepted the numbers. A cancelled dialog can therefore hold changed connections, and
 * m_values is meant to be taken after IDOK.
 */
#include "instruments/CActionSettingsDialog.h"

#include <set>

#include "datafiles/LanguageTexts.h"
#include "instruments/ActionConnections.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/CComboBox.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

// In seconds, both ends allowed: OnOK accepts 0 to 20 and refuses 21.
constexpr int kActionTransitionLimit = 20;
// The low volume may be 0 to 100 and the high one must lie above it, so a low of 100 passes its
// own test and is then refused at the high edit.
constexpr int kVolumeLimit = 100;
// Where each input's time sits in transitionTimes.
constexpr int kTimeSlots[ActionSettingsValues::kActions] = {0, 1, -1, -1, 2, 3};
// Where the volume edits sit among the number edits, after the four times.
constexpr int kLowVolumeEdit = 4;
constexpr int kHighVolumeEdit = 5;
// In dialog units. Three panels a row and two rows, with a gap of 4 after each, make the dialog 3
// * 180 + 10 = 550 wide and 2 * 128 + 60 = 316 high.
constexpr short kActionPanelWidth = 176;
constexpr short kActionPanelHeight = 124;

}  // namespace

// Builds the template from the layout's item numbers and gives no texts; SetTexts loads those once
// the window exists. The order of the add calls is also the tab order, and the buttons of a radio
// group have to follow its first one.
void CActionSettingsDialog::RegisterTemplate(const Layout& layout) {
  using namespace item_style;
  using S = CActionSettingsDialog;
  win32::DialogTemplate dialog;
  dialog.cx = 3 * (kActionPanelWidth + 4) + 10;
  dialog.cy = 2 * (kActionPanelHeight + 4) + 60;
  const TemplateItems add{dialog};
  add(S::kIdLabel, u"Static", kLabel, 7, 5, 200, 10);
  for (int i = 0; i < ActionSettingsValues::kActions; ++i) {
    const S::ActionItems& a = layout.items[i];
    // Input 4 falls in column 1 of row 1: x = 7 + 180 = 187 and y = 18 + 128 = 146.
    const int x = 7 + (i % 3) * (kActionPanelWidth + 4);
    const int y = 18 + (i / 3) * (kActionPanelHeight + 4);
    add(a.group, u"Button", kGroupBox, x, y, kActionPanelWidth, kActionPanelHeight);
    add(a.connection, u"Button", kGroupBox, x + 4, y + 10, 100, 50);
    add(a.none, u"Button", kFirstRadio, x + 8, y + 20, 94, 10);
    add(a.channel, u"Button", kRadio, x + 8, y + 32, 94, 10);
    add(a.output, u"Button", kRadio, x + 8, y + 44, 95, 10);
    // The list of instruments and the channel's name share this place. ShowAction shows the one
    // that fits the source, and neither for an unconnected input.
    add(a.combo, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, x + 108, y + 20, 64, 60);
    add(a.name, u"Static", kLabel, x + 108, y + 22, 64, 20);
    add(a.trueGroup, u"Button", kGroupBox, x + 4, y + 64, 100, 40);
    add(a.firstChoice, u"Button", kFirstRadio, x + 8, y + 74, 94, 10);
    add(a.secondChoice, u"Button", kRadio, x + 8, y + 88, 94, 10);
    // The right-hand column holds two edits for the volume input and one for a timed input; it
    // stays empty where the layout gives edit 0.
    if (i == kVolumeAction) {
      add(kLowVolumeLabel, u"Static", kLabel, x + 108, y + 50, 64, 18);
      add(S::kLowVolume, u"Edit", kEdit, x + 108, y + 68, 30, 12);
      add(kHighVolumeLabel, u"Static", kLabel, x + 108, y + 84, 64, 18);
      add(S::kHighVolume, u"Edit", kEdit, x + 108, y + 102, 30, 12);
    } else if (layout.times[i].edit != 0) {
      add(layout.times[i].label, u"Static", kLabel, x + 108, y + 64, 64, 26);
      add(layout.times[i].edit, u"Edit", kEdit, x + 108, y + 92, 30, 12);
    }
  }
  // Below the second row: 18 + 2 * 128 = 274, which leaves 42 of the 316 units for the inhibitor
  // and the buttons.
  const int bottom = 18 + 2 * (kActionPanelHeight + 4);
  add(kInhibitorLabel, u"Static", kLabel, 7, bottom + 4, 60, 10);
  add(S::kInhibitor, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 70, bottom + 2, 120, 60);
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, dialog.cx - 120, dialog.cy - 20, 52, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, dialog.cx - 62, dialog.cy - 20, 52, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(layout.templateId), std::move(dialog));
}

BEGIN_MESSAGE_MAP(CActionSettingsDialog, CDialog)
  ON_MESSAGE(WM_HELP, &CActionSettingsDialog::OnHelpRequest)
END_MESSAGE_MAP()

void ActionSettingsValues::ReadInputs(const std::array<BooleanInput, kActions>& inputs) {
  for (int i = 0; i < kActions; ++i) {
    sources[i] = inputs[i].source;
    sourceNames[i] = inputs[i].description;
    sourceIds[i] = inputs[i].channel;
    secondChoice[i] = inputs[i].flag;
  }
}

// Sets the same four members that ReadInputs takes and leaves the rest of each input alone. Times,
// volumes and the inhibitor do not pass through this pair.
void ActionSettingsValues::WriteInputs(std::array<BooleanInput, kActions>& inputs) const {
  for (int i = 0; i < kActions; ++i) {
    inputs[i].source = sources[i];
    inputs[i].flag = secondChoice[i];
    inputs[i].channel = sourceIds[i];
    inputs[i].description = sourceNames[i];
  }
}

// The values are copied, but the layout is kept by reference and must outlive the dialog. The
// connections stay the caller's; passing null makes the connection part read-only.
CActionSettingsDialog::CActionSettingsDialog(const Layout& layout, CWnd* parent, const ActionSettingsValues& values,
                                             ActionConnections* connections)
    : CDialog(layout.templateId, parent), m_values(values), m_layout(layout), m_connections(connections) {
  // Each template is registered once per process, the first time its
  // dialog is made.
  static std::set<UINT> registered;
  // The set knows template numbers alone: two layouts with the same number would both get the
  // items of the first.
  if (registered.insert(layout.templateId).second) RegisterTemplate(layout);
}

void CActionSettingsDialog::SetTexts() {
  SetWindowText(LoadLangString(m_layout.captionText));
  CString id;
  id.Format(u"%s: %d", LoadLangString(1447).GetString(), m_values.controlId);
  SetDlgItemText(kIdLabel, id);
  for (int i = 0; i < ActionSettingsValues::kActions; ++i) {
    const ActionItems& a = m_layout.items[i];
    // Pairs of item and text number. The group and choice texts differ by input and come from the
    // layout; the connection texts are shared by all six panels.
    const std::pair<int, int> texts[] = {{a.group, a.groupText},         {a.connection, 1432}, {a.none, 1224},
                                         {a.channel, 1225},              {a.output, 1226},     {a.trueGroup, 1239},
                                         {a.firstChoice, a.firstText},   {a.secondChoice, a.secondText}};
    for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
    if (m_layout.times[i].label != 0) SetDlgItemText(m_layout.times[i].label, LoadLangString(1231));
  }
  const std::pair<int, int> texts[] = {{kLowVolumeLabel, 1249}, {kHighVolumeLabel, 1250}, {kInhibitorLabel, 1385},
                                       {IDOK, 1002},            {IDCANCEL, 1003}};
  for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
}

// Redraws one panel wholly from m_values, so the arrays must be up to date before the call. A
// choice or number entered in the panel but not yet stored by OnOK gives way to the stored one.
void CActionSettingsDialog::ShowAction(int action) {
  const ActionItems& a = m_layout.items[action];
  const int source = m_values.sources[action];
  const bool connected = source != 0;
  // The layout must number the three buttons consecutively, as none, channel, output: source 2
  // checks none + 2, and the call clears the others in that range.
  CheckRadioButton(a.none, a.output, a.none + (source == 1 ? 1 : source == 2 ? 2 : 0));
  // The two choices are set one by one as opposites, so their item numbers need not be neighbours.
  CheckDlgButton(a.secondChoice, m_values.secondChoice[action] ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(a.firstChoice, m_values.secondChoice[action] ? BST_UNCHECKED : BST_CHECKED);
  EnableDlgItems(*this, {a.firstChoice, a.secondChoice}, connected);
  ShowDlgItems(*this, {a.name}, source == 1);
  ShowDlgItems(*this, {a.combo}, source == 2);
  SetDlgItemText(a.name, m_values.sourceNames[action]);
  if (source == 2) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(a.combo));
    // The panel is redrawn on each change of source; without this the entries would pile up.
    combo->ResetContent();
    if (m_connections) {
      // The designer lists every instrument the input may follow.
      m_connections->FillSources(*combo, m_values.controlId, false);
      // A name that is no longer offered gives -1, which leaves the list without a selection while
      // m_values keeps the stored source.
      combo->SetCurSel(combo->FindStringExact(-1, m_values.sourceNames[action]));
    } else {
      combo->AddString(m_values.sourceNames[action]);
      combo->SetCurSel(0);
    }
  }
  ShowValues(action, connected);
}

// Changes the controls and not m_values. Each way out of the channel choice passes through
// ShowAction again, which settles the panel.
void CActionSettingsDialog::OfferChoices(int action) {
  const ActionItems& a = m_layout.items[action];
  EnableDlgItems(*this, {a.firstChoice, a.secondChoice}, true);
  ShowValues(action, true);
  ShowDlgItems(*this, {a.combo}, false);
}

// The state is passed in and not read from the source, because OfferChoices wants the edits open
// before a source is stored.
void CActionSettingsDialog::ShowValues(int action, bool connected) {
  // A label goes grey with its edit, so an unconnected input reads as off.
  auto showValue = [&](int edit, int label, int value) {
    EnableDlgItems(*this, {edit, label}, connected);
    if (connected)
      SetDlgItemInt(edit, value, TRUE);
    else
      SetDlgItemText(edit, u"");
  };
  if (action == kVolumeAction) {
    showValue(kLowVolume, kLowVolumeLabel, m_values.lowVolume);
    showValue(kHighVolume, kHighVolumeLabel, m_values.highVolume);
  } else if (m_layout.times[action].edit != 0) {
    const TimedItems& time = m_layout.times[action];
    // Input 4 reads slot 2 and input 5 slot 3. The layout must give input 3 edit 0, since its slot
    // is -1.
    showValue(time.edit, time.label, m_values.transitionTimes[kTimeSlots[action]]);
  }
}

// Ordered by slot, not by input: the edits of inputs 0, 1, 4 and 5, then low and high volume. OnOK
// relies on this when it indexes m_numberEdits through kTimeSlots.
std::array<int, CActionSettingsDialog::kNumberEdits> CActionSettingsDialog::NumberEditIds() const {
  std::array<int, kNumberEdits> ids{};
  for (int action = 0; action < ActionSettingsValues::kActions; ++action)
    if (kTimeSlots[action] >= 0) ids[kTimeSlots[action]] = m_layout.times[action].edit;
  ids[kLowVolumeEdit] = kLowVolume;
  ids[kHighVolumeEdit] = kHighVolume;
  return ids;
}

void CActionSettingsDialog::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  const std::array<int, kNumberEdits> ids = NumberEditIds();
  for (int i = 0; i < kNumberEdits; ++i) DDX_Control(pDX, ids[i], m_numberEdits[i]);
}

BOOL CActionSettingsDialog::OnInitDialog() {
  // The base call runs the data exchange that attaches the number edits, so it comes before
  // anything that fills them.
  CDialog::OnInitDialog();
  SetTexts();
  for (int i = 0; i < ActionSettingsValues::kActions; ++i) ShowAction(i);
  // For display in the designer too: the list holds the one stored name and stays disabled.
  auto* inhibitor = static_cast<CComboBox*>(GetDlgItem(kInhibitor));
  inhibitor->AddString(m_values.inhibitBy);
  inhibitor->SetCurSel(0);
  GetDlgItem(kInhibitor)->EnableWindow(FALSE);
  // What drives the inputs is the screen designer's to change.
  for (int i = 0; i < ActionSettingsValues::kActions; ++i) {
    const ActionItems& a = m_layout.items[i];
    if (!Editable()) EnableDlgItems(*this, {a.none, a.channel, a.output, a.combo}, false);
  }
  // Reports the sources already set to a derived dialog, after all panels have been drawn.
  if (Editable())
    for (int i = 0; i < ActionSettingsValues::kActions; ++i)
      if (m_values.sources[i] != 0) OnSourceChanged(i);
  return TRUE;
}

BOOL CActionSettingsDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  // lParam is the control's window in a control's notice and 0 for a menu or accelerator, which go
  // to the base class like everything else when the connections cannot be changed.
  if (Editable() && lParam != 0) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (int i = 0; i < ActionSettingsValues::kActions; ++i) {
      const ActionItems& a = m_layout.items[i];
      if (code == CBN_SELCHANGE && id == a.combo) return OnSourceSelected(i), TRUE;
      if (code != BN_CLICKED) continue;
      if (id == a.none) return OnConnectionNone(i), TRUE;
      if (id == a.channel) return OnConnectionChannel(i), TRUE;
      if (id == a.output) return OnConnectionInstrument(i), TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Clears the id and name along with the source. The stored choice, time and volumes stay and show
// again once the input is reconnected.
void CActionSettingsDialog::OnConnectionNone(int action) {
  m_values.sources[action] = BooleanInput::kNoSource;
  m_values.sourceIds[action] = 0;
  m_values.sourceNames[action].Empty();
  ShowAction(action);
  OnSourceChanged(action);
}

void CActionSettingsDialog::OnConnectionInstrument(int action) {
  // A second click on the chosen kind keeps the list's choice.
  if (m_values.sources[action] == BooleanInput::kInstrumentSource) return;
  m_values.sources[action] = BooleanInput::kInstrumentSource;
  ShowAction(action);
  OnSourceChanged(action);
}

void CActionSettingsDialog::OnConnectionChannel(int action) {
  const int previous = m_values.sources[action];
  // Only a channel presets the choice: an instrument source's id is no
  // channel number, and read as one it would mark an unrelated channel.
  int channel = previous == BooleanInput::kChannelSource ? m_values.sourceIds[action] : 0;
  CString description = previous == BooleanInput::kChannelSource ? m_values.sourceNames[action] : CString();
  // Behind the channel dialog the panel already offers what a channel
  // input has; the channel itself shows once chosen.
  OfferChoices(action);
  // Keeps clicks off this dialog while the channel choice is open; it is enabled again before
  // either outcome is handled.
  EnableWindow(FALSE);
  const bool chosen = m_connections->ChooseChannel(channel, description);
  EnableWindow(TRUE);
  if (!chosen) {
    // The previous choice comes back; a channel kept its channel.
    if (previous == BooleanInput::kNoSource) return OnConnectionNone(action);
    if (previous == BooleanInput::kInstrumentSource) {
      // Set to none first, or OnConnectionInstrument would take the call for a second click and
      // return without redrawing.
      m_values.sources[action] = BooleanInput::kNoSource;
      return OnConnectionInstrument(action);
    }
  } else {
    m_values.sourceIds[action] = channel;
    m_values.sourceNames[action] = description;
  }
  // Reached with a newly chosen channel, and also after a cancelled choice over an existing
  // channel, which is simply drawn again.
  m_values.sources[action] = BooleanInput::kChannelSource;
  ShowAction(action);
  OnSourceChanged(action);
}

void CActionSettingsDialog::OnSourceSelected(int action) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(m_layout.items[action].combo));
  const int index = combo->GetCurSel();
  if (index < 0) return;
  combo->GetLBText(index, m_values.sourceNames[action]);
  // The low 16 bits of the entry's data are the id: 0x00020015 gives 0x15, that is 21.
  m_values.sourceIds[action] = static_cast<int>(combo->GetItemData(index) & 0xFFFF);
}

int CActionSettingsDialog::ReadNumber(const CNumEdit& edit) {
  // The fraction is cut, not rounded: 20.9 becomes 20 and passes a limit of 20. A value that is
  // not a number fails the comparison below and gives -1 as well, which the range tests in OnOK
  // refuse.
  const double value = edit.GetValue();
  // Far outside any accepted range either way; cut before the conversion.
  if (!(value > -1e6 && value < 1e6)) return -1;
  return static_cast<int>(value);
}

bool CActionSettingsDialog::Refuse(int id, int text) {
  ::MessageBox(m_hWnd, LoadLangString(text), g_strAppTitle, MB_OK | MB_ICONWARNING);
  // The focus goes to the refused edit with its text selected, so that typing replaces it; the
  // dialog stays open.
  GotoDlgCtrl(GetDlgItem(id));
  SendDlgItemMessage(id, EM_SETSEL, 0, -1);
  return false;
}

void CActionSettingsDialog::OnOK() {
  // Numbers are gathered in locals and stored after all have passed, so a refusal leaves the
  // stored times and volumes untouched.
  std::array<int, 4> times = m_values.transitionTimes;
  int low = m_values.lowVolume;
  int high = m_values.highVolume;
  // Input 3 has no number to check. The first wrong edit in this order is the one reported.
  const int order[] = {0, 1, kVolumeAction, 4, 5};
  for (int action : order) {
    // The edits of an unconnected input are blank; its stored numbers are kept instead of being
    // read.
    if (m_values.sources[action] == 0) continue;
    if (action == kVolumeAction) {
      low = ReadNumber(m_numberEdits[kLowVolumeEdit]);
      high = ReadNumber(m_numberEdits[kHighVolumeEdit]);
      const bool lowFits = low >= 0 && low <= kVolumeLimit;
      if (!lowFits) return (void)Refuse(kLowVolume, 1244);
      // An unordered pair is reported at the high edit: 60 and 60 is refused there, 60 and 61
      // passes.
      if (high < 0 || high > kVolumeLimit || low >= high) return (void)Refuse(kHighVolume, 1244);
      continue;
    }
    const int edit = m_layout.times[action].edit;
    const int value = ReadNumber(m_numberEdits[kTimeSlots[action]]);
    if (value < 0 || value > kActionTransitionLimit) return (void)Refuse(edit, 1243);
    times[kTimeSlots[action]] = value;
  }
  // Covers all six inputs, since input 3 has a choice though no number. An unconnected input keeps
  // its stored choice.
  for (int action = 0; action < ActionSettingsValues::kActions; ++action) {
    if (m_values.sources[action] == 0) continue;
    m_values.secondChoice[action] = IsDlgButtonChecked(m_layout.items[action].secondChoice) == BST_CHECKED;
  }
  m_values.transitionTimes = times;
  m_values.lowVolume = low;
  m_values.highVolume = high;
  EndDialog(IDOK);
}

// The video stream's settings have no topic of their own: F1 is swallowed.
LRESULT CActionSettingsDialog::OnHelpRequest(WPARAM, LPARAM request) {
  return m_layout.helpContext ? OpenHelpTopic(m_hWnd, request, m_layout.helpContext) : TRUE;
}
