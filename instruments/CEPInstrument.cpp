/*
 * Runs an evoked-potential instrument with four stimulus slots: it moves their settings between
 * the screen database, the edit dialog and the stimulus control. Loading reads the row, checks
 * protocol and channel, creates the window, and outside a review session hands the settings to the
 * control. Editing goes the other way: confirm, save the row and its group pictures, then apply to
 * the control. In a review session the place mat shows the picture for the review time instead.
 * Input blocks arrive through a static callback that carries the instrument as its context.
 */
#include "instruments/CEPInstrument.h"

#include "Common/RenderEngine/AudioProbes.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SessionEventStore.h"
#include "db/CADODatabase.h"
#include "db/CADOException.h"
#include "db/ScreenRecords.h"
#include "instruments/CEPSettings.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "mfc/CMenu.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kEPChannelKind = 7;

// The template holds a single control, which OnInitDialog subclasses. Its size here is
// provisional, since LayoutChildren stretches it over the client area.
void RegisterEPTemplate() {
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 186;
  dialog.cy = 90;
  dialog.items.push_back({CEPInstrument::kControlId, CQZStimulux::kClassId, u"", WS_VISIBLE, 0, 7, 7, 139, 65});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CEPInstrument::kTemplateId), std::move(dialog));
}

// The row's per-slot columns, in slot order.
template <class T>
std::array<T, kEPSlots> Slots(T a1, T a2, T b1, T b2) {
  return {a1, a2, b1, b2};
}

}  // namespace

const char16_t* EPSlotName(int slot) {
  static const char16_t* const kNames[kEPSlots] = {u"A1", u"A2", u"B1", u"B2"};
  // An index out of range gives an empty text, so callers need no null check.
  return slot >= 0 && slot < kEPSlots ? kNames[slot] : u"";
}

// Copies the sound half of a slot and leaves stimType and the picture fields as they are.
void EPSlotSettings::TakeAudioOf(const EPSlotSettings& other) {
  audioType = other.audioType;
  waveFile = other.waveFile;
  toneFrequency = other.toneFrequency;
  audioDuration = other.audioDuration;
  repetitionFrequency = other.repetitionFrequency;
}

// The counterpart of TakeAudioOf: it copies the picture half, including the group list, and
// likewise leaves stimType alone.
void EPSlotSettings::TakePicturesOf(const EPSlotSettings& other) {
  visualOption = other.visualOption;
  visualSelection = other.visualSelection;
  pictures = other.pictures;
  group = other.group;
  pictureDuration = other.pictureDuration;
  frequency = other.frequency;
  cycles = other.cycles;
}

// One slot with pictures is enough. UpdateAudioOnly relies on this to decide whether the
// instrument counts as audio only.
bool EPSettings::AnyPictures() const {
  for (const EPSlotSettings& slot : slots)
    if (slot.HasPictures()) return true;
  return false;
}

bool EPSettings::AnyAudio() const {
  for (const EPSlotSettings& slot : slots)
    if (slot.HasAudio()) return true;
  return false;
}

// A single state is shared by the whole process and created on first use. It keeps the sound
// device warning from appearing again for another instrument.
EPProgramState& TheEPProgramState() {
  static EPProgramState state;
  return state;
}

CEPInstrument::CEPInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  // The template is registered once, at the first construction, and so before LoadFromDatabase can
  // create a window from it.
  static const bool registered = (RegisterEPTemplate(), true);
  (void)registered;
  m_backgroundColor = 0xFFFFFF;
  // A new instrument waits as long before its first stimulus as the host
  // window asks of every evoked-potential instrument.
  m_settings.delay = TheReviewState().evokedPotentialDefault;
}

CEPInstrument::~CEPInstrument() {
  // The window may never have been created, for instance when a load stopped at the channel check
  // or ran in check mode.
  if (m_placeMat.m_hWnd) m_placeMat.DestroyWindow();
}

// The path ends in a separator, so a file name can be appended directly.
CString CEPInstrument::StimulusFolder() { return g_strDataRoot + u"\\Stims\\"; }

