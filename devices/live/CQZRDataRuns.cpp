/*
 * Keeps one channel's samples in a ring and describes them with a doubly linked list of runs taken
 * from a fixed pool. Links are pool indexes, with -1 for none. Writing extends the data run at the
 * tail, while events and gaps close it; reading uses up the run at the head and frees it when a
 * later one exists. A data run does not wrap: at the end of the ring a new run starts at position
 * 0. When ring or pool runs out, old samples turn into gap counts, so the time line keeps its
 * length.
 */
#include "devices/live/CQZRDataRuns.h"

#include <algorithm>
#include <new>

#include "devices/live/CQZREncoderIntimate.h"
#include "devices/live/QZRApiTypes.h"

namespace {

uint32_t EventBit(int32_t eventType) {
  switch (eventType) {
    case QZRAPI_EVENT_SWITCH: return QZRAPI_NAB_EVENT_SWITCH;
    case QZRAPI_EVENT_SYNC_STATE: return QZRAPI_NAB_SYNC_STATE;
    case QZRAPI_EVENT_SWITCH_OFF: return QZRAPI_NAB_EVENT_SWITCH_OFF;
    case QZRAPI_EVENT_DATA_GAP: return QZRAPI_NAB_DATA_GAP;
    // An unknown event has no bit, which makes InsertEvent drop it.
    default: return 0;
  }
}

}  // namespace

bool CQZRDataRuns::Create(int32_t capacity, int32_t ticksPerSample, CQZREncoderIntimate* encoder) {
  m_pEncoder = encoder;
  m_liTicksPerSample = ticksPerSample;
  m_liCapacity = std::max(capacity, 256);
  const int32_t bufferMs = encoder ? encoder->GetBufferLengthMs() : 0;
  // 256 runs for each second of encoder buffer, and at least 256: 2000 ms give 512.
  const auto poolSize = std::max<int32_t>(256, static_cast<int32_t>(bufferMs / 1000.0 * 256));
  try {
    m_Ring.assign(static_cast<size_t>(m_liCapacity), 0.0f);
    m_Pool.assign(static_cast<size_t>(poolSize), Run{});
  } catch (const std::bad_alloc&) {
    return false;
  }
  // The pool was just replaced, so the old list indexes mean nothing any more and must be reset.
  Clear();
  return true;
}

// Empties the list and the ring counters. The masks, the fill value and the totals of events and
// samples stay.
void CQZRDataRuns::Clear() {
  for (auto& run : m_Pool) run = Run{};
  m_iHead = m_iTail = m_iCursor = m_iOverflowGap = -1;
  m_liQueued = m_liRunsInUse = m_liSearch = m_liRingWrite = 0;
}

int32_t CQZRDataRuns::CurrentTick() const { return m_pEncoder ? m_pEncoder->GetCurrentTickCount() : 0; }

int32_t CQZRDataRuns::SampleCount(int32_t index) const {
  const Run& run = At(index);
  return (run.kind == kData || run.kind == kGap) ? run.count : 0;
}

bool CQZRDataRuns::HoldsSamples(int32_t index) const { return SampleCount(index) > 0; }

// Searches in a circle from behind the last run taken. When all are in use, the two oldest are
// merged, which frees one, and the search repeats, so a run is always returned. It is not linked
// yet. After the call, the oldest runs may have changed kind or be gone.
int32_t CQZRDataRuns::TakeRun() {
  const auto size = static_cast<int32_t>(m_Pool.size());
  for (;;) {
    for (int32_t step = 0; step < size; ++step) {
      const int32_t index = (m_liSearch + step) % size;
      if (At(index).kind != kFree) continue;
      m_liSearch = (index + 1) % size;
      ++m_liRunsInUse;
      At(index) = Run{};
      At(index).kind = kData;  // claimed; the caller sets the real kind
      return index;
    }
    MergeOldestTwo();
  }
}

void CQZRDataRuns::MergeOldestTwo() {
  const int32_t first = m_iHead;
  const int32_t second = At(first).next;
  Run& a = At(first);
  Run& b = At(second);
  // Samples in the ring that become gap must leave the queue count, and this has to happen before
  // the kinds are overwritten. A data run of 10 and a gap of 5 become one gap of 15 that starts at
  // the tick of the first, and m_liQueued falls by 10.
  if (a.kind == kData) m_liQueued -= a.count;
  if (b.kind == kData) m_liQueued -= b.count;
  b.tick = a.tick;
  // An event run's count is the event's value (a data gap's size in ticks),
  // not samples: the gap stands only for the samples it replaces.
  b.count = SampleCount(first) + SampleCount(second);
  b.kind = kGap;
  b.subKind = kGapMerged;
  b.fillValue = m_fGapFill;
  if (m_iOverflowGap == first) m_iOverflowGap = -1;
  FreeRun(first);
}

