/*
 * Builds the settings dialog of the evoked-potential instrument from a template made in code and
 * lets the user edit a private copy of the instrument's settings. The editing methods change only
 * that copy, m_work, and refresh the labels of the slot concerned, so cancelling leaves the
 * instrument's settings as they were. While a pair box is ticked, a change to the pair's first
 * slot is copied into its second. OK reads the delay, runs the checks in FirstFailure and, when
 * they find nothing, writes the copy back slot by slot.
 */
#include "instruments/CEPSettings.h"

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/CAudioStimSet.h"
#include "dialogs/CSelectPicture.h"
#include "dialogs/CVisualStimSet.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

// Seconds of a slot's interval that FirstFailure keeps free at its end: an interval of 2.0 gives a
// limit of 1.5.
constexpr float kDialogSoundMargin = 0.5f;

void RegisterEPSettingsTemplate() {
  using namespace item_style;
  using S = CEPSettings;
  // A slot's two columns, sound and pictures, are as wide as the longer
  // of their button texts ("Ajustes del estímulo de audio").
  constexpr int kColumn = 96;
  // Two columns, the 6 units between them and 4 at the left edge: 2 * 96 + 10 = 202. The group
  // boxes are 10 wider, so A spans 7 to 219, B starts at 221 and ends at 433, inside the dialog's
  // 440.
  constexpr int kFrame = 2 * kColumn + 10;
  win32::DialogTemplate dialog;
  dialog.cx = 440;
  dialog.cy = 330;
  const TemplateItems add{dialog};
  add(S::kIdLabel, u"Static", kLabel, 7, 5, 200, 10);
  add(S::kGroupA, u"Button", kGroupBox, 7, 18, kFrame + 10, 254);
  add(S::kGroupB, u"Button", kGroupBox, kFrame + 19, 18, kFrame + 10, 254);
  const int frames[kEPSlots] = {S::kFrameA1, S::kFrameA2, S::kFrameB1, S::kFrameB2};
  for (int i = 0; i < kEPSlots; ++i) {
    const S::SlotItems& s = S::kSlotItems[i];
    // Slots 0 and 1 go into the left group and 2 and 3 into the right. An even slot takes the
    // upper frame (y 30 to 138), an odd one the lower (144 to 252), which leaves room for the pair
    // box at 256. This relies on the order A1, A2, B1, B2.
    const int x = i < 2 ? 12 : kFrame + 24;
    const int y = i % 2 == 0 ? 30 : 144;
    const int pictures = x + kColumn + 6;
    add(frames[i], u"Button", kGroupBox, x, y, kFrame, 108);
    add(s.typeList, u"ComboBox", WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, x + 4, y + 10, 100, 60);
    add(s.audioButton, u"Button", kButton, x + 4, y + 26, kColumn, 14);
    add(s.audioType, u"Static", kLabel, x + 4, y + 42, kColumn, 10);
    add(s.toneOrWave, u"Static", kLabel, x + 4, y + 54, kColumn, 18);
    add(s.audioDuration, u"Static", kLabel, x + 4, y + 74, kColumn, 18);
    add(s.pictureButton, u"Button", kButton, pictures, y + 26, kColumn, 14);
    add(s.picture1, u"Static", kLabel, pictures, y + 42, kColumn, 10);
    add(s.picture2, u"Static", kLabel, pictures, y + 54, kColumn, 10);
    add(s.visualOption, u"Static", kLabel, pictures, y + 66, kColumn, 18);
    add(s.pictureDuration, u"Static", kLabel, pictures, y + 86, kColumn, 18);
  }
  // The pair boxes sit inside their groups, below the second frame.
  add(S::kPairASame, u"Button", kCheckBox, 12, 256, 190, 10);
  add(S::kPairBSame, u"Button", kCheckBox, kFrame + 24, 256, 190, 10);
  add(S::kFullScreen, u"Button", kCheckBox, 7, 276, 150, 10);
  add(S::kDelayLabel, u"Static", kLabel, 7, 292, 110, 10);
  add(S::kDelay, u"Edit", kEdit, 120, 290, 40, 12);
  // Wide enough for "Seleccionar la imagen de trabajo".
  add(S::kFocusButton, u"Button", kButton, 170, 276, 108, 14);
  add(S::kFocusLabel, u"Static", kLabel, 170, 292, 120, 10);
  add(IDOK, u"Button", kButton | WS_GROUP | BS_DEFPUSHBUTTON, dialog.cx - 120, dialog.cy - 20, 52, 14);
  add(IDCANCEL, u"Button", kButton | WS_GROUP, dialog.cx - 62, dialog.cy - 20, 52, 14);
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(S::IDD), std::move(dialog));
}