// ---- Loading and saving ----

int CEPInstrument::LoadFromDatabase(int controlId) {
  CRecEPInstrument row(&m_screen->ScreenDatabase());
  // Any result but kLoaded is passed on unchanged, with the settings still untouched.
  const int found = OpenInstrumentRow(row, controlId, true);
  if (found != kLoaded) return found;
  // Tells SaveSettings later that the database already has this instrument's row.
  m_rowStored = true;
  // The whole row first: the protocol check compares its durations.
  ReadRow(row);
  row.Close();
  // The result is kept and not acted on yet, because a review session loads the instrument even
  // when the protocol doesn't fit.
  const bool protocolFits = CheckChannelProtocol();
  if (m_screen->CheckInstrumentChannel(m_channel, kEPChannelKind, m_channelDescription) ==
      CScreen::kChannelMissing) {
    // A missing channel is cleared so that the instrument counts as unconnected, and loading ends
    // before a window exists.
    m_channel = 0;
    return kLoadMissingRow;
  }
  // Check mode needs just the verdict on row and channel, so no window is created and no device is
  // touched.
  if (m_screen->m_checkMode) return kLoaded;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  // In a review session the device check is not run at all, as nothing is going to be played.
  const bool devicesReady = InReviewSession() || CheckStartDevices();
  ReadGroupPictures();
  if (m_placeMat.m_hWnd) m_placeMat.SetBackColor(m_backgroundColor);
  if (InReviewSession()) return kLoaded;
  // Both failures are reported only here, after the window was created and the group pictures were
  // read.
  if (!protocolFits || !devicesReady) return kLoadMissingRow;
  // DirectSound is set up again in live sessions alone; other sessions go straight on to applying
  // the settings.
  if (InLiveSession() && !m_control.ReinitDirectSound(TRUE)) {
    ::MessageBox(m_hWnd, LoadLangString(1170), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return kLoadMissingRow;
  }
  ApplySettingsToControl();
  UpdateAudioOnly();
  return kLoaded;
}

// Gathers the per-slot columns into arrays ordered A1, A2, B1, B2, so that one loop can fill the
// slots. A new per-slot column needs an array here and matching lines in WriteRow. The group
// pictures are in a table of their own and come from ReadGroupPictures.
void CEPInstrument::ReadRow(const CRecEPInstrument& r) {
  m_channel = r.ChannelNumber;
  m_channelDescription = r.ChannelDescription;
  m_backgroundColor = static_cast<COLORREF>(r.BackgroundColor);
  EPSettings& s = m_settings;
  s.protocolType = r.StimProtocolType;
  s.aSame = r.ASame != FALSE;
  s.bSame = r.BSame != FALSE;
  const auto types = Slots<int>(r.StimTypeA1, r.StimTypeA2, r.StimTypeB1, r.StimTypeB2);
  const auto options = Slots<int>(r.VisualStimOptionA1, r.VisualStimOptionA2, r.VisualStimOptionB1, r.VisualStimOptionB2);
  const auto selections =
      Slots<int>(r.VisualStimSelectionA1, r.VisualStimSelectionA2, r.VisualStimSelectionB1, r.VisualStimSelectionB2);
  const auto durations = Slots<float>(r.StimDurationA1, r.StimDurationA2, r.StimDurationB1, r.StimDurationB2);
  const auto frequencies = Slots<float>(r.FrequencyA1, r.FrequencyA2, r.FrequencyB1, r.FrequencyB2);
  const auto cycles = Slots<int>(r.NumberOfCyclesA1, r.NumberOfCyclesA2, r.NumberOfCyclesB1, r.NumberOfCyclesB2);
  const auto waves = Slots<CString>(r.AudioA1, r.AudioA2, r.AudioB1, r.AudioB2);
  const auto first = Slots<CString>(r.VisualA1Bitmap1, r.VisualA2Bitmap1, r.VisualB1Bitmap1, r.VisualB2Bitmap1);
  const auto second = Slots<CString>(r.VisualA1Bitmap2, r.VisualA2Bitmap2, r.VisualB1Bitmap2, r.VisualB2Bitmap2);
  const auto audioTypes = Slots<int>(r.AudioTypeA1, r.AudioTypeA2, r.AudioTypeB1, r.AudioTypeB2);
  const auto tones = Slots<float>(r.ToneFrequencyA1, r.ToneFrequencyA2, r.ToneFrequencyB1, r.ToneFrequencyB2);
  const auto audioDurations = Slots<float>(r.AudioDurationA1, r.AudioDurationA2, r.AudioDurationB1, r.AudioDurationB2);
  const auto repetitions =
      Slots<float>(r.AudioFrequencyA1, r.AudioFrequencyA2, r.AudioFrequencyB1, r.AudioFrequencyB2);
  for (int i = 0; i < kEPSlots; ++i) {
    EPSlotSettings& slot = s.slots[i];
    slot.stimType = types[i];
    slot.visualOption = options[i];
    slot.visualSelection = selections[i];
    slot.pictureDuration = durations[i];
    slot.frequency = frequencies[i];
    slot.cycles = cycles[i];
    slot.waveFile = waves[i];
    slot.pictures = {first[i], second[i]};
    slot.audioType = audioTypes[i];
    slot.toneFrequency = tones[i];
    slot.audioDuration = audioDurations[i];
    slot.repetitionFrequency = repetitions[i];
  }
  s.focusPicture = r.FocusBitmap;
  s.startFullScreen = r.StartWithFullScreen != FALSE;
  s.delay = r.DelayPeriod;
}

// The mirror of ReadRow. The casts narrow to the column types, so the values have to fit: a BYTE
// column holds 0 to 255, and higher bits would be lost. The caller opens the row for editing first
// and calls Update afterwards.
void CEPInstrument::WriteRow(CRecEPInstrument& r) const {
  const EPSettings& s = m_settings;
  const auto& a1 = s.slots[kSlotA1];
  const auto& a2 = s.slots[kSlotA2];
  const auto& b1 = s.slots[kSlotB1];
  const auto& b2 = s.slots[kSlotB2];
  r.ChannelNumber = short(m_channel);
  r.ChannelDescription = m_channelDescription;
  r.BackgroundColor = static_cast<int>(m_backgroundColor);
  r.ASame = s.aSame;
  r.BSame = s.bSame;
  r.StimProtocolType = BYTE(s.protocolType);
  r.StimTypeA1 = short(a1.stimType), r.StimTypeA2 = short(a2.stimType);
  r.StimTypeB1 = short(b1.stimType), r.StimTypeB2 = short(b2.stimType);
  r.VisualStimOptionA1 = BYTE(a1.visualOption), r.VisualStimOptionA2 = BYTE(a2.visualOption);
  r.VisualStimOptionB1 = BYTE(b1.visualOption), r.VisualStimOptionB2 = BYTE(b2.visualOption);
  r.VisualStimSelectionA1 = BYTE(a1.visualSelection), r.VisualStimSelectionA2 = BYTE(a2.visualSelection);
  r.VisualStimSelectionB1 = BYTE(b1.visualSelection), r.VisualStimSelectionB2 = BYTE(b2.visualSelection);
  r.StimDurationA1 = a1.pictureDuration, r.StimDurationA2 = a2.pictureDuration;
  r.StimDurationB1 = b1.pictureDuration, r.StimDurationB2 = b2.pictureDuration;
  r.FrequencyA1 = a1.frequency, r.FrequencyA2 = a2.frequency;
  r.FrequencyB1 = b1.frequency, r.FrequencyB2 = b2.frequency;
  r.NumberOfCyclesA1 = short(a1.cycles), r.NumberOfCyclesA2 = short(a2.cycles);
  r.NumberOfCyclesB1 = short(b1.cycles), r.NumberOfCyclesB2 = short(b2.cycles);
  r.AudioA1 = a1.waveFile, r.AudioA2 = a2.waveFile, r.AudioB1 = b1.waveFile, r.AudioB2 = b2.waveFile;
  r.FocusBitmap = s.focusPicture;
  r.VisualA1Bitmap1 = a1.pictures[0], r.VisualA1Bitmap2 = a1.pictures[1];
  r.VisualA2Bitmap1 = a2.pictures[0], r.VisualA2Bitmap2 = a2.pictures[1];
  r.VisualB1Bitmap1 = b1.pictures[0], r.VisualB1Bitmap2 = b1.pictures[1];
  r.VisualB2Bitmap1 = b2.pictures[0], r.VisualB2Bitmap2 = b2.pictures[1];
  r.StartWithFullScreen = s.startFullScreen;
  r.AudioTypeA1 = short(a1.audioType), r.AudioTypeA2 = short(a2.audioType);
  r.AudioTypeB1 = short(b1.audioType), r.AudioTypeB2 = short(b2.audioType);
  r.ToneFrequencyA1 = a1.toneFrequency, r.ToneFrequencyA2 = a2.toneFrequency;
  r.ToneFrequencyB1 = b1.toneFrequency, r.ToneFrequencyB2 = b2.toneFrequency;
  r.AudioDurationA1 = a1.audioDuration, r.AudioDurationA2 = a2.audioDuration;
  r.AudioDurationB1 = b1.audioDuration, r.AudioDurationB2 = b2.audioDuration;
  r.AudioFrequencyA1 = a1.repetitionFrequency, r.AudioFrequencyA2 = a2.repetitionFrequency;
  r.AudioFrequencyB1 = b1.repetitionFrequency, r.AudioFrequencyB2 = b2.repetitionFrequency;
  r.DelayPeriod = s.delay;
}

// The group pictures are this instrument's rows only: a screen may hold
// more than one evoked-potential instrument, each with its own groups.
bool CEPInstrument::ReadGroupPictures() {
  // Emptied first, so that reading again doesn't append the same pictures twice.
  for (EPSlotSettings& slot : m_settings.slots) slot.group.clear();
  CRecEPGroupImages row(&m_screen->ScreenDatabase());
  try {
    if (!row.OpenTable(CADORecordset::openTable, true)) return false;
    for (; !row.IsEOF(); row.MoveNext()) {
      // Stim counts from 1 while the slots count from 0: a row with Stim 3 goes to slots[2], which
      // is B1. Rows of other instruments and numbers outside the slots are skipped.
      if (row.ControlID != m_controlId || row.Stim < 1 || row.Stim > kEPSlots) continue;
      m_settings.slots[row.Stim - 1].group.push_back(row.FileName);
    }
  } catch (CADOException* e) {
    // An MFC-style exception caught by pointer has to be deleted by its handler.
    e->Delete();
    return false;
  }
  row.Close();
  return true;
}

// Replaces the stored groups as a whole: this instrument's rows are deleted, then the current ones
// are added. That way removed pictures disappear and the order is written afresh.
bool CEPInstrument::WriteGroupPictures() {
  CADODatabase& database = m_screen->ScreenDatabase();
  CString remove;
  remove.Format(u"DELETE FROM [EPGroupImages] WHERE ControlID = %d", m_controlId);
  CRecEPGroupImages row(&database);
  try {
    if (!database.Execute(remove) || !row.OpenTable(CADORecordset::openTable, false)) return false;
    for (int i = 0; i < kEPSlots; ++i) {
      const EPSlotSettings& slot = m_settings.slots[i];
      // Just the slots with option 2 use a group. A list left over in another slot stays in memory
      // but is no longer stored.
      if (slot.visualOption != 2) continue;
      for (size_t k = 0; k < slot.group.size(); ++k) {
        row.AddNew();
        row.ControlID = short(m_controlId);
        // Stim counts from 1 and Sequence from 0, so the third picture of slot A2 is stored as
        // Stim 2, Sequence 2.
        row.Stim = short(i + 1);
        row.Sequence = short(k);
        row.FileName = slot.group[k];
        m_screen->RegisterComponent(slot.group[k]);
        row.Update();
      }
    }
  } catch (CADOException* e) {
    e->Delete();
    return false;
  }
  row.Close();
  return true;
}

bool CEPInstrument::SaveSettings() {
  CRecEPInstrument row(&m_screen->ScreenDatabase());
  // If the row can't be opened, nothing further is written and m_rowStored keeps its value.
  if (!EditOrAddOwnRow(row, *this, m_rowStored)) return false;
  WriteRow(row);
  row.Update();
  row.Close();
  // Set after the update, so that the next save edits this row and doesn't add a second one.
  m_rowStored = true;
  RegisterStimulusFiles();
  // The group pictures come last, and the result is theirs: false can mean that the main row was
  // stored but the groups were not.
  return WriteGroupPictures();
}

// Group pictures are left out here because WriteGroupPictures registers them while it writes their
// rows.
void CEPInstrument::RegisterStimulusFiles() {
  for (const EPSlotSettings& slot : m_settings.slots)
    if (!slot.waveFile.IsEmpty()) m_screen->RegisterComponent(slot.waveFile);
  if (!m_settings.focusPicture.IsEmpty()) m_screen->RegisterComponent(m_settings.focusPicture);
  for (const EPSlotSettings& slot : m_settings.slots)
    for (const CString& picture : slot.pictures)
      if (!picture.IsEmpty()) m_screen->RegisterComponent(picture);
}

// Registers the files without writing to the instrument's tables, and therefore has to include the
// group pictures itself. Empty names are dropped at the end, so the collecting code needs no
// tests; repeated names are passed on as they are.
bool CEPInstrument::RegisterMediaFiles() {
  std::vector<CString> names;
  for (const EPSlotSettings& slot : m_settings.slots) names.push_back(slot.waveFile);
  names.push_back(m_settings.focusPicture);
  for (const EPSlotSettings& slot : m_settings.slots) names.insert(names.end(), slot.pictures.begin(), slot.pictures.end());
  for (const EPSlotSettings& slot : m_settings.slots)
    if (slot.visualOption == 2) names.insert(names.end(), slot.group.begin(), slot.group.end());
  for (const CString& name : names)
    if (!name.IsEmpty()) m_screen->RegisterComponent(name);
  return true;
}

// ---- Window ----

BOOL CEPInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  // Attaches m_control to the window the template created, so messages to that window pass through
  // CEPStimulusControl::WindowProc.
  m_control.SubclassDlgItem(kControlId, this);
  // The guard keeps a repeated initialisation from creating a second place mat.
  if (!m_placeMat.m_hWnd) {
    m_placeMat.m_bCaptionDrag = IsDesignMode();
    // Created with an empty rectangle; the LayoutChildren call below gives it its size.
    m_placeMat.Create(u"", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, CRect(0, 0, 0, 0), this, kPlaceMatId);
    m_placeMat.SetBackColor(m_screen->m_defaultInstrumentColor);
    m_placeMat.SetDrawMode(CPictureCtrlEx::drawFit);
    m_placeMat.SetReservedMode(0);
    m_placeMat.m_Picture.LoadFromFile(g_strAppFolder + u"\\Resources\\EPPlaceMat.bmp");
  }
  LayoutChildren();
  ShowPlaceMat(true);
  // Keys and double clicks on the control reach the instrument.
  if (!InReviewSession()) m_control.m_forwardTo = this;
  // From here on WM_SIZE lays out the children. Size messages that arrive earlier go to the base
  // class alone.
  m_initialised = true;
  return TRUE;
}

