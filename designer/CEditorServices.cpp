// What the instruments and their settings dialogs ask the canvas about the
// other instruments and the screen file: free names, counters and pacers,
// sources, sounds, and whether every instrument is connected.
#include "datafiles/DataFileCheck.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "designer/CEditor.h"
#include "designer/LinkedInstrumentTypes.h"
#include "designer/PanelsmithTextNumbers.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "instruments/CSoundManager.h"
#include "instruments/CSwitchInstrument.h"
#include "instruments/CTextInstrument.h"
#include "mfc/CComboBox.h"

using namespace panelsmith;

namespace {

constexpr int kNoneText = 1224;
constexpr int kPacerText = 6100;
constexpr int kNotConnectedText = 347;
constexpr int kCounterType = 3;
constexpr int kTimerCounterType = 19;
constexpr int kPacerType = 32;
constexpr int kCdAudio = 6;
constexpr int kMidiTones = 4;
// The bits above the low sixteen of a source entry's item data tell what kind of source it is.
// Control 12 is stored as 0xC, the same control with a second threshold as 0x2000C, and virtual
// channel 3 as 0x10003, so a reader has to test these bits before taking the low part as a control
// id.
constexpr DWORD_PTR kSecondThresholdFlag = 0x20000;
constexpr DWORD_PTR kVirtualChannelBase = 0x10000;

// Empties the combo first, so it has to run before any other entry is added. The entry's data 0 is
// what tells "none" from an instrument's control id.
void AddNoneEntry(CComboBox& combo) {
  combo.ResetContent();
  combo.SetItemData(combo.AddString(PanelsmithText(kNoneText)), 0);
}

// The above half of a [Sound] row emptied: its sound kind, files, loop,
// dependency, alarm and MIDI settings.
void ClearAboveSound(CRecFeedback& row) {
  row.AudioAbove = 0;
  for (CString* name : {&row.FileNameAbove1, &row.FileNameAbove2, &row.FileNameAbove3, &row.FileNameAbove4,
                        &row.FileNameAbove5})
    name->Empty();
  row.LoopAbove = false;
  row.LoopIntervalAbove = 0;
  row.DependencyAbove = false;
  row.AlarmModeAbove = false;
  row.TonalityIndexAbove = 0;
  row.PatchAbove = 0;
  row.FeedbackModeAbove = 0;
  row.LowestToneAbove = 0;
  row.HighestToneAbove = 0;
}

// Besides the below half this resets both scale flags, which ClearAboveSound leaves alone. A row
// kept for its above sound therefore no longer counts as scale independent in
// IsSoundScaleIndependent.
void ClearBelowSound(CRecFeedback& row) {
  row.AudioBelow = 0;
  for (CString* name : {&row.FileNameBelow1, &row.FileNameBelow2, &row.FileNameBelow3, &row.FileNameBelow4,
                        &row.FileNameBelow5})
    name->Empty();
  row.PatchBelow = 0;
  row.FeedbackModeBelow = 0;
  row.LowestToneBelow = 0;
  row.HighestToneBelow = 0;
  row.LoopBelow = false;
  row.LoopIntervalBelow = 0;
  row.DependencyBelow = false;
  row.AlarmModeBelow = false;
  row.TonalityIndexBelow = 0;
  row.ScaleIndependentAbove = false;
  row.ScaleIndependentBelow = false;
}

CString ControlIdCriterion(int controlId) {
  CString criterion;
  criterion.Format(u"ControlID = %d", controlId);
  return criterion;
}

}  // namespace

// The comparison ignores case, so "Pump" and "pump" clash. The instrument with the given id is
// skipped, which lets it keep its own name. An empty name gets no special treatment: it counts as
// taken as soon as another instrument has an empty name.
bool CEditor::IsInstrumentNameUnique(int controlId, const CString& name) {
  for (CInstrument* instrument : Instruments())
    if (instrument->m_controlId != controlId && instrument->m_name.CompareNoCase(name) == 0) return false;
  return true;
}

