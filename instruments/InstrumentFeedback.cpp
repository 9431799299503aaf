// The audio feedback of an instrument: the above/below decision for each
// new value, and the sound files, audio CD, tones and MIDI notes that play
// the side the value falls on.
#include <algorithm>
#include <cmath>

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/SharedHelpers.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/MidiOutput.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CSoundSelect.h"
#include "instruments/InstrumentNumbers.h"
#include "win32/Time.h"

// Set once a CD stream has been opened for any instrument; releasing that stream leaves it set.
bool AudioCdInUse = false;

namespace {

constexpr UINT_PTR kDelayTimerId = 11;
// Slots 0 to 4 hold the files of the above side and those from 5 on the files of the below side:
// file index 2 of the below side is slot 7.
constexpr int kBelowOffset = 5;
constexpr DWORD kRetriggerPeriod = 1000;  // ms
constexpr unsigned kCdStreamBuffer = 65536;
constexpr int kMidiNotes = 128;

// Semitones above the root of each degree of the scale.
constexpr int kMajorRising[7] = {0, 2, 4, 5, 7, 9, 11};
// The falling tables walk the same key downwards from the root. In C major that is C, B, A, G, F,
// E, D, hence 0, -1, -3 and so on, not the rising table with its signs turned.
constexpr int kMajorFalling[7] = {0, -1, -3, -5, -7, -8, -10};
constexpr int kMinorRising[7] = {0, 2, 3, 5, 7, 8, 10};
constexpr int kMinorFalling[7] = {0, -2, -4, -5, -7, -9, -10};

bool Ok(FMOD_RESULT result) { return result == FMOD_OK; }

// 1 is right, 0 is left and any other option is the centre.
float PanOf(int option) { return option == 1 ? 1.0f : option == 0 ? -1.0f : 0.0f; }

// The range a rising (mode 1) or falling (mode 2) value is placed in, from
// the scale block of input Y1, and its place there in percent.
struct Range {
  double low, high;
  // In a range of 20 to 60 the value 30 gives 25 in mode 1 and 75 in mode 2. Low must not exceed
  // high, as std::clamp requires; an empty range gives 0 instead of a division by zero.
  double PercentOf(double x, int mode) const {
    const double v = std::clamp(x, low, high);
    if (high == low) return 0.0;
    return mode == 1 ? (v - low) * 100.0 / (high - low) : (high - v) * 100.0 / (high - low);
  }
};

}  // namespace

// One state shared by all instruments and created on first use. Its heldNotes is -1 while the MIDI
// output counts as closed, otherwise the number of instruments holding a note.
ProgramFeedback& TheProgramFeedback() {
  static ProgramFeedback feedback;
  return feedback;
}

CString CInstrument::GetSoundFolder(int kind) {
  switch (kind) {
    case kMidiFiles: return u"\\Midi\\";
    case kSoundFiles: return u"\\Sounds\\";
    case kBinauralTone: return u"\\PureTones\\";
    default: return u"\\Waves\\";
  }
}

void CInstrument::ReleaseHeldNote() {
  AudioFeedback& f = m_feedback;
  if (!f.noteHeld) return;
  // The note to silence is the one last struck; currentNote may since have been moved to a bound
  // of the scale without a strike.
  MidiNoteOff(m_midiChannel, f.soundingNote >= 0 ? f.soundingNote : f.currentNote);
  f.soundingNote = -1;
  f.currentNote = 0;
  f.noteHeld = false;
  // The count drops once per holding instrument, which noteHeld ensures when this is called
  // repeatedly. UpdateFeedback closes the output when it finds the count at 0.
  --TheProgramFeedback().heldNotes;
}

