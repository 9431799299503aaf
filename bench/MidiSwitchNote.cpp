// Live MIDI feedback moves the sounding note once per delivery: a second
// of it at 32 deliveries a second, through the program's MIDI output
// (MidiSwitchNote, which keeps the sounding notes and the channel's
// program) against the same note off and note on as bare midiOutShortMsg
// calls. The synthesiser renders to memory, drained untimed between the
// sides, so only the cost of handing the notes over is measured.
// The floor sends the notes alone: the output sends its program change
// once, at the first note it ever plays, and none after.
#include <benchmark/benchmark.h>

#include <vector>

#include "SideBySide.h"
#include "dialogs/MidiOutput.h"
#include "sound/MidiOut.h"

namespace {

constexpr int kDeliveriesPerSecond = 32;
constexpr int kChannel = 1;
constexpr int kProgram = 0;

// The note a delivery asks for: a value walking up and down two octaves.
int NoteAt(int delivery) {
  const int step = delivery % 48;
  return 48 + (step < 24 ? step : 48 - step);
}

DWORD Short(int status, int first, int second) {
  return static_cast<DWORD>(status | (first << 8) | (second << 16));
}

void Drain() {
  std::vector<float> mix(2 * 4800);
  sound::MixMidiOutput(mix.data(), 4800);
}

void BM_MidiSwitchNoteAtFeedbackRate(benchmark::State& state) {
  sound::SetMidiOutputToMemory(true);
  HMIDIOUT bare = nullptr;
  if (!OpenMidiOut() || midiOutOpen(&bare, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) {
    state.SkipWithError("no MIDI synthesiser");
    return;
  }
  side_by_side::Compare(
      state, Drain,
      [] {
        int sounding = -1;
        for (int delivery = 0; delivery < kDeliveriesPerSecond; ++delivery) {
          const int note = NoteAt(delivery);
          MidiSwitchNote(kChannel, sounding, note, kProgram);
          sounding = note;
        }
        MidiNoteOff(kChannel, sounding);
      },
      [bare] {
        int sounding = -1;
        for (int delivery = 0; delivery < kDeliveriesPerSecond; ++delivery) {
          const int note = NoteAt(delivery);
          if (sounding >= 0) midiOutShortMsg(bare, Short(0x80 | kChannel, sounding, 0));
          midiOutShortMsg(bare, Short(0x90 | kChannel, note, 127));
          sounding = note;
        }
        midiOutShortMsg(bare, Short(0x80 | kChannel, sounding, 0));
      });
  midiOutClose(bare);
  CloseMidiOut();
}
BENCHMARK(BM_MidiSwitchNoteAtFeedbackRate)->Unit(benchmark::kMicrosecond);

}  // namespace
