// The starter content the program folder brings, and its installation: the
// files read back through the program's own readers, each screen, script
// and favourite naming what the content holds; a first start on a data root
// without channel sets installs the content, and a data root that has its
// own is left as it was. Every set runs the acquisition over the encoder
// simulator's signals with every channel delivering, and every screen loads
// all its instruments, and the bars screen its sound, in the session window.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "DialogDriving.h"
#include "LauncherSupport.h"
#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "StarterContentFiles.h"
#include "TestSet.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/FileInfoReaders.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SessionValues.h"
#include "db/CADODatabase.h"
#include "db/ChannelSetRecords.h"
#include "db/ScreenRecords.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "devices/simulators/PhysiologySignals.h"
#include "instruments/AudioFeedback.h"
#include "instruments/CInstrument.h"
#include "instruments/tests/ProgramControls.h"
#include "review/CShowStatistics.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace sessiontest;

namespace {

const fs::path kContent = starter::kContent;

std::vector<fs::path> FilesOf(const fs::path& folder, const char* extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  return files;
}

std::string Name(const CString& text) { return win32::ToUtf8(text.GetString()); }

TEST(StarterContent, EveryFileReadsBackAndNamesWhatTheContentHolds) {
  // One channel set for each encoder model the simulator speaks.
  std::set<std::string> sets;
  for (const fs::path& file : FilesOf(kContent / "Channels", ".chs")) {
    TChannelSetFileInfo info;
    ASSERT_TRUE(ReadChannelSetFileInfo(info, SuitePath(file), true)) << file;
    EXPECT_FALSE(info.Description.IsEmpty()) << file;
    EXPECT_EQ(info.SetID, 1) << file << ": open to the user's changes";
    EXPECT_NE(info.EncoderPhysChanStatus[0], 0) << file << ": inputs in use";
    sets.insert(file.stem().string());
    // Each physical channel names its input by its letter, which the
    // connections check and the device read.
    CADODatabase set;
    ASSERT_TRUE(set.Open(SuitePath(file))) << file;
    CRecPhysChan channels(&set);
    ASSERT_TRUE(channels.OpenTable(CADORecordset::openTable, true)) << file;
    for (; !channels.IsEOF(); channels.MoveNext()) {
      const int bit = 1 << (channels.PChannelNumber - 1);
      EXPECT_EQ(Name(channels.EncoderChannel), std::string(1, char('A' + channels.PChannelNumber - 1))) << file;
      EXPECT_NE(info.EncoderPhysChanStatus[0] & bit, 0) << file << ": input " << channels.PChannelNumber;
    }
    channels.Close();
    set.Close();
  }
  EXPECT_EQ(sets, (std::set<std::string>{"AurelonFlex", "AurelonPro", "AurelonPro8", "Corvix3", "OskrEEG",
                                         "QuorvelLumeric", "QuorvelSomnexa", "Zentr"}));
  // A handful of screens for each, in the folder of their set and naming it.
  for (const std::string& set : sets) {
    const std::vector<fs::path> screens = FilesOf(kContent / "Screens" / set, ".scr");
    EXPECT_GE(screens.size(), 4u) << set;
    for (const fs::path& screen : screens) {
      TScreenFileInfo info;
      ASSERT_TRUE(ReadScreenFileInfo(info, SuitePath(screen), true)) << screen;
      EXPECT_EQ(Name(info.ChannelSet), set + ".chs") << screen;
    }
  }
  // The script: two activities, each step on a screen of its set.
  const fs::path script = kContent / "Scripts" / "Relajacion.prt";
  TScriptFileInfo scriptInfo;
  ASSERT_TRUE(ReadScriptFileInfo(scriptInfo, SuitePath(script), true));
  EXPECT_EQ(scriptInfo.NumberOfActivities, 2);
  const fs::path scriptScreens = kContent / "Screens" / fs::path(Name(scriptInfo.ChannelSet)).stem();
  CADODatabase database;
  ASSERT_TRUE(database.Open(SuitePath(script)));
  CRecStep steps(&database);
  ASSERT_TRUE(steps.Open(CADORecordset::openTable, _T("[Step]"), true));
  int stepCount = 0;
  for (; !steps.IsEOF(); steps.MoveNext(), ++stepCount)
    EXPECT_TRUE(fs::exists(scriptScreens / Name(steps.InstrumentScreen))) << Name(steps.InstrumentScreen);
  EXPECT_EQ(stepCount, 2);
  steps.Close();
  database.Close();
  // The favourite: an open-display session on a set and screen that exist.
  const fs::path favourite = kContent / "Presets" / "Inicio.fvr";
  TFavouriteFileInfo favouriteInfo;
  ASSERT_TRUE(ReadFavouriteFileInfo(favouriteInfo, SuitePath(favourite), true));
  EXPECT_EQ(favouriteInfo.OpenSession, 1);
  ASSERT_TRUE(database.Open(SuitePath(favourite)));
  CRecPresetInfo preset(&database, false);
  ASSERT_TRUE(preset.Open(CADORecordset::openTable, _T("[PresetInfo]"), true));
  ASSERT_FALSE(preset.IsEOF());
  EXPECT_TRUE(fs::exists(kContent / "Channels" / Name(preset.ODChannelSetFileName)));
  EXPECT_TRUE(fs::exists(kContent / "Screens" / fs::path(Name(preset.ODChannelSetFileName)).stem() /
                         Name(preset.ODScreen1FileName)));
  preset.Close();
}

// The program folder with its content, for the launcher's start.
class ContentInProgramFolder {
 public:
  ContentInProgramFolder() { fs::create_directory_symlink(kContent, link_); }
  ~ContentInProgramFolder() { fs::remove(link_); }

