// The audio feedback of an instrument: its settings per side (index 0 the
// "above" side, 1 the "below" side, as the screen file's [Sound] row gives
// them), the decision state and the sound objects that play them, and the
// program-wide values every instrument shares.
#pragma once

#include <array>
#include <cstdint>

#include "mfc/CString.h"
#include "sound/Fmod.h"

enum FeedbackKind : int {
  kNoFeedback = 0, kMidiFiles = 1, kSoundFiles = 2, kWaveFiles = 3, kLiveMidi = 4, kBinauralTone = 5,
  kAudioCd = 6, kToneRange = 7,
};

// Set while an instrument of the loaded screens plays, or is set to play,
// the audio CD: only one instrument may use it.
extern bool AudioCdInUse;

enum SoundState : int { kSoundStopped = 0, kSoundPaused = 1, kSoundPlaying = 2 };

struct FeedbackSide {
  std::int32_t kind = kNoFeedback;
  std::uint8_t mode = 0;  // 0 fixed, 1 rising with the value, 2 falling
  bool alarm = false;
  std::uint8_t fileCount = 0;
  std::int32_t loop = 0;
  double loopInterval = 0.0;  // seconds
  std::uint8_t midiPatch = 0;
  std::uint8_t lowestTone = 0;
  std::uint8_t highestTone = 0;
  std::int16_t tonality = 0;
  std::int32_t speaker = 2;  // 0 left, 1 right, 2 both
  double rangeFromThreshold = 10.0;
  std::int32_t volumeAtThreshold = 10;
  std::int32_t volumeAtRange = 90;
  std::int32_t scaleIndependent = 0;
  double binauralBase = 0.0;
  double binauralOffset = 0.0;
  double toneScaled[2] = {300.0, 400.0};       // kind 7 with the scale
  double toneIndependent[2] = {300.0, 400.0};  // kind 7 without it
  std::uint8_t waveform = 0;
  bool dependency = false;
  // Playing.
  std::uint8_t fileIndex = 0;
  bool sequenceEnabled = true;
  FMOD::DSP* binauralBaseDsp = nullptr;
  FMOD::DSP* binauralOffsetDsp = nullptr;
  FMOD::Channel* binauralBaseChannel = nullptr;
  FMOD::Channel* binauralOffsetChannel = nullptr;
  FMOD::DSP* toneDsp = nullptr;
  FMOD::Channel* toneChannel = nullptr;
};

struct FeedbackSlot {
  CString fileName;
  FMOD::Sound* stream = nullptr;
  FMOD::Channel* channel = nullptr;
};

struct AudioFeedback {
  static constexpr int kSlots = 10;  // 0 to 4 above, 5 to 9 below

  std::array<FeedbackSide, 2> sides;
  std::array<FeedbackSlot, kSlots> slots;
  bool volumeMode = false;
  std::int32_t volumeAbove = 0;
  std::int32_t volumeBelow = 100;
  std::int32_t playToEnd = 0;
  float playDuration = 1.0f;

  // Decision.
  bool above = false;
  std::uint8_t side = 0;
  std::uint8_t previousSide = 0;
  bool firstDecisionPending = true;
  float lastValue = 0.0f;
  bool started = false;
  std::int32_t state = kSoundStopped;
  UINT_PTR delayTimer = 0;

  FMOD::Sound* currentStream = nullptr;
  FMOD::Channel* currentChannel = nullptr;
  FMOD::Sound* cdStream = nullptr;
  FMOD::Channel* cdChannel = nullptr;

  // Live MIDI.
  std::int32_t currentNote = 0;
  std::int32_t soundingNote = -1;  // the note last struck, until it is released
  bool noteHeld = false;
  bool retriggerArmed = false;
  DWORD retriggerTime = 0;
};

// Shared by every instrument of the program; user-interface thread only.
struct ProgramFeedback {
  FMOD::System* system = nullptr;  // made by the session window; null without sound output
  bool soundOn = true;             // the program's sound switch
  std::int32_t heldNotes = -1;     // -1 while the MIDI output is closed
  CString audioCdDrive;            // "X:"
  unsigned cdPosition = 0;         // where the shared CD stream stopped
  bool cdStreamOpened = false;
};

ProgramFeedback& TheProgramFeedback();
