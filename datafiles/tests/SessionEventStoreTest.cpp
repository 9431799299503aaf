/*
 * Drives the in-memory session lists through their add, remove, merge and query functions and
 * compares a copy of the list with the expected order and contents. The functions work on lists
 * and a loaded flag shared by the process, so a test that needs a second scenario clears its list
 * in between. Most expectations depend on the order of the calls, because an entry's place is
 * decided when it is added. Segment placing is table-driven: a starting list, one added segment,
 * the answer and the resulting list.
 */
#include "StoreFixture.h"

#include <cmath>

namespace {

using EventStore = StoreTest;

TEST_F(EventStore, EventsKeepTimeOrderAndDropCaseInsensitiveDuplicates) {
  AddSessionEvent(2.0, kEventUserMarker, u"b");
  AddSessionEvent(1.0, kEventUserMarker, u"Mark");
  AddSessionEvent(1.0, kEventUserMarker, u"MARK");  // same time, type, label but for case
  AddSessionEvent(1.0, kEventPause, u"Mark");       // another type: behind the first
  AddSessionEvent(0.5, kEventScreenChanged, u"s");
  // Time alone decides the order here: the pause marker, added later at the same time, stands
  // behind the user marker although the labels are equal.
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventScreenChanged, 0.5, u"s"},
                                          {kEventUserMarker, 1.0, u"Mark"},
                                          {kEventPause, 1.0, u"Mark"},
                                          {kEventUserMarker, 2.0, u"b"}}));
}

TEST_F(EventStore, LabelsAreCutAtSixtyThreeUnitsWithoutSplittingAPair) {
  // With 62 units in front, the pair takes units 63 and 64. A plain cut at 63 would keep half of
  // it, so the label ends at 62; the second label has no pair there and keeps 63.
  std::u16string longLabel(62, u'x');
  longLabel += u"\U0001F600tail";  // the pair would straddle unit 63
  AddSessionEvent(1.0, kEventUserMarker, CString(std::u16string_view(longLabel)));
  AddSessionEvent(2.0, kEventUserMarker, CString(std::u16string_view(std::u16string(80, u'y'))));
  const std::vector<Event> events = Events();
  EXPECT_EQ(events[0].label, CString(std::u16string_view(std::u16string(62, u'x'))));
  EXPECT_EQ(events[1].label.GetLength(), 63);
}

TEST_F(EventStore, RemovalsAndCounts) {
  for (double t : {1.0, 2.0, 3.0, 4.0}) AddSessionEvent(t, kEventUserMarker, u"u");
  AddSessionEvent(2.5, kEventAreaEntry, u"in");
  EXPECT_EQ(CountUserEventMarkers(), 4);
  EXPECT_EQ(CountAreaEntryMarkers(), 1);
  // Time and type must both match: there is an event at 2.0, but of another type.
  EXPECT_FALSE(RemoveSessionEvent(2.0, kEventAreaEntry));
  EXPECT_TRUE(RemoveSessionEvent(2.0, kEventUserMarker));
  double time = -1;
  EXPECT_FALSE(RemoveSessionEventByLabel(u"IN", kEventUserMarker, time));
  // A failed removal leaves the caller's time untouched. The label matches regardless of case, so
  // here it was the type that ruled the event out.
  EXPECT_EQ(time, -1);
  EXPECT_TRUE(RemoveSessionEventByLabel(u"IN", kEventAreaEntry, time));
  EXPECT_EQ(time, 2.5);
  // The bound is inclusive: the events at 3.0 and 4.0 both go.
  EXPECT_TRUE(RemoveSessionEventsFrom(3.0));
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventUserMarker, 1.0, u"u"}}));
}

