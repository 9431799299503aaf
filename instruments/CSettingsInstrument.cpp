/*
 * Shows one stored setting of a channel as read-only text on a screen: a filter cutoff, a pair of
 * limits or a constant. Loading reads the instrument's row, checks that the channel or constant
 * still exists, creates the window and then fetches the numbers through the screen. Those numbers
 * live in two pairs of fields, constants and cutoffs, and the setting type decides which pair is
 * formatted, refreshed and handed to the editor. During replay, arriving channel blocks trigger a
 * re-read, so the text follows the setting as it changes.
 */
#include "instruments/CSettingsInstrument.h"

#include <algorithm>

#include "datafiles/DataFileCheck.h"
#include "datafiles/SessionValues.h"
#include "datafiles/TVirtChannelSettings.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "dialogs/CFilterFrequency.h"
#include "dialogs/CVCConstant.h"
#include "dialogs/DialogItems.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"
#include "mfc/CDC.h"
#include "mfc/CDataExchange.h"
#include "mfc/CMenu.h"
#include "win32/DialogTemplate.h"

namespace {

// Threshold for telling a real number from the "no value" marker. ShowConstantValues stores 1e38
// in Constant1 when there is a single value, and 1e38 > 5e36 makes later tests choose the
// one-value form.
constexpr float kMissing = 5e36f;
constexpr int kFirstGeneralConstant = 501;

void RegisterSettingsTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 80;
  dialog.cy = 30;
  // The edit control has to be multiline because descriptions and paired values are joined with
  // line breaks. The button has no visible style and exists to receive the keyboard focus.
  dialog.items = {
      {CSettingsInstrument::kTextId, u"Edit", u"", WS_VISIBLE | ES_MULTILINE | ES_READONLY, 0, 0, 0, 80, 30},
      {CSettingsInstrument::kFocusButtonId, u"Button", u"", BS_PUSHBUTTON, 0, 0, 0, 1, 1},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSettingsInstrument::kTemplateId), std::move(dialog));
}

// The channel kind the screen checks for each kind of setting.
int ChannelKind(int settingsType) {
  switch (settingsType) {
    case CSettingsInstrument::kCutoffs: return 20;
    case CSettingsInstrument::kConstant: return 21;
    case CSettingsInstrument::kBandEdges: return 22;
    case CSettingsInstrument::kLimits: return 24;
    default: return 27;
  }
}

}  // namespace

CSettingsInstrument::CSettingsInstrument(CScreen* host) : CInstrument(kTemplateId, host), ValueText(false, false) {
  // A static local is initialised once, so the template is registered with the first instrument
  // constructed and later instances skip it.
  static const bool registered = (RegisterSettingsTemplate(), true);
  (void)registered;
  m_sizeClass = 3;
  m_backgroundColor = RGB(255, 255, 255);
}

void CSettingsInstrument::DoDataExchange(CDataExchange* pDX) {
  CInstrument::DoDataExchange(pDX);
  DDX_Control(pDX, kTextId, ValueText);
  DDX_Control(pDX, kFocusButtonId, FocusButton);
}

BOOL CSettingsInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  ValueText.SetTransparent(false);
  ValueText.SendMessage(EM_SETREADONLY, TRUE, 0);
  // The values sit flush against the instrument's edges.
  ValueText.SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(0, 0));
  ValueText.HideCaret();
  // WM_SIZE can arrive while the window is still being created; the handler moves the text control
  // only once this flag is set.
  m_initialised = true;
  return TRUE;
}