// Takes one value through the whole decision: may it sound, is it above or below, which side
// plays, and is that side started, continued or silenced. A value over the no-data limit changes
// nothing.
void CInstrument::UpdateFeedback(double x) {
  if (x > acq::kNoDataThreshold) return;
  AudioFeedback& f = m_feedback;
  ProgramFeedback& program = TheProgramFeedback();
  // Tested ahead of the running state, so a sound is silenced even on a stopped instrument. With
  // the previous side set equal to the current one, the end of muting does not by itself count as
  // a change of side.
  if (IsInhibited() || m_muted) {
    if (f.started) PauseFeedbackSound();
    ReleaseHeldNote();
    f.previousSide = f.side;
    return;
  }
  // Each value that arrives while stopped arms this again, so the first decision after a start is
  // treated as a change of side.
  if (!m_running) f.firstDecisionPending = true;
  if (!m_running || m_paused) return;
  // FMOD runs channel callbacks from within update, so a file that has just ended is handled
  // before the decision below reads the state.
  if (program.system) program.system->update();

  const bool fixed = HasFixedThreshold();
  // With two thresholds, above means strictly between them, in whichever order they are set: for
  // 10 and 4 the value 7 is above, while 4 and 12 are below.
  if (fixed && HasSecondThreshold()) {
    const double low = std::min(*m_threshold1Source, *m_threshold2Source);
    const double high = std::max(*m_threshold1Source, *m_threshold2Source);
    f.above = x > low && x < high;
  } else {
    // Without a fixed threshold each value counts as above; with one, a value equal to it counts
    // as below.
    f.above = !fixed || x > *m_threshold1Source;
  }

  // Here a single sound, that of side 0, plays on both sides of the threshold. In volume mode the
  // above flag still matters, because FeedbackVolume picks one of two volumes by it.
  if (!fixed || f.volumeMode) {
    f.side = 0;
    // The frame number replaces the value, so a fixed MIDI note is struck when the picture changes
    // and not with each small movement of the value.
    if (f.sides[0].mode == 0 && UsesFrameMapping() && !m_feedbackOnValue) x = GetFrameForValue();
    if (f.sides[0].kind > kNoFeedback) {
      ProcessFeedback(static_cast<float>(x), false);
      f.lastValue = static_cast<float>(x);
    } else {
      f.lastValue = static_cast<float>(x);
      f.started = false;
      ReleaseHeldNote();
    }
    return;
  }

  const bool targetCounter = GetInstrumentType() == kTargetCounterType;
  bool play;
  if (f.above) {
    f.side = 0;
    play = f.sides[0].kind > kNoFeedback;
    m_aboveSequenceFinished = false;
  } else {
    f.side = 1;
    play = f.sides[1].kind > kNoFeedback;
    // A target counter lets its reward finish before the other side plays.
    if (targetCounter && f.sides[0].kind != kLiveMidi &&
        (f.state == kSoundPlaying || !m_aboveSequenceFinished)) {
      f.side = 0;
      play = f.sides[0].kind > kNoFeedback;
    }
  }
  if (f.firstDecisionPending) {
    f.firstDecisionPending = false;
    // The previous side is set to the opposite one, which makes sideChanged true below.
    f.previousSide = f.side ? 0 : 1;
  }
  // Above its threshold a target counter passes for a change of side with each value, so its
  // reward can start again without the value first falling below.
  if (targetCounter && f.above) {
    f.previousSide = 1;
    f.side = 0;
  }
  const bool sideChanged = f.previousSide != f.side;
  // Only a move from a MIDI side to one without MIDI needs the release here. Between two MIDI
  // sides PlayMidiNote switches the old note off as it strikes the new one.
  if (sideChanged && f.sides[f.side ? 0 : 1].kind == kLiveMidi && f.sides[f.side].kind != kLiveMidi && f.noteHeld &&
      !targetCounter)
    ReleaseHeldNote();

  if (play) {
    ProcessFeedback(static_cast<float>(x), sideChanged);
  } else if (f.started) {
    // An alarm on the side just left is stopped, so that it begins afresh next time; other sounds
    // are paused and later go on from where they were.
    if ((f.sides[0].alarm && f.side == 1) || (f.sides[1].alarm && f.side == 0)) {
      StopFeedbackSound();
      f.started = false;
    } else {
      PauseFeedbackSound();
    }
  }
  // No instrument holds a note any more, so the output is closed. The -1 keeps this from running
  // again and tells PlayMidiNote to reopen.
  if (program.heldNotes == 0) {
    f.retriggerArmed = false;
    f.retriggerTime = 0;
    CloseMidiOut();
    program.heldNotes = -1;
  }
  f.previousSide = f.side;
  f.lastValue = static_cast<float>(x);
}

// Keeps the sound of the current side going, or changes over to it, then fits volume, pan and
// pitch to the value. UpdateFeedback must have set side, previousSide and above first.
int CInstrument::ProcessFeedback(float x, bool sideChanged) {
  AudioFeedback& f = m_feedback;
  ScaleInfo scale;
  GetScaleInfo(scale);
  const int k = f.side;
  const FeedbackSide& side = f.sides[k];
  if (f.state == kSoundPaused) StartFeedbackSound();
  // A change of side starts a new sound only if the side left had a sound of its own or the new
  // side is an alarm. Coming back from a silent side, the sound resumed just above simply goes on.
  const bool restart = !f.started || (sideChanged && (f.sides[f.previousSide].kind != kNoFeedback ||
                                                      (k == 1 && f.sides[1].alarm) || (k == 0 && f.sides[0].alarm)));
  if (restart) {
    // Whatever plays still belongs to the old selection and must be paused before the current
    // channel is replaced, or nothing would refer to it any longer.
    PauseFeedbackSound();
    // These kinds use no stream, and a null channel makes StartFeedbackSound create new
    // oscillators instead of resuming.
    if (side.kind == kLiveMidi || side.kind == kBinauralTone || side.kind == kToneRange) {
      f.currentChannel = nullptr;
      f.currentStream = nullptr;
    } else if (side.kind == kAudioCd) {
      f.currentStream = f.cdStream;
      f.currentChannel = f.cdChannel;
    } else {
      // In the paused state, a slot that kept its channel resumes at its old position, while one
      // without a channel is played from the start.
      const FeedbackSlot& slot = f.slots[side.fileIndex + (k ? kBelowOffset : 0)];
      f.currentStream = slot.stream;
      f.currentChannel = slot.channel;
    }
    if (StartFeedbackSound()) {
      // The sound is running, so a repetition still waiting on the timer must not start it a
      // second time.
      KillDelayTimer();
      f.started = true;
    }
  }
  if (f.state == kSoundPlaying) {
    // Comes after the start, which leaves the channel at full volume.
    SetFeedbackVolume(FeedbackVolume(x, scale));
    const bool targetCounter = GetInstrumentType() == kTargetCounterType;
    SetFeedbackPan(targetCounter || f.above ? f.sides[0].speaker : f.sides[1].speaker);
    if (side.kind == kToneRange) SetToneFrequency(k, x);
  }
  // Live MIDI has no FMOD channel, so its notes are played whatever the sound state is.
  if (side.kind == kLiveMidi) PlayMidiValue(x, sideChanged, scale);
  return 0;
}