TEST_F(EventStore, ResortRestoresOrderAndCollapsesDuplicates) {
  AddSessionEvent(1.0, kEventUserMarker, u"a");
  AddSessionEvent(2.0, kEventUserMarker, u"A");
  AddSessionEvent(3.0, kEventUserMarker, u"c");
  CPtrList& list = GetSessionEventList();
  // Writing through the list's pointers bypasses the ordering done on adding, so the list is out
  // of order until ResortSessionEvents runs.
  static_cast<TSessionEvent*>(list.GetTail())->time = 0.5;  // dragged on a graph
  static_cast<TSessionEvent*>(list.GetAt(list.FindIndex(1)))->time = 1.0;
  // Set by hand so that the check below can see resorting clear it.
  SessionEventsLoaded = true;
  ResortSessionEvents();
  // Moved to 1.0, "A" equals "a" but for case; of the two, the one that stood first in the list is
  // kept.
  EXPECT_EQ(Events(), (std::vector<Event>{{kEventUserMarker, 0.5, u"c"}, {kEventUserMarker, 1.0, u"a"}}));
  EXPECT_FALSE(SessionEventsLoaded);
}

TEST_F(EventStore, ClearingAnEmptyListKeepsTheLoadedFlag) {
  SessionEventsLoaded = true;
  // With nothing to clear, the flag is left alone; it falls when events are really removed, as the
  // second half shows.
  ClearSessionEventList();
  EXPECT_TRUE(SessionEventsLoaded);
  AddSessionEvent(1.0, kEventUserMarker, u"a");
  ClearSessionEventList();
  EXPECT_FALSE(SessionEventsLoaded);
}

TEST_F(EventStore, TemporaryMarkerPartnersAndPairs) {
  AddSessionEvent(1.0, kEventTemporaryOn, u"on");
  AddSessionEvent(2.0, kEventTemporaryOn, u"on");
  AddSessionEvent(3.0, kEventTemporaryOff, u"off");
  AddSessionEvent(4.0, kEventUserMarker, u"u");
  CPtrList& list = GetSessionEventList();
  auto at = [&](int i) { return static_cast<TSessionEvent*>(list.GetAt(list.FindIndex(i))); };
  // An "on" marker pairs with the "off" that follows it, and an "off" with the nearest "on" before
  // it. Both "on" markers thus lead to the one at 3.0, which leads back to 2.0 and makes a single
  // pair.
  EXPECT_EQ(FindMarkerPartner(at(0)), at(2));
  EXPECT_EQ(FindMarkerPartner(at(1)), at(2));
  EXPECT_EQ(FindMarkerPartner(at(2)), at(1));
  EXPECT_EQ(FindMarkerPartner(at(3)), nullptr);
  EXPECT_EQ(CountTemporaryMarkerPairs(), 1);
  EXPECT_TRUE(HasTemporaryMarkers());
  // The partner is looked up from the marker's own place in the list, so an event outside it has
  // none.
  TSessionEvent stranger{kEventTemporaryOn, {}, 9.0, {}};  // not in the list
  EXPECT_EQ(FindMarkerPartner(&stranger), nullptr);
}

// The result is the answer of AddSessionSegment: 0 for already covered, 1 for a new entry, 2 for
// merged into an existing one.
struct SegmentCase {
  const char* name;
  std::vector<StoreTest::Span> before;
  StoreTest::Span added;
  int result;
  std::vector<StoreTest::Span> after;
};

class SegmentAdding : public StoreTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(SegmentAdding, MergesPlacesOrIgnores) {
  const SegmentCase& c = GetParam();
  // The starting list is itself built by adding, so its segments must not touch or overlap on one
  // channel, or the case would begin from a different list.
  for (const Span& s : c.before) AddSessionSegment(s.start, s.end, s.channel);
  EXPECT_EQ(AddSessionSegment(c.added.start, c.added.end, c.added.channel), c.result);
  EXPECT_EQ(Segments(), c.after);
}

