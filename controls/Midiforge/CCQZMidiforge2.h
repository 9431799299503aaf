// CCQZMidiforge2: plays a standard MIDI file through the General MIDI
// synthesiser on a sound system of its own, lists the song's instruments by
// their SoundFont names and mutes them one by one while the song plays.
// Invisible at run time; in design mode it shows its name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/ControlFrame.h"
#include "controls/Midiforge/ICQZMidiforge2.h"

namespace FMOD {
class System;
}
namespace sound {
class MidiFile;
class MidiFilePlayer;
class MidiSynth;
}  // namespace sound

class CCQZMidiforge2 final : public com::Control<ICQZMidiforge2, CCQZMidiforge2, IMidiforgeMemoryOutput> {
 public:
  static constexpr size_t kMaxInstruments = 64;
  static constexpr UINT_PTR kUpdateTimer = 1;

  struct Instrument {
    std::u16string name;
    int patch = 0;
    std::vector<int> channels;
    LONG muted = 0;
  };

  CCQZMidiforge2();
  ~CCQZMidiforge2() override;

  static std::span<const com::DispatchMember<CCQZMidiforge2>> DispatchMembers(std::type_identity<ICQZMidiforge2>);

  HRESULT GetFileName(BSTR* name) override;
  HRESULT Play() override;
  HRESULT Stop() override;
  HRESULT get_InstrumentCount(SHORT* count) override {
    return ReadValue(static_cast<SHORT>(instruments_.size()), count);
  }
  HRESULT MuteInstrument(SHORT index, LONG mode) override;
  HRESULT get_InstrumentMuted(SHORT index, LONG* muted) override;
  HRESULT get_Length(DOUBLE* seconds) override;
  HRESULT get_InstrumentName(SHORT index, BSTR* name) override;
  HRESULT get_DrumsMuted(LONG* muted) override;
  HRESULT put_DrumsMuted(LONG muted) override;
  HRESULT get_Tempo(FLOAT* factor) override;
  HRESULT put_Tempo(FLOAT factor) override;
  HRESULT get_Repeats(LONG* repeats) override;
  HRESULT put_Repeats(LONG repeats) override;
  HRESULT SetFileName(BSTR name, VARIANT_BOOL* loaded) override;

  HRESULT UseMemoryOutput() override;
  HRESULT Mix(float* stereo, UINT frames) override;

 protected:
  void OnDraw(HDC hdc, const RECT& bounds) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnWindowMade() override { ShowForMode(); }
  void OnAmbientChanged(DISPID) override { ShowForMode(); }

 private:
  bool EnsureSystem();
  bool LoadSong();
  void ReleaseSong();
  void ScanInstruments(const sound::MidiFile& file);
  void ShowForMode();
  bool ValidIndex(SHORT index) const { return index >= 0 && static_cast<size_t>(index) < instruments_.size(); }

  std::u16string fileName_;
  bool memoryOutput_ = false;
  bool systemTried_ = false;
  FMOD::System* system_ = nullptr;
  std::unique_ptr<sound::MidiSynth> synth_;
  std::shared_ptr<sound::MidiFile> file_;
  std::unique_ptr<sound::MidiFilePlayer> player_;
  bool playing_ = false;
  bool abortPending_ = false;  // Stopped is still to be told for a Stop
  float tempo_ = 1.0f;
  LONG repeats_ = 0;
  std::vector<Instrument> instruments_;
  int drums_ = -1;
};