// Returns kLoaded or a code saying why loading stopped. The channel check comes before window
// creation, so a row whose channel is gone normally never gets a window.
int CSettingsInstrument::LoadFromDatabase(int controlId) {
  CRecSettingsInstr row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  ChannelNumber = row.ChannelNumber;
  Description = row.ChannelDescription;
  SettingsType = row.SettingsType;
  // Every type except cutoffs is treated as kind 4, which is always shown as a low and a high
  // edge.
  if (SettingsType != kCutoffs) FilterKind = 4;
  const int check = !ReadsStoredSetting() ? CScreen::kChannelUnchanged
                    : SettingsType == kGeneralConstant
                        ? CheckGeneralConstant(nullptr)
                        : m_screen->CheckInstrumentChannel(ChannelNumber, ChannelKind(SettingsType), Description);
  if (check == CScreen::kChannelMissing) {
    ChannelNumber = 0;
    // A missing general constant may still be kept on screen, with channel number 0; any other
    // missing channel ends the load here.
    if (SettingsType != kGeneralConstant || !KeepMissingConstant()) return kLoadMissingRow;
  }
  // In check mode the description and channel number are already up to date at this point, and no
  // window is wanted.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  ForeColor = static_cast<COLORREF>(row.ForeColor);
  HideDescription = row.HideDescription;
  // The font is taken from the row's fields, so this has to happen before the row is closed.
  const LOGFONT font = RowFont(row);
  row.Close();
  ApplyColors();
  ValueText.SetLogFont(&font);
  // A constant kept with channel number 0 fails this test, so its window opens without a lookup.
  if (ReadsStoredSetting() && ChannelNumber > 100) ShowSetting();
  return kLoaded;
}

void CSettingsInstrument::ShowSetting() {
  if (SettingsType == kGeneralConstant)
    ShowGeneralConstant();
  else if (SettingsType == kConstant)
    ShowConstantValues();
  else
    ShowChannelSettings(SettingsType == kLimits);
}

CString CSettingsInstrument::GeneralConstantsFile() const { return g_strDataRoot + u"\\SettingsTemp.dat"; }

bool CSettingsInstrument::OpenGeneralConstants(CADODatabase& database) const {
  return OpenDataFile(database, GeneralConstantsFile());
}

// Has two uses. With a null pointer it checks the stored description and returns 0 for unchanged,
// 1 for not found and 2 when Description was updated. With a pointer it fetches the value, leaves
// Description alone and returns 0 or 1.
int CSettingsInstrument::CheckGeneralConstant(float* value) {
  const CString path = GeneralConstantsFile();
  CADODatabase database;
  if (!OpenGeneralConstants(database)) {
    ::MessageBox(m_screen->m_hWnd, LoadLangString(1044) + path, g_strAppTitle, MB_OK | MB_ICONWARNING);
    return 1;
  }
  CRecGeneralConstant row(&database);
  CString query;
  query.Format(u"SELECT * FROM GeneralConstants WHERE ConstantNumber = %d", ChannelNumber);
  try {
    int rows = 0;
    if (row.Open(CADORecordset::openQuery, query, true))
      for (; !row.IsEOF(); row.MoveNext()) ++rows;
    // The number must identify exactly one record, so no match and duplicates are both failures.
    // The user is told only when a value was asked for.
    if (rows != 1) {
      if (value) ::MessageBox(m_screen->m_hWnd, LoadLangString(6105), g_strAppTitle, MB_OK | MB_ICONWARNING);
      return 1;
    }
    // Counting left the recordset at its end, so it has to return to the first row before fields
    // are read.
    row.MoveFirst();
    if (value) {
      *value = row.Value;
      return 0;
    }
    if (Description.CompareNoCase(row.Description) == 0) return 0;
    Description = row.Description;
    return 2;
  } catch (CADOException* e) {
    // The exception is caught by pointer, so the handler has to release it.
    e->Delete();
    ReportOutdatedDataFile(m_screen->m_hWnd, m_screen->GetChannelSetName());
    return 1;
  }
}

// A hidden description drops its line break as well, so the values move up to the first line.
void CSettingsInstrument::ShowText(const CString& values) {
  const CString line = HideDescription ? CString() : Description + u"\r\n";
  if (ValueText.m_hWnd) ValueText.SetText(line + values, true);
}

