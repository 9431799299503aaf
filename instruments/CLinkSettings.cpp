/*
 * Runs the link's settings dialog on public fields that the link fills before it opens and reads
 * back after OK. The data takes two routes: the data exchange carries the mode, the name and the
 * input labels, while the time edits, the operand button and the Not boxes are set and read by
 * hand. Source and ignore choices go into the fields as they are made; times, operand and Not
 * flags wait for OnOK. Handlers that push the fields back to the controls would undo what has not
 * been fetched yet, so a mode click or leaving the name fetches at once.
 */
#include "instruments/CLinkSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "instruments/ActionConnections.h"
#include "instruments/CInstrument.h"
#include "mfc/CDataExchange.h"
#include "mfc/CPaintDC.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kLinkSettingsHelpContext = 106;
constexpr int kMaxNameLength = 50;
constexpr int kOperandFontHeight = 24;
// Dialog-unit rows of the five inputs: the first row's top and the pitch.
constexpr int kFirstRowTop = 100;
constexpr int kRowPitch = 16;
// The designer's caption of its source combo: what an input follows.
constexpr int kSourceLabelText = 1226;

// Lays out the dialog in dialog units and registers it under IDD, which has to happen before the
// dialog is shown. The English captions only hold the place until SetTexts puts in the language's
// own.
void RegisterLinkSettingsTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  using S = CLinkSettings;
  win32::DialogTemplate dialog;
  dialog.cx = 310;
  dialog.cy = 225;
  auto label = [](int id, short x, short y, short cx) {
    return DialogItemTemplate{id, u"Static", u"", kLabel, 0, x, y, cx, 10};
  };
  auto edit = [](int id, short y) { return DialogItemTemplate{id, u"Edit", u"", kEdit, 0, 245, y, 40, 13}; };
  dialog.items = {
      label(S::kInstrumentLabelId, 7, 5, 200),
      DialogItemTemplate{S::kModeGroupId, u"Button", u"Duration Time", kGroupBox, 0, 7, 18, 140, 52},
      DialogItemTemplate{S::kUnlimitedId, u"Button", u"Unlimited", kFirstRadio, 0, 14, 30, 120, 10},
      DialogItemTemplate{S::kImpulseId, u"Button", u"Impulse", kRadio, 0, 14, 42, 120, 10},
      DialogItemTemplate{S::kLimitedId, u"Button", u"Limited", kRadio, 0, 14, 54, 120, 10},
      label(S::kStartDelayLabelId, 155, 20, 88), edit(S::kStartDelayId, 18), label(S::kUnitLabelIds[0], 288, 20, 18),
      label(S::kDurationLabelId, 155, 36, 88), edit(S::kDurationId, 34), label(S::kUnitLabelIds[1], 288, 36, 18),
      label(S::kStopDelayLabelId, 155, 52, 88), edit(S::kStopDelayId, 50), label(S::kUnitLabelIds[2], 288, 52, 18),
      label(S::kNotResponsiveLabelId, 155, 68, 88), edit(S::kNotResponsiveId, 66),
      label(S::kUnitLabelIds[3], 288, 68, 18),
      label(S::kNotLabelId, 78, kFirstRowTop - 12, 30),
      DialogItemTemplate{S::kIgnoreLabelId, u"Static", u"", kLabel, 0, 215, 86, 90, 10},
      DialogItemTemplate{S::kIgnoreComboId, u"ComboBox", u"", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL,
                         0, 215, 98, 90, 60},
      // Shown only when the designer lends its sources, below the output.
      DialogItemTemplate{S::kSourceLabelId, u"Static", u"", SS_LEFT, 0, 215, 156, 90, 10},
      DialogItemTemplate{S::kSourceComboId, u"ComboBox", u"", WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 215,
                         167, 90, 60},
      DialogItemTemplate{S::kOperandId, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX | BS_PUSHLIKE, 0,
                         180, kFirstRowTop + 2 * kRowPitch - 7, 30, 24},
      label(S::kOutputLabelId, 250, kFirstRowTop + 2 * kRowPitch, 40),
      label(S::kNameLabelId, 7, 187, 125),
      DialogItemTemplate{S::kNameId, u"Edit", u"", kEdit, 0, 135, 185, 120, 13},
      DialogItemTemplate{IDOK, u"Button", u"OK", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 195, 205, 52, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"Cancel", kButton | WS_GROUP, 0, 252, 205, 52, 14},
  };
  for (int i = 0; i < S::kInputCount; ++i) {
    // The row tops come to 100, 116, 132, 148 and 164. The operand button, 24 units high from 125,
    // has its centre at 137, the same as the 10 unit high third row, so the output leaves level
    // with the middle input.
    const short top = static_cast<short>(kFirstRowTop + i * kRowPitch);
    // Input 1 opens a second radio group, as Unlimited opens the first. In a shared group, picking
    // an input would clear the chosen mode.
    const DWORD radio = i == 0 ? kFirstRadio : kRadio;
    const char16_t digit[2] = {static_cast<char16_t>(u'1' + i), 0};
    dialog.items.push_back(DialogItemTemplate{S::kFirstInputRadioId + i, u"Button", digit, radio, 0, 7, top, 20, 10});
    dialog.items.push_back(label(S::kFirstInputNameId + i, 28, top, 48));
    // The Not ids are looked up because they have a gap: 8335, between the first box and the
    // second, is the heading's.
    dialog.items.push_back(DialogItemTemplate{S::kNotIds[i], u"Button", u"", kCheckBox, 0, 80, top, 12, 10});
  }
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CLinkSettings::IDD), std::move(dialog));
}

