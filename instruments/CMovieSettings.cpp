/*
 * Lays out and runs a modal dialog that edits a copy of the movie actions, m_actions, so the
 * settings passed in stay untouched while the user works. The constructor registers the dialog
 * template, built in code, and OnInitDialog fills the four panels through ShowAction. A click on a
 * source button first reads the typed times and effect choices back into the copy, then changes
 * that action and redraws its panel. When no connections are lent, the source controls are
 * disabled. OnOK reads the panels a last time and closes the dialog only if the times are in
 * range.
 */
#include "instruments/CMovieSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "instruments/ActionConnections.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DialogItems.h"
#include "mfc/CComboBox.h"
#include "mfc/CDataExchange.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

// Seconds; both 0 and this limit itself are accepted by OnOK.
constexpr double kMovieTransitionLimit = 20.0;
constexpr short kMoviePanelWidth = 300;
constexpr short kMoviePanelHeight = 92;

// The panels are stacked 96 units apart from y = 18, so the fourth starts at 306 and the row below
// them at 402. A taller panel therefore needs a taller dialog too.
void RegisterMovieSettingsTemplate() {
  using namespace item_style;
  using S = CMovieSettings;
  win32::DialogTemplate dialog;
  dialog.cx = 315;
  dialog.cy = 420;
  const TemplateItems add{dialog};
  add(S::kIdLabel, u"Static", kLabel, 7, 5, 200, 10);
  for (int i = 0; i < MovieActions::kActions; ++i) {
    const S::ActionItems& a = S::kActionItems[i];
    const int x = 7;
    const int y = 18 + i * (kMoviePanelHeight + 4);
    add(a.group, u"Button", kGroupBox, x, y, kMoviePanelWidth, kMoviePanelHeight);
    add(a.connection, u"Button", kGroupBox, x + 4, y + 10, 120, 50);
    add(a.none, u"Button", kFirstRadio, x + 8, y + 20, 112, 10);
    add(a.channel, u"Button", kRadio, x + 8, y + 32, 112, 10);
    add(a.output, u"Button", kRadio, x + 8, y + 44, 112, 10);
    // The list and the name label share one place in the panel; ShowAction shows at most one of
    // them, depending on the source. The height of 60 includes the dropped-down list.
    add(a.combo, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, x + 130, y + 20, 100, 60);
    add(a.name, u"Static", kLabel, x + 130, y + 22, 100, 20);
    add(a.trueGroup, u"Button", kGroupBox, x + 4, y + 62, 160, 26);
    add(a.effect, u"Button", kFirstRadio, x + 8, y + 73, 74, 10);
    add(a.neutral, u"Button", kRadio, x + 86, y + 73, 74, 10);
    // A zero id marks an action without a transition time; SetTexts, ShowAction and DoDataExchange
    // test for it in the same way.
    if (a.time != 0) {
      add(a.timeLabel, u"Static", kLabel, x + 170, y + 50, 120, 18);
      add(a.time, u"Edit", kEdit, x + 170, y + 70, 40, 12);
    }
  }
  const int bottom = 18 + 4 * (kMoviePanelHeight + 4);
  add(S::kInhibitorLabel, u"Static", kLabel, 7, bottom + 4, 60, 10);
  add(S::kInhibitor, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 70, bottom + 2, 120, 60);
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, dialog.cx - 120, dialog.cy - 20, 52, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, dialog.cx - 62, dialog.cy - 20, 52, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

}  // namespace

// Rows follow the action order, because the action number is the index. In a row, the ids of none,
// channel and output must be consecutive: ShowAction adds 0, 1 or 2 to the first and passes the
// first and last to CheckRadioButton as a range.
const CMovieSettings::ActionItems CMovieSettings::kActionItems[MovieActions::kActions] = {
    {8229, 8230, 8201, 8202, 8203, 8206, 8235, 8231, 8205, 8204, 0, 0, 1173, 1228, 1227},
    {8232, 8236, 8207, 8208, 8209, 8212, 8239, 8237, 8210, 8211, 8238, 8213, 1174, 1229, 1100},
    {8233, 8240, 8214, 8215, 8216, 8219, 8243, 8241, 8217, 8218, 8242, 8220, 1175, 1232, 1100},
    {8234, 8244, 8221, 8222, 8223, 8226, 8247, 8245, 8224, 8225, 8246, 8227, 1176, 1233, 1100},
};

BEGIN_MESSAGE_MAP(CMovieSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CMovieSettings::OnHelpRequest)
END_MESSAGE_MAP()