int CInstrument::FeedbackVolume(double x, const ScaleInfo& scale) const {
  const AudioFeedback& f = m_feedback;
  // Volume mode uses two set volumes and ignores how far the value lies from the threshold.
  if (f.volumeMode) return f.above ? f.volumeAbove : f.volumeBelow;
  const FeedbackSide& upper = f.sides[0];
  const FeedbackSide& lower = f.sides[1];
  if ((f.above && upper.scaleIndependent) || (!f.above && lower.scaleIndependent)) {
    const double t = *m_threshold1Source;
    const FeedbackSide& side = f.above ? upper : lower;
    const double range = side.rangeFromThreshold;
    // With threshold 50 and range 20, the value 55 is 25 percent of the way; volumes of 40 at the
    // threshold and 80 at the range then give 50. A range of 0 keeps the volume at the threshold.
    double p = 0.0;
    if (range != 0.0)
      p = f.above ? (std::clamp(x, t, t + range) - t) * 100.0 / range
                  : (t - std::clamp(x, t - range, t)) * 100.0 / range;
    const double a = side.volumeAtThreshold;
    const double b = side.volumeAtRange;
    return static_cast<int>(a + (b - a) / 100.0 * p);
  }
  const FeedbackSide& side = f.sides[f.side];
  if (side.mode == 0) return 100;
  Range range{scale.minimum[0], scale.maximum[0]};
  const bool fixed = const_cast<CInstrument*>(this)->HasFixedThreshold();
  const bool dual = const_cast<CInstrument*>(this)->HasSecondThreshold();
  const double t1 = scale.thresholds[0][0];
  const double t2 = scale.thresholds[0][1];
  // Between two thresholds the above side spans just that band, while the below side keeps the
  // whole scale. A single threshold splits the scale: at 40 on 0 to 100, the value 70 is 50
  // percent of the above part in mode 1.
  if (fixed && dual) {
    if (f.side == 0) range = {std::min(t1, t2), std::max(t1, t2)};
  } else if (fixed) {
    range = f.side == 0 ? Range{t1, scale.maximum[0]} : Range{scale.minimum[0], t1};
  }
  // At least 1 percent, so a value at the quiet end does not silence the sound.
  const double p = std::max(1.0, range.PercentOf(x, side.mode));
  return static_cast<int>(p);
}

bool CInstrument::SetFeedbackVolume(int percent) {
  AudioFeedback& f = m_feedback;
  if (!f.currentChannel) return false;
  // A tone range follows the value by its pitch, so its volume is left alone.
  for (const FeedbackSide& side : f.sides)
    if (f.currentChannel == side.toneChannel) return false;
  const float volume = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
  bool ok = Ok(f.currentChannel->setVolume(volume));
  // The second tone of a binaural pair runs on a channel of its own and has to follow the first,
  // or the two ears would drift apart in loudness.
  for (FeedbackSide& side : f.sides) {
    if (f.currentChannel != side.binauralBaseChannel || !side.binauralOffsetChannel) continue;
    bool playing = false;
    side.binauralOffsetChannel->isPlaying(&playing);
    if (playing) ok = Ok(side.binauralOffsetChannel->setVolume(volume));
  }
  return ok;
}

bool CInstrument::SetFeedbackPan(int option) {
  AudioFeedback& f = m_feedback;
  if (!f.currentChannel) return false;
  // A binaural pair keeps its own left and right.
  for (const FeedbackSide& side : f.sides) {
    if (f.currentChannel != side.binauralBaseChannel && f.currentChannel != side.binauralOffsetChannel) continue;
    FMOD::Channel* partner =
        f.currentChannel == side.binauralBaseChannel ? side.binauralOffsetChannel : side.binauralBaseChannel;
    bool playing = false;
    if (partner) partner->isPlaying(&playing);
    // A base tone without a playing partner gets past this and is panned like any other sound.
    if (playing) return false;
  }
  return Ok(f.currentChannel->setPan(PanOf(option)));
}

