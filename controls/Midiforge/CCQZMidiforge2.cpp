#include "controls/Midiforge/CCQZMidiforge2.h"

#include <cmath>

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "controls/Midiforge/CPatchTool.h"
#include "controls/Midiforge/SoundFontPresets.h"
#include "gdi/Gdi.h"
#include "sound/FmodSystem.h"
#include "sound/Mixer.h"
#include "sound/MidiFile.h"
#include "sound/MidiFilePlayer.h"
#include "sound/MidiSynth.h"
#include "win32/Path.h"
#include "win32/User.h"

namespace {

constexpr UINT kUpdatePeriodMs = 100;

// The General MIDI instrument names, read once per process.
const std::vector<SoundFontPreset>& Presets() {
  static const std::vector<SoundFontPreset> presets = ReadSoundFontPresets(sound::MidiSynth::DefaultSoundFont());
  return presets;
}

}  // namespace

CCQZMidiforge2::CCQZMidiforge2() : Control(CLSID_CQZMidiforge2, DIID__ICQZMidiforge2Events, {}) {}

CCQZMidiforge2::~CCQZMidiforge2() {
  ReleaseSong();
  if (system_ != nullptr) {
    system_->Mixer()->SetExternalSource(nullptr);
    system_->Mixer()->Quiesce();
    system_->release();
  }
}

// The sound system is made at first use, so that a host may choose memory
// output first.
bool CCQZMidiforge2::EnsureSystem() {
  if (systemTried_) return system_ != nullptr;
  systemTried_ = true;
  FMOD::System* system = nullptr;
  if (FMOD_System_Create(&system) != FMOD_OK) return false;
  if (memoryOutput_) system->setOutput(FMOD_OUTPUTTYPE_NOSOUND);
  if (system->init(32, FMOD_INIT_NORMAL, nullptr) != FMOD_OK) {
    system->release();
    return false;
  }
  int rate = sound::kOutputRate;
  system->getSoftwareFormat(&rate, nullptr);
  synth_ = std::make_unique<sound::MidiSynth>(rate);
  system->Mixer()->SetExternalSource(synth_.get());
  system_ = system;
  if (player_) synth_->SetPlayer(player_.get());
  return true;
}

void CCQZMidiforge2::ReleaseSong() {
  if (player_) {
    player_->Stop();
    if (synth_) {
      synth_->SetPlayer(nullptr);
      system_->Mixer()->Quiesce();
    }
  }
  player_.reset();
  file_.reset();
  instruments_.clear();
  drums_ = -1;
  playing_ = false;
  // The repeat count belongs to the song: the next one starts from none.
  repeats_ = 0;
}

// An empty name keeps the song that is loaded.
bool CCQZMidiforge2::LoadSong() {
  if (fileName_.empty()) return true;
  ReleaseSong();
  auto file = std::make_shared<sound::MidiFile>();
  if (file->Load(win32::NativePath(fileName_)) != FMOD_OK) return false;
  ScanInstruments(*file);
  file_ = file;
  player_ = std::make_unique<sound::MidiFilePlayer>(file_);
  player_->SetEndNotification([this] {
    playing_ = false;
    FireEvent(1, {});
  });
  if (EnsureSystem()) synth_->SetPlayer(player_.get());
  return true;
}

// The instruments are the General MIDI presets whose program a channel is
// set to before the first note; the song is read, not played, so nothing
// sounds and a song without notes is simply read to its end.
void CCQZMidiforge2::ScanInstruments(const sound::MidiFile& file) {
  CPatchTool tool;
  for (const sound::MidiEvent& event : file.Events())
    if (!tool.Process(event.message)) break;
  for (const SoundFontPreset& preset : Presets()) {
    if (instruments_.size() >= kMaxInstruments) break;
    if (preset.program == 0 && !tool.ProgramZero()) continue;
    Instrument instrument{preset.name.substr(0, 32), preset.program, {}, 0};
    for (int channel = 0; channel < 16; ++channel)
      if (tool.Program(channel) == preset.program) instrument.channels.push_back(channel);
    if (!instrument.channels.empty()) instruments_.push_back(std::move(instrument));
  }
  const bool drums = (file.UsedChannels() >> CPatchTool::kDrumChannel) & 1u;
  if (drums && instruments_.size() < kMaxInstruments) {
    drums_ = static_cast<int>(instruments_.size());
    instruments_.push_back({u"Drums", 0, {CPatchTool::kDrumChannel}, 0});
  }
}

