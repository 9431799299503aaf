// The algorithm-setting rules the channel-set and session-copy upgrades
// share, one table of cases per step. Every case runs over a row of both
// records: a channel set's AlgorithmSettings and a session copy's
// VCSettings, written and read back through the rules' own reader and
// writer; a second run of the step must change nothing more.
#include <functional>
#include <map>
#include <sstream>
#include <vector>

#include "../frame/AlgorithmSettingsMigration.h"
#include "UpgradeTestSupport.h"
#include "db/UnitRecords.h"

namespace upgradetest {
namespace {

using namespace settingsmigration;

// Turns the settings into one line of text, so that a single comparison covers them all and a
// failure shows both rows in full. The channel number is left out and is therefore not compared.
std::string Describe(const TMigratedSettings& s) {
  std::ostringstream text;
  // The casts make the byte-sized fields print as numbers; a stream would write a uint8_t as a
  // character. The float fields print with the stream's default six digits, so 1.2f appears as
  // "1.2" and tiny rounding differences do not count.
  text << "group " << int(s.SettingGroup) << " type " << int(s.Type) << " option " << int(s.Option) << " order "
       << int(s.Order) << " period " << s.TimePeriod << " c1 " << s.Coefficient1 << " c2 " << s.Coefficient2
       << " averaging " << s.AveragingFactor << " ripple " << s.Ripple << " damping " << s.Damping << " count "
       << s.NumberOfFilterCoefficients;
  return text.str();
}

// The settings of one channel, shortened for the tables.
struct Row {
  // Everything starts at zero, so a case names only the fields that matter to it. Designated
  // initializers must follow the order of declaration, which makes this order part of how the
  // cases are written.
  int group = 0, type = 0, option = 0, order = 0;
  float period = 0, c1 = 0, c2 = 0;
  int averaging = 0;
  float ripple = 0, damping = 0;
  int count = 0;

  // Narrows the plain ints of a case to the field types of the record. The values must fit, as the
  // casts would cut off larger ones silently.
  TMigratedSettings Settings() const {
    TMigratedSettings s;
    // The same number as the channel that RepairsPerAlgorithm passes along with the row.
    s.VChannelNumber = 101;
    s.SettingGroup = static_cast<uint8_t>(group);
    s.Type = static_cast<uint8_t>(type);
    s.Option = static_cast<uint8_t>(option);
    s.Order = static_cast<uint8_t>(order);
    s.TimePeriod = period;
    s.Coefficient1 = c1;
    s.Coefficient2 = c2;
    s.AveragingFactor = static_cast<short>(averaging);
    s.Ripple = ripple;
    s.Damping = damping;
    s.NumberOfFilterCoefficients = static_cast<short>(count);
    return s;
  }
};

using Rule = std::function<void(TMigratedSettings&)>;

class AlgorithmSettingsMigration : public DataRootTest {
 protected:
  // The base class goes first, because the two database files are made under its Root().
  void SetUp() override {
    DataRootTest::SetUp();
    records_ = {{_T("AlgorithmSettings"), FromTemplate("ChannelSets.emp", Root() / "Set.chs")},
                {_T("VCSettings"), FromTemplate("Settings.emp", Root() / "Settings.dat")}};
  }

  // The row stored in the table, the rule applied to what is read back
  // and the result stored and read again.
  static TMigratedSettings ThroughTable(const fs::path& path, const CString& table, const TMigratedSettings& before,
                                        const Rule& rule) {
    // The table is opened three times: to store the row, to change it and to read the result. Each
    // reading thus comes from the database and not from the variables just written, so a field
    // that the reader or writer drops shows up as a difference.
    CADODatabase database;
    EXPECT_TRUE(database.Open(Windows(path)));
    // Leaves the new row as the only one, so each later opening stands on it without a search. It
    // also removes what the previous case stored in the same file.
    database.Execute(_T("DELETE FROM ") + table);
    CADORecordset row(&database);
    row.Open(CADORecordset::openTable, _T("[") + table + _T("]"), false);
    row.AddNew();
    WriteSettings(row, before);
    row.Update();
    row.Close();
    row.Open(CADORecordset::openTable, _T("[") + table + _T("]"), false);
    TMigratedSettings s = ReadSettings(row);
    rule(s);
    // No AddNew comes before this, so the row just read is overwritten and the table still holds
    // one row.
    WriteSettings(row, s);
    row.Update();
    row.Close();
    row.Open(CADORecordset::openTable, _T("[") + table + _T("]"), true);
    const TMigratedSettings after = ReadSettings(row);
    row.Close();
    return after;
  }

