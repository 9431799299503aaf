/*
 * Carries one channel's values from the acquisition steps to a consumer. In a live session Append
 * collects them in fill_ and Swap copies them to read_, so the consumer's block stays put while
 * the next one is filled. In a review there is a single buffer, fill_, indexed by session time:
 * SeekTo points the consumer into it, and GetValueAt and GetBlock look values up by time. Allocate
 * settles rate, kinds and capacity first; a review then needs ResizeForReview for its memory, and
 * until fill_ has storage Append does nothing.
 */
#include "acquisition/CDataConsumerBuffer.h"

#include "acquisition/CChannelSet.h"
#include "acquisition/CVirtChannel.h"
#include "acquisition/ComputationLibrary.h"
#include "acquisition/ResampleCopy.h"
#include "datafiles/LanguageTexts.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "win32/Dialog.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

constexpr uint32_t kProtocolGenerator = 64;
constexpr uint32_t kProtocolGeneratorFrame = 15;

// Asks once per session whether to go on without the memory; No marks the
// set so that resizing stops at the next failure.
void WarnMemory(CChannelSet* set) {
  if (!set || set->memoryWarningShown) return;
  const CString text = LoadLangString(906) + _T(" ") + LoadLangString(797) + _T("\n") + LoadLangString(711);
  const int answer = MessageBox(nullptr, text, LoadLangString(1051), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
  if (answer == IDNO) set->abandonAfterMemoryFailure = 1;
  set->memoryWarningShown = 1;
}

}  // namespace

// Sets two limits for the lookups. With a marker of 2000 the threshold is 100: 50 counts as data,
// 500 is a filler that GetValueAt steps back over, and 2000 or more is a gap that ends its search.
CDataConsumerBuffer::CDataConsumerBuffer(uint32_t rate, uint8_t blockRateFlag, float noData)
    : noData(noData), noDataThreshold(noData / 20.0f), rate(rate), blockRateFlag(blockRateFlag) {}

bool CDataConsumerBuffer::IsReviewMode() const { return set && set->mode == acq::kModeStored; }

bool CDataConsumerBuffer::IsBlockRate() const {
  return blockRateFlag || (channel && channel->kind == kConstantChannel);
}

// At most one kind is set, and none for a channel that is not virtual. CapacityFor and the append
// and lookup paths branch on these marks, so they must be settled before the buffer is sized.
void CDataConsumerBuffer::SetKinds() {
  arrayKind = spectrumKind = itemKind = spectrogramKind = 0;
  const CVirtChannel* v = AsVirtual(channel);
  if (!v) return;
  arrayKind = v->algorithmType == 2;
  spectrumKind = v->algorithmType == 3;
  itemKind = v->algorithmType == 4 || v->algorithmType == 6;
  spectrogramKind = v->algorithmType == 7;
}

uint32_t CDataConsumerBuffer::ChannelItemCount() const {
  const CVirtChannel* v = AsVirtual(channel);
  return v ? v->itemCount : 0;
}

// Asks the library anew on each call, with the settings now in force. A negative answer becomes 0,
// which callers take as "no frames".
uint32_t CDataConsumerBuffer::FrameLength() const {
  CVirtChannel* v = AsVirtual(channel);
  if (!v) return 0;
  const int n = acq::Computation().GetRequiredBufferLength(v->algorithm, v->settings.get(), uint32_t(v->outputRate),
                                                           int32_t(v->number));
  return n > 0 ? uint32_t(n) : 0;
}

// Room in floats, with two blocks to spare. At 8 blocks per second, 10 s make 82 blocks: 82 values
// at block rate, 1312 for 16 items per block, or 2624 for a plain channel at rate 256. Without a
// positive duration the room is one second's values.
uint64_t CDataConsumerBuffer::CapacityFor(double seconds) const {
  const uint32_t blockRate = set->blockRate;
  if (seconds <= 0.0) return rate;
  const uint64_t blocks = uint64_t(std::floor(blockRate * seconds)) + 2;
  if (IsBlockRate()) return blocks;
  if (arrayKind || itemKind || spectrumKind) return blocks * ChannelItemCount();
  if (spectrogramKind) {
    const uint32_t n = FrameLength();
    // The division below needs n - 1 to be at least 1. With frames of 5 floats and an output rate
    // of 8, 10 s give floor(80 / 4) + 2 = 22 frames, or 110 floats.
    if (n < 2) return 0;
    const CVirtChannel* v = AsVirtual(channel);
    return (uint64_t(std::floor(v->outputRate * seconds / double(n - 1))) + 2) * n;
  }
  return blockRate ? blocks * rate / blockRate : 0;
}

