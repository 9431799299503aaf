// Sessions recorded away from the computer becoming session recordings: the
// recording's size from the protocol's input rates, a recorder card's
// session played through the real device bridge and live encoder control
// into "Session.dat", a session that ends early, and the wearable export,
// on a fake entry and through the real bridge and wearable link library.
#include "ChannelSetFiles.h"
#include "FileBytes.h"
#include "LiveEncoders.h"
#include "TestSet.h"
#include "devices/live/QZRSessionTypes.h"
#include "devices/simulators/SessionCardBuilder.h"
#include "devices/simulators/WearableSessionFile.h"
#include "acquisition/AcquisitionValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

namespace acqtest {
namespace {

// A protocol of the unit database with rates of its own.
constexpr int kTestProtocol = 99;
constexpr int kTextCannotDownload = 718;
constexpr int kTextKeepAsOpenSession = 871;
constexpr int kTextExportedSamples = 2766;

class DownloadFiles : public ChannelSetFilesTest {
 protected:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    responder.OnMessageBox(u"", IDOK);
    Program().m_strCurrentChannelSetFile = _T("set.chs");
    g_nCurrentEncoderProtocol = kTestProtocol;
    AddRow<CRecEncoderProtocol>(unitPath, [](CRecEncoderProtocol& r) {
      r.ProtocolID = kTestProtocol;
      r.MaxChannelNumber = 10;
      r.ProtocolName = _T("test");
      r.RateChannel1 = 256;
      r.RateChannel3 = 128;
      r.RateChannel10 = 32;
    });
  }
  void TearDown() override {
    g_nCurrentEncoderProtocol = 0;
    ChannelSetFilesTest::TearDown();
  }
  // A set loaded as the download dialogs load it: live, no virtual channels.
  void Load(CDBChannelSet& set) {
    StampFiles();
    set.SetProcessingMode(acq::kModeLive);
    ASSERT_TRUE(set.LoadChannels(setPath, true));
  }
  std::u16string Path(const char* name) const { return win32::WindowsPath((dir.path() / name).string()); }
  uint64_t FileSize(const char* name) const { return std::filesystem::file_size(dir.path() / name); }
};

TEST_F(DownloadFiles, RatesComeFromEachChannelsInput) {
  struct Case {
    std::vector<int> channels;
    uint32_t bytesPerSecond;
    int maxRate;
  };
  const Case cases[] = {
      {{1, 10}, 4 * (256 + 32), 256},
      {{1, 11}, 4 * (256 + 256), 256},  // channel 11 is input A of encoder 2
      {{10}, 4 * 32, 32},
  };
  for (const Case& c : cases) {
    setPath = CopyTemplate("ChannelSets.emp", "Channels/set.chs");
    for (int number : c.channels) AddPhysical(number, (number - 1) / 10 + 1, 9);
    StampFiles();
    CDBChannelSet set;
    uint32_t bytesPerSecond = 0;
    int count = 0;
    int maxRate = 0;
    ASSERT_TRUE(set.ComputeRecordingRates(bytesPerSecond, count, maxRate, nullptr));
    EXPECT_EQ(bytesPerSecond, c.bytesPerSecond) << c.channels.size();
    EXPECT_EQ(count, int(c.channels.size()));
    EXPECT_EQ(maxRate, c.maxRate);
  }
}

// The recording is made at its full size before the card is played: an
// encoder that cannot be opened leaves it so, and nothing is asked.
TEST_F(DownloadFiles, SizesTheRecordingForTheWholeSecondsOfTheSession) {
  FakeDevices fakes;
  g_nCurrentEncoderProtocol = kTestProtocol;
  AddPhysical(1, 1, 9);
  AddPhysical(10, 1, 9);
  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(Load(set));
  FakeBridge::Instance().SetOpenResult(1);
  double duration = 60.2;
  uint8_t accept = 0;
  EXPECT_FALSE(set.DownloadCardSession(1, CString(Path("card.ssf").c_str()), CString(Path("Session.dat").c_str()),
                                       duration, accept, nullptr));
  EXPECT_EQ(FileSize("Session.dat"), 56u + 61u * 1152u);
  EXPECT_DOUBLE_EQ(duration, 60.2);
  EXPECT_TRUE(responder.Requests().empty());

  CDBChannelSet empty;
  EXPECT_FALSE(empty.DownloadCardSession(1, _T("card.ssf"), _T("none.dat"), duration, accept, nullptr))
      << "no encoder 1";
}

// The card's session (input 0 the tick counter every tick, input 2 one
// constant every second tick, 256 ticks a second) behind the real bridge.
class CardDownload : public DownloadFiles {
 protected:
  void SetUp() override {
    DownloadFiles::SetUp();
    ASSERT_NO_FATAL_FAILURE(encoders_.SetUp());
    g_nCurrentEncoderProtocol = kTestProtocol;
    // The codes of the recorded sensors (ids 7 and 9): EEG, RMS EMG.
    AddPhysical(1, 1, 12);
    AddPhysical(3, 1, 1);
  }
  void TearDown() override {
    encoders_.TearDown();
    DownloadFiles::TearDown();
  }
  std::u16string WriteCard(uint32_t ticks) {
    sim::RecordedSession session = sim::TypicalSession(ticks);
    session.tuples.Add<uint32_t>(QZR_TID_DW_G_SESSION_SIZE, ticks);
    EXPECT_TRUE(sim::WriteFileBytes((dir.path() / "card.ssf").string(), sim::SessionBytes(session, 0)));
    return Path("card.ssf");
  }
  bool Download(uint32_t ticks, double& duration, uint8_t& accept) {
    CDBChannelSet set;
    Load(set);
    const bool ok = set.DownloadCardSession(1, CString(WriteCard(ticks).c_str()), CString(Path("Session.dat").c_str()),
                                            duration, accept, nullptr);
    // The dialog's set goes, and with it the played session.
    acq::Acquisition().m_deviceFunctions.CloseDevices();
    return ok;
  }

