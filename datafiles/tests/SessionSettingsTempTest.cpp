/*
 * Checks how CreateSessionSettingsTemp builds the temporary settings database from the channel
 * set, the folder of an earlier session and the current favourite. A test fills these sources
 * first, makes the call, and then reads the result back from SessionSettingsTempPath. Part of the
 * input is program-wide state, g_strCurrentFavourite and g_bODMultiSetting, which has to be set
 * before the call. A failure shows as a false result together with a text in MessageLog.
 */
#include <gtest/gtest.h>

#include <map>

#include "SessionFixtures.h"
#include "datafiles/SessionSettingsTemp.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

// The columns of a VCSettings row that the tests compare. constantFlag is Input2 read as a yes or
// no; the other fields are taken as stored.
struct VCRow {
  int algorithm;
  bool constantFlag;
  float constant2;
  int settingGroup;
  float inputMin;
  float inputMax;
  CString unit;
};

class SessionSettingsTempTest : public SessionTest {
 protected:
  void SetUp() override {
    SessionTest::SetUp();
    set_ = MakeChannelSet();
  }
  // Reads the finished file back, keyed by channel number. Two rows of one channel would fall
  // together here, so the size of the map counts channels.
  std::map<int, VCRow> WorkingRows() {
    std::map<int, VCRow> rows;
    ForEachFixtureRow<CRecVCSettings>(SessionSettingsTempPath(), [&](CRecVCSettings& r) {
      rows[r.VChannelNumber] = {r.AlgorithmID, r.Input2 != FALSE, r.Constant2, r.SettingGroup,
                                r.InputMin,    r.InputMax,        r.OutputUnit};
    });
    return rows;
  }
  // An earlier session whose settings hold algorithm-64 seeds for channels.
  CString EarlierSession(std::initializer_list<std::pair<int, float>> seeds) {
    const fs::path folder = DataRoot() / "Clients" / "7" / "Sess0003";
    const CString settings = MakeDatabase("Settings.emp", folder / "Settings.dat");
    EXPECT_TRUE(WriteSessionFileTrailer(settings, false, false));
    for (auto [channel, seed] : seeds) {
      // Before C++20 a lambda cannot capture structured bindings, so the init-captures give it
      // ordinary copies under the same names.
      AddRow<CRecVCSettings>(settings, [&, channel = channel, seed = seed](CRecVCSettings& r) {
        r.VChannelNumber = static_cast<short>(channel);
        r.AlgorithmID = 64;
        r.InputMin = seed;
      });
    }
    return SuitePath(folder);
  }
  // A favourite of the data root's Presets folder, made current.
  CString MakeFavourite(bool openDisplay, const TCHAR* odSet, const TCHAR* rrSet, int presetRows = 1) {
    const CString path = MakeDatabase("Presets.emp", DataRoot() / "Presets" / "calm.fvr");
    for (int i = 0; i < presetRows; ++i) {
      // The OD and RR values differ from each other, so the result shows which side a field was
      // copied from. More than one row is made only to test that case.
      AddRow<CRecPresetInfo>(path, [&](CRecPresetInfo& r) {
        r.OpenSession = openDisplay;
        r.ODChannelSetFileName = odSet;
        r.RRChannelSetFileName = rrSet;
        r.ODScreenNumber = 2;
        r.ODScreen1FileName = _T("od1.scr");
        r.RRScreenNumber = 1;
        r.RRScreen1FileName = _T("rr1.scr");
        r.ScriptFileName = _T("walk.prt");
        r.ExcelFileName = _T("sheet.xls");
        r.AutoRejection = TRUE;
      }, true);
    }
    // One statistics row and one rejection row are enough to see whether each table is carried
    // over.
    AddRow<CRecODStatistics>(path, [](CRecODStatistics& r) {
      r.VirtualChannelNumber = 101;
      r.ChannelDescription = _T("Alpha");
      r.AlgorithmID = 25;
    }, true);
    AddRow<CRecRejection>(path, [](CRecRejection& r) {
      r.ChannelNumber = 101;
      r.ThresholdValue = 40.0f;
    });
    // The global takes the bare file name, without the Presets folder.
    g_strCurrentFavourite = _T("calm.fvr");
    return path;
  }
  CString set_;
};