// Offers the counters whose control id lies below the limit. With a limit of 5, counter 4 is
// listed and counter 5 is not, so passing an instrument's own id leaves out that instrument and
// those with higher ids.
void CEditor::FillCounterCombo(CComboBox& combo, int controlIdLimit) {
  AddNoneEntry(combo);
  // The "none" entry holds position 0, so the first counter's data goes to position 1. This
  // counting relies on the list keeping its entries in the order they were added.
  int position = 0;
  for (CInstrument* instrument : Instruments()) {
    const int type = instrument->GetInstrumentType();
    if ((type != kCounterType && type != kTimerCounterType) || instrument->m_controlId >= controlIdLimit) continue;
    // A counter is known by what it shows, not by its name.
    auto* counter = dynamic_cast<::CTextInstrument*>(instrument);
    combo.AddString(counter ? counter->ShownText() : instrument->m_name);
    combo.SetItemData(++position, static_cast<DWORD_PTR>(instrument->m_controlId));
  }
}

// Lists pacers under the same id limit as FillCounterCombo, with the control id as item data. The
// index comes from AddString here, so the data reaches the right entry even if the list sorts
// itself.
void CEditor::FillParentCombo(CComboBox& combo, int controlIdLimit) {
  AddNoneEntry(combo);
  for (CInstrument* instrument : Instruments()) {
    if (instrument->GetInstrumentType() != kPacerType || instrument->m_controlId >= controlIdLimit) continue;
    CString text = instrument->m_name;
    // A pacer without a name would be a blank entry, so it is shown by its id and the general
    // pacer text, for instance "7: " followed by that text.
    if (text.IsEmpty()) text.Format(u"%d: %s", instrument->m_controlId, PanelsmithText(kPacerText).GetString());
    combo.SetItemData(combo.AddString(text), static_cast<DWORD_PTR>(instrument->m_controlId));
  }
}

// Fills the list in two parts: first the instruments that have a threshold, then the virtual
// channels of the current channel set. The instruments are already in the list when the channel
// set is opened, so a failure there only costs the channels. Without the "none" entry the list may
// end up empty.
void CEditor::FillSourceCombo(CComboBox& combo, int controlIdLimit, bool includeVirtualChannels, bool addNoneEntry) {
  combo.ResetContent();
  if (addNoneEntry) combo.SetItemData(combo.AddString(PanelsmithText(kNoneText)), 0);
  for (CInstrument* instrument : Instruments()) {
    if (!instrument->HasThreshold() || instrument->m_controlId >= controlIdLimit) continue;
    // Cutting the id to sixteen bits keeps it clear of the two flag bits above it.
    DWORD_PTR data = static_cast<DWORD_PTR>(instrument->m_controlId) & 0xFFFF;
    if (instrument->HasSecondThreshold()) data |= kSecondThresholdFlag;
    combo.SetItemData(combo.AddString(instrument->m_name), data);
  }
  // A template being edited is laid over any channel set later: its own
  // set's virtual channels mean nothing there. A template being applied
  // has the set it is laid over.
  const bool editingTemplate = ConversionMode != 0 && m_templateState != kTemplateBeingApplied;
  if (!includeVirtualChannels || editingTemplate) return;
  CADODatabase set;
  // The set is opened by its file name under the data root's Channels folder. If that fails the
  // user is told and the combo keeps its instrument entries.
  if (!set.Open(g_strDataRoot + u"\\Channels\\" + GetChannelSetName())) {
    ShowWarning(PanelsmithText(kChannelSetUnreadableText));
    return;
  }
  try {
    CRecVirtChan rows(&set);
    if (!rows.Open(CADORecordset::openQuery,
                   u"SELECT * FROM VirtualChannels WHERE OutputType = 1 ORDER BY VChannelNumber ASC ", true))
      return;
    for (; !rows.IsEOF(); rows.MoveNext())
      combo.SetItemData(combo.AddString(rows.Description),
                        kVirtualChannelBase + static_cast<DWORD_PTR>(rows.VChannelNumber));
  } catch (CADOException* error) {
    // MFC-style exceptions are caught by pointer and released with Delete. Channels added before
    // the error stay in the list.
    error->Delete();
    ReportOutdatedDataFile(m_hWnd, GetChannelSetName());
  }
}