void CInstrument::SetToneFrequency(int k, double x) {
  AudioFeedback& f = m_feedback;
  FeedbackSide& side = f.sides[k];
  if (!f.currentChannel || f.currentChannel != side.toneChannel || !side.toneDsp) return;
  const FeedbackSide& chooser = f.above ? f.sides[0] : f.sides[1];
  double frequency;
  if (chooser.scaleIndependent) {
    const double t = *m_threshold1Source;
    const double range = chooser.rangeFromThreshold;
    double p = 0.0;
    if (range != 0.0)
      p = f.above ? (std::clamp(x, t, t + range) - t) * 100.0 / range
                  : (t - std::clamp(x, t - range, t)) * 100.0 / range;
    // Entry 1 is the frequency at the threshold and entry 0 the one at the end of the range: 200
    // and 600 give 300 at 25 percent. The toneScaled pair below runs the other way, from entry 0
    // to entry 1.
    const double from = side.toneIndependent[1];
    const double to = side.toneIndependent[0];
    frequency = from + (to - from) / 100.0 * p;
  } else {
    // Without a mode the oscillator keeps the rate it has.
    if (side.mode == 0) return;
    ScaleInfo scale;
    GetScaleInfo(scale);
    Range range{scale.minimum[0], scale.maximum[0]};
    const double t1 = scale.thresholds[0][0];
    const double t2 = scale.thresholds[0][1];
    if (HasFixedThreshold() && HasSecondThreshold()) {
      if (f.side == 0) range = {std::min(t1, t2), std::max(t1, t2)};
    } else if (HasFixedThreshold()) {
      range = f.side == 0 ? Range{t1, scale.maximum[0]} : Range{scale.minimum[0], t1};
    }
    const double p = range.PercentOf(x, side.mode);
    frequency = side.toneScaled[0] + (side.toneScaled[1] - side.toneScaled[0]) / 100.0 * p;
  }
  side.toneDsp->setParameter(FMOD_DSP_OSCILLATOR_RATE, static_cast<float>(std::trunc(frequency)));
}

void CInstrument::PlayMidiValue(double x, bool sideChanged, const ScaleInfo& scale) {
  AudioFeedback& f = m_feedback;
  const FeedbackSide& side = f.sides[f.side];
  // In mode 0 lowestTone is itself the MIDI note, struck on a change of side or, without a fixed
  // threshold, on a new frame. In the other modes it counts octaves.
  if (side.mode == 0) {
    if (HasFixedThreshold() ? sideChanged : UsesFrameMapping() && static_cast<float>(x) != f.lastValue)
      PlayMidiNote(side.lowestTone, side.midiPatch);
    return;
  }
  const bool rising = side.mode == 1;
  // Here highestTone is a number of octaves, not a note. With lowestTone 5 and highestTone 2 the
  // base is 48, so a rising scale covers 48 to 72 and a falling one 24 to 48.
  const int base = (side.lowestTone - 1) * 12;
  const int low = rising ? base : base - side.highestTone * 12;
  const int high = rising ? base + side.highestTone * 12 : base;
  int step = 0;
  if (side.highestTone != 0) {
    // Seven degrees to the octave: two octaves over 0 to 100 make 14 steps of about 7.14, so the
    // value 60 is step 8, which is octave 1, degree 1.
    const double span = (scale.maximum[0] - scale.minimum[0]) / (side.highestTone * 7);
    step = static_cast<int>((x - scale.minimum[0]) / span);
  }
  // The cast drops the fraction, so a value less than one step under the minimum still counts as
  // step 0. Further down, the note stays at the end where the scale begins.
  if (step < 0) {
    const int bound = rising ? low : high;
    if (f.currentNote != bound) f.currentNote = bound;
    RetriggerHeldNote(side.midiPatch);
    return;
  }
  const int octave = step / 7;
  const int degree = step % 7;
  const bool minor = side.tonality >= kFirstMinorKey;
  const int root = GetScaleNoteNumber(side.tonality, rising ? side.lowestTone + octave : side.lowestTone - octave);
  const int* intervals = minor ? (rising ? kMinorRising : kMinorFalling) : (rising ? kMajorRising : kMajorFalling);
  const int note = root + intervals[degree];
  if (note >= low && note <= high) {
    // Back inside the scale the repeat is disarmed, so the next arrival at a bound strikes at
    // once. An unchanged note is not struck again but keeps sounding.
    f.retriggerArmed = false;
    f.retriggerTime = 0;
    if (sideChanged || note != f.currentNote) PlayMidiNote(note, side.midiPatch);
    return;
  }
  // Values beyond the scale maximum arrive here too, since step has no upper limit of its own.
  f.currentNote = note < low ? low : high;
  RetriggerHeldNote(side.midiPatch);
}

