#include "instruments/CSplitterInstrument.h"

#include "datafiles/Folders.h"
#include "db/ScreenRecords.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentMenus.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"
#include "instruments/SmallInstrumentWindow.h"
#include "mfc/CDataExchange.h"
#include "mfc/CMenu.h"
#include "mfc/Exceptions.h"

namespace {

void RegisterSplitterTemplate() {
  // The player is hidden: the splitter shows only its picture.
  win32::DialogItemTemplate player{CSplitterInstrument::kPlayerId, CCQZMidiforge::kClassId, u"", 0, 0, 0, 0, 25, 25};
  small_instrument::RegisterTemplate(CSplitterInstrument::kTemplateId, CSplitterInstrument::kTextId,
                                     CSplitterInstrument::kPictureId, {player});
}

}  // namespace

CSplitterInstrument::CSplitterInstrument(CScreen* host) : CInstrument(kTemplateId, host) {
  static const bool registered = (RegisterSplitterTemplate(), true);
  (void)registered;
  m_sizeClass = 4;
  for (auto& parts : m_voiceTable) parts.fill(-1);
}

void CSplitterInstrument::DoDataExchange(CDataExchange* pDX) {
  CInstrument::DoDataExchange(pDX);
  DDX_Control(pDX, kPlayerId, m_player);
}

BOOL CSplitterInstrument::OnInitDialog() {
  CInstrument::OnInitDialog();
  small_instrument::ShowPicture(*this, kPictureId, small_instrument::Picture::kMusic);
  m_initialised = true;
  return TRUE;
}

int CSplitterInstrument::LoadFromDatabase(int controlId) {
  if (m_screen->m_checkMode) return kLoaded;
  CRecBand row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId);
  if (found != kLoaded) return found;
  if (!Create(kTemplateId, m_screen->ClientWindow()) || !m_player.m_hWnd) return kLoadNoWindow;
  m_loop = row.Loop != 0;
  m_width = small_instrument::kWidth;
  m_height = small_instrument::kHeight;
  m_midiFileName = row.FileName;
  m_trackCount = row.NumberOfTracks;
  const short ids[kInputs] = {row.InstrumentIDCh1, row.InstrumentIDCh2, row.InstrumentIDCh3, row.InstrumentIDCh4,
                              row.InstrumentIDCh5, row.InstrumentIDCh6, row.InstrumentIDCh7, row.InstrumentIDCh8,
                              row.InstrumentIDCh9, row.InstrumentIDCh10};
  const CString names[kInputs] = {row.InstrumentNameCh1, row.InstrumentNameCh2, row.InstrumentNameCh3,
                                  row.InstrumentNameCh4, row.InstrumentNameCh5, row.InstrumentNameCh6,
                                  row.InstrumentNameCh7, row.InstrumentNameCh8, row.InstrumentNameCh9,
                                  row.InstrumentNameCh10};
  for (int i = 0; i < kInputs; ++i) {
    m_inputIds[i] = ids[i];
    m_inputNames[i] = names[i];
  }
  m_muted = row.MuteSound ? 1 : 0;
  // While a splitter is loaded it alone sounds.
  TheReviewState().splitterPresent = true;
  return kLoaded;
}

void CSplitterInstrument::LoadSplitterInputs() {
  CRecSplittedVoices row(&m_screen->ScreenDatabase());
  try {
    if (!row.OpenTable(CADORecordset::openTable, true)) return;
  } catch (CADOException* e) {
    e->Delete();
    return;
  }
  for (row.MoveFirst(); !row.IsEOF(); row.MoveNext()) {
    const int input = row.InputNumber;
    const int count = row.VoiceCount;
    if (input < 1 || input > kInputs || count < 0 || count > kPartsPerInput) continue;
    const short parts[kPartsPerInput] = {row.Index1, row.Index2, row.Index3, row.Index4, row.Index5,
                                         row.Index6, row.Index7, row.Index8, row.Index9, row.Index10};
    m_voiceCounts[input - 1] = count;
    for (int j = 0; j < count; ++j) m_voiceTable[input - 1][j] = parts[j];
  }
}

void CSplitterInstrument::ResolveInputs() {
  for (int i = 0; i < kInputs; ++i)
    m_inputInstruments[i] = m_inputIds[i] != 0 ? m_screen->FindInstrument(-1, m_inputIds[i], true) : nullptr;
}

CString CSplitterInstrument::MidiFilePath() const {
  CString path;
  path.Format(u"%s\\Midi\\%s", static_cast<LPCTSTR>(g_strDataRoot), static_cast<LPCTSTR>(m_midiFileName));
  return path;
}

bool CSplitterInstrument::OpenMidiFile() {
  m_fileLoaded = m_player.SetFileName(MidiFilePath()) != FALSE;
  if (!m_fileLoaded) ::MessageBox(m_hWnd, LoadLangString(6183), g_strAppTitle, MB_OK | MB_ICONERROR);
  return m_fileLoaded;
}

