// ChansetMender's set-level steps and its per-file upgrade, run in this
// process on old sets made from the template: which sets a run visits,
// what the SetInfo row and the physical channels become, which tables are
// added, and which sets get a new trailer.
#include <algorithm>

#include "../chansetmender/CChansetMenderDlg.h"
#include "UpgradeTestSupport.h"
#include "datafiles/AlgorithmSettingsCheck.h"
#include "datafiles/DataFileTrailers.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/ProgramTexts.h"
#include "datafiles/SchemaVerification.h"
#include "tools/upgrade/frame/UpgradeProgram.h"

namespace upgradetest {
namespace {

constexpr size_t kChannelSetBlock = 1580;

// The dialog as the worker drives it, on a data root of the test's own,
// with the program folder's unit database and a log.
struct ChansetProbe : CChansetMenderDlg {
  ChansetProbe(const CString& commandLine, const CString& root) : CChansetMenderDlg(commandLine) {
    m_strDataRoot = root;
    m_strAppFolder = Windows(ProgramDir());
    RunLog().Open(root + _T("\\channels.log"));
  }
  using CChansetMenderDlg::WalkFiles;
};

class ChansetMenderSteps : public DataRootTest {
 protected:
  // A set of an older layout: SetInfo without the columns of later
  // versions, no GeneralConstants or ArrayItemColors, one SetInfo row and
  // the EEG inputs under their old names.
  fs::path OldSet(const fs::path& relative, int encoder = 4, const char16_t* description = u"", int protocol = 1) {
    const fs::path path = FromTemplate("ChannelSets.emp", Root() / relative);
    const std::u16string row = u"INSERT INTO SetInfo (Description, NumberOfEncoders, EncoderID, ProtocolID) VALUES ('" +
                               std::u16string(description) + u"', 1, " + win32::FromUtf8(std::to_string(encoder)) +
                               u", " + win32::FromUtf8(std::to_string(protocol)) + u")";
    Execute(path, {u"DELETE FROM SetInfo", row.c_str(), u"ALTER TABLE SetInfo DROP COLUMN DateModified",
                   u"ALTER TABLE SetInfo DROP COLUMN Category", u"ALTER TABLE SetInfo DROP COLUMN SuiteName",
                   u"ALTER TABLE SetInfo DROP COLUMN GenericEncoderID_1", u"DROP TABLE GeneralConstants",
                   u"DROP TABLE ArrayItemColors", u"DELETE FROM PhysicalChannels",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (1, 'EEG one', 1)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (2, 'EMG', 1)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (11, 'EEG two', 0)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (21, 'Kept', 3)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (31, 'EEG four', 2)",
                   u"DELETE FROM VirtualChannels"});
    for (const char16_t* column : {u"SamplingRate", u"LowLimit", u"HighLimit", u"Criterion", u"SensorMode"})
      Execute(path, {(u"ALTER TABLE PhysicalChannels DROP COLUMN " + std::u16string(column)).c_str()});
    for (const char16_t* column : {u"TrendColor", u"StatisticalChannel", u"InputSamplingRate", u"SamplingRate"})
      Execute(path, {(u"ALTER TABLE VirtualChannels DROP COLUMN " + std::u16string(column)).c_str()});
    return path;
  }

  // Runs the per-file upgrade as a run with `commandLine` does.
  static bool Upgrade(const fs::path& path, const CString& root, const CString& commandLine = CString(),
                      const CString& name = CString()) {
    ChansetProbe dialog(commandLine, root);
    dialog.SetCurrentFileName(name);
    EXPECT_TRUE(dialog.OpenUnitDatabase());
    dialog.UpgradeChannelSet(Windows(path));
    return !dialog.FileFailed();
  }

  std::string Log() const { return ReadFile(Root() / "channels.log"); }