bool CDataConsumerBuffer::Store(uint64_t floats, bool review) {
  // The old storage is freed before the new is asked for, so the two never take up memory
  // together.
  fill_.clear();
  fill_.shrink_to_fit();
  if (!review) {
    read_.clear();
    read_.shrink_to_fit();
  }
  readBuffer_ = nullptr;
  try {
    // A size of 0 is handled like exhausted memory: the user is warned and the buffers stay empty,
    // which makes Append and Swap return at once.
    if (floats == 0) throw std::bad_alloc();
    fill_.assign(size_t(floats), 0.0f);
    if (!review) read_.assign(size_t(floats), 0.0f);
  } catch (const std::bad_alloc&) {
    fill_.clear();
    read_.clear();
    WarnMemory(set);
    return false;
  }
  readBuffer_ = review ? fill_.data() : read_.data();
  capacity = uint32_t(floats);
  return true;
}

bool CDataConsumerBuffer::Allocate(double seconds, bool useChannelRate) {
  if (!set || !channel) return false;
  // The rate is settled first so that the buffers hold `seconds` at the
  // rate that will be appended: sized by the asked rate, a consumer asking
  // 0 (its channel's own rate) would get room for nothing.
  // A general constant has no rate: like a block-rate buffer it gets one
  // value per block. An asked rate of 0 means the channel's own rate.
  if (IsBlockRate()) {
    rate = set->blockRate;
  } else {
    SetKinds();
    // A consumer can lower the rate but not raise it: on a channel at 256, asking 128 gives 128
    // and asking 512 gives 256.
    rate = useChannelRate || rate == 0 ? channel->rate : std::min(channel->rate, rate);
  }
  // A review only notes its capacity here and gets its memory from ResizeForReview.
  if (IsReviewMode()) {
    fill_.clear();
    capacity = uint32_t(CapacityFor(seconds));
  } else if (!Store(CapacityFor(seconds), false)) {
    return false;
  }
  writeIndex = fillCount = readyCount = 0;
  latencyDone = 0;
  frameCount = 0;
  blockInfo.effectiveRate = IsVirtualKind() ? set->blockRate : rate;
  blockInfo.period = blockInfo.effectiveRate ? 1.0 / blockInfo.effectiveRate : 0.0;
  blockInfo.startMark = 0;
  blockInfo.privateData = nullptr;
  blockInfo.startSpan = noData;
  return true;
}

// Relies on the rate and kinds that Allocate settled, so it must run after it. The new buffer is
// zeroed, and the consumer reads straight from it.
bool CDataConsumerBuffer::ResizeForReview(double seconds) {
  if (!IsReviewMode()) return true;
  return Store(CapacityFor(seconds), true);
}

// Leaves readyCount and the read side alone, so the block handed over last stays readable. The
// zero fillCount makes the next append start a new fill.
void CDataConsumerBuffer::Reset() {
  writeIndex = fillCount = 0;
  latencyDone = 0;
  frameCount = 0;
}

void CDataConsumerBuffer::SetStartTime(double t) {
  if (!active) return;
  blockInfo.time = t;
  // A review's buffer holds the whole recording, read once when the review
  // opens (a fill from the start empties it first): a seek of the set only
  // moves the time, and SeekTo finds the data of any time in it again.
  if (IsReviewMode()) return;
  // The zero fillCount is enough to restart filling: NewFillIfDue then sets writeIndex back and
  // takes a new start time.
  fillCount = 0;
  readyCount = 0;
}

// A fill starts over after a swap, or when n more values would reach the limit; reaching it
// exactly counts, so 900 + 100 at a capacity of 1000 wraps. With a wrapFactor above 1 the limit
// lies beyond the buffer, which is why callers check the capacity themselves. Swap derives the
// block's time from the startTime taken here.
void CDataConsumerBuffer::NewFillIfDue(uint32_t n) {
  if (fillCount != 0 && uint64_t(writeIndex) + n < uint64_t(capacity) * wrapFactor) return;
  writeIndex = 0;
  fillCount = 0;
  startTime = set->lastFilledTime;
}

