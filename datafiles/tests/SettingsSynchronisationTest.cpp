/*
 * Runs SyncSettingsWithChannelSet on a session's settings file and reads the rows back to see what
 * was added, refreshed, kept or removed. The fixture makes a channel set and a settings database,
 * and the helpers fill them with rows that differ on purpose. The call gets the settings path but
 * not the channel set, so both have to be in place beforehand. Messages are collected by a
 * MessageLog that is created before the call. The failing cases check the message text as well as
 * the return value.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "SessionFixtures.h"
#include "datafiles/SettingsSynchronisation.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

// Holds the two sides of a synchronisation: set_ is the channel set to follow, settings_ the
// session's stored copy. Both are made anew in SetUp, which a test may call again to start over.
class SettingsSynchronisationTest : public SessionTest {
 protected:
  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the base class has to be run from here,
    // before its environment is used.
    SessionTest::SetUp();
    set_ = MakeChannelSet();
    settings_ = MakeDatabase("Settings.emp", DataRoot() / "Clients" / "7" / "Sess0002" / "Settings.dat");
    ASSERT_TRUE(WriteSessionFileTrailer(settings_, false, false));
  }
  // The defaults 42, 0 and 1 differ from the 0.5, 3 and 4 that the main test gives the channel
  // set. A value read back therefore shows which side it came from.
  void AddSettingsRow(int channel, int algorithm, bool constantFlag, float constant2, float inputMin = 42.0f,
                      short coefficients = 0, short averaging = 1) {
    AddRow<CRecVCSettings>(settings_, [&](CRecVCSettings& r) {
      r.VChannelNumber = static_cast<short>(channel);
      r.AlgorithmID = static_cast<BYTE>(algorithm);
      r.Input2 = constantFlag;
      r.Constant2 = constant2;
      r.InputMin = inputMin;
      r.NumberOfFilterCoefficients = coefficients;
      r.AveragingFactor = averaging;
      r.SettingGroup = 1;
    });
  }
  void AddStatistic(int channel, int algorithm, const TCHAR* description) {
    AddRow<CRecODStatistics>(settings_, [&](CRecODStatistics& r) {
      r.VirtualChannelNumber = static_cast<short>(channel);
      r.AlgorithmID = static_cast<short>(algorithm);
      r.ChannelDescription = description;
    }, true);
  }
  CString set_;
  CString settings_;
};

TEST_F(SettingsSynchronisationTest, ChannelsConstantsAndStatisticsFollowTheChannelSet) {
  // The fourth argument is the second input. With 0 the rows below expect Input2, the constant
  // flag, to be true; with a channel or a constant number they expect false.
  AddVirtualChannel(set_, 101, 1, 0, 2.0f, _T("Alpha new"));
  AddVirtualChannel(set_, 102, 6, 101);  // a second channel, no settings (Boolean AND)
  AddVirtualChannel(set_, 103, 1, 501);  // new, fed by a constant
  AddVirtualChannel(set_, 104, 57, 0);
  AddVirtualChannel(set_, 105, 81, 0);
  AddVirtualChannel(set_, 106, 1, 0);    // its algorithm changed
  AddVirtualChannel(set_, 107, 1, 102);  // its second input became a channel
  // Channel 102 is left out. It has a second channel and no settings of its own, so its stored row
  // is expected to go.
  for (int channel : {101, 103, 104, 105, 106, 107}) AddAlgorithmSettings(set_, channel, {0.5f, 9.0f, _T("mV"), 4, 3});
  AddConstant(set_, 501, 3.5f, _T("Gain"));
  AddConstant(set_, 502, 1.0f, _T("Offset"));

  AddSettingsRow(101, 1, true, 9.0f);  // the user's values stay
  AddSettingsRow(102, 6, true, 0.0f);
  AddSettingsRow(104, 57, true, 0.0f);
  AddSettingsRow(105, 81, true, 0.0f);
  // Stored with algorithm 2 while the channel set has 1, so the whole row is replaced instead of
  // single fields being refreshed.
  AddSettingsRow(106, 2, true, 0.0f);
  AddSettingsRow(107, 1, true, 6.0f);
  AddSettingsRow(199, 1, true, 0.0f);
  // Constant 501 takes the new name but keeps the stored value 7. Constant 503 is not in the
  // channel set and goes, while 502 is added.
  AddConstant(settings_, 501, 7.0f, _T("Old name"));
  AddConstant(settings_, 503, 1.0f);
  // The statistic with algorithm 0 bears the channel's own name and is renamed with it. The one
  // with algorithm 25 keeps its text, and that of channel 199 goes with its channel.
  AddStatistic(101, 0, _T("Alpha old"));
  AddStatistic(101, 25, _T("Alpha mean"));
  AddStatistic(199, 25, _T("Gone"));

  MessageLog messages;
  ASSERT_TRUE(SyncSettingsWithChannelSet(nullptr, settings_));
  EXPECT_TRUE(messages.texts.empty());

  // The tuple order is algorithm, constant flag, second constant, input minimum, coefficients,
  // averaging and output unit. The expected tuples below have to follow it.
  std::map<int, std::tuple<int, bool, float, float, int, int, CString>> rows;
  ForEachFixtureRow<CRecVCSettings>(settings_, [&](CRecVCSettings& r) {
    rows[r.VChannelNumber] = {r.AlgorithmID, r.Input2 != FALSE, r.Constant2, r.InputMin, r.NumberOfFilterCoefficients,
                              r.AveragingFactor, r.OutputUnit};
  });
  std::set<int> channels;
  for (const auto& [channel, row] : rows) channels.insert(channel);
  EXPECT_EQ(channels, (std::set<int>{101, 103, 104, 105, 106, 107}));
  EXPECT_EQ(rows.at(101), std::make_tuple(1, true, 9.0f, 42.0f, 0, 1, CString()));
  // Constant2 is 3.5, the value that constant 501 has in the channel set, not the 7 stored in the
  // settings file.
  EXPECT_EQ(rows.at(103), std::make_tuple(1, false, 3.5f, 0.5f, 3, 4, CString(_T("mV"))));
  EXPECT_EQ(rows.at(104), std::make_tuple(57, true, 0.0f, 42.0f, 3, 1, CString()));  // coefficients refreshed
  EXPECT_EQ(rows.at(105), std::make_tuple(81, true, 0.0f, 42.0f, 0, 4, CString()));  // averaging refreshed
  EXPECT_EQ(rows.at(106), std::make_tuple(1, true, 0.0f, 0.5f, 3, 4, CString(_T("mV"))));
  EXPECT_EQ(rows.at(107), std::make_tuple(1, false, 0.0f, 42.0f, 0, 1, CString()));  // only the flag

  std::map<int, std::pair<CString, float>> constants;
  ForEachFixtureRow<CRecGeneralConstant>(settings_, [&](CRecGeneralConstant& r) {
    constants[r.ConstantNumber] = {r.Description, r.Value};
  });
  EXPECT_EQ(constants.size(), 2u);
  EXPECT_EQ(constants.at(501), std::make_pair(CString(_T("Gain")), 7.0f));
  EXPECT_EQ(constants.at(502), std::make_pair(CString(_T("Offset")), 1.0f));

  // A multiset keeps equal descriptions apart, so a statistic stored twice would make the
  // comparison fail.
  std::multiset<CString> statistics;
  ForEachFixtureRow<CRecODStatistics>(settings_, [&](CRecODStatistics& r) { statistics.insert(r.ChannelDescription); });
  EXPECT_EQ(statistics, (std::multiset<CString>{_T("Alpha new"), _T("Alpha mean")}));
}

// What counts is how many bands each side has. Two against two leaves the file alone, even though
// it holds band 5 and the set band 2. Three against two brings the file in line: band 4 goes,
// bands 2 and 3 come.
TEST_F(SettingsSynchronisationTest, BandsOnlyWhenTheirNumbersDiffer) {
  using Bands = std::set<std::pair<int, int>>;
  struct Case {
    const char* what;
    Bands inSet;
    Bands inFile;
    Bands after;
  };
  const Case cases[] = {
      {"added and removed", {{101, 1}, {101, 2}, {101, 3}}, {{101, 1}, {101, 4}}, {{101, 1}, {101, 2}, {101, 3}}},
      {"same number, other bands", {{101, 1}, {101, 2}}, {{101, 1}, {101, 5}}, {{101, 1}, {101, 5}}},
      {"channel set without bands", {}, {{101, 1}, {102, 1}}, {}},
      {"more in the file", {{101, 1}}, {{101, 1}, {101, 2}, {101, 3}}, {{101, 1}}},
  };
  for (const Case& c : cases) {
    // GoogleTest runs SetUp once per test, not once per case. Calling it here gives each case new
    // databases, without the bands of the case before.
    SetUp();
    AddVirtualChannel(set_, 101, 6, 0);
    // Gain 2 marks bands of the channel set and gain 5 those of the file. A band that was already
    // in the file has to come back with 5, which shows that it was not written again.
    for (auto [channel, band] : c.inSet) AddBand(set_, channel, band, 2.0f);
    for (auto [channel, band] : c.inFile) AddBand(settings_, channel, band, 5.0f);
    MessageLog messages;
    ASSERT_TRUE(SyncSettingsWithChannelSet(nullptr, settings_)) << c.what;
    Bands after;
    ForEachFixtureRow<CRecChannelBands>(settings_, [&](CRecChannelBands& r) {
      after.insert({r.VChannelNumber, r.BandNumber});
      if (c.inFile.count({r.VChannelNumber, r.BandNumber})) {
        EXPECT_FLOAT_EQ(r.BandGain, 5.0f) << c.what;
      }
    });
    EXPECT_EQ(after, c.after) << c.what;
  }
}

TEST_F(SettingsSynchronisationTest, UnknownAlgorithmOfAStoredRowStopsAfterTheEarlierSteps) {
  AddVirtualChannel(set_, 101, 6, 0);  // no settings of its own: the stored row is kept as it is
  AddVirtualChannel(set_, 102, 1, 0);
  AddAlgorithmSettings(set_, 102);
  AddConstant(set_, 501, 1.0f, _T("New"));
  AddSettingsRow(101, 103, true, 0.0f);  // a number without an algorithm
  MessageLog messages;
  // A false result does not mean an untouched file. The new constant and the row of channel 102
  // were stored before the unknown algorithm was met, and they stay.
  EXPECT_FALSE(SyncSettingsWithChannelSet(nullptr, settings_));
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], LoadLangString(583));
  EXPECT_EQ(CountRows(settings_, _T("SELECT * FROM GeneralConstants WHERE ConstantNumber = 501")), 1);
  EXPECT_EQ(CountRows(settings_, _T("SELECT * FROM VCSettings WHERE AlgorithmID = 1")), 1);  // step 9 stored
}

TEST_F(SettingsSynchronisationTest, UnreadableSettingsFile) {
  const fs::path missing = DataRoot() / "Clients" / "7" / "Sess0009" / "Settings.dat";
  MessageLog messages;
  EXPECT_FALSE(SyncSettingsWithChannelSet(nullptr, SuitePath(missing)));
  ASSERT_FALSE(messages.texts.empty());
  // Earlier messages are allowed; the last one has to name the file.
  EXPECT_EQ(messages.texts.back(), LoadLangString(189) + SuitePath(missing));
}

}  // namespace
