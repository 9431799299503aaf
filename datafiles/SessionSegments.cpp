// The rejection segments of the session event store: stretches of time in
// which one channel's data, or every channel's, is left out.
#include "db/ProgramObjects.h"
#include "datafiles/SessionEventStore.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kMergeGap = 0.125;  // seconds

TSessionSegment* SegmentAt(CPtrList& list, POSITION pos) { return static_cast<TSessionSegment*>(list.GetAt(pos)); }

// The next position after pos holding a segment of the channel, or null.
POSITION NextOfChannel(CPtrList& list, POSITION pos, int channel) {
  list.GetNext(pos);
  while (pos != nullptr && SegmentAt(list, pos)->channel != channel) list.GetNext(pos);
  return pos;
}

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

// The segment list while segments are added: its pointers in list order,
// cut into blocks that each know their greatest start and, per channel,
// their greatest end. The two searches of the placing rule (the first
// segment of the channel reaching the new one, the first segment of any
// channel starting after it) skip every block that cannot hold the answer,
// so adding n segments costs about n times the square root of n steps
// instead of n squared, with the list order the one-by-one walk gives.
// The pointers go back into the list when the object ends, even on a throw.
class SegmentBlocks {
 public:
  explicit SegmentBlocks(CPtrList& list) : list_(list) {
    std::vector<TSessionSegment*> all;
    all.reserve(size_t(list.GetCount()));
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
      all.push_back(static_cast<TSessionSegment*>(list.GetNext(pos)));
    list.RemoveAll();
    count_ = all.size();
    Summarize(whole_, all);
    const size_t size = BlockSize();
    for (size_t first = 0; first < all.size(); first += size) {
      blocks_.emplace_back();
      blocks_.back().items.assign(all.begin() + first, all.begin() + std::min(all.size(), first + size));
      Summarize(blocks_.back());
    }
  }
  ~SegmentBlocks() {
    for (const Block& block : blocks_)
      for (TSessionSegment* segment : block.items) list_.AddTail(segment);
  }
  SegmentBlocks(const SegmentBlocks&) = delete;
  SegmentBlocks& operator=(const SegmentBlocks&) = delete;

  // 0 already covered, 1 inserted, 2 merged into a segment of its channel.
  int Add(double start, double end, int channel) {
    const Where reaching = FirstReaching(start, end, channel);
    if (reaching.block < blocks_.size()) {
      const TSessionSegment& s = At(reaching);
      if (s.start <= start && end <= s.end) return 0;
      if (!(s.start > end)) {
        TakeIn(reaching, start, end);
        return 2;
      }
    }
    Place(MakeSegment(start, end, channel));
    return 1;
  }

 private:
  struct Block {
    std::vector<TSessionSegment*> items;
    double greatestStart = -std::numeric_limits<double>::infinity();
    std::vector<std::pair<int32_t, double>> greatestEnds;  // by channel
  };
  struct Where {
    size_t block, index;
  };

  static constexpr size_t kSmallestBlock = 64;
  static constexpr double kInfinity = std::numeric_limits<double>::infinity();

  size_t BlockSize() const {
    return std::max(kSmallestBlock, size_t(std::sqrt(double(count_))));
  }
  TSessionSegment& At(Where where) const { return *blocks_[where.block].items[where.index]; }

  // A NaN end counts as endless and a NaN start as none, so that a block
  // holding one is still searched and the segment-by-segment test decides.
  static void Note(Block& block, const TSessionSegment& s) {
    if (s.start > block.greatestStart) block.greatestStart = s.start;
    const double end = std::isnan(s.end) ? kInfinity : s.end;
    auto& ends = block.greatestEnds;
    auto it = std::lower_bound(ends.begin(), ends.end(), s.channel,
                               [](const std::pair<int32_t, double>& e, int32_t c) { return e.first < c; });
    if (it == ends.end() || it->first != s.channel)
      ends.insert(it, {s.channel, end});
    else
      it->second = std::max(it->second, end);
  }
  static void Summarize(Block& block) { Summarize(block, block.items); }
  static void Summarize(Block& block, const std::vector<TSessionSegment*>& items) {
    block.greatestStart = -kInfinity;
    block.greatestEnds.clear();
    for (const TSessionSegment* s : items) Note(block, *s);
  }
  static double GreatestEnd(const Block& block, int32_t channel) {
    const auto& ends = block.greatestEnds;
    auto it = std::lower_bound(ends.begin(), ends.end(), channel,
                               [](const std::pair<int32_t, double>& e, int32_t c) { return e.first < c; });
    return it != ends.end() && it->first == channel ? it->second : -kInfinity;
  }

  // True when no segment of the channel in the block reaches [start, end].
  static bool Passes(const Block& block, double start, double end, int channel) {
    const double greatestEnd = GreatestEnd(block, channel);
    return start > greatestEnd && end > greatestEnd;
  }

  // The first segment of the channel that covers [start, end] or does not
  // end before start; block past the end when none.
  Where FirstReaching(double start, double end, int channel) const {
    if (Passes(whole_, start, end, channel)) return {blocks_.size(), 0};
    for (size_t b = 0; b < blocks_.size(); ++b) {
      if (Passes(blocks_[b], start, end, channel)) continue;
      const auto& items = blocks_[b].items;
      for (size_t i = 0; i < items.size(); ++i) {
        const TSessionSegment& s = *items[i];
        if (s.channel != channel) continue;
        if ((s.start <= start && end <= s.end) || !(start > s.end)) return {b, i};
      }
    }
    return {blocks_.size(), 0};
  }

