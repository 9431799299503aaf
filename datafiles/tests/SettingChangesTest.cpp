/*
 * Checks what becomes of the setting changes of a session: stored in its settings database,
 * replayed into a channel set up to a given time, or saved from an edited channel set; it also
 * checks the steps of opening a recording for review. Recorded changes pass through one
 * program-wide list, GetMultiSettingsList, which the fixture empties before and after each test.
 * Storing and saving are judged by reading the database back, replay and opening by the calls that
 * FakeChannelSet notes down.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "SessionFixtures.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ChannelLabels.h"
#include "datafiles/Folders.h"
#include "datafiles/SessionChannelSet.h"
#include "datafiles/SessionSettingsTemp.h"
#include "datafiles/SettingChanges.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

// A channel set that records the order of what is asked of it and fails
// where a case says so.
class FakeChannelSet : public ISessionChannelSet {
 public:
  // The lookups find nothing and are not noted, so the expected call lists hold only the steps
  // that act on the set.
  bool FindVirtChannel(int, TVirtChannelView&) override { return false; }
  bool FindPhysChannelHandle(int, int32_t&) override { return false; }
  bool StoreVirtChannelSettings(int channel, const TVirtChannelSettings& settings) override {
    // std::to_string writes a float with six decimals, hence the 5.000000 in the expected calls.
    calls.push_back("store " + std::to_string(channel) + " " + std::to_string(settings.InputMin));
    return true;
  }
  void SetProcessingMode(int32_t mode) override { calls.push_back("mode " + std::to_string(mode)); }
  void RemoveAll(bool closeDevices) override { calls.push_back(closeDevices ? "remove closing" : "remove"); }
  bool LoadChannelSettings(const CString& path, bool dropEdited) override {
    // Only the file name is noted, which keeps the expected text independent of the data root. The
    // trailing 1 or 0 is dropEdited.
    calls.push_back("load " + win32::ToUtf8(FileNameOfPath(path).GetString()) + (dropEdited ? " 1" : " 0"));
    return loads;
  }
  bool SetChannelValue(int channel, float value) override {
    calls.push_back("value " + std::to_string(channel) + " " + std::to_string(value));
    return true;
  }
  bool GetConstantValue(int, float&) override { return false; }
  void OpenDataFile(const CString&) override { calls.push_back("open"); }
  bool HasMappedRecording() override { return mapped; }
  bool ConnectChannelSet(const CString&, bool, HWND, const TReplacedInput*) override {
    calls.push_back("connect");
    return connects;
  }
  bool CloseDataFile(bool truncate, bool) override {
    calls.push_back(truncate ? "close truncated" : "close");
    return true;
  }

  std::vector<std::string> calls;
  // Everything succeeds by default; a case switches one of these off to lead the code into a
  // failure path.
  bool loads = true;
  bool mapped = true;
  bool connects = true;
};

// Makes a block whose values are easy to recognise in the database: InputMax is one above InputMin
// and the gains run 10, 20 up to 320.
TVirtChannelSettings Block(float inputMin, const char16_t* unit = u"mV") {
  TVirtChannelSettings block = NewVirtChannelSettings();
  block.InputMin = inputMin;
  block.InputMax = inputMin + 1;
  // Copies up to the terminator or 11 characters, whichever comes first; the rest of the field
  // keeps what NewVirtChannelSettings put there.
  for (int i = 0; unit[i] && i < 11; ++i) block.OutputUnit[i] = unit[i];
  block.AveragingFactor = 7;
  for (int i = 0; i < 32; ++i) block.BandGain[i] = static_cast<float>(i + 1) * 10;
  return block;
}

// Every change carries both a block and a value; its kind decides which of them counts, so a test
// can fill in the other to show that it is ignored.
TMultiSettings Change(double time, int channel, int kind, const TVirtChannelSettings& block, float value = 0) {
  TMultiSettings change{};
  change.time = time;
  change.number = channel;
  change.kind = kind;
  change.settings = block;
  change.value = value;
  return change;
}

class SettingChangesTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    // The list belongs to the program, not to the fixture, so changes left by another test would
    // be stored or replayed here too.
    GetMultiSettingsList().RemoveAll();
    ZScoreTwoSiteMode = false;
    settings_ = MakeDatabase("Settings.emp", DataRoot() / "SettingsTemp.dat");
    ASSERT_TRUE(WriteSessionFileTrailer(settings_, false, false));
    // Each channel has its role: 101 is a plain one, 102 has band rows and 103 has selection rows.
    // Constant2 of 1 and InputMin of -5 mark a row that nobody has changed.
    for (auto [channel, algorithm] : {std::pair{101, 1}, {102, 82}, {103, 87}}) {
      AddRow<CRecVCSettings>(settings_, [&, channel = channel, algorithm = algorithm](CRecVCSettings& r) {
        r.VChannelNumber = static_cast<short>(channel);
        r.AlgorithmID = static_cast<BYTE>(algorithm);
        r.Constant2 = 1.0f;
        r.InputMin = -5.0f;
      });
    }
    for (int band : {1, 2, 3}) AddBand(settings_, 102, band, 1.0f);
    AddConstant(settings_, 501, 0.5f);
  }
  void TearDown() override {
    GetMultiSettingsList().RemoveAll();
    ZScoreTwoSiteMode = false;
    SessionTest::TearDown();
  }
  // Adds the changes in the order of the vector, which the tests write in order of time.
  void Record(std::vector<TMultiSettings>& changes) {
    for (TMultiSettings& change : changes) GetMultiSettingsList().AddTail(&change);
  }
  std::map<int, std::pair<float, float>> Rows() {  // channel: Constant2, InputMin
    std::map<int, std::pair<float, float>> rows;
    ForEachFixtureRow<CRecVCSettings>(settings_, [&](CRecVCSettings& r) {
      rows[r.VChannelNumber] = {r.Constant2, r.InputMin};
    });
    return rows;
  }
  CString settings_;
};

TEST_F(SettingChangesTest, StoredChangesEndWithTheLastOfEachChannel) {
  // For 101 the block gives 5, the value change sets the constant to 9 without using its block of
  // 99, and the last block gives 6, so the row ends as 9 and 6. Changes for a channel or constant
  // without a row are passed over and do not make the call fail.
  std::vector<TMultiSettings> changes = {
      Change(1.0, 101, kMultiSettingsBlock, Block(5.0f)),
      Change(2.0, 101, kMultiSettingsValue, Block(99.0f), 9.0f),
      Change(3.0, 101, kMultiSettingsBlock, Block(6.0f)),
      Change(3.0, 102, kMultiSettingsBoth, Block(7.0f), 4.0f),
      Change(3.5, 150, kMultiSettingsBoth, Block(8.0f), 4.0f),  // no row: skipped
      Change(4.0, 501, kMultiSettingsValue, Block(0.0f), 2.5f),
      Change(4.0, 600, kMultiSettingsValue, Block(0.0f), 3.5f),  // no constant: skipped
  };
  Record(changes);
  MessageLog messages;
  ASSERT_TRUE(StoreMultiSettings(nullptr, settings_));
  EXPECT_TRUE(messages.texts.empty());
  const auto rows = Rows();
  EXPECT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.at(101), std::make_pair(9.0f, 6.0f));  // a block change leaves the constant alone
  EXPECT_EQ(rows.at(102), std::make_pair(4.0f, 7.0f));
  // The gain for band 2 is 20, the second element of the block's array.
  ForEachFixtureRow<CRecChannelBands>(settings_, [](CRecChannelBands& r) {
    EXPECT_FLOAT_EQ(r.BandGain, r.BandNumber * 10.0f);
  });
  // The block has 32 gains, but only the rows already there are updated; none are added.
  EXPECT_EQ(CountRows(settings_, _T("SELECT * FROM ChannelBands")), 3);
  EXPECT_EQ(CountRows(settings_, _T("SELECT * FROM GeneralConstants WHERE Value = 2.5")), 1);
  EXPECT_EQ(GetMultiSettingsList().GetCount(), 7);  // the list is left as it was
}

TEST_F(SettingChangesTest, SelectionRowsFollowTheItemsInUse) {
  for (int item : {1, 5, 77}) {
    AddRow<CRecChannelBands>(settings_, [&](CRecChannelBands& r) {
      r.VChannelNumber = 103;
      r.AlgorithmID = 87;
      r.BandNumber = static_cast<short>(item);
      r.BandLCF = 3.0f;
      r.OptionSelection = TRUE;
    });
  }
  TVirtChannelSettings block = Block(1.0f);
  // Items are counted from 1, the array from 0.
  for (int item : {2, 5, 77, 78}) block.OptionSelection[item - 1] = 1;
  std::vector<TMultiSettings> changes = {Change(1.0, 103, kMultiSettingsBlock, block)};
  Record(changes);
  ZScoreTwoSiteMode = true;  // two sites: 76 items in use
  ASSERT_TRUE(StoreMultiSettings(nullptr, settings_));
  std::set<int> items;
  ForEachFixtureRow<CRecChannelBands>(
      settings_,
      [&](CRecChannelBands& r) {
        items.insert(r.BandNumber);
        EXPECT_TRUE(r.OptionSelection);
        // The block's gains of 10 and up are not copied to selection rows.
        EXPECT_FLOAT_EQ(r.BandGain, 1.0f);
        // BandLCF is still 3, so the row of an item that stays selected keeps its other columns.
        if (r.BandNumber == 5) {
          EXPECT_FLOAT_EQ(r.BandLCF, 3.0f);
        }
      },
      _T("SELECT * FROM ChannelBands WHERE VChannelNumber = 103"));
  // 1 goes because it is no longer selected, 2 and 78 are new and 5 stays. 77 goes although the
  // block selects it, because it is not in use with two sites.
  EXPECT_EQ(items, (std::set<int>{2, 5, 78}));
}

TEST_F(SettingChangesTest, EmptyListTouchesNothing) {
  MessageLog messages;
  // The folder does not exist, so success without a message shows that an empty list ends the call
  // before the file matters.
  EXPECT_TRUE(StoreMultiSettings(nullptr, SuitePath(DataRoot() / "missing" / "Settings.dat")));
  EXPECT_TRUE(messages.texts.empty());
}

TEST_F(SettingChangesTest, ReplayAppliesChangesUpToAndIncludingTheTime) {
  std::vector<TMultiSettings> changes = {
      Change(1.0, 101, kMultiSettingsBlock, Block(5.0f)),
      Change(2.0, 102, kMultiSettingsBoth, Block(6.0f), 4.0f),
      Change(2.0, 501, kMultiSettingsValue, Block(0.0f), 2.5f),
      Change(3.0, 101, kMultiSettingsBlock, Block(7.0f)),
  };
  Record(changes);
  struct Case {
    double time;
    std::vector<std::string> calls;
  };
  // Each replay first loads the stored settings and drops edited ones, so it starts from the same
  // state whatever was applied before. At 1.999 only the first change is due; at 2.0 both changes
  // of that time are applied, and for 102 the block goes in before the value. The change at 3.0 is
  // never due.
  const Case cases[] = {
      {0.5, {"load SettingsTemp.dat 1"}},
      {1.999, {"load SettingsTemp.dat 1", "store 101 5.000000"}},
      {2.0,
       {"load SettingsTemp.dat 1", "store 101 5.000000", "store 102 6.000000", "value 102 4.000000",
        "value 501 2.500000"}},
  };
  for (const Case& c : cases) {
    FakeChannelSet set;
    ReplaySettingsChangesUntil(set, c.time);
    EXPECT_EQ(set.calls, c.calls) << c.time;
  }
  FakeChannelSet unloadable;
  // All four changes are due at 10.0, yet none may be applied on top of settings that failed to
  // load.
  unloadable.loads = false;
  ReplaySettingsChangesUntil(unloadable, 10.0);
  EXPECT_EQ(unloadable.calls, std::vector<std::string>{"load SettingsTemp.dat 1"});
}

TEST_F(SettingChangesTest, EditedSettingsAndConstantsSaved) {
  // The program's channel set: 101 edited, 102 never edited, 103 without
  // a settings block of its own.
  CDBChannelSet set;
  for (int number : {101, 102, 103}) {
    auto channel = std::make_unique<CVirtChannel>(uint32_t(number), 1, 1, 0, nullptr, u"virtual", 0, 0);
    // The values become 3, 4 and 5, all different from the 1 in the database, so a row still
    // holding 1 proves that its channel was not saved.
    channel->settableValue = float(number - 98);
    ASSERT_TRUE(set.AddVirtChannel(channel));
  }
  auto constant = std::make_unique<CGenConstantChannel>(501, _T("k"), 6.5f);
  ASSERT_TRUE(set.AddConstantChannel(constant));
  ASSERT_TRUE(set.StoreVirtChannelSettings(101, Block(12.0f, u"Volts long unit")));
  set.FindVirtChannel(103)->settingsPending = 1;  // marked, but no block came
  MessageLog messages;
  ASSERT_TRUE(SaveVirtualChannelSettings(nullptr, set, settings_));
  EXPECT_TRUE(messages.texts.empty());
  const auto rows = Rows();
  EXPECT_EQ(rows.at(101), std::make_pair(3.0f, 12.0f));
  EXPECT_EQ(rows.at(102), std::make_pair(1.0f, -5.0f));
  // The mark alone is not enough: without a block neither the settings nor the value 5 may reach
  // the row.
  EXPECT_EQ(rows.at(103), std::make_pair(1.0f, -5.0f));
  ForEachFixtureRow<CRecVCSettings>(settings_, [](CRecVCSettings& r) {
    if (r.VChannelNumber == 101) {
      // Block passes on 11 characters, "Volts long" and a space; saving cuts the last one.
      EXPECT_EQ(r.OutputUnit, CString(_T("Volts long")));  // ten characters at most
      EXPECT_EQ(r.AveragingFactor, 7);
    }
  });
  // The general constant is saved as it stands in the set, 6.5 in place of 0.5, with no edit after
  // it was added.
  EXPECT_EQ(CountRows(settings_, _T("SELECT * FROM GeneralConstants WHERE Value = 6.5")), 1);
}

TEST_F(SettingChangesTest, ReviewOpening) {
  struct Case {
    const char* what;
    bool mapped;
    bool connects;
    bool loads;
    bool result;
    std::vector<std::string> calls;
    int text;  // 0: none
  };
  // The order is fixed: mode, data file, channel set, settings. Without a mapped recording the
  // call ends right after the open. A later failure undoes the earlier steps, closing the file
  // without truncating it and then removing the channels and closing the devices. The settings are
  // loaded with 0, so edited ones are not dropped as they are in a replay. A failed connect adds
  // no message here.
  const Case cases[] = {
      {"ready", true, true, true, true, {"mode 3", "open", "connect", "load SettingsTemp.dat 0"}, 0},
      {"no recording", false, true, true, false, {"mode 3", "open"}, 421},
      {"connect fails", true, false, true, false, {"mode 3", "open", "connect", "close", "remove closing"}, 0},
      {"settings fail", true, true, false, false,
       {"mode 3", "open", "connect", "load SettingsTemp.dat 0", "close", "remove closing"}, 189},
  };
  for (const Case& c : cases) {
    FakeChannelSet set;
    set.mapped = c.mapped;
    set.connects = c.connects;
    set.loads = c.loads;
    MessageLog messages;
    EXPECT_EQ(OpenSessionDataForReview(nullptr, set, 3, _T("C:\\x\\Session.dat")), c.result) << c.what;
    EXPECT_EQ(set.calls, c.calls) << c.what;
    if (c.text == 0) {
      EXPECT_TRUE(messages.texts.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(messages.texts.size(), 1u) << c.what;
    // Text 189 is followed by the path of the settings file, while 421 stands alone.
    const CString expected = LoadLangString(c.text) + (c.text == 189 ? SessionSettingsTempPath() : CString());
    EXPECT_EQ(messages.texts[0], expected) << c.what;
  }
}

}  // namespace
