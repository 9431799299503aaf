/*
 * Lets the user pick a MIDI program and either an alarm note or a scale, and plays the choice as
 * it is made. LowestTone and HighestTone change meaning with FeedbackMode: in alarm mode
 * LowestTone is a note number, in the scale modes a start octave. The handlers update the public
 * members and then, where the choice is to be applied or heard, call ApplyMode, which arranges the
 * controls for the mode and starts the sound. PlayNote marks a note as sounding and OnTimer ends
 * it later. The MIDI output is opened before anything else in OnInitDialog and closed on both ways
 * out of the dialog.
 */
#include "instruments/CToneScaleSelect.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "acquisition/SharedHelpers.h"
#include "datafiles/LanguageTexts.h"
#include "dialogs/DialogParts.h"
#include "dialogs/MidiOutput.h"
#include "dialogs/DialogItems.h"
#include "instruments/InstrumentNumbers.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

// Indexed by the key number that Key holds and GetScaleNoteNumber takes: twelve major keys, each a
// fourth above the one before, then twelve minor keys. The row order of the key list follows this
// table, so reordering it would change what a stored Key means.
constexpr const char16_t* kTonics[CToneScaleSelect::kKeys] = {u"C", u"F",  u"Bb", u"Eb", u"Ab", u"Db", u"Gb", u"B",
                                                              u"E", u"A",  u"D",  u"G",  u"A",  u"D",  u"G",  u"C",
                                                              u"F", u"Bb", u"Eb", u"G#", u"C#", u"F#", u"B",  u"E"};
// Semitones above the tonic for the seven steps of a rising scale. The closing tonic is not in the
// table, because ScaleNotes adds it once at the end.
constexpr int kMajorUp[] = {0, 2, 4, 5, 7, 9, 11};
constexpr int kMinorUp[] = {0, 2, 3, 5, 7, 8, 10};
// Semitones below the tonic, to be subtracted. In C major 0, 1, 3, 5, 7, 8, 10 gives C, B, A, G,
// F, E, D.
constexpr int kMajorDown[] = {0, 1, 3, 5, 7, 8, 10};
constexpr int kMinorDown[] = {0, 2, 4, 5, 7, 9, 10};
constexpr int kFirstProgramText = 1895;
constexpr int kHighestNote = 127;
constexpr int kNoteHoldTicks = 10;

void RegisterToneScaleSelectTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  // UDS_SETBUDDYINT is left out here because the start field shows a note name, which the handlers
  // write themselves. Only the octave spin adds it, so its edit field follows the position without
  // a handler.
  constexpr DWORD kSpin = WS_VISIBLE | UDS_ALIGNRIGHT | UDS_ARROWKEYS;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 190;
  // The order of the items matters. UDS_AUTOBUDDY takes the control just before the spin as its
  // buddy, so the octave edit must directly precede the octave spin. The radio buttons must stand
  // as alarm, up, down, since DDX_Radio turns their place in the group into the Mode values 0, 1,
  // 2. The captions are empty because SetTexts fills them in.
  dialog.items = {
      DialogItemTemplate{CToneScaleSelect::kHintId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 5, 286, 18},
      DialogItemTemplate{CToneScaleSelect::kProgramTitleId, u"Static", u"", kLabel, 0, 7, 26, 120, 10},
      DialogItemTemplate{CToneScaleSelect::kProgramListId, u"ListBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 7, 38, 130, 120},
      DialogItemTemplate{CToneScaleSelect::kModeGroupId, u"Button", u"", kGroupBox, 0, 145, 26, 148, 52},
      DialogItemTemplate{CToneScaleSelect::kAlarmId, u"Button", u"", kFirstRadio, 0, 153, 38, 135, 10},
      DialogItemTemplate{CToneScaleSelect::kUpId, u"Button", u"", kRadio, 0, 153, 50, 135, 10},
      DialogItemTemplate{CToneScaleSelect::kDownId, u"Button", u"", kRadio, 0, 153, 62, 135, 10},
      DialogItemTemplate{CToneScaleSelect::kStartTitleId, u"Static", u"", kLabel, 0, 145, 86, 80, 10},
      DialogItemTemplate{CToneScaleSelect::kStartTextId, u"Edit", u"", kEdit | ES_READONLY | WS_GROUP, 0, 230, 84, 50,
                         13},
      DialogItemTemplate{CToneScaleSelect::kStartSpinId, UPDOWN_CLASS, u"", kSpin, 0, 280, 84, 10, 13},
      DialogItemTemplate{CToneScaleSelect::kKeyTitleId, u"Static", u"", kLabel, 0, 145, 106, 80, 10},
      DialogItemTemplate{CToneScaleSelect::kKeyListId, u"ComboBox", u"",
                         WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | WS_GROUP, 0, 230, 104, 63, 120},
      DialogItemTemplate{CToneScaleSelect::kOctavesTitleId, u"Static", u"", kLabel, 0, 145, 126, 80, 10},
      DialogItemTemplate{CToneScaleSelect::kOctavesEditId, u"Edit", u"", kEdit | ES_READONLY | ES_NUMBER | WS_GROUP, 0,
                         230, 124, 50, 13},
      DialogItemTemplate{CToneScaleSelect::kOctavesSpinId, UPDOWN_CLASS, u"", kSpin | UDS_SETBUDDYINT | UDS_AUTOBUDDY,
                         0, 280, 124, 10, 13},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 171, 168, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 235, 168, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CToneScaleSelect::IDD), std::move(dialog));
}