// The value always gets three decimals: 1.5 becomes "label: 1.500".
CString WithValue(int text, float value) {
  CString label;
  label.Format(u"%s: %.3f", LoadLangString(text).GetString(), value);
  return label;
}

CString OptionText(int option) {
  // Indexed by visualOption, so the order must stay one picture, two alternating, one of a group.
  // An option outside 0 to 2 gives the caption with nothing after the colon.
  const int texts[] = {1200, 1201, 6148};
  return LoadLangString(1199) + u": " + (option >= 0 && option <= 2 ? LoadLangString(texts[option]) : CString());
}

}  // namespace

// One row per slot in EPSlot order, and within a row the ids in the order in which SlotItems
// declares its members. The initialisation is by position, so a reordered member would silently
// attach ids to the wrong controls.
const CEPSettings::SlotItems CEPSettings::kSlotItems[kEPSlots] = {
    {8124, 8165, 8118, 8119, 8120, 8121, 8122, 8115, 8116, 8114},
    {8130, 8126, 8131, 8132, 8133, 8134, 8135, 8128, 8129, 8127},
    {8141, 8145, 8149, 8150, 8151, 8152, 8153, 8147, 8148, 8146},
    {8143, 8154, 8158, 8159, 8160, 8161, 8162, 8156, 8157, 8155},
};

BEGIN_MESSAGE_MAP(CEPSettings, CDialog)
  ON_MESSAGE(WM_HELP, &CEPSettings::OnHelpRequest)
END_MESSAGE_MAP()

CEPSettings::CEPSettings(int protocolType, CEPInstrument* instrument)
    : CDialog(IDD, instrument), m_work(instrument->m_settings), m_protocolType(protocolType),
      m_instrument(instrument) {
  // The static's initialiser runs once per program run, so the template is registered by the first
  // dialog constructed and is in place before any DoModal looks it up.
  static const bool registered = (RegisterEPSettingsTemplate(), true);
  (void)registered;
}

// The four names have consecutive text numbers in audioType order, so type 2 loads text 1187. A
// type outside 0 to 3 gives an empty name.
CString CEPSettings::AudioTypeName(int type) {
  return type >= 0 && type <= 3 ? LoadLangString(1185 + type) : CString();
}

// ---- Opening ----

void CEPSettings::InitLabels() {
  SetWindowText(LoadLangString(1038));
  CString id;
  id.Format(u"%s: %d", LoadLangString(1447).GetString(), m_instrument->m_controlId);
  SetDlgItemText(kIdLabel, id);
  for (const SlotItems& s : kSlotItems) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(s.typeList));
    // The list has no sort style, so an entry's index equals its stimType: 0 audio, 1 visual, 2
    // both. OnStimTypeChanged stores the index directly, so the order of these texts must not
    // change.
    for (int text : {1207, 1208, 1209}) list->AddString(LoadLangString(text));
    SetDlgItemText(s.audioButton, LoadLangString(1183));
    SetDlgItemText(s.pictureButton, LoadLangString(1198));
  }
  SetDlgItemText(kFullScreen, LoadLangString(1210));
  SetDlgItemText(kDelayLabel, LoadLangString(1211));
  SetDlgItemText(kFocusButton, LoadLangString(1212));
  SetDlgItemText(kPairASame, LoadLangString(1216) + u": " + LoadLangString(1222));
  SetDlgItemText(kPairBSame, LoadLangString(1217) + u": " + LoadLangString(1222));
  const CString stimulation = LoadLangString(1215);
  // The protocol passed to the constructor decides captions and rows, not the protocolType inside
  // the working copy. Single needs no captions because its groups and frames are hidden below.
  switch (m_protocolType) {
    case kEPSingle: break;
    case kEPDual:
      SetDlgItemText(kGroupA, LoadLangString(1213));
      SetDlgItemText(kGroupB, LoadLangString(1214));
      break;
    case kEPSingleGoNoGo:
      SetDlgItemText(kFrameA1, stimulation + u" 1");
      SetDlgItemText(kFrameA2, stimulation + u" 2");
      break;
    default:
      SetDlgItemText(kGroupA, LoadLangString(1216));
      SetDlgItemText(kGroupB, LoadLangString(1217));
      for (int frame : {kFrameA1, kFrameB1}) SetDlgItemText(frame, stimulation + u" 1");
      for (int frame : {kFrameA2, kFrameB2}) SetDlgItemText(frame, stimulation + u" 2");
      break;
  }
  // Which rows the protocol uses: single A1; dual A1 and B1; single
  // go/no-go pair A; dual go/no-go everything.
  const bool rowShown[kEPSlots] = {true, m_protocolType == kEPSingleGoNoGo || m_protocolType == kEPDualGoNoGo,
                                   m_protocolType == kEPDual || m_protocolType == kEPDualGoNoGo,
                                   m_protocolType == kEPDualGoNoGo};
  for (int i = 0; i < kEPSlots; ++i) {
    const SlotItems& s = kSlotItems[i];
    ShowDlgItems(*this,
                 {s.typeList, s.audioButton, s.pictureButton, s.picture1, s.picture2, s.pictureDuration,
                  s.visualOption, s.audioDuration, s.audioType, s.toneOrWave},
                 rowShown[i]);
  }
  // The inner frames and the pair box appear only with the pair's second slot. Dual therefore
  // shows A1 and B1 directly inside their groups, and single shows A1 with no box around it.
  ShowDlgItems(*this, {kGroupA}, m_protocolType != kEPSingle);
  ShowDlgItems(*this, {kGroupB}, rowShown[kSlotB1]);
  ShowDlgItems(*this, {kFrameA1, kFrameA2, kPairASame}, rowShown[kSlotA2]);
  ShowDlgItems(*this, {kFrameB1, kFrameB2, kPairBSame}, rowShown[kSlotB2]);
  SetDlgItemText(IDOK, LoadLangString(1002));
  SetDlgItemText(IDCANCEL, LoadLangString(1003));
}

