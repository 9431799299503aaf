// The evoked-potential instrument's run: the checks of its settings against
// the channel and of the devices, the configuration of the stimulus
// control, the display operations, the cycles handed to the control and the
// full-screen stimulation.
#include <cstring>
#include <ctime>

#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/TVirtChannelSettings.h"
#include "instruments/CEPInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/ReviewState.h"
#include "scripts/ScriptRunValues.h"
#include "vcl/TPrivateData.h"

namespace {

// Bytes of the generator's settings block that the instrument reads.
constexpr int kItiTypeOffset = 4;
constexpr int kFixedItiOffset = 52;
constexpr int kRandomItiLowOffset = 56;
constexpr int kPairAIsiOffset = 68;
constexpr int kPairBIsiOffset = 72;
constexpr int kProtocolOffset = 81;
constexpr float kStimulusSoundMargin = 0.5f;

// Copies the four bytes out because an offset such as 81 or 68 counts bytes and promises no
// alignment for a float; the caller must keep offset plus four within the block.
float FloatAt(const unsigned char* block, int offset) {
  float value;
  std::memcpy(&value, block + offset, sizeof value);
  return value;
}

// The slots a protocol uses, in the order they are checked.
std::vector<int> UsedSlots(int protocol) {
  // The order decides which slot is reported when several fail, since the check stops at the
  // first. A protocol value not listed here is treated as one that uses all four slots.
  switch (protocol) {
    case kEPSingle: return {kSlotA1};
    case kEPDual: return {kSlotA1, kSlotB1};
    case kEPSingleGoNoGo: return {kSlotA1, kSlotA2};
    default: return {kSlotA1, kSlotA2, kSlotB1, kSlotB2};
  }
}

// The wait cursor while the control loads its pictures and sounds.
class WaitCursor {
 public:
  WaitCursor() : m_previous(::SetCursor(::LoadCursor(nullptr, IDC_WAIT))) {}
  ~WaitCursor() { ::SetCursor(m_previous); }

 private:
  HCURSOR m_previous;
};

// These elements of a cycle carry an integer's bit pattern in a float's place. A plain conversion
// would lose it: the bits of the integer 1 read as a float are about 1.4e-45 and would convert to
// 0.
std::uint32_t UnsignedAt(const float* values, int index) {
  std::uint32_t value;
  std::memcpy(&value, &values[index], sizeof value);
  return value;
}

// The first stimulus of a go/no-go pair may show its picture for its whole
// interval: the second stimulus follows without a pause.
bool PictureFillsInterval(int protocol, int slot) {
  // The >= comparison relies on the order of the protocol constants: those from kEPSingleGoNoGo
  // upward have a second stimulus in pair A. The second slots of both pairs get false and so keep
  // the margin.
  return (slot == kSlotA1 && protocol >= kEPSingleGoNoGo) || (slot == kSlotB1 && protocol == kEPDualGoNoGo);
}

// The picture duration a slot gives the control: alternating pictures each
// show for half a cycle.
float ShownDuration(const EPSlotSettings& slot) {
  // At a frequency of 2 each picture shows for 1 / (2 * 2) = 0.25. A frequency of zero falls back
  // to the stored duration, which also avoids the division by zero.
  return slot.visualOption == 1 && slot.frequency != 0.0f ? 1.0f / (2.0f * slot.frequency) : slot.pictureDuration;
}

}  // namespace

// An empty result means the channel's settings could not be read, which callers must tell apart
// from a protocol value of 0.
std::optional<int> CEPInstrument::ChannelProtocol() const {
  unsigned char block[sizeof(TVirtChannelSettings)] = {};
  int algorithm = 0;
  float unused = 0.0f;
  if (!m_screen->GetVirtChannelSettings(m_channel, block, algorithm, false, unused)) return std::nullopt;
  return block[kProtocolOffset];
}