int Tonic(int key, int octave) { return GetScaleNoteNumber(key, octave); }

}  // namespace

BEGIN_MESSAGE_MAP(CToneScaleSelect, CDialog)
  ON_BN_CLICKED(kAlarmId, &CToneScaleSelect::OnAlarmMode)
  ON_BN_CLICKED(kUpId, &CToneScaleSelect::OnUpMode)
  ON_BN_CLICKED(kDownId, &CToneScaleSelect::OnDownMode)
  ON_LBN_SELCHANGE(kProgramListId, &CToneScaleSelect::OnProgramChosen)
  ON_LBN_DBLCLK(kProgramListId, &CToneScaleSelect::OnProgramDoubleClicked)
  ON_CBN_SELCHANGE(kKeyListId, &CToneScaleSelect::OnKeyChosen)
  ON_NOTIFY(UDN_DELTAPOS, kStartSpinId, &CToneScaleSelect::OnStartDelta)
  ON_WM_TIMER()
  ON_MESSAGE(WM_HELP, &CToneScaleSelect::OnHelpRequest)
END_MESSAGE_MAP()

CToneScaleSelect::CToneScaleSelect(CWnd* pParent) : CDialog(IDD, pParent) {
  // The initializer of the static runs the registration once, when the first dialog is
  // constructed; later dialogs use the same template.
  static const bool registered = (RegisterToneScaleSelectTemplate(), true);
  (void)registered;
}

// Gives seven notes an octave plus the closing tonic, so up to 7 * octaves + 1. With a major tonic
// at note 60 and one octave up, that is 60, 62, 64, 65, 67, 69, 71 and the tonic of the next
// octave. A mode other than kDown counts as up.
std::vector<int> CToneScaleSelect::ScaleNotes(int key, int mode, int startOctave, int octaves) {
  const bool minor = key >= kFirstMinorKey;
  std::vector<int> notes;
  // Notes outside 0 to 127 are dropped, not clamped, so the list can be shorter than the octave
  // count suggests.
  auto add = [&notes](int note) {
    if (note >= 0 && note <= kHighestNote) notes.push_back(note);
  };
  if (mode == kDown) {
    const int* steps = minor ? kMinorDown : kMajorDown;
    for (int octave = startOctave; octave > startOctave - octaves; --octave)
      for (int i = 0; i < 7; ++i) add(Tonic(key, octave) - steps[i]);
    add(Tonic(key, startOctave - octaves));
  } else {
    const int* steps = minor ? kMinorUp : kMajorUp;
    for (int octave = startOctave; octave < startOctave + octaves; ++octave)
      for (int i = 0; i < 7; ++i) add(Tonic(key, octave) + steps[i]);
    add(Tonic(key, startOctave + octaves));
  }
  return notes;
}

// Octaves count from 1: note 0 is C1 and note 127 is G11 (127 % 12 = 7, 127 / 12 + 1 = 11). The
// note must not be negative, or the remainder would index before the table.
CString CToneScaleSelect::NoteName(int note) {
  static constexpr const char16_t* kNames[] = {u"C", u"C#", u"D", u"D#", u"E", u"F", u"F#", u"G", u"G#", u"A", u"A#", u"B"};
  CString name;
  name.Format(u"%s%d", kNames[note % 12], note / 12 + 1);
  return name;
}