// A note held at a bound of the scale is struck again once a second.
void CInstrument::RetriggerHeldNote(int patch) {
  AudioFeedback& f = m_feedback;
  if (!f.retriggerArmed) {
    PlayMidiNote(f.currentNote, patch);
    f.retriggerArmed = true;
    f.retriggerTime = GetTickCount();
  }
  const DWORD now = GetTickCount();
  // The unsigned difference stays right when the tick count wraps round to 0.
  if (now - f.retriggerTime < kRetriggerPeriod) return;
  f.retriggerTime = now;
  PlayMidiNote(f.currentNote, patch);
}

void CInstrument::PlayMidiNote(int note, int patch) {
  AudioFeedback& f = m_feedback;
  ProgramFeedback& program = TheProgramFeedback();
  // The output is opened with the first note anyone plays, and the count then starts from 0.
  if (program.heldNotes == -1) {
    OpenMidiOut();
    program.heldNotes = 0;
  }
  if (note < 0 || note >= kMidiNotes) return;
  // The note that sounds is switched off, also when the current note was
  // moved to a bound of the scale before this strike.
  if (f.soundingNote >= 0)
    MidiSwitchNote(m_midiChannel, f.soundingNote, note, patch);
  else
    MidiNoteOn(m_midiChannel, note, 127, patch);
  f.soundingNote = note;
  f.currentNote = note;
  // An instrument is counted once, however many notes it strikes before ReleaseHeldNote.
  if (!f.noteHeld) {
    f.noteHeld = true;
    ++program.heldNotes;
  }
}

bool CInstrument::IsOscillatorChannel(FMOD::Channel* channel) const {
  // Unused oscillator fields are null, so a null channel would otherwise match them.
  if (!channel) return false;
  for (const FeedbackSide& side : m_feedback.sides)
    if (channel == side.binauralBaseChannel || channel == side.binauralOffsetChannel || channel == side.toneChannel)
      return true;
  return false;
}

// Only the channels go; the oscillator units are kept, so the next start can play them again.
void CInstrument::ForgetOscillatorChannels() {
  for (FeedbackSide& side : m_feedback.sides) {
    for (FMOD::Channel* channel : {side.binauralBaseChannel, side.binauralOffsetChannel, side.toneChannel})
      if (channel) channel->stop();
    side.binauralBaseChannel = side.binauralOffsetChannel = side.toneChannel = nullptr;
  }
}

bool CInstrument::StartFeedbackSound() {
  AudioFeedback& f = m_feedback;
  FeedbackSide& side = f.sides[f.side];
  FMOD::System* system = TheProgramFeedback().system;
  // The channel callback clears this after a sequence that plays once; until a reset, further
  // values cannot start the side.
  if (!side.sequenceEnabled) return false;
  const bool resuming = f.state == kSoundPaused && f.currentChannel;
  if (side.kind == kBinauralTone) {
    if (!resuming) {
      if (!system || !side.binauralBaseDsp) return false;
      // Started paused, so the pan is in place before anything is heard.
      if (!Ok(system->playDSP(FMOD_CHANNEL_FREE, side.binauralBaseDsp, true, &side.binauralBaseChannel))) return false;
      side.binauralBaseChannel->setPan(side.speaker == 1 ? 1.0f : -1.0f);
      // Speaker 2 means both ears: the base tone on the left and the offset tone on the right.
      if (side.speaker == 2 && side.binauralOffsetDsp &&
          Ok(system->playDSP(FMOD_CHANNEL_FREE, side.binauralOffsetDsp, true, &side.binauralOffsetChannel))) {
        side.binauralOffsetChannel->setPan(1.0f);
        side.binauralOffsetChannel->setPaused(false);
      }
    } else if (side.speaker == 2 && side.binauralOffsetChannel) {
      side.binauralOffsetChannel->setPaused(false);
    }
    f.currentChannel = side.binauralBaseChannel;
    f.currentChannel->setPaused(false);
    f.state = kSoundPlaying;
    return true;
  }
  if (side.kind == kToneRange) {
    if (!resuming) {
      if (!system || !side.toneDsp) return false;
      if (!Ok(system->playDSP(FMOD_CHANNEL_FREE, side.toneDsp, true, &side.toneChannel))) return false;
      side.toneChannel->setPan(PanOf(side.speaker == 2 ? 3 : side.speaker));
    }
    f.currentChannel = side.toneChannel;
    f.currentChannel->setPaused(false);
    f.state = kSoundPlaying;
    return true;
  }
  if (!f.currentStream) return false;
  // Muted while it is resumed or replaced; full volume returns at the end, and ProcessFeedback
  // then sets the one that fits the value.
  if (f.currentChannel) f.currentChannel->setVolume(0.0f);
  if (resuming) {
    if (!Ok(f.currentChannel->setPaused(false))) return false;
  } else {
    if (!system || !Ok(system->playSound(FMOD_CHANNEL_FREE, f.currentStream, true, &f.currentChannel))) return false;
    f.currentChannel->setVolume(0.0f);
    if (f.currentStream == f.cdStream) {
      f.cdChannel = f.currentChannel;
      bool playing = false;
      f.cdChannel->isPlaying(&playing);
      ProgramFeedback& program = TheProgramFeedback();
      // The CD goes on from the position StopFeedbackSound stored, which all instruments share; if
      // FMOD refuses that position, it begins at 0.
      if (playing && !Ok(f.cdChannel->setPosition(program.cdPosition, FMOD_TIMEUNIT_SENTENCE_SUBSOUND))) {
        program.cdPosition = 0;
        f.cdChannel->setPosition(0, FMOD_TIMEUNIT_SENTENCE_SUBSOUND);
      }
    } else {
      // The slot remembers its channel, which lets a later change of side resume this file.
      for (FeedbackSlot& slot : f.slots)
        if (slot.stream == f.currentStream) slot.channel = f.currentChannel;
    }
    // The callback is static and finds its instrument only through this pointer, so both are
    // cleared before a channel is given up.
    f.currentChannel->setUserData(this);
    f.currentChannel->setCallback(&CInstrument::FeedbackChannelCallback);
    if (!Ok(f.currentChannel->setPaused(false))) return false;
  }
  f.currentChannel->setVolume(1.0f);
  f.state = kSoundPlaying;
  return true;
}

