// Sound feedback end to end through the real sound layer on SDL2's disk
// driver: a live screen's bar graph, fed by an encoder simulator behind the
// device bridge, is given a wave file above its threshold and a binaural
// beat below it through the sound feedback dialog and its choosers; the
// screen reloads the bar's feedback, the session runs with the input first
// above, then below the threshold, and the output the driver wrote is
// measured by FFT. A MIDI tone chosen in the tone dialog is measured the
// same way in the synthesiser's output.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "DialogDriving.h"
#include "LiveEncoders.h"
#include "ScopedEnvironment.h"
#include "SessionWindowSupport.h"
#include "TestSet.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/ProgramTexts.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CBargraphInstrument.h"
#include "instruments/CBinauralBeatSettings.h"
#include "instruments/CSoundFileSelect.h"
#include "instruments/CSoundSelect.h"
#include "instruments/CToneScaleSelect.h"
#include "sound/tests/SoundProbe.h"
#include "testsupport/DatabaseRows.h"
#include "win32/Path.h"

namespace soundfeedbackendtoend {

namespace fs = std::filesystem;
using namespace sound_test;

constexpr int kBarId = 1;
constexpr double kFileHz = 440.0;
constexpr double kBaseHz = 300.0;
constexpr double kBeatHz = 6.0;

// Input A of the Pro: a level the test moves above or below the bar's
// threshold of 0.
std::atomic<int16_t> g_level{2000};
int16_t Level(int channel, uint32_t sequence) {
  return channel == 0 ? g_level.load() : sim::RampSample(channel, sequence);
}

CMainFrame* g_frame = nullptr;
void Deliver() {
  if (g_frame) g_frame->DeliverPendingData();
}

// The strongest frequency of each side over a stretch of the output.
struct Heard {
  double left;
  double right;
};

class SoundFeedbackEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    environment.Set("SDL_AUDIODRIVER", "disk");
    environment.Set("SDL_DISKAUDIOFILE", (root.path() / "output.raw").string());
    g_level = 2000;
    ASSERT_NO_FATAL_FAILURE(encoders.SetUp());
    TheReviewState() = ReviewState{};
    g_strDataRoot = win32::WindowsPath(root.path().string()).c_str();
    for (const char* folder : {"Channels", "Screens/Session", "Waves"}) fs::create_directories(root.path() / folder);
    WriteToneWav((root.path() / "Waves" / "tone.wav").string(), kFileHz, kRate, 6 * kRate);
    ASSERT_TRUE(WriteSessionFileTrailer(Copy("Settings.emp", "SettingsTemp.dat"), false, true));
    const CString setPath = Copy("ChannelSets.emp", "Channels/Session.chs");
    for (int number : {1, 2, 11, 16})
      fixture::AddRow<CRecPhysChan>(setPath, [number](CRecPhysChan& r) {
        r.PChannelNumber = short(number);
        r.EncoderNumber = BYTE(number < 10 ? 1 : 2);
        r.Description = u"input";
      });
    ASSERT_TRUE(WriteChannelSetTrailer(TChannelSetFileInfo{}, setPath, true));
    screenPath = Copy("Screens.emp", "Screens/Session/Main.scr");
    fixture::AddRow<CRecControlInfo>(screenPath, [](CRecControlInfo& r) {
      r.ControlID = kBarId;
      r.Type = BYTE(CBargraphInstrument::kType);
      r.Left = r.Top = 10;
      r.Width = 88;
      r.Height = 200;
    });
    fixture::AddRow<CRecBargraph>(screenPath, [](CRecBargraph& r) {
      r.ControlID = kBarId;
      r.ChannelNumber = 1;
      r.ChannelDescription = u"input";
      r.BackgroundColor = RGB(255, 255, 255);
      r.Color = RGB(0, 0, 255);
      r.Threshold = TRUE;
      r.ThresholdValue = 0;
      r.YMin = -1e6;
      r.YMax = 1e6;
    });
    ASSERT_TRUE(WriteScreenTrailer(TScreenFileInfo{}, screenPath, true));
  }
  void TearDown() override {
    encoders.TearDown();
    g_frame = nullptr;
    TheReviewState() = ReviewState{};
    g_strDataRoot.Empty();
  }

  CString Copy(const char* name, const char* target) {
    const fs::path path = root.path() / target;
    fs::copy_file(fs::path(AURELON_PROGRAM_DIR) / name, path);
    return win32::WindowsPath(path.string()).c_str();
  }

  // The sound dialog as the user fills it: wave files above (the file
  // picked in the chooser the kind opens), a binaural beat below (the beat
  // typed into its settings).
  void DriveSoundDialogs() {
    responder().OnDialog(CSoundFileSelect::IDD, [](HWND hwnd) -> win32::ModalAnswer {
      ::SendMessage(::GetDlgItem(hwnd, CSoundFileSelect::kAvailableId), LB_SETCURSEL, 0, 0);
      testsupport::Click(hwnd, CSoundFileSelect::kAddId);
      testsupport::Click(hwnd, IDOK);
      return std::nullopt;
    });
    responder().OnDialog(CBinauralBeatSettings::IDD, [](HWND hwnd) -> win32::ModalAnswer {
      ::SetDlgItemText(hwnd, CBinauralBeatSettings::kBeatId, u"6");
      testsupport::Click(hwnd, IDOK);
      return std::nullopt;
    });
    responder().OnDialog(CSoundSelect::IDD, [](HWND hwnd) -> win32::ModalAnswer {
      Choose(hwnd, CSoundSelect::kAboveKindId, kWaveFiles);
      Choose(hwnd, CSoundSelect::kBelowKindId, kBinauralTone);
      testsupport::Click(hwnd, IDOK);
      return std::nullopt;
    });
  }
  static void Choose(HWND hwnd, int listId, int kind) {
    HWND list = ::GetDlgItem(hwnd, listId);
    const int count = static_cast<int>(::SendMessage(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
      if (static_cast<int>(::SendMessage(list, CB_GETITEMDATA, i, 0)) == kind) ::SendMessage(list, CB_SETCURSEL, i, 0);
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  }
  win32::ScriptedResponder& responder() { return encoders.Responder(); }

  // The interleaved stereo samples the disk driver wrote into a file.
  std::vector<float> Recorded(const char* name) const {
    std::ifstream in(root.path() / name, std::ios::binary);
    std::vector<float> stereo;
    for (float frame[2]; in.read(reinterpret_cast<char*>(frame), sizeof frame);)
      stereo.insert(stereo.end(), frame, frame + 2);
    return stereo;
  }
  // Each half second of the output that is not silent, overlapping by
  // half, in order.
  static std::vector<std::vector<float>> Stretches(const std::vector<float>& stereo) {
    constexpr size_t kStretch = kRate / 2;
    std::vector<std::vector<float>> stretches;
    for (size_t at = 0; (at + kStretch) * 2 <= stereo.size(); at += kStretch / 2) {
      std::vector<float> piece(stereo.begin() + long(at * 2), stereo.begin() + long((at + kStretch) * 2));
      if (Rms(piece) >= 1e-3) stretches.push_back(std::move(piece));
    }
    return stretches;
  }
  // What each sounding half second of the sound system's output sounds
  // like, in order.
  std::vector<Heard> Listen() const {
    std::vector<Heard> heard;
    for (const std::vector<float>& piece : Stretches(Recorded("output.raw")))
      heard.push_back({PeakFrequency(Side(piece, 0)), PeakFrequency(Side(piece, 1))});
    return heard;
  }

  // The live session window with the screen of the bar, its sound system
  // on the disk driver.
  CMainFrame* OpenLiveScreen(CDBChannelSet& set) {
    BindSessionChannelSet(&set);
    CMainFrame* frame = NewSessionWindow(kSessionLive);  // deletes itself with its window
    BindSessionChannelSet(nullptr);
    Program().m_strCurrentChannelSetFile = u"Session.chs";
    EXPECT_TRUE(frame->Create(nullptr, u"Session"));
    if (!TheProgramFeedback().system) EXPECT_TRUE(frame->OpenSoundSystem());
    EXPECT_NE(TheProgramFeedback().system, nullptr) << "no sound system on the disk driver";
    EXPECT_TRUE(OpenDataFile(frame->ScreenDatabase(), screenPath));
    frame->LoadScreenInstruments(false, true);
    EXPECT_GT(frame->WireInputs(), 0);
    return frame;
  }
  // The session runs two seconds with the input above the threshold, then
  // two below; the window is closed after.
  void RunAboveThenBelow(CMainFrame* frame, CDBChannelSet& set) {
    int error = 15000;
    CString message;
    ASSERT_EQ(set.CreateSessionDataFile(error, message, root.File("Session.dat").c_str()), 0);
    g_frame = frame;
    TheReviewState().running = true;
    frame->StartInstruments();
    acq::RunRecord& run = frame->PrepareRun();
    run.deliver = &Deliver;
    ASSERT_TRUE(acq::StartAcquisition(&run, 0, 0));
    const bool above = acqtest::PumpUntil([&] { return set.deliveredTime >= 2.0; }, 60000);
    g_level = -2000;
    const bool below = acqtest::PumpUntil([&] { return set.deliveredTime >= 4.0; }, 60000);
    acq::StopAcquisitionThread(true);
    TheReviewState().running = false;
    g_frame = nullptr;
    frame->DestroyWindow();
    ASSERT_TRUE(above && below) << "four seconds of data";
  }
  static void ConnectLive(CDBChannelSet& set) {
    ASSERT_NO_FATAL_FAILURE(acqtest::AddSimulatorEncoders(set));
    set.blockRate = acq::kLiveBlockRate;
    set.SetProcessingMode(acq::kModeLive);
    ASSERT_TRUE(set.ConnectEncoders(false));
    ASSERT_TRUE(set.SetDeliveryRate(acq::kLiveBlockRate));
  }

  ScopedEnvironment environment;
  acqtest::LiveEncoders encoders{&Level};
  TempDir root;
  CString screenPath;
};

TEST_F(SoundFeedbackEndToEnd, TheBarSoundsItsFileAboveTheThresholdAndABinauralBeatBelow) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
  CMainFrame* frame = OpenLiveScreen(set);
  ASSERT_FALSE(HasFailure());
  auto* bar = static_cast<CBargraphInstrument*>(frame->FindInstrument(-1, kBarId, true));
  ASSERT_NE(bar, nullptr);

  DriveSoundDialogs();
  ASSERT_TRUE(bar->EditSoundFeedback(1, 0));
  const AudioFeedback& feedback = bar->m_feedback;
  EXPECT_EQ(feedback.sides[0].kind, kWaveFiles);
  EXPECT_EQ(feedback.slots[0].fileName, CString(u"tone.wav"));
  EXPECT_EQ(feedback.sides[1].kind, kBinauralTone);
  ASSERT_NO_FATAL_FAILURE(RunAboveThenBelow(frame, set));

  const std::vector<Heard> heard = Listen();
  ASSERT_FALSE(heard.empty()) << "nothing was written";
  std::optional<size_t> file, beat;
  for (size_t i = 0; i < heard.size(); ++i) {
    if (!file && std::fabs(heard[i].left - kFileHz) <= 2 && std::fabs(heard[i].right - kFileHz) <= 2) file = i;
    const double low = std::min(heard[i].left, heard[i].right), high = std::max(heard[i].left, heard[i].right);
    if (!beat && std::fabs(low - kBaseHz) <= 2 && std::fabs(high - kBaseHz - kBeatHz) <= 2) beat = i;
  }
  ASSERT_TRUE(file) << "the wave file was not heard";
  ASSERT_TRUE(beat) << "the binaural beat was not heard";
  EXPECT_LT(*file, *beat) << "the file sounds above the threshold, the beat after it below";
}