// Asks the instruments in turn whether they depend on the given one and stops at the first that
// does. That instrument is left as the only selection, so the user sees which connection stands in
// the way; further dependents show up only on later attempts. When the answer is true the
// selection has not been touched.
bool CEditor::CanRemoveInstrumentById(int controlId) {
  for (CInstrument* other : Instruments()) {
    if (other->IsIndependentOf(controlId)) continue;
    DeselectAll();
    other->SelectInstrument();
    ShowWarning(PanelsmithText(kConnectedInstrumentText));
    return false;
  }
  return true;
}

// The asking switch is recognised by its address, not its id, so its own encoder number does not
// count as taken.
bool CEditor::IsSwitchEncoderFree(CInstrument* switchInstrument, int encoder) {
  for (CInstrument* instrument : Instruments()) {
    if (instrument == switchInstrument || instrument->GetInstrumentType() != kSwitchType) continue;
    const auto* other = dynamic_cast<CSwitchInstrument*>(instrument);
    if (other && other->m_switchNumber == encoder) return false;
  }
  return true;
}

// Also answers false when the sound table cannot be opened or the instrument has no row in it.
bool CEditor::IsSoundScaleIndependent(int controlId) {
  CRecFeedback sound(&ScreenDatabase());
  if (!CADORecordset::OpenTableChecked(&sound, true) || !sound.Find(ControlIdCriterion(controlId))) return false;
  return sound.ScaleIndependentAbove || sound.ScaleIndependentBelow;
}

void CEditor::DeleteInstrumentSound(int controlId) {
  CRecFeedback sound(&ScreenDatabase());
  if (!CADORecordset::OpenTableChecked(&sound, false)) return;
  CSoundManager manager(this, nullptr);
  manager.DeleteSound(sound, controlId);
}

// Drops the instrument's below sound and, where it depends on a threshold, the above one too.
// Without a sound row nothing happens. MIDI tones above with feedback mode 0 are cleared and the
// row is deleted; with feedback mode 1 and no alarm they stay, and only the below half is emptied.
void CEditor::OnInstrumentModeChanged(int controlId) {
  CRecFeedback sound(&ScreenDatabase());
  if (!CADORecordset::OpenTableChecked(&sound, false) || !sound.Find(ControlIdCriterion(controlId))) return;
  // Has to be read before ClearBelowSound sets the sound kind to 0, or the CD would stay marked as
  // in use.
  if (sound.AudioBelow == kCdAudio) AudioCdInUse = false;
  // Alarms and fixed MIDI tones follow a threshold that may be gone; the
  // other sounds above it stay.
  const bool clearAbove = sound.AudioAbove != 0 &&
                          (sound.AlarmModeAbove || (sound.AudioAbove == kMidiTones && sound.FeedbackModeAbove == 0));
  // Both decisions are taken from the row as it was found, because ClearAboveSound sets AudioAbove
  // to 0.
  const bool keepRow = sound.AudioAbove != 0 && !clearAbove;
  if (clearAbove) ClearAboveSound(sound);
  ClearBelowSound(sound);
  sound.Update();
  if (!keepRow) sound.Delete();
}

// Stops at the first instrument without its inputs, leaves it selected and warns, so one call
// reports one instrument at most. An empty canvas passes.
bool CEditor::CheckAllInstrumentsConnected() {
  // A template being edited binds its instruments to computations, not
  // channels; one laid over a channel set has channels again and is asked.
  if (ConversionMode == 1 && m_templateState != kTemplateBeingApplied) return true;
  for (CInstrument* instrument : Instruments()) {
    const int type = instrument->GetInstrumentType();
    // Movies, DVDs and video streams are passed over before the question about inputs is put.
    if (type == kMovieType || type == kDvdType || type == kVideoStreamType) continue;
    if (instrument->HasInputsConnected()) continue;
    DeselectAll();
    instrument->SelectInstrument();
    ShowWarning(PanelsmithText(kNotConnectedText));
    return false;
  }
  return true;
}