// Reads the channel's settings, compares the protocol, refills m_intervals and then measures each
// used slot against its interval. A failed read or a different protocol returns before m_intervals
// is touched, so the intervals of an earlier check remain; a stimulus that is too long is refused
// after they have been replaced.
bool CEPInstrument::CheckChannelProtocol() {
  unsigned char block[sizeof(TVirtChannelSettings)] = {};
  // The offsets above are plain byte counts into this structure, so a change of its size must stop
  // the build until they have been checked again.
  static_assert(sizeof(TVirtChannelSettings) == 1460);
  const float one = 1.0f;
  // Both pair intervals start at 1.0, which stands if the call below leaves these bytes unwritten;
  // zero would make the limits negative.
  std::memcpy(block + kPairAIsiOffset, &one, sizeof one);
  std::memcpy(block + kPairBIsiOffset, &one, sizeof one);
  int algorithm = 0;
  float unused = 0.0f;
  if (!m_screen->GetVirtChannelSettings(m_channel, block, algorithm, false, unused)) {
    ::MessageBox(m_hWnd, LoadLangString(6125), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  const int protocol = m_settings.protocolType;
  if (block[kProtocolOffset] != protocol) {
    ::MessageBox(m_hWnd, LoadLangString(1169), g_strAppTitle, MB_OK | MB_ICONWARNING);
    return false;
  }
  // With a random interval the low end of the range is taken, so that a stimulus that passes also
  // fits the shortest pause that can be drawn.
  const float iti = FloatAt(block, kItiTypeOffset) > 0.5f ? FloatAt(block, kRandomItiLowOffset)
                                                           : FloatAt(block, kFixedItiOffset);
  const float isiA = FloatAt(block, kPairAIsiOffset), isiB = FloatAt(block, kPairBIsiOffset);
  // Clearing first leaves zero in the slots the protocol does not use, instead of an interval from
  // an earlier protocol.
  m_intervals = {};
  switch (protocol) {
    case kEPSingle: m_intervals[kSlotA1] = iti; break;
    case kEPDual: m_intervals[kSlotA1] = m_intervals[kSlotB1] = iti; break;
    // The first stimulus of a pair is followed by the second after the pair's own interval, the
    // second by the next cycle after the longer wait between cycles.
    case kEPSingleGoNoGo: m_intervals[kSlotA1] = isiA, m_intervals[kSlotA2] = iti; break;
    default:
      m_intervals = {isiA, iti, isiB, iti};
      break;
  }
  for (int slot : UsedSlots(protocol)) {
    const EPSlotSettings& s = m_settings.slots[slot];
    const float soundLimit = m_intervals[slot] - kStimulusSoundMargin;
    // With a pair interval of 1.0 in a go/no-go protocol, slot A1 may show its picture for 1.0 but
    // play its sound for at most 0.5.
    const float pictureLimit = PictureFillsInterval(protocol, slot) ? m_intervals[slot] : soundLimit;
    if (s.pictureDuration <= pictureLimit && s.audioDuration <= soundLimit) continue;
    CString limit;
    limit.Format(u"%.3f", soundLimit);
    CString text = LoadLangString(1168);
    text.Replace(u"%1", EPSlotName(slot));
    text.Replace(u"%2", limit);
    ::MessageBox(m_hWnd, text, g_strAppTitle, MB_OK | MB_ICONINFORMATION);
    return false;
  }
  return true;
}

// Codes of zero or below let the start go on; any positive code refuses it, but only 1 to 6 have a
// message here. The flag lives in the shared program state, so once one instrument has shown the
// message the others refuse silently while it stays cleared.
bool CEPInstrument::CheckStartDevices() {
  const short code = m_control.GetDirectXError();
  // Indexed directly by the code, which is why row 0 is a filler. The first number is the general
  // text, the second the cause appended to it.
  static const int kMessages[7][2] = {{0, 0},       {1088, 1087}, {1088, 1094}, {1089, 1093},
                                      {1089, 1092}, {1089, 1091}, {1089, 1090}};
  EPProgramState& program = TheEPProgramState();
  if (code >= 1 && code <= 6 && program.directXErrorMayShow) {
    ::MessageBox(m_hWnd, LoadLangString(kMessages[code][0]) + LoadLangString(kMessages[code][1]), g_strAppTitle,
                 MB_OK | MB_ICONWARNING);
    program.directXErrorMayShow = false;
  }
  return code <= 0;
}

// At most one message appears: the device error comes first, and the memory question is asked only
// without it.
void CEPInstrument::CheckVisualDevices() {
  if (m_control.GetDirectXError() == 8) {
    ::MessageBox(m_hWnd, LoadLangString(1172), g_strAppTitle, MB_OK | MB_ICONWARNING);
  } else if (m_control.SystemMemUsed(1)) {
    ::MessageBox(m_hWnd, LoadLangString(1086), g_strAppTitle, MB_OK | MB_ICONWARNING);
  }
}

// A picture handed to the control; after the first one it refuses, the
// rest of this configuration's pictures are not offered.
bool CEPInstrument::SetPicture(short index, const CString& name, bool& failed) {
  // An empty name is a picture that was not chosen, not an error, so it leaves the failed flag
  // alone and the following pictures are still offered.
  if (name.IsEmpty() || failed) return false;
  if (m_control.SetFileName(index, StimulusFolder() + name)) return true;
  failed = true;
  CString cause;
  cause.Format(LoadLangString(1096), static_cast<LPCTSTR>(name));
  ::MessageBox(m_hWnd, LoadLangString(1089) + cause, g_strAppTitle, MB_OK | MB_ICONWARNING);
  return false;
}


// Hands the whole of m_settings to the control. The settings count slots from 0 and the control
// from 1, hence the i + 1 throughout. The two failure flags are separate, so a refused sound does
// not keep the pictures from loading, and each kind shows at most one message per call.
void CEPInstrument::ApplySettingsToControl() {
  WaitCursor wait;
  const EPSettings& s = m_settings;
  m_control.SetProtocolType(short(s.protocolType));
  for (int i = 0; i < kEPSlots; ++i) m_control.SetStimType(short(i + 1), short(s.slots[i].stimType));
  m_control.SetDelayPeriod(s.delay);
  m_control.SetBgColor(m_backgroundColor);
  m_control.SetSessionMode(short(CurrentSessionMode()));
  bool soundFailed = false;
  for (int i = 0; i < kEPSlots; ++i) {
    const EPSlotSettings& slot = s.slots[i];
    if (!slot.HasAudio()) continue;
    // A positive type is a generated sound and needs no file, so it is still configured after a
    // wave file was refused. The duration is scaled by 1000 for the control: 0.2 becomes 200.
    if (slot.audioType > 0) {
      m_control.SetGeneratedSound(short(i + 1), short(slot.audioType), slot.toneFrequency,
                                  slot.audioDuration * 1000.0f, slot.repetitionFrequency);
    } else if (!slot.waveFile.IsEmpty() && !soundFailed &&
               !m_control.SetAudioFileName(short(i + 1), StimulusFolder() + slot.waveFile)) {
      soundFailed = true;
      CString cause;
      cause.Format(LoadLangString(1095), static_cast<LPCTSTR>(slot.waveFile));
      ::MessageBox(m_hWnd, LoadLangString(1088) + cause, g_strAppTitle, MB_OK | MB_ICONWARNING);
    }
  }
  // Index 99 names the control's log file and lies outside the picture indices 0 to 8 used below.
  m_control.SetFileName(99, g_strDataRoot + u"\\StimuluxLogFile.txt");
  bool pictureFailed = false;
  const EPSlotSettings& a1 = s.slots[kSlotA1];
  const EPSlotSettings& b1 = s.slots[kSlotB1];
  // Picture indices: 0 is the focus picture, 1 and 2 belong to A1, 3 and 4 to A2, 5 and 6 to B1, 7
  // and 8 to B2. The second slots are filled by the lambda further down.
  SetPicture(0, s.focusPicture, pictureFailed);
  SetPicture(1, a1.pictures[0], pictureFailed);
  SetPicture(2, a1.pictures[1], pictureFailed);
  SetPicture(5, b1.pictures[0], pictureFailed);
  SetPicture(6, b1.pictures[1], pictureFailed);
  m_control.SetNumberOfCycles(1, short(a1.cycles));
  m_control.SetNumberOfCycles(3, short(b1.cycles));
  m_control.SetVisualStimOption(1, short(a1.visualOption));
  m_control.SetVisualStimOption(3, short(b1.visualOption));
  for (int i = 0; i < kEPSlots; ++i) m_control.SetNumberOfGroupImages(short(i + 1), short(s.slots[i].group.size()));
  for (int i = 0; i < kEPSlots; ++i) {
    const auto& group = s.slots[i].group;
    for (size_t k = 0; k < group.size(); ++k) {
      // An empty entry is skipped without closing the gap, so k stays the picture's position in
      // the group and agrees with the size announced above.
      if (group[k].IsEmpty() || pictureFailed) continue;
      if (m_control.SetGroupFileName(short(i + 1), short(k), StimulusFolder() + group[k])) continue;
      pictureFailed = true;
      CString cause;
      cause.Format(LoadLangString(1096), static_cast<LPCTSTR>(group[k]));
      ::MessageBox(m_hWnd, LoadLangString(1089) + cause, g_strAppTitle, MB_OK | MB_ICONWARNING);
      // This leaves the current group only; the flag makes the loop pass over the names in the
      // remaining groups, and SetPicture refuses the second slots' pictures as well.
      break;
    }
  }
  for (int i = 0; i < kEPSlots; ++i) m_control.SetVisualStimSelection(short(i + 1), short(s.slots[i].visualSelection));
  m_control.SetStimDuration(1, ShownDuration(a1));
  m_control.SetStimDuration(3, ShownDuration(b1));
  // The second slot of a pair repeats the first one's pictures and timing
  // when the pair says so.
  const auto second = [&](int slot, bool same, short firstIndex) {
    // The slots lie in the order A1, A2, B1, B2, so the one before a second slot is the first of
    // the same pair.
    const EPSlotSettings& from = s.slots[same ? slot - 1 : slot];
    m_control.SetVisualStimOption(short(slot + 1), short(from.visualOption));
    m_control.SetStimDuration(short(slot + 1), ShownDuration(from));
    m_control.SetNumberOfCycles(short(slot + 1), short(from.cycles));
    SetPicture(firstIndex, from.pictures[0], pictureFailed);
    SetPicture(short(firstIndex + 1), from.pictures[1], pictureFailed);
  };
  second(kSlotA2, s.aSame, 3);
  second(kSlotB2, s.bSame, 7);
  m_control.SetStartInFullScreen(s.startFullScreen);
}

// ---- Display operations ----

void CEPInstrument::StartDisplay() {
  // A replay can be shown at normal speed only. This is tested before m_running, so a start
  // request at another speed also stops a display that is already running.
  const int mode = CurrentSessionMode();
  EPProgramState& program = TheEPProgramState();
  if (mode == kSessionReplay) {
    if (!m_screen->IsNormalSpeedReplay()) {
      StopWithNotice();
      return;
    }
    // A replay at normal speed arms the notice again, so that the next change of speed is reported
    // once more.
    program.replayNoticeShown = false;
  }
  if (m_running) return;
  ShowPlaceMat(false);
  if (mode == kSessionReplay && m_settings.startFullScreen && m_screen->ShowsRecordedCameraVideo())
    m_control.SetStartInFullScreen(FALSE);
  // The flag belongs to the screen, so the first instrument to start uses it up and later ones
  // share the same seed. A live session draws a new seed from the low 20 bits of the time, 0 to
  // 1048575; a replay clears the flag but keeps the seed it has. The seed must reach the control
  // before Play.
  if (m_screen->m_newSeed && mode != kSessionReview) {
    m_screen->m_newSeed = false;
    if (mode == kSessionLive)
      TheScriptRunValues().stimulusScreenSeed = static_cast<std::int32_t>(std::time(nullptr) & 0xFFFFF);
  }
  m_control.SetRandomSeed(1, TheScriptRunValues().stimulusScreenSeed);
  m_control.Play();
  m_running = true;
}

// Cycle numbers must rise to be accepted, so without this a restarted count beginning at 1 would
// be ignored until it passed the old number.
void CEPInstrument::ForgetCycles() {
  m_lastCycle = 0;
  m_pending = PendingCycle{};
}

void CEPInstrument::StopDisplay() {
  if (!m_running) return;
  ForgetCycles();
  m_control.Stop();
  ShowPlaceMat(true);
  CInstrument::StopDisplay();
}

void CEPInstrument::PauseDisplay() {
  if (!m_running || m_paused || TheReviewState().frozen) return;
  m_control.Pause();
  m_paused = true;
}

void CEPInstrument::ResumeDisplay() {
  if (!m_paused) return;
  // The replay speed may have changed during the pause, so it is tested again before the control
  // goes on.
  if (CurrentSessionMode() == kSessionReplay && !m_screen->IsNormalSpeedReplay()) {
    StopWithNotice();
    return;
  }
  m_control.Resume();
  m_paused = false;
}

void CEPInstrument::ResetDisplay() {
  if (!m_running || InReviewSession()) return;
  ForgetCycles();
  m_control.Reset();
}

// Also called when nothing runs: StopDisplay then returns at once and the notice alone remains. It
// shows once until StartDisplay clears the shared flag.
void CEPInstrument::StopWithNotice() {
  StopDisplay();
  EPProgramState& program = TheEPProgramState();
  if (program.replayNoticeShown) return;
  ShowConnectedChannels(LoadLangString(1423), 0);
  program.replayNoticeShown = true;
}

// ---- Cycles ----

void CEPInstrument::TakeCycle(const float* values) {
  // Number 0 carries no cycle, and a number already taken is a repeat. While a cycle still waits,
  // a new one is passed over without advancing m_lastCycle: with 4 waiting, 5 is ignored now but
  // accepted from a later block that still carries it.
  const std::uint32_t number = UnsignedAt(values, 0);
  if (number == 0 || number <= m_lastCycle || m_pending.waiting) return;
  m_pending.waiting = true;
  m_pending.last = UnsignedAt(values, 1) == 1;
  m_pending.target = UnsignedAt(values, 2) == 1;
  m_pending.iti = values[3];
  m_pending.isi = values[4];
  m_lastCycle = number;
}

void CEPInstrument::HandOverPending() {
  // If the control is not ready the cycle stays pending, and the next block tries again.
  if (!m_pending.waiting || !m_control.GetStatus()) return;
  m_control.SetCycleData(m_pending.last, m_pending.target, m_pending.iti, m_pending.isi);
  m_pending.waiting = false;
}

// Blocks must consist of whole units of kUnitValues, and the first unit is the one read. Live, a
// cycle can be taken and handed over within the same block.
void CEPInstrument::OnCycleBlock(const float* values, ConsumerBlockInfo* block, int count) {
  if (InReviewSession() || !m_running || m_paused || values == nullptr || count <= 0 || count % kUnitValues != 0)
    return;
  if (InLiveSession()) {
    TakeCycle(values);
    HandOverPending();
  } else {
    // A replay hands a cycle over only once the onset delay has passed.
    if (block != nullptr && block->time >= m_settings.delay) HandOverPending();
    // Taken after the handover, so in a replay a cycle reaches the control with the following
    // block at the earliest.
    TakeCycle(values);
  }
  // The generator produces cycles only once the control is ready: the flag
  // that its initial delay is over.
  if (m_control.GetEPInitStatus() && block != nullptr && block->privateData != nullptr)
    block->privateData->secondResetRequest = 1;
}

// ---- Full screen ----

void CEPInstrument::RunStimulation(bool start) {
  if (!m_running) return;
  // Ending works by posting Escape to the stimulus window, so it returns before the window has
  // reacted and does nothing if there is none. It is allowed during a pause, unlike the start.
  if (!start) {
    if (const HWND window = ::FindWindow(u"Stim Window", u"Stim Window"))
      ::PostMessage(window, WM_KEYDOWN, VK_ESCAPE, 0);
    return;
  }
  if (m_paused) return;
  if (CurrentSessionMode() == kSessionReplay && m_screen->ShowsRecordedCameraVideo()) return;
  if (!m_control.SetFullScreenMode(TRUE))
    ::MessageBox(m_hWnd, LoadLangString(1097), g_strAppTitle, MB_OK | MB_ICONWARNING);
}
