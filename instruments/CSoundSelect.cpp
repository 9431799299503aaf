/*
 * Lets the user choose the sound an instrument gives on the above and below sides of its
 * condition, and keeps the choice as the instrument's row of the [Sound] table. OnInitDialog reads
 * the row into the working values in Sides and closes the table; the kind lists and settings
 * dialogs then change Sides, and OnOK checks it, finds the row again and writes, adds or deletes
 * it. Flags such as ThresholdInput and TargetCounter steer captions, kinds and checks, so they
 * must be set before the dialog opens. In the volume-dependent mode one sound, held on the above
 * side, serves both conditions with two volumes.
 */
#include "instruments/CSoundSelect.h"

#include <algorithm>

#include "acquisition/AudioCdDrives.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "db/ScreenRecords.h"
#include "dialogs/DialogParts.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CAudioCdDriveSelect.h"
#include "instruments/CBinauralBeatSettings.h"
#include "instruments/CCDSettings.h"
#include "instruments/CGenToneSettings.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CSoundFileSelect.h"
#include "instruments/CToneScaleSelect.h"
#include "dialogs/DialogItems.h"
#include "mfc/CDataExchange.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kPacerType = 32;
// With another threshold type the scale-independent settings are not offered; see
// m_scaleIndependentAllowed.
constexpr int kManualThreshold = 1;

void RegisterSoundSelectTemplate() {
  using win32::DialogItemTemplate;
  using namespace item_style;
  // There is no CBS_SORT, so the lists keep the order in which kinds are added. The insert
  // positions in OnFileDependent rely on that.
  constexpr DWORD kDropList = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
  win32::DialogTemplate dialog;
  dialog.cx = 300;
  dialog.cy = 210;
  // The texts are empty because OnInitDialog sets them from the language table. Positions are in
  // dialog units, and a combo box's height of 100 includes its opened list. WS_GROUP on the first
  // combo box ends the radio group, which DDX_Radio walks from its first button.
  dialog.items = {
      DialogItemTemplate{CSoundSelect::kNoteId, u"Static", u"", WS_VISIBLE | SS_CENTER, 0, 7, 7, 286, 20},
      DialogItemTemplate{CSoundSelect::kModeGroupId, u"Button", u"", kGroupBox, 0, 7, 30, 286, 30},
      DialogItemTemplate{CSoundSelect::kFileDependentId, u"Button", u"", kFirstRadio, 0, 15, 43, 130, 10},
      DialogItemTemplate{CSoundSelect::kVolumeDependentId, u"Button", u"", kRadio, 0, 150, 43, 130, 10},
      DialogItemTemplate{CSoundSelect::kAboveGroupId, u"Button", u"", kGroupBox, 0, 7, 65, 286, 50},
      DialogItemTemplate{CSoundSelect::kAboveKindId, u"ComboBox", u"", kDropList | WS_GROUP, 0, 15, 80, 190, 100},
      DialogItemTemplate{CSoundSelect::kAboveSettingsId, u"Button", u"", kButton, 0, 215, 79, 70, 15},
      DialogItemTemplate{CSoundSelect::kBelowGroupId, u"Button", u"", kGroupBox, 0, 7, 120, 286, 50},
      DialogItemTemplate{CSoundSelect::kBelowKindId, u"ComboBox", u"", kDropList | WS_GROUP, 0, 15, 135, 190, 100},
      DialogItemTemplate{CSoundSelect::kBelowSettingsId, u"Button", u"", kButton, 0, 215, 134, 70, 15},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 171, 188, 58, 16},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 235, 188, 58, 16},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CSoundSelect::IDD), std::move(dialog));
}

// The kind is the index into the table without a range check, so a new kind needs its text at the
// matching place.
int KindText(int kind) {
  static constexpr int kTexts[] = {1224, 1340, 1337, 1339, 1341, 1335, 1323, 6086};
  return kTexts[kind];
}

bool IsFileKind(int kind) { return kind >= kMidiFiles && kind <= kWaveFiles; }

// A file of a file kind carries the kind's extension.
bool HasKindExtension(const CString& name, int kind) {
  // Indexed by kind, so callers must pass a file kind. "rain.WAV" matches kWaveFiles because case
  // is ignored; a name without a dot, the empty name included, matches no kind, which lets
  // CheckFiles use this test for "no file chosen" too.
  static constexpr const char16_t* kExtensions[] = {u"", u"mid", u"mp3", u"wav"};
  const int dot = name.ReverseFind(_T('.'));
  if (dot < 0) return false;
  return name.Mid(dot + 1).CompareNoCase(kExtensions[kind]) == 0;
}

// The columns of one side of a [Sound] row.
struct RowSide {
  // The members refer to the record's own columns, so writing through a RowSide changes the record
  // at once, even when the RowSide itself is const. It must not outlive the record.
  BYTE& kind;
  CString* files[CSoundSelect::kFiles];
  BYTE& patch;
  BYTE& feedbackMode;
  BYTE& lowestTone;
  BYTE& highestTone;
  BOOL& loop;
  double& loopInterval;
  BOOL& dependency;
  BOOL& alarmMode;
  short& key;
  short& speaker;
  double& baseFrequency;
  double& offsetFrequency;
  double& rangeFromThreshold;
  short& volumeAtThreshold;
  short& volumeAtRange;
  BOOL& scaleIndependent;
};

