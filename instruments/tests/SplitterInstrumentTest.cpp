// The MIDI splitter on the real Midiforge player of the program folder,
// heard in memory: the parts its inputs own follow their output states,
// pausing unmutes everything, and the program's sound switch stops it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MidiFileWriter.h"
#include "ScopedEnvironment.h"
#include "ScreenFiles.h"
#include "com/ComPtr.h"
#include "com/ServerFolder.h"
#include "controls/Midiforge/ICQZMidiforge2.h"
#include "instruments/CSplitterInstrument.h"
#include "instruments/InstrumentRows.h"
#include "mfc/COleControlSite.h"
#include "mfc/EventSinkMap.h"

namespace {

using namespace midi_file;

// Frames a second that Rms assumes when it turns seconds into a buffer size: half a second is
// 24000 frames.
constexpr int kSoundRate = 48000;

// The program folder's controls, registered once into a registry of the
// test program's own.
int RegisterControls() {
  // The statics live until the program ends, so the registry folder and the variable stay in place
  // for later tests. The lambda runs once and sets the variable before registering; later calls
  // return the stored result.
  static TempDir registry;
  static ScopedEnvironment environment;
  static const int registered = [] {
    environment.Set("AURELON_REGISTRY_DIR", registry.path().string());
    return com::RegisterFolderServers(win32::WindowsPath(AURELON_PROGRAM_DIR));
  }();
  return registered;
}

class SplitterInstrument : public ScreenFileTest {
 protected:
  void SetUp() override {
    ASSERT_GE(RegisterControls(), 1);
    ScreenFileTest::SetUp();
    TheProgramFeedback().soundOn = true;
    responder.OnMessageBox(u"", IDOK);
    std::filesystem::create_directories(dir.path() / "Midi");
    // Three parts, each holding one note for four seconds.
    WriteMidi((dir.path() / "Midi" / "trio.mid").string(),
              {Program(0, 0), Program(1, 40), Program(2, 73), NoteOn(0, 0, 60), NoteOn(0, 1, 67), NoteOn(0, 2, 72),
               NoteOff(3800, 0, 60), NoteOff(3800, 1, 67), NoteOff(3800, 2, 72)},
              3840);
  }
  // The sound switch is global and one test leaves it off, so it is put back on for whatever runs
  // next.
  void TearDown() override {
    ScreenFileTest::TearDown();
    TheProgramFeedback().soundOn = true;
  }