TEST_F(SessionSettingsTempTest, BuiltFromTheChannelSetWithSeedsOfAnEarlierSession) {
  // The fourth argument is the second input. 0 means the channel works with its own constant, so
  // 101 ends with the flag set and 2.5 stored.
  AddVirtualChannel(set_, 101, 1, 0, 2.5f);
  AddVirtualChannel(set_, 102, 6, 101);  // a second channel and no settings: no row
  AddVirtualChannel(set_, 103, 6, 0, 7.0f);  // Boolean AND: no settings of its own
  // The second input is general constant 501, so the flag stays off and the constant's value,
  // 3.25, is stored in Constant2.
  AddVirtualChannel(set_, 104, 1, 501);
  // 105 and 106 are set up alike; only 105 has a seed in the earlier session, which shows both
  // outcomes side by side.
  AddVirtualChannel(set_, 105, 64, 0);
  AddVirtualChannel(set_, 106, 64, 0);
  AddVirtualChannel(set_, 107, 1, 101);  // a second channel: flag and constant as a new row has them
  for (int channel : {101, 104, 105, 106, 107}) AddAlgorithmSettings(set_, channel, {0.5f, 9.0f, _T("mV")});
  AddConstant(set_, 501, 3.25f, _T("Gain"));
  AddBand(set_, 101, 1, 0.5f);
  // Channel 108 has a seed but is not in the channel set, so it must not gain a row.
  const CString earlier = EarlierSession({{105, 11.0f}, {108, 12.0f}});

  MessageLog messages;
  ASSERT_TRUE(CreateSessionSettingsTemp(nullptr, earlier));
  EXPECT_TRUE(messages.texts.empty());
  const auto rows = WorkingRows();
  // The six are 101 and 103 to 107: 102 is dropped and 108 never comes in.
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_FALSE(rows.count(102));
  EXPECT_TRUE(rows.at(101).constantFlag);
  EXPECT_FLOAT_EQ(rows.at(101).constant2, 2.5f);
  EXPECT_EQ(rows.at(101).unit, CString(_T("mV")));
  EXPECT_FLOAT_EQ(rows.at(101).inputMin, 0.5f);
  // A channel of this algorithm gets a row although the set holds no settings for it; group and
  // unit then stay at 0 and empty.
  EXPECT_TRUE(rows.at(103).constantFlag);
  EXPECT_EQ(rows.at(103).settingGroup, 0);
  EXPECT_EQ(rows.at(103).unit, CString());
  EXPECT_FALSE(rows.at(104).constantFlag);
  EXPECT_FLOAT_EQ(rows.at(104).constant2, 3.25f);
  EXPECT_FLOAT_EQ(rows.at(105).inputMin, 11.0f);  // the earlier seed
  EXPECT_FLOAT_EQ(rows.at(105).inputMax, 9.0f);   // the rest from the channel set
  // Once the earlier session has any seeds, a channel missing among them gets -1 instead of the
  // 0.5 of the channel set.
  EXPECT_FLOAT_EQ(rows.at(106).inputMin, -1.0f);  // no earlier seed
  EXPECT_FALSE(rows.at(107).constantFlag);
  EXPECT_FLOAT_EQ(rows.at(107).constant2, 0.0f);

  const CString temp = SessionSettingsTempPath();
  // The constants, the bands and the channel set's name travel into the temporary file with the
  // settings.
  EXPECT_EQ(CountRows(temp, _T("SELECT * FROM GeneralConstants WHERE ConstantNumber = 501 AND Description = 'Gain'")), 1);
  EXPECT_EQ(CountRows(temp, _T("SELECT * FROM ChannelBands WHERE VChannelNumber = 101 AND BandGain = 0.5")), 1);
  EXPECT_EQ(CountRows(temp, _T("SELECT * FROM FileName WHERE ChannelSetName = 'set.chs'")), 1);
  EXPECT_EQ(CountRows(temp, _T("SELECT * FROM SessionSettings")), 0);  // no favourite
  EXPECT_EQ(CheckSessionFileTrailer(temp, false), trailerCurrent);
}

TEST_F(SessionSettingsTempTest, EarlierSessionWithoutSeedsLeavesTheChannelSetsInputMin) {
  AddVirtualChannel(set_, 105, 64, 0);
  AddAlgorithmSettings(set_, 105, {0.75f});
  MessageLog messages;
  // An earlier session with no seeds at all is treated differently from one that lacks this
  // channel's: the set's 0.75 stays and no -1 is written.
  ASSERT_TRUE(CreateSessionSettingsTemp(nullptr, EarlierSession({})));
  EXPECT_FLOAT_EQ(WorkingRows().at(105).inputMin, 0.75f);
}

TEST_F(SessionSettingsTempTest, MissingInputsAreReported) {
  struct Case {
    const char* what;
    std::function<void(const CString& set)> arrange;
    int text;
  };
  // All three gaps end in the same text, so the case's name is what tells a failing one apart.
  const Case cases[] = {
      {"missing constant", [](const CString& set) { AddVirtualChannel(set, 101, 1, 502); }, 583},
      {"missing algorithm", [](const CString& set) { AddVirtualChannel(set, 101, 33, 0); }, 583},
      {"missing settings row", [](const CString& set) { AddVirtualChannel(set, 101, 1, 0); }, 583},
  };
  for (const Case& c : cases) {
    // Called by hand so that each case starts with a channel set of its own; gtest runs it only
    // once per test.
    SetUp();
    c.arrange(set_);
    MessageLog messages;
    EXPECT_FALSE(CreateSessionSettingsTemp(nullptr, CString())) << c.what;
    ASSERT_EQ(messages.texts.size(), 1u) << c.what;
    EXPECT_EQ(messages.texts[0], LoadLangString(c.text)) << c.what;
  }
}

