// The rejection segments of the session event store: stretches of time in
// which one channel's data, or every channel's, is left out.
#include "db/ProgramObjects.h"
#include "scripts/SessionEventStore.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A gap of exactly this length is still closed.
constexpr double kMergeGap = 0.125;  // seconds

TSessionSegment* SegmentAt(CPtrList& list, POSITION pos) { return static_cast<TSessionSegment*>(list.GetAt(pos)); }

// The next position after pos holding a segment of the channel, or null.
POSITION NextOfChannel(CPtrList& list, POSITION pos, int channel) {
  list.GetNext(pos);
  while (pos != nullptr && SegmentAt(list, pos)->channel != channel) list.GetNext(pos);
  return pos;
}

// The list holds bare pointers, so taking an entry out does not free its segment. The pointer is
// fetched first because pos is no longer valid after RemoveAt.
void RemoveSegment(CPtrList& list, POSITION pos) {
  TSessionSegment* segment = SegmentAt(list, pos);
  list.RemoveAt(pos);
  delete segment;
}

std::unique_ptr<TSessionSegment> MakeSegment(double start, double end, int channel) {
  auto segment = std::make_unique<TSessionSegment>();
  segment->start = start;
  segment->end = end;
  segment->channel = channel;
  return segment;
}

// s takes in the new segment [start, end] that overlaps it; the segments of
// its channel directly behind it are taken in while they start by end.
void TakeIn(CPtrList& list, POSITION at, double start, double end) {
  TSessionSegment& s = *SegmentAt(list, at);
  // The caller has ruled out a segment lying wholly inside s, so a new one that ends within s must
  // begin before it, and only the start moves.
  if (end <= s.end) {
    s.start = start;
    return;
  }
  s.start = std::min(s.start, start);
  POSITION next = at;
  list.GetNext(next);
  while (next != nullptr) {
    const TSessionSegment& following = *SegmentAt(list, next);
    if (following.channel != s.channel || following.start > end) break;
    // Copied before RemoveSegment deletes the segment that following refers to; for the same
    // reason next moves on before its old position is removed.
    const double followingEnd = following.end;
    POSITION gone = next;
    list.GetNext(next);
    RemoveSegment(list, gone);
    // The last segment taken in reaches beyond the new one: s [10, 20] and a following [25, 40]
    // with a new [15, 30] become [10, 40]. Had the following one been [22, 28], it would vanish
    // and s would end at 30.
    if (followingEnd >= end) {
      s.end = followingEnd;
      return;
    }
  }
  s.end = end;
}

// Segments ending before the new one, and those overlapping it, are passed;
// it goes before the first that starts after its end.
void Place(CPtrList& list, std::unique_ptr<TSessionSegment> segment) {
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
    if (SegmentAt(list, pos)->start > segment->end) {
      // release() passes ownership to the list; from then on the functions that remove entries
      // delete the segment.
      list.InsertBefore(pos, segment.release());
      return;
    }
  }
  list.AddTail(segment.release());
}

}  // namespace

// Takes no lock itself. The functions below hold SessionEventStoreLock for as long as they use the
// list or a position in it.
CPtrList& GetSessionSegmentList() { return Program().m_listSessionSegments; }

int GetSessionSegmentCount() {
  SessionEventStoreLock lock;
  return int(GetSessionSegmentList().GetCount());
}

// Returns 0 when a segment of the channel already covers the new one, 1 when a new entry was made
// and 2 when an existing one was widened. Other channels' segments are passed over, so overlap
// between channels joins nothing.
int AddSessionSegment(double start, double end, int channel) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
    const TSessionSegment& s = *SegmentAt(list, pos);
    if (s.channel != channel) continue;
    if (s.start <= start && end <= s.end) return 0;
    // Segments that only touch count as overlapping: adding [20, 25] to [10, 20] gives [10, 25].
    if (start > s.end) continue;
    // Relies on the channel's segments standing in order of start, so no later one can overlap
    // either.
    if (s.start > end) break;
    TakeIn(list, pos, start, end);
    return 2;
  }
  Place(list, MakeSegment(start, end, channel));
  return 1;
}