void CDataConsumerBuffer::AppendBlockRate() {
  blockInfo.privateData = nullptr;
  blockInfo.startSpan = 0.0f;
  blockInfo.startMark = 1;
  // One value is written for each block of the step, so the count keeps pace with time even when
  // several blocks arrive together.
  uint32_t n = channel->blocksThisStep;
  if (writeIndex + n > capacity) {
    // More than the buffer holds since the last swap: start over.
    n = 1;
    writeIndex = 0;
    fillCount = 0;
    wrapFactor = 1;
    channel->blocksThisStep = 1;
  }
  NewFillIfDue(n);
  if (writeIndex + n > capacity) return;
  std::fill_n(fill_.begin() + writeIndex, n, channel->BlockRateValue());
  writeIndex += n;
  fillCount += n;
}

void CDataConsumerBuffer::AppendFullBlock() {
  const uint32_t perBlock = uint32_t(channel->samplesPerBlock);
  const uint32_t blocks = channel->blocksThisStep;
  const uint32_t channelCapacity = uint32_t(std::max(channel->capacity, 0));
  // A virtual channel delivers one block's values however many blocks the step has. Others are
  // scaled to the buffer's rate: 32 samples times 2 blocks at 256, read at 128, give 32 values.
  // The lower bound of 1 keeps a zero channel rate from dividing by zero.
  uint32_t n = IsVirtualKind() ? perBlock
                               : uint32_t(uint64_t(perBlock) * blocks * rate / std::max<uint32_t>(channel->rate, 1));
  if (uint64_t(writeIndex) + n > capacity) {
    n = perBlock;
    writeIndex = 0;
    fillCount = 0;
    wrapFactor = 1;
    // Changes the channel itself, since the source length below is computed from this count again
    // and must match the single block kept.
    channel->blocksThisStep = 1;
  }
  NewFillIfDue(n);
  const CVirtChannel* v = AsVirtual(channel);
  if (spectrumKind) {
    // Among spectra only this algorithm's values are stored. Each new one replaces the last at the
    // start of the buffer instead of being added behind it.
    if (v->algorithm != kProtocolGenerator) return;
    const uint32_t count = std::min(n, capacity);
    acq::ResampleCopy(channel->data.data(), fill_.data(), std::min(perBlock, channelCapacity), count);
    writeIndex = 0;
    fillCount = count;
    return;
  }
  const uint32_t source = (arrayKind || itemKind || spectrogramKind)
                              ? std::min(perBlock, channelCapacity)
                              : uint32_t(std::min<uint64_t>(uint64_t(perBlock) * channel->blocksThisStep, channelCapacity));
  if (uint64_t(writeIndex) + n > capacity) {
    if (n >= capacity) return;
    writeIndex = capacity - n;
  }
  acq::ResampleCopy(channel->data.data(), fill_.data() + writeIndex, source, n);
  writeIndex += n;
  fillCount += n;
  if (IsReviewMode() && spectrogramKind) ++frameCount;
}

void CDataConsumerBuffer::AppendFiller() {
  const uint32_t n = uint32_t(channel->samplesPerBlock) * channel->blocksThisStep;
  const CVirtChannel* v = AsVirtual(channel);
  const bool keepsTimeLine = v && (v->algorithm == 86 || v->algorithm == 95);
  // In a review a missing block must still take up its room, because values are found by rate
  // times time. At rate 8, leaving out 8 values would show everything after them one second early.
  // Spectrogram frames carry their own time and need no filler; live, only algorithms 86 and 95
  // get it.
  if (!(IsReviewMode() && !spectrogramKind) && !keepsTimeLine) return;
  NewFillIfDue(n);
  if (spectrumKind) {
    if (v->algorithm != kProtocolGenerator || writeIndex + kProtocolGeneratorFrame > capacity) return;
    std::fill_n(fill_.begin() + writeIndex, kProtocolGeneratorFrame, 0.0f);
    writeIndex += kProtocolGeneratorFrame;
    fillCount += kProtocolGeneratorFrame;
    return;
  }
  if (uint64_t(writeIndex) + n > capacity) return;
  std::fill_n(fill_.begin() + writeIndex, n, itemKind ? 0.0f : noData);
  writeIndex += n;
  fillCount += n;
}