// The values are matched to RowSide's members by position, so both lists must keep the same order
// as the struct. The record is taken non-const to bind the references; readers that hold a const
// row cast it and then only read.
RowSide Columns(CRecFeedback& r, int side) {
  if (side == CSoundSelect::kAbove)
    return {r.AudioAbove,         {&r.FileNameAbove1, &r.FileNameAbove2, &r.FileNameAbove3, &r.FileNameAbove4,
                                   &r.FileNameAbove5},
            r.PatchAbove,         r.FeedbackModeAbove, r.LowestToneAbove,      r.HighestToneAbove,
            r.LoopAbove,          r.LoopIntervalAbove, r.DependencyAbove,      r.AlarmModeAbove,
            r.TonalityIndexAbove, r.SpeakerOptionAbove, r.BaseFrequencyAbove,  r.OffsetFrequencyAbove,
            r.RangeFromThreshAbove, r.VolumeAtThreshAbove, r.VolumeAtRangeAbove, r.ScaleIndependentAbove};
  return {r.AudioBelow,         {&r.FileNameBelow1, &r.FileNameBelow2, &r.FileNameBelow3, &r.FileNameBelow4,
                                 &r.FileNameBelow5},
          r.PatchBelow,         r.FeedbackModeBelow, r.LowestToneBelow,      r.HighestToneBelow,
          r.LoopBelow,          r.LoopIntervalBelow, r.DependencyBelow,      r.AlarmModeBelow,
          r.TonalityIndexBelow, r.SpeakerOptionBelow, r.BaseFrequencyBelow,  r.OffsetFrequencyBelow,
          r.RangeFromThreshBelow, r.VolumeAtThreshBelow, r.VolumeAtRangeBelow, r.ScaleIndependentBelow};
}

// Every column but the kinds back to the value of a new row.
void ResetColumns(CRecFeedback& row) {
  // The feedback modes and VolumeMode are not touched here either; WriteRow sets them right after
  // the call. These values are what remains in a column that the chosen kind does not use.
  for (int side : {CSoundSelect::kAbove, CSoundSelect::kBelow}) {
    RowSide c = Columns(row, side);
    for (CString* file : c.files) file->Empty();
    c.lowestTone = 60;
    c.highestTone = 127;
    c.patch = 0;
    c.key = 0;
    c.speaker = 2;
    c.baseFrequency = 300.0;
    c.offsetFrequency = 11.0;
    c.loop = FALSE;
    c.loopInterval = 0.0;
    c.dependency = FALSE;
    c.alarmMode = FALSE;
    c.rangeFromThreshold = 10.0;
    c.volumeAtThreshold = 10;
    c.volumeAtRange = 90;
    c.scaleIndependent = FALSE;
  }
  // The volumes of a row outside the volume-dependent mode: 0 above and 100 below, the same pair
  // LoadRow falls back to.
  row.VolumeAbove = 0;
  row.VolumeBelow = 100;
  row.PlayToEOF = FALSE;
  row.PlayDuration = 1.0f;
}

// Used both for loading and for saving, so that OnOK finds the row that OnInitDialog read.
CString ControlCriteria(int controlId) {
  CString criteria;
  criteria.Format(_T("ControlID = %d"), controlId);
  return criteria;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSoundSelect, CDialog)
  ON_MESSAGE(WM_HELP, &CSoundSelect::OnHelpRequest)
  ON_BN_CLICKED(kFileDependentId, &CSoundSelect::OnFileDependent)
  ON_BN_CLICKED(kVolumeDependentId, &CSoundSelect::OnVolumeDependent)
  ON_CBN_SELCHANGE(kAboveKindId, &CSoundSelect::OnAboveKindChanged)
  ON_CBN_SELCHANGE(kBelowKindId, &CSoundSelect::OnBelowKindChanged)
  ON_BN_CLICKED(kAboveSettingsId, &CSoundSelect::OnAboveSettings)
  ON_BN_CLICKED(kBelowSettingsId, &CSoundSelect::OnBelowSettings)
END_MESSAGE_MAP()

CSoundSelect::CSoundSelect(CInstrument* instrument, CWnd* pParent)
    : CDialog(IDD, pParent),
      m_instrument(instrument),
      m_row(std::make_unique<CRecFeedback>(&instrument->m_screen->ScreenDatabase())) {
  // The static makes the template register once, when the first dialog is constructed, which is
  // early enough because the window is created later from IDD.
  static const bool registered = (RegisterSoundSelectTemplate(), true);
  (void)registered;
}

// Defaulted here, where CRecFeedback is a complete type, as the unique_ptr needs in order to
// delete it.
CSoundSelect::~CSoundSelect() = default;

// ---- Start ----

void CSoundSelect::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // The value is the button's place in the group: 0 for file-dependent, 1 for volume-dependent.
  // That is why VolumeDependent can also be tested as a flag.
  DDX_Radio(pDX, kFileDependentId, VolumeDependent);
}