CString CSettingsInstrument::Text() const {
  CString text;
  if (ValueText.m_hWnd) ValueText.GetWindowText(text);
  return text;
}

CString CSettingsInstrument::LimitsText() const {
  CString text;
  text.Format(u"%s = %.2f\r\n%s = %.2f", LoadLangString(1418).GetString(), static_cast<double>(Constant1),
              LoadLangString(1419).GetString(), static_cast<double>(Constant2));
  return text;
}

// Kinds 0 and 1 show one cutoff, higher kinds show two. Precision grows for small numbers: kind 4
// with edges 0.015625 and 0.5 uses six decimals, since three would show the low edge as 0.016.
CString CSettingsInstrument::ValueTextFor(int filterKind, float low, float high) const {
  CString text;
  if (filterKind <= 1) {
    text.Format(low < 0.1f ? u"CF = %.3f" : u"CF = %.1f", static_cast<double>(low));
    return text;
  }
  const char16_t* format = filterKind == 4 && high <= 0.5f ? u"LCF = %.6f\r\nHCF = %.6f"
                           : low < 0.1f                    ? u"LCF = %.3f\r\nHCF = %.3f"
                                                           : u"LCF = %.1f\r\nHCF = %.1f";
  text.Format(format, static_cast<double>(low), static_cast<double>(high));
  return text;
}

// Keeps the low cutoff at one step or more and the high cutoff at least one step above it. The low
// one must be raised first: with step 0.5, cutoffs 0 and 0.3 become 0.5 and 1.0.
void CSettingsInstrument::RaiseCutoffsToStep() {
  const auto step = static_cast<float>(FrequencyStep);
  LowCutoffFrequency = std::max(LowCutoffFrequency, step);
  HighCutoffFrequency = std::max(HighCutoffFrequency, LowCutoffFrequency + step);
}

void CSettingsInstrument::ShowChannelSettings(bool limits) {
  // This text stands until ShowText replaces it, and it stays in the control if the lookup below
  // fails.
  if (ValueText.m_hWnd) ValueText.SetText(LoadLangString(528), true);
  TVirtChannelSettings block = NewVirtChannelSettings();
  block.Coefficient1 = block.Coefficient2 = 1.0f;
  int algorithm = 0;
  float value = 0.0f;
  if (!m_screen->GetVirtChannelSettings(ChannelNumber, &block, algorithm, false, value)) {
    TellSettingsUnavailable(false);
    return;
  }
  if (limits) {
    Constant1 = block.Coefficient1;
    Constant2 = block.Coefficient2;
    ShowText(LimitsText());
    return;
  }
  LowCutoffFrequency = block.LowCutoffFrequency;
  HighCutoffFrequency = block.HighCutoffFrequency;
  FilterKind = static_cast<std::int16_t>(SettingsType != kCutoffs ? 4 : block.Type);
  // A step is chosen only while none is set, so one given through SetFrequencyStep survives. The
  // choice looks at the high cutoff as loaded, before it is raised: a kind 4 band ending at 0.5
  // gets 0.015625, one ending at 30 gets 0.5.
  if (FrequencyStep == 0) FrequencyStep = FilterKind != 4 ? 0.001 : HighCutoffFrequency <= 0.5f ? 0.015625 : 0.5;
  RaiseCutoffsToStep();
  ShowText(ValueTextFor(FilterKind, LowCutoffFrequency, HighCutoffFrequency));
}

void CSettingsInstrument::TellSettingsUnavailable(bool) {
  ::MessageBox(m_hWnd, LoadLangString(6125), g_strAppTitle, MB_OK | MB_ICONWARNING);
}

void CSettingsInstrument::ApplyColors() {
  ValueText.SetBkColor(m_backgroundColor);
  ValueText.SetTextColor(ForeColor);
}

