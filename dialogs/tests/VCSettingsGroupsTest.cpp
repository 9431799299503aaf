// The setting group the shipped unit database gives each algorithm is the
// group whose editor page is that algorithm's own page, and the setting
// labels name the fields that page shows.
#include <map>
#include <set>

#include "VCSettingsFixture.h"
#include "datafiles/SettingTexts.h"
#include "db/UnitRecords.h"

namespace settinggroups {

using namespace vcsettingstest;
using Editor = CVCSettings;

// What the editor shows for one algorithm on the page of its group: a
// control and its text that no other group's page shows for it, and the
// setting field whose label (by the label rules of that group) begins the
// text of labelControl (the marker's control when 0).
struct AlgorithmPage {
  int algorithm;
  int group;
  int control;
  std::u16string text;
  int field = -1;  // -1: the label rules name no field this page shows
  int labelControl = 0;
  int typeValue = -1;
  int storedType = 0;
  int hidden = 0;  // a control of another group's page for the algorithm
};

std::u16string WithSeconds(int text) { return Text(text) + u" " + Text(2453); }
std::u16string WithFactor(int text) { return Text(text) + u" (" + Text(838) + u")"; }

std::vector<AlgorithmPage> Pages() {
  std::vector<AlgorithmPage> pages;
  const auto each = [&](std::initializer_list<int> algorithms, const AlgorithmPage& page) {
    for (int algorithm : algorithms) {
      pages.push_back(page);
      pages.back().algorithm = algorithm;
    }
  };
  using E = Editor;
  // Coefficients and the options of statistics over time.
  each({1, 2, 3, 4, 11, 48}, {0, 1, E::kLabel1, Text(204), 1});
  each({55}, {0, 1, E::kLabel3, Text(837), 3});
  each({86}, {0, 1, E::kLabel1, WithSeconds(414), 1});
  each({89}, {0, 1, E::kLabel1, Text(2311), 1});
  each({96}, {0, 1, E::kCheck1, Text(2594)});
  each({106, 107}, {0, 1, E::kLabel1, Text(2725), 1});
  // Time periods, reaction tests, heart-beat intervals.
  each({35, 36, 61, 72, 73, 94}, {0, 2, E::kLabel1, Text(1081), 10});
  each({84, 102, 105}, {0, 2, E::kTypeGroup, Text(2203), 5});
  // Options (group 3); window functions and item selection (group 10).
  each({23, 24, 25, 26, 27, 46, 109, 110}, {0, 3, E::kOption0, Text(953), 4, E::kOptionGroup});
  each({56}, {0, 3, E::kOption0, Text(236), 4, E::kOptionGroup});
  each({76}, {0, 3, E::kOption0, Text(362), 4, E::kOptionGroup});
  each({92}, {0, 3, E::kOption1, Text(2490), 4, E::kOptionGroup});
  each({95}, {0, 3, E::kOption0, Text(2445), 4, E::kOptionGroup});
  // The respiration detectors choose a fast or a slow peak confirmation.
  each({37, 38, 49}, {0, 3, E::kOption0, Text(242), 4, E::kOptionGroup});
  each({28}, {0, 10, E::kLabel1, Text(523), 5, E::kTypeGroup});
  each({29}, {0, 10, E::kLabel1, Text(523)});
  each({63}, {0, 10, E::kLabel1, Text(2503)});
  // Calculation factor, frequency bands, smoothing.
  each({15}, {0, 4, E::kLabel1, WithFactor(223), 3});
  each({53}, {0, 4, E::kLabel1, WithFactor(2097), 3});
  each({58}, {0, 4, E::kLabel1, WithFactor(837), 3});
  each({30, 31, 32, 33, 50, 66, 75, 81}, {0, 5, E::kLabel1, Text(226), 11});
  each({9, 16, 17, 42, 45}, {0, 6, E::kLabel1, Text(223), 3});
  each({90}, {0, 6, E::kLabel1, Text(2303), 10});
  // Filters, output limit, linear scaling.
  each({19, 20, 99}, {0, 7, E::kLabel2, Text(234), 11, 0, 0});
  each({22}, {0, 12, E::kLabel2, Text(234), 11, 0, 0});
  each({21}, {0, 8, E::kLabel1, Text(232), 9});
  each({18}, {0, 9, E::kLabel1, Text(229), 6});
  // Event averaging, area under the curve, electrode sites.
  each({54, 71}, {0, 11, E::kLabel1, WithSeconds(800), 1});
  each({59}, {0, 11, E::kLabel2, WithSeconds(801), 2});
  each({65}, {0, 11, E::kLabel1, Text(2087), 1, 0, 4, 4});
  each({57, 83}, {0, 11, E::kOption0, Text(2133), 4, E::kOptionGroup});
  // Comparators, coherence, NN intervals.
  each({5, 12}, {0, 13, E::kOption0, Text(236), 4, E::kOptionGroup});
  each({47}, {.group = 13, .control = E::kType0, .text = Text(540), .field = 5, .labelControl = E::kTypeGroup,
              .hidden = E::kLabel2});
  each({77}, {0, 13, E::kType0, Text(2372), 5, E::kTypeGroup});
  each({78}, {0, 13, E::kLabel1, Text(2708), 5, E::kTypeGroup});
  // Slow potentials and band measures.
  each({51, 52, 62, 79, 80}, {0, 14, E::kType0, Text(540), 11, E::kLabel2});
  each({97}, {0, 14, E::kCheck1, Text(2578)});
  each({98}, {0, 14, E::kLabel2, Text(624), 5, E::kTypeGroup});
  // Time-frequency analysis.
  each({67}, {0, 15, E::kLabel1, Text(2184), 4});
  each({68}, {0, 15, E::kOptionGroup, Text(2179), 4});
  each({69}, {0, 15, E::kOptionGroup, Text(2178), 4});
  each({70}, {0, 15, E::kOptionGroup, Text(2180), 4, 0, 0});
  // Never edited.
  each({64}, {0, 16, E::kPageGroup, Text(235) + u": " + GetAlgorithmName(64).GetString() + u". " + Text(2514)});
  // Choice of type, multi-band processing, Z-score thresholds.
  each({40}, {0, 17, E::kType0, Text(812), 5, E::kTypeGroup});
  each({108}, {0, 17, E::kType0, u"X", 5, E::kTypeGroup});
  each({111}, {0, 17, E::kType0, Text(2787), 5, E::kTypeGroup});
  each({10, 13, 14, 82}, {0, 18, E::kOption0, Text(953), 4, E::kOptionGroup});
  each({87, 101}, {0, 19, E::kLabel1, Text(2218), 1});
  return pages;
}

// Groups 3 and 10 lay out the same page; the stored choice shows where the
// group reads it from: the option radios (3) or the list (10).
void ExpectStoredChoiceShown(HWND hwnd, int group) {
  if (group == 3) EXPECT_EQ(IsDlgButtonChecked(hwnd, Editor::kOption0), BST_CHECKED) << "the stored option";
  if (group == 10) EXPECT_EQ(SendDlgItemMessage(hwnd, Editor::kList1, CB_GETCURSEL, 0, 0), 0) << "the stored entry";
}

void ExpectPage(HWND hwnd, const AlgorithmPage& page) {
  EXPECT_TRUE(Visible(hwnd, page.control));
  EXPECT_EQ(DialogItemText(hwnd, page.control), page.text);
  if (page.hidden != 0) EXPECT_FALSE(Visible(hwnd, page.hidden));
  ExpectStoredChoiceShown(hwnd, page.group);
  if (page.field < 0) return;
  const std::u16string label =
      GetAlgorithmSettingLabel(page.group, page.algorithm, page.field, page.typeValue).GetString();
  const int labelControl = page.labelControl != 0 ? page.labelControl : page.control;
  EXPECT_FALSE(label.empty()) << "field " << page.field;
  EXPECT_TRUE(Visible(hwnd, labelControl));
  EXPECT_EQ(DialogItemText(hwnd, labelControl).substr(0, label.size()), label) << "field " << page.field;
}

std::map<int, int> GroupsOfUnitDatabase(const CString& path) {
  std::map<int, int> groups;
  CADODatabase unit;
  EXPECT_TRUE(unit.Open(path, true));
  CRecAlgorithm algorithms(&unit);
  EXPECT_TRUE(algorithms.Open(CADORecordset::openQuery, _T("SELECT * FROM Algorithm WHERE SettingGroup > 0"), true));
  for (; !algorithms.IsEOF(); algorithms.MoveNext()) groups[algorithms.AlgorithmID] = algorithms.SettingGroup;
  return groups;
}

TEST_F(VCSettings, EveryAlgorithmsGroupInTheUnitDatabaseShowsItsOwnPage) {
  const std::vector<AlgorithmPage> pages = Pages();
  const std::map<int, int> groups = GroupsOfUnitDatabase(unitPath);
  std::set<int> listed;
  for (const AlgorithmPage& page : pages) {
    listed.insert(page.algorithm);
    const auto found = groups.find(page.algorithm);
    EXPECT_EQ(found != groups.end() ? found->second : 0, page.group) << "algorithm " << page.algorithm;
  }
  for (const auto& [algorithm, group] : groups) EXPECT_TRUE(listed.count(algorithm)) << "algorithm " << algorithm;

  // The item selection takes its list from the multi-band channel's bands.
  const int multiBand = 101 + int(std::find_if(pages.begin(), pages.end(), [](const AlgorithmPage& p) {
                                    return p.algorithm == 82;
                                  }) - pages.begin());
  for (size_t i = 0; i < pages.size(); ++i) {
    const auto found = groups.find(pages[i].algorithm);
    Channel channel{101 + int(i), pages[i].algorithm, found != groups.end() ? found->second : 0};
    channel.block.Type = uint8_t(pages[i].storedType);
    // A second input that is a channel: with a constant there, statistics
    // are not edited and multi-band processing shows no options.
    channel.input2 = 101;
    if (pages[i].algorithm == 82) channel.block.AveragingFactor = 2;
    if (pages[i].algorithm == 63) channel.input1 = multiBand;
    Add(channel);
  }
  responder.OnMessageBox(u"", IDOK);
  Run([&](HWND hwnd) {
    for (size_t i = 0; i < pages.size(); ++i) {
      SCOPED_TRACE("algorithm " + std::to_string(pages[i].algorithm));
      ClickRow(hwnd, Editor::kList, RowOf(hwnd, 101 + int(i)));
      ExpectPage(hwnd, pages[i]);
    }
  });
  EXPECT_TRUE(Messages().empty()) << "every page loads without a warning";
}

}  // namespace settinggroups