HRESULT CCQZMidiforge2::SetFileName(BSTR name, VARIANT_BOOL* loaded) {
  if (loaded == nullptr) return E_POINTER;
  *loaded = 1;
  Stop();
  const std::u16string newName = name != nullptr ? name : u"";
  if (newName == fileName_) return S_OK;
  fileName_ = newName;
  if (LoadSong()) return S_OK;
  *loaded = 0;
  fileName_.clear();
  return S_FALSE;
}

HRESULT CCQZMidiforge2::GetFileName(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = SysAllocString(fileName_.c_str());
  return S_OK;
}

HRESULT CCQZMidiforge2::Play() {
  if (playing_) return S_OK;
  if (!player_) return E_UNEXPECTED;
  if (!EnsureSystem()) return E_FAIL;
  player_->SetTempo(tempo_);
  player_->Start(repeats_);
  playing_ = true;
  // The end of the song is told on this thread, from the window's timer.
  if (Window() != nullptr) SetTimer(Window(), kUpdateTimer, kUpdatePeriodMs, nullptr);
  return S_OK;
}

// Stopping a song that plays aborts it, which the host hears as Stopped,
// told from the window's timer like the song's end.
HRESULT CCQZMidiforge2::Stop() {
  if (playing_) abortPending_ = true;
  if (player_) player_->Stop();
  playing_ = false;
  return S_OK;
}

HRESULT CCQZMidiforge2::MuteInstrument(SHORT index, LONG mode) {
  if (!ValidIndex(index)) return E_INVALIDARG;
  Instrument& instrument = instruments_[static_cast<size_t>(index)];
  if (instrument.muted == mode) return S_OK;
  if (!player_) return E_UNEXPECTED;
  for (int channel : instrument.channels) player_->SetChannelMute(channel, mode != 0);
  instrument.muted = mode;
  return S_OK;
}

HRESULT CCQZMidiforge2::get_InstrumentMuted(SHORT index, LONG* muted) {
  if (muted == nullptr) return E_POINTER;
  *muted = 0;
  if (!ValidIndex(index)) return E_INVALIDARG;
  *muted = instruments_[static_cast<size_t>(index)].muted;
  return S_OK;
}

HRESULT CCQZMidiforge2::get_InstrumentName(SHORT index, BSTR* name) {
  if (name == nullptr) return E_POINTER;
  if (!ValidIndex(index)) {
    *name = SysAllocString(u"");
    return E_INVALIDARG;
  }
  *name = SysAllocString(instruments_[static_cast<size_t>(index)].name.c_str());
  return S_OK;
}

HRESULT CCQZMidiforge2::get_Length(DOUBLE* seconds) {
  return ReadValue(file_ ? std::trunc(file_->LengthSeconds()) : 0.0, seconds);
}

HRESULT CCQZMidiforge2::get_DrumsMuted(LONG* muted) {
  if (muted == nullptr) return E_POINTER;
  *muted = 0;
  if (!player_) return E_UNEXPECTED;
  *muted = player_->ChannelMuted(CPatchTool::kDrumChannel) ? 1 : 0;
  return S_OK;
}

HRESULT CCQZMidiforge2::put_DrumsMuted(LONG muted) {
  if (!player_) return E_UNEXPECTED;
  player_->SetChannelMute(CPatchTool::kDrumChannel, muted != 0);
  if (drums_ >= 0) instruments_[static_cast<size_t>(drums_)].muted = muted;
  return S_OK;
}