int CentreY(const RECT& rect) { return (rect.top + rect.bottom) / 2; }

// A source item's data holds the control id in its low word, flags above.
int SourceOf(DWORD_PTR data) { return static_cast<int>(data & 0xFFFF); }

}  // namespace

BEGIN_MESSAGE_MAP(CLinkSettings, CDialog)
  ON_WM_PAINT()
  ON_WM_DESTROY()
  ON_CONTROL_RANGE(BN_CLICKED, CLinkSettings::kFirstInputRadioId, CLinkSettings::kFirstInputRadioId + 4,
                   &CLinkSettings::OnSelectInput)
  ON_CBN_SELCHANGE(CLinkSettings::kIgnoreComboId, &CLinkSettings::OnIgnoreChange)
  ON_CBN_SELCHANGE(CLinkSettings::kSourceComboId, &CLinkSettings::OnSourceChange)
  ON_BN_CLICKED(CLinkSettings::kUnlimitedId, &CLinkSettings::OnUnlimited)
  ON_BN_CLICKED(CLinkSettings::kImpulseId, &CLinkSettings::OnImpulse)
  ON_BN_CLICKED(CLinkSettings::kLimitedId, &CLinkSettings::OnLimited)
  ON_EN_KILLFOCUS(CLinkSettings::kNameId, &CLinkSettings::OnNameLeft)
  ON_BN_CLICKED(CLinkSettings::kOperandId, &CLinkSettings::OnOperand)
  ON_MESSAGE(WM_HELP, &CLinkSettings::OnHelpRequest)
END_MESSAGE_MAP()

CLinkSettings::CLinkSettings(CInstrument* link, ActionConnections* sources)
    : CDialog(IDD, link), m_link(link), m_sources(sources) {
  // The static's initialiser runs once per program, so further dialogs reuse the registered
  // template.
  static const bool registered = (RegisterLinkSettingsTemplate(), true);
  (void)registered;
}