BOOL CEPSettings::OnInitDialog() {
  CDialog::OnInitDialog();
  InitLabels();
  m_useDefaultDevice = false;
  m_delay.SubclassDlgItem(kDelay, this);
  // A stimType of -1 (not set) clears the selection, so the list opens blank.
  for (int i = 0; i < kEPSlots; ++i)
    static_cast<CComboBox*>(GetDlgItem(kSlotItems[i].typeList))->SetCurSel(m_work.slots[i].stimType);
  SetDlgItemText(kFocusLabel, m_work.focusPicture);
  CheckDlgButton(kFullScreen, m_work.startFullScreen ? BST_CHECKED : BST_UNCHECKED);
  m_delay.SetValue(m_work.delay);
  CheckDlgButton(kPairASame, m_work.aSame ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kPairBSame, m_work.bSame ? BST_CHECKED : BST_UNCHECKED);
  // The pair boxes must be ticked before this, because UpdateStimButtons reads them through
  // RepeatsFirst. The OnPairSame calls then copy the first slot over the second where a box is
  // ticked, so a repeating slot matches its first from the start.
  for (int i = 0; i < kEPSlots; ++i) UpdateStimButtons(i);
  OnPairSame(0);
  OnPairSame(1);
  return TRUE;
}

// The slot's labels from the working copy: an unused half shows nothing.
void CEPSettings::ShowSlotTexts(int slot) {
  const SlotItems& s = kSlotItems[slot];
  const EPSlotSettings& w = m_work.slots[slot];
  // Whether the sound half is in use is read from the button's enabled state, so UpdateStimButtons
  // has to set the buttons before calling this. A slot that repeats its first has its buttons
  // disabled but still shows the copied values.
  const bool audio = GetDlgItem(s.audioButton)->IsWindowEnabled() || RepeatsFirst(slot);
  const bool pictures = GetDlgItem(s.pictureButton)->IsWindowEnabled() || RepeatsFirst(slot);
  const bool named = w.audioType > 0 || !w.waveFile.IsEmpty();
  SetDlgItemText(s.audioType, audio && w.HasAudio() && named ? AudioTypeName(w.audioType) : CString());
  SetDlgItemText(s.audioDuration, audio && w.HasAudio() && w.audioType != 0 ? WithValue(1191, w.audioDuration) : CString());
  CString tone;
  // This label holds the file name for a wave file and the frequency for a tone or tone bursts.
  // Clicks have no tone, so for them it stays blank while the duration label is filled.
  if (audio && w.HasAudio()) tone = w.audioType == 0 ? w.waveFile : w.audioType > 1 ? WithValue(1189, w.toneFrequency) : CString();
  SetDlgItemText(s.toneOrWave, tone);
  const bool shown = pictures && w.HasPictures();
  SetDlgItemText(s.picture1, shown ? w.pictures[0] : CString());
  SetDlgItemText(s.picture2, shown ? w.pictures[1] : CString());
  SetDlgItemText(s.visualOption, shown ? OptionText(w.visualOption) : CString());
  SetDlgItemText(s.pictureDuration, shown ? WithValue(1191, w.pictureDuration) : CString());
}