BOOL CSoundSelect::OnInitDialog() {
  CDialog::OnInitDialog();
  m_aboveKinds.SubclassDlgItem(kAboveKindId, this);
  m_belowKinds.SubclassDlgItem(kBelowKindId, this);
  m_pacer = m_instrument->GetInstrumentType() == kPacerType;
  // Scale-independent settings need a single, manually set, non-Boolean threshold. With two
  // thresholds or a Boolean input the choice stays hidden.
  m_scaleIndependentAllowed =
      m_instrument->m_thresholdType == kManualThreshold && ThresholdInput && !DualThreshold && !BooleanInput;
  SetWindowText(LoadLangString(1336));
  SetDialogTexts(*this, {{kNoteId, 1338},          {kModeGroupId, 1344},     {kFileDependentId, 1342},
                                       {kVolumeDependentId, 1343}, {kAboveSettingsId, 1322}, {kBelowSettingsId, 1322},
                                       {IDOK, 1002},             {IDCANCEL, 1003}});
  SetSideCaptions();
  // The lists must be filled before LoadRow, because SelectKind can only select a kind that is
  // already listed.
  FillKindLists();
  // Without a threshold there is one condition, so the below side and the choice between the two
  // modes have no use.
  if (!ThresholdInput) {
    ShowBelowSide(false);
    ShowDlgItems(*this, {kModeGroupId, kFileDependentId, kVolumeDependentId}, false);
  }
  if (!CADORecordset::OpenTableChecked(m_row.get(), false)) {
    // Without the table there is nothing to edit, so the dialog closes as if cancelled before the
    // user can work in it.
    EndDialog(IDCANCEL);
    return TRUE;
  }
  m_rowFound = m_row->Find(ControlCriteria(m_instrument->m_controlId));
  if (m_rowFound) {
    LoadRow(*m_row);
  } else {
    // An instrument without a row starts silent on both sides. The feedback mode starts at 1 when
    // there is neither a threshold nor a target counter, and at 0 otherwise.
    for (int side : {kAbove, kBelow}) {
      SelectKind(side, 0);
      GetDlgItem(SettingsButton(side))->EnableWindow(FALSE);
      Sides[side].feedbackMode = !ThresholdInput && !TargetCounter ? 1 : 0;
    }
  }
  // The table is open only while the values are read, not while the user works; OnOK opens it
  // again.
  m_row->Close();
  UpdateData(FALSE);
  return TRUE;
}

void CSoundSelect::SetSideCaptions() {
  // In the volume-dependent mode the above group is the only one shown and stands for both
  // conditions, so it takes the radio button's own text instead of the above caption.
  SetDlgItemText(kAboveGroupId, m_inVolumeMode ? LoadLangString(1343) : AboveCaption());
  int below = 1321;
  // The order decides: a pacer keeps its own captions even when a Boolean input or dual threshold
  // is set as well.
  if (m_pacer) {
    below = 1353;
  } else if (ThresholdInput && BooleanInput) {
    below = 1346;
  } else if (ThresholdInput && DualThreshold) {
    below = 1149;
  }
  SetDlgItemText(kBelowGroupId, LoadLangString(below));
}

CString CSoundSelect::AboveCaption() const {
  if (m_pacer) return LoadLangString(1352);
  if (!ThresholdInput) return LoadLangString(1379);
  if (BooleanInput) return LoadLangString(1345);
  if (DualThreshold) return LoadLangString(1148);
  return LoadLangString(1320);
}

void CSoundSelect::FillKindLists() {
  // The CD is left out for counters and while it is marked as taken. LoadRow puts it back for the
  // instrument whose own row holds it.
  const bool cdOffered = !TargetCounter && !TimeAboveCounter && !AudioCdInUse;
  for (int side : {kAbove, kBelow}) {
    KindList(side).ResetContent();
    // Kinds are appended in this order, giving positions 0 to 6 with the CD last at 7.
    // OnFileDependent repeats some of these positions, so a change here must be made there too.
    for (int kind : {kNoFeedback, kMidiFiles, kSoundFiles, kWaveFiles, kLiveMidi, kBinauralTone, kToneRange})
      AddKind(side, kind);
    if (cdOffered) AddKind(side, kAudioCd);
    SelectKind(side, kNoFeedback);
  }
}

// A negative position appends. The kind travels as item data, so code that looks for a kind does
// not depend on its index or its text. Duplicates are not checked here.
void CSoundSelect::AddKind(int side, int kind, int position) {
  CComboBox& list = KindList(side);
  const int index = position < 0 ? list.AddString(LoadLangString(KindText(kind)))
                                 : list.InsertString(position, LoadLangString(KindText(kind)));
  list.SetItemData(index, static_cast<DWORD_PTR>(kind));
}

void CSoundSelect::RemoveKind(int side, int kind) {
  CComboBox& list = KindList(side);
  for (int i = 0; i < list.GetCount(); ++i)
    if (static_cast<int>(list.GetItemData(i)) == kind) {
      // The search stops at the first match, since deleting moves the later items down. A kind
      // that is not listed is quietly ignored.
      list.DeleteString(static_cast<UINT>(i));
      return;
    }
}

