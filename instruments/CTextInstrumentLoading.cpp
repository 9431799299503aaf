// Loading a text instrument from the screen file: the common [TextInstr]
// row and window, then its kind's own row.
#include <algorithm>

#include "datafiles/ChannelLabels.h"
#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/CTextInstrument.h"
#include "instruments/InstrumentNumbers.h"
#include "instruments/InstrumentRows.h"
#include "win32/DialogTemplate.h"

namespace {

// Fills a text instrument's members from its database rows, and fills rows from the members.
// LoadFromDatabase runs LoadCommon first, which creates the window, and then the loader chosen by
// Kind; any result but kLoaded ends the load and goes back to the caller. In the screen's check
// mode the window, text and look are skipped, and what remains is finding the channel or
// instrument that feeds this one. The WriteRow overloads only assign columns, so opening and
// updating the record is the caller's part.
constexpr int kLookUpAlgorithm = 96;

void RegisterTextInstrumentLoadingTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 70;
  dialog.cy = 38;
  // The order matters: UDS_AUTOBUDDY takes the control just before the spin as its buddy, which
  // must be the target edit. These two carry no WS_VISIBLE, unlike the text edit, which covers the
  // whole dialog.
  dialog.items = {
      {CTextInstrument::kTextControlId, u"Edit", u"", WS_VISIBLE | ES_MULTILINE | ES_AUTOVSCROLL, 0, 0, 0, 70, 38},
      {CTextInstrument::kTargetBuddyId, u"Edit", u"", ES_READONLY, 0, 0, 0, 40, 12},
      {CTextInstrument::kTargetSpinId, UPDOWN_CLASS, u"Spin1",
       UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_NOTHOUSANDS | UDS_ARROWKEYS | UDS_AUTOBUDDY, 0, 40, 0, 10, 12},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CTextInstrument::kTemplateId), std::move(dialog));
}

}  // namespace

void CTextInstrument::RegisterTemplate() {
  // A static local is initialised once, so later calls from the constructor or a load register
  // nothing again.
  static const bool registered = (RegisterTextInstrumentLoadingTemplate(), true);
  (void)registered;
}

int CTextInstrument::LoadFromDatabase(int controlId) {
  RegisterTemplate();
  const int common = LoadCommon(controlId);
  if (common != kLoaded) return common;
  int result = kLoaded;
  switch (Kind) {
    case kPrompt: result = LoadPrompt(controlId); break;
    case kLabel: result = LoadLabel(controlId); break;
    case kNumeric: result = LoadNumeric(controlId); break;
    case kNumericChild: result = LoadNumericChild(controlId); break;
    // Every other kind is left to LoadCounter, which itself treats whatever is neither kCounter
    // nor kTargetCounter as a time-above counter.
    default: result = LoadCounter(controlId); break;
  }
  // Done last because it needs both the window and the Transparent member that LoadCommon read.
  if (result == kLoaded && m_hWnd) ApplyTransparency();
  return result;
}

int CTextInstrument::LoadCommon(int controlId) {
  // A screen loaded only for its instruments' inputs needs no look.
  if (m_screen->m_checkMode) return kLoaded;
  CRecTextInstr row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  // The window is made only once the row is found, and before the look is applied, since the text
  // control has no handle until then.
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  Align = row.Align;
  m_backgroundColor = static_cast<COLORREF>(row.BackgroundColor);
  TextColor = static_cast<COLORREF>(row.ForeColor);
  // Stored as exactly 0 or 1, because IsTransparent compares with 1.
  Transparent = row.Transparent ? 1 : 0;
  Font = RowFont(row);
  if (TextControl.m_hWnd) {
    const DWORD alignment = Align == 1 ? ES_CENTER : Align == 2 ? ES_RIGHT : ES_LEFT;
    // Both alignment bits are removed before the new one is added. ES_LEFT is 0, so a left-aligned
    // text simply ends up with neither.
    TextControl.ModifyStyle(ES_CENTER | ES_RIGHT, alignment);
    TextControl.SetBkColor(m_backgroundColor);
    TextControl.SetTextColor(TextColor);
    TextControl.SetLogFont(&Font);
  }
  return kLoaded;
}