void CSettingsInstrument::ShowConstantValues() {
  TVirtChannelSettings block = NewVirtChannelSettings();
  int algorithm = 0;
  float value = 0.0f;
  if (!m_screen->GetVirtChannelSettings(ChannelNumber, &block, algorithm, true, value)) {
    TellSettingsUnavailable(true);
    return;
  }
  // Only this combination carries two values. They are sorted, so 5 and 2 give Constant1 = 2 and
  // Constant2 = 5.
  if ((algorithm == 5 || algorithm == 12) && block.Type == 1) {
    Constant1 = std::min(value, block.TimePeriod);
    Constant2 = std::max(value, block.TimePeriod);
  } else {
    Constant2 = value;
    // Marks the first constant as absent; SetValues, RefreshValue and OpenEditor all test for this
    // to pick the one-value form.
    Constant1 = 1e38f;
  }
  CString single;
  single.Format(u"%.2f", static_cast<double>(Constant2));
  ShowText(Constant1 > kMissing ? single : LimitsText());
}

// Stores and shows new numbers in the form the setting already has. A single constant uses value1
// alone and leaves Constant1 untouched, which keeps the absent marker in place for the next call.
void CSettingsInstrument::SetValues(float value1, float value2) {
  const bool single = SettingsType == kGeneralConstant || (SettingsType == kConstant && Constant1 > kMissing);
  const bool pair = SettingsType == kLimits || (SettingsType == kConstant && Constant1 <= kMissing);
  if (single) {
    Constant2 = value1;
    CString text;
    text.Format(u"%.2f", static_cast<double>(Constant2));
    ShowText(text);
    return;
  }
  if (pair) {
    Constant1 = value1;
    Constant2 = value2;
    ShowText(LimitsText());
    return;
  }
  // The same lower bounds as in RaiseCutoffsToStep apply, so a value below one step is stored and
  // shown raised.
  LowCutoffFrequency = std::max(value1, static_cast<float>(FrequencyStep));
  if (FilterKind >= 2) {
    HighCutoffFrequency = std::max(value2, LowCutoffFrequency + static_cast<float>(FrequencyStep));
    ShowText(ValueTextFor(FilterKind, LowCutoffFrequency, HighCutoffFrequency));
    return;
  }
  CString text;
  text.Format(value1 < 0.1f ? u"CF = %.3f" : u"CF = %.1f", static_cast<double>(LowCutoffFrequency));
  ShowText(text);
}

void CSettingsInstrument::SetFrequencyStep(double step) {
  FrequencyStep = step;
  RaiseCutoffsToStep();
  ShowText(ValueTextFor(std::max<int>(FilterKind, 2), LowCutoffFrequency, HighCutoffFrequency));
}

void CSettingsInstrument::RefreshValue() {
  // A single constant is requested as kind -1 to set it apart from a constant with two values. If
  // the lookup fails, the old values stay on display.
  const int kind = SettingsType == kConstant && Constant1 > kMissing ? -1 : SettingsType;
  float value1 = 0.0f, value2 = 0.0f;
  if (m_screen->GetVirtChannelParameter(ChannelNumber, kind, value1, value2)) SetValues(value1, value2);
}

// Asks for one input, index 0, and only in a replay session. The context carries this object's
// address, so the instrument must outlive the callbacks.
bool CSettingsInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (CurrentSessionMode() != kSessionReplay || index != 0) return false;
  input.channel = ChannelNumber;
  input.callback = &CSettingsInstrument::OnChannelBlock;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

// The samples are ignored; the arrival of a block only serves as the signal to read the setting
// again.
void CSettingsInstrument::OnChannelBlock(float*, ConsumerBlockInfo*, int, intptr_t context) {
  reinterpret_cast<CSettingsInstrument*>(context)->RefreshValue();
}

void CSettingsInstrument::StopDisplay() {
  if (EditorDialog) {
    CSettingsEditor* editor = EditorDialog;
    // The member is cleared before the window is destroyed, so code that runs during destruction
    // no longer finds an editor here.
    EditorDialog = nullptr;
    editor->DestroyWindow();
  }
  CInstrument::StopDisplay();
}

