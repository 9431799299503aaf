// The screen's [Sound] rows: each maps onto its instrument's audio
// feedback settings, and instruments with live MIDI feedback get their MIDI
// channels; and the stops and resets of every instrument's feedback at once.
#include <set>
#include <vector>

#include "db/CADODatabase.h"
#include "db/ScreenRecords.h"
#include "dialogs/MidiOutput.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentNumbers.h"

namespace {

// Channel numbers count from 0 here, so 9 is the tenth MIDI channel, which General MIDI keeps for
// percussion; a patch chosen there would not sound as a melodic instrument.
constexpr int kDrumChannel = 9;  // never given to an instrument

// Hands out the counter's value and moves it on, stepping over the drum channel. A counter at 8
// returns 8 and becomes 9; the next call turns 9 into 10, returns 10 and leaves 11.
int NextMidiChannel(int& counter) {
  if (counter == kDrumChannel) counter = kDrumChannel + 1;
  return counter++;
}

// The [Sound] rows that belong to no instrument of the screen file any
// more. An instrument left out of this load (its channel is not in this
// session's set) is still in [ControlInfo] and keeps its sound settings;
// when [ControlInfo] cannot be read no row counts as left behind.
class RemovedInstrumentRows {
 public:
  explicit RemovedInstrumentRows(CADODatabase& database) {
    CRecControlInfo rows(&database);
    try {
      if (!rows.OpenTable(CADORecordset::openTable, true)) return;
      for (; !rows.IsEOF(); rows.MoveNext()) m_stored.insert(rows.ControlID);
      // Set only after the whole table has been walked. If an exception cuts the walk short, the
      // ids not yet reached would look removed, so the partly filled set must not be used.
      m_read = true;
    } catch (CADOException* e) {
      e->Delete();
    }
  }
  bool Includes(int controlId) const { return m_read && m_stored.count(controlId) == 0; }

 private:
  std::set<int> m_stored;
  bool m_read = false;
};

}  // namespace

// Walks [Sound] once and hands each row to ApplyFeedbackRecord if its instrument is on the screen.
// The table is opened for writing because rows of removed instruments are deleted on the way.
// Returns false only when the table cannot be opened.
bool CScreen::LoadFeedbackRecords() {
  CRecFeedback sound(m_screenDatabase.get());
  if (!CADORecordset::OpenTableChecked(&sound, false)) return false;
  // Built before the walk, so [ControlInfo] is read once and not again for each sound row.
  const RemovedInstrumentRows removed(*m_screenDatabase);
  // One counter serves the whole walk, so instruments with live MIDI get different channels in row
  // order.
  int midiChannel = 0;
  for (; !sound.IsEOF(); sound.MoveNext()) {
    CInstrument* instrument = FindInstrument(-1, sound.ControlID, true);
    if (instrument) {
      ApplyFeedbackRecord(sound, instrument, &midiChannel);
    } else if (removed.Includes(sound.ControlID)) {
      sound.Delete();
    }
  }
  sound.Close();
  return true;
}