int CTextInstrument::LoadPrompt(int controlId) {
  if (m_screen->m_checkMode) return kLoaded;
  CRecPromptInfo row(&m_screen->ScreenDatabase());
  // No column is read: the row only has to exist for the prompt to load.
  return OpenInstrumentRow(row, controlId);
}

int CTextInstrument::LoadLabel(int controlId) {
  if (m_screen->m_checkMode) return kLoaded;
  CRecLabelInfo row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found == kLoaded) SetText(row.Text, false);
  return found;
}

int CTextInstrument::LoadNumeric(int controlId) {
  CRecNumericInfo row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  SourceID = row.ChannelNumber;
  SourceName = row.ChannelDescription;
  AlgorithmID = row.AlgorithmID;
  ArrayItem = row.ArrayItem;
  int channelKind = 0;
  // An element is shown only when an algorithm is named and the item is not negative; otherwise
  // the channel's samples are used as they come.
  UseArrayItem = AlgorithmID != 0 && ArrayItem >= 0;
  if (UseArrayItem) {
    channelKind = kArrayChannelKind;
    // For this algorithm the frame size comes from the algorithm that feeds the virtual channel,
    // not from AlgorithmID itself. TakeNumericBlock steps through a block by ItemsPerSample, so a
    // wrong size would pick the wrong element.
    if (AlgorithmID == kLookUpAlgorithm) {
      ElementAlgorithm = m_screen->GetVirtChannelInputAlgorithm(SourceID);
      ItemsPerSample = GetArrayItemCount(ElementAlgorithm);
    } else {
      ItemsPerSample = GetArrayItemCount(AlgorithmID);
    }
  }
  // Checked in check mode too, so a missing channel fails the load there as well, with SourceID
  // cleared to 0.
  if (m_screen->CheckInstrumentChannel(SourceID, channelKind, SourceName) == CScreen::kChannelMissing) {
    SourceID = 0;
    return kLoadMissingRow;
  }
  if (m_screen->m_checkMode) return kLoaded;
  Precision = row.Precision;
  // A period of zero or less means no damping, and is passed on as 0.0 with damping disabled.
  const bool damped = row.TimePeriod > 0;
  SetDampingPeriod(1, damped ? row.TimePeriod : 0.0);
  SetDampingEnabled(1, damped);
  ResetNumeric();
  return kLoaded;
}

int CTextInstrument::LoadNumericChild(int controlId) {
  CRecNumericChild row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  SourceID = row.ParentID;
  CInstrument* parent = m_screen->FindInstrument(-1, SourceID, true);
  // A child has nothing to show without its parent, so a parent that cannot be found fails the
  // load, in check mode as well.
  if (!parent) return kLoadMissingRow;
  if (m_screen->m_checkMode) return kLoaded;
  SourceName = row.ParentDescription;
  ParentInstrument = parent;
  ResetNumeric();
  return kLoaded;
}