// Only the mode and the start text are exchanged as values. The key, the program and the octave
// count are read from their controls by the handlers.
void CToneScaleSelect::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kProgramListId, m_programs);
  DDX_Control(pDX, kKeyListId, m_keys);
  DDX_Control(pDX, kStartSpinId, m_startSpin);
  DDX_Control(pDX, kOctavesSpinId, m_octavesSpin);
  DDX_Radio(pDX, kAlarmId, FeedbackMode);
  DDX_Text(pDX, kStartTextId, m_startText);
}

BOOL CToneScaleSelect::OnInitDialog() {
  OpenMidiOut();
  // The base call attaches the control members through DoDataExchange, so nothing before it may
  // use the lists or spins.
  CDialog::OnInitDialog();
  SetTexts();
  if (BooleanInput) {
    // A value that is only on or off has no scale to climb, nor a key.
    ShowDlgItems(*this, {kModeGroupId, kAlarmId, kUpId, kDownId, kKeyTitleId, kKeyListId}, false);
  } else if (!ThresholdInput) {
    // The alarm button is disabled when there is no threshold input, so an alarm mode passed in is
    // turned into a rising scale.
    if (FeedbackMode == kAlarm) FeedbackMode = kUp;
    EnableDlgItems(*this, {kAlarmId}, false);
  }
  FillPrograms();
  // Catches a note number left where an octave is expected: 60 from an alarm turned into a scale
  // just above is over the highest start of 10, so it becomes octave 6.
  if (FeedbackMode != kAlarm && (LowestTone < LowestStart() || LowestTone > HighestStart())) LowestTone = 6;
  if (!BooleanInput) {
    FillKeys();
    m_keys.SetCurSel(Key);
    // Setting the selection from code sends no CBN_SELCHANGE, so the handler is called directly to
    // set the tonic name and the start text.
    OnKeyChosen();
  }
  // The list has no rows for programs 96 to 119: program 120 sits at position 96 and program 127
  // at 103, the last.
  m_programs.SetCurSel(PositionOf(MidiProgram));
  m_sounding = false;
  SetTimer(kNoteTimerId, 100, nullptr);
  if (FeedbackMode == kAlarm) {
    m_startSpin.SetRange32(0, kHighestNote);
    m_startSpin.SetPos32(LowestTone);
    m_startText = NoteName(LowestTone);
  } else {
    // The ranges must be set before the positions, because a spin forces a position into its
    // current range.
    LimitOctaves();
    m_startSpin.SetPos32(LowestTone);
    m_octavesSpin.SetPos32(std::max<int>(HighestTone, 1));
  }
  UpdateData(FALSE);
  ApplyMode(true);
  // Set last, so that the ApplyMode call above arranges the controls without playing anything when
  // the dialog opens.
  m_previewEnabled = true;
  return TRUE;
}

void CToneScaleSelect::SetTexts() {
  SetWindowText(LoadLangString(1309));
  SetDialogTexts(*this, {{kProgramTitleId, 1310}, {kModeGroupId, 1294}, {kAlarmId, 1311}, {kUpId, 1312},
                         {kDownId, 1313}, {kStartTitleId, 1315}, {kKeyTitleId, 1317}, {kOctavesTitleId, 1316},
                         {IDOK, 1002}, {IDCANCEL, 1003}});
}

void CToneScaleSelect::FillPrograms() {
  m_programs.ResetContent();
  for (int i = 0; i < kPrograms; ++i) m_programs.AddString(LoadLangString(kFirstProgramText + i));
}

// The row number is the key number, which works because the combo box is not sorted. OnKeyChosen
// cuts the entry at the first space to get the tonic, so the space must stay.
void CToneScaleSelect::FillKeys() {
  m_keys.ResetContent();
  for (int key = 0; key < kKeys; ++key)
    m_keys.AddString(CString(kTonics[key]) + u" " + LoadLangString(key < kFirstMinorKey ? 1318 : 1319));
}

void CToneScaleSelect::LimitOctaves() {
  m_startSpin.SetRange32(LowestStart(), HighestStart());
  // From start octave 6 there is room for 5 octaves either way: 11 - 6 up, 6 - 1 down. LowestTone
  // must already lie in the start range, which keeps this at 1 or more and the clamp below valid.
  const int most = MostOctaves();
  m_octavesSpin.SetRange32(1, most);
  HighestTone = static_cast<std::uint8_t>(std::clamp<int>(HighestTone, 1, most));
  m_octavesSpin.SetPos32(HighestTone);
}