  // Writes rows that Load reads, so it must be called first. ControlID 1 joins the band row to the
  // control, and the input ids 5 and 6 are the ones Load gives its test instruments.
  void AddSplitter(const char16_t* file, bool muteSound = false) {
    AddControl(1, CSplitterInstrument::kType, 10, 10);
    AddRow<CRecBand>(screenPath, [&](CRecBand& r) {
      r.ControlID = 1;
      r.FileName = file;
      r.NumberOfTracks = 3;
      r.InstrumentIDCh1 = 5;
      r.InstrumentIDCh2 = 6;
      r.InstrumentNameCh1 = u"first";
      r.InstrumentNameCh2 = u"second";
      r.MuteSound = muteSound;
    });
  }
  // VoiceCount keeps the full number of parts even beyond the ten index columns: eleven parts give
  // a count of 11 with ten columns filled, which makes an invalid row.
  void AddInputs(int input, std::vector<short> parts) {
    AddRow<CRecSplittedVoices>(screenPath, [&](CRecSplittedVoices& r) {
      r.InputNumber = short(input);
      r.VoiceCount = short(parts.size());
      short* indexes[10] = {&r.Index1, &r.Index2, &r.Index3, &r.Index4, &r.Index5,
                            &r.Index6, &r.Index7, &r.Index8, &r.Index9, &r.Index10};
      for (size_t j = 0; j < parts.size() && j < 10; ++j) *indexes[j] = parts[j];
    });
  }
  // Loads the screen with the splitter and its two inputs, control ids 5
  // and 6, heard in memory.
  CSplitterInstrument* Load() {
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    first = AddTestInstrument(5);
    second = AddTestInstrument(6);
    auto* splitter = static_cast<CSplitterInstrument*>(screen.FindInstrument(CSplitterInstrument::kType, -1, true));
    if (!splitter) return nullptr;
    // Memory output is chosen before StartDisplay, since Rms reads the sound through this
    // interface. A null return stops the test at its ASSERT_NE.
    output = CComQIPtr<IMidiforgeMemoryOutput>(splitter->m_player.GetControlSite()->Dispatch());
    if (!output || output->UseMemoryOutput() != S_OK) return nullptr;
    return splitter;
  }
  // Delivers one block without samples, which is enough because the splitter follows its inputs'
  // output states, not data.
  static void Tick(CSplitterInstrument& s) {
    InputDescriptor input;
    ASSERT_TRUE(s.GetDataInput(0, input));
    ConsumerBlockInfo info;
    input.callback(nullptr, &info, 0, input.context);
  }
  // Asks the player rather than the splitter, so a state changed directly on the player shows too.
  // An entry is 1 for a muted part and 0 for a sounding one.
  static std::vector<int> Muted(CSplitterInstrument& s) {
    static const BYTE kShort[] = VTS_I2;
    std::vector<int> muted;
    for (short part = 0; part < 3; ++part) {
      LONG state = 0;
      s.m_player.InvokeHelper(7, DISPATCH_PROPERTYGET, VT_I4, &state, kShort, part);
      muted.push_back(int(state));
    }
    return muted;
  }
  // Mixes the next stretch of sound and returns its root mean square over both channels. Samples
  // are interleaved in pairs, hence two floats a frame and half the buffer size for Mix. A call
  // moves the player on, so a bare Rms(0.5) skips half a second.
  double Rms(double seconds) {
    std::vector<float> out(2 * size_t(seconds * kSoundRate));
    EXPECT_EQ(output->Mix(out.data(), UINT(out.size() / 2)), S_OK);
    double sum = 0;
    for (float v : out) sum += double(v) * v;
    return std::sqrt(sum / out.size());
  }
  std::vector<std::u16string> MessageTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& request : responder.Requests())
      if (request.kind == win32::ModalKind::MessageBox) texts.push_back(request.text);
    return texts;
  }

  CTestInstrument* first = nullptr;
  CTestInstrument* second = nullptr;
  CComQIPtr<IMidiforgeMemoryOutput> output;
};