bool CInstrument::PauseFeedbackSound() {
  AudioFeedback& f = m_feedback;
  if (f.state != kSoundPlaying) return true;
  if (!f.currentChannel) return false;
  if (IsOscillatorChannel(f.currentChannel)) {
    // Oscillators stop rather than pause; they are made again on resume.
    ForgetOscillatorChannels();
    f.currentChannel = nullptr;
  } else if (!Ok(f.currentChannel->setPaused(true))) {
    return false;
  }
  // For an oscillator this leaves the paused state without a channel, which StartFeedbackSound
  // takes as a fresh start.
  f.state = kSoundPaused;
  return true;
}

bool CInstrument::StopFeedbackSound() {
  AudioFeedback& f = m_feedback;
  if (!f.currentChannel || f.state == kSoundStopped) return true;
  if (f.currentChannel == f.cdChannel) {
    bool playing = false;
    f.cdChannel->isPlaying(&playing);
    if (playing) f.cdChannel->getPosition(&TheProgramFeedback().cdPosition, FMOD_TIMEUNIT_SENTENCE_SUBSOUND);
  }
  // Has to be asked before ForgetOscillatorChannels clears the fields it compares with.
  const bool oscillator = IsOscillatorChannel(f.currentChannel);
  // A channel whose sound has ended is stopped already.
  bool playing = false;
  f.currentChannel->isPlaying(&playing);
  // Detached ahead of the stop, so that this ending is not taken for a file that has played out.
  f.currentChannel->setUserData(nullptr);
  f.currentChannel->setCallback(nullptr);
  const bool stopped = oscillator || !playing || Ok(f.currentChannel->stop());
  ForgetOscillatorChannels();
  if (f.currentChannel == f.cdChannel) f.cdChannel = nullptr;
  for (FeedbackSlot& slot : f.slots)
    if (slot.channel == f.currentChannel) slot.channel = nullptr;
  f.currentChannel = nullptr;
  if (!stopped) return false;
  f.state = kSoundStopped;
  return true;
}

FMOD_RESULT CInstrument::FeedbackChannelCallback(FMOD_CHANNEL* channel, FMOD_CHANNEL_CALLBACKTYPE type, void*, void*) {
  if (type != FMOD_CHANNEL_CALLBACKTYPE_END) return FMOD_OK;
  void* data = nullptr;
  channel->getUserData(&data);
  auto* self = static_cast<CInstrument*>(data);
  // A detached channel carries no instrument, and a stopped instrument does not move on to another
  // file.
  if (!self || !self->m_running) return FMOD_OK;
  AudioFeedback& f = self->m_feedback;
  const int k = f.side;
  FeedbackSide& side = f.sides[k];
  if (side.kind == kAudioCd) {
    self->StopFeedbackSound();
    if (side.loop) self->StartDelayTimer(side.loopInterval);
    return FMOD_OK;
  }
  if (side.fileCount == 0 && !f.sides[0].alarm && !f.sides[1].alarm) {
    self->PauseFeedbackSound();
    return FMOD_OK;
  }
  self->StopFeedbackSound();
  // Lets the below side of a target counter have its turn in UpdateFeedback.
  self->m_aboveSequenceFinished = true;
  const int offset = k ? kBelowOffset : 0;
  // With three files the index goes 0, 1, 2; after that a loop waits its interval and begins again
  // at 0.
  if (side.fileIndex + 1 < side.fileCount) {
    ++side.fileIndex;
    f.currentStream = side.sequenceEnabled ? f.slots[side.fileIndex + offset].stream : nullptr;
    self->StartFeedbackSound();
    f.started = true;
  } else if (side.loop) {
    side.fileIndex = 0;
    self->StartDelayTimer(side.loopInterval);
  } else if (!side.alarm) {
    // The sequence has played once; it stays silent until a reset.
    side.sequenceEnabled = false;
  }
  // With started set, further values on the same side do not set off an alarm that has ended; a
  // new crossing does.
  if ((k == 0 && f.above && f.sides[0].alarm) || (k == 1 && !f.above && f.sides[1].alarm)) {
    side.fileIndex = 0;
    f.started = true;
  }
  return FMOD_OK;
}

