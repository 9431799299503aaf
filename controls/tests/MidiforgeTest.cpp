// The MIDI player control from its library in the program folder, on MIDI
// files the test writes, heard in memory (and once on SDL2's dummy audio
// driver).
#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <thread>

#include "ControlHost.h"
#include "MidiFileWriter.h"
#include "controls/Midiforge/ICQZMidiforge2.h"
#include "sound/MidiSynth.h"
#include "win32/Input.h"
#include "win32/SystemLibrary.h"

namespace midiforge_test {

using controls_test::CControlHost;

// Loads small MIDI files into a hosted control and checks what it reports, what it plays and when
// it tells Stopped. Most playing tests switch to memory output first; song time then moves by the
// seconds asked of Render, not by the clock, so a test can halt just before or just after the end
// of a song. Stopped arrives as event 1 while StoppedWithin pumps messages. Expected instrument
// names come from a second synthesiser that opens the same default SoundFont.
constexpr const char16_t* kMidiforge = u"{FDC7B7C5-0351-4761-94D7-F4F44618DD20}";
constexpr int kRate = 48000;

enum : DISPID {
  kGetFileName = 1, kPlay = 2, kStop = 3, kInstrumentCount = 5, kMuteInstrument = 6, kInstrumentMuted = 7,
  kLength = 8, kInstrumentName = 9, kDrumsMuted = 10, kTempo = 11, kRepeats = 12, kSetFileName = 13,
};

using midi_file::Event;
using midi_file::NoteOff;
using midi_file::NoteOn;
using midi_file::Program;
using midi_file::WriteMidi;

// The function's static gives the symbol lookups and the AllFound check one shared library object,
// made on first use.
const win32::SystemLibrary& FluidLibrary() {
  static const win32::SystemLibrary library(AURELON_FLUIDSYNTH_LIBRARY);
  return library;
}

struct FluidPresets {
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), new_fluid_settings);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), delete_fluid_settings);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), new_fluid_synth);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), delete_fluid_synth);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_sfload);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_synth_get_sfont_by_id);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_sfont_get_preset);
  AURELON_SYSTEM_SYMBOL(FluidLibrary(), fluid_preset_get_name);
};

// The names the synthesiser's own SoundFont gives bank 0's programs, asked
// of FluidSynth itself.
std::u16string PresetName(int program) {
  // Has to be built before AllFound is asked, since its members are the symbols looked up in the
  // library.
  static const FluidPresets fluid;
  // The text stands in for a name, so the comparison in the calling test fails and shows the
  // reason.
  if (!FluidLibrary().AllFound()) return u"(FluidSynth did not open)";
  fluid_settings_t* settings = fluid.new_fluid_settings();
  fluid_synth_t* synth = fluid.new_fluid_synth(settings);
  const int id = fluid.fluid_synth_sfload(synth, sound::MidiSynth::DefaultSoundFont().c_str(), 0);
  fluid_preset_t* preset = fluid.fluid_sfont_get_preset(fluid.fluid_synth_get_sfont_by_id(synth, id), 0, program);
  // The name belongs to the loaded SoundFont, so it is copied into a string before the synthesiser
  // is deleted. A program without a preset gives an empty name.
  const std::string name = preset != nullptr ? fluid.fluid_preset_get_name(preset) : "";
  // The synthesiser was made from the settings and uses them, so it goes first.
  fluid.delete_fluid_synth(synth);
  fluid.delete_fluid_settings(settings);
  return std::u16string(name.begin(), name.end());
}

// Root mean square, the loudness measure of these tests: samples 0.3 and -0.4 give the square root
// of 0.25 / 2, about 0.35. No samples give 0 rather than a division by zero.
double Rms(const std::vector<float>& samples) {
  double sum = 0;
  for (float s : samples) sum += double(s) * s;
  return samples.empty() ? 0 : std::sqrt(sum / samples.size());
}