// Attaches the controls and carries label texts, name and mode in the direction of the call. The
// four time edits are attached here but their values are not exchanged: ShowTime writes them and
// OnOK reads them.
void CLinkSettings::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kOperandId, m_operand);
  DDX_Control(pDX, kStartDelayId, m_startDelay);
  DDX_Control(pDX, kStopDelayId, m_stopDelay);
  DDX_Control(pDX, kNotResponsiveId, m_notResponsive);
  DDX_Control(pDX, kDurationId, m_duration);
  DDX_Control(pDX, kIgnoreComboId, m_ignoreCombo);
  DDX_Control(pDX, kSourceComboId, m_sourceCombo);
  for (int i = 0; i < kInputCount; ++i) DDX_Text(pDX, kFirstInputNameId + i, m_labels[i]);
  DDX_Text(pDX, kNameId, LinkName);
  DDV_MaxChars(pDX, LinkName, kMaxNameLength);
  // Mode is the position within the radio group, so the template's order Unlimited, Impulse,
  // Limited must stay 0, 1, 2, the numbers the link uses for its modes.
  DDX_Radio(pDX, kUnlimitedId, Mode);
}

void CLinkSettings::SetTexts() {
  SetWindowText(LoadLangString(1259));
  SetDlgItemText(kInstrumentLabelId, m_link->IdText());
  // Impulse and Limited have their text numbers the other way round from their modes (1271 and
  // 1270), so the pairs cannot be replaced by counting.
  const std::pair<int, int> texts[] = {
      {kModeGroupId, 1268},       {kUnlimitedId, 1269},      {kImpulseId, 1271},        {kLimitedId, 1270},
      {kStartDelayLabelId, 1263}, {kDurationLabelId, 1261},  {kStopDelayLabelId, 1264}, {kNotResponsiveLabelId, 1262},
      {kIgnoreLabelId, 2208},     {kNotLabelId, 1266},       {kOutputLabelId, 1267},    {kNameLabelId, 1260},
      {IDOK, 1002},               {IDCANCEL, 1003},
  };
  for (const auto& [item, text] : texts) SetDlgItemText(item, LoadLangString(text));
  for (int unit : kUnitLabelIds) SetDlgItemText(unit, LoadLangString(1134));
}