// Copies a [Sound] row into the instrument's feedback settings: first the fields common to the
// kinds, then those of the kinds chosen for the two sides. With a counter in midiChannel a live
// MIDI row takes the next channel; with null the instrument keeps the channel it has, which is how
// LoadInstrumentFeedback calls it after AssignMidiChannels.
void CScreen::ApplyFeedbackRecord(const CRecFeedback& row, CInstrument* instrument, int* midiChannel) {
  AudioFeedback& f = instrument->m_feedback;
  const int a = row.AudioAbove;
  const int b = row.AudioBelow;
  // Such a row is passed over whole: no setting has changed yet, no MIDI channel is taken from the
  // counter and LoadFeedbackSounds is not reached.
  if (row.VolumeMode == 1 && a == kLiveMidi) return;
  // For a target counter with a positive mode above, the two sides trade places. With AudioAbove
  // 2, AudioBelow 0 and FeedbackModeAbove 1, sides[0] gets kind 0 and sides[1] gets kind 2.
  const bool swapped = row.FeedbackModeAbove > 0 && instrument->GetInstrumentType() == kTargetCounterType;
  FeedbackSide& above = f.sides[0];
  FeedbackSide& below = f.sides[1];
  if (!swapped) {
    above.kind = a;
    below.kind = b;
    above.mode = row.FeedbackModeAbove;
    below.mode = row.FeedbackModeBelow;
    // Only the value 1 switches an alarm on; any other number in the column counts as off. The
    // volume mode below is read the same way.
    above.alarm = row.AlarmModeAbove == 1;
    below.alarm = row.AlarmModeBelow == 1;
    f.volumeMode = row.VolumeMode == 1;
    f.volumeAbove = row.VolumeAbove;
    f.volumeBelow = row.VolumeBelow;
    above.speaker = row.SpeakerOptionAbove;
    below.speaker = row.SpeakerOptionBelow;
    above.rangeFromThreshold = row.RangeFromThreshAbove;
    below.rangeFromThreshold = row.RangeFromThreshBelow;
    above.volumeAtThreshold = row.VolumeAtThreshAbove;
    below.volumeAtThreshold = row.VolumeAtThreshBelow;
    above.volumeAtRange = row.VolumeAtRangeAbove;
    below.volumeAtRange = row.VolumeAtRangeBelow;
    above.scaleIndependent = row.ScaleIndependentAbove;
    below.scaleIndependent = row.ScaleIndependentBelow;
  } else {
    above.kind = b;
    below.kind = a;
    above.mode = row.FeedbackModeBelow;
    below.mode = row.FeedbackModeAbove;
    above.alarm = row.AlarmModeBelow == 1;
    below.alarm = row.AlarmModeAbove == 1;
  }
  f.playToEnd = row.PlayToEOF;
  f.playDuration = row.PlayDuration;

  if (a == kAudioCd || b == kAudioCd) {
    // Opened once for the instrument, even when both sides ask for the CD. If it does not open,
    // apply turns the side it is given to no feedback, with mode 0 and no alarm, instead of
    // leaving a kind that has no stream.
    const bool opened = instrument->OpenAudioCdStream();
    auto apply = [opened](FeedbackSide& side, BOOL loop, double interval) {
      if (opened) {
        side.loop = loop;
        side.loopInterval = interval;
      } else {
        side.kind = kNoFeedback;
        side.mode = 0;
        side.alarm = false;
      }
    };
    if (a == kAudioCd) apply(above, row.LoopAbove, row.LoopIntervalAbove);
    if (b == kAudioCd) apply(below, row.LoopBelow, row.LoopIntervalBelow);
  }
  if (a == kLiveMidi || b == kLiveMidi) {
    // The channel belongs to the instrument, not to a side, so a row with live MIDI both above and
    // below takes a single number.
    if (midiChannel) instrument->SetMidiChannel(static_cast<std::uint8_t>(NextMidiChannel(*midiChannel)));
    auto midi = [](FeedbackSide& side, int patch, int lowest, int highest, int tonality) {
      side.midiPatch = static_cast<std::uint8_t>(patch);
      side.lowestTone = static_cast<std::uint8_t>(lowest);
      side.highestTone = static_cast<std::uint8_t>(highest);
      side.tonality = static_cast<std::int16_t>(tonality);
    };
    // The kinds were stored crosswise when swapped, so the MIDI values must follow them: the side
    // that received AudioAbove's kind also gets PatchAbove and its tone limits. Without this the
    // patch would land on the side of the other kind.
    FeedbackSide& aboveSlot = swapped ? below : above;
    FeedbackSide& belowSlot = swapped ? above : below;
    if (a == kLiveMidi)
      midi(aboveSlot, row.PatchAbove, row.LowestToneAbove, row.HighestToneAbove, row.TonalityIndexAbove);
    if (b == kLiveMidi)
      midi(belowSlot, row.PatchBelow, row.LowestToneBelow, row.HighestToneBelow, row.TonalityIndexBelow);
  }
  // Fills five neighbouring slots, 0 to 4 for above and 5 to 9 for below. A blank name still takes
  // its slot but is not counted: a first and a third name with a blank between them fill slots 0
  // and 2 and give a fileCount of 2.
  auto files = [&f](int first, FeedbackSide& side, std::initializer_list<const CString*> names, BOOL dependency,
                    BOOL loop, double interval) {
    int slot = first;
    side.fileCount = 0;
    for (const CString* name : names) {
      f.slots[slot++].fileName = *name;
      if (!name->IsEmpty()) ++side.fileCount;
    }
    side.dependency = dependency;
    side.loop = loop;
    side.loopInterval = interval;
  };
  // The range test relies on the file kinds having neighbouring numbers; another kind numbered
  // between kMidiFiles and kWaveFiles would be treated as files too.
  if (a >= kMidiFiles && a <= kWaveFiles)
    files(0, above,
          {&row.FileNameAbove1, &row.FileNameAbove2, &row.FileNameAbove3, &row.FileNameAbove4, &row.FileNameAbove5},
          row.DependencyAbove, row.LoopAbove, row.LoopIntervalAbove);
  if (b >= kMidiFiles && b <= kWaveFiles)
    files(5, below,
          {&row.FileNameBelow1, &row.FileNameBelow2, &row.FileNameBelow3, &row.FileNameBelow4, &row.FileNameBelow5},
          row.DependencyBelow, row.LoopBelow, row.LoopIntervalBelow);
  if (a == kBinauralTone) {
    above.speaker = row.SpeakerOptionAbove;
    above.binauralBase = row.BaseFrequencyAbove;
    above.binauralOffset = row.OffsetFrequencyAbove;
    // The row's loop columns are not used for a generated tone: it repeats with no interval.
    above.loop = 1;
    above.loopInterval = 0.0;
  }
  if (b == kBinauralTone) {
    below.binauralOffset = row.OffsetFrequencyBelow;
    below.binauralBase = row.BaseFrequencyBelow;
    below.speaker = row.SpeakerOptionBelow;
    below.loop = 1;
    below.loopInterval = 0.0;
  }
  // A scale-independent tone and a scaled one keep their base and offset in separate pairs, and
  // only the chosen pair is written. With independent set, base 200 and offset 50, toneIndependent
  // becomes 200 and 50 while toneScaled stays as it was. The patch column carries the waveform for
  // this kind.
  auto toneRange = [](FeedbackSide& side, BOOL independent, double range, double base, double offset, int patch) {
    if (independent) {
      side.rangeFromThreshold = range;
      side.toneIndependent[0] = base;
      side.toneIndependent[1] = offset;
    } else {
      side.toneScaled[0] = base;
      side.toneScaled[1] = offset;
    }
    side.waveform = static_cast<std::uint8_t>(patch);
    side.loop = 1;
    side.loopInterval = 0.0;
  };
  if (a == kToneRange)
    toneRange(above, row.ScaleIndependentAbove, row.RangeFromThreshAbove, row.BaseFrequencyAbove,
              row.OffsetFrequencyAbove, row.PatchAbove);
  if (b == kToneRange)
    toneRange(below, row.ScaleIndependentBelow, row.RangeFromThreshBelow, row.BaseFrequencyBelow,
              row.OffsetFrequencyBelow, row.PatchBelow);
  // Comes last because the kinds, file names and loop settings must be in place before the sounds
  // are loaded from them.
  instrument->LoadFeedbackSounds();
}