int CTextInstrument::LoadCounter(int controlId) {
  // The three counters share their first columns; each has its own table.
  // Only the counted instrument matters to a screen loaded for its inputs.
  auto loadShared = [this](auto& row) {
    SourceID = row.InputInstrumentID;
    SourceName = row.InputInstrumentName;
    ResetID = row.ResetInstrumentID;
    ResetName = row.ResetInstrumentName;
    InversedReset = row.InversedReset != 0;
  };
  // The designer shows the counter's name, a running screen its starting count. CounterName must
  // be set before this is called.
  auto showCounterName = [this] { SetText(IsDesignMode() ? CounterName : CString(u"0"), false); };
  CADODatabase& database = m_screen->ScreenDatabase();
  if (Kind == kCounter) {
    CRecCounter row(&database);
    const int found = OpenInstrumentRow(row, controlId);
    if (found != kLoaded) return found;
    loadShared(row);
    if (m_screen->m_checkMode) return kLoaded;
    CounterName = m_name = row.Name;
    showCounterName();
    return kLoaded;
  }
  if (Kind == kTargetCounter) {
    CRecTargetCounter row(&database);
    const int found = OpenInstrumentRow(row, controlId);
    if (found != kLoaded) return found;
    loadShared(row);
    if (m_screen->m_checkMode) return kLoaded;
    CounterName = m_name = row.Name;
    ShowTarget = row.ShowTarget ? 1 : 0;
    // A stored target outside the range is brought to its nearest end, so 0 loads as 1 and the
    // counter cannot be at its target with nothing counted.
    TargetValue = std::clamp<std::int16_t>(row.TargetValue, 1, kHighestTarget);
    if (TargetSpin.m_hWnd) {
      // The range goes first, because the spin control limits a position to the range it has at
      // that moment.
      TargetSpin.SetRange(1, kHighestTarget);
      TargetSpin.SetPos(TargetValue);
    }
    m_audioFeedback = row.AudioFeedback;
    m_muted = row.MuteSound;
    FeedbackColor = static_cast<COLORREF>(row.FeedbackColor);
    // Keeps the first counted block from reporting the loaded target as a change.
    LastTarget = TargetValue;
    showCounterName();
    // Closed here because SaveSoundSettings below may open the same row again for writing.
    row.Close();
    // A muted sound without audio feedback is a stale setting: the row is
    // put right as it loads.
    if (!m_audioFeedback && m_muted) SaveSoundSettings();
    m_threshold1 = TargetValue;
    m_threshold1Source = &m_threshold1;
    return kLoaded;
  }
  CRecTimeAboveCounter row(&database);
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  loadShared(row);
  if (m_screen->m_checkMode) return kLoaded;
  m_audioFeedback = row.AudioFeedback;
  m_muted = row.MuteSound;
  row.Close();
  // Sets both counts to zero and shows "0.0 %" in place of the name or "0" that the other counters
  // start with.
  ResetCounter();
  if (!m_audioFeedback && m_muted) SaveSoundSettings();
  return kLoaded;
}

namespace {

// The columns the three counters share.
template <class Record>
void WriteCounterColumns(const CTextInstrument& text, Record& row) {
  // The members are ints but the ID columns are short, so IDs have to fit in 16 bits.
  row.InputInstrumentID = static_cast<short>(text.SourceID);
  row.InputInstrumentName = text.SourceName;
  row.ResetInstrumentID = static_cast<short>(text.ResetID);
  row.ResetInstrumentName = text.ResetName;
  row.InversedReset = text.InversedReset;
}

}  // namespace

void CTextInstrument::WriteRow(CRecTextInstr& row) const {
  row.Align = Align;
  row.BackgroundColor = static_cast<int>(m_backgroundColor);
  row.ForeColor = static_cast<int>(TextColor);
  row.Transparent = Transparent != 0;
  SetRowFont(row, Font);
}

// Writes the stored text; what the user is still typing in the control is not in m_text until it
// is set there.
void CTextInstrument::WriteRow(CRecLabelInfo& row) const { row.Text = m_text; }

void CTextInstrument::WriteRow(CRecNumericInfo& row) const {
  row.ChannelNumber = static_cast<short>(SourceID);
  row.ChannelDescription = SourceName;
  row.AlgorithmID = AlgorithmID;
  row.ArrayItem = static_cast<short>(ArrayItem);
  row.Precision = Precision;
  // Damping that is switched off is written as 0, which LoadNumeric reads back as off; the unused
  // period is not kept.
  row.TimePeriod = m_dampingOn[0] && m_dampingPeriod[0] > 0 ? static_cast<float>(m_dampingPeriod[0]) : 0.0f;
}

void CTextInstrument::WriteRow(CRecNumericChild& row) const {
  row.ParentID = static_cast<short>(SourceID);
  row.ParentDescription = SourceName;
}

void CTextInstrument::WriteRow(CRecCounter& row) const {
  WriteCounterColumns(*this, row);
  row.Name = CounterName;
}

void CTextInstrument::WriteRow(CRecTargetCounter& row) const {
  WriteCounterColumns(*this, row);
  row.Name = CounterName;
  row.ShowTarget = ShowTarget != 0;
  row.TargetValue = TargetValue;
  row.AudioFeedback = m_audioFeedback;
  // Mute is written only together with audio feedback, so a row filled here does not need the
  // correction made in LoadCounter.
  row.MuteSound = m_audioFeedback && m_muted;
  row.FeedbackColor = static_cast<int>(FeedbackColor);
}

void CTextInstrument::WriteRow(CRecTimeAboveCounter& row) const {
  WriteCounterColumns(*this, row);
  row.AudioFeedback = m_audioFeedback;
  row.MuteSound = m_audioFeedback && m_muted;
}
