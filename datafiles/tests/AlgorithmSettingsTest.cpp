#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "ContentFixtures.h"
#include "datafiles/AlgorithmSettingsCheck.h"
#include "datafiles/ProgramTexts.h"
#include "db/CADORecordset.h"

namespace fs = std::filesystem;
using namespace testenv;

namespace {

// Channels and settings rows by number; a number listed twice has no single row.
class FakeLookup : public IAlgorithmRowLookup {
 public:
  std::multimap<short, TVirtualChannelRow> channels;
  std::multimap<short, TAlgorithmSettingsRow> settings;
  std::optional<TVirtualChannelRow> Channel(short n) override { return Only(channels, n); }
  std::optional<TAlgorithmSettingsRow> Settings(short n) override { return Only(settings, n); }

 private:
  template <class Row>
  static std::optional<Row> Only(const std::multimap<short, Row>& rows, short n) {
    if (rows.count(n) != 1) return std::nullopt;
    return rows.find(n)->second;
  }
};

TVirtualChannelRow Channel(short number, int algorithm, short input1 = 0) {
  return TVirtualChannelRow{number, static_cast<uint8_t>(algorithm), input1};
}

struct S : TAlgorithmSettingsRow {
  S& Group(int v) { SettingGroup = static_cast<uint8_t>(v); return *this; }
  S& Ord(int v) { Order = static_cast<uint8_t>(v); return *this; }
  S& C1(float v) { Coefficient1 = v; return *this; }
  S& C2(float v) { Coefficient2 = v; return *this; }
  S& Avg(int v) { AveragingFactor = static_cast<short>(v); return *this; }
  S& Opt(int v) { Option = static_cast<uint8_t>(v); return *this; }
  S& Ty(int v) { Type = static_cast<uint8_t>(v); return *this; }
  S& RD(float r, float d) { Ripple = r; Damping = d; return *this; }
  S& Nfc(int v) { NumberOfFilterCoefficients = static_cast<short>(v); return *this; }
};

constexpr auto kSet = TAlgorithmRules::channelSet;
constexpr auto kSession = TAlgorithmRules::sessionSettings;

TEST(AlgorithmRules, TableOfCases) {
  // Sources for element selection: 10 z-score (its settings: 3 coefficients),
  // 11 matrix over 10, 12 reaction processing, 13 multi-band (averaging 0),
  // 14 coherence, 15 a channel listed twice, 16 matrix over nothing.
  FakeLookup lookup;
  lookup.channels.insert({10, Channel(10, 57)});
  lookup.channels.insert({11, Channel(11, 96, 10)});
  lookup.channels.insert({12, Channel(12, 73)});
  lookup.channels.insert({13, Channel(13, 82)});
  lookup.channels.insert({14, Channel(14, 62)});
  lookup.channels.insert({15, Channel(15, 73)});
  lookup.channels.insert({15, Channel(15, 73)});
  lookup.channels.insert({16, Channel(16, 96, 99)});
  lookup.settings.insert({10, S().Nfc(3)});
  lookup.settings.insert({11, S().Nfc(0)});
  lookup.settings.insert({13, S().Avg(0)});

  struct Case {
    const char* name;
    TAlgorithmRules rules;
    int algorithm;
    TVirtualChannelRow channel;
    TAlgorithmSettingsRow settings;
    bool passes;
  };
  const Case cases[] = {
      {"z-score with filter coefficients", kSet, 57, Channel(1, 57), S().Nfc(3).RD(0.5f, 2), true},
      {"z-score without them needs -1, -1", kSet, 57, Channel(1, 57), S().RD(-1, -1), true},
      {"z-score without them, other damping", kSet, 57, Channel(1, 57), S().RD(-1, 0), false},
      {"ZUVI factor of 100", kSet, 81, Channel(1, 81, 5), S().Avg(100), true},
      {"ZUVI factor equal to input 1", kSet, 81, Channel(1, 81, 5), S().Avg(5), true},
      {"ZUVI small factor", kSet, 81, Channel(1, 81, 5), S().Avg(6), false},
      {"ZUVI negative factor", kSet, 81, Channel(1, 81, 5), S().Avg(-1), false},
      {"mean with order", kSet, 25, Channel(1, 25), S().Ord(1), true},
      {"variance without order", kSet, 27, Channel(1, 27), S(), false},
      {"variability without order", kSet, 46, Channel(1, 46), S(), false},
      {"area without order", kSet, 65, Channel(1, 65), S(), false},
      {"NN intervals with order", kSet, 78, Channel(1, 78), S().Ord(2), true},
      {"blood-volume interval with settings", kSet, 35, Channel(1, 35), S().Ord(1), false},
      {"blood-volume amplitude with settings", kSession, 36, Channel(1, 36), S(), false},
      {"response time 0.1 and 0", kSet, 72, Channel(1, 72), S().C1(0.1f).C2(0), true},
      {"response time 0.0999", kSet, 72, Channel(1, 72), S().C1(0.0999f).C2(0), false},
      {"processing 300 and 300", kSet, 73, Channel(1, 73), S().C1(300).C2(300), true},
      {"processing above 300", kSet, 73, Channel(1, 73), S().C1(300.1f).C2(0), false},
      {"processing product beyond 32 bits", kSet, 73, Channel(1, 73), S().C1(1e9f).C2(0), false},
      {"session response time 0.1 and 0", kSession, 72, Channel(1, 72), S().C1(0.1f).C2(0), true},
      {"session response time below 0", kSession, 73, Channel(1, 73), S().C1(1).C2(-0.001f), false},
      {"session processing 300.5", kSession, 73, Channel(1, 73), S().C1(300.5f).C2(1), false},
      {"event averaging below", kSet, 86, Channel(1, 86), S().C1(1).C2(2), true},
      {"event averaging equal", kSet, 86, Channel(1, 86), S().C1(2).C2(2), false},
      {"event averaging at 0", kSet, 86, Channel(1, 86), S().C1(0).C2(-5), true},
      {"ECG interval, type 1, any coefficients", kSet, 84, Channel(1, 84), S().Group(2).Ty(1).C1(5000), true},
      {"ECG interval, wrong group", kSet, 84, Channel(1, 84), S().Group(1).Ty(1), false},
      {"ECG interval, option 1 in a channel set", kSet, 84, Channel(1, 84), S().Group(2).Opt(1).C1(300).C2(2000), true},
      {"ECG interval, option 1 in a session", kSession, 84, Channel(1, 84), S().Group(2).Opt(1).C1(300).C2(2000), false},
      {"ECG interval, option 0 in a session", kSession, 84, Channel(1, 84), S().Group(2).C1(300).C2(2000), true},
      {"ECG interval, option 2", kSet, 84, Channel(1, 84), S().Group(2).Opt(2).C1(300).C2(400), false},
      {"ECG interval, first above second", kSet, 84, Channel(1, 84), S().Group(2).C1(500).C2(400), false},
      {"ECG interval, below 300", kSet, 84, Channel(1, 84), S().Group(2).C1(299).C2(400), false},
      {"an unlisted algorithm", kSet, 1, Channel(1, 1), S(), true},
      {"selection over a physical channel", kSet, 63, Channel(1, 63, 200), S(), true},
      {"selection over a channel listed twice", kSet, 63, Channel(1, 63, 15), S(), true},
      {"selection with a stored count: only the type", kSet, 63, Channel(1, 63, 12), S().Nfc(99).Ty(1), true},
      {"selection with a stored count and a wrong type", kSet, 63, Channel(1, 63, 12), S().Nfc(6).Ty(2), false},
      {"selection over reaction processing, count 0", kSet, 63, Channel(1, 63, 12), S().Ty(1), false},
      {"selection over a z-score with 3 coefficients", kSet, 63, Channel(1, 63, 10), S().Ty(2), false},
      {"selection over multi-band averaging 0", kSet, 63, Channel(1, 63, 13), S().Ty(6), true},
      {"selection over multi-band, wrong type", kSet, 63, Channel(1, 63, 13), S().Ty(5), false},
      {"selection over coherence needs type 0", kSet, 63, Channel(1, 63, 14), S().Nfc(4).Ty(1), false},
      {"selection over a matrix over a z-score (matrix row 0: 76)", kSet, 63, Channel(1, 63, 11), S().Ty(7), false},
      {"selection over a matrix over a z-score, stored count", kSet, 63, Channel(1, 63, 11), S().Nfc(76).Ty(7), true},
      {"selection over a matrix whose input is missing", kSet, 63, Channel(1, 63, 16), S().Ty(0), true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PassesAlgorithmRule(c.rules, c.algorithm, c.channel, c.settings, lookup), c.passes) << c.name;
  }
}

TEST(AlgorithmRules, ZScoreSourceWithOtherCoefficientsNeedsNoCount) {
  FakeLookup lookup;
  lookup.channels.insert({10, Channel(10, 57)});
  lookup.settings.insert({10, S().Nfc(5)});
  EXPECT_TRUE(PassesAlgorithmRule(kSet, 63, Channel(1, 63, 10), S().Ty(2), lookup));
  lookup.settings.clear();  // no settings row of the source: passed over
  EXPECT_TRUE(PassesAlgorithmRule(kSet, 63, Channel(1, 63, 10), S().Ty(2), lookup));
}

using AlgorithmSettingsFiles = ContentTest;

TEST_F(AlgorithmSettingsFiles, ChannelSetFile) {
  const fs::path file = folder_ / "set.chs";
  const CString path = MakeDatabase("ChannelSets.emp", file, {
      _T("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1) VALUES (1, 25, 0)"),
      _T("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1) VALUES (2, 35, 0)"),
      _T("INSERT INTO AlgorithmSettings (VChannelNumber, [Order]) VALUES (1, 1)"),
  });
  // A listed channel without settings is passed over, also one of 35.
  EXPECT_TRUE(VerifyChannelSetAlgorithmSettings(path));
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(path));
    database.Execute(_T("INSERT INTO AlgorithmSettings (VChannelNumber, [Order]) VALUES (2, 1)"));
  }
  EXPECT_FALSE(VerifyChannelSetAlgorithmSettings(path));
  EXPECT_FALSE(VerifyChannelSetAlgorithmSettings(SuitePath(folder_ / "missing.chs")));
  // Without listed channels the settings table is not even read.
  const CString bare = MakeDatabase("ChannelSets.emp", folder_ / "bare.chs", {_T("DROP TABLE AlgorithmSettings")});
  EXPECT_TRUE(VerifyChannelSetAlgorithmSettings(bare));
}