bool CEPSettings::PairChecked(int pair) const {
  return IsDlgButtonChecked(pair == 0 ? kPairASame : kPairBSame) == BST_CHECKED;
}

// True only for the second slot of a ticked pair. The first slots always have their own settings,
// whatever the boxes say.
bool CEPSettings::RepeatsFirst(int slot) const {
  return (slot == kSlotA2 && PairChecked(0)) || (slot == kSlotB2 && PairChecked(1));
}

void CEPSettings::UpdateStimButtons(int slot) {
  const SlotItems& s = kSlotItems[slot];
  const EPSlotSettings& w = m_work.slots[slot];
  const bool own = !RepeatsFirst(slot);
  GetDlgItem(s.audioButton)->EnableWindow(w.HasAudio() && own);
  GetDlgItem(s.pictureButton)->EnableWindow(w.HasPictures() && own);
  ShowSlotTexts(slot);
}

// ---- Changes ----

BOOL CEPSettings::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  for (int i = 0; i < kEPSlots; ++i) {
    const SlotItems& s = kSlotItems[i];
    // The comma runs the handler and then returns TRUE, which marks the command as handled.
    // Whatever matches none of these tests, OK and Cancel included, goes on to CDialog.
    if (id == s.typeList && code == CBN_SELCHANGE) return OnStimTypeChanged(i), TRUE;
    if (code != BN_CLICKED) continue;
    if (id == s.audioButton) return EditAudioStim(i), TRUE;
    if (id == s.pictureButton) return EditVisualStim(i), TRUE;
  }
  if (code == BN_CLICKED && (id == kPairASame || id == kPairBSame)) return OnPairSame(id == kPairASame ? 0 : 1), TRUE;
  if (code == BN_CLICKED && id == kFocusButton) return OnSelectFocusPicture(), TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

void CEPSettings::OnStimTypeChanged(int slot) {
  const int selected = static_cast<CComboBox*>(GetDlgItem(kSlotItems[slot].typeList))->GetCurSel();
  if (selected == m_work.slots[slot].stimType) return;
  // Only the type changes here. The sound and pictures stay in the working copy, so going from
  // both to audio and back brings the pictures back; WriteBack is what drops an unused half.
  m_work.slots[slot].stimType = selected;
  UpdateStimButtons(slot);
  if ((slot == kSlotA1 || slot == kSlotB1) && PairChecked(slot == kSlotA1 ? 0 : 1)) OnPairSame(slot == kSlotA1 ? 0 : 1);
}

// Brings the second slot in line with its pair box, and is called again after each change to the
// first slot, since the copy is not a live link. Copying goes from first to second only. Clearing
// the box gives the second slot its controls back but leaves the copied values in it as a starting
// point.
void CEPSettings::OnPairSame(int pair) {
  const int first = pair == 0 ? kSlotA1 : kSlotB1;
  const int second = first + 1;
  auto* list = static_cast<CComboBox*>(GetDlgItem(kSlotItems[second].typeList));
  if (!PairChecked(pair)) {
    list->EnableWindow(TRUE);
    UpdateStimButtons(second);
    return;
  }
  list->EnableWindow(FALSE);
  const EPSlotSettings& from = m_work.slots[first];
  EPSlotSettings& to = m_work.slots[second];
  to.stimType = from.stimType;
  list->SetCurSel(to.stimType);
  // Only the halves the first slot uses are copied; the second slot's values for an unused half
  // stay as they were in the working copy.
  if (from.HasAudio()) to.TakeAudioOf(from);
  if (from.HasPictures()) to.TakePicturesOf(from);
  UpdateStimButtons(second);
}