// In OtherChannelStopsTakingIn the first segment grows to {0,3.5}, but the entry of channel 2
// behind it ends the search, so {3,4} stays separate although it overlaps.
INSTANTIATE_TEST_SUITE_P(
    Cases, SegmentAdding,
    ::testing::Values(
        SegmentCase{"Empty", {}, {1, 2, 3}, 1, {{1, 2, 3}}},
        SegmentCase{"Inside", {{2, 4, 5}}, {2.5, 3, 5}, 0, {{2, 4, 5}}},
        SegmentCase{"TouchingEnd", {{2, 4, 5}}, {4, 6, 5}, 2, {{2, 6, 5}}},
        SegmentCase{"OtherChannelBehind", {{2, 6, 5}}, {3, 7, 7}, 1, {{2, 6, 5}, {3, 7, 7}}},
        SegmentCase{"StartExtended", {{2, 4, 5}}, {1, 3, 5}, 2, {{1, 4, 5}}},
        SegmentCase{"SwallowsFollowers", {{0, 1, 1}, {2, 3, 1}, {4, 5, 1}}, {0.5, 4.5, 1}, 2, {{0, 5, 1}}},
        SegmentCase{"OtherChannelStopsTakingIn",
                    {{0, 1, 1}, {1.5, 2, 2}, {3, 4, 1}},
                    {0.5, 3.5, 1},
                    2,
                    {{0, 3.5, 1}, {1.5, 2, 2}, {3, 4, 1}}},
        SegmentCase{"PlacedBeforeLaterStart", {{5, 6, 1}, {8, 9, 2}}, {6.5, 7, 1}, 1, {{5, 6, 1}, {6.5, 7, 1}, {8, 9, 2}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventStore, MergeCloseSegmentsJoinsGapsUpToAnEighthOfASecond) {
  AddSessionSegment(0, 1, 1);
  AddSessionSegment(1.5, 2, 2);
  AddSessionSegment(3, 4, 1);
  // This leaves {0,3.5} and {3,4} on channel 1, overlapping with channel 2 between them.
  // MergeCloseSegments looks past the other channel and joins them.
  AddSessionSegment(0.5, 3.5, 1);
  EXPECT_TRUE(MergeCloseSegments());
  EXPECT_EQ(Segments(), (std::vector<Span>{{0, 4, 1}, {1.5, 2, 2}}));

  ClearSessionSegmentList();
  AddSessionSegment(1, 2, 3);
  // The gap is exactly 0.125, which binary floating point holds without rounding, so this tests
  // the limit itself. The gap of 0.25 further down stays open.
  AddSessionSegment(2.125, 3, 3);
  AddSessionSegment(5, 6, 3);
  AddSessionSegment(6.25, 7, 3);
  AddSessionSegment(7.05, 8, 4);  // close to the last one, but another channel
  EXPECT_TRUE(MergeCloseSegments());
  EXPECT_EQ(Segments(), (std::vector<Span>{{1, 3, 3}, {5, 6, 3}, {6.25, 7, 3}, {7.05, 8, 4}}));
  // The answer tells whether anything was joined, and one pass leaves nothing for a second.
  EXPECT_FALSE(MergeCloseSegments());
}

TEST_F(EventStore, MergeTakesAnyNumberOfChannels) {
  for (int c = 0; c < 400; ++c) {
    AddSessionSegment(c * 10.0, c * 10.0 + 1, c);
    // The gap of 0.1 lies under the eighth of a second, so each channel's two segments become one.
    AddSessionSegment(c * 10.0 + 1.1, c * 10.0 + 2, c);
  }
  EXPECT_TRUE(MergeCloseSegments());
  EXPECT_EQ(GetSessionSegmentCount(), 400);
  EXPECT_EQ(CountChannelSegments(399), 1);
}

TEST_F(EventStore, SegmentQueries) {
  AddSessionSegment(1, 5, 3);
  AddSessionSegment(2, 3, kAllChannels);
  AddSessionSegment(6, 7, 3);
  EXPECT_DOUBLE_EQ(GetRejectedDuration(2, 4, 3, false), 2.0);
  // The last argument adds the all-channel segments. Overlaps are summed, not united: 2 s from
  // {1,5} and 1 s from {2,3} make 3 s, more than the 2 s asked about.
  EXPECT_DOUBLE_EQ(GetRejectedDuration(2, 4, 3, true), 3.0);
  EXPECT_DOUBLE_EQ(GetRejectedDuration(5, 6, 3, true), 0.0);  // touching ends add nothing
  TSessionSegment* found = nullptr;
  // The answer is the zero-based place in the list. When no segment holds the time, it is -1 and
  // the pointer is reset to null.
  EXPECT_EQ(FindSessionSegmentAt(6.5, found), 2);
  EXPECT_EQ(found->start, 6);
  EXPECT_EQ(FindSessionSegmentAt(5.5, found), -1);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(CountChannelSegments(3), 2);
  // Both ends must match exactly; overlapping is not enough.
  EXPECT_FALSE(RemoveSessionSegment(6, 7.5, 3));
  EXPECT_TRUE(RemoveSessionSegment(6, 7, 3));
  RemoveChannelSegments(3);
  EXPECT_EQ(Segments(), (std::vector<Span>{{2, 3, kAllChannels}}));
}

TEST_F(EventStore, SyncEntriesRemovedFromTheTailOnly) {
  for (double t : {1.0, 6.0, 3.0, 7.0}) AddAVSyncEntry(101, t, u"A", CString(u"pic") + CString(u"1.bmp"));
  // Sync entries stay in the order added. Removal walks back from the tail and stops at the first
  // earlier time: 7 goes, 3 stops it, and 6 stays although it is past 5.
  EXPECT_TRUE(RemoveAVSyncEntriesFrom(5));
  std::vector<double> times;
  CPtrList& list = GetAVSyncList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    times.push_back(static_cast<const TAVSync*>(list.GetNext(pos))->time);
  EXPECT_EQ(times, (std::vector<double>{1, 6, 3}));
  CString file = u"stale";
  // Before the first entry there is no image, and the caller's old text is emptied.
  EXPECT_FALSE(FindAVSyncImageAt(0.5, file));
  EXPECT_TRUE(file.IsEmpty());
  EXPECT_TRUE(FindAVSyncImageAt(3.5, file));
  EXPECT_EQ(file, CString(u"pic1.bmp"));
}

TEST_F(EventStore, SyncFileNamesAreCutAt255Units) {
  AddAVSyncEntry(101, 1, CString(std::u16string_view(std::u16string(70, u'L'))),
                 CString(std::u16string_view(std::u16string(300, u'f'))));
  const auto* entry = static_cast<const TAVSync*>(GetAVSyncList().GetHead());
  EXPECT_EQ(EventLabelText(entry->label).GetLength(), 63);
  CString file;
  FindAVSyncImageAt(1, file);
  EXPECT_EQ(file.GetLength(), 255);
  // The reserved field is still zero at both indexes checked, although the name passed in was
  // longer than what is stored.
  EXPECT_EQ(entry->reserved[0] | entry->reserved[255], 0);
}

TEST_F(EventStore, SettingsChangesAreOrderedAndUpdatedInPlace) {
  TVirtChannelSettings block{};
  block.SettingsChanged = 7;
  AddMultiSettingsEntry(1.0, 102, 0, block, 1.0f);  // kind 0: nothing
  EXPECT_EQ(GetMultiSettingsCount(), 0);
  // Entries are ordered by time, then by number, so this one ends up last although it is the first
  // to be stored.
  AddMultiSettingsEntry(2.0, 501, kMultiSettingsValue, block, 4.0f);
  AddMultiSettingsEntry(2.0, 101, kMultiSettingsBlock, block, 9.0f);
  AddMultiSettingsEntry(1.0, 300, kMultiSettingsBoth, block, 3.0f);
  // Time and number identify an entry: the value goes from 9 to 5 in place, while the kind and the
  // settings block stay as first added.
  AddMultiSettingsEntry(2.0, 101, kMultiSettingsValue, block, 5.0f);  // updates the value, keeps kind 1
  ASSERT_EQ(GetMultiSettingsCount(), 3);
  const std::vector<TMultiSettings> changes = CopyMultiSettings();
  EXPECT_EQ(changes[0].number, 300);
  EXPECT_EQ(changes[1].number, 101);
  EXPECT_EQ(changes[1].kind, kMultiSettingsBlock);
  EXPECT_EQ(changes[1].value, 5.0f);
  EXPECT_EQ(changes[1].settings.SettingsChanged, 7);
  EXPECT_EQ(changes[2].number, 501);
  EXPECT_EQ(changes[2].settings.SettingsChanged, 0);  // only the value changed
  // Numbers compare signed: a number above 32767 read back from a file
  // sorts before the channels.
  AddMultiSettingsEntry(2.0, int16_t(-5), kMultiSettingsValue, block, 1.0f);
  // Place 1 is behind the entry at 1.0 and before number 101 at 2.0.
  EXPECT_EQ(CopyMultiSettings()[1].number, -5);
}

}  // namespace