 private:
  fs::path link_ = AppFolder() / "Content";
};

TEST(StarterContent, AFirstStartWithoutChannelSetsInstallsItAndADataRootWithContentIsLeftAlone) {
  const ContentInProgramFolder content;
  struct Case {
    const char* name;
    std::vector<const char*> before;  // files of the data root before the start
  };
  const Case cases[] = {{"empty data root", {}},
                        {"only a screen folder", {"Screens/Mine/own.scr"}},
                        {"a channel set of the user's", {"Channels/Mine.chs"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FreshDataRoot();
    for (const char* file : c.before) {
      fs::create_directories((DataRoot() / file).parent_path());
      WriteFile(DataRoot() / file, "the user's");
    }
    win32::ScriptedResponder responder;
    responder.OnMessageBox(u"", IDOK);
    RunLauncher(responder);
    const bool installs = c.before.empty() || std::string(c.before[0]).starts_with("Screens");
    for (const char* file : {"Channels/QuorvelLumeric.chs", "Screens/QuorvelLumeric/BarrasLineas.scr",
                             "Scripts/Relajacion.prt", "Presets/Inicio.fvr"}) {
      EXPECT_EQ(fs::exists(DataRoot() / file), installs) << file;
      if (installs) EXPECT_EQ(ReadFile(DataRoot() / file), ReadFile(kContent / file)) << file;
    }
    for (const char* file : c.before) EXPECT_EQ(ReadFile(DataRoot() / file), "the user's") << "never touched: " << file;
  }
}

// ---- Every set delivers, every screen loads ----

using starter::ChannelsOf;
using starter::StoredChannel;

int ControlCount(const fs::path& screen) {
  CADODatabase database;
  EXPECT_TRUE(database.Open(SuitePath(screen)));
  CRecControlInfo rows(&database);
  EXPECT_TRUE(rows.Open(CADORecordset::openTable, _T("[ControlInfo]"), true));
  int count = 0;
  for (; !rows.IsEOF(); rows.MoveNext()) ++count;
  rows.Close();
  database.Close();
  return count;
}

// The simulator's input that carries a sensor's signal (PhysiologySignals.h);
// its counts reach the channels as microvolts of its EEG input.
int SimulatorInputOf(short sensor) {
  switch (sensor) {
    case 3: return 0;   // EEG
    case 0: case 13: return 2;  // EMG
    case 7: return 3;   // temperature
    case 6: return 4;   // skin conductance
    case 5: return 5;   // pulse
    case 8: return 6;   // breathing
    case 4: return 7;   // ECG
    default: return 8;  // a slow wave
  }
}
constexpr float kCountsPerUnit = 32767.0f / 3000.0f;

// The seconds a set runs: the pulse detector locks on its third beat.
constexpr int kStarterBlocks = 6 * 16;

class StarterSetsRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The growing shape hosts a display control, which Focusline's start
    // registers from the program folder.
    ASSERT_GE(RegisterProgramControls(), 1);
    FreshDataRoot();
    fs::copy(kContent, DataRoot(), fs::copy_options::recursive);
    responder.OnMessageBox(u"", IDOK);
  }
  void TearDown() override { Program().m_strCurrentChannelSetFile.Empty(); }

  // The set connected from its file for a live session over the fake
  // bridge, whose inputs carry the simulator's signals.
  void Connect(CDBChannelSet& set, const std::string& name, const std::vector<StoredChannel>& channels) {
    std::map<int, short> sensors;
    for (const StoredChannel& channel : channels) {
      if (channel.sensor < 0) continue;
      acqtest::FakeBridge::Instance().AddInput(1, channel.number, uint32_t(channel.rate));
      sensors[channel.number] = channel.sensor;
    }
    acqtest::FakeBridge::Instance().SetSource([sensors, channels](int number, uint64_t index) {
      short rate = 256;
      for (const StoredChannel& c : channels)
        if (c.number == number) rate = c.rate;
      const auto frame = static_cast<uint32_t>(index * 2048 / uint64_t(rate));
      return float(sim::PhysiologySample(SimulatorInputOf(sensors.at(number)), frame)) / kCountsPerUnit;
    });
    acq::SetComputationLibrary(nullptr);  // the real computation library
    Program().m_strCurrentChannelSetFile = CString(win32::FromUtf8(name + ".chs").c_str());
    // The session's working settings, made from the set as a session start makes them.
    ASSERT_TRUE(CreateSessionSettingsTemp(nullptr, CString()));
    set.SetProcessingMode(acq::kModeLive);
    ASSERT_TRUE(set.ConnectChannelSet(SuitePath(DataRoot() / "Channels" / (name + ".chs")), true, nullptr, nullptr));
  }

  // Runs the started set for the seconds the pulse detector needs, each
  // block handed to the collector as the delivery timer hands it out.
  void RunBlocks(CDBChannelSet& set, acqtest::Collector& collector) {
    for (int block = 0; block < kStarterBlocks; ++block) {
      // An input of 200 samples a second fills a block every 12.5 samples:
      // the fake bridge, making 12 at a time, is asked again.
      acqtest::FakeBridge::Instance().Produce(1);
      int acquired = set.AcquireBlock(false, false);
      if (acquired != 0) {
        acqtest::FakeBridge::Instance().Produce(1);
        acquired = set.AcquireBlock(false, false);
      }
      ASSERT_EQ(acquired, 0) << "block " << block;
      set.SwapConsumers();
      collector.Take();
    }
  }

  acqtest::FakeDevices fakes;
  win32::ScriptedResponder responder;
};

TEST_F(StarterSetsRun, EveryChannelOfEverySetDeliversAndEveryScreenLoadsAllItsInstruments) {
  for (const fs::path& file : FilesOf(kContent / "Channels", ".chs")) {
    const std::string name = file.stem().string();
    SCOPED_TRACE(name);
    acqtest::FakeBridge::Instance().Reset();
    const std::vector<StoredChannel> channels = ChannelsOf(file);
    CDBChannelSet set;
    ASSERT_NO_FATAL_FAILURE(Connect(set, name, channels));
    acqtest::Collector collector;
    for (const StoredChannel& channel : channels) collector.Add(set, channel.number, uint32_t(channel.rate));
    std::vector<uint8_t> buffer(1 << 22);
    set.SetDataBuffer(buffer.data(), buffer.size());
    ASSERT_TRUE(set.Start(true));
    ASSERT_NO_FATAL_FAILURE(RunBlocks(set, collector));
    for (size_t i = 0; i < channels.size(); ++i) {
      const std::vector<float>& samples = collector.Samples(i);
      // A channel set up wrong may deliver nothing, no data, or zeros only.
      const bool delivers =
          std::any_of(samples.begin(), samples.end(), [](float v) { return acq::IsValid(v) && v != 0.0f; });
      EXPECT_TRUE(delivers) << "channel " << channels[i].number << ": " << samples.size() << " samples, none of data";
    }
    set.Stop(false);

    // Each screen of the set loads every instrument it stores.
    for (const fs::path& screen : FilesOf(kContent / "Screens" / name, ".scr")) {
      SCOPED_TRACE(screen.filename().string());
      BindSessionChannelSet(&set);
      CMainFrame* frame = NewSessionWindow(kSessionLive);
      BindSessionChannelSet(nullptr);
      ASSERT_TRUE(frame->Create(nullptr, u"Session"));
      ASSERT_TRUE(OpenDataFile(frame->ScreenDatabase(), SuitePath(DataRoot() / "Screens" / name / screen.filename())));
      frame->LoadScreenInstruments(false, true);
      EXPECT_EQ(static_cast<int>(frame->Instruments().size()), ControlCount(screen));
      // The bars screen's first bar sounds its tone above the threshold.
      ASSERT_TRUE(frame->LoadFeedbackRecords());
      int sounding = 0;
      for (CInstrument* instrument : frame->Instruments())
        sounding += instrument->m_audioFeedback && instrument->m_feedback.sides[0].kind == kBinauralTone &&
                    instrument->m_feedback.sides[0].binauralBase > 0;
      EXPECT_EQ(sounding, screen.filename() == "BarrasLineas.scr" ? 1 : 0);
      frame->DestroyWindow();
    }
  }
  for (const auto& request : responder.Requests())
    ADD_FAILURE() << "a message on the way: " << win32::ToUtf8(request.text);
}

// The starter favourite's first session: its working settings take the
// statistics the favourite names, for the recording and for the review, and
// at the session's end the statistics open with their table, a row with a
// figure for each, instead of the message that the session has none.
TEST_F(StarterSetsRun, TheStarterFavouritesFirstSessionOpensItsStatisticsWithTheirTable) {
  CADODatabase favourite;
  ASSERT_TRUE(favourite.Open(SuitePath(DataRoot() / "Presets" / "Inicio.fvr")));
  CRecPresetInfo preset(&favourite, false);
  ASSERT_TRUE(preset.Open(CADORecordset::openTable, _T("[PresetInfo]"), true));
  ASSERT_FALSE(preset.IsEOF());
  const std::string name = fs::path(Name(preset.ODChannelSetFileName)).stem().string();
  preset.Close();
  favourite.Close();
  g_strCurrentFavourite = u"Inicio.fvr";
  const std::vector<StoredChannel> channels = ChannelsOf(kContent / "Channels" / (name + ".chs"));
  CDBChannelSet set;
  ASSERT_NO_FATAL_FAILURE(Connect(set, name, channels));
  g_strCurrentFavourite.Empty();
  size_t statistics = 0;
  acqtest::Collector collector;
  for (const StoredChannel& channel : channels) {
    statistics += channel.statistic;
    collector.Add(set, channel.number, uint32_t(channel.rate));
  }
  ASSERT_GT(statistics, 0u) << "the set marks no statistics";
  std::vector<uint8_t> buffer(1 << 22);
  set.SetDataBuffer(buffer.data(), buffer.size());
  ASSERT_TRUE(set.Start(true));
  ASSERT_NO_FATAL_FAILURE(RunBlocks(set, collector));
  set.Stop(false);

  BindSessionChannelSet(&set);
  CMainFrame* frame = NewSessionWindow(kSessionLive);
  BindSessionChannelSet(nullptr);
  ASSERT_TRUE(frame->Create(nullptr, u"Session"));
  ASSERT_TRUE(frame->LoadOpenDisplayStatistics());
  ASSERT_TRUE(frame->m_statisticLists[0] && !frame->m_statisticLists[0]->IsEmpty())
      << "the working settings name no statistics";
  frame->SampleStatisticItems();
  CShowStatistics dialog(frame, frame->m_statisticLists[0], nullptr, false, false, 0, nullptr);
  std::vector<std::u16string> rows, boxes;
  testsupport::RunDriven(responder, dialog, CShowStatistics::IDD, [&](HWND hwnd) {
    CListCtrl list;
    list.m_hWnd = ::GetDlgItem(hwnd, CShowStatistics::kListId);
    for (int row = 0; row < list.GetItemCount(); ++row) rows.emplace_back(list.GetItemText(row, 5).GetString());
    list.m_hWnd = nullptr;
  }, boxes);
  EXPECT_TRUE(boxes.empty()) << win32::ToUtf8(boxes.empty() ? std::u16string() : boxes.front());
  EXPECT_EQ(rows.size(), statistics);
  for (const std::u16string& value : rows)
    EXPECT_NE(value.find_first_of(u"123456789"), std::u16string::npos) << win32::ToUtf8(value);
  frame->DestroyWindow();
}

}  // namespace
