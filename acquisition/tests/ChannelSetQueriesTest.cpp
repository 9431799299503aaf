// One fact about a channel-set file, looked up without loading the set.
#include "datafiles/ChannelSetQueries.h"

#include <gtest/gtest.h>

#include "ChannelSetFiles.h"
#include "acquisition/CDBChannelSet.h"
#include "datafiles/ChannelLabels.h"

namespace acqtest {
namespace {

// Writes small channel-set files row by row and checks the functions that answer one question
// about such a file. A test adds its rows with the helpers, calls StampFiles after the last one,
// and only then asks by file name. The z-score tests also use the globals ZScoreSiteNames and
// ZScoreTwoSiteMode, which SetUp puts into a known state. The last test needs no file: it collects
// the site names from a set built in memory.
class ChannelSetQueries : public ChannelSetFilesTest {
 public:
  void SetUp() override {
    ChannelSetFilesTest::SetUp();
    responder.OnMessageBox(u"", IDOK);
    // Placeholders unlike any site label, so a name the query left alone can be told from one it
    // wrote.
    ZScoreSiteNames = {_T("a"), _T("b"), _T("c"), _T("d")};
    ZScoreTwoSiteMode = true;
  }
  void TearDown() override {
    // The globals outlive the fixture, and two tests switch the mode to false.
    ZScoreTwoSiteMode = true;
    ChannelSetFilesTest::TearDown();
  }
  // Stores the four site indexes in fields of different types. Ripple is a float: 4.7 has to give
  // C3, the label after F4 at index 3, so the fraction is cut off and not rounded up to 5.
  void AddZScoreSettings(int channel, int layout) {
    AddRow<CRecAlgSettings>(setPath, [&](CRecAlgSettings& r) {
      r.VChannelNumber = short(channel);
      r.Type = 2;      // F3
      r.Order = 3;     // F4
      r.Ripple = 4.7f;  // C3
      r.Damping = 17;  // CZ
      r.NumberOfFilterCoefficients = short(layout);
    });
  }
  void AddChannel(int number, int algorithm, int input1, int input2, const TCHAR* description) {
    AddRow<CRecVirtChan>(setPath, [&](CRecVirtChan& r) {
      r.VChannelNumber = short(number);
      r.AlgorithmID = BYTE(algorithm);
      r.Input1 = short(input1);
      r.Input2 = short(input2);
      r.Description = description;
    });
  }
  void AddNamedPhysical(int number, const TCHAR* description) {
    AddRow<CRecPhysChan>(setPath, [&](CRecPhysChan& r) {
      r.PChannelNumber = short(number);
      r.EncoderNumber = 1;
      r.Description = description;
    });
  }
};

struct LayoutCase {
  int layout;
  int status;
  bool twoSites;
  std::array<const char16_t*, 4> names;
};

TEST_F(ChannelSetQueries, ZScoreLayouts) {
  for (const LayoutCase& c : {LayoutCase{0, 0, true, {u"F3", u"F4", u"c", u"d"}},
                              LayoutCase{3, 0, false, {u"F3", u"F4", u"C3", u"CZ"}},
                              LayoutCase{2, 4, false, {u"a", u"b", u"c", u"d"}}}) {
    SCOPED_TRACE(c.layout);
    // The framework runs SetUp once for the whole test, so each case renews the state itself.
    // Otherwise F3 and F4 from the earlier cases would still stand where layout 2 expects a and b.
    TearDown();
    SetUp();
    AddChannel(101, 57, 1, 2, _T("z"));
    AddChannel(102, 57, 1, 2, _T("second z-score: not asked"));
    AddZScoreSettings(101, c.layout);
    AddZScoreSettings(102, 1);
    StampFiles();
    bool twoSites = false;
    EXPECT_EQ(GetZScoreChannelSettings(_T("set.chs"), twoSites), c.status);
    EXPECT_EQ(twoSites, c.twoSites);
    for (size_t k = 0; k < 4; ++k) EXPECT_EQ(std::u16string(ZScoreSiteNames[k].GetString()), c.names[k]) << k;
  }
}

TEST_F(ChannelSetQueries, ZScoreStatusesWithoutAChannelOrFile) {
  StampFiles();
  bool twoSites = true;
  // An existing file without a z-score channel gives -1, while a file that is not there gives 1.
  EXPECT_EQ(GetZScoreChannelSettings(_T("set.chs"), twoSites), -1);
  EXPECT_EQ(GetZScoreChannelSettings(_T("none.chs"), twoSites), 1);
}

TEST_F(ChannelSetQueries, BandRangeAndAlgorithms) {
  AddChannel(101, 82, 102, 1, _T("bands"));
  AddChannel(102, 28, 1, 0, _T("spectrum"));
  AddBand(setPath, 101, 82, 1, 8.0f, 12.0f, 1.0f, false);
  StampFiles();
  // The band index counts from 0 but the rows count from 1: index 0 finds band 1, and index 1
  // would need a band 2.
  EXPECT_EQ(GetBandRangeText(_T("set.chs"), 101, 0), CString(_T("8.0 - 12.0")));
  EXPECT_TRUE(GetBandRangeText(_T("set.chs"), 101, 1).IsEmpty());
  EXPECT_EQ(GetVirtChannelAlgorithm(nullptr, _T("set.chs"), 102), 28);
  EXPECT_EQ(GetVirtChannelAlgorithm(nullptr, _T("set.chs"), 150), 0);
  EXPECT_EQ(GetVirtChannelInputAlgorithm(nullptr, _T("set.chs"), 101, 1), 28);
  EXPECT_EQ(GetVirtChannelInputAlgorithm(nullptr, _T("set.chs"), 101, 2), 0);  // a physical input
  // Counted right before the call, so the one new request is this call's, and back() has an
  // element to read.
  const size_t before = responder.Requests().size();
  EXPECT_EQ(GetVirtChannelAlgorithm(nullptr, _T(""), 102), 0);
  ASSERT_EQ(responder.Requests().size(), before + 1);
  EXPECT_EQ(responder.Requests().back().text, std::u16string(LoadLangString(6043).GetString()));
}

TEST_F(ChannelSetQueries, InputNamesInBothSiteModes) {
  AddNamedPhysical(1, _T("one"));
  AddNamedPhysical(2, _T("two"));
  AddNamedPhysical(3, _T("three"));
  AddNamedPhysical(4, _T("four"));
  AddChannel(101, 57, 1, 2, _T("two-site z"));
  AddChannel(110, 1, 101, 0, _T("follows"));
  AddChannel(102, 1, 1, 2, _T("left pair"));
  AddChannel(103, 1, 3, 4, _T("right pair"));
  AddChannel(104, 57, 102, 103, _T("four-site z"));
  AddChannel(105, 57, 102, 199, _T("one pair missing"));
  StampFiles();

  std::array<CString, 4> names;
  // 110 has no site of its own: its input 101 is followed to the physical channels 1 and 2.
  EXPECT_EQ(GetVirtChannelInputNames(nullptr, _T("set.chs"), 110, true, names), 0);
  EXPECT_EQ(names[0], CString(_T("one")));
  EXPECT_EQ(names[1], CString(_T("two")));

  ZScoreTwoSiteMode = false;
  names = {};
  EXPECT_EQ(GetVirtChannelInputNames(nullptr, _T("set.chs"), 104, false, names), 0);
  EXPECT_EQ(names[2], CString(_T("three")));
  EXPECT_EQ(names[3], CString(_T("four")));
  // Cleared again, or the name "three" left by channel 104 would hide that the missing input 199
  // adds none.
  names = {};
  EXPECT_EQ(GetVirtChannelInputNames(nullptr, _T("set.chs"), 105, false, names), 0);
  EXPECT_EQ(names[1], CString(_T("two")));
  EXPECT_TRUE(names[2].IsEmpty());
  EXPECT_EQ(GetVirtChannelInputNames(nullptr, _T("set.chs"), 150, false, names), 3);
  EXPECT_EQ(GetVirtChannelInputNames(nullptr, _T("none.chs"), 101, false, names), 2);
}

TEST_F(ChannelSetQueries, SensorFilters) {
  // The category is not the sensor type: 12 asks for type 20 and 15 for type 16, and category 3
  // gathers three types.
  const std::vector<std::pair<int, const TCHAR*>> cases = {
      {0, _T("")},
      {1, _T("SensorType = 0 OR SensorType = 19")},
      {2, _T("SensorType = 1 OR SensorType = 2")},
      {3, _T("SensorType = 3 OR SensorType = 12 OR SensorType = 15")},
      {4, _T("SensorType = 4")},
      {11, _T("SensorType = 11")},
      {12, _T("SensorType = 20")},
      {13, _T("SensorType = 13")},
      {14, _T("SensorType = 14")},
      {15, _T("SensorType = 16")},
      {16, _T("SensorType = 17")},
      {17, _T("SensorType = 18")},
      {18, _T("")},
  };
  for (const auto& [category, criteria] : cases) EXPECT_EQ(GetSensorTypeFilter(category), CString(criteria)) << category;
}

TEST_F(ChannelSetQueries, SiteLabelsOfTheRunningZScoreChannel) {
  CDBChannelSet set;
  auto settings = std::make_unique<TVirtChannelSettings>(NewVirtChannelSettings());
  settings->Type = 0;
  settings->Order = 1;
  settings->Ripple = 16;
  settings->Damping = 18;
  auto channel = std::make_unique<CVirtChannel>(101u, 57u, 1, 2, std::move(settings), u"z", 0, 0);
  ASSERT_TRUE(set.AddVirtChannel(channel));
  // SetUp chose two sites; with four, Ripple and Damping supply the last two names, here 16 for FZ
  // and 18 for PZ.
  ZScoreTwoSiteMode = false;
  set.CollectZScoreSiteNames();
  EXPECT_EQ(ZScoreSiteNames[0], CString(_T("Fp1")));
  EXPECT_EQ(ZScoreSiteNames[1], CString(_T("Fp2")));
  EXPECT_EQ(ZScoreSiteNames[2], CString(_T("FZ")));
  EXPECT_EQ(ZScoreSiteNames[3], CString(_T("PZ")));
}

}  // namespace
}  // namespace acqtest