void CInstrument::StartDelayTimer(double seconds) {
  if (!m_hWnd) return;
  m_feedback.delayTimer = SetTimer(kDelayTimerId, static_cast<UINT>(seconds * 1000.0));
}

void CInstrument::KillDelayTimer() {
  if (m_feedback.delayTimer == 0) return;
  if (m_hWnd) KillTimer(m_feedback.delayTimer);
  m_feedback.delayTimer = 0;
}

void CInstrument::OnFeedbackDelayTimer(UINT_PTR id) {
  AudioFeedback& f = m_feedback;
  if (id != kDelayTimerId) return;
  FeedbackSide& side = f.sides[f.side];
  // A sequence repeats from its first file, so the old channel is given up and the first slot of
  // the side chosen.
  if (side.kind != kAudioCd && side.fileCount >= 2) {
    StopFeedbackSound();
    f.currentStream = f.slots[f.side ? kBelowOffset : 0].stream;
  }
  // Cleared so that the update below starts the sound again, provided the current value still
  // calls for it.
  f.started = false;
  try {
    UpdateFeedback(m_currentValue);
  } catch (...) {
    // A failing sound only loses this repetition.
  }
  // A Windows timer keeps firing until it is killed, and this one is meant for a single
  // repetition.
  KillDelayTimer();
}

void CInstrument::StopFeedback() {
  AudioFeedback& f = m_feedback;
  const bool playing = f.started && f.state == kSoundPlaying;
  const bool targetCounter = GetInstrumentType() == kTargetCounterType;
  // With playToEnd a target counter's running sound is left to finish, and nothing below is done.
  if (targetCounter && f.playToEnd && playing) return;
  if (playing) {
    if (targetCounter) {
      StopFeedbackSound();
      f.state = kSoundStopped;
    } else {
      PauseFeedbackSound();
    }
  }
  ReleaseHeldNote();
  f.previousSide = f.side;
}

void CInstrument::ResetFeedback() {
  AudioFeedback& f = m_feedback;
  f.retriggerArmed = false;
  f.retriggerTime = 0;
  KillDelayTimer();
  if (f.currentChannel) {
    StopFeedbackSound();
    f.currentStream = nullptr;
    f.currentChannel = nullptr;
    for (FeedbackSlot& slot : f.slots) {
      if (slot.channel) {
        slot.channel->setUserData(nullptr);
        slot.channel->setCallback(nullptr);
      }
      slot.channel = nullptr;
    }
  }
  // A running instrument keeps its place in the sequence.
  if (!m_running)
    for (FeedbackSide& side : f.sides) side.fileIndex = 0;
  f.state = kSoundStopped;
  f.started = false;
  ReleaseHeldNote();
  for (FeedbackSide& side : f.sides) side.sequenceEnabled = true;
}

void CInstrument::ResetFeedbackDecision() {
  AudioFeedback& f = m_feedback;
  f.above = false;
  f.side = 0;
  f.previousSide = 0;
  f.firstDecisionPending = true;
  f.lastValue = 0.0f;
  // The next decision starts its side's sound afresh; the sound objects and
  // their state stay as they are, so whatever plays now can still be stopped.
  f.started = false;
  for (FeedbackSide& side : f.sides) {
    side.fileIndex = 0;
    side.sequenceEnabled = true;
  }
  // Otherwise the below side of a target counter would wait for a reward that is not playing.
  m_aboveSequenceFinished = true;
}

void CInstrument::ForgetMidiNote() {
  AudioFeedback& f = m_feedback;
  f.retriggerArmed = false;
  f.retriggerTime = 0;
  f.currentNote = 0;
  f.soundingNote = -1;
  f.noteHeld = false;
  // No note off is sent here. The count is shared, so the output is marked closed for all
  // instruments and the next note opens it again.
  TheProgramFeedback().heldNotes = -1;
}