// Numbers the live MIDI instruments afresh from 0 in the order of the query's rows, with the same
// skip as at load. With ten such instruments the ninth gets 8 and the tenth gets 10.
void CScreen::AssignMidiChannels() {
  CRecFeedback sound(m_screenDatabase.get());
  try {
    if (!sound.Open(CADORecordset::openQuery, u"SELECT * FROM Sound WHERE AudioAbove = 4 OR AudioBelow = 4", false))
      return;
    const RemovedInstrumentRows removed(*m_screenDatabase);
    int channel = 0;
    for (; !sound.IsEOF(); sound.MoveNext()) {
      CInstrument* instrument = FindInstrument(-1, sound.ControlID, true);
      if (instrument)
        instrument->SetMidiChannel(static_cast<std::uint8_t>(NextMidiChannel(channel)));
      else if (removed.Includes(sound.ControlID))
        sound.Delete();
    }
  } catch (CADOException* e) {
    // A database failure ends the numbering quietly; instruments already reached keep their new
    // channel and the others their old one.
    e->Delete();
  }
}

// Counts rows, not sides: a row with live MIDI both above and below adds one. Returns -1 when
// [Sound] cannot be opened. found may be null and is only ever set to true, so the caller must
// clear it first.
int CScreen::CountMidiFeedbackRows(bool* found, int controlId) {
  CRecFeedback sound(m_screenDatabase.get());
  if (!CADORecordset::OpenTableChecked(&sound, true)) return -1;
  int count = 0;
  for (; !sound.IsEOF(); sound.MoveNext()) {
    if (sound.AudioAbove != kLiveMidi && sound.AudioBelow != kLiveMidi) continue;
    ++count;
    if (found && sound.ControlID == controlId) *found = true;
  }
  return count;
}