void CDataConsumerBuffer::Append() {
  if (fill_.empty() || !channel || !set) return;
  if (IsBlockRate()) {
    AppendBlockRate();
    return;
  }
  const CVirtChannel* v = AsVirtual(channel);
  if (v) {
    blockInfo.privateData = v->privateData;
    blockInfo.startMark = 0;
    // Marks the first block that is ready and tells how far its end lies from the start of the
    // buffer: 32 samples after 96 already written, at rate 256, give 0.5 s. latencyDone holds this
    // to once until Reset or a settings restart.
    if (channel->blockReady && !latencyDone) {
      blockInfo.startMark = 1;
      blockInfo.startSpan =
          float((double(channel->samplesPerBlock) * channel->blocksThisStep + writeIndex) / std::max<uint32_t>(channel->rate, 1));
      latencyDone = 1;
    }
  } else {
    blockInfo.privateData = nullptr;
    blockInfo.startSpan = 0.0f;
    blockInfo.startMark = 1;
  }
  if (channel->blockReady)
    AppendFullBlock();
  else
    AppendFiller();
}

void CDataConsumerBuffer::Swap() {
  if (fill_.empty() || !readBuffer_) return;
  if (fillCount == 0) {
    readyCount = 0;
    return;
  }
  const uint32_t n = std::min(fillCount, capacity);
  if (!IsReviewMode()) {
    const CVirtChannel* v = AsVirtual(channel);
    // After a processing reset the consumer gets zeros in place of values computed before it, with
    // the count unchanged.
    if (set->processingReset && (arrayKind || itemKind)) {
      std::fill_n(read_.begin(), n, 0.0f);
    } else if (set->processingReset && spectrumKind) {
      if (v && v->algorithm == kProtocolGenerator)
        std::fill_n(read_.begin(), std::min(kProtocolGeneratorFrame, capacity), 0.0f);
    } else {
      std::copy_n(fill_.begin(), n, read_.begin());
    }
  }
  // Restarted settings bring a new start-up delay, so the mark is withdrawn and the next ready
  // block sets it again.
  if (set->settingsRestarted && channel && channel->kind == kVirtualChannel) {
    blockInfo.startMark = 0;
    blockInfo.startSpan = noData;
    latencyDone = 0;
  }
  readyCount = n;
  fillCount = 0;
  // A value is stamped with the end of its period, so the first one lies one period after the
  // start of the fill.
  blockInfo.time = startTime + blockInfo.period;
}

float CDataConsumerBuffer::GetValueAt(double t) const {
  if (fill_.empty() || rate == 0) return noData;
  // The end of the recording would index one past the last value. At rate 8 and 10 s, index 80
  // becomes 79.
  if (t == double(acq::Acquisition().m_values.reviewDuration)) t -= 1.0 / rate;
  const double position = std::floor(rate * t);
  if (position < 0 || position >= fillCount) return noData;
  for (int64_t i = int64_t(position); i >= 0; --i) {
    const float value = fill_[size_t(i)];
    if (value < noDataThreshold) return value;
    if (value >= noData) break;  // a true gap, not a filler
  }
  return noData;
}