// A MIDI tone chosen in the tone dialog sounds through FluidSynth: the
// alarm note C4 (MIDI note 60, 261.6 Hz) while the input is above the
// threshold. The MIDI output opens a device of its own, so its driver
// writes into a file of its own.
TEST_F(SoundFeedbackEndToEnd, TheBarsMidiToneSoundsThroughTheSynthesiserAtItsPitch) {
  ASSERT_NO_FATAL_FAILURE(encoders.OpenDevices());
  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(ConnectLive(set));
  CMainFrame* frame = OpenLiveScreen(set);
  ASSERT_FALSE(HasFailure());
  auto* bar = static_cast<CBargraphInstrument*>(frame->FindInstrument(-1, kBarId, true));
  ASSERT_NE(bar, nullptr);
  environment.Set("SDL_DISKAUDIOFILE", (root.path() / "midi.raw").string());

  responder().OnDialog(CToneScaleSelect::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    testsupport::Click(hwnd, CToneScaleSelect::kAlarmId);
    testsupport::Click(hwnd, IDOK);
    return std::nullopt;
  });
  responder().OnDialog(CSoundSelect::IDD, [](HWND hwnd) -> win32::ModalAnswer {
    Choose(hwnd, CSoundSelect::kAboveKindId, kLiveMidi);
    testsupport::Click(hwnd, IDOK);
    return std::nullopt;
  });
  ASSERT_TRUE(bar->EditSoundFeedback(1, 0));
  EXPECT_EQ(bar->m_feedback.sides[0].kind, kLiveMidi);
  ASSERT_NO_FATAL_FAILURE(RunAboveThenBelow(frame, set));

  const std::vector<std::vector<float>> stretches = Stretches(Recorded("midi.raw"));
  // More than the dialog's preview: a second and more of the held note.
  ASSERT_GE(stretches.size(), 3u) << "the synthesiser was not heard while the input was above";
  // The loudest half second holds the note's fundamental, well above the
  // semitones beside it.
  const auto loudest = std::max_element(stretches.begin(), stretches.end(),
                                        [](const auto& a, const auto& b) { return Rms(a) < Rms(b); });
  const std::vector<float> left = Side(*loudest, 0);
  const double c4 = AmplitudeAt(left, 262.0);
  EXPECT_GT(c4, 4 * AmplitudeAt(left, 248.0)) << "B3";
  EXPECT_GT(c4, 4 * AmplitudeAt(left, 278.0)) << "C#4";
}

}  // namespace soundfeedbackendtoend