BOOL CLinkSettings::OnInitDialog() {
  // The base call attaches the control members through the data exchange; the font, check and time
  // calls below need them attached.
  CDialog::OnInitDialog();
  SetTexts();
  m_operandFont.CreateFont(kOperandFontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
  m_operand.SetFont(&m_operandFont);
  // The check has to be set before the text, since ShowOperandText reads the button and not
  // OperandAnd.
  m_operand.SetCheck(OperandAnd ? BST_CHECKED : BST_UNCHECKED);
  ShowOperandText();
  // Duration belongs to Limited and the stop delay to Unlimited; Impulse leaves both edits empty
  // and disabled.
  ShowTime(m_duration, Mode == 2, Duration);
  ShowTime(m_stopDelay, Mode == 0, StopDelay);
  ShowTime(m_notResponsive, true, NotResponsive);
  ShowTime(m_startDelay, true, StartDelay);
  for (int i = 0; i < kInputCount; ++i) {
    CheckDlgButton(kNotIds[i], InputNot[i] ? BST_CHECKED : BST_UNCHECKED);
    m_labels[i] = InputNames[i];
  }
  // No input is selected at first, so the ignore and source combos have nothing to act on until a
  // radio is clicked.
  m_selectedInput = 0;
  // What the link is made of is the screen designer's to change.
  if (m_sources) {
    ShowSources();
  } else {
    for (int id : kNotIds) GetDlgItem(id)->EnableWindow(FALSE);
    EnableDlgItems(*this, {kOperandId, kNameId, kUnlimitedId, kImpulseId, kLimitedId}, false);
    // An input without a source cannot be selected here, since its ignore flag would have no
    // meaning.
    for (int i = 0; i < kInputCount; ++i) {
      if (InputIds[i] == 0) GetDlgItem(kFirstInputRadioId + i)->EnableWindow(FALSE);
    }
  }
  // The order fixes the meaning: the first entry must be kIgnored (0) and the second kEnabled (1).
  // The combo is created without sorting, so the language cannot change it.
  m_ignoreCombo.AddString(LoadLangString(1272));
  m_ignoreCombo.AddString(LoadLangString(1273));
  for (int i = 0; i < kInputCount; ++i) GetDlgItem(kFirstInputNameId + i)->EnableWindow(!InputIgnored[i]);
  // The labels were filled after the base call had done its exchange, so a second one is needed to
  // show them.
  UpdateData(FALSE);
  m_initialised = true;
  return TRUE;
}

void CLinkSettings::ShowTime(CNumEdit& edit, bool enabled, double value) {
  edit.EnableWindow(enabled);
  if (enabled)
    edit.SetValue(value);
  else
    edit.SetWindowText(u"");
}

void CLinkSettings::ShowOperandText() {
  m_operand.SetWindowText(LoadLangString(m_operand.GetCheck() == BST_CHECKED ? 1256 : 1257));
}

// The radio ids are consecutive, so 8342 gives input 3. The selection is kept from 1 because 0
// means none, while the arrays count from 0.
void CLinkSettings::OnSelectInput(UINT id) {
  m_selectedInput = static_cast<int>(id) - kFirstInputRadioId + 1;
  const int input = m_selectedInput - 1;
  if (InputNames[input].IsEmpty())
    m_ignoreCombo.SetCurSel(-1);
  else
    m_ignoreCombo.SetCurSel(InputIgnored[input] ? kIgnored : kEnabled);
  if (m_sources) ShowSource(input);
}

void CLinkSettings::ShowSources() {
  m_sources->FillSources(m_sourceCombo, m_link->m_controlId, true);
  m_sourceCombo.ShowWindow(SW_SHOW);
  CWnd* label = GetDlgItem(kSourceLabelId);
  label->SetWindowText(m_sources->Text(kSourceLabelText));
  label->ShowWindow(SW_SHOW);
}

// Compares the control id in the low word of the item data, so an item holding 0x10005 matches
// input id 5. If no item matches, -1 leaves the combo blank.
void CLinkSettings::ShowSource(int input) {
  int shown = -1;
  for (int item = 0; item < m_sourceCombo.GetCount(); ++item)
    if (SourceOf(m_sourceCombo.GetItemData(item)) == InputIds[input]) shown = item;
  // An input without a source shows the "None" entry.
  m_sourceCombo.SetCurSel(shown);
}

// Gives the selected input a new source, or frees it when the chosen entry has id 0. The id and
// the name change together, because OnSelectInput tells a free input by its empty name.
void CLinkSettings::OnSourceChange() {
  const int item = m_sourceCombo.GetCurSel();
  if (m_selectedInput == 0 || item < 0) return;
  const int input = m_selectedInput - 1;
  InputIds[input] = SourceOf(m_sourceCombo.GetItemData(item));
  if (InputIds[input] == 0)
    InputNames[input].Empty();
  else
    m_sourceCombo.GetLBText(item, InputNames[input]);
  m_labels[input] = InputNames[input];
  // A newly chosen source takes part; a freed input has nothing to ignore.
  InputIgnored[input] = false;
  m_ignoreCombo.SetCurSel(InputIds[input] == 0 ? -1 : kEnabled);
  GetDlgItem(kFirstInputNameId + input)->EnableWindow(TRUE);
  // Besides the label this rewrites the name edit and the mode radios from the fields, which is
  // why those are fetched as soon as they change.
  UpdateData(FALSE);
}

void CLinkSettings::OnIgnoreChange() {
  if (m_selectedInput == 0) return;
  const int input = m_selectedInput - 1;
  InputIgnored[input] = m_ignoreCombo.GetCurSel() == kIgnored;
  GetDlgItem(kFirstInputNameId + input)->EnableWindow(!InputIgnored[input]);
  UpdateData(FALSE);
}

// Mode still holds the previous choice here, as the exchange at the end is what updates it.
// Clicking Unlimited again therefore keeps the stop delay already typed, while coming from another
// mode starts it at 0.
void CLinkSettings::OnUnlimited() {
  if (Mode != 0) {
    m_stopDelay.EnableWindow(TRUE);
    m_stopDelay.SetValue(0.0);
  }
  ShowTime(m_duration, false, 0.0);
  UpdateData(TRUE);
}

void CLinkSettings::OnImpulse() {
  ShowTime(m_stopDelay, false, 0.0);
  ShowTime(m_duration, false, 0.0);
  UpdateData(TRUE);
}

// As in OnUnlimited, the old Mode decides: a second click on Limited keeps the duration that was
// entered.
void CLinkSettings::OnLimited() {
  ShowTime(m_stopDelay, false, 0.0);
  if (Mode != 2) {
    m_duration.EnableWindow(TRUE);
    m_duration.SetValue(0.0);
  }
  UpdateData(TRUE);
}

// Without this fetch, the next UpdateData(FALSE) from a combo would put the old LinkName over the
// text just typed.
void CLinkSettings::OnNameLeft() { UpdateData(TRUE); }

// The auto check box has already toggled when the click arrives, so the text follows the new
// state.
void CLinkSettings::OnOperand() { ShowOperandText(); }

// Validates before it closes. A name that fails the exchange or a time outside 0 to kLongestTime
// keeps the dialog open, and the time, operand and result fields are assigned after the last
// check.
void CLinkSettings::OnOK() {
  if (!UpdateData(TRUE)) return;
  for (int i = 0; i < kInputCount; ++i) InputNot[i] = IsDlgButtonChecked(kNotIds[i]) == BST_CHECKED;
  // The edit is empty outside Limited, so the duration is taken as 0 there instead of being read.
  const double duration = Mode == 2 ? m_duration.GetValue() : 0.0;
  const double notResponsive = m_notResponsive.GetValue();
  const double startDelay = m_startDelay.GetValue();
  const double stopDelay = m_stopDelay.GetValue();
  // Both ends are allowed: 0 and 100 pass, 100.5 brings the message. The loop stops at the first
  // bad value, so one message appears however many are wrong.
  for (double value : {duration, notResponsive, startDelay, stopDelay}) {
    if (value >= 0.0 && value <= kLongestTime) continue;
    CString text;
    text.Format(LoadLangString(1258).GetString(), static_cast<int>(kLongestTime));
    ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONINFORMATION);
    return;
  }
  Duration = duration;
  NotResponsive = notResponsive;
  StartDelay = startDelay;
  StopDelay = stopDelay;
  OperandAnd = m_operand.GetCheck() == BST_CHECKED;
  EndDialog(IDOK);
}