void CToneScaleSelect::ShowStartOctave() {
  m_startText.Format(u"%s%d", m_tonicName.GetString(), static_cast<int>(LowestTone));
  SetDlgItemText(kStartTextId, m_startText);
}

// The preview flag matters only for scales; in alarm mode the note sounds either way once the
// dialog is set up.
void CToneScaleSelect::ApplyMode(bool preview) {
  if (FeedbackMode == kAlarm)
    ApplyAlarmMode();
  else
    ApplyScaleMode(preview);
  // Writes m_startText and the radio buttons back to the dialog, so whoever changes the start
  // field must keep m_startText in step or the old text returns here.
  UpdateData(FALSE);
}

void CToneScaleSelect::ApplyAlarmMode() {
  // The layout is switched only on entering alarm mode; later calls go straight to the note.
  if (!m_alarmLayout) {
    SetDlgItemText(kHintId, LoadLangString(6141));
    SetDlgItemText(kStartTitleId, LoadLangString(1314));
    ShowDlgItems(*this, {kOctavesTitleId, kOctavesEditId, kKeyTitleId, kKeyListId, kOctavesSpinId}, false);
    m_startSpin.SetRange32(0, kHighestNote);
    m_alarmLayout = true;
  }
  if (m_previewEnabled) PlayNote(LowestTone);
}

void CToneScaleSelect::ApplyScaleMode(bool preview) {
  SetDlgItemText(kHintId, LoadLangString(6006));
  if (m_alarmLayout) {
    // Back from the alarm: one octave of C major from octave 6.
    SetDlgItemText(kStartTitleId, LoadLangString(1315));
    // LowestTone still holds a note number at this point, so it is replaced before it is used as
    // an octave.
    LowestTone = 6;
    HighestTone = 1;
    Key = 0;
    m_keys.SetCurSel(0);
    m_tonicName = kTonics[0];
    m_startSpin.SetRange32(LowestStart(), HighestStart());
    m_startSpin.SetPos32(LowestTone);
    ShowStartOctave();
    // Five octaves fit from octave 6 both up and down, so this range needs no look at the
    // direction.
    m_octavesSpin.SetRange32(1, 5);
    m_octavesSpin.SetPos32(1);
    ShowDlgItems(*this, {kOctavesTitleId, kOctavesEditId, kKeyTitleId, kKeyListId, kOctavesSpinId}, true);
    m_alarmLayout = false;
  }
  if (!preview || !m_previewEnabled) {
    // A scale's last note is held: without a new preview it would go on
    // sounding with nothing left to end it.
    SilenceNote();
    return;
  }
  PlayScale();
}

// The preview holds the user-interface thread a tenth of a second a note.
void CToneScaleSelect::PlayScale() {
  // The octave count comes from the spin because HighestTone is refreshed only at certain steps,
  // not when that spin moves. One octave is eight notes, about 0.8 seconds. No timer message is
  // handled during the loop, so OnTimer ends the last note afterwards.
  for (int note : ScaleNotes(Key, FeedbackMode, LowestTone, m_octavesSpin.GetPos32())) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    PlayNote(note);
  }
}

void CToneScaleSelect::PlayNote(int note) {
  // The note before is released first; -1 means that none has been played yet.
  if (m_currentNote >= 0) MidiNoteOff(kPreviewChannel, m_currentNote);
  MidiSwitchNote(kPreviewChannel, m_currentNote, note, MidiProgram);
  m_currentNote = note;
  m_sounding = true;
}

// Ends the sounding and its count of timer ticks.
void CToneScaleSelect::SilenceNote() {
  if (m_sounding && m_currentNote >= 0) MidiNoteOff(kPreviewChannel, m_currentNote);
  m_sounding = false;
  m_ticks = 0;
}

// The count runs from when sounding began: notes struck meanwhile end with
// the first.
void CToneScaleSelect::OnTimer(UINT_PTR id) {
  if (id != kNoteTimerId || !m_sounding) return;
  // The eleventh tick ends the note, about 1.1 seconds after sounding began with the timer at 100
  // ms.
  if (++m_ticks > kNoteHoldTicks) SilenceNote();
}

