// ChansetMender's set-level steps and its per-file upgrade, run in this
// process on old sets made from the template: which sets a run visits,
// what the SetInfo row and the physical channels become, which tables are
// added, and which sets get a new trailer.
#include <algorithm>

#include "../chansetmender/CChansetMenderDlg.h"
#include "UpgradeTestSupport.h"
#include "datafiles/DataFileTrailers.h"

namespace upgradetest {
namespace {

constexpr size_t kChannelSetBlock = 1580;

// The dialog as the worker drives it, on a data root of the test's own.
struct ChansetProbe : CChansetMenderDlg {
  ChansetProbe(const CString& commandLine, const CString& root) : CChansetMenderDlg(commandLine) {
    m_strDataRoot = root;
  }
  using CChansetMenderDlg::WalkFiles;
};

class ChansetMenderSteps : public DataRootTest {
 protected:
  // A set of an older layout: SetInfo without the columns of later
  // versions, no GeneralConstants or ArrayItemColors, one SetInfo row and
  // the EEG inputs under their old names.
  fs::path OldSet(const fs::path& relative, int encoder = 4, const char16_t* description = u"") {
    const fs::path path = FromTemplate("ChannelSets.emp", Root() / relative);
    const std::u16string row =
        u"INSERT INTO SetInfo (Description, NumberOfEncoders, EncoderID, ProtocolID) VALUES ('" +
        std::u16string(description) + u"', 1, " + std::u16string(1, char16_t(u'0' + encoder)) + u", 1)";
    Execute(path, {u"DELETE FROM SetInfo", row.c_str(), u"ALTER TABLE SetInfo DROP COLUMN DateModified",
                   u"ALTER TABLE SetInfo DROP COLUMN Category", u"ALTER TABLE SetInfo DROP COLUMN SuiteName",
                   u"ALTER TABLE SetInfo DROP COLUMN GenericEncoderID_1", u"DROP TABLE GeneralConstants",
                   u"DROP TABLE ArrayItemColors", u"DELETE FROM PhysicalChannels",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (1, 'EEG one', 1)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (2, 'EMG', 1)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (11, 'EEG two', 0)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (21, 'Kept', 3)",
                   u"INSERT INTO PhysicalChannels (PChannelNumber, Description, SensorType) VALUES (31, 'EEG four', 2)"});
    return path;
  }

  // Runs the per-file upgrade as a run with `commandLine` does.
  static bool Upgrade(const fs::path& path, const CString& root, const CString& commandLine = CString(),
                      const CString& name = CString()) {
    ChansetProbe dialog(commandLine, root);
    dialog.SetCurrentFileName(name);
    dialog.UpgradeChannelSet(Windows(path));
    return !dialog.FileFailed();
  }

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

// A file that is no database fails and keeps what it had.
TEST_F(ChansetMenderSteps, FileThatIsNoDatabaseKeepsItsBytes) {
  const fs::path path = Root() / "Channels/Broken.chs";
  WriteFile(path, std::string(4000, 'z'));
  EXPECT_FALSE(Upgrade(path, Windows(Root())));
  EXPECT_EQ(ReadFile(path), std::string(4000, 'z'));
}

}  // namespace
}  // namespace upgradetest
