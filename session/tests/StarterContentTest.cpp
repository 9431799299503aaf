// The starter content the program folder brings, and its installation: the
// files read back through the program's own readers, each screen, script
// and favourite naming what the content holds, the script's steps with
// their set's statistics; a first start on a data root
// without channel sets installs the content, and a data root that has its
// own is left as it was. Every set runs the acquisition over the encoder
// simulator's signals with every channel delivering, and every screen loads
// all its instruments, and the bars screen its sound, in the session window.
// The favourite's first session and a recorded session reviewed show
// statistics that are the figures over the session, as the test works them
// out from the samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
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
#include "review/ReviewStatistics.h"
#include "review/SessionWindowIds.h"
#include "testsupport/DatabaseRows.h"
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
  // Each activity's step carries its set's statistics, those the set marks.
  std::set<short> setStatistics;
  for (const starter::StoredChannel& channel :
       starter::ChannelsOf(kContent / "Channels" / fs::path(Name(scriptInfo.ChannelSet)).filename()))
    if (channel.statistic) setStatistics.insert(channel.number);
  ASSERT_FALSE(setStatistics.empty());
  std::map<short, std::set<short>> stepStatistics;
  CRecStatistic statistics(&database, false);
  ASSERT_TRUE(statistics.Open(CADORecordset::openTable, _T("[Statistic]"), true));
  for (; !statistics.IsEOF(); statistics.MoveNext()) {
    EXPECT_EQ(statistics.StepNumber, 1);
    stepStatistics[statistics.ActivityNumber].insert(statistics.VirtualChannelNumber);
  }
  statistics.Close();
  EXPECT_EQ(stepStatistics, (std::map<short, std::set<short>>{{1, setStatistics}, {2, setStatistics}}));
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
  void RunBlocks(CDBChannelSet& set, acqtest::Collector& collector, int blocks = kStarterBlocks) {
    for (int block = 0; block < blocks; ++block) {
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

// Whether the channel numbered `number` delivered one value only, again
// and again.
bool Steady(const acqtest::Collector& collector, const std::vector<StoredChannel>& channels, short number) {
  for (size_t i = 0; i < channels.size(); ++i) {
    if (channels[i].number != number) continue;
    std::set<float> values;
    for (float v : collector.Samples(i))
      if (acq::IsValid(v)) values.insert(v);
    return values.size() == 1;
  }
  return false;
}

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
      // A channel set up wrong may deliver nothing, no data, or zeros only;
      // the spread of a figure that holds still (the simulator's steady
      // heart) is rightly a zero.
      const bool steadyInput = Steady(collector, channels, channels[i].input);
      const bool delivers = std::any_of(samples.begin(), samples.end(), [&](float v) {
        return acq::IsValid(v) && (v != 0.0f || steadyInput);
      });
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

// A statistics table as the dialog shows it: each row's statistic (its
// description) and its value.
struct StatisticRow {
  std::u16string description;
  std::u16string value;
};

std::vector<StatisticRow> ShownStatistics(HWND dialog) {
  std::vector<StatisticRow> rows;
  CListCtrl list;
  list.m_hWnd = ::GetDlgItem(dialog, CShowStatistics::kListId);
  for (int row = 0; row < list.GetItemCount(); ++row)
    rows.push_back({list.GetItemText(row, 4).GetString(), list.GetItemText(row, 5).GetString()});
  list.m_hWnd = nullptr;
  return rows;
}

double ShownNumber(std::u16string text) {
  std::replace(text.begin(), text.end(), u',', u'.');
  return std::strtod(win32::ToUtf8(text).c_str(), nullptr);
}

// Each row is the figure its statistic names over the figure's samples (the
// valid ones the session delivered), as the test works it out from them: a
// mean is their mean, a minimum their smallest, and so on, to the two
// decimals the table shows.
void ExpectTheFiguresOverTheSamples(const std::vector<StatisticRow>& rows, const std::vector<StoredChannel>& channels,
                                    const std::vector<std::vector<float>>& samples) {
  std::set<int> algorithms;
  for (const StatisticRow& row : rows) {
    SCOPED_TRACE(win32::ToUtf8(row.description));
    const auto statistic = std::find_if(channels.begin(), channels.end(), [&](const StoredChannel& c) {
      return c.description == row.description;
    });
    ASSERT_NE(statistic, channels.end()) << "no channel of that name";
    const auto figure = std::find_if(channels.begin(), channels.end(),
                                     [&](const StoredChannel& c) { return c.number == statistic->input; });
    ASSERT_NE(figure, channels.end());
    std::vector<float> values;
    for (float v : samples[size_t(figure - channels.begin())])
      if (acq::IsValid(v)) values.push_back(v);
    const std::optional<double> expected = starter::StatisticOver(statistic->algorithm, values);
    ASSERT_TRUE(expected) << "not a running statistic, or no samples of its figure";
    EXPECT_NEAR(ShownNumber(row.value), *expected, 0.006 + 1e-5 * std::abs(*expected)) << win32::ToUtf8(row.value);
    algorithms.insert(statistic->algorithm);
  }
  EXPECT_EQ(algorithms, (std::set<int>{starter::kRunningMinimum, starter::kRunningMaximum, starter::kRunningMean,
                                       starter::kRunningDeviation}));
}

// The starter favourite's first session: its working settings take the
// statistics the favourite names, for the recording and for the review, and
// at the session's end the statistics open with their table, a row for
// each, each the figure over the session that its name says.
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
  std::vector<StatisticRow> rows;
  std::vector<std::u16string> boxes;
  testsupport::RunDriven(responder, dialog, CShowStatistics::IDD, [&](HWND hwnd) { rows = ShownStatistics(hwnd); },
                         boxes);
  EXPECT_TRUE(boxes.empty()) << win32::ToUtf8(boxes.empty() ? std::u16string() : boxes.front());
  EXPECT_EQ(rows.size(), statistics);
  std::vector<std::vector<float>> delivered;
  for (size_t i = 0; i < channels.size(); ++i) delivered.push_back(collector.Samples(i));
  ExpectTheFiguresOverTheSamples(rows, channels, delivered);
  frame->DestroyWindow();
}

// A session on the Lumeric's starter set, recorded and saved as a user
// records one, then reviewed: the review's statistics of the whole session,
// the set's own chosen in the review, are the session's figures over the
// whole recording, which the test works out from the samples the recording
// delivered. (They used to be the figures' last values.)
TEST_F(StarterSetsRun, AReviewedRecordingsStatisticsAreItsFiguresOverTheWholeSession) {
  RegisterReviewStatistics();
  ASSERT_NO_FATAL_FAILURE(OpenClientDatabaseWith(1, u"Prado"));
  const std::string name = "QuorvelLumeric";
  const fs::path setFile = DataRoot() / "Channels" / (name + ".chs");
  const std::vector<StoredChannel> channels = ChannelsOf(setFile);
  const fs::path recording = DataRoot() / "Session.dat";
  constexpr int kBlocks = 16 * 16;  // sixteen seconds: three bursts of effort, the alpha waxing and waning
  acqtest::Collector collector;
  {
    CDBChannelSet live;
    ASSERT_NO_FATAL_FAILURE(Connect(live, name, channels));
    for (const StoredChannel& channel : channels) collector.Add(live, channel.number, uint32_t(channel.rate));
    int error = 15000;
    CString message;
    ASSERT_EQ(live.CreateSessionDataFile(error, message, SuitePath(recording)), 0);
    ASSERT_TRUE(live.Start(false));
    ASSERT_NO_FATAL_FAILURE(RunBlocks(live, collector, kBlocks));
    ASSERT_TRUE(live.Stop(false));
    ASSERT_TRUE(live.CloseDataFile(true, true));
  }
  // In the review the user chooses every statistic the set computes.
  const CString settings = SuitePath(DataRoot() / "SettingsTemp.dat");
  size_t statistics = 0;
  for (const StoredChannel& channel : channels) {
    if (!channel.statistic) continue;
    ++statistics;
    fixture::AddRow<CRecODStatistics>(settings, [&](CRecODStatistics& row) {
      row.VirtualChannelNumber = channel.number;
      row.ChannelDescription = channel.description.c_str();
      row.Review = TRUE;
    }, true);
  }
  ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  ASSERT_GE(statistics, 8u) << "the amplitude's and the alpha power's";

  CDBChannelSet review;
  review.SetProcessingMode(acq::kModeStored);
  review.OpenDataFile(SuitePath(recording));
  ASSERT_TRUE(review.IsMapped());
  ASSERT_TRUE(review.ConnectChannelSet(SuitePath(setFile), true, nullptr, nullptr));
  ASSERT_TRUE(review.LoadChannelSettings(settings, false));
  BindSessionChannelSet(&review);
  CMainFrame* frame = NewSessionWindow(kSessionReview);
  BindSessionChannelSet(nullptr);
  ASSERT_TRUE(frame->Create(nullptr, u"Session"));
  ASSERT_TRUE(frame->BuildReviewToolBar());
  TheReviewState().sessionLength = kBlocks / 16.0f;
  // What the review shows of each channel: its whole recording, as the
  // review's instruments take it.
  std::vector<CDataConsumerBuffer*> reviewed;
  for (const StoredChannel& channel : channels) {
    reviewed.push_back(new CDataConsumerBuffer(uint32_t(channel.rate), 0));
    ASSERT_TRUE(review.AddConsumer(reviewed.back(), channel.number, 10.0, 0));
  }
  ASSERT_TRUE(frame->ReadRecordingForReview(kBlocks / 16.0));
  std::vector<std::vector<float>> shown;
  for (CDataConsumerBuffer* consumer : reviewed) {
    int32_t count = 0;
    const float* samples = consumer->GetBlock(0.0, kBlocks / 16.0, count, nullptr, 0, false);
    shown.emplace_back(samples, samples + std::max(count, 0));
  }
  // The review tool bar's statistics button, then the whole session.
  std::vector<StatisticRow> rows;
  responder.OnPopupMenu(sessionwnd::kWholeSessionStatistics, 1);
  responder.OnDialog(CShowStatistics::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    rows = ShownStatistics(dialog);
    ::SendMessage(dialog, WM_COMMAND, CShowStatistics::kCloseId, 0);
    return std::nullopt;
  });
  frame->SendMessage(WM_COMMAND, sessionwnd::kShowStatistics, 0);
  // The chosen item's command comes as a message of its own.
  for (MSG message; PeekMessage(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessage(&message);
  for (const auto& request : responder.Requests())
    if (request.kind == win32::ModalKind::MessageBox) ADD_FAILURE() << "a message: " << win32::ToUtf8(request.text);
  EXPECT_EQ(rows.size(), statistics);
  ExpectTheFiguresOverTheSamples(rows, channels, shown);
  frame->DestroyWindow();
  review.CloseDataFile(false, false);
  Program().m_dbClients.Close();
  TheReviewState() = ReviewState{};
}

}  // namespace