void CToneScaleSelect::OnAlarmMode() {
  // Kept because UpdateData overwrites FeedbackMode with the clicked button. Clicking the mode
  // already chosen leaves the note alone and plays it again.
  const int before = FeedbackMode;
  UpdateData(TRUE);
  if (FeedbackMode != before) {
    // From here LowestTone is a note number, not an octave; the text set below is what NoteName
    // gives for 60.
    LowestTone = 60;
    m_startSpin.SetRange32(0, kHighestNote);
    m_startSpin.SetPos32(LowestTone);
    m_startText = u"C6";
    SetDlgItemText(kStartTextId, m_startText);
  }
  ApplyMode(true);
}

void CToneScaleSelect::OnScaleMode(int mode) {
  const int before = FeedbackMode;
  UpdateData(TRUE);
  FeedbackMode = mode;
  // Coming from the alarm, LowestTone is not an octave and must not be clamped as one;
  // ApplyScaleMode sets its own start values then.
  if (FeedbackMode != before && !m_alarmLayout) {
    // Up allows 1 to 10 and down 2 to 11, so octave 1 becomes 2 on turning down and 11 becomes 10
    // on turning up. The result lies in the old range and the new, so the position can be set
    // before LimitOctaves changes the range.
    LowestTone = static_cast<std::uint8_t>(std::clamp<int>(LowestTone, LowestStart(), HighestStart()));
    m_startSpin.SetPos32(LowestTone);
    ShowStartOctave();
    HighestTone = static_cast<std::uint8_t>(m_octavesSpin.GetPos32());
    LimitOctaves();
  }
  ApplyMode(true);
}

// A single click changes the program and stops a sounding scale note without playing the scale; a
// double click plays it.
void CToneScaleSelect::OnProgramChosen() {
  MidiProgram = static_cast<std::uint8_t>(ProgramAt(m_programs.GetCurSel()));
  ApplyMode(false);
}

void CToneScaleSelect::OnProgramDoubleClicked() {
  MidiProgram = static_cast<std::uint8_t>(ProgramAt(m_programs.GetCurSel()));
  ApplyMode(true);
}

void CToneScaleSelect::OnKeyChosen() {
  const int position = m_keys.GetCurSel();
  if (position < 0) return;
  CString entry;
  m_keys.GetLBText(position, entry);
  const int space = entry.Find(u' ');
  // An entry without a tonic before its space leaves the key and the shown name as they were.
  if (space <= 0) return;
  m_tonicName = entry.Left(space);
  Key = position;
  ShowStartOctave();
}

// UDN_DELTAPOS arrives before the spin moves, so the new value is worked out from LowestTone and
// the proposed change. A result of 0 lets the spin move along.
void CToneScaleSelect::OnStartDelta(NMHDR* notify, LRESULT* result) {
  const int delta = reinterpret_cast<const NMUPDOWN*>(notify)->iDelta;
  *result = 0;
  if (FeedbackMode == kAlarm) {
    // The sum is an int, so one step below 0 gives -1 and is clamped to 0 instead of wrapping to
    // 255.
    LowestTone = static_cast<std::uint8_t>(std::clamp(LowestTone + delta, 0, kHighestNote));
    PlayNote(LowestTone);
    m_startText = NoteName(LowestTone);
    SetDlgItemText(kStartTextId, m_startText);
    return;
  }
  LowestTone = static_cast<std::uint8_t>(std::clamp(LowestTone + delta, LowestStart(), HighestStart()));
  ShowStartOctave();
  HighestTone = static_cast<std::uint8_t>(m_octavesSpin.GetPos32());
  // A new start octave changes how many octaves fit: going up, moving from 9 to 10 cuts a count of
  // 2 to 1.
  LimitOctaves();
}

void CToneScaleSelect::OnOK() {
  // The octave spin has no handler, so its last position is fetched here. The timer is stopped
  // before the output closes, so that no later tick sends a note-off to it.
  HighestTone = static_cast<std::uint8_t>(m_octavesSpin.GetPos32());
  KillTimer(kNoteTimerId);
  CloseMidiOut();
  UpdateData(TRUE);
  EndDialog(IDOK);
}

// The public members were changed as choices were made and are not put back, so they are meant to
// be read only after OK.
void CToneScaleSelect::OnCancel() {
  KillTimer(kNoteTimerId);
  CloseMidiOut();
  CDialog::OnCancel();
}

LRESULT CToneScaleSelect::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }
