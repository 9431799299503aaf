/*
 * Renders General MIDI through FluidSynth, whose functions are looked up at run time. Other
 * threads reach the synthesiser only through a ring of packed messages, which Queue fills and
 * Drain empties on the render thread. For each block RenderAdd drains the ring, lets the attached
 * player send its due events, then renders and adds the result to the output. If the library,
 * settings, synthesiser or sound font fails, synth_ stays null and nothing is rendered.
 */
#include "sound/MidiSynth.h"

#include <fluidsynth.h>

#include <filesystem>

#include "sound/MidiFilePlayer.h"
#include "win32/SystemLibrary.h"

namespace sound {

namespace {

const win32::SystemLibrary& FluidLibrary() {
  static const win32::SystemLibrary library(AURELON_FLUIDSYNTH_LIBRARY);
  return library;
}

// FluidSynth's own log lines would land in the program's output; its
// failures reach us as results.
void QuietFluidLog(int, const char*, void*) {}

// The functions the synthesiser calls, found when the first one is made.
struct FluidFunctions {
  FluidFunctions() {
    if (!FluidLibrary().AllFound()) return;
    // The constructor body runs after the members below are initialised, so the log function can
    // be called here.
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, QuietFluidLog, nullptr);
  }
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_set_log_function);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), new_fluid_settings);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), delete_fluid_settings);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_settings_setnum);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_settings_setint);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), new_fluid_synth);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), delete_fluid_synth);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_sfload);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_system_reset);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_noteon);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_noteoff);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_key_pressure);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_cc);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_program_change);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_channel_pressure);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_pitch_bend);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_write_float);
};

// Null when FluidSynth cannot be opened: the synthesiser then stays silent,
// as it does without its sound font.
const FluidFunctions* Fluid() {
  static const FluidFunctions functions;
  static const FluidFunctions* const found = FluidLibrary().AllFound() ? &functions : nullptr;
  return found;
}

}  // namespace

std::string MidiSynth::DefaultSoundFont() { return "/usr/share/sounds/sf2/default-GM.sf2"; }

// Each early return leaves synth_ null, which the other methods take as silence. Settings already
// made are kept for the destructor to free. The scratch buffer holds one block of stereo.
MidiSynth::MidiSynth(int sampleRate, const std::string& soundFont)
    : sampleRate_(sampleRate), scratch_(2 * static_cast<size_t>(kBlock)) {
  const FluidFunctions* fluid = Fluid();
  if (fluid == nullptr) return;
  settings_ = fluid->new_fluid_settings();
  if (settings_ == nullptr) return;
  fluid->fluid_settings_setnum(settings_, "synth.sample-rate", sampleRate);
  // Only the render thread calls the synthesiser.
  fluid->fluid_settings_setint(settings_, "synth.threadsafe-api", 0);
  fluid->fluid_settings_setnum(settings_, "synth.gain", 0.5);
  // Feedback notes sound dry, and a reset leaves no reverberation behind.
  fluid->fluid_settings_setint(settings_, "synth.reverb.active", 0);
  fluid->fluid_settings_setint(settings_, "synth.chorus.active", 0);
  fluid_synth_t* synth = fluid->new_fluid_synth(settings_);
  if (synth == nullptr) return;
  std::error_code error;
  // The last argument makes FluidSynth assign the channels' presets again from the font just
  // loaded.
  if (!std::filesystem::exists(soundFont, error) || fluid->fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
    fluid->delete_fluid_synth(synth);
    return;
  }
  synth_ = synth;
}

MidiSynth::~MidiSynth() {
  // The synthesiser was made from the settings, so it is deleted before them.
  if (synth_ != nullptr) Fluid()->delete_fluid_synth(synth_);
  if (settings_ != nullptr) Fluid()->delete_fluid_settings(settings_);
}

// The ring takes one writer at a time, since head_ is read and stored without a compare. One slot
// stays empty to tell full from empty, so it holds kQueueSize - 1 messages; a full ring refuses
// the new message and keeps the old ones.
bool MidiSynth::Queue(uint32_t message) {
  const size_t head = head_.load(std::memory_order_relaxed);
  const size_t next = (head + 1) % kQueueSize;
  if (next == tail_.load(std::memory_order_acquire)) return false;
  queue_[head] = message;
  // The release store comes after the slot is written, so a reader that sees the new head also
  // sees the message.
  head_.store(next, std::memory_order_release);
  return true;
}

// Travelling through the ring keeps a reset in order with the messages queued around it.
bool MidiSynth::QueueReset() { return Queue(kResetMarker); }

void MidiSynth::Drain() {
  size_t tail = tail_.load(std::memory_order_relaxed);
  // Read once: messages queued while this loop runs wait for the next block.
  const size_t head = head_.load(std::memory_order_acquire);
  while (tail != head) {
    const uint32_t message = queue_[tail];
    if (message == kResetMarker) {
      Fluid()->fluid_synth_system_reset(synth_);
    } else {
      Send(message);
    }
    tail = (tail + 1) % kQueueSize;
  }
  // Slots are handed back to the writer in one go, after they have all been read.
  tail_.store(tail, std::memory_order_release);
}

// Calls FluidSynth directly, so once rendering has begun it belongs to the render thread; other
// threads use Queue. Data bytes are cut to seven bits, and system messages (0xF0 and up) are
// ignored.
void MidiSynth::Send(uint32_t message) {
  if (synth_ == nullptr) return;
  const int channel = static_cast<int>(message & 0x0F);
  const int data1 = static_cast<int>((message >> 8) & 0x7F);
  const int data2 = static_cast<int>((message >> 16) & 0x7F);
  switch (message & 0xF0) {
    case 0x80: Fluid()->fluid_synth_noteoff(synth_, channel, data1); break;
    case 0x90:
      // By MIDI convention, a note on with velocity 0 is a note off.
      if (data2 == 0) {
        Fluid()->fluid_synth_noteoff(synth_, channel, data1);
      } else {
        Fluid()->fluid_synth_noteon(synth_, channel, data1, data2);
      }
      break;
    case 0xA0: Fluid()->fluid_synth_key_pressure(synth_, channel, data1, data2); break;
    case 0xB0: Fluid()->fluid_synth_cc(synth_, channel, data1, data2); break;
    case 0xC0: Fluid()->fluid_synth_program_change(synth_, channel, data1); break;
    case 0xD0: Fluid()->fluid_synth_channel_pressure(synth_, channel, data1); break;
    // The first data byte holds the low seven bits: 0x00 and 0x40 give 64 << 7 = 8192, the centre
    // position.
    case 0xE0: Fluid()->fluid_synth_pitch_bend(synth_, channel, data1 | (data2 << 7)); break;
    default: break;
  }
}

// Adds to what out already holds, so the caller provides a filled or zeroed buffer of 2 * frames
// floats. Messages and player events take effect at block starts, which makes kBlock the grain of
// their timing.
void MidiSynth::RenderAdd(float* out, int frames) {
  if (synth_ == nullptr) return;
  for (int done = 0; done < frames; done += kBlock) {
    const int block = std::min(kBlock, frames - done);
    Drain();
    if (MidiFilePlayer* player = player_.load()) player->Advance(*this, block, sampleRate_);
    // Left starts at index 0 and right at index 1, both with a step of 2, which interleaves them
    // in the one scratch buffer.
    Fluid()->fluid_synth_write_float(synth_, block, scratch_.data(), 0, 2, scratch_.data(), 1, 2);
    float* target = out + 2 * static_cast<ptrdiff_t>(done);
    for (int i = 0; i < 2 * block; ++i) target[i] += scratch_[static_cast<size_t>(i)];
  }
}

}  // namespace sound