RECT CLinkSettings::ItemRect(int id) {
  RECT rect{};
  GetDlgItem(id)->GetWindowRect(&rect);
  ScreenToClient(&rect);
  return rect;
}

// Draws a line from each Not box to the operand and one from the operand to the output, measured
// from the real control positions so that it follows the font's dialog units.
void CLinkSettings::OnPaint() {
  // The paint DC must be made even when nothing is drawn, because it validates the window;
  // returning without it would bring WM_PAINT back endlessly.
  CPaintDC dc(this);
  if (!m_initialised) return;
  const RECT firstNot = ItemRect(kNotIds[0]);
  const RECT operand = ItemRect(kOperandId);
  const RECT output = ItemRect(kOutputLabelId);
  // One row's pitch in pixels, from the second radio's centre to the first Not box's. Both kinds
  // are 10 units high, so their centres agree within a row.
  const int rowHeight = CentreY(ItemRect(kFirstInputRadioId + 1)) - CentreY(firstNot);
  HGDIOBJ old = ::SelectObject(dc.m_hDC, ::GetStockObject(BLACK_PEN));
  for (int i = 0; i < kInputCount; ++i) {
    const int y = CentreY(firstNot) + i * rowHeight;
    ::MoveToEx(dc.m_hDC, firstNot.right, y, nullptr);
    ::LineTo(dc.m_hDC, operand.left, y);
  }
  ::MoveToEx(dc.m_hDC, operand.left, CentreY(operand), nullptr);
  ::LineTo(dc.m_hDC, output.right, CentreY(operand));
  ::SelectObject(dc.m_hDC, old);
}

void CLinkSettings::OnDestroy() {
  m_operandFont.DeleteObject();
  CDialog::OnDestroy();
}

LRESULT CLinkSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kLinkSettingsHelpContext); }