LRESULT CEPStimulusControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Without a receiver, as in a review session, the control behaves like its base class.
  if (m_forwardTo == nullptr) return CQZStimulux::WindowProc(message, wParam, lParam);
  // Asks the dialog manager for every key. Otherwise arrows, Tab or Enter would be used for dialog
  // navigation and would not arrive as WM_KEYDOWN.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
  if (message == WM_KEYDOWN || message == WM_LBUTTONDBLCLK) {
    m_forwardTo->SendMessage(message, wParam, lParam);
    // The message ends here, so the control itself does not react to the key or double click as
    // well.
    return 0;
  }
  return CQZStimulux::WindowProc(message, wParam, lParam);
}

// Both children cover the full client area, one on top of the other, so the place mat hides the
// control while it shows.
void CEPInstrument::LayoutChildren() {
  CRect client;
  GetClientRect(&client);
  if (m_control.m_hWnd) m_control.MoveWindow(client, TRUE);
  if (m_placeMat.m_hWnd) m_placeMat.MoveWindow(client, TRUE);
}

void CEPInstrument::ShowPlaceMat(bool show) {
  if (!m_placeMat.m_hWnd) return;
  m_placeMat.ShowWindow(show ? SW_SHOW : SW_HIDE);
  if (show) m_placeMat.Invalidate();
}

