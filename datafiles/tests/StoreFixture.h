// Every test of the store starts and ends with five empty lists.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "datafiles/SessionEventStore.h"

class StoreTest : public ::testing::Test {
 public:
  struct Span {
    double start, end;
    int channel;
    bool operator==(const Span&) const = default;
  };

 protected:
  void SetUp() override { ClearAll(); }
  void TearDown() override { ClearAll(); }

  // The lists belong to the whole process, so what one test leaves would reach the next. The
  // loaded flag is separate from the lists and has to be reset along with them.
  static void ClearAll() {
    ClearSessionEventList();
    ClearSessionSegmentList();
    ClearAVSyncList();
    ClearBloodPressureList();
    ClearMultiSettingsList();
    SessionEventsLoaded = false;
  }

  static std::vector<Span> Segments() {
    std::vector<Span> spans;
    std::vector<TSessionSegment> copies;
    CopySessionSegments(copies);
    for (const TSessionSegment& s : copies) spans.push_back({s.start, s.end, s.channel});
    return spans;
  }

  struct Event {
    int type;
    double time;
    CString label;
    bool operator==(const Event& o) const { return type == o.type && time == o.time && label == o.label; }
  };
  // GetNext returns the current element and moves pos on, which is why the loop has no step of its
  // own.
  static std::vector<Event> Events() {
    std::vector<Event> events;
    CPtrList& list = GetSessionEventList();
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
      const auto* e = static_cast<const TSessionEvent*>(list.GetNext(pos));
      events.push_back({e->type, e->time, EventLabelText(e->label)});
    }
    return events;
  }
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of StoreTest, and Span has to be public.
inline void PrintTo(const StoreTest::Span& s, std::ostream* os) {
  *os << "[" << s.start << ", " << s.end << "] ch " << s.channel;
}