bool CSoundSelect::HasKind(int side, int kind) const {
  const std::vector<int> kinds = ListedKinds(side);
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

std::vector<int> CSoundSelect::ListedKinds(int side) const {
  const CComboBox& list = KindList(side);
  std::vector<int> kinds;
  for (int i = 0; i < list.GetCount(); ++i) kinds.push_back(static_cast<int>(list.GetItemData(i)));
  return kinds;
}

// Selecting from code sends no CBN_SELCHANGE, so OnKindChanged does not run and no settings dialog
// pops up. Callers must therefore set the side's kind and its settings button themselves. A kind
// that is not listed leaves the selection as it was.
void CSoundSelect::SelectKind(int side, int kind) {
  CComboBox& list = KindList(side);
  for (int i = 0; i < list.GetCount(); ++i)
    if (static_cast<int>(list.GetItemData(i)) == kind) {
      list.SetCurSel(i);
      return;
    }
}

void CSoundSelect::LoadRow(const CRecFeedback& row) {
  // The instrument's own row keeps its audio CD on offer.
  if (row.AudioAbove == kAudioCd) {
    if (!HasKind(kAbove, kAudioCd)) AddKind(kAbove, kAudioCd);
  } else if (row.AudioBelow == kAudioCd && !HasKind(kBelow, kAudioCd)) {
    AddKind(kBelow, kAudioCd);
  }
  // The mode comes before the kinds: its handler sets VolumeDependent, which is read further down,
  // and takes kinds off the above list. Run later, it could undo the kind just loaded.
  if (ThresholdInput) {
    CheckRadioButton(kFileDependentId, kVolumeDependentId, row.VolumeMode ? kVolumeDependentId : kFileDependentId);
    if (row.VolumeMode)
      OnVolumeDependent();
    else
      OnFileDependent();
  }
  // MIDI tones cannot sound in the volume-dependent mode: the above side keeps
  // the kind that mode gave it, though its stored values are still taken,
  // for a kind chosen there later.
  if (!(row.VolumeMode && row.AudioAbove == kLiveMidi)) LoadKind(row, kAbove);
  LoadValues(row, kAbove);
  auto& r = const_cast<CRecFeedback&>(row);
  for (int side : {kAbove, kBelow}) {
    const RowSide c = Columns(r, side);
    SideValues& s = Sides[side];
    // A stored speaker of -1 is read as 2, the value ResetColumns gives a new row.
    s.speaker = c.speaker == -1 ? 2 : c.speaker;
    s.rangeFromThreshold = c.rangeFromThreshold;
    s.volumeAtThreshold = c.volumeAtThreshold;
    s.volumeAtRange = c.volumeAtRange;
    s.scaleIndependent = c.scaleIndependent ? 1 : 0;
  }
  PlayToEnd = row.PlayToEOF ? 1 : 0;
  PlayDuration = row.PlayDuration;
  // Stored volumes count only in the volume-dependent mode; otherwise the pair returns to 0 and
  // 100.
  VolumeAbove = VolumeDependent ? row.VolumeAbove : 0;
  VolumeBelow = VolumeDependent ? row.VolumeBelow : 100;
  if (ThresholdInput) {
    LoadKind(row, kBelow);
    LoadValues(row, kBelow);
    return;
  }
  // The below side is hidden without a threshold, so whatever the row holds for it is dropped and
  // the next OK stores it as silent.
  Sides[kBelow].kind = kNoFeedback;
  SelectKind(kBelow, kNoFeedback);
  for (CString& file : Sides[kBelow].files) file.Empty();
}

void CSoundSelect::LoadKind(const CRecFeedback& row, int side) {
  SideValues& s = Sides[side];
  // committedKind remembers the kind the alarm setting belongs to, and EditSoundFiles compares
  // against it when the user changes kind.
  s.kind = s.committedKind = Columns(const_cast<CRecFeedback&>(row), side).kind;
  SelectKind(side, s.kind);
  if (s.kind == kNoFeedback) GetDlgItem(SettingsButton(side))->EnableWindow(FALSE);
}

// The side's stored values, read as the side's working kind uses them.
void CSoundSelect::LoadValues(const CRecFeedback& row, int side) {
  const RowSide c = Columns(const_cast<CRecFeedback&>(row), side);
  SideValues& s = Sides[side];
  for (int i = 0; i < kFiles; ++i) s.files[i] = *c.files[i];
  s.lowestTone = c.lowestTone;
  s.highestTone = c.highestTone;
  s.key = c.key;
  s.feedbackMode = c.feedbackMode;
  s.loop = c.loop ? 1 : 0;
  s.loopInterval = c.loopInterval;
  s.dependency = c.dependency ? 1 : 0;
  s.alarmMode = c.alarmMode ? 1 : 0;
  if (s.kind != kToneRange) {
    s.midiProgram = c.patch;
    s.baseFrequency = c.baseFrequency;
    s.offsetFrequency = c.offsetFrequency;
    return;
  }
  s.generatedTone = c.patch;
  // The same two columns hold the frequencies at the range and at the threshold when the tone is
  // scale independent, and the lowest and highest frequency when it is not.
  if (c.scaleIndependent) {
    s.rangeFromThreshold = c.rangeFromThreshold;
    s.frequencyAtRange = c.baseFrequency;
    s.frequencyAtThreshold = c.offsetFrequency;
  } else {
    s.minFrequency = c.baseFrequency;
    s.maxFrequency = c.offsetFrequency;
  }
}

// ---- Dependency mode and kinds ----

void CSoundSelect::ShowBelowSide(bool show) { ShowDlgItems(*this, {kBelowGroupId, kBelowKindId, kBelowSettingsId}, show); }

void CSoundSelect::OnVolumeDependent() {
  // A click on the button already chosen must change nothing. LoadRow also calls this directly, so
  // the state is kept in m_inVolumeMode and not taken from the buttons.
  if (m_inVolumeMode) return;
  m_inVolumeMode = true;
  VolumeDependent = 1;
  Sides[kAbove].alarmMode = Sides[kBelow].alarmMode = 0;
  ShowBelowSide(false);
  SetSideCaptions();
  // The hidden below side may not hold on to the CD. It gives the CD up and the above list offers
  // it, but the user still has to choose it there. Another below kind stays in Sides, so it is
  // back when the user returns to the other mode before OK.
  if (Sides[kBelow].kind == kAudioCd) {
    AddKind(kAbove, kAudioCd);
    Sides[kBelow].kind = kNoFeedback;
    SelectKind(kBelow, kNoFeedback);
  }
  // The selection moves to no feedback before the two kinds are removed; otherwise the list would
  // be left with nothing selected while Sides still named a removed kind.
  if (Sides[kAbove].kind == kLiveMidi || Sides[kAbove].kind == kToneRange) {
    Sides[kAbove].kind = kNoFeedback;
    SelectKind(kAbove, kNoFeedback);
    GetDlgItem(kAboveSettingsId)->EnableWindow(FALSE);
  }
  RemoveKind(kAbove, kLiveMidi);
  RemoveKind(kAbove, kToneRange);
}

void CSoundSelect::OnFileDependent() {
  if (!m_inVolumeMode) return;
  m_inVolumeMode = false;
  VolumeDependent = 0;
  ShowBelowSide(true);
  SetSideCaptions();
  // Positions go upwards so that each insert finds the earlier kinds in place. After the
  // volume-dependent mode the list is none, MIDI, MP3, wave, binaural, perhaps CD: MIDI files are
  // still there and skipped, live MIDI goes in at 4, which moves binaural to 5, and the tone range
  // goes in at 6, before a CD.
  const std::pair<int, int> restored[] = {{kMidiFiles, 1}, {kLiveMidi, 4}, {kBinauralTone, 5}, {kToneRange, 6}};
  for (const auto& [kind, position] : restored)
    if (!HasKind(kAbove, kind)) AddKind(kAbove, kind, position);
}

void CSoundSelect::OnKindChanged(int side) {
  CComboBox& list = KindList(side);
  const int selected = list.GetCurSel();
  if (selected < 0) return;
  // The old kind is read before it is overwritten, because the CD handling below needs both.
  const int previous = Sides[side].kind;
  const int kind = static_cast<int>(list.GetItemData(selected));
  Sides[side].kind = kind;
  // The audio CD can be chosen for one side only.
  const int other = side == kAbove ? kBelow : kAbove;
  // Choosing the CD above takes it off the below list; changing above from the CD to wave files
  // puts it back there. A change between two other kinds leaves the other list alone.
  if (kind == kAudioCd)
    RemoveKind(other, kAudioCd);
  else if (previous == kAudioCd)
    AddKind(other, kAudioCd);
  GetDlgItem(SettingsButton(side))->EnableWindow(kind != kNoFeedback);
  if (kind != kNoFeedback) EditSideSettings(side);
}

// ---- Per-kind settings ----

void CSoundSelect::EditSideSettings(int side) {
  switch (Sides[side].kind) {
    case kMidiFiles:
    case kSoundFiles:
    case kWaveFiles: EditSoundFiles(side); return;
    case kLiveMidi: EditMidiTones(side); return;
    case kBinauralTone: EditBinauralBeat(side); return;
    case kAudioCd: EditAudioCd(side); return;
    case kToneRange: EditGeneratedTone(side); return;
    default: return;
  }
}

// The chooser's note on what the files are for, by the side and by how the
// instrument decides its condition; one column per file kind.
int CSoundSelect::FileChooserText(int side) const {
  struct Texts {
    int midi, mp3, wave;
  };
  Texts texts{1324, 1330, 1327};
  // True for a dual threshold as well: these cases share the neutral texts. With one plain
  // threshold, wave files get 1327 above and 1329 below.
  const bool noCondition = BooleanInput || !ThresholdInput || DualThreshold;
  if (side == kAbove) {
    // The first match wins: pacer, then target counter, then the neutral texts. The
    // volume-dependent mode uses the neutral ones because its one sound serves both conditions.
    if (m_pacer) texts = {1354, 1358, 1356};
    else if (TargetCounter) texts = {1456, 1456, 1456};
    else if (noCondition || VolumeDependent) texts = {1325, 1331, 1328};
  } else {
    if (m_pacer) texts = {1355, 1359, 1357};
    else if (noCondition) texts = {1325, 1331, 1328};
    else texts = {1326, 1332, 1329};
  }
  switch (Sides[side].kind) {
    case kMidiFiles: return texts.midi;
    case kSoundFiles: return texts.mp3;
    default: return texts.wave;
  }
}

void CSoundSelect::EditSoundFiles(int side) {
  SideValues& s = Sides[side];
  const bool above = side == kAbove;
  // MP3 files keep the alarm of the kind the side had.
  const bool tracksCommittedKind = s.kind != kSoundFiles;
  // An alarm set for one kind is not carried to another. A side committed as wave loses it on a
  // change to MIDI files, but keeps it on a change to MP3, and committedKind then stays wave.
  if (tracksCommittedKind && s.kind != s.committedKind) s.alarmMode = 0;
  CSoundFileSelect chooser(m_pacer, this);
  chooser.Message = LoadLangString(FileChooserText(side));
  chooser.FileKind = static_cast<std::uint8_t>(s.kind);
  // For a target counter the above chooser is told there is no threshold and that the alarm is on,
  // whatever the side holds. The below side passes its own values.
  chooser.ThresholdInput = above && TargetCounter ? 0 : ThresholdInput;
  chooser.AlarmMode = !above ? s.alarmMode : TargetCounter ? 1 : ThresholdInput ? s.alarmMode : 0;
  chooser.BooleanInput = BooleanInput;
  chooser.DualThreshold = DualThreshold;
  chooser.TargetCounter = TargetCounter;
  chooser.LoopEnabled = s.loop;
  chooser.LoopInterval = s.loopInterval;
  chooser.ScaleIndependentEnabled = s.scaleIndependent;
  chooser.RangeFromThreshold = s.rangeFromThreshold;
  chooser.VolumeAtRange = s.volumeAtRange;
  chooser.VolumeAtThreshold = s.volumeAtThreshold;
  chooser.Speakers = s.speaker;
  chooser.FeedbackMode = s.feedbackMode;
  chooser.Dependency = s.dependency;
  chooser.ShowScaleIndependent = above && VolumeDependent ? 0 : m_scaleIndependentAllowed;
  // The above chooser also carries the below speakers and both volumes, since in the
  // volume-dependent mode the below side has no controls of its own.
  if (above) {
    chooser.SpeakersBelow = Sides[kBelow].speaker;
    chooser.VolumeAbove = VolumeAbove;
    chooser.VolumeBelow = VolumeBelow;
    chooser.VolumeDependent = static_cast<std::uint8_t>(VolumeDependent);
    if (TargetCounter) {
      chooser.PlayToEnd = PlayToEnd;
      chooser.PlayDuration = PlayDuration;
    }
  }
  // Names of another kind are not handed over: after a change from wave to MP3, "rain.wav" stays
  // in s.files but the chooser does not get it. The first name decides for the whole set.
  if (HasKindExtension(s.files[0], s.kind)) chooser.FileNames = s.files;
  if (chooser.DoModal() != IDOK) return;
  s.feedbackMode = chooser.FeedbackMode;
  s.loop = chooser.LoopEnabled;
  s.loopInterval = chooser.LoopInterval;
  // Anything but 1 is stored as off.
  s.dependency = chooser.Dependency == 1 ? 1 : 0;
  s.alarmMode = chooser.AlarmMode;
  s.scaleIndependent = chooser.ScaleIndependentEnabled;
  s.rangeFromThreshold = chooser.RangeFromThreshold;
  s.volumeAtRange = chooser.VolumeAtRange;
  s.volumeAtThreshold = chooser.VolumeAtThreshold;
  s.files = chooser.FileNames;
  s.speaker = chooser.Speakers;
  if (above) {
    Sides[kBelow].speaker = chooser.SpeakersBelow;
    VolumeAbove = chooser.VolumeAbove;
    VolumeBelow = chooser.VolumeBelow;
    if (TargetCounter) {
      PlayToEnd = chooser.PlayToEnd;
      PlayDuration = chooser.PlayDuration;
    }
  }
  // Recorded only after OK, so a cancelled chooser does not make the new kind the owner of the
  // alarm.
  if (tracksCommittedKind) s.committedKind = s.kind;
}

void CSoundSelect::EditMidiTones(int side) {
  if (!MidiTonesAllowed()) return;
  // Brings VolumeDependent in line with the radio buttons.
  UpdateData(TRUE);
  SideValues& s = Sides[side];
  CToneScaleSelect dialog(this);
  // A target counter counts as having a threshold here, the opposite of what EditSoundFiles tells
  // its chooser.
  dialog.ThresholdInput = side == kAbove && TargetCounter ? 1 : ThresholdInput;
  dialog.BooleanInput = BooleanInput;
  dialog.MidiProgram = static_cast<std::uint8_t>(s.midiProgram);
  dialog.FeedbackMode = s.feedbackMode;
  dialog.LowestTone = static_cast<std::uint8_t>(s.lowestTone);
  dialog.HighestTone = static_cast<std::uint8_t>(s.highestTone);
  dialog.Key = s.key;
  if (dialog.DoModal() != IDOK) return;
  s.midiProgram = dialog.MidiProgram;
  s.feedbackMode = dialog.FeedbackMode;
  s.lowestTone = dialog.LowestTone;
  s.highestTone = dialog.HighestTone;
  s.key = dialog.Key;
}

bool CSoundSelect::MidiTonesAllowed() {
  bool own = false;
  const int count = m_instrument->m_screen->CountMidiFeedbackRows(&own, m_instrument->m_controlId);
  // At exactly the limit an instrument that already has one of the rows may go on, since editing
  // it adds none; a further instrument is refused. Above the limit both are refused.
  if (count > kMidiToneRows || (count == kMidiToneRows && !own)) {
    ShowAppMessage(m_hWnd, LoadLangString(1409), MB_OK | MB_ICONWARNING);
    return false;
  }
  return true;
}

// The binaural-beat and audio-CD settings both name the instrument's
// conditions and, in the volume-dependent mode, edit their volumes.
template <class Settings>
void CSoundSelect::GiveConditions(Settings& dialog) const {
  dialog.BooleanInput = BooleanInput;
  dialog.VolumeAbove = VolumeAbove;
  dialog.VolumeBelow = VolumeBelow;
  dialog.DualThreshold = DualThreshold;
  dialog.PacerInput = m_pacer ? 1 : 0;
  dialog.VolumeDependent = static_cast<std::uint8_t>(VolumeDependent);
}

// Outside the volume-dependent mode the dialog's volumes are ignored, so the pair kept here cannot
// change unnoticed.
template <class Settings>
void CSoundSelect::TakeVolumes(const Settings& dialog) {
  if (!VolumeDependent) return;
  VolumeAbove = dialog.VolumeAbove;
  VolumeBelow = dialog.VolumeBelow;
}

void CSoundSelect::EditBinauralBeat(int side) {
  SideValues& s = Sides[side];
  CBinauralBeatSettings dialog(this);
  GiveConditions(dialog);
  dialog.HideFeedbackMode = TargetCounter;
  dialog.FeedbackMode = s.feedbackMode;
  dialog.Speakers = s.speaker;
  dialog.BaseFrequency = s.baseFrequency;
  // The beat frequency is kept as offsetFrequency, the second of the two frequency columns; a
  // reset row holds 300 and 11.
  dialog.BeatFrequency = s.offsetFrequency;
  if (dialog.DoModal() != IDOK) return;
  s.speaker = dialog.Speakers;
  s.baseFrequency = dialog.BaseFrequency;
  s.offsetFrequency = dialog.BeatFrequency;
  s.feedbackMode = dialog.FeedbackMode;
  TakeVolumes(dialog);
}

// Only the playing options are edited here. Whether a drive holds an audio disc is checked on OK,
// by CheckAudioCd.
void CSoundSelect::EditAudioCd(int side) {
  SideValues& s = Sides[side];
  CCDSettings dialog(this);
  GiveConditions(dialog);
  dialog.FeedbackMode = s.feedbackMode;
  dialog.LoopEnabled = s.loop;
  dialog.LoopInterval = s.loopInterval;
  dialog.ScaleIndependentEnabled = s.scaleIndependent;
  dialog.RangeFromThreshold = s.rangeFromThreshold;
  dialog.VolumeAtRange = s.volumeAtRange;
  dialog.VolumeAtThreshold = s.volumeAtThreshold;
  dialog.ShowScaleIndependent = side == kAbove && VolumeDependent ? 0 : m_scaleIndependentAllowed;
  dialog.Speakers = s.speaker;
  if (side == kAbove) dialog.SpeakersBelow = Sides[kBelow].speaker;
  if (dialog.DoModal() != IDOK) return;
  s.feedbackMode = dialog.FeedbackMode;
  s.loop = dialog.LoopEnabled;
  s.loopInterval = dialog.LoopInterval;
  s.scaleIndependent = dialog.ScaleIndependentEnabled;
  s.rangeFromThreshold = dialog.RangeFromThreshold;
  s.volumeAtRange = dialog.VolumeAtRange;
  s.volumeAtThreshold = dialog.VolumeAtThreshold;
  s.speaker = dialog.Speakers;
  if (side == kAbove) Sides[kBelow].speaker = dialog.SpeakersBelow;
  TakeVolumes(dialog);
}

void CSoundSelect::EditGeneratedTone(int side) {
  SideValues& s = Sides[side];
  CGenToneSettings dialog(this);
  dialog.HideModeA = BooleanInput;
  dialog.HideModeB = TargetCounter;
  dialog.ShowScaleIndependent = m_scaleIndependentAllowed;
  dialog.FeedbackMode = s.feedbackMode;
  dialog.Speakers = s.speaker;
  // Both frequency pairs go in and come back, so the user can switch between them without losing
  // numbers; WriteSide stores only the pair in force. No volumes are exchanged, because
  // OnVolumeDependent takes this kind off the list.
  dialog.MinFrequency = s.minFrequency;
  dialog.MaxFrequency = s.maxFrequency;
  dialog.ScaleIndependent = s.scaleIndependent;
  dialog.RangeFromThreshold = s.rangeFromThreshold;
  dialog.FrequencyAtRange = s.frequencyAtRange;
  dialog.FrequencyAtThreshold = s.frequencyAtThreshold;
  dialog.Waveform = static_cast<std::uint8_t>(s.generatedTone);
  if (dialog.DoModal() != IDOK) return;
  s.feedbackMode = dialog.FeedbackMode;
  s.speaker = dialog.Speakers;
  s.minFrequency = dialog.MinFrequency;
  s.maxFrequency = dialog.MaxFrequency;
  s.scaleIndependent = dialog.ScaleIndependent;
  s.rangeFromThreshold = dialog.RangeFromThreshold;
  s.frequencyAtRange = dialog.FrequencyAtRange;
  s.frequencyAtThreshold = dialog.FrequencyAtThreshold;
  s.generatedTone = dialog.Waveform;
}

// ---- OK ----

bool CSoundSelect::CheckFiles() {
  // Shows the message and returns false, so that each check can refuse in one statement.
  auto refuse = [this](int text) {
    CString message = LoadLangString(text);
    if (text == 1347) message += _T(".");
    ShowAppMessage(m_hWnd, message, MB_OK | MB_ICONINFORMATION);
    return false;
  };
  const SideValues& above = Sides[kAbove];
  // Only the first file is required. Its extension must fit the kind too, so a side changed from
  // wave to MP3 with "rain.wav" still in place is refused.
  if (IsFileKind(above.kind) && !HasKindExtension(above.files[0], above.kind)) {
    if (m_pacer) return refuse(1348);
    if (BooleanInput) return refuse(1350);
    if (!ThresholdInput || VolumeDependent) return refuse(1347);
    return refuse(DualThreshold ? 1429 : 1333);
  }
  const SideValues& below = Sides[kBelow];
  // The below files matter only while that side is shown; in the volume-dependent mode WriteRow
  // silences the side anyway.
  if (ThresholdInput && !VolumeDependent && IsFileKind(below.kind) && !HasKindExtension(below.files[0], below.kind)) {
    if (m_pacer) return refuse(1349);
    if (BooleanInput) return refuse(1351);
    return refuse(DualThreshold ? 1430 : 1334);
  }
  return true;
}

bool CSoundSelect::CheckAudioCd() {
  if (Sides[kAbove].kind != kAudioCd && Sides[kBelow].kind != kAudioCd) return true;
  // Emptied first, so that a drive left from an earlier search cannot pass for one found now.
  AudioCDDrive.Empty();
  // One drive holding an audio disc serves at once; otherwise the user
  // picks among the drives.
  const int drives = FindAudioCDDrive();
  // No drive leads straight to the warning. One drive with its name filled in passes without a
  // question; several drives, or one without a name, open the picker, and cancelling that gives
  // the same warning.
  if (drives > 0 && ((!AudioCDDrive.IsEmpty() && drives == 1) || SelectAudioCDDrive(m_hWnd))) return true;
  ShowAppMessage(m_hWnd, LoadLangString(1431), MB_OK | MB_ICONWARNING);
  return false;
}

void CSoundSelect::OnOK() {
  // Both checks come before the table is opened, so a refusal leaves the dialog open and the
  // stored row as it was.
  if (!CheckFiles() || !CheckAudioCd()) return;
  if (!CADORecordset::OpenTableChecked(m_row.get(), false)) return;
  CRecFeedback& row = *m_row;
  m_rowFound = row.Find(ControlCriteria(m_instrument->m_controlId));
  // Read from the stored row before WriteRow overwrites the kinds; it tells whether this
  // instrument was the one holding the CD.
  const bool hadCd = m_rowFound && (row.AudioAbove == kAudioCd || row.AudioBelow == kAudioCd);
  // A sound on either side writes the row, adding it first if needed. Silence on both sides
  // deletes an existing row, giving the CD back if it had it, and does nothing when there is no
  // row.
  if (Sides[kAbove].kind != kNoFeedback || Sides[kBelow].kind != kNoFeedback) {
    if (!m_rowFound) {
      row.AddNew();
      row.ControlID = m_instrument->m_controlId;
      m_rowFound = true;
    }
    WriteRow(row, hadCd);
    row.Update();
  } else if (m_rowFound) {
    if (hadCd) AudioCdInUse = false;
    row.Delete();
    m_rowFound = false;
  }
  row.Close();
  // m_rowFound now tells whether a row exists after the save, not whether one was found.
  SoundPresent = m_rowFound ? 1 : 0;
  m_instrument->MarkModified();
  EndDialog(IDOK);
}

void CSoundSelect::WriteRow(CRecFeedback& row, bool hadCd) {
  const bool cd = Sides[kAbove].kind == kAudioCd || Sides[kBelow].kind == kAudioCd;
  // The mark is cleared only when this row held the CD. If it did not, the mark may belong to
  // another instrument and stays.
  if (cd)
    AudioCdInUse = true;
  else if (hadCd)
    AudioCdInUse = false;
  // One sound serves both conditions, so the below kind and the above feedback mode are cleared in
  // Sides itself, before the kinds are copied to the row.
  if (ThresholdInput && VolumeDependent) {
    Sides[kBelow].kind = kNoFeedback;
    Sides[kAbove].feedbackMode = 0;
  }
  row.AudioAbove = static_cast<BYTE>(Sides[kAbove].kind);
  row.AudioBelow = static_cast<BYTE>(Sides[kBelow].kind);
  // Clears what the previous kind left: a row going from wave files to live MIDI loses its file
  // names. It has to come before the writes below, which it would otherwise wipe out.
  ResetColumns(row);
  row.FeedbackModeAbove = static_cast<BYTE>(Sides[kAbove].feedbackMode);
  row.FeedbackModeBelow = static_cast<BYTE>(Sides[kBelow].feedbackMode);
  row.VolumeMode = VolumeDependent ? TRUE : FALSE;
  if (VolumeDependent) {
    row.VolumeAbove = static_cast<short>(VolumeAbove);
    row.VolumeBelow = static_cast<short>(VolumeBelow);
    // Speakers are written here for both sides because WriteSide writes nothing for the silent
    // below side, whose speaker would otherwise stay at the reset value of 2.
    row.SpeakerOptionAbove = static_cast<short>(Sides[kAbove].speaker);
    row.SpeakerOptionBelow = static_cast<short>(Sides[kBelow].speaker);
  }
  WriteSide(row, kAbove);
  WriteSide(row, kBelow);
}

// Writes only the columns the side's kind uses and relies on ResetColumns for the rest, so it must
// follow the reset in WriteRow.
void CSoundSelect::WriteSide(CRecFeedback& row, int side) {
  const SideValues& s = Sides[side];
  RowSide c = Columns(row, side);
  // The volume settings shared by the file kinds and the audio CD. A tone range has frequencies
  // instead of volumes here and writes its columns itself.
  auto writeRamp = [&] {
    c.rangeFromThreshold = s.rangeFromThreshold;
    c.volumeAtThreshold = static_cast<short>(s.volumeAtThreshold);
    c.volumeAtRange = static_cast<short>(s.volumeAtRange);
    c.scaleIndependent = s.scaleIndependent ? TRUE : FALSE;
  };
  switch (s.kind) {
    case kMidiFiles:
    case kSoundFiles:
    case kWaveFiles:
      for (int i = 0; i < kFiles; ++i) *c.files[i] = s.files[i];
      c.loop = s.loop;
      c.loopInterval = s.loopInterval;
      c.dependency = s.dependency;
      c.alarmMode = s.alarmMode;
      c.speaker = static_cast<short>(s.speaker);
      writeRamp();
      // The play length belongs to the row as a whole, not to a side, so only the above side
      // writes it.
      if (side == kAbove) {
        row.PlayToEOF = PlayToEnd ? TRUE : FALSE;
        row.PlayDuration = PlayDuration;
      }
      return;
    case kLiveMidi:
      c.lowestTone = static_cast<BYTE>(s.lowestTone);
      c.highestTone = static_cast<BYTE>(s.highestTone);
      c.patch = static_cast<BYTE>(s.midiProgram);
      c.key = static_cast<short>(s.key);
      return;
    case kBinauralTone:
      c.speaker = static_cast<short>(s.speaker);
      c.baseFrequency = s.baseFrequency;
      c.offsetFrequency = s.offsetFrequency;
      // A binaural tone is stored as looping without a pause, whatever loop settings the side
      // still holds from another kind.
      c.loop = TRUE;
      c.loopInterval = 0.0;
      return;
    case kAudioCd:
      c.loop = s.loop;
      c.loopInterval = s.loopInterval;
      c.speaker = static_cast<short>(s.speaker);
      writeRamp();
      return;
    case kToneRange:
      c.speaker = static_cast<short>(s.speaker);
      c.patch = static_cast<BYTE>(s.generatedTone);
      c.scaleIndependent = s.scaleIndependent ? TRUE : FALSE;
      // A range of 10 with 900 at the range and 300 at the threshold is stored as 10, 900 and 300.
      // Without scale independence a minimum of 200 and a maximum of 800 become 200 and 800, and
      // the range keeps its reset value. LoadValues needs the flag to tell the two apart.
      if (s.scaleIndependent) {
        c.rangeFromThreshold = s.rangeFromThreshold;
        c.baseFrequency = s.frequencyAtRange;
        c.offsetFrequency = s.frequencyAtThreshold;
      } else {
        c.baseFrequency = s.minFrequency;
        c.offsetFrequency = s.maxFrequency;
      }
      return;
    default: return;
  }
}

LRESULT CSoundSelect::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, 132); }