CMovieSettings::CMovieSettings(CMovieInstrument* owner, const MovieActions& actions, ActionConnections* connections)
    : CDialog(IDD, owner), m_actions(actions), m_controlId(owner ? owner->m_controlId : 0), m_connections(connections) {
  // The static makes the registration run once, however many dialogs are made, and the constructor
  // is early enough because the window is created later.
  static const bool registered = (RegisterMovieSettingsTemplate(), true);
  (void)registered;
}

void CMovieSettings::SetTexts() {
  SetWindowText(LoadLangString(1223));
  CString id;
  id.Format(u"%s: %d", LoadLangString(1447).GetString(), m_controlId);
  SetDlgItemText(kIdLabel, id);
  for (const ActionItems& a : kActionItems) {
    const std::pair<int, int> texts[] = {{a.group, a.groupText}, {a.connection, 1432},    {a.none, 1224},
                                         {a.channel, 1225},      {a.output, 1226},        {a.trueGroup, 1239},
                                         {a.effect, a.effectText}, {a.neutral, a.neutralText}};
    for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
    if (a.timeLabel != 0) SetDlgItemText(a.timeLabel, LoadLangString(1231));
  }
  const std::pair<int, int> texts[] = {{kInhibitorLabel, 1385}, {IDOK, 1002}, {IDCANCEL, 1003}};
  for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
}

// Redraws one panel from m_actions, overwriting what the user has typed or chosen there, so
// callers must first read back whatever is to be kept.
void CMovieSettings::ShowAction(int action) {
  const ActionItems& a = kActionItems[action];
  const BooleanInput& input = m_actions.inputs[action];
  const int source = input.source;
  const bool connected = source != BooleanInput::kNoSource;
  // Source 2 of the blur action checks 8207 + 2 = 8209, its output button. A source other than 1
  // or 2 checks the none button.
  CheckRadioButton(a.none, a.output, a.none + (source == 1 ? 1 : source == 2 ? 2 : 0));
  // These two are set one by one rather than as a range, since the first action's effect id is
  // higher than its neutral id.
  CheckDlgButton(a.neutral, input.flag ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(a.effect, input.flag ? BST_UNCHECKED : BST_CHECKED);
  EnableDlgItems(*this, {a.effect, a.neutral}, connected);
  ShowDlgItems(*this, {a.name}, source == BooleanInput::kChannelSource);
  ShowDlgItems(*this, {a.combo}, source == BooleanInput::kInstrumentSource);
  SetDlgItemText(a.name, input.description);
  if (source == BooleanInput::kInstrumentSource) {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(a.combo));
    combo->ResetContent();
    // With connections the list offers the possible sources and selects the one whose text equals
    // the description; if none does, nothing is selected. Without them the description is the sole
    // entry, just to be read.
    if (m_connections) {
      m_connections->FillSources(*combo, m_controlId, false);
      combo->SetCurSel(combo->FindStringExact(-1, input.description));
    } else {
      combo->AddString(input.description);
      combo->SetCurSel(0);
    }
  }
  // Must stand before the return below, so that the first action's source is recorded as well.
  // OnActionSourceChanged uses the record to tell whether a time edit holds a number or was
  // blanked.
  m_shownSources[action] = source;
  if (a.time == 0) return;
  GetDlgItem(a.time)->EnableWindow(connected);
  if (connected)
    SetDlgItemInt(a.time, static_cast<int>(m_actions.transitionTimes[action]), TRUE);
  else
    SetDlgItemText(a.time, u"");
}

// Attaches the edits to their m_times members but moves no numbers; ShowAction writes the times
// and TypedTime reads them.
void CMovieSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  for (int i = 0; i < MovieActions::kActions; ++i)
    if (kActionItems[i].time != 0) DDX_Control(pDX, kActionItems[i].time, m_times[i]);
}

BOOL CMovieSettings::OnInitDialog() {
  // The base call runs DoDataExchange, so the time edits are attached before the panels are
  // filled.
  CDialog::OnInitDialog();
  SetTexts();
  for (int i = 0; i < MovieActions::kActions; ++i) ShowAction(i);
  auto* inhibitor = static_cast<CComboBox*>(GetDlgItem(kInhibitor));
  inhibitor->ResetContent();
  inhibitor->AddString(m_actions.inhibitText);
  inhibitor->SetCurSel(0);
  // What drives the actions is the screen designer's to change.
  if (!m_connections)
    for (const ActionItems& a : kActionItems) EnableDlgItems(*this, {a.none, a.channel, a.output, a.combo}, false);
  // The inhibiting input is shown for information: its list has the one entry and stays disabled
  // even when connections are lent.
  GetDlgItem(kInhibitor)->EnableWindow(FALSE);
  return TRUE;
}