void CEPInstrument::OnScreenMoved() {
  if (m_control.m_hWnd) m_control.Invalidate();
}

void CEPInstrument::SetHidden(bool hidden) {
  m_hidden = hidden;
  // A hidden instrument must not open in full screen. Showing it again brings back the choice from
  // the settings.
  m_control.SetStartInFullScreen(hidden ? FALSE : BOOL(m_settings.startFullScreen));
}

// ---- Review ----

void CEPInstrument::RefreshValue() {
  if (!InReviewSession() || !m_placeMat.m_hWnd) return;
  CString name;
  // The focus picture stands in both when no picture is found for the review time and when the one
  // found has an empty name.
  if (!FindAVSyncImageAt(TheReviewState().reviewTime, name) || name.IsEmpty()) name = m_settings.focusPicture;
  m_placeMat.m_Picture.LoadFromFile(StimulusFolder() + name);
  m_placeMat.Invalidate();
}

// ---- Inputs ----

bool CEPInstrument::GetDataInput(int index, InputDescriptor& input) {
  // There is one input, at index 0; false tells the caller that there are no more.
  if (index != 0) return false;
  input.channel = m_channel;
  input.callback = &CEPInstrument::InputCallback;
  // InputCallback casts this value back to the instrument, so the object has to outlive the
  // connection.
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CEPInstrument::InputCallback(float* values, ConsumerBlockInfo* block, int count, intptr_t context) {
  reinterpret_cast<CEPInstrument*>(context)->OnCycleBlock(values, block, count);
}

// ---- Menu and commands ----

CString CEPInstrument::ConnectedChannelsText() const {
  // Channel 0 means that no channel is connected.
  if (m_channel == 0) return LoadLangString(1160) + u"\n";
  return LoadLangString(1055) + FormatChannelLabel(m_channel) + m_channelDescription + u"\n";
}

HMENU CEPInstrument::BuildContextMenu(CMenu& loaded) {
  if (!loaded.CreatePopupMenu()) return nullptr;
  const ReviewState& state = TheReviewState();
  const bool liveStarted = InLiveSession() && state.running;
  // Virtual channel settings are locked while a live session runs, unless it is paused and not
  // frozen. Running and paused leaves the entry available; running, paused and frozen greys it.
  const bool settingsLocked = !InReviewSession() && liveStarted && (!state.paused || state.frozen);
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  loaded.AppendMenu(MF_STRING | Greyed(!m_editableVirtualChannel || settingsLocked), kEditVirtualSettings,
                    LoadLangString(1054));
  // Stricter than the entry above: a pause is not enough, because a running live session greys it
  // in any case.
  loaded.AppendMenu(MF_STRING | Greyed(!InLiveSession() || liveStarted), kEditSettings, LoadLangString(1078));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  // During a live session an instrument with pictures can't be hidden; one with sound alone can.
  loaded.AppendMenu(MF_STRING | Greyed(InLiveSession() && !m_audioOnly), kHide, LoadLangString(2307));
  return loaded.m_hMenu;
}

bool CEPInstrument::OnCommand(UINT id) {
  switch (id) {
    case kShowConnections:
    case kShowConnectionsKey: ShowConnectedChannels(ConnectedChannelsText(), 0); return true;
    case kEditVirtualSettings: m_screen->EditVirtChannelSettings(-1); return true;
    case kHide:
      HideFromScreen();
      m_hidden = true;
      // Does the same as SetHidden(true) for the control, but calls it only when full screen was
      // chosen.
      if (m_settings.startFullScreen) m_control.SetStartInFullScreen(FALSE);
      return true;
    case kEditSettings: OnEditSettings(); return true;
    // These ids are reported as handled although nothing happens, which keeps them from the base
    // class.
    case 6001:
    case 6002:
    case 6003:
    case 6007: return true;
    default: return false;
  }
}

// No value means that the settings may be opened without asking; otherwise the text is the
// question to put first.
std::optional<CString> CEPInstrument::SettingsQuestion() {
  if (m_screen->CanEditWithoutWarning()) return std::nullopt;
  return LoadLangString(1424);
}

bool CEPInstrument::ConfirmSettings() {
  const std::optional<CString> question = SettingsQuestion();
  // No is the default button, so pressing Enter by reflex doesn't open the settings.
  if (question && ::MessageBox(m_hWnd, *question, g_strAppTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES)
    return false;
  CEPSettings dialog(m_settings.protocolType, this);
  return dialog.DoModal() == IDOK;
}

void CEPInstrument::OnEditSettings() {
  if (!ConfirmSettings()) return;
  // Reached only after OK, so a cancelled dialog neither marks the screen as modified nor writes
  // to the database.
  m_screen->MarkScreenModified();
  SaveSettings();
  ApplySettingsToControl();
  UpdateAudioOnly();
  EPProgramState& program = TheEPProgramState();
  // The device is queried last, and only if a slot has sound and the warning has not been shown
  // yet in this run of the program.
  if (m_settings.AnyAudio() && !program.syncDeviceWarningShown && IsUsbAudioCodecDefaultPlayback()) {
    ::MessageBox(m_hWnd, LoadLangString(1085), g_strAppTitle, MB_OK | MB_ICONWARNING);
    program.syncDeviceWarningShown = true;
  }
}

// Has to be called whenever the settings change, because the Hide entry of the menu depends on
// m_audioOnly. The visual devices are checked only when there are pictures to show.
void CEPInstrument::UpdateAudioOnly() {
  m_audioOnly = !m_settings.AnyPictures();
  if (!m_audioOnly) CheckVisualDevices();
}

LRESULT CEPInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU: {
      CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
      // Coordinates of -1, -1 mean that the menu was asked for by keyboard, so it opens at the
      // control's top-left corner.
      if (point.x == -1 && point.y == -1) {
        point = CPoint(0, 0);
        if (m_control.m_hWnd) m_control.ClientToScreen(&point);
      }
      CMenu loaded;
      if (const HMENU popup = BuildContextMenu(loaded)) {
        // The flag spans the whole time the menu is open, since TrackPopupMenu returns only once
        // it has closed. The chosen entry then arrives as WM_COMMAND.
        m_bMenuShown = true;
        ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr);
        m_bMenuShown = false;
      }
      return 0;
    }
    case WM_COMMAND:
      // A nonzero high word marks a control's notification or an accelerator; those go on to the
      // base class.
      if (HIWORD(wParam) == 0 && OnCommand(LOWORD(wParam))) return 0;
      break;
    // Double clicks on the control also end up here, through its forwarding.
    case WM_LBUTTONDBLCLK: RunStimulation(true); return 0;
    case WM_SIZE: {
      // The base class handles the new size first, and the children are then fitted to the
      // resulting client area.
      const LRESULT result = CInstrument::WindowProc(message, wParam, lParam);
      if (m_initialised) {
        LayoutChildren();
        ShowPlaceMat(true);
      }
      return result;
    }
    default: break;
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}