TEST_F(SessionSettingsTempTest, EarlierSessionWithoutSettingsFile) {
  // The folder exists but holds no Settings.dat.
  const fs::path folder = FreshFolder("Clients/7/Sess0004");
  MessageLog messages;
  EXPECT_FALSE(CreateSessionSettingsTemp(nullptr, SuitePath(folder)));
  ASSERT_FALSE(messages.texts.empty());
  // Other texts may come before it; the last one has to name the file that is missing, with its
  // full path.
  EXPECT_EQ(messages.texts.back(), LoadLangString(189) + SuitePath(folder) + _T("\\Settings.dat"));
  EXPECT_EQ(CountRows(SessionSettingsTempPath(), _T("SELECT * FROM FileName")), 0);  // the bare template
}

TEST_F(SessionSettingsTempTest, FavouriteScreensStatisticsAndRejections) {
  struct Case {
    const char* what;
    bool openDisplay;
    bool multiSetting;
    const TCHAR* odSet;
    const TCHAR* rrSet;
    const TCHAR* reviewSet;  // expected RRChannelSetFileName
    const TCHAR* reviewScreen;
    long statistics;
    const TCHAR* script;
  };
  // The review side takes over the OD set and screen only if the favourite opens the display,
  // several settings are allowed and the set names differ apart from case. So set.chs and
  // other.chs give set.chs with od1.scr in the second case, while each of the others breaks one
  // condition and keeps the favourite's own review set and rr1.scr.
  const Case cases[] = {
      {"names equal but for case", true, true, _T("set.chs"), _T("SET.CHS"), _T("SET.CHS"), _T("rr1.scr"), 1, _T("")},
      {"different names", true, true, _T("set.chs"), _T("other.chs"), _T("set.chs"), _T("od1.scr"), 1, _T("")},
      {"one setting for all", true, false, _T("set.chs"), _T("other.chs"), _T("other.chs"), _T("rr1.scr"), 1, _T("")},
      {"script favourite", false, true, _T("set.chs"), _T("other.chs"), _T("other.chs"), _T("rr1.scr"), 0,
       _T("walk.prt")},
  };
  for (const Case& c : cases) {
    SetUp();
    MakeFavourite(c.openDisplay, c.odSet, c.rrSet);
    g_bODMultiSetting = c.multiSetting;
    MessageLog messages;
    // The channel set has no channels here; creation succeeds all the same, so only the favourite
    // decides the outcome.
    ASSERT_TRUE(CreateSessionSettingsTemp(nullptr, CString())) << c.what;
    int rows = 0;
    ForEachFixtureRow<CRecSessionSettings>(SessionSettingsTempPath(), [&](CRecSessionSettings& r) {
      ++rows;
      EXPECT_EQ(r.RRChannelSetFileName, CString(c.reviewSet)) << c.what;
      EXPECT_EQ(r.RRScreen1FileName, CString(c.reviewScreen)) << c.what;
      EXPECT_EQ(r.ODChannelSetFileName, CString(c.odSet)) << c.what;
      // A script favourite loses its OD screen and worksheet but keeps the OD set name; the script
      // name in turn is taken over only for a script favourite.
      EXPECT_EQ(r.ODScreen1FileName, CString(c.openDisplay ? _T("od1.scr") : _T(""))) << c.what;
      EXPECT_EQ(r.ExcelFileName, CString(c.openDisplay ? _T("sheet.xls") : _T(""))) << c.what;
      EXPECT_EQ(r.ScriptFileName, CString(c.script)) << c.what;
      EXPECT_TRUE(r.AutoRejection) << c.what;
    });
    EXPECT_EQ(rows, 1) << c.what;
    const CString temp = SessionSettingsTempPath();
    // Statistics follow the OD screen and are absent for a script favourite, while the rejections
    // are copied in every case.
    EXPECT_EQ(CountRows(temp, _T("SELECT * FROM ODStatistics WHERE ChannelDescription = 'Alpha'")), c.statistics)
        << c.what;
    EXPECT_EQ(CountRows(temp, _T("SELECT * FROM Rejection WHERE ThresholdValue = 40")), 1) << c.what;
  }
}

TEST_F(SessionSettingsTempTest, FavouriteWithTwoInformationRows) {
  AddVirtualChannel(set_, 101, 1, 0);
  AddAlgorithmSettings(set_, 101);
  // A favourite must hold exactly one information row; the second one makes the creation fail.
  MakeFavourite(true, _T("set.chs"), _T("set.chs"), 2);
  MessageLog messages;
  EXPECT_FALSE(CreateSessionSettingsTemp(nullptr, CString()));
  ASSERT_FALSE(messages.texts.empty());
  EXPECT_EQ(messages.texts.back(), LoadLangString(583));
  // Channel 101 is complete and would have given a row, yet none is left in the file after the
  // failure.
  EXPECT_EQ(CountRows(SessionSettingsTempPath(), _T("SELECT * FROM VCSettings")), 0);
}

}  // namespace