// Brings one instrument's feedback back to defaults and then reads its [Sound] row again. If there
// is no row, or reading it fails before it is applied, the defaults stand.
void CScreen::LoadInstrumentFeedback(CInstrument* instrument) {
  AudioFeedback& f = instrument->m_feedback;
  f.volumeMode = false;
  f.volumeAbove = 0;
  f.volumeBelow = 100;
  f.playToEnd = 0;
  f.playDuration = 1.0f;
  for (FeedbackSide& side : f.sides) {
    FeedbackSide fresh;
    fresh.speaker = 2;
    // The DSP handles are carried over into the fresh side; assigning it without them would lose
    // the handles with nothing released.
    fresh.binauralBaseDsp = side.binauralBaseDsp;
    fresh.binauralOffsetDsp = side.binauralOffsetDsp;
    fresh.toneDsp = side.toneDsp;
    side = fresh;
  }
  instrument->StopFeedback();
  RebuildFeedbackStreamMenu();
  instrument->ResetFeedback();
  for (FeedbackSlot& slot : f.slots) {
    slot.fileName.Empty();
    // The stream is released before its pointer is cleared, and the channel pointer goes with it
    // because an FMOD channel does not outlive the sound it plays.
    if (slot.stream) slot.stream->release();
    slot.stream = nullptr;
    slot.channel = nullptr;
  }
  // Must run before the count, since it may delete rows of removed instruments, and before the row
  // is applied, since that call passes no counter and relies on the channel given here.
  AssignMidiChannels();
  const int count = CountMidiFeedbackRows(nullptr, 0);
  // The stored channel count is written only when it differs, so reloading an instrument does not
  // change [ScreenInfo] needlessly.
  if (CADORecordset::OpenTableChecked(m_screenInfo.get(), false) && !m_screenInfo->IsEOF() &&
      m_screenInfo->MIDIToneChannels != static_cast<BYTE>(count)) {
    m_screenInfo->MIDIToneChannels = static_cast<BYTE>(count);
    m_screenInfo->Update();
  }
  m_screenInfo->Close();
  CRecFeedback sound(m_screenDatabase.get());
  CString query;
  query.Format(u"SELECT * FROM Sound WHERE ControlID = %d", instrument->m_controlId);
  try {
    if (sound.Open(CADORecordset::openQuery, query, true) && !sound.IsEOF())
      ApplyFeedbackRecord(sound, instrument, nullptr);
  } catch (CADOException* e) {
    e->Delete();
  }
}

// Closing the MIDI output silences every note it sounded (the device is
// reset); the program's note count then says closed again, so that the next
// note opens the output anew instead of going to a closed one.
void CScreen::StopAllFeedback() {
  CloseMidiOut();
  // The loop walks a copy of the list, so a change to m_instruments during a stop cannot
  // invalidate the iteration.
  for (CInstrument* instrument : std::vector<CInstrument*>(m_instruments)) {
    instrument->StopFeedback();
    TheReviewState().feedbackOwner = -1;
  }
  TheProgramFeedback().heldNotes = -1;
  // A stop while paused must not leave the mixer paused: nothing but a
  // resume would unpause it, and every later feedback of the window would
  // stay silent.
  FMOD::System* system = TheProgramFeedback().system;
  FMOD::ChannelGroup* master = nullptr;
  if (system && system->getMasterChannelGroup(&master) == FMOD_OK && master) master->setPaused(false);
}

// Closes the MIDI output as StopAllFeedback does, but resets each instrument instead of stopping
// it, and leaves the feedback owner and the mixer's pause state alone.
void CScreen::ResetAllFeedbackStates() {
  CloseMidiOut();
  for (CInstrument* instrument : std::vector<CInstrument*>(m_instruments)) instrument->ResetFeedback();
  TheProgramFeedback().heldNotes = -1;
}