void CInstrument::LoadFeedbackSounds() {
  AudioFeedback& f = m_feedback;
  FMOD::System* system = TheProgramFeedback().system;
  for (FeedbackSide& side : f.sides) side.sequenceEnabled = true;
  if (!system) return;
  for (int i = 0; i < AudioFeedback::kSlots; ++i) {
    FeedbackSlot& slot = f.slots[i];
    if (slot.fileName.IsEmpty()) continue;
    // The folder follows the kind of the side that owns the slot.
    const CString path = g_strDataRoot + GetSoundFolder(f.sides[i < kBelowOffset ? 0 : 1].kind) + slot.fileName;
    if (slot.stream) slot.stream->release();
    slot.stream = nullptr;
    slot.channel = nullptr;
    // FMOD_UNICODE makes FMOD read the pointer as 16-bit text, hence the cast.
    if (Ok(system->createStream(reinterpret_cast<const char*>(path.GetString()), FMOD_SOFTWARE | FMOD_UNICODE,
                                nullptr, &slot.stream)))
      slot.stream->setMode(FMOD_LOOP_OFF);
  }
  auto oscillator = [system](FMOD::DSP*& dsp, double rate, int wave) {
    // An existing oscillator is reused and only gets its wave and rate anew, so loading again does
    // not pile up units.
    if (!dsp && !Ok(system->createDSPByType(FMOD_DSP_TYPE_OSCILLATOR, &dsp))) {
      dsp = nullptr;
      return;
    }
    dsp->setParameter(FMOD_DSP_OSCILLATOR_TYPE, static_cast<float>(wave));
    dsp->setParameter(FMOD_DSP_OSCILLATOR_RATE, static_cast<float>(rate));
  };
  for (FeedbackSide& side : f.sides) {
    side.binauralBaseChannel = side.binauralOffsetChannel = nullptr;
    if (side.kind == kBinauralTone) {
      oscillator(side.binauralBaseDsp, side.binauralBase, 0);
      // The two tones differ by the offset: base 200 and offset 10 give 200 and 210.
      oscillator(side.binauralOffsetDsp, side.binauralBase + side.binauralOffset, 0);
    }
    side.toneChannel = nullptr;
    if (side.kind == kToneRange) oscillator(side.toneDsp, side.toneScaled[0], side.waveform);
  }
}

bool CInstrument::OpenAudioCdStream() {
  AudioFeedback& f = m_feedback;
  ProgramFeedback& program = TheProgramFeedback();
  if (!program.system) return false;
  if (f.cdStream) f.cdStream->release();
  f.cdStream = nullptr;
  unsigned previous = 0;
  FMOD_TIMEUNIT unit = FMOD_TIMEUNIT_RAWBYTES;
  program.system->getStreamBufferSize(&previous, &unit);
  program.system->setStreamBufferSize(kCdStreamBuffer, FMOD_TIMEUNIT_RAWBYTES);
  if (!Ok(program.system->createStream(reinterpret_cast<const char*>(program.audioCdDrive.GetString()),
                                       FMOD_SOFTWARE | FMOD_UNICODE, nullptr, &f.cdStream))) {
    f.cdStream = nullptr;
    return false;
  }
  f.cdStream->setMode(FMOD_LOOP_OFF);
  // The buffer size is a setting of the whole FMOD system, so files opened later get the earlier
  // size back.
  program.system->setStreamBufferSize(previous, unit);
  program.cdStreamOpened = true;
  AudioCdInUse = true;
  return true;
}

bool CInstrument::EditSoundFeedback(int thresholdInput, int dualThreshold, std::uint8_t targetCounter,
                                    std::uint8_t timeAboveCounter, int booleanInput) {
  CSoundSelect dialog(this, this);
  dialog.BooleanInput = booleanInput;
  dialog.ThresholdInput = thresholdInput;
  dialog.DualThreshold = dualThreshold;
  dialog.TargetCounter = targetCounter;
  dialog.TimeAboveCounter = timeAboveCounter;
  dialog.SoundPresent = m_audioFeedback ? 1 : 0;
  if (dialog.DoModal() != IDOK) return false;
  // Reached only after OK: the sound flag is taken over, the screen marked as changed and the
  // feedback loaded again.
  m_audioFeedback = dialog.SoundPresent;
  m_screen->m_componentsChanged = true;
  m_screen->LoadInstrumentFeedback(this);
  return true;
}

void CInstrument::ReleaseFeedbackSounds() {
  AudioFeedback& f = m_feedback;
  // Callbacks are detached before the streams go, because their user data points at this
  // instrument.
  if (f.currentChannel) {
    f.currentChannel->setUserData(nullptr);
    f.currentChannel->setCallback(nullptr);
  }
  for (FeedbackSlot& slot : f.slots) {
    if (slot.channel) {
      slot.channel->setUserData(nullptr);
      slot.channel->setCallback(nullptr);
    }
    if (slot.stream) slot.stream->release();
    slot.stream = nullptr;
    slot.channel = nullptr;
  }
  if (f.cdStream) f.cdStream->release();
  f.cdStream = nullptr;
  for (FeedbackSide& side : f.sides)
    for (FMOD::DSP** dsp : {&side.binauralBaseDsp, &side.binauralOffsetDsp, &side.toneDsp})
      if (*dsp) (*dsp)->release(), *dsp = nullptr;
  f.currentChannel = nullptr;
  f.currentStream = nullptr;
  // The MIDI note does not belong to FMOD and needs its own release.
  ReleaseHeldNote();
}