TEST_F(SplitterInstrument, OnlyChangesOfTheInputsStatesMuteOrUnmuteTheirParts) {
  AddSplitter(u"trio.mid");
  AddInputs(1, {0});
  AddInputs(2, {1, 2});
  AddInputs(11, {0, 1});                              // no such input
  AddInputs(1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});    // more parts than an input has
  CSplitterInstrument* s = Load();
  ASSERT_NE(s, nullptr);
  EXPECT_TRUE(TheReviewState().splitterPresent);
  s->StartDisplay();
  ASSERT_TRUE(s->m_fileLoaded);
  // The rejected rows leave no trace: input 1 keeps its single part despite the eleven-part row.
  EXPECT_EQ(s->m_voiceCounts[0], 1);
  EXPECT_EQ(s->m_voiceCounts[1], 2);

  first->m_outputActive = true;
  Tick(*s);
  EXPECT_EQ(Muted(*s), (std::vector<int>{0, 1, 1}));
  const double one = Rms(1.0);
  EXPECT_GT(one, 0.002) << "the first part sounds";

  // Unmuted behind the splitter's back: an unchanged state makes no call.
  static const BYTE kArgs[] = VTS_I2 VTS_I4;
  // Clears the mute of part 1 directly. Its input is still off, as at the last tick, so the next
  // tick sends nothing and the part stays at 0.
  s->m_player.InvokeHelper(6, DISPATCH_METHOD, VT_EMPTY, nullptr, kArgs, short(1), LONG(0));
  Tick(*s);
  EXPECT_EQ(Muted(*s), (std::vector<int>{0, 0, 1}));

  second->m_outputActive = true;
  Tick(*s);
  EXPECT_EQ(Muted(*s), (std::vector<int>{0, 0, 0}));
  first->m_outputActive = second->m_outputActive = false;
  Tick(*s);
  EXPECT_EQ(Muted(*s), (std::vector<int>{1, 1, 1}));
  Rms(0.5);  // the notes' release
  EXPECT_LT(Rms(0.3), one / 10) << "every part muted";

  // A pause unmutes everything; the next tick after resuming mutes again.
  s->PauseDisplay();
  EXPECT_EQ(Muted(*s), (std::vector<int>{0, 0, 0}));
  EXPECT_FALSE(s->m_running);
  Tick(*s);
  EXPECT_EQ(Muted(*s), (std::vector<int>{0, 0, 0}));
  s->ResumeDisplay();
  EXPECT_TRUE(s->m_running);
  EXPECT_EQ(Muted(*s), (std::vector<int>{0, 0, 0}));
  // Both outputs have been off since before the pause. Muting all parts now means the pause also
  // dropped the remembered states; compared with those, off would be no change and nothing would
  // be sent.
  Tick(*s);
  EXPECT_EQ(Muted(*s), (std::vector<int>{1, 1, 1}));
  EXPECT_TRUE(MessageTexts().empty());
}

TEST_F(SplitterInstrument, AMissingFileIsNamedAndTriedAgainAtTheNextStart) {
  AddSplitter(u"absent.mid");
  CSplitterInstrument* s = Load();
  ASSERT_NE(s, nullptr);
  s->StartDisplay();
  EXPECT_FALSE(s->m_running);
  EXPECT_FALSE(s->m_fileOpened);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(CString(MessageTexts()[0].c_str()), LoadLangString(1044) + u"absent.mid");
  // The failed open is not final: a second start tries the file again and brings a second message
  // box.
  s->StartDisplay();
  EXPECT_EQ(MessageTexts().size(), 2u);
}

TEST_F(SplitterInstrument, TheProgramsSoundSwitchStartsAndStopsIt) {
  AddSplitter(u"trio.mid");
  AddInputs(1, {0, 1, 2});
  CSplitterInstrument* s = Load();
  ASSERT_NE(s, nullptr);
  TheReviewState().running = true;
  TheProgramFeedback().soundOn = false;
  s->StartDisplay();
  EXPECT_FALSE(s->m_running) << "no sound, no music";
  TheProgramFeedback().soundOn = true;
  host->UpdateSplitterSound();
  EXPECT_TRUE(s->m_running);
  EXPECT_GT(Rms(0.5), 0.002);
  TheProgramFeedback().soundOn = false;
  host->UpdateSplitterSound();
  EXPECT_FALSE(s->m_running);
  Rms(0.5);
  EXPECT_LT(Rms(0.3), 0.0005);
}

TEST_F(SplitterInstrument, MutedAtLoadItRunsSilentUntilUnmuted) {
  AddSplitter(u"trio.mid", true);
  AddInputs(1, {0});
  CSplitterInstrument* s = Load();
  ASSERT_NE(s, nullptr);
  s->StartDisplay();
  EXPECT_TRUE(s->m_running);
  EXPECT_FALSE(s->m_fileOpened);
  // A splitter muted at load runs without opening its file, so the command has to load and play it
  // as well as clear the stored MuteSound.
  s->SendMessage(WM_COMMAND, CSplitterInstrument::kMuteSound, 0);
  EXPECT_TRUE(s->m_fileLoaded);
  EXPECT_GT(Rms(0.5), 0.002);
  CRecBand row(&host->ScreenDatabase());
  ASSERT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
  EXPECT_FALSE(row.MuteSound);
}

}  // namespace