class Midiforge : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GE(controls_test::RegisterControls(), 1);
    host_ = std::make_unique<CControlHost>(kMidiforge, SIZE{100, 40});
    ASSERT_TRUE(host_->Created());
    // The memory output is a second interface of the same control object, so what it mixes is the
    // song loaded through the dispatch calls.
    output_ = CComQIPtr<IMidiforgeMemoryOutput>(host_->Control()->GetControlSite()->Dispatch());
    ASSERT_TRUE(output_);
  }

  std::string Path(const char* name) const { return (dir_.path() / name).string(); }
  VARIANT_BOOL Load(const char* name) {
    static const BYTE kText[] = VTS_BSTR;
    // InvokeHelper stores a VT_BOOL result as a BOOL, which is why the tests compare with 1 and
    // not with VARIANT_TRUE, which is -1.
    BOOL loaded = FALSE;
    host_->Control()->InvokeHelper(kSetFileName, DISPATCH_METHOD, VT_BOOL, &loaded, kText, dir_.File(name).c_str());
    return static_cast<VARIANT_BOOL>(loaded);
  }
  void Call(DISPID id) { host_->Control()->InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }
  SHORT Count() { return host_->Get<SHORT>(kInstrumentCount, VT_I2); }
  CString Name(SHORT index) {
    static const BYTE kShort[] = VTS_I2;
    CString name;
    host_->Control()->InvokeHelper(kInstrumentName, DISPATCH_PROPERTYGET, VT_BSTR, &name, kShort, index);
    return name;
  }
  HRESULT Mute(SHORT index, LONG mode) {
    static const BYTE kArgs[] = VTS_I2 VTS_I4;
    // Turns the thrown dispatch error into its code, so a test can compare a refused index with
    // E_INVALIDARG.
    try {
      host_->Control()->InvokeHelper(kMuteInstrument, DISPATCH_METHOD, VT_EMPTY, nullptr, kArgs, index, mode);
    } catch (COleDispatchException* e) {
      const HRESULT hr = e->m_scError;
      e->Delete();
      return hr;
    }
    return S_OK;
  }
  std::vector<float> Render(double seconds) {
    // Two floats for each stereo frame: 0.5 seconds is 24000 frames and 48000 floats. Mix is given
    // the number of frames, hence the halving.
    std::vector<float> out(2 * static_cast<size_t>(seconds * kRate));
    EXPECT_EQ(output_->Mix(out.data(), static_cast<UINT>(out.size() / 2)), S_OK);
    return out;
  }
  // Runs the control's thread for a while, or until it has told Stopped.
  bool StoppedWithin(std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
      win32::test::PumpMessages();
      // An event recorded earlier in the test counts as well: true means that Stopped has been
      // told, not that it came during this wait.
      if (!host_->Events(1).empty()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Members are destroyed in reverse order: the output interface is released first, then the host
  // goes, and the directory with the song files last.
  TempDir dir_;
  std::unique_ptr<CControlHost> host_;
  CComQIPtr<IMidiforgeMemoryOutput> output_;
};

TEST_F(Midiforge, InstrumentsAreNamedFromTheSoundFont) {
  // The last argument is the song's end in ticks, 960 to the second throughout these tests, so 480
  // is half a second.
  WriteMidi(Path("two.mid"), {Program(0, 40), Program(1, 73), NoteOn(0, 0, 69), NoteOn(0, 1, 76),
                              NoteOff(480, 0, 69), NoteOff(480, 1, 76)}, 480);
  ASSERT_EQ(Load("two.mid"), 1);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Name(0), PresetName(40).c_str());
  EXPECT_EQ(Name(1), PresetName(73).c_str());
  // PresetName gives an empty string for a missing preset, so two empty names would compare equal
  // above; this rules that out.
  EXPECT_FALSE(Name(0).IsEmpty());
  CString fileName;
  host_->Control()->InvokeHelper(kGetFileName, DISPATCH_METHOD, VT_BSTR, &fileName, nullptr);
  EXPECT_EQ(fileName, dir_.File("two.mid").c_str());
}

TEST_F(Midiforge, ProgramZeroCountsOnlyAsTheFirstProgramChange) {
  struct Case {
    const char* name;
    std::vector<Event> programs;
    SHORT count;
  };
  // In the first file programs 0 and 40 count and the later 0 does not, which makes 2. In the
  // second 40 comes first, so the 0 after it is left out and 1 remains.
  const Case cases[] = {
      {"zero-first.mid", {Program(0, 0), Program(1, 40), Program(2, 0)}, 2},
      {"zero-later.mid", {Program(1, 40), Program(0, 0)}, 1},
  };
  for (const Case& c : cases) {
    std::vector<Event> events = c.programs;
    events.push_back(NoteOn(10, 0, 60));
    events.push_back(NoteOff(400, 0, 60));
    WriteMidi(Path(c.name), events, 480);
    ASSERT_EQ(Load(c.name), 1) << c.name;
    EXPECT_EQ(Count(), c.count) << c.name;
    // The expected count also tells the files apart: with 2 the first instrument is program 0,
    // with 1 it is program 40.
    EXPECT_EQ(Name(0), PresetName(c.count == 2 ? 0 : 40).c_str()) << c.name;
  }
}