void ClearSessionSegmentList() {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  while (!list.IsEmpty()) delete static_cast<TSessionSegment*>(list.RemoveHead());
}

// The bounds are compared exactly, so the caller has to pass the values as stored, not rounded
// ones. Only the first match is removed.
BOOL RemoveSessionSegment(double start, double end, int channel) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; list.GetNext(pos)) {
    const TSessionSegment& s = *SegmentAt(list, pos);
    if (s.start == start && s.end == end && s.channel == channel) {
      RemoveSegment(list, pos);
      return TRUE;
    }
  }
  return FALSE;
}

void RemoveChannelSegments(int channel) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    POSITION current = pos;
    // GetNext moves pos on before the entry is removed, so the loop never steps from a deleted
    // position. Only the exact channel value matches; segments for all channels stay when a single
    // channel is given.
    if (static_cast<const TSessionSegment*>(list.GetNext(pos))->channel == channel) RemoveSegment(list, current);
  }
}

int CountChannelSegments(int channel) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  int count = 0;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    if (static_cast<const TSessionSegment*>(list.GetNext(pos))->channel == channel) ++count;
  return count;
}

// Searches whatever the channel, counts both ends as inside and returns the first hit's place in
// the list. The segment still belongs to the list, so the pointer dies with the entry when it is
// removed or merged away.
int FindSessionSegmentAt(double time, TSessionSegment*& found) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  int index = 0;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr; ++index) {
    auto* segment = static_cast<TSessionSegment*>(list.GetNext(pos));
    if (segment->start <= time && time <= segment->end) {
      found = segment;
      return index;
    }
  }
  found = nullptr;
  return -1;
}

double GetRejectedDuration(double from, double to, int channel, bool includeAllChannels) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  double total = 0.0;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const auto& s = *static_cast<const TSessionSegment*>(list.GetNext(pos));
    // Segments for all channels are added only when the caller asks for them, or passes
    // kAllChannels as the channel.
    const bool counts = s.channel == channel || (includeAllChannels && s.channel == kAllChannels);
    if (!counts || s.end <= from || s.start >= to) continue;
    // Only the part inside the window counts: for 10 to 20, segments [5, 12] and [18, 30] add 2
    // each. The test above drops segments that lie outside or just touch the window, so no
    // negative length is added.
    total += std::min(s.end, to) - std::max(s.start, from);
  }
  return total;
}

// Any number of channels is joined: the channel values are collected as
// they first appear, without a fixed limit.
bool MergeCloseSegments() {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  if (list.GetCount() < 2) return false;
  std::vector<int32_t> channels;
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
    const int32_t channel = static_cast<const TSessionSegment*>(list.GetNext(pos))->channel;
    if (std::find(channels.begin(), channels.end(), channel) == channels.end()) channels.push_back(channel);
  }
  bool joined = false;
  for (const int32_t channel : channels) {
    POSITION at = list.GetHeadPosition();
    while (at != nullptr && SegmentAt(list, at)->channel != channel) list.GetNext(at);
    while (at != nullptr) {
      // After a join, at stays where it is and the widened segment is compared with the next one.
      // So [0, 1], [1.1, 2] and [2.1, 3] end up as one [0, 3].
      POSITION next = NextOfChannel(list, at, channel);
      if (next == nullptr) break;
      TSessionSegment& s = *SegmentAt(list, at);
      const TSessionSegment& q = *SegmentAt(list, next);
      if (q.start - s.end > kMergeGap) {
        at = next;
        continue;
      }
      // A segment inside its predecessor gives a negative gap and is joined too: [0, 10] with [2,
      // 5] stays [0, 10].
      s.end = std::max(s.end, q.end);  // never shrinks a segment
      RemoveSegment(list, next);
      joined = true;
    }
  }
  return joined;
}

// Copies the segments by value, so the caller can work on them after the lock is released. What
// out held before is discarded.
void CopySessionSegments(std::vector<TSessionSegment>& out) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  out.clear();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    out.push_back(*static_cast<const TSessionSegment*>(list.GetNext(pos)));
}
