#include "dialogs/MidiOutput.h"

#include <array>

#include "sound/MidiOut.h"

namespace {

constexpr int kChannels = 16;
constexpr int kNotes = 128;
constexpr int kUnknownProgram = 255;

// Until the first close every channel is taken to play program 0, the
// synthesiser's own start, so a note of program 0 goes out without a
// program change; a close forgets the programs, and each channel's next
// note sends its program whatever it is.
struct MidiState {
  HMIDIOUT handle = nullptr;
  std::array<std::array<bool, kNotes>, kChannels> noteOn{};
  std::array<int, kChannels> program{};
  int lastProgram = 0;
};

MidiState& State() {
  static MidiState state;
  return state;
}

// Out-of-range values would index past the tables or make another
// message's status byte.
bool Valid(int channel, int note) { return channel >= 0 && channel < kChannels && note >= 0 && note < kNotes; }

void Send(int status, int channel, int first, int second) {
  midiOutShortMsg(State().handle, static_cast<DWORD>((status | channel) | (first << 8) | (second << 16)));
}

}  // namespace

bool OpenMidiOut() {
  MidiState& state = State();
  if (state.handle) return true;
  HMIDIOUT handle = nullptr;
  if (midiOutOpen(&handle, MIDI_MAPPER, 0, 0, CALLBACK_NULL) != MMSYSERR_NOERROR) return false;
  state.handle = handle;
  return true;
}

void CloseMidiOut() {
  MidiState& state = State();
  if (!state.handle) return;
  midiOutReset(state.handle);
  for (auto& notes : state.noteOn) notes.fill(false);
  state.program.fill(kUnknownProgram);
  midiOutClose(state.handle);
  state.handle = nullptr;
}

bool IsMidiOutOpen() { return State().handle != nullptr; }

void MidiProgramChange(int channel, int program) {
  MidiState& state = State();
  if (!state.handle || !Valid(channel, program) || state.program[channel] == program) return;
  Send(0xC0, channel, program, 0);
  state.program[channel] = program;
}

void MidiNoteOn(int channel, int note, int velocity, int program) {
  MidiState& state = State();
  if (!state.handle || !Valid(channel, note) || velocity < 0 || velocity > 127) return;
  MidiProgramChange(channel, program);
  // A note held with the same program keeps sounding rather than being
  // struck again on every block.
  if (state.noteOn[channel][note] && state.lastProgram > 0 && state.lastProgram == program) return;
  Send(0x90, channel, note, velocity);
  state.noteOn[channel][note] = true;
  state.lastProgram = program;
}

void MidiNoteOff(int channel, int note, int) {
  MidiState& state = State();
  if (!state.handle || !Valid(channel, note)) return;
  Send(0x80, channel, note, 0);
  state.noteOn[channel][note] = false;
}

void MidiSwitchNote(int channel, int oldNote, int newNote, int program) {
  MidiNoteOff(channel, oldNote);
  MidiNoteOn(channel, newNote, 127, program);
}

bool IsMidiNoteOn(int channel, int note) { return Valid(channel, note) && State().noteOn[channel][note]; }

int MidiChannelProgram(int channel) {
  return channel >= 0 && channel < kChannels ? State().program[channel] : kUnknownProgram;
}
