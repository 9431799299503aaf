// PresetMender on favourites made from the favourite template and brought
// back to the old Rejection layout.
#include "UpgradeTestSupport.h"

namespace upgradetest {
namespace {

constexpr size_t kFavouriteBlock = 1572;
constexpr uint32_t kMarkedFavouriteVersion = 100660000;

class PresetMender : public DataRootTest {
 protected:
  fs::path Log() const { return Root() / "presets.log"; }

  fs::path Favourite(const std::string& name) {
    const fs::path path = FromTemplate("Presets.emp", Root() / "Presets" / name);
    Execute(path, {u"INSERT INTO PresetInfo (Description) VALUES ('Focus')",
                   u"INSERT INTO ODStatistics (VirtualChannelNumber) VALUES (101)"});
    return path;
  }

  // The layout before Scope and Bipolar, with the narrower channel
  // descriptions of statistics, and rows of the given channels (the first
  // one's Enabled as given, the others' true).
  fs::path OldFavourite(const std::string& name, std::vector<int> channels, bool firstEnabled) {
    const fs::path path = Favourite(name);
    Execute(path, {u"ALTER TABLE Rejection DROP COLUMN Scope", u"ALTER TABLE Rejection DROP COLUMN Bipolar",
                   u"ALTER TABLE Rejection ADD COLUMN Enabled YESNO DEFAULT False",
                   u"ALTER TABLE PresetInfo DROP COLUMN AutoRejection", u"ALTER TABLE PresetInfo DROP COLUMN SuiteName",
                   u"ALTER TABLE ODStatistics DROP COLUMN AlgorithmID", u"ALTER TABLE ODStatistics DROP COLUMN ItemIndex",
                   u"ALTER TABLE ODStatistics ALTER COLUMN ChannelDescription VARCHAR(40)"});
    for (size_t i = 0; i < channels.size(); ++i) {
      const std::u16string sql = u"INSERT INTO Rejection (ChannelNumber, Enabled) VALUES (" +
                                 win32::FromUtf8(std::to_string(channels[i])) +
                                 (i == 0 && !firstEnabled ? u", FALSE)" : u", TRUE)");
      Execute(path, {sql.c_str()});
    }
    return path;
  }
};

// Yes/No values as the tables give them as text: "T" and "F".
struct RejectionCase {
  const char* what;
  std::vector<int> channels;
  bool firstEnabled;
  std::vector<std::string> scope, bipolar, autoRejection;
};

class PresetMenderRejection : public PresetMender, public ::testing::WithParamInterface<RejectionCase> {};

TEST_P(PresetMenderRejection, OldLayoutConverted) {
  const RejectionCase& c = GetParam();
  const fs::path favourite = OldFavourite("Old.fvr", c.channels, c.firstEnabled);
  ASSERT_EQ(Run("PresetMender", {favourite.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_FALSE(HasColumn(favourite, u"Rejection", u"Enabled"));
  EXPECT_EQ(Column(favourite, u"SELECT Scope FROM Rejection ORDER BY RejectionID"), c.scope);
  EXPECT_EQ(Column(favourite, u"SELECT Bipolar FROM Rejection ORDER BY RejectionID"), c.bipolar);
  EXPECT_EQ(Column(favourite, u"SELECT AutoRejection FROM PresetInfo"), c.autoRejection);
  EXPECT_EQ(Column(favourite, u"SELECT AlgorithmID FROM ODStatistics"), std::vector<std::string>{"0"});
  EXPECT_EQ(Column(favourite, u"SELECT ItemIndex FROM ODStatistics"), std::vector<std::string>{"0"});
  // The empty name, which the table keeps as NULL.
  EXPECT_EQ(Column(favourite, u"SELECT SuiteName FROM PresetInfo"), std::vector<std::string>{"<null>"});
  // Every column the program reads is there, channel descriptions 80 wide.
  EXPECT_EQ(SchemaDifferences(favourite, "Presets.emp"), std::vector<std::string>{});
  EXPECT_EQ(LastBlock(favourite, kFavouriteBlock).version, kMarkedFavouriteVersion);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PresetMenderRejection,
    ::testing::Values(
        RejectionCase{"a physical channel enabled", {3}, true, {"T"}, {"T"}, {"T"}},
        RejectionCase{"a virtual channel", {105}, true, {"T"}, {"F"}, {"T"}},
        RejectionCase{"a disabled first row still gets Scope", {3}, false, {"T"}, {"T"}, {"F"}},
        RejectionCase{"only the first row is written", {3, 4}, true, {"T", "F"}, {"T", "F"}, {"T"}},
        RejectionCase{"an empty table", {}, true, {}, {}, {"F"}}),
    [](const ::testing::TestParamInfo<RejectionCase>& info) { return "Case" + std::to_string(info.index); });

// A favourite of the old layout that already has Scope beside Enabled
// loses Enabled and keeps its Scope column, which the first row then sets.
TEST_F(PresetMender, OldLayoutWithScopeAlreadyThereConverted) {
  const fs::path favourite = OldFavourite("Both.fvr", {3}, true);
  Execute(favourite, {u"ALTER TABLE Rejection ADD COLUMN Scope YESNO DEFAULT False"});
  ASSERT_EQ(Run("PresetMender", {favourite.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_FALSE(HasColumn(favourite, u"Rejection", u"Enabled"));
  EXPECT_EQ(Column(favourite, u"SELECT Scope FROM Rejection"), std::vector<std::string>{"T"});
  EXPECT_EQ(Column(favourite, u"SELECT AutoRejection FROM PresetInfo"), std::vector<std::string>{"T"});
  EXPECT_EQ(LastBlock(favourite, kFavouriteBlock).version, kMarkedFavouriteVersion);
}

// Enabled that cannot be removed keeps the old layout for the next run,
// but the first row's Enabled value still reaches the AutoRejection column
// added in this run: the next run finds that column there and would not
// set it again.
TEST_F(PresetMender, EnabledKeptByAFailedConversionStillSetsAutoRejection) {
  const fs::path favourite = OldFavourite("Held.fvr", {3}, true);
  Execute(favourite, {u"ALTER TABLE Rejection ADD CONSTRAINT EnabledKnown CHECK (Enabled IS NOT NULL)"});
  EXPECT_EQ(Run("PresetMender", {favourite.string()}), 1);
  EXPECT_EQ(ReadFile(Log()),
            "Cannot delete Enabled field of the Rejection recordset in database " + favourite.string() + "\r\n");
  EXPECT_TRUE(HasColumn(favourite, u"Rejection", u"Enabled"));
  EXPECT_EQ(Column(favourite, u"SELECT AutoRejection FROM PresetInfo"), std::vector<std::string>{"T"});
}

// A Rejection table with Enabled that lacks another column of the old
// layout is not converted: Enabled stays, no row is written, and the
// favourite is taken again by the next run.
TEST_F(PresetMender, MalformedOldRejectionTableLeftAsItIs) {
  const fs::path favourite = OldFavourite("Malformed.fvr", {3}, true);
  Execute(favourite, {u"ALTER TABLE Rejection DROP COLUMN ThresholdValue"});
  EXPECT_EQ(Run("PresetMender", {favourite.string()}), 1);
  EXPECT_EQ(ReadFile(Log()),
            "Cannot open old version Rejection recordset in database " + favourite.string() + "\r\n");
  EXPECT_TRUE(HasColumn(favourite, u"Rejection", u"Enabled"));
  EXPECT_FALSE(HasColumn(favourite, u"Rejection", u"Scope"));
  EXPECT_FALSE(HasColumn(favourite, u"Rejection", u"Bipolar"));
  EXPECT_EQ(Column(favourite, u"SELECT Enabled FROM Rejection"), std::vector<std::string>{"T"});
  EXPECT_EQ(Column(favourite, u"SELECT AutoRejection FROM PresetInfo"), std::vector<std::string>{"F"});
  EXPECT_NE(LastBlock(favourite, kFavouriteBlock).version, kMarkedFavouriteVersion);
}

// A conversion that fails after Enabled was dropped (here a Scope column
// already beside Enabled refuses the first row's true) is undone whole: the
// user keeps the old layout with its rows, to be converted by the next run.
TEST_F(PresetMender, ConversionFailingAfterTheDropKeepsTheOldTable) {
  const fs::path favourite = OldFavourite("Refused.fvr", {3, 105}, false);
  Execute(favourite, {u"ALTER TABLE Rejection ADD COLUMN Scope YESNO DEFAULT False",
                      u"ALTER TABLE Rejection ADD CONSTRAINT ScopeHeld CHECK (Scope = False)"});
  EXPECT_EQ(Run("PresetMender", {favourite.string()}), 1);
  EXPECT_EQ(ReadFile(Log()), "Cannot open Rejection recordset in database " + favourite.string() + "\r\n");
  EXPECT_TRUE(HasColumn(favourite, u"Rejection", u"Enabled"));
  EXPECT_FALSE(HasColumn(favourite, u"Rejection", u"Bipolar"));
  EXPECT_EQ(Column(favourite, u"SELECT ChannelNumber FROM Rejection ORDER BY RejectionID"),
            (std::vector<std::string>{"3", "105"}));
  EXPECT_EQ(Column(favourite, u"SELECT Enabled FROM Rejection ORDER BY RejectionID"),
            (std::vector<std::string>{"F", "T"}));
  EXPECT_NE(LastBlock(favourite, kFavouriteBlock).version, kMarkedFavouriteVersion);
}

// A favourite of the current layout: the statements run, nothing is logged
// and it is stamped; without an argument a current one stays as it is.
TEST_F(PresetMender, CurrentFavourite) {
  const fs::path favourite = Favourite("New.fvr");
  ASSERT_EQ(Run("PresetMender", {favourite.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
  EXPECT_EQ(LastBlock(favourite, kFavouriteBlock).version, kMarkedFavouriteVersion);
  const std::string bytes = ReadFile(favourite);
  EXPECT_EQ(Run("PresetMender"), 0);
  EXPECT_TRUE(ReadFile(favourite) == bytes);
}

TEST_F(PresetMender, UnreadableFavouriteNamedTwice) {
  const fs::path broken = Root() / "Presets" / "Broken.fvr";
  WriteFile(broken, std::string(3000, 'z'));
  const fs::path good = OldFavourite("Good.fvr", {3}, true);
  EXPECT_EQ(Run("PresetMender", {"C"}), 1);
  const std::string path = win32::ToUtf8(Windows(broken).GetString());
  EXPECT_EQ(ReadFile(Log()), "Cannot open database " + path + "\r\nCannot open file " + path + "\r\n");
  EXPECT_TRUE(ReadFile(broken) == std::string(3000, 'z'));
  EXPECT_EQ(LastBlock(good, kFavouriteBlock).version, kMarkedFavouriteVersion);
}

// The caller asks for the program without an extension.
TEST_F(PresetMender, CommandLine) {
  const fs::path favourite = Favourite("Upper.FVR");
  WriteFile(Log(), "earlier\r\n");
  EXPECT_EQ(Run("PresetMender", {(Root() / "Presets" / "None.fvr").string()}), 2);
  EXPECT_EQ(Run("PresetMender", {".fvr"}), 2);
  EXPECT_EQ(ReadFile(Log()), "earlier\r\n");
  EXPECT_EQ(Run("PresetMender", {favourite.string()}), 0);
  EXPECT_EQ(ReadFile(Log()), "");
}

}  // namespace
}  // namespace upgradetest