TEST_F(Midiforge, DrumsAndSongsWithoutNotes) {
  // Channel 9, counted from 0, is the General MIDI drum channel. Its notes add a Drums entry after
  // the one program, which makes 2 instruments.
  WriteMidi(Path("drums.mid"), {Program(0, 40), NoteOn(0, 9, 36), NoteOff(240, 9, 36)}, 480);
  ASSERT_EQ(Load("drums.mid"), 1);
  ASSERT_EQ(Count(), 2);
  EXPECT_EQ(Name(1), u"Drums");
  host_->Put(kDrumsMuted, VT_I4, 1);
  EXPECT_EQ(host_->Get<LONG>(kDrumsMuted, VT_I4), 1);

  WriteMidi(Path("silent.mid"), {Program(0, 40), Program(1, 73)}, 2400);
  ASSERT_EQ(Load("silent.mid"), 1);
  EXPECT_EQ(Count(), 2) << "read to the end";
  EXPECT_EQ(host_->Get<double>(kLength, VT_R8), 2.0) << "2.5 seconds in whole seconds";
}

TEST_F(Midiforge, SameNameTwiceAndABadFile) {
  WriteMidi(Path("song.mid"), {Program(0, 40), NoteOn(0, 0, 60), NoteOff(240, 0, 60)}, 480);
  ASSERT_EQ(Load("song.mid"), 1);
  // The mute serves as a mark on the loaded song: finding it after the second Load shows that the
  // same song is still in place.
  ASSERT_EQ(Mute(0, 1), S_OK);
  EXPECT_EQ(Load("song.mid"), 1);
  static const BYTE kShort[] = VTS_I2;
  LONG muted = 0;
  host_->Control()->InvokeHelper(kInstrumentMuted, DISPATCH_PROPERTYGET, VT_I4, &muted, kShort, 0);
  EXPECT_EQ(muted, 1) << "the song was not loaded again";
  // Valid indexes run from 0 to Count() - 1; the two calls try the nearest index outside each end.
  EXPECT_EQ(Mute(-1, 1), E_INVALIDARG);
  EXPECT_EQ(Mute(Count(), 1), E_INVALIDARG);

  std::ofstream(Path("bad.mid")) << "not a MIDI file";
  EXPECT_EQ(Load("bad.mid"), 0);
  CString fileName;
  host_->Control()->InvokeHelper(kGetFileName, DISPATCH_METHOD, VT_BSTR, &fileName, nullptr);
  // A failed load does not keep the earlier song: both its name and its instruments are gone.
  EXPECT_TRUE(fileName.IsEmpty());
  EXPECT_EQ(Count(), 0);
}

TEST_F(Midiforge, AMutedPartIsSilent) {
  ASSERT_EQ(output_->UseMemoryOutput(), S_OK);
  // The note lasts 1900 of 1920 ticks, nearly 2 seconds, and only 1.1 seconds are rendered in all.
  // It would still be sounding at the last check, so the silence comes from the mute.
  WriteMidi(Path("long.mid"), {Program(0, 73), NoteOn(0, 0, 72), NoteOff(1900, 0, 72)}, 1920);
  ASSERT_EQ(Load("long.mid"), 1);
  Call(kPlay);
  EXPECT_GT(Rms(Render(0.5)), 0.005);
  ASSERT_EQ(Mute(0, 1), S_OK);
  Render(0.3);  // what is left of the note fades
  EXPECT_LT(Rms(Render(0.3)), 0.0005);
}