  // Segments ending before the new one, and those overlapping it, are
  // passed; it goes before the first that starts after its end.
  void Place(std::unique_ptr<TSessionSegment> segment) {
    for (size_t b = whole_.greatestStart > segment->end ? 0 : blocks_.size(); b < blocks_.size(); ++b) {
      if (!(blocks_[b].greatestStart > segment->end)) continue;
      auto& items = blocks_[b].items;
      for (size_t i = 0; i < items.size(); ++i) {
        if (items[i]->start > segment->end) return InsertAt({b, i}, std::move(segment));
      }
    }
    if (blocks_.empty()) blocks_.emplace_back();
    InsertAt({blocks_.size() - 1, blocks_.back().items.size()}, std::move(segment));
  }

  void InsertAt(Where where, std::unique_ptr<TSessionSegment> segment) {
    Block& block = blocks_[where.block];
    block.items.insert(block.items.begin() + std::ptrdiff_t(where.index), segment.get());
    Note(whole_, *segment);
    Note(block, *segment.release());
    ++count_;
    if (block.items.size() > 2 * BlockSize()) Split(where.block);
  }

  void Split(size_t b) {
    Block back;
    auto& items = blocks_[b].items;
    back.items.assign(items.begin() + std::ptrdiff_t(items.size() / 2), items.end());
    items.resize(items.size() / 2);
    Summarize(blocks_[b]);
    Summarize(back);
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(b + 1), std::move(back));
  }

  // Frees the segment at where; where then names the one that followed it
  // (block past the end when none).
  void Erase(Where& where) {
    auto& items = blocks_[where.block].items;
    delete items[where.index];
    items.erase(items.begin() + std::ptrdiff_t(where.index));
    --count_;
    if (items.empty()) {
      blocks_.erase(blocks_.begin() + std::ptrdiff_t(where.block));
      where.index = 0;
      return;
    }
    Summarize(blocks_[where.block]);
    if (where.index >= items.size()) where = {where.block + 1, 0};
  }

  Where Next(Where where) const {
    if (++where.index < blocks_[where.block].items.size()) return where;
    return {where.block + 1, 0};
  }

  // The segment at takes in the new segment [start, end] that overlaps it;
  // the segments of its channel directly behind it are taken in while they
  // start by end.
  void TakeIn(Where at, double start, double end) {
    TSessionSegment& s = At(at);
    if (end <= s.end) {
      s.start = start;
      return Summarize(blocks_[at.block]);
    }
    s.start = std::min(s.start, start);
    double newEnd = end;
    for (Where next = Next(at); next.block < blocks_.size();) {
      const TSessionSegment& following = At(next);
      if (following.channel != s.channel || following.start > end) break;
      const double followingEnd = following.end;
      Erase(next);
      if (followingEnd >= end) {
        newEnd = followingEnd;
        break;
      }
    }
    s.end = newEnd;
    Note(whole_, s);
    Summarize(blocks_[at.block]);
  }

  CPtrList& list_;
  std::vector<Block> blocks_;
  // What every block holds together; merges and removals may leave it too
  // great, which only costs a search.
  Block whole_;
  size_t count_ = 0;
};

}  // namespace

CPtrList& GetSessionSegmentList() { return Program().m_listSessionSegments; }

int GetSessionSegmentCount() {
  SessionEventStoreLock lock;
  return int(GetSessionSegmentList().GetCount());
}

int AddSessionSegment(double start, double end, int channel) {
  SessionEventStoreLock lock;
  return SegmentBlocks(GetSessionSegmentList()).Add(start, end, channel);
}

void AddSessionSegments(const std::vector<TSessionSegment>& segments) {
  SessionEventStoreLock lock;
  SegmentBlocks blocks(GetSessionSegmentList());
  for (const TSessionSegment& s : segments) blocks.Add(s.start, s.end, s.channel);
}

void ClearSessionSegmentList() {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  while (!list.IsEmpty()) delete static_cast<TSessionSegment*>(list.RemoveHead());
}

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
    const bool counts = s.channel == channel || (includeAllChannels && s.channel == kAllChannels);
    if (!counts || s.end <= from || s.start >= to) continue;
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
      POSITION next = NextOfChannel(list, at, channel);
      if (next == nullptr) break;
      TSessionSegment& s = *SegmentAt(list, at);
      const TSessionSegment& q = *SegmentAt(list, next);
      if (q.start - s.end > kMergeGap) {
        at = next;
        continue;
      }
      s.end = std::max(s.end, q.end);  // never shrinks a segment
      RemoveSegment(list, next);
      joined = true;
    }
  }
  return joined;
}

void CopySessionSegments(std::vector<TSessionSegment>& out) {
  SessionEventStoreLock lock;
  CPtrList& list = GetSessionSegmentList();
  out.clear();
  for (POSITION pos = list.GetHeadPosition(); pos != nullptr;)
    out.push_back(*static_cast<const TSessionSegment*>(list.GetNext(pos)));
}