  // Each case over both records; the step run again on its result (as
  // `again` when the first run changed what the step selects by) changes
  // nothing.
  void ExpectRule(const std::string& name, const Row& before, const Rule& rule, const Row& expected,
                  const Rule& again = nullptr) {
    // Both records must give the same expected row, so a column that is handled differently in one
    // of the two tables fails here.
    for (const auto& [table, path] : records_) {
      // Adds the case and table names to each failure reported inside the loop, which would
      // otherwise point only at these shared lines.
      SCOPED_TRACE(name + " in " + win32::ToUtf8(table.GetString()));
      const TMigratedSettings once = ThroughTable(path, table, before.Settings(), rule);
      EXPECT_EQ(Describe(once), Describe(expected.Settings()));
      // The second run works on a copy in memory; only the first one goes through the table.
      TMigratedSettings twice = once;
      (again ? again : rule)(twice);
      EXPECT_EQ(Describe(twice), Describe(once)) << "a second run changed the row";
    }
  }

  // Table name to the database file that holds it, filled anew by SetUp for every test.
  std::map<CString, fs::path> records_;
};

// 34 and 74 become 84; a row of 84 (or one made for it) in its type's form.
TEST_F(AlgorithmSettingsMigration, RangeChannelsMergeIntoAlgorithm84) {
  // The field found says whether the channel had a settings row. If it is false, the contents of
  // before must not count: "74 without settings" passes Option 1 and period 5, yet expects order 0
  // and period 0, while the same values with found true give order 1 and keep the 5. For 34 both
  // ways end at 300 and 2000. An 84 of type 0 with 500 and 400 keeps its lower value and has only
  // the upper one replaced by 2000.
  struct Case {
    std::string name;
    int algorithm;
    bool found;
    Row before, expected;
  } cases[] = {
      {"34 without settings", 34, false, {}, {.group = 2, .c1 = 300, .c2 = 2000}},
      {"34 with settings", 34, true, {.group = 5, .option = 1, .order = 1, .period = 3, .c1 = 7, .c2 = 8},
       {.group = 2, .c1 = 300, .c2 = 2000}},
      {"74 with Option 1", 74, true, {.option = 1, .period = 5, .c1 = 9, .c2 = 9},
       {.group = 2, .type = 1, .order = 1, .period = 5}},
      {"74 with Option 2", 74, true, {.option = 2, .order = 1, .period = 5}, {.group = 2, .type = 1}},
      {"74 without settings", 74, false, {.option = 1, .period = 5}, {.group = 2, .type = 1}},
      {"84 of type 0, coefficients upside down", 84, true, {.c1 = 500, .c2 = 400},
       {.group = 2, .c1 = 500, .c2 = 2000}},
      {"84 of type 1 with a window", 84, true, {.type = 1, .order = 1}, {.group = 2, .type = 1, .order = 1, .period = 1.2f}},
  };
  // 34 and 74 are taken once: a second run meets algorithm 84.
  for (const Case& c : cases)
    ExpectRule(
        c.name, c.before, [&](TMigratedSettings& s) { MergeIntoIbiFromEcg(c.algorithm, c.found, s); },
        c.expected, [&](TMigratedSettings& s) { MergeIntoIbiFromEcg(kIbiFromEcg, true, s); });
}

TEST_F(AlgorithmSettingsMigration, PulseChannelsBecome102Or105) {
  // Two old numbers share each successor, so the new number alone no longer tells which one a row
  // came from. That is why the cases below hand the old number to BandType.
  EXPECT_EQ(BandSuccessor(35), 102);
  EXPECT_EQ(BandSuccessor(103), 102);
  EXPECT_EQ(BandSuccessor(36), 105);
  EXPECT_EQ(BandSuccessor(104), 105);
  // Coefficients in range survive, as 400 and 900 do even when the group was wrong. In the last
  // case a lower value of 200 makes both fall back to 300 and 2000, although the upper one was
  // 900.
  struct Case {
    std::string name;
    int algorithm;
    Row before, expected;
  } cases[] = {
      {"35 in range", 35, {.group = 2, .c1 = 400, .c2 = 900}, {.group = 2, .c1 = 400, .c2 = 900}},
      {"103 old group", 103, {.group = 7, .option = 3, .c1 = 400, .c2 = 900},
       {.group = 2, .type = 1, .c1 = 400, .c2 = 900}},
      {"36 out of range", 36, {.type = 1, .option = 1, .c1 = 200, .c2 = 900}, {.group = 2, .option = 1, .c1 = 300, .c2 = 2000}},
  };
  // No separate second rule is given: the same conversion with the same old number must find its
  // own result already in order.
  for (const Case& c : cases)
    ExpectRule(c.name, c.before, [&](TMigratedSettings& s) { ConvertBandSettings(BandType(c.algorithm), s); },
               c.expected);
}

// The per-algorithm repairs, with the channel the row belongs to.
TEST_F(AlgorithmSettingsMigration, RepairsPerAlgorithm) {
  // Order 1 marks a row whose choice has been shifted: 25 goes from Option 2 to 3 and gets the
  // mark, while 46 arrives with it and keeps its 2. For 65 the Type moves instead, from 1 to 2.
  // The range check of 84 applies to type 0 only, so 2500 and 2800 stay with type 1. In contrast
  // to the merge test, 500 and 400 are both replaced here. For 72, a first value of 0.05 or 350
  // becomes 0.15, and the second is cleared when it is 400 but kept when it is 20.
  struct Case {
    std::string name;
    int algorithm;
    short input1, input2;
    Row before, expected;
  } cases[] = {
      {"57 without coefficients", 57, 1, 0, {}, {.ripple = -1, .damping = -1}},
      {"57 with coefficients", 57, 1, 0, {.count = 3}, {.count = 3}},
      {"81 small factor", 81, 7, 0, {.averaging = 50}, {.averaging = 7}},
      {"81 large factor", 81, 7, 0, {.averaging = 150}, {.averaging = 150}},
      {"25 with Option 2", 25, 1, 0, {.option = 2}, {.option = 3, .order = 1}},
      {"25 virtual second input", 25, 1, 101, {}, {.option = 1, .order = 1}},
      {"46 shifted already", 46, 1, 101, {.option = 2, .order = 1}, {.option = 2, .order = 1}},
      {"65 shifts its Type", 65, 1, 0, {.type = 1, .option = 4}, {.type = 2, .option = 4, .order = 1}},
      {"84 out of range", 84, 1, 0, {.group = 2, .c1 = 2500, .c2 = 2800}, {.group = 2, .c1 = 300, .c2 = 2000}},
      {"84 upside down", 84, 1, 0, {.group = 2, .c1 = 500, .c2 = 400}, {.group = 2, .c1 = 300, .c2 = 2000}},
      {"84 in range", 84, 1, 0, {.group = 2, .c1 = 300, .c2 = 2000}, {.group = 2, .c1 = 300, .c2 = 2000}},
      {"84 of type 1", 84, 1, 0, {.group = 2, .type = 1, .c1 = 2500, .c2 = 2800},
       {.group = 2, .type = 1, .c1 = 2500, .c2 = 2800}},
      {"84 old group", 84, 1, 0, {.option = 1, .c1 = 2500, .c2 = 2800}, {.group = 2, .type = 1, .c1 = 2500, .c2 = 2800}},
      {"86 window after the event", 86, 1, 0, {.c1 = 5, .c2 = 3}, {.c1 = -5, .c2 = 3}},
      {"72 too small", 72, 1, 0, {.c1 = 0.05f, .c2 = 400}, {.c1 = 0.15f}},
      {"72 too large", 72, 1, 0, {.c1 = 350, .c2 = 20}, {.c1 = 0.15f, .c2 = 20}},
      {"73 in range", 73, 1, 0, {.c1 = 200, .c2 = 20}, {.c1 = 200, .c2 = 20}},
  };
  for (const Case& c : cases) {
    // The two inputs matter to some repairs: 25 with a second input of 101 moves to Option 1
    // without having had Option 2.
    const TMigratedChannel channel{101, c.algorithm, c.input1, c.input2};
    // The expectation sits inside the rule and so holds for both tables and for the second run.
    // True is also the answer when nothing needs repair, as in "84 in range".
    ExpectRule(c.name, c.before, [&](TMigratedSettings& s) { EXPECT_TRUE(RepairSettings(c.algorithm, s, channel)); },
               c.expected);
  }
  // A copy's row whose channel is not in its channel set: only marked as
  // shifted.
  TMigratedSettings lone = Row{.option = 0, .averaging = 50}.Settings();
  // With no channel given, Option stays 0 and only the mark is set.
  RepairSettings(25, lone, std::nullopt);
  // Here 50 stays as it is, whereas the case "81 small factor", which has its channel, expects 7.
  RepairSettings(81, lone, std::nullopt);
  EXPECT_EQ(Describe(lone), Describe(Row{.order = 1, .averaging = 50}.Settings()));
}

// Channels 201 (57, three coefficients), 202 (82, averaging 12), 203 (96
// over 202), 204 (96 over 201), 205 (57 without settings).
struct FakeLookup : IAlgorithmRowLookup {
  std::optional<TVirtualChannelRow> Channel(short n) override {
    // Each entry holds the channel number, its algorithm and its first input. Channel 207 names
    // 299 as its input, which is absent on purpose so that the search fails one step further on.
    const std::map<short, TVirtualChannelRow> channels = {
        {201, {201, 57, 1}}, {202, {202, 82, 1}}, {203, {203, 96, 202}}, {204, {204, 96, 201}},
        {205, {205, 57, 1}}, {206, {206, 62, 1}}, {207, {207, 96, 299}}};
    const auto found = channels.find(n);
    return found == channels.end() ? std::nullopt : std::optional(found->second);
  }
  // Channels 203 and 206 have no row either, yet their cases below expect a result, so a missing
  // row is a failure only where the source needs its settings.
  std::optional<TAlgorithmSettingsRow> Settings(short n) override {
    TAlgorithmSettingsRow row;
    if (n == 201) row.NumberOfFilterCoefficients = 3;
    else if (n == 202) row.AveragingFactor = 12;
    else if (n == 204) row.NumberOfFilterCoefficients = 0;
    else return std::nullopt;
    return row;
  }
};

TEST_F(AlgorithmSettingsMigration, ElementSelectionFromItsSource) {
  // The count is worked out only when it is 0: a row with 9 keeps it and just has its type set to
  // 2. Over channel 202 the count becomes 12, the averaging factor of that channel. A matrix
  // channel is followed to its own input, which is why 203 and 204 give different counts.
  struct Case {
    std::string name;
    short input1;
    Row before, expected;
  } cases[] = {
      {"input 57 with 3 coefficients", 201, {}, {.type = 2, .count = 248}},
      {"count kept, type set again", 201, {.type = 5, .count = 9}, {.type = 2, .count = 9}},
      {"input 82", 202, {}, {.type = 6, .count = 12}},
      {"matrix over 82", 203, {}, {.type = 7, .count = 4}},
      {"matrix over 57", 204, {.type = 3}, {.type = 7, .count = 76}},
      {"coherence total", 206, {.type = 3}, {.count = 4}},
  };
  FakeLookup lookup;
  for (const Case& c : cases)
    ExpectRule(c.name, c.before, [&](TMigratedSettings& s) {
      // Checked in the second run too, so a row already repaired must again be answered with
      // store.
      EXPECT_EQ(RepairElementSelection(c.input1, s, lookup).outcome, ElementRepair::store);
    }, c.expected);

  // One row serves all three failing calls, so the last check notices a change made by any of
  // them.
  TMigratedSettings s;
  const ElementRepair noSource = RepairElementSelection(250, s, lookup);
  EXPECT_EQ(noSource.outcome, ElementRepair::sourceMissing);
  EXPECT_EQ(noSource.channel, 250);
  // Channel 207 itself exists; the number reported is that of its absent input, 299, since that is
  // the channel that cannot be found.
  const ElementRepair noMatrixInput = RepairElementSelection(207, s, lookup);
  EXPECT_EQ(noMatrixInput.outcome, ElementRepair::sourceMissing);
  EXPECT_EQ(noMatrixInput.channel, 299);
  // Channel 205 exists but has no settings row, which is a different outcome from a channel that
  // is not there.
  const ElementRepair noSettings = RepairElementSelection(205, s, lookup);
  EXPECT_EQ(noSettings.outcome, ElementRepair::sourceSettingsMissing);
  EXPECT_EQ(noSettings.channel, 205);
  EXPECT_EQ(Describe(s), Describe(TMigratedSettings{})) << "a row that cannot be repaired keeps its values";
}

TEST_F(AlgorithmSettingsMigration, SettingGroupsAssigned) {
  // The old fields decide what is carried over. 47 with Type 1 gets period 4 for Option 1 and 3
  // for Option 0, but with Type 0 keeps its 2. 77 keeps Type 2 when it comes from group 10 and
  // loses it otherwise. A Type of 1 is cleared for 37, which arrives with group 0, and kept for
  // 49, which is already in group 3.
  struct Case {
    std::string name;
    int algorithm;
    Row before, expected;
  } cases[] = {
      {"28 second type", 28, {.type = 1}, {.group = 10, .option = 2}},
      {"28 from the option page", 28, {.group = 3, .type = 1, .option = 1}, {.group = 10, .option = 1}},
      {"47 with Type 1 and Option 1", 47, {.type = 1, .option = 1}, {.group = 13, .type = 1, .option = 1, .period = 4}},
      {"47 with Type 1 and Option 0", 47, {.type = 1}, {.group = 13, .type = 1, .period = 3}},
      {"47 with Type 0", 47, {.option = 1, .period = 2}, {.group = 13, .option = 1, .period = 2}},
      {"63 keeps the Type its source gave", 63, {.type = 4}, {.group = 10, .type = 4}},
      {"63 in its group keeps its Type", 63, {.group = 10, .type = 4}, {.group = 10, .type = 4}},
      {"77 from group 10", 77, {.group = 10, .type = 2, .period = 5}, {.group = 13, .type = 2}},
      {"77", 77, {.type = 2, .period = 5}, {.group = 13}},
      {"5", 5, {.type = 2, .period = 5}, {.group = 13}},
      {"55", 55, {.c1 = 5, .c2 = 6}, {.group = 1, .c1 = 300, .c2 = 2000}},
      {"40", 40, {.type = 1}, {.group = 17}},
      {"37", 37, {.type = 1}, {.group = 3}},
      {"49 in its group", 49, {.group = 3, .type = 1}, {.group = 3, .type = 1}},
  };
  for (const Case& c : cases)
    ExpectRule(c.name, c.before, [&](TMigratedSettings& s) { AssignSettingGroup(c.algorithm, s); }, c.expected);
  TMigratedSettings current = Row{.group = 13, .type = 1}.Settings();
  // False reports that there was nothing to assign. The row is in group 13 with Type 1 and period
  // 0, so the group alone settles it; the period is not looked at again.
  EXPECT_FALSE(AssignSettingGroup(47, current));
  EXPECT_FALSE(AssignSettingGroup(84, current)) << "84 is no grouped algorithm";
}

// The groups the upgrades give are the ones the shipped unit database
// gives the same algorithms, so an upgraded row opens the page a new one
// would.
TEST_F(AlgorithmSettingsMigration, GroupsAgreeWithTheUnitDatabase) {
  // The algorithm whose unit-database row the rule's group must match.
  std::vector<std::pair<int, Rule>> rules = {
      {kIbiFromEcg, [](TMigratedSettings& s) { MergeIntoIbiFromEcg(34, false, s); }},
      {BandSuccessor(35), [](TMigratedSettings& s) { StartBandSettings(BandType(35), s); }},
      {BandSuccessor(104), [](TMigratedSettings& s) { StartBandSettings(BandType(104), s); }},
  };
  // The algorithm is captured by value, because the rules run after this loop, when its variable
  // is gone.
  for (const int algorithm : kStatisticsAlgorithms)
    rules.emplace_back(algorithm, [algorithm](TMigratedSettings& s) { StartStatisticsSettings(algorithm, s); });
  for (const int algorithm : kGroupedAlgorithms)
    rules.emplace_back(algorithm, [algorithm](TMigratedSettings& s) { AssignSettingGroup(algorithm, s); });

  CADODatabase unit;
  // Without the unit database there is nothing to compare with, so the test stops here instead of
  // reporting every algorithm.
  ASSERT_TRUE(unit.Open(Windows(ProgramDir() / "QZRUnit.dat")));
  CRecAlgorithm algorithms(&unit);
  ASSERT_TRUE(algorithms.OpenTable(CADORecordset::openTable, true));
  for (const auto& [algorithm, rule] : rules) {
    CString criteria;
    criteria.Format(_T("AlgorithmID = %d"), algorithm);
    // Find also moves the recordset to the matching row, whose SettingGroup is read below. After a
    // failed search that field would belong to no matching algorithm, hence the assertion.
    ASSERT_TRUE(algorithms.Find(criteria)) << algorithm;
    // Fresh settings for each rule, so a group left over from the previous algorithm cannot pass
    // for an assigned one.
    TMigratedSettings s;
    rule(s);
    // Only the group is compared. The casts make both sides print as numbers if they differ.
    EXPECT_EQ(int(s.SettingGroup), int(algorithms.SettingGroup)) << "algorithm " << algorithm;
  }
}

}  // namespace
}  // namespace upgradetest