void CSettingsInstrument::InvalidateDisplay() {
  Invalidate(TRUE);
  if (ValueText.m_hWnd) ValueText.Invalidate(TRUE);
}

// At most one editor is open per instrument; a second request brings the existing one to the
// front. The pointer is stored only after Open succeeds, and a dialog that failed to open is
// deleted here.
void CSettingsInstrument::OpenEditor() {
  if (EditorDialog) {
    EditorDialog->SetFocus();
    EditorDialog->BringWindowToTop();
    return;
  }
  CSettingsEditor* editor = nullptr;
  if (SettingsType == kConstant || SettingsType == kLimits || SettingsType == kGeneralConstant) {
    // Mode 0 edits one value, 1 a constant with two values and 2 a pair of limits.
    const int mode = SettingsType == kGeneralConstant ? 0 : SettingsType == kLimits ? 2 : Constant1 > kMissing ? 0 : 1;
    editor = new CVCConstant(this, mode);
    editor->Value1 = Constant1;
    editor->Value2 = Constant2;
  } else {
    auto* frequencies = new CFilterFrequency(this, FilterKind);
    frequencies->MaxFrequency = FrequencyLimit;
    frequencies->SettingsType = SettingsType;
    frequencies->Step = FrequencyStep;
    editor = frequencies;
    editor->Value1 = LowCutoffFrequency;
    editor->Value2 = HighCutoffFrequency;
  }
  if (!editor->Open(m_screen)) {
    delete editor;
    return;
  }
  EditorDialog = editor;
}

void CSettingsInstrument::OnContextMenu(LPARAM position) {
  // Outside these sessions there is no menu, and a right click goes straight to the editor.
  const bool menu = InReviewSession() || (CurrentSessionMode() == kSessionReplay && g_bODMultiSetting);
  if (!menu) {
    OpenEditor();
    return;
  }
  CMenu loaded;
  if (!loaded.CreatePopupMenu()) return;
  loaded.AppendMenu(MF_STRING, 8066, LoadLangString(2307));
  CPoint point(GET_X_LPARAM(position), GET_Y_LPARAM(position));
  // Windows sends -1, -1 when the menu is requested from the keyboard, so there is no mouse
  // position to use.
  if (point.x == -1 && point.y == -1) point = CPoint(0, 0);
  // TrackPopupMenu does not return until the menu closes, so the flag is set for exactly that
  // time.
  m_bMenuShown = true;
  ::TrackPopupMenu(loaded.m_hMenu, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
  m_bMenuShown = false;
}

bool CSettingsInstrument::OnCommand(int command) {
  switch (command) {
    case 8066:
      HideFromScreen();
      return true;
    // These commands are reported as handled without any action, which keeps them from reaching
    // the base class.
    case 6000:
    case 6001:
    case 6003:
    case 6004:
    case 6007:
    case 6008:
    case 6011:
    case 6012:
    case 6020:
      return true;
    default:
      return false;
  }
}

LRESULT CSettingsInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      // Focus goes on to the button, so the text control does not receive it from here.
      if (FocusButton.m_hWnd) FocusButton.SetFocus();
      return 0;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{40, 25};
      return 0;
    case WM_SIZE: {
      // The base class handles the resize first, then the text control is stretched over the whole
      // client area.
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (m_initialised && ValueText.m_hWnd) ValueText.MoveWindow(0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
      return result;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      // An empty answer means the message is not for the value text, and the base class then
      // chooses the colours.
      if (const auto brush = CTextControl::AnswerCtlColor({&ValueText}, wParam, lParam)) return *brush;
      break;
    case WM_CONTEXTMENU:
      OnContextMenu(lParam);
      return 0;
    case WM_COMMAND:
      // The edit control sends this notification when its text changes, so it is absorbed here.
      // Menu commands carry 0 in the high word and go to OnCommand.
      if (HIWORD(wParam) == EN_UPDATE) return 0;
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    default:
      break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}