void CEPSettings::EditAudioStim(int slot) {
  EPSlotSettings& w = m_work.slots[slot];
  CAudioStimSet dialog(this);
  dialog.StimulusControl = &m_instrument->m_control;
  dialog.UseDefaultDevice = m_useDefaultDevice;
  dialog.StimType = w.audioType;
  dialog.WaveFile = w.waveFile;
  dialog.ToneFrequency = w.toneFrequency;
  dialog.Duration = w.audioDuration;
  dialog.RepetitionFrequency = w.repetitionFrequency;
  dialog.DurationLimit = m_instrument->m_intervals[slot];
  const INT_PTR result = dialog.DoModal();
  // Taken over before the result is tested, so the device choice survives a cancelled sound dialog
  // and is offered again for the next slot. OnInitDialog resets it.
  m_useDefaultDevice = dialog.UseDefaultDevice;
  if (result != IDOK) return;
  w.audioType = dialog.StimType;
  if (w.audioType > 0) {
    w.waveFile.Empty();
    w.audioDuration = dialog.Duration;
    w.repetitionFrequency = dialog.RepetitionFrequency;
    // Clicks (type 1) have no tone, so their frequency is stored as zero whatever the sound dialog
    // returns.
    w.toneFrequency = w.audioType == 1 ? 0.0f : dialog.ToneFrequency;
  } else {
    w.waveFile = dialog.WaveFile;
    w.toneFrequency = w.audioDuration = w.repetitionFrequency = 0.0f;
  }
  ShowSlotTexts(slot);
  if (slot == kSlotA1 || slot == kSlotB1) {
    const int pair = slot == kSlotA1 ? 0 : 1;
    // A second slot that repeats this one holds its own copy, which would otherwise keep the old
    // sound. A pair box the protocol hides is ignored even if it is ticked.
    if (GetDlgItem(pair == 0 ? kPairASame : kPairBSame)->IsWindowVisible() && PairChecked(pair)) OnPairSame(pair);
  }
}

void CEPSettings::EditVisualStim(int slot) {
  EPSlotSettings& w = m_work.slots[slot];
  CVisualStimSet dialog(this);
  dialog.m_mode = w.visualOption;
  dialog.m_order = w.visualSelection;
  dialog.m_duration = w.pictureDuration;
  dialog.m_frequency = w.frequency;
  dialog.m_cycles = w.cycles;
  dialog.m_maxDuration = m_instrument->m_intervals[slot];
  if (w.visualOption == 2) {
    dialog.m_pictures = w.group;
  } else {
    // Empty names are skipped, so the picture dialog gets a list without gaps: an empty first
    // picture and "b" as second arrive as "b" alone.
    const int shown = w.visualOption == 1 ? 2 : 1;
    for (int k = 0; k < shown; ++k)
      if (!w.pictures[k].IsEmpty()) dialog.m_pictures.push_back(w.pictures[k]);
  }
  if (dialog.DoModal() == IDCANCEL) return;
  w.visualOption = dialog.m_mode;
  w.pictureDuration = dialog.m_duration;
  // Both the pair of pictures and the group are emptied first, so after the branches below only
  // the one belonging to the chosen option is filled.
  w.pictures = {};
  w.group.clear();
  const auto& chosen = dialog.m_pictures;
  if (w.visualOption == 0) {
    if (!chosen.empty()) w.pictures[0] = chosen[0];
    w.frequency = 0.0f;
    w.cycles = 0;
  } else if (w.visualOption == 1) {
    for (size_t k = 0; k < chosen.size() && k < 2; ++k) w.pictures[k] = chosen[k];
    w.frequency = dialog.m_frequency;
    w.cycles = dialog.m_cycles;
  } else {
    w.group = chosen;
    w.visualSelection = dialog.m_order;
  }
  ShowSlotTexts(slot);
  if (slot == kSlotA1 || slot == kSlotB1) {
    const int pair = slot == kSlotA1 ? 0 : 1;
    if (GetDlgItem(pair == 0 ? kPairASame : kPairBSame)->IsWindowVisible() && PairChecked(pair)) OnPairSame(pair);
  }
}

void CEPSettings::OnSelectFocusPicture() {
  CSelectPicture dialog(1, this);
  dialog.m_fileName = m_work.focusPicture;
  dialog.m_captionText = 1212;
  if (dialog.DoModal() != IDOK) return;
  m_work.focusPicture = dialog.m_fileName;
  SetDlgItemText(kFocusLabel, m_work.focusPicture);
}

LRESULT CEPSettings::OnHelpRequest(WPARAM, LPARAM request) { return OpenHelpTopic(m_hWnd, request, kHelpContext); }

// ---- OK ----

bool CEPSettings::Refuse(const CString& text) {
  ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONINFORMATION);
  return false;
}