void CQZRDataRuns::Unlink(int32_t index) {
  Run& run = At(index);
  if (run.previous >= 0) At(run.previous).next = run.next; else m_iHead = run.next;
  if (run.next >= 0) At(run.next).previous = run.previous; else m_iTail = run.previous;
}

void CQZRDataRuns::FreeRun(int32_t index) {
  // The cursor must move before the run is unlinked and wiped, as its next link is lost then.
  if (m_iCursor == index) {
    // The event cursor moves on to the next gap or event run.
    int32_t next = At(index).next;
    while (next >= 0 && At(next).kind == kData) next = At(next).next;
    m_iCursor = next;
  }
  if (m_iOverflowGap == index) m_iOverflowGap = -1;
  Unlink(index);
  // Wiping also sets the kind to kFree, which gives the run back to TakeRun.
  At(index) = Run{};
  --m_liRunsInUse;
}

void CQZRDataRuns::LinkAfterTail(int32_t index) {
  Run& run = At(index);
  run.previous = m_iTail;
  run.next = -1;
  if (m_iTail >= 0) At(m_iTail).next = index; else m_iHead = index;
  m_iTail = index;
}

void CQZRDataRuns::LinkBefore(int32_t index, int32_t before) {
  Run& run = At(index);
  run.next = before;
  run.previous = At(before).previous;
  if (run.previous >= 0) At(run.previous).next = index; else m_iHead = index;
  At(before).previous = index;
}

int32_t CQZRDataRuns::AppendDataRun() {
  const int32_t index = TakeRun();
  // A write position at the end of the ring starts over at 0. Readers need no wrap check, because
  // each run is contiguous.
  if (m_liRingWrite >= m_liCapacity) m_liRingWrite = 0;
  Run& run = At(index);
  run.kind = kData;
  run.readPosition = run.writePosition = m_liRingWrite;
  run.tick = CurrentTick();
  LinkAfterTail(index);
  return index;
}

int32_t CQZRDataRuns::AppendGapRun(int32_t subKind, int32_t count) {
  const int32_t index = TakeRun();
  Run& run = At(index);
  run.kind = kGap;
  run.subKind = subKind;
  run.count = count;
  run.fillValue = m_fGapFill;
  run.tick = CurrentTick();
  LinkAfterTail(index);
  return index;
}

int32_t CQZRDataRuns::OldestDataWithSamples(int32_t from) const {
  // An empty data run at the tail is skipped; it is just waiting for samples.
  for (int32_t index = from; index >= 0; index = At(index).next)
    if (At(index).kind == kData && At(index).count > 0) return index;
  return -1;
}

// Puts an empty gap directly before the oldest samples, with their tick. DropOldestSample then
// moves samples into it one by one.
void CQZRDataRuns::CreateOverflowGap() {
  const int32_t data = OldestDataWithSamples(m_iHead);
  if (data < 0) return;
  const int32_t index = TakeRun();
  Run& gap = At(index);
  gap.kind = kGap;
  gap.subKind = kGapOverflow;
  gap.fillValue = m_fGapFill;
  gap.tick = At(data).tick;
  LinkBefore(index, data);
  m_iOverflowGap = index;
}

// Moves one sample from the oldest data run into the gap before it, so the number of samples the
// reader will see stays the same. m_liQueued is left alone, because WriteSample fills the freed
// place at once.
void CQZRDataRuns::DropOldestSample() {
  if (m_iOverflowGap < 0) return;
  const int32_t data = OldestDataWithSamples(At(m_iOverflowGap).next);
  if (data < 0) return;
  At(m_iOverflowGap).count += 1;
  Run& run = At(data);
  run.count -= 1;
  run.readPosition += 1;
  run.tick += m_liTicksPerSample;
  if (run.count > 0) return;
  // Saved first, since FreeRun wipes the links.
  const int32_t after = run.next;
  FreeRun(data);
  const int32_t nextData = OldestDataWithSamples(after);
  // If an event lies between the gap and the next samples, a new gap is opened behind the event.
  // Otherwise later losses would be counted on the wrong side of it.
  if (nextData >= 0 && At(nextData).previous != m_iOverflowGap) CreateOverflowGap();
}

// The new value is stored in either case; false says that an older sample was given up for it.
// With a capacity of 256, the 257th unread sample leaves a gap of 1 and 256 samples behind it.
bool CQZRDataRuns::WriteSample(float value) {
  if (m_iTail < 0 || At(m_iTail).kind != kData || At(m_iTail).writePosition >= m_liCapacity) AppendDataRun();
  bool lost = false;
  // While the overflow gap is open each write drops one sample; ReadNext closes it when it reaches
  // data at the head.
  if (m_iOverflowGap >= 0) {
    DropOldestSample();
    lost = true;
  } else if (m_liQueued == m_liCapacity) {
    CreateOverflowGap();
    DropOldestSample();
    lost = true;
  }
  // Creating the overflow gap may have merged runs; the tail is what new
  // samples extend.
  if (At(m_iTail).kind != kData || At(m_iTail).writePosition >= m_liCapacity) AppendDataRun();
  Run& tail = At(m_iTail);
  m_Ring[static_cast<size_t>(tail.writePosition)] = value;
  tail.writePosition += 1;
  m_liRingWrite = tail.writePosition;
  if (m_liQueued < m_liCapacity) ++m_liQueued;
  tail.count += 1;
  ++m_liSamplesWritten;
  return !lost;
}