BOOL CMovieSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  // A nonzero lParam means that a control sent the message, not a menu or accelerator. Clicks on
  // the effect and neutral buttons go to the base class, as their state is read later from the
  // buttons themselves.
  if (m_connections && lParam != 0) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    for (int i = 0; i < MovieActions::kActions; ++i) {
      const ActionItems& a = kActionItems[i];
      if (code == CBN_SELCHANGE && id == a.combo) return OnSourceSelected(i), TRUE;
      if (code == BN_CLICKED && (id == a.none || id == a.channel || id == a.output))
        return OnActionSourceChanged(i), TRUE;
    }
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CMovieSettings::OnActionSourceChanged(int action) {
  // The times typed so far stay with the actions that show them.
  for (int i = 1; i < MovieActions::kActions; ++i) {
    const bool shown = m_shownSources[i] != BooleanInput::kNoSource;
    m_actions.transitionTimes[i] = shown ? static_cast<float>(TypedTime(i)) : 0.0f;
  }
  // Without this, ShowAction would put the clicked action's effect choice back to the stored one.
  for (int i = 0; i < MovieActions::kActions; ++i)
    m_actions.inputs[i].flag = IsDlgButtonChecked(kActionItems[i].neutral) == BST_CHECKED;
  const ActionItems& a = kActionItems[action];
  BooleanInput& input = m_actions.inputs[action];
  input.source = IsDlgButtonChecked(a.output) == BST_CHECKED    ? BooleanInput::kInstrumentSource
                 : IsDlgButtonChecked(a.channel) == BST_CHECKED ? BooleanInput::kChannelSource
                                                                : BooleanInput::kNoSource;
  if (input.source == BooleanInput::kNoSource) {
    input.flag = false;
    input.channel = 0;
    input.description.Empty();
    m_actions.transitionTimes[action] = 0.0f;
  } else if (input.source == BooleanInput::kChannelSource) {
    // The chooser works on local copies, so cancelling it leaves the stored channel and
    // description alone. The source then becomes none, and OnOK sets the action's time to 0.
    int channel = input.channel;
    CString description = input.description;
    if (m_connections->ChooseChannel(channel, description)) {
      input.channel = channel;
      input.description = description;
    } else {
      // The action falls back to no source; its channel stays as it was.
      input.source = BooleanInput::kNoSource;
    }
  }
  ShowAction(action);
}

void CMovieSettings::OnSourceSelected(int action) {
  auto* combo = static_cast<CComboBox*>(GetDlgItem(kActionItems[action].combo));
  const int index = combo->GetCurSel();
  // GetCurSel gives -1 when nothing is selected.
  if (index < 0) return;
  combo->GetLBText(index, m_actions.inputs[action].description);
  // The channel number is in the low 16 bits of the item data; the upper bits are dropped, so
  // 0x00030011 would give channel 17.
  m_actions.inputs[action].channel = static_cast<int>(combo->GetItemData(index) & 0xFFFF);
}

// Valid for actions 1 to 3; the first action's edit is never attached to a window.
double CMovieSettings::TypedTime(int action) const { return m_times[action].GetValue(); }

void CMovieSettings::OnOK() {
  for (int i = 0; i < MovieActions::kActions; ++i)
    m_actions.inputs[i].flag = IsDlgButtonChecked(kActionItems[i].neutral) == BST_CHECKED;
  m_actions.transitionTimes[0] = 0.0f;
  for (int i = 1; i < MovieActions::kActions; ++i) {
    // An unconnected action has an empty edit, so it is given 0 instead of being read.
    const bool connected = m_actions.inputs[i].source != BooleanInput::kNoSource;
    m_actions.transitionTimes[i] = connected ? static_cast<float>(TypedTime(i)) : 0.0f;
  }
  for (int i = 1; i < MovieActions::kActions; ++i) {
    if (m_actions.inputs[i].source == BooleanInput::kNoSource) continue;
    const double time = m_actions.transitionTimes[i];
    // Written as a test for good values, so that a NaN, which fails both comparisons, is refused
    // along with -1 or 20.5.
    if (time >= 0.0 && time <= kMovieTransitionLimit) continue;
    ::MessageBox(m_hWnd, LoadLangString(1243), g_strAppTitle, MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(GetDlgItem(kActionItems[i].time));
    SendDlgItemMessage(kActionItems[i].time, EM_SETSEL, 0, -1);
    // The dialog stays open with the offending time selected. m_actions already holds the refused
    // value, but the next OK reads the edits again.
    return;
  }
  EndDialog(IDOK);
}

LRESULT CMovieSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 123); }