TEST_F(AlgorithmSettingsFiles, SessionFileCompletesRejectionRulesAndChecksSettings) {
  const CString clients = MakeDatabase("Main.emp", folder_ / "csdb.qzr", {
      _T("INSERT INTO Sessions (ClientID, SessionID, FavouriteFileName) VALUES (7, 12, 'calm.fvr')"),
      _T("INSERT INTO Sessions (ClientID, SessionID, FavouriteFileName) VALUES (7, 13, '')"),
  });
  CADODatabase clientsDatabase;
  ASSERT_TRUE(clientsDatabase.Open(clients));
  SetClientsDatabaseForChecks(&clientsDatabase);
  MakeDatabase("Presets.emp", DataRoot() / "Presets" / "calm.fvr", {
      _T("INSERT INTO Rejection (Type, ChannelNumber, ChannelDescription, ThresholdValue) VALUES (2, 3, 'EMG', 1.5)"),
      _T("INSERT INTO Rejection (Type, ChannelNumber, ChannelDescription, ThresholdValue) VALUES (1, 4, 'EEG', 2.5)"),
  });
  MakeDatabase("ChannelSets.emp", DataRoot() / "Channels" / "set.chs", {
      _T("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1) VALUES (1, 84, 0)"),
  });
  const fs::path sessionFolder = folder_ / "Clients" / "7" / "Sess0012";
  const CString session = MakeDatabase("Settings.emp", sessionFolder / "Settings.dat", {
      _T("INSERT INTO FileName (ChannelSetName) VALUES ('set.chs')"),
      _T("INSERT INTO VCSettings (VChannelNumber, AlgorithmID, SettingGroup, [Option], Coefficient1, Coefficient2) ")
      _T("VALUES (1, 84, 2, 1, 300, 400)"),
  });
  // Option 1 fails in a session; the copied rules stay.
  EXPECT_FALSE(VerifySessionAlgorithmSettings(session));
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(session));
    CADORecordset rows(&database);
    rows.Open(CADORecordset::openQuery, _T("SELECT * FROM Rejection ORDER BY ChannelNumber"), true);
    ASSERT_EQ(rows.GetRecordCount(), 2);
    CString description;
    rows.GetFieldText(_T("ChannelDescription"), description);
    EXPECT_EQ(description, CString(_T("EMG")));
    rows.Close();
  }
  // Rules already there: nothing is copied and the settings are not checked.
  EXPECT_TRUE(VerifySessionAlgorithmSettings(session));

  // A session not in the clients database fails; one without favourite passes.
  const CString stranger = MakeDatabase("Settings.emp", folder_ / "Clients" / "7" / "Sess0099" / "Settings.dat");
  EXPECT_FALSE(VerifySessionAlgorithmSettings(stranger));
  const CString plain = MakeDatabase("Settings.emp", folder_ / "Clients" / "7" / "Sess0013" / "Settings.dat");
  EXPECT_TRUE(VerifySessionAlgorithmSettings(plain));
  // The 10,001st session's folder is "Sess10001": its own row (with the
  // favourite) is found, not the row of session 1 (without one).
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(clients));
    database.Execute(_T("INSERT INTO Sessions (ClientID, SessionID, FavouriteFileName) VALUES (7, 10001, 'calm.fvr')"));
    database.Execute(_T("INSERT INTO Sessions (ClientID, SessionID, FavouriteFileName) VALUES (7, 1, '')"));
  }
  const CString late = MakeDatabase("Settings.emp", folder_ / "Clients" / "7" / "Sess10001" / "Settings.dat");
  EXPECT_TRUE(VerifySessionAlgorithmSettings(late));
  {
    CADODatabase database;
    ASSERT_TRUE(database.Open(late));
    CADORecordset rows(&database);
    rows.Open(CADORecordset::openQuery, _T("SELECT * FROM Rejection"), true);
    EXPECT_EQ(rows.GetRecordCount(), 2) << "the favourite's rules of session 10001 are copied";
    rows.Close();
  }
  // A folder not named "Sess" and digits belongs to no session.
  const CString odd = MakeDatabase("Settings.emp", folder_ / "Clients" / "7" / "Notes0012" / "Settings.dat");
  EXPECT_FALSE(VerifySessionAlgorithmSettings(odd));
  // The working copy is never checked.
  EXPECT_TRUE(VerifySessionAlgorithmSettings(SuitePath(folder_ / "nowhere" / "settingstemp.DAT")));
  SetClientsDatabaseForChecks(nullptr);
}

}  // namespace