// Returns the text of the first rule the working copy breaks, or an empty string when it can be
// stored. It has no side effects, but m_work.delay must already hold the value from the edit
// field.
CString CEPSettings::FirstFailure() {
  // The test is a negated range, so a value that is not a number is refused too. The limits in the
  // message are written out separately, so a change to kMinDelay or kMaxDelay has to be repeated
  // there.
  if (!(m_work.delay >= kMinDelay && m_work.delay <= kMaxDelay)) {
    CString text = LoadLangString(1205);
    text.Replace(u"%1", u"5.0");
    text.Replace(u"%2", u"30.0");
    return text;
  }
  if (m_work.focusPicture.IsEmpty() && m_work.AnyPictures()) return LoadLangString(1206);
  // A second slot that repeats its first holds the first's values, which
  // the first's own completeness check covers.
  for (int i = 0; i < kEPSlots; ++i) {
    const EPSlotSettings& w = m_work.slots[i];
    if (RepeatsFirst(i) || !w.HasAudio()) continue;
    if ((w.audioType == 0 && w.waveFile.IsEmpty()) || (w.audioType > 0 && w.audioDuration == 0.0f))
      return LoadLangString(1182);
  }
  for (int i = 0; i < kEPSlots; ++i) {
    const EPSlotSettings& w = m_work.slots[i];
    // A slot showing one of a group is passed over because its files are in the group list and
    // EditVisualStim leaves its pictures empty.
    if (RepeatsFirst(i) || !w.HasPictures() || w.visualOption == 2) continue;
    if (w.pictures[0].IsEmpty()) return LoadLangString(1193);
  }
  // Unlike the two loops above, this one does not skip a slot that repeats its first: the copied
  // duration is compared with the second slot's own interval, which may be shorter.
  for (int i = 0; i < kEPSlots; ++i) {
    const EPSlotSettings& w = m_work.slots[i];
    const float interval = m_instrument->m_intervals[i];
    const auto durationText = [&](float limit, int checkText) {
      CString head, check = LoadLangString(checkText);
      head.Format(LoadLangString(1179), static_cast<double>(limit));
      check.Replace(u"%1", EPSlotName(i));
      return head + u"\n" + check;
    };
    const float soundLimit = interval - kDialogSoundMargin;
    if (w.HasAudio() && !(w.audioDuration > 0.0f && w.audioDuration <= soundLimit))
      return durationText(soundLimit, 6180);
    // In the two go/no-go protocols a pair's first picture may last the whole interval. With
    // intervals of 2.0 seconds, A1 may show its picture for 2.0 and A2 for at most 1.5. The
    // comparison relies on both go/no-go values coming last in EPProtocol.
    const bool fills = (i == kSlotA1 || i == kSlotB1) && m_protocolType >= kEPSingleGoNoGo;
    const float pictureLimit = fills ? interval : soundLimit;
    if (w.HasPictures() && !(w.pictureDuration > 0.0f && w.pictureDuration <= pictureLimit))
      return durationText(pictureLimit, 6181);
  }
  return CString();
}

// Settings of a slot that its type does not use are stored empty and zero;
// its audio type and visual selection keep their values.
void CEPSettings::WriteBack() {
  EPSettings& target = m_instrument->m_settings;
  target.focusPicture = m_work.focusPicture;
  for (int i = 0; i < kEPSlots; ++i) {
    const EPSlotSettings& w = m_work.slots[i];
    EPSlotSettings& t = target.slots[i];
    // Each stored slot is emptied first and then gets back only the halves its type uses. Nothing
    // is lost by this, because the source is the separate working copy.
    t.waveFile.Empty();
    t.audioDuration = t.pictureDuration = t.frequency = t.toneFrequency = t.repetitionFrequency = 0.0f;
    t.group.clear();
    t.visualOption = 0;
    t.pictures = {};
    t.cycles = 0;
    if (w.HasAudio()) t.TakeAudioOf(w);
    if (w.HasPictures()) t.TakePicturesOf(w);
    t.stimType = w.stimType;
  }
  // The three check boxes are read from the controls, because ticking them does not update the
  // flags in the working copy.
  target.startFullScreen = IsDlgButtonChecked(kFullScreen) == BST_CHECKED;
  target.delay = m_work.delay;
  target.aSame = PairChecked(0);
  target.bSame = PairChecked(1);
}

void CEPSettings::OnOK() {
  // The delay reaches the working copy only here, so this must come before FirstFailure checks it
  // and WriteBack stores it. On a refusal the dialog stays open with the edits intact and the
  // instrument's settings untouched.
  m_work.delay = static_cast<float>(m_delay.GetValue());
  const CString failure = FirstFailure();
  if (!failure.IsEmpty()) {
    Refuse(failure);
    return;
  }
  WriteBack();
  EndDialog(IDOK);
}