void CSplitterInstrument::StartDisplay() {
  if (m_muted) {
    m_running = true;
    return;
  }
  if (!TheProgramFeedback().soundOn || m_midiFileName.IsEmpty()) return;
  if (!m_fileOpened) {
    LoadSplitterInputs();
    ResolveInputs();
    if (!FileExists(MidiFilePath())) {
      ::MessageBox(m_hWnd, LoadLangString(1044) + m_midiFileName, LoadLangString(1051), MB_OK | MB_ICONERROR);
      return;
    }
    if (!OpenMidiFile()) return;
    m_player.SetRepeats(m_loop ? -1 : 0);
    m_fileOpened = true;
  }
  m_player.Play();
  m_inputMuted.fill(false);
  m_running = true;
}

void CSplitterInstrument::Mute(int part, bool muted) {
  // A part the file does not have is the player's to refuse.
  try {
    m_player.MuteInstrument(static_cast<short>(part), muted ? 1 : 0);
  } catch (COleDispatchException* e) {
    e->Delete();
  } catch (COleException* e) {
    e->Delete();
  }
}

void CSplitterInstrument::UpdateFromInputs() {
  if (!m_fileLoaded) return;
  for (int i = 0; i < kInputs; ++i) {
    const CInstrument* input = m_inputInstruments[i];
    if (!input) continue;
    const bool muted = !input->m_outputActive;
    if (muted == m_inputMuted[i]) continue;
    m_inputMuted[i] = muted;
    for (int j = 0; j < m_voiceCounts[i]; ++j) Mute(m_voiceTable[i][j], muted);
  }
}

void CSplitterInstrument::UnmuteAllParts() {
  for (int part = 0; part < m_trackCount; ++part) Mute(part, false);
  m_inputMuted.fill(false);
}

void CSplitterInstrument::StopDisplay() {
  if (!m_running || !m_fileLoaded) return;
  UnmuteAllParts();
  m_player.Stop();
  CInstrument::StopDisplay();
}

void CSplitterInstrument::PauseDisplay() {
  if (!m_running || m_paused) {
    m_paused = true;
    return;
  }
  if (!m_fileLoaded) return;
  UnmuteAllParts();
  StopDisplay();
  m_paused = true;
}

void CSplitterInstrument::ResumeDisplay() {
  if (!m_paused || !TheProgramFeedback().soundOn) return;
  StartDisplay();
  m_paused = false;
}

bool CSplitterInstrument::RegisterMediaFiles() {
  m_screen->RegisterComponent(m_midiFileName);
  return true;
}

bool CSplitterInstrument::GetDataInput(int index, InputDescriptor& input) {
  if (index != 0) return false;
  input.channel = 0;
  input.callback = &CSplitterInstrument::SplitterDataCallback;
  input.context = reinterpret_cast<intptr_t>(this);
  return true;
}

void CSplitterInstrument::SplitterDataCallback(float*, ConsumerBlockInfo*, int, intptr_t context) {
  auto* self = reinterpret_cast<CSplitterInstrument*>(context);
  if (self->m_running && !self->m_paused) self->UpdateFromInputs();
}

void CSplitterInstrument::OnMuteSound() {
  m_muted = m_muted ? 0 : 1;
  if (m_running) {
    if (m_muted) {
      StopDisplay();
      m_running = true;  // started, without sound
    } else {
      StartDisplay();
    }
  }
  CRecBand row(&m_screen->ScreenDatabase());
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.MuteSound = m_muted != 0;
  row.Update();
}

void CSplitterInstrument::OnShowConnectedChannels() {
  LoadSplitterInputs();
  if (!OpenMidiFile()) return;
  CString text = m_midiFileName + u"\n";
  for (int i = 0; i < kInputs; ++i) {
    if (m_inputIds[i] == 0) continue;
    text += u"\n" + m_inputNames[i] + u"\n";
    for (int part : m_voiceTable[i])
      if (part >= 0) text += u"\t" + m_player.GetInstrumentName(static_cast<short>(part)) + u"\n";
  }
  ShowConnectedChannels(text, 0);
}

HMENU CSplitterInstrument::BuildContextMenu(CMenu& loaded) {
  if (!loaded.CreatePopupMenu()) return nullptr;
  loaded.AppendMenu(MF_STRING, kShowConnections, LoadLangString(1053));
  loaded.AppendMenu(MF_SEPARATOR, 0, u"");
  loaded.AppendMenu(MF_STRING, kHide, LoadLangString(2307));
  if (!InReviewSession())
    loaded.AppendMenu(MF_STRING | (m_muted ? MF_CHECKED : 0), kMuteSound, LoadLangString(2212));
  return loaded.m_hMenu;
}

void CSplitterInstrument::OnContextMenu(LPARAM position) {
  CMenu loaded;
  if (const HMENU popup = BuildContextMenu(loaded))
    TrackMenuAtClientCorner(*this, GetDlgItem(kPictureId), popup,
                            CPoint(GET_X_LPARAM(position), GET_Y_LPARAM(position)));
}

LRESULT CSplitterInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CONTEXTMENU) {
    OnContextMenu(lParam);
    return 0;
  }
  if (message == WM_COMMAND && HIWORD(wParam) == 0) {
    switch (LOWORD(wParam)) {
      case kShowConnections: OnShowConnectedChannels(); return 0;
      case kHide: HideFromScreen(); return 0;
      case kMuteSound: OnMuteSound(); return 0;
      case 6002:
      case 6007: return 0;
      default: break;
    }
  }
  return CInstrument::WindowProc(message, wParam, lParam);
}