// Steps over used-up runs until it finds a value, an event to stop at, or the end of the list.
int CQZRDataRuns::ReadNext(float& value) {
  for (;;) {
    if (m_iHead < 0) return 0;
    Run& head = At(m_iHead);
    if (head.kind == kData) m_iOverflowGap = -1;
    if (HoldsSamples(m_iHead)) {
      if (head.kind == kData) {
        value = m_Ring[static_cast<size_t>(head.readPosition)];
        head.readPosition += 1;
        --m_liQueued;
      } else {
        value = head.fillValue;
      }
      // Moving the tick along keeps NextSampleTicks right in the middle of a run.
      head.tick += m_liTicksPerSample;
      head.count -= 1;
      return 1;
    }
    // A sync state event does not stop a read, whatever the mask says. The reported mark makes the
    // next call go past the event instead of stopping there again.
    if (head.kind == kEvent && !head.reported && head.subKind != QZRAPI_EVENT_SYNC_STATE &&
        (m_dwShortReadMask & EventBit(head.subKind))) {
      head.reported = 1;
      return -1;
    }
    // The last run is not freed even when empty, so the writer can go on extending it.
    if (head.next < 0) return 0;
    FreeRun(m_iHead);
  }
}

void CQZRDataRuns::InsertEvent(int32_t eventType, int32_t value) {
  const uint32_t bit = EventBit(eventType);
  if (!bit || !(m_dwInsertionMask & bit)) return;
  ++m_liEventsInserted;
  int32_t index = m_iTail;
  // An empty data run at the tail is turned into the event, which saves a pool entry; otherwise a
  // new run is linked.
  if (index < 0 || At(index).kind != kData || At(index).count > 0) {
    index = TakeRun();
    LinkAfterTail(index);
  }
  Run& run = At(index);
  run.kind = kEvent;
  run.subKind = eventType;
  run.count = value;
  run.tick = CurrentTick();
  run.reported = 0;
  // The fresh data run gives the samples after the event a run of their own, and leaves an empty
  // one for the next event or gap to reuse.
  AppendDataRun();
}

// Reuses an empty data run, else lengthens a gap that is already last, else links a new one. Gaps
// of 5 and 3 in a row thus become one of 8 that keeps the first tick.
void CQZRDataRuns::AppendGap(int32_t sampleCount) {
  if (m_iTail >= 0 && At(m_iTail).kind == kData && At(m_iTail).count == 0) {
    Run& run = At(m_iTail);
    run.kind = kGap;
    run.subKind = kGapEncoder;
    run.count = sampleCount;
    run.fillValue = m_fGapFill;
    run.tick = CurrentTick();
    return;
  }
  if (m_iTail >= 0 && At(m_iTail).kind == kGap) {
    At(m_iTail).count += sampleCount;
    return;
  }
  AppendGapRun(kGapEncoder, sampleCount);
}

// Counts gap samples too, so this can exceed the ring's capacity; FreeSpace looks just at samples
// held in the ring.
int32_t CQZRDataRuns::SamplesAvailable() const {
  int32_t total = 0;
  for (int32_t index = m_iHead; index >= 0; index = At(index).next) total += SampleCount(index);
  return total;
}

int32_t CQZRDataRuns::NextSampleTicks() const {
  // -1 also when an event or an empty run is at the head, even if samples follow it.
  return (m_iHead >= 0 && HoldsSamples(m_iHead)) ? At(m_iHead).tick : -1;
}

bool CQZRDataRuns::PeekFirstEvent() {
  for (int32_t index = m_iHead; index >= 0; index = At(index).next) {
    if (At(index).kind == kGap || At(index).kind == kEvent) {
      m_iCursor = index;
      return true;
    }
  }
  m_iCursor = -1;
  return false;
}

// When nothing follows, the cursor stays on the last run found, while a failed PeekFirstEvent
// clears it.
bool CQZRDataRuns::PeekNextEvent() {
  if (m_iCursor < 0) return false;
  for (int32_t index = At(m_iCursor).next; index >= 0; index = At(index).next) {
    if (At(index).kind == kGap || At(index).kind == kEvent) {
      m_iCursor = index;
      return true;
    }
  }
  return false;
}