  static void AppendBlock(const fs::path& path, uint32_t version) {
    std::string block(kChannelSetBlock, '\0');
    const uint32_t header[3] = {kChannelSetTrailerTag, kChannelSetBlock, version};
    std::memcpy(block.data(), header, sizeof header);
    WriteFile(path, ReadFile(path) + block);
  }
};

TEST_F(ChansetMenderSteps, WalkVisitsChannelsQzTemplatesAndUserFolders) {
  for (const char* file : {"Channels/A.chs", "QZTemplates/B.chs", "UserTemplates/Ann/C.chs", "UserTemplates/Bob/D.chs",
                           "UserTemplates/E.chs", "Channels/Sub/F.chs", "Channels/G.scr", "UserTemplates/Ann/Deep/H.chs"})
    WriteFile(Root() / file, "x");
  ChansetProbe probe(CString(), Windows(Root()));
  std::vector<std::string> found;
  for (const UpgradeWalkFile& file : probe.WalkFiles()) {
    EXPECT_EQ(file.path.Right(file.name.GetLength()), file.name);
    found.push_back(win32::ToUtf8(file.path.Mid(Windows(Root()).GetLength()).GetString()));
  }
  ASSERT_EQ(found.size(), 4u);
  EXPECT_EQ(found[0], "\\Channels\\A.chs");
  EXPECT_EQ(found[1], "\\QZTemplates\\B.chs");
  std::sort(found.begin() + 2, found.end());
  EXPECT_EQ(found[2], "\\UserTemplates\\Ann\\C.chs");
  EXPECT_EQ(found[3], "\\UserTemplates\\Bob\\D.chs");
}

// The four columns arrive with their values, the date is now, and the EEG
// encoder's inputs 1, 11, 21 and 31 are relabelled where not of type 3.
TEST_F(ChansetMenderSteps, OldSetInfoGetsColumnsDateAndEegLabels) {
  const fs::path path = OldSet("Channels/Eeg.chs");
  EXPECT_TRUE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(Column(path, u"SELECT GenericEncoderID_1 FROM SetInfo"), std::vector<std::string>{"-1"});
  // An empty text is stored as the engine stores it (null); readers take it as empty.
  EXPECT_EQ(Column(path, u"SELECT COUNT(*) FROM SetInfo WHERE DateModified > 40000 AND "
                         u"COALESCE(Category, '') = '' AND COALESCE(SuiteName, '') = ''"),
            std::vector<std::string>{"1"});
  EXPECT_EQ(Column(path, u"SELECT Description || '/' || SensorType FROM PhysicalChannels ORDER BY PChannelNumber"),
            (std::vector<std::string>{"ZOR-Ere/Vude 1A/3", "EMG/1", "ZOR-Ere/Vude 2A/3", "Kept/3",
                                      "ZOR-Ere/Vude 4A/3"}));
}

TEST_F(ChansetMenderSteps, OtherEncodersKeepTheirChannelNames) {
  const fs::path path = OldSet("Channels/Other.chs", 2);
  EXPECT_TRUE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(Column(path, u"SELECT Description FROM PhysicalChannels WHERE PChannelNumber = 1"),
            std::vector<std::string>{"EEG one"});
}

// An empty description takes the file name less its last four
// characters, at most 50 of them; a one-file run has no name.
TEST_F(ChansetMenderSteps, EmptyDescriptionFromTheFileName) {
  const std::string sixty(60, 'n');
  struct Case {
    std::string name;
    const char16_t* description;
    std::string expected;
  } cases[] = {
      {"Fourteen_chars.chs", u"", "Fourteen_chars"},
      {sixty + ".chs", u"", std::string(50, 'n')},
      {".chs", u"", ""},
      {"", u"", ""},
      {"Named.chs", u"Own words", "Own words"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = OldSet("Channels/S" + std::to_string(++n) + ".chs", 1, c.description);
    EXPECT_TRUE(Upgrade(path, Windows(Root()), CString(), CString(win32::FromUtf8(c.name).c_str())));
    EXPECT_EQ(Column(path, u"SELECT Description FROM SetInfo"), std::vector<std::string>{c.expected});
  }
}

// The missing tables are made with their columns; a set that has them
// keeps them as they are, rows and all.
TEST_F(ChansetMenderSteps, MissingTablesMadeAndPresentOnesKept) {
  const fs::path old = OldSet("Channels/Old.chs");
  EXPECT_TRUE(Upgrade(old, Windows(Root())));
  for (const auto& [table, column] : {std::pair{u"GeneralConstants", u"Value"}, std::pair{u"GeneralConstants", u"Description"},
                                     std::pair{u"ArrayItemColors", u"TrendColor"}, std::pair{u"ArrayItemColors", u"ItemIndex"}})
    EXPECT_TRUE(HasColumn(old, table, column)) << win32::ToUtf8(table) << "." << win32::ToUtf8(column);
  Execute(old, {u"INSERT INTO ArrayItemColors (VChannelNumber, ItemIndex, TrendColor) VALUES (3, 1, 255)",
                u"INSERT INTO GeneralConstants (ConstantNumber, Description, Value) VALUES (7, 'Gain', 2.5)"});
  EXPECT_TRUE(Upgrade(old, Windows(Root()), _T("C")));
  EXPECT_EQ(Column(old, u"SELECT TrendColor FROM ArrayItemColors"), std::vector<std::string>{"255"});
  EXPECT_EQ(Column(old, u"SELECT Description FROM GeneralConstants WHERE ConstantNumber = 7"),
            std::vector<std::string>{"Gain"});
}

// An upgraded set carries the current trailer with its SetInfo row; without
// an argument a current set is left alone, with "C" it is upgraded again.
TEST_F(ChansetMenderSteps, TrailerWrittenAndCurrentSetsSkippedWithoutArgument) {
  const std::optional<uint32_t> versions[] = {std::nullopt, 660000, kCurrentEngineMark + 600000};
  for (const auto& version : versions) {
    SCOPED_TRACE(version ? std::to_string(*version) : "no trailer");
    const fs::path path = OldSet("Channels/T.chs");
    if (version) AppendBlock(path, *version);
    EXPECT_TRUE(Upgrade(path, Windows(Root()), CString(), _T("T.chs")));
    const TrailerHeader trailer = LastBlock(path, kChannelSetBlock);
    EXPECT_EQ(trailer.tag, kChannelSetTrailerTag);
    EXPECT_EQ(trailer.version, kCurrentEngineMark + kChannelSetVersion);
    EXPECT_EQ(CheckChannelSetTrailer(Windows(path)), trailerCurrent);
    TChannelSetTrailer block;
    const std::string bytes = ReadFile(path);
    std::memcpy(&block, bytes.data() + bytes.size() - kChannelSetBlock, kChannelSetBlock);
    TChannelSetFileInfo info;
    InfoFromTrailer(block, info);
    EXPECT_EQ(info.Description, CString(_T("T")));
    EXPECT_EQ(info.EncoderID, 4);

    Execute(path, {u"UPDATE SetInfo SET Description = ''"});
    AppendBlock(path, kChannelSetVersion);
    const std::string current = ReadFile(path);
    EXPECT_TRUE(Upgrade(path, Windows(Root()), CString(), _T("T.chs")));
    EXPECT_TRUE(ReadFile(path) == current);
    EXPECT_TRUE(Upgrade(path, Windows(Root()), _T("C"), _T("T.chs")));
    EXPECT_EQ(Column(path, u"SELECT Description FROM SetInfo"), std::vector<std::string>{"T"});
  }
}

// Physical channels take the rate of their input of the protocol: 1, 11,
// 21 ... RateChannel1, 25 RateChannel5, 30 RateChannel10; the columns added
// with them start at 0.
TEST_F(ChansetMenderSteps, PhysicalRatesFromTheSetsProtocol) {
  const fs::path path = OldSet("Channels/Zentr.chs", 1, u"", 10);
  Execute(path, {u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (24, 'a', 1)",
                 u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (25, 'b', 1)",
                 u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (30, 'c', 1)"});
  EXPECT_TRUE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(Log(), "");
  EXPECT_EQ(Column(path, u"SELECT PChannelNumber || ':' || SamplingRate FROM PhysicalChannels ORDER BY PChannelNumber"),
            (std::vector<std::string>{"1:256", "2:32", "11:256", "21:256", "24:256", "25:32", "30:0", "31:256"}));
  EXPECT_EQ(Column(path, u"SELECT COUNT(*) FROM PhysicalChannels WHERE LowLimit = 0 AND HighLimit = 0 AND "
                         u"Criterion = 0 AND SensorMode = 0"),
            std::vector<std::string>{"8"});
}

// A protocol the unit database lacks is logged for each channel, with the
// channel left without a rate; the set keeps its old trailer.
TEST_F(ChansetMenderSteps, UnknownProtocolLoggedForEachChannel) {
  const fs::path path = OldSet("Channels/Unknown.chs", 1, u"", 200);
  EXPECT_FALSE(Upgrade(path, Windows(Root()), CString(), _T("Unknown.chs")));
  const std::string unit = win32::ToUtf8(Windows(ProgramDir() / "QZRUnit.dat").GetString());
  std::string expected;
  for (int i = 0; i < 5; ++i)
    expected += "Cannot find ProtocolID 200 in database " + unit +
                "\r\nCannot init sampling rate field for PhysicalChannels recordset in database " +
                win32::ToUtf8(Windows(path).GetString()) + "\r\n";
  EXPECT_EQ(Log(), expected);
  EXPECT_NE(LastBlock(path, kChannelSetBlock).tag, kChannelSetTrailerTag);
}

// A set without physical channels needs no protocol: the empty template's
// layout, with no SetInfo row, upgrades cleanly.
TEST_F(ChansetMenderSteps, ASetWithoutPhysicalChannelsNeedsNoProtocol) {
  const fs::path path = OldSet("Channels/Empty.chs", 1, u"", 200);
  Execute(path, {u"DELETE FROM PhysicalChannels", u"DELETE FROM SetInfo"});
  EXPECT_TRUE(Upgrade(path, Windows(Root()), CString(), _T("Empty.chs")));
  EXPECT_EQ(Log(), "");
}

// Virtual channels' rates from their algorithms and inputs, in ascending
// order so that a channel reading a lower one sees its new rates. Physical
// inputs of protocol 6: channel 1 at 2048, channel 3 at 256.
TEST_F(ChansetMenderSteps, VirtualRatesFromAlgorithmAndInputs) {
  const fs::path path = OldSet("Channels/Virtual.chs", 1, u"", 6);
  struct Case {
    int number, algorithm, input1, input2;
    const char* rates;
  } cases[] = {
      {101, 1, 3, 1, "2048/2048"},    // a plain algorithm: the faster input
      {102, 94, 1, 3, "-1/-1"},       // no rates whatever the inputs
      {103, 95, 0, 0, "-1/-1"},       // no first input
      {104, 63, 1, 0, "-1/-1"},
      {105, 28, 3, 0, "256/-1"},      // makes a spectrum: no output rate
      {106, 30, 105, 0, "256/-1"},    // reads the spectrum at its input rate
      {107, 1, 0, 0, "0/0"},          // no inputs: logged
      {108, 95, 3, 0, "256/-1"},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    const std::string row = "INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (" +
                            std::to_string(c.number) + ", " + std::to_string(c.algorithm) + ", " +
                            std::to_string(c.input1) + ", " + std::to_string(c.input2) + ")";
    Execute(path, {win32::FromUtf8(row).c_str()});
    expected.push_back(std::to_string(c.number) + ":" + c.rates);
  }
  Execute(path, {u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (3, 'c', 1)"});
  EXPECT_FALSE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(Log(), "Cannot get sampling rates for VirtualChannels recordset in database " +
                       win32::ToUtf8(Windows(path).GetString()) + "\r\n");
  EXPECT_EQ(Column(path, u"SELECT VChannelNumber || ':' || InputSamplingRate || '/' || SamplingRate "
                         u"FROM VirtualChannels ORDER BY VChannelNumber"),
            expected);
  EXPECT_EQ(Column(path, u"SELECT COUNT(*) FROM VirtualChannels WHERE TrendColor = 0 AND StatisticalChannel = 0"),
            std::vector<std::string>{"8"});
}

// Without the unit database the run does not start: one line, and no
// file of the kind is touched.
TEST_F(ChansetMenderSteps, MissingUnitDatabaseIsOneLine) {
  struct NoUnits : ChansetProbe {
    NoUnits(const CString& root) : ChansetProbe(CString(), root) { m_strAppFolder = root; }
  } dialog(Windows(Root()));
  EXPECT_FALSE(dialog.OpenUnitDatabase());
  EXPECT_EQ(Log(), "Cannot open database " + win32::ToUtf8(Windows(Root() / "QZRUnit.dat").GetString()) + "\r\n");
  EXPECT_FALSE(fs::exists(Root() / "QZRUnit.dat"));
}

// The band numbers of the set, "channel:band" in order.
std::vector<std::string> Bands(const fs::path& path) {
  return Column(path, u"SELECT VChannelNumber || ':' || BandNumber FROM ChannelBands "
                      u"ORDER BY VChannelNumber, BandNumber");
}

void AddBands(std::vector<std::string>& bands, int channel, int first, int last) {
  for (int n = first; n <= last; ++n) bands.push_back(std::to_string(channel) + ":" + std::to_string(n));
}

// Band-power channels of an older set get their selected old bands as runs
// of new ones: channel 201 reads a wide layout (filter coefficients), 202 a
// narrow one, 203 an input without settings. A "C" run on the set, current
// by then, leaves every band alone.
TEST_F(ChansetMenderSteps, OldBandPowerBandsRebuiltOnceInTheNewLayout) {
  const fs::path path = OldSet("Channels/Bands.chs");
  Execute(path, {
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (101, 1, 1, 0)",
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (102, 1, 1, 0)",
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (103, 1, 1, 0)",
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (201, 87, 101, 0)",
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (202, 87, 102, 0)",
      u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (203, 87, 103, 0)",
      u"DELETE FROM AlgorithmSettings",
      u"INSERT INTO AlgorithmSettings (VChannelNumber, NumberOfFilterCoefficients) VALUES (101, 256)",
      u"INSERT INTO AlgorithmSettings (VChannelNumber, NumberOfFilterCoefficients) VALUES (102, 0)",
      u"DELETE FROM ChannelBands",
      // Wide: 3 and 10 selected, 4 with a gain, 5 not selected, 31 beyond the old bands.
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (201, 87, 3, 0, -1)",
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (201, 87, 4, 2, -1)",
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (201, 87, 5, 0, 0)",
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (201, 87, 10, 0, -1)",
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (201, 87, 31, 0, -1)",
      // Narrow: 5 mapped, 3 selected without new numbers, 7 not selected.
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (202, 87, 3, 0, -1)",
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (202, 87, 5, 0, -1)",
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (202, 87, 7, 0, 0)",
      u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) VALUES (203, 87, 1, 0, -1)",
  });
  EXPECT_TRUE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(Log(), "");
  std::vector<std::string> expected = {"201:4"};
  AddBands(expected, 201, 17, 24);
  expected.push_back("201:31");
  AddBands(expected, 201, 75, 84);
  expected.push_back("202:3");
  AddBands(expected, 202, 17, 24);
  expected.push_back("203:1");
  EXPECT_EQ(Bands(path), expected);
  EXPECT_EQ(Column(path, u"SELECT COUNT(*) FROM ChannelBands WHERE BandNumber BETWEEN 17 AND 24 AND BandGain = 1 "
                         u"AND OptionSelection <> 0 AND AlgorithmID = 87"),
            std::vector<std::string>{"16"});
  ASSERT_EQ(CheckChannelSetTrailer(Windows(path)), trailerCurrent);

  Execute(path, {u"INSERT INTO ChannelBands (VChannelNumber, AlgorithmID, BandNumber, BandGain, OptionSelection) "
                 u"VALUES (201, 87, 2, 0, -1)"});
  const std::vector<std::string> current = Bands(path);
  EXPECT_TRUE(Upgrade(path, Windows(Root()), _T("C")));
  EXPECT_EQ(Bands(path), current);
}

// A band table of the oldest layout gets its algorithm from the upper
// cut-off, and no rebuild in that run; a set without one gets it empty.
TEST_F(ChansetMenderSteps, BandTableCompletedOrMade) {
  const fs::path old = OldSet("Channels/OldBands.chs");
  Execute(old, {u"DELETE FROM ChannelBands",
                u"INSERT INTO ChannelBands (VChannelNumber, BandNumber, BandHCF, BandGain) VALUES (201, 1, 12, 0)",
                u"INSERT INTO ChannelBands (VChannelNumber, BandNumber, BandHCF, BandGain) VALUES (201, 2, 0, 0)",
                u"ALTER TABLE ChannelBands DROP COLUMN AlgorithmID", u"ALTER TABLE ChannelBands DROP COLUMN OptionSelection",
                u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (201, 87, 1, 0)"});
  Upgrade(old, Windows(Root()));
  EXPECT_EQ(Column(old, u"SELECT BandNumber || ':' || AlgorithmID || ':' || OptionSelection FROM ChannelBands "
                        u"ORDER BY BandNumber"),
            (std::vector<std::string>{"1:82:0", "2:87:0"}));
  const fs::path none = OldSet("Channels/NoBands.chs");
  Execute(none, {u"DROP TABLE ChannelBands"});
  EXPECT_TRUE(Upgrade(none, Windows(Root())));
  for (const char16_t* column : {u"VChannelNumber", u"AlgorithmID", u"BandNumber", u"BandLCF", u"BandHCF", u"BandGain",
                                 u"OptionSelection"})
    EXPECT_TRUE(HasColumn(none, u"ChannelBands", column)) << win32::ToUtf8(column);
}

// The filter-coefficient count becomes a 16-bit column: added where it is
// missing, retyped where older sets kept it otherwise, with every row's
// value, past the 256th row too.
TEST_F(ChansetMenderSteps, FilterCoefficientColumnBecomesSmallIntWithItsValues) {
  const char16_t* const layouts[] = {u"", u"SMALLINT", u"INTEGER"};
  int n = 0;
  for (const char16_t* layout : layouts) {
    SCOPED_TRACE(win32::ToUtf8(layout));
    const fs::path path = OldSet("Channels/F" + std::to_string(++n) + ".chs");
    Execute(path, {u"DELETE FROM AlgorithmSettings",
                   u"ALTER TABLE AlgorithmSettings DROP COLUMN NumberOfFilterCoefficients"});
    const bool present = *layout != u'\0';
    {
      CADODatabase database;
      ASSERT_TRUE(database.Open(Windows(path)));
      if (present)
        database.Execute(
            (u"ALTER TABLE AlgorithmSettings ADD COLUMN NumberOfFilterCoefficients " + std::u16string(layout)).c_str());
      for (int row = 1; row <= 300; ++row) {
        const std::string sql = present ? "INSERT INTO AlgorithmSettings (VChannelNumber, NumberOfFilterCoefficients) "
                                          "VALUES (" + std::to_string(row) + ", " + std::to_string(row * 3) + ")"
                                        : "INSERT INTO AlgorithmSettings (VChannelNumber) VALUES (" +
                                              std::to_string(row) + ")";
        database.Execute(win32::FromUtf8(sql).c_str());
      }
    }
    Upgrade(path, Windows(Root()));
    EXPECT_EQ(ColumnType(path, _T("[AlgorithmSettings]"), _T("NumberOfFilterCoefficients")), 2);
    const std::u16string kept = u"SELECT COUNT(*) FROM AlgorithmSettings WHERE NumberOfFilterCoefficients = " +
                                std::u16string(present ? u"VChannelNumber * 3" : u"0");
    EXPECT_EQ(Column(path, kept.c_str()), std::vector<std::string>{"300"});
    EXPECT_EQ(Log().find("AlgorithmSettings"), std::string::npos) << Log();
  }
}

// A file that is no database fails and keeps what it had.
TEST_F(ChansetMenderSteps, FileThatIsNoDatabaseKeepsItsBytes) {
  const fs::path path = Root() / "Channels/Broken.chs";
  WriteFile(path, std::string(4000, 'z'));
  EXPECT_FALSE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(ReadFile(path), std::string(4000, 'z'));
}


// The settings of an old set's virtual channels: range and pulse channels
// move to their successors, withdrawn settings go, statistics channels get
// a row, the repairs and the groups follow; a source that is missing is
// one line that does not keep the set from its trailer. The set then
// passes the settings check, and a "C" run changes no row.
TEST_F(ChansetMenderSteps, AlgorithmSettingsMigrated) {
  const fs::path path = OldSet("Channels/Settings.chs", 1, u"", 10);
  Execute(path, {u"DELETE FROM AlgorithmSettings"});
  const std::pair<const char*, const char*> channels[] = {
      {"101, 34, 1, 0", nullptr},
      {"102, 74, 1, 0", "102, 0, 0, 1, 0, 5, 0, 0, 0"},
      {"103, 35, 1, 0", nullptr},
      {"104, 104, 1, 0", "104, 0, 0, 0, 0, 0, 500, 400, 0"},
      {"105, 58, 1, 0", "105, 4, 0, 0, 0, 0, 0, 0, 0"},
      {"106, 25, 1, 101", nullptr},
      {"107, 57, 1, 0", "107, 11, 0, 0, 0, 0, 0, 0, 3"},
      {"108, 63, 107, 0", "108, 0, 5, 0, 0, 0, 0, 0, 0"},
      {"109, 63, 150, 0", "109, 0, 5, 0, 0, 0, 0, 0, 0"},
      {"110, 28, 1, 0", "110, 0, 1, 0, 0, 0, 0, 0, 0"},
  };
  for (const auto& [channel, settings] : channels) {
    Execute(path, {win32::FromUtf8(std::string("INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, "
                                               "Input2) VALUES (") + channel + ")").c_str()});
    if (settings)
      Execute(path, {win32::FromUtf8(std::string("INSERT INTO AlgorithmSettings (VChannelNumber, SettingGroup, Type, "
                                                 "Option, [Order], TimePeriod, Coefficient1, Coefficient2, "
                                                 "NumberOfFilterCoefficients) VALUES (") + settings + ")").c_str()});
  }
  EXPECT_TRUE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(Log(), "Cannot find virtual channel V50 in database " + win32::ToUtf8(Windows(path).GetString()) + "\r\n");
  EXPECT_EQ(Column(path, u"SELECT VChannelNumber || ':' || AlgorithmID FROM VirtualChannels ORDER BY VChannelNumber"),
            (std::vector<std::string>{"101:84", "102:84", "103:102", "104:105", "105:58", "106:25", "107:57", "108:63",
                                      "109:63", "110:28"}));
  const char16_t* rows =
      u"SELECT VChannelNumber || ' g' || SettingGroup || ' t' || Type || ' o' || Option || ' r' || [Order] || ' p' || "
      u"CAST(TimePeriod AS INTEGER) || ' c' || CAST(Coefficient1 AS INTEGER) || '-' || CAST(Coefficient2 AS INTEGER) "
      u"|| ' n' || NumberOfFilterCoefficients FROM AlgorithmSettings ORDER BY VChannelNumber";
  const std::vector<std::string> expected = {
      "101 g2 t0 o0 r0 p0 c300-2000 n0", "102 g2 t1 o0 r1 p5 c0-0 n0",      "103 g2 t0 o0 r0 p0 c300-2000 n0",
      "104 g2 t1 o0 r0 p0 c300-2000 n0", "106 g3 t0 o1 r1 p0 c0-0 n0",      "107 g11 t0 o0 r0 p0 c0-0 n3",
      "108 g10 t2 o0 r0 p0 c0-0 n248",   "109 g10 t5 o0 r0 p0 c0-0 n0",     "110 g10 t0 o2 r0 p0 c0-0 n0"};
  EXPECT_EQ(Column(path, rows), expected);
  EXPECT_TRUE(VerifyChannelSetAlgorithmSettings(Windows(path)));
  g_strAppFolder = Windows(ProgramDir());
  g_strDataRoot = Windows(Root());
  EXPECT_EQ(VerifyDatabaseSchema(templateChannelSet, Windows(path)), schemaMatches);
  for (const std::string& difference : SchemaDifferences(path, "ChannelSets.emp")) ADD_FAILURE() << difference;

  EXPECT_TRUE(Upgrade(path, Windows(Root()), _T("C")));
  EXPECT_EQ(Column(path, rows), expected);
}

// The source of an element selection without settings fails the set,
// which keeps its old trailer.
TEST_F(ChansetMenderSteps, ElementSourceWithoutSettingsFailsTheSet) {
  const fs::path path = OldSet("Channels/Source.chs", 1, u"", 10);
  Execute(path, {u"DELETE FROM AlgorithmSettings",
                 u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (101, 57, 1, 0)",
                 u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (102, 63, 101, 0)",
                 u"INSERT INTO AlgorithmSettings (VChannelNumber, NumberOfFilterCoefficients) VALUES (102, 0)"});
  const std::string before = ReadFile(path);
  EXPECT_FALSE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(Log(), "Cannot find settings for virtual channel V101 in database " +
                       win32::ToUtf8(Windows(path).GetString()) + "\r\n");
  EXPECT_NE(LastBlock(path, kChannelSetBlock).tag, kChannelSetTrailerTag);
}

// A folder that bears a set's name is walked as a set: the run logs that it
// cannot be opened, leaves it as it is and upgrades the sets beside it.
TEST_F(ChansetMenderSteps, FolderNamedLikeASetIsVisitedAndLogged) {
  const fs::path folder = Root() / "Channels" / "Folder.chs";
  fs::create_directories(folder);
  WriteFile(folder / "inside.txt", "kept");
  const fs::path set = OldSet("Channels/Beside.chs");
  EXPECT_EQ(Run("ChansetMender"), 1);
  const std::string log = Log();
  EXPECT_NE(log.find("Cannot open file "), std::string::npos) << log;
  EXPECT_NE(log.find("Folder.chs\r\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("Beside.chs"), std::string::npos) << log;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_EQ(ReadFile(folder / "inside.txt"), "kept");
  EXPECT_EQ(CheckChannelSetTrailer(Windows(set)), trailerCurrent);
}

// The worker's progress shows in the dialog's centred text, control 1002,
// and moves the bar, control 1001, as in every utility of the frame.
TEST_F(ChansetMenderSteps, ProgressGoesToTheTextAndBarOfTheirNumbers) {
  ASSERT_EQ(::chdir(AURELON_PROGRAM_DIR), 0);
  ASSERT_TRUE(LoadLanguageLibrary(_T("upgrade_lang.dll")));
  RegisterUpgradeDialogTemplate(CChansetMenderDlg::kValues);
  CChansetMenderDlg dialog{CString()};
  ASSERT_TRUE(dialog.Create(CUpgradeDlg::IDD));
  dialog.SendMessage(CChansetMenderDlg::kValues.progressMessage, 1, 2);
  TCHAR name[64] = {};
  ::GetClassName(::GetDlgItem(dialog.m_hWnd, 1002), name, 64);
  EXPECT_EQ(std::u16string(name), u"Static");
  CString text;
  dialog.GetDlgItemText(1002, text);
  EXPECT_EQ(text, CString(_T("File 1 of 0")));
  EXPECT_EQ(::SendMessage(::GetDlgItem(dialog.m_hWnd, 1001), PBM_GETPOS, 0, 0), 1);
  dialog.DestroyWindow();
}

// The program as Runbridge and Focusline start it: without argument every
// outdated set of the walk, with a set's path that set alone.
TEST_F(ChansetMenderSteps, ProgramUpgradesTheWalkOrOneSet) {
  const fs::path walked = OldSet("UserTemplates/Ann/Walked.chs");
  const fs::path alone = OldSet("Elsewhere/Alone.chs");
  Execute(walked, {u"INSERT INTO VirtualChannels (VChannelNumber, AlgorithmID, Input1, Input2) VALUES (101, 34, 1, 0)"});
  WriteFile(Root() / "Channels" / "Temp.mdb", "left by an earlier run");
  EXPECT_EQ(Run("ChansetMender"), 0);
  EXPECT_EQ(Log(), "");
  EXPECT_FALSE(fs::exists(Root() / "Channels" / "Temp.mdb"));
  EXPECT_EQ(CheckChannelSetTrailer(Windows(walked)), trailerCurrent);
  EXPECT_EQ(Column(walked, u"SELECT AlgorithmID FROM VirtualChannels"), std::vector<std::string>{"84"});
  EXPECT_EQ(Column(walked, u"SELECT Description FROM SetInfo"), std::vector<std::string>{"Walked"});
  EXPECT_NE(CheckChannelSetTrailer(Windows(alone)), trailerCurrent);

  EXPECT_EQ(Run("ChansetMender", {win32::ToUtf8(Windows(alone).GetString())}), 0);
  EXPECT_EQ(CheckChannelSetTrailer(Windows(alone)), trailerCurrent);
  EXPECT_EQ(Column(alone, u"SELECT COALESCE(Description, '') FROM SetInfo"), std::vector<std::string>{""});
  // The runs' lock files went with them.
  for (const auto& entry : fs::directory_iterator(Root()))
    EXPECT_NE(entry.path().extension(), ".lock") << entry.path();
}

}  // namespace
}  // namespace upgradetest