HRESULT CCQZMidiforge2::get_Tempo(FLOAT* factor) {
  if (factor == nullptr) return E_POINTER;
  *factor = 1.0f;
  if (!EnsureSystem()) return E_UNEXPECTED;
  *factor = tempo_;
  return S_OK;
}

HRESULT CCQZMidiforge2::put_Tempo(FLOAT factor) {
  if (!EnsureSystem()) return E_UNEXPECTED;
  if (!(factor > 0)) return E_INVALIDARG;
  tempo_ = factor;
  if (player_) player_->SetTempo(factor);
  return S_OK;
}

HRESULT CCQZMidiforge2::get_Repeats(LONG* repeats) {
  if (repeats == nullptr) return E_POINTER;
  *repeats = 0;
  if (!player_) return E_UNEXPECTED;
  *repeats = repeats_;
  return S_OK;
}

// -1 repeats the song without end.
HRESULT CCQZMidiforge2::put_Repeats(LONG repeats) {
  if (!player_) return E_UNEXPECTED;
  repeats_ = repeats;
  return S_OK;
}

HRESULT CCQZMidiforge2::UseMemoryOutput() {
  if (systemTried_) return E_UNEXPECTED;
  memoryOutput_ = true;
  return S_OK;
}

HRESULT CCQZMidiforge2::Mix(float* stereo, UINT frames) {
  if (!memoryOutput_ || !EnsureSystem() || stereo == nullptr) return E_UNEXPECTED;
  return system_->mix(stereo, frames) == FMOD_OK ? S_OK : E_FAIL;
}

void CCQZMidiforge2::ShowForMode() {
  if (Window() != nullptr) ShowWindow(Window(), AmbientUserMode() ? SW_HIDE : SW_SHOW);
}

// Seen only in design mode: a frame with the control's name.
void CCQZMidiforge2::OnDraw(HDC hdc, const RECT& bounds) {
  Rectangle(hdc, bounds.left, bounds.top, bounds.right, bounds.bottom);
  SetTextAlign(hdc, TA_CENTER | TA_BASELINE);
  SetBkMode(hdc, TRANSPARENT);
  constexpr char16_t kName[] = u"QZMidiforge2";
  TextOut(hdc, (bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2, kName,
          static_cast<int>(std::size(kName) - 1));
}

bool CCQZMidiforge2::OnMessage(UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
  if (message != WM_TIMER || wParam != kUpdateTimer) return false;
  if (player_) player_->Update();
  if (abortPending_) {
    abortPending_ = false;
    FireEvent(1, {});
  }
  if (!playing_) KillTimer(Window(), kUpdateTimer);
  *result = 0;
  return true;
}

namespace {

using M = CCQZMidiforge2;

const com::DispatchMember<M> kMembers[] = {
    com::MethodResult<&M::GetFileName>(u"GetFileName", 1),
    com::Method<&M::Play>(u"Play", 2),
    com::Method<&M::Stop>(u"Stop", 3),
    com::PropGet<&M::get_InstrumentCount>(u"InstrumentCount", 5),
    com::Method<&M::MuteInstrument>(u"MuteInstrument", 6),
    com::PropGet<&M::get_InstrumentMuted>(u"InstrumentMuted", 7),
    com::PropGet<&M::get_Length>(u"Length", 8),
    com::PropGet<&M::get_InstrumentName>(u"InstrumentName", 9),
    com::PropGet<&M::get_DrumsMuted>(u"DrumsMuted", 10),
    com::PropPut<&M::put_DrumsMuted>(u"DrumsMuted", 10),
    com::PropGet<&M::get_Tempo>(u"Tempo", 11),
    com::PropPut<&M::put_Tempo>(u"Tempo", 11),
    com::PropGet<&M::get_Repeats>(u"Repeats", 12),
    com::PropPut<&M::put_Repeats>(u"Repeats", 12),
    com::MethodResult<&M::SetFileName, VT_BOOL>(u"SetFileName", 13),
};

}  // namespace

std::span<const com::DispatchMember<CCQZMidiforge2>> CCQZMidiforge2::DispatchMembers(
    std::type_identity<ICQZMidiforge2>) {
  return kMembers;
}