  LiveEncoders encoders_;
  win32::ScriptedResponder answers;
};

TEST_F(CardDownload, RecordsEverySampleAndReplaysThem) {
  answers.OnMessageBox(u"", IDOK);
  double duration = 4.0;
  uint8_t accept = 0;
  ASSERT_TRUE(Download(1024, duration, accept));
  EXPECT_TRUE(answers.Requests().empty());
  EXPECT_EQ(FileSize("Session.dat"), 56u + 4u * 4u * (256u + 128u)) << "cut to the four seconds written";

  g_nCurrentClientID = 0;
  CDBChannelSet replay;
  replay.SetProcessingMode(acq::kModePacedReplay);
  replay.SetReplayPace(0);
  replay.OpenDataFile(CString(Path("Session.dat").c_str()));
  ASSERT_TRUE(replay.ConnectChannelSet(setPath, true, nullptr, nullptr));
  Collector replayed;
  replayed.Add(replay, 1, 256);
  replayed.Add(replay, 3, 128);
  ASSERT_TRUE(replay.Start(false));
  ASSERT_NO_FATAL_FAILURE(ReplayToEnd(replay, replayed));
  replay.CloseDataFile(false, false);

  const std::vector<float>& counter = replayed.Samples(0);
  const std::vector<float>& constant = replayed.Samples(1);
  ASSERT_EQ(counter.size(), 1024u);
  ASSERT_EQ(constant.size(), 512u);
  const double step = double(counter[1]) - counter[0];
  ASSERT_NE(step, 0.0);
  for (size_t i = 1; i < counter.size(); ++i)
    ASSERT_NEAR(counter[i] - counter[0], step * double(i), std::abs(step) * 1e-2) << "no tick lost or doubled: " << i;
  for (const float value : constant) ASSERT_EQ(value, constant[0]);
  EXPECT_NE(constant[0], counter[0]);
}

TEST_F(CardDownload, ASessionThatEndsEarlyIsKeptOnlyWhenAccepted) {
  struct Case {
    const char* what;
    uint8_t accept;
    INT_PTR answer;
    bool kept;
    size_t asked;
  };
  const Case cases[] = {
      {"the user keeps it", 0, IDYES, true, 1},
      {"kept before", 1, IDNO, true, 0},
      {"the user refuses", 0, IDNO, false, 1},
  };
  for (const Case& c : cases) {
    win32::ScriptedResponder answer;
    answer.OnMessageBox(LoadLangString(kTextKeepAsOpenSession).GetString(), c.answer);
    double duration = 4.0;
    uint8_t accept = c.accept;
    EXPECT_EQ(Download(512, duration, accept), c.kept) << c.what;
    size_t asked = 0;
    for (const auto& request : answer.Requests()) {
      EXPECT_EQ(request.type & (MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2), UINT(MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2));
      ++asked;
    }
    EXPECT_EQ(asked, c.asked) << c.what;
    EXPECT_NEAR(duration, 2.0, 1.0 / 16) << c.what << ": the seconds recorded";
    EXPECT_EQ(accept, c.kept ? 1 : 0) << c.what;
    EXPECT_EQ(FileSize("Session.dat"), 56u + uint64_t(duration * 1536)) << c.what;
  }
}

// The wearable export is the bridge's entry 86: it gets the recorder's own
// sensor codes and the progress box, and its failure tells the samples done.
struct ExportCall {
  std::u16string source, recording;
  int32_t sensorA = -1, sensorB = -1;
  bool hasProgress = false;
};
ExportCall g_export;
bool g_exportSucceeds = true;

bool FakeExport(const char16_t* source, const char16_t* recording, int32_t, WearableExportProgress progress,
                void* user, int32_t sensorA, int32_t sensorB, int32_t* exported) {
  g_export = {source, recording, sensorA, sensorB, progress != nullptr && user != nullptr};
  if (progress) progress(40, user);
  *exported = 1234;
  return g_exportSucceeds;
}

TEST_F(DownloadFiles, TheWearableExportGetsTheRecordersSensorsAndReportsFailure) {
  FakeDevices fakes;
  AddPhysical(1, 1, 1000);
  AddPhysical(2, 1, 5);
  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(Load(set));
  acq::Acquisition().m_deviceFunctions.ExportWearableSession2 = &FakeExport;
  for (const bool succeeds : {true, false}) {
    g_exportSucceeds = succeeds;
    const size_t before = responder.Requests().size();
    EXPECT_EQ(set.DownloadWearableSession(1, _T("w.ses"), _T("S\\Session.dat"), nullptr), succeeds);
    EXPECT_EQ(g_export.source, u"w.ses");
    EXPECT_EQ(g_export.recording, u"S\\Session.dat");
    EXPECT_EQ(g_export.sensorA, 1000);
    EXPECT_EQ(g_export.sensorB, 0);
    EXPECT_TRUE(g_export.hasProgress);
    const auto requests = responder.Requests();
    ASSERT_EQ(requests.size() - before, succeeds ? 0u : 1u);
    if (succeeds) continue;
    CString count;
    count.Format(LoadLangString(kTextExportedSamples).GetString(), 1234);
    EXPECT_EQ(requests.back().text, (LoadLangString(kTextCannotDownload) + _T("\n") + count).GetString());
    EXPECT_EQ(requests.back().type & MB_ICONERROR, UINT(MB_ICONERROR));
  }
  acq::Acquisition().m_deviceFunctions.ExportWearableSession2 = nullptr;
  CDBChannelSet::ReportDownloadProgress(7, nullptr);  // no box: nothing to move
}

// A wearable session file exported by the real bridge and its wearable link
// library, loaded by name: the channel set's own sensor codes decide the
// channels written, and a broken file is told with the samples done.
class WearableBridge : public DownloadFiles {
 protected:
  void SetUp() override {
    DownloadFiles::SetUp();
    ASSERT_NO_FATAL_FAILURE(LoadDeviceBridge(bridge_));
  }
  void TearDown() override {
    UnloadDeviceBridge(bridge_);
    DownloadFiles::TearDown();
  }
  // The recorder's session: EMG on A (raw value the frame number), nothing
  // on B, 300 frames of which the export keeps two blocks of 128.
  static sim::WearableSessionFile Fixture() {
    sim::WearableSessionFile file(1000, 0);
    file.Status("Running", "Idle").Phase("OFF", "WORK").Samples(300).Phase("WORK", "OFF").Status("End", "Running");
    return file;
  }
  bool Download(int sensorB, const std::vector<uint8_t>& sessionBytes) {
    EXPECT_TRUE(sim::WriteFileBytes((dir.path() / "recorder.zsw").string(), sessionBytes));
    setPath = CopyTemplate("ChannelSets.emp", "Channels/set.chs");
    AddPhysical(1, 1, 1000);
    AddPhysical(2, 1, sensorB);
    CDBChannelSet set;
    Load(set);
    return set.DownloadWearableSession(1, CString(Path("recorder.zsw").c_str()), CString(Path("Session.dat").c_str()),
                                       nullptr);
  }
  std::vector<uint8_t> Recording() const { return testsupport::FileBytes(dir.path() / "Session.dat"); }