const float* CDataConsumerBuffer::GetBlock(double t, double span, int32_t& count, ConsumerBlockInfo* info, int item,
                                           bool lastValid) {
  count = 0;
  if (fill_.empty() || rate == 0) return nullptr;
  if (t == double(acq::Acquisition().m_values.reviewDuration)) t -= 1.0 / rate;
  const uint32_t f = AsVirtual(channel) ? FrameLength() : 0;
  // Times before the start count as 0. Spectrogram frames are searched by their own time further
  // down, so they start from 0.
  uint32_t g = spectrogramKind ? 0 : uint32_t(std::max(0.0, std::floor(rate * t)));
  if (g >= fillCount) return nullptr;
  // Frames are handed out whole: the span is counted from its first frame.
  if ((arrayKind || itemKind) && f > 0) g -= g % f;
  // Both ends of the span are counted, as far as data exists: at rate 8, t = 2 and a span of 1
  // give g = 16 and 24 - 16 + 1 = 9 values, the first stamped 2.125 s.
  count = int32_t(std::min<int64_t>(int64_t(std::floor((t + span) * rate)) - g + 1, int64_t(fillCount - g)));
  if (info) {
    *info = blockInfo;
    info->time = double(g + 1) / rate;
  }
  if (spectrogramKind && f > 0) {
    // The frames (event averages) start with the session time they were
    // made at, in order: the last one made by t.
    count = int32_t(rate);
    // Walks the frames in time order and keeps the last valid one made by t. When none was made by
    // then, the result is null with a count of 0.
    const float* found = nullptr;
    for (uint64_t i = 0; i + f <= fillCount && !(fill_[size_t(i)] > t); i += f)
      if (fill_[size_t(i)] < noDataThreshold) found = fill_.data() + i;
    if (!found) count = 0;
    return found;
  }
  if (arrayKind && f > 0) {
    if (item < 0) {
      count = int32_t(g == fillCount ? fillCount - f : g);
      return fill_.data();
    }
    // Points at one item within its frame, so the same item of the next frame lies f floats on.
    // With lastValid the search steps back whole frames and stops at the first, valid or not.
    int64_t frame = g / f;
    if (lastValid)
      while (frame > 0 && !(fill_[size_t(frame * f + item)] < noDataThreshold)) --frame;
    return fill_.data() + frame * f + item;
  }
  if (f <= 1) {
    int64_t i = g;
    if (lastValid)
      while (i > 0 && !(fill_[size_t(i)] < noDataThreshold)) --i;
    return fill_.data() + i;
  }
  // Frames of several values: the nearest valid frame at or before t, else
  // the first one in the span (a channel whose first frame comes late).
  const auto validFrame = [&](int64_t i) {
    // A frame is judged by its first value alone, and the reported time moves to the frame that is
    // really returned.
    if (!(fill_[size_t(i)] < noDataThreshold)) return false;
    if (info) info->time = double(i + 1) / rate;
    return true;
  };
  for (int64_t i = g; i >= 0; i -= f)
    if (validFrame(i)) return fill_.data() + i;
  const int64_t spanEnd = std::min<int64_t>(int64_t(g) + count, fillCount);
  for (int64_t i = int64_t(g) + f; i < spanEnd; i += f)
    if (validFrame(i)) return fill_.data() + i;
  count = 0;
  return nullptr;
}

// An event average's buffer holds its frames in the order they were made,
// zeros where none was: the review shows the last one made, whatever the
// time.
uint64_t CDataConsumerBuffer::LastAverageStart() const {
  const uint32_t n = FrameLength();
  if (n == 0) return 0;
  // Only whole frames are looked at, from the back: 23 floats in frames of 5 start the search at
  // float 15, then 10, 5 and 0. If all are zero the answer is 0.
  for (uint64_t start = uint64_t(fillCount / n) * n; start >= n;) {
    start -= n;
    const auto frame = fill_.begin() + ptrdiff_t(start);
    if (std::any_of(frame, frame + n, [](float value) { return value != 0.0f; })) return start;
  }
  return 0;
}

bool CDataConsumerBuffer::SeekTo(double t) {
  if (!IsReviewMode() || fill_.empty()) return false;
  const uint32_t items = std::max<uint32_t>(ChannelItemCount(), 1);
  uint64_t b;
  if (spectrogramKind) {
    b = LastAverageStart();
  } else if (arrayKind || itemKind) {
    // Rounding down to a block before multiplying keeps the start on a frame border: 16 items at 8
    // blocks per second and t = 2.5 start at float 320.
    b = uint64_t(items) * uint64_t(std::floor(set->blockRate * t));
  } else if (spectrumKind) {
    const CVirtChannel* v = AsVirtual(channel);
    if (v->algorithm != kProtocolGenerator) return false;
    b = uint64_t(std::floor(rate * t));
  } else {
    b = uint64_t(std::floor(rate * t));
  }
  // A time beyond the data leaves the consumer's present block as it was. A time exactly at its
  // end succeeds with nothing ready.
  if (fillCount < b) return false;
  readyCount = uint32_t(fillCount - b);
  const bool frames = arrayKind || itemKind || spectrogramKind;
  blockInfo.time = frames ? double(b + 1) / (double(items) * set->blockRate) : double(b + 1) / rate;
  readBuffer_ = fill_.data() + b;
  return true;
}
