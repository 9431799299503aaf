// Temporary markers from a boolean channel: the switches found in its
// samples, the choice by kind and minimum times, the close pairs removed
// from the session's events, and the default labels of unnamed events.
#include <gtest/gtest.h>

#include <vector>

#include "SessionEnvironment.h"
#include "SessionWindowSupport.h"
#include "acquisition/AcquisitionConstants.h"
#include "datafiles/LanguageTexts.h"
#include "datafiles/SessionEventStore.h"
#include "session/TemporaryMarkers.h"

namespace {

const auto kNever = [] { return false; };

std::vector<std::pair<double, int>> Pairs(const std::vector<TemporaryMarker>& markers) {
  std::vector<std::pair<double, int>> pairs;
  for (const TemporaryMarker& marker : markers) pairs.emplace_back(marker.time, marker.type);
  return pairs;
}

std::vector<std::pair<double, int>> SessionEvents() {
  std::vector<std::pair<double, int>> pairs;
  CPtrList& list = GetSessionEventList();
  for (POSITION at = list.GetHeadPosition(); at;) {
    const auto* event = static_cast<TSessionEvent*>(list.GetNext(at));
    pairs.emplace_back(event->time, event->type);
  }
  return pairs;
}

TEST(TemporaryMarkers, TheSwitchesOfAChannelAreFoundAt50) {
  struct Case {
    const char* what;
    std::vector<float> samples;
    std::vector<std::pair<double, int>> expected;
  };
  const Case cases[] = {
      {"a channel at 100", {100, 100, 100, 100}, {{0.0, kMarkerOn}}},
      {"exactly 50 is off without a marker", {100, 100, 50, 50}, {{0.0, kMarkerOn}, {0.5, kMarkerOff}}},
      {"no data changes nothing", {0, acq::kNoData, 100, acq::kNoData}, {{0.0, kMarkerOff}, {0.5, kMarkerOn}}},
      {"no data first", {acq::kNoData, 0, 0, 100}, {{0.25, kMarkerOff}, {0.75, kMarkerOn}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pairs(FindRawMarkers(c.samples.data(), c.samples.size(), 4, kNever)), c.expected) << c.what;
  const std::vector<float> switching = {0, 100, 0, 100, 0, 100};
  int asked = 0;
  const auto escAfterTwo = [&asked] { return ++asked == 2; };
  EXPECT_EQ(FindRawMarkers(switching.data(), switching.size(), 1, escAfterTwo).size(), 2u) << "Esc stops the walk";
}

TEST(TemporaryMarkers, MarkersAreChosenByKindAndMinimumTimes) {
  const std::vector<TemporaryMarker> pair = {{1.0, kMarkerOn}, {1.5, kMarkerOff}};
  EXPECT_TRUE(SelectTemporaryMarkers(pair, 2, 1.0, 0.0, kNever).empty()) << "two closer than the minimum";
  EXPECT_EQ(Pairs(SelectTemporaryMarkers(pair, 1, 0.4, 0.0, kNever)), (std::vector<std::pair<double, int>>{{1.0, kMarkerOn}}));
  EXPECT_EQ(Pairs(SelectTemporaryMarkers({{2.0, kMarkerOff}}, 1, 1.0, 0.0, kNever)).size(), 0u) << "off not wanted";
  // On at 0, 10, 12 and off at 5, 11, 20: the on at 12 is too near the one
  // at 10; each marker is compared with its neighbour in the pass's
  // direction, 1 s being enough. Ons come forward, offs backward.
  const std::vector<TemporaryMarker> many = {{0, kMarkerOn},   {5, kMarkerOff},  {10, kMarkerOn},
                                             {11, kMarkerOff}, {12, kMarkerOn},  {20, kMarkerOff}};
  EXPECT_EQ(Pairs(SelectTemporaryMarkers(many, 2, 1.0, 5.0, kNever)),
            (std::vector<std::pair<double, int>>{
                {0, kMarkerOn}, {10, kMarkerOn}, {20, kMarkerOff}, {11, kMarkerOff}, {5, kMarkerOff}}));
}

class TemporaryMarkerEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    sessiontest::FreshDataRoot();
    ClearSessionEventList();
  }
  void TearDown() override { ClearSessionEventList(); }
  CDBChannelSet set;
  BoundChannelSet bound{set};
};

// An on and an off closer than the minimum go together, unless one is at
// the session's start.
TEST_F(TemporaryMarkerEvents, ClosePairsAreRemovedButNotAtTheStart) {
  AddSessionEvent(0.0, kMarkerOn, u"on");
  AddSessionEvent(0.2, kMarkerOff, u"off");
  AddSessionEvent(3.0, kMarkerOn, u"on");
  AddSessionEvent(3.5, kMarkerOff, u"off");
  AddSessionEvent(4.0, 1, u"user");
  AddSessionEvent(9.0, kMarkerOn, u"on");
  TestSessionWindow frame(kSessionReview, true);
  frame.RemoveClosePairs(1.0);
  EXPECT_EQ(SessionEvents(), (std::vector<std::pair<double, int>>{{0.0, kMarkerOn}, {0.2, kMarkerOff}, {4.0, 1},
                                                                  {9.0, kMarkerOn}}));
}

TEST_F(TemporaryMarkerEvents, UnnamedUserMarkersAreNumberedInOrder) {
  AddSessionEvent(1.0, 1, u"");
  AddSessionEvent(2.0, 1, u"Mine");
  AddSessionEvent(3.0, 1, u"");
  AddSessionEvent(4.0, 6, u"");
  EXPECT_TRUE(CMainFrame::LabelUnnamedEvents());
  std::vector<CString> labels;
  CPtrList& list = GetSessionEventList();
  for (POSITION at = list.GetHeadPosition(); at;)
    labels.push_back(EventLabelText(static_cast<TSessionEvent*>(list.GetNext(at))->label));
  EXPECT_EQ(labels, (std::vector<CString>{u"UM1", u"Mine", u"UM2", LoadLangString(442)}));
}

}  // namespace