 private:
  HMODULE bridge_ = nullptr;
};

TEST_F(WearableBridge, TheRealLibraryWritesTheChannelsOfTheSetsRecorderSensors) {
  struct Case {
    const char* what;
    int sensorB;
    int32_t channels;
  };
  const Case cases[] = {
      {"the pressure sensor on B: a channel without values in the file", 1001, 2},
      {"another sensor on B: no second channel", 9, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Download(c.sensorB, Fixture().Bytes()));
    const auto out = Recording();
    const size_t head = 16 + size_t(c.channels) * sizeof(OrvoExportChannel);
    ASSERT_EQ(out.size(), head + size_t(c.channels) * 256 * sizeof(float));
    EXPECT_EQ(testsupport::At<int32_t>(out, 4), c.channels);
    const auto a = testsupport::At<OrvoExportChannel>(out, 8);
    EXPECT_EQ(a.sensorCode, 1000);
    EXPECT_EQ(a.sampleRate, 2048);
    EXPECT_EQ(testsupport::At<int32_t>(out, head - 8), 2048 * c.channels) << "the samples a second of all channels";
    EXPECT_NEAR(testsupport::At<float>(out, head + 4 * 100), 100 * 0.19073f, 1e-3f) << "A's 101st value in microvolts";
    if (c.channels == 2) {
      EXPECT_EQ(testsupport::At<OrvoExportChannel>(out, 8 + sizeof(OrvoExportChannel)).sensorCode, 1001);
      EXPECT_EQ(testsupport::At<float>(out, head + 128 * 4), 1.0f) << "B's first block without a sensor in the file";
    }
    EXPECT_TRUE(responder.Requests().empty());
  }
}

TEST_F(WearableBridge, ABrokenSessionFileIsToldAndLeavesNoRecording) {
  auto bytes = Fixture().Bytes();
  bytes.resize(bytes.size() - 40);  // the last events and the end marker lost
  EXPECT_FALSE(Download(1001, bytes));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Session.dat"));
  const auto requests = responder.Requests();
  ASSERT_EQ(requests.size(), 1u);
  CString count;
  count.Format(LoadLangString(kTextExportedSamples).GetString(), 0);
  EXPECT_EQ(requests.back().text, (LoadLangString(kTextCannotDownload) + _T("\n") + count).GetString());
}

}  // namespace
}  // namespace acqtest