TEST_F(Midiforge, RepeatsPlayTheSongAgainBeforeStopped) {
  ASSERT_EQ(output_->UseMemoryOutput(), S_OK);
  WriteMidi(Path("short.mid"), {Program(0, 40), NoteOn(0, 0, 60), NoteOff(240, 0, 60)}, 480);
  ASSERT_EQ(Load("short.mid"), 1);
  // Repeats are counted on top of the first play: 2 means three plays, 1.5 seconds in all.
  // Rendering 1.4 seconds stops just short of the end, and 0.2 more passes it.
  host_->Put(kRepeats, VT_I4, 2);
  EXPECT_EQ(host_->Get<LONG>(kRepeats, VT_I4), 2);
  Call(kPlay);
  Render(1.4);
  EXPECT_FALSE(StoppedWithin(std::chrono::milliseconds(300))) << "three times half a second";
  Render(0.2);
  EXPECT_TRUE(StoppedWithin(std::chrono::seconds(2)));
}

TEST_F(Midiforge, StoppingAPlayingSongTellsStoppedOnce) {
  ASSERT_EQ(output_->UseMemoryOutput(), S_OK);
  WriteMidi(Path("long.mid"), {Program(0, 73), NoteOn(0, 0, 72), NoteOff(1900, 0, 72)}, 1920);
  ASSERT_EQ(Load("long.mid"), 1);
  Call(kStop);
  EXPECT_FALSE(StoppedWithin(std::chrono::milliseconds(300))) << "nothing played, nothing aborted";
  Call(kPlay);
  // Only 0.2 of the song's 2 seconds are played, so the Stopped that follows comes from the Stop
  // call and not from the song's end.
  Render(0.2);
  Call(kStop);
  EXPECT_TRUE(StoppedWithin(std::chrono::seconds(2))) << "the song was aborted";
  Call(kStop);
  StoppedWithin(std::chrono::milliseconds(300));
  EXPECT_EQ(host_->Events(1).size(), 1u);
}

TEST_F(Midiforge, ANewSongStartsWithoutRepeats) {
  ASSERT_EQ(output_->UseMemoryOutput(), S_OK);
  WriteMidi(Path("first.mid"), {Program(0, 40), NoteOn(0, 0, 60), NoteOff(240, 0, 60)}, 480);
  WriteMidi(Path("second.mid"), {Program(0, 73), NoteOn(0, 0, 72), NoteOff(240, 0, 72)}, 480);
  ASSERT_EQ(Load("first.mid"), 1);
  host_->Put(kRepeats, VT_I4, 2);
  ASSERT_EQ(Load("second.mid"), 1);
  EXPECT_EQ(host_->Get<LONG>(kRepeats, VT_I4), 0);
  Call(kPlay);
  // Past the half second of one play but well short of the 1.5 seconds that two repeats left over
  // from the first song would need.
  Render(0.7);
  EXPECT_TRUE(StoppedWithin(std::chrono::seconds(2))) << "half a second, played once";
}

TEST_F(Midiforge, PlaysOnTheDummyAudioDriver) {
  ScopedEnvironment environment;
  // Set before Play, so that the variable is in place when sound output is needed. Without memory
  // output nothing is rendered by hand here; the song runs by itself while messages are pumped.
  environment.Set("SDL_AUDIODRIVER", "dummy");
  WriteMidi(Path("tiny.mid"), {Program(0, 40), NoteOn(0, 0, 60), NoteOff(120, 0, 60)}, 240);
  ASSERT_EQ(Load("tiny.mid"), 1);
  host_->Put(kTempo, VT_R4, 2.0);
  EXPECT_FLOAT_EQ(host_->Get<float>(kTempo, VT_R4), 2.0f);
  Call(kPlay);
  EXPECT_TRUE(StoppedWithin(std::chrono::seconds(5)));
}

TEST_F(Midiforge, HiddenAtRunTimeNamedInDesignMode) {
  const HWND window = host_->ControlWindow();
  // Reads the window's own style bit; IsWindowVisible would also depend on whether its parents are
  // visible.
  const auto shown = [window] { return (GetWindowLongPtr(window, GWL_STYLE) & WS_VISIBLE) != 0; };
  EXPECT_FALSE(shown());
  COleControlSite::SetAmbientUserMode(host_->m_hWnd, FALSE);
  EXPECT_TRUE(shown());
  const controls_test::Render render(window);
  render.Save("midiforge-design");
  int ink = 0;
  for (int x = 10; x < 90; ++x)
    for (int y = 8; y < 21; ++y) ink += render.At(x, y) != controls_test::kWhite;
  EXPECT_GT(ink, 20) << "the name above the middle line";
  COleControlSite::SetAmbientUserMode(host_->m_hWnd, TRUE);
  EXPECT_FALSE(shown());
}

}  // namespace midiforge_test
