// The sample queue of one channel: a ring of converted samples described by
// a list of runs (data, gap, event), each carrying the encoder tick of its
// first sample, so the reader always knows where the next sample and every
// event lie in time. A full ring drops its oldest samples into a gap of the
// same length; an exhausted run pool merges the two oldest runs into a gap.
// No lock: the live control's channel lock keeps writer and reader apart.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CQZREncoderIntimate;

class CQZRDataRuns {
 public:
  enum Kind : int32_t { kFree = 0, kData = 1, kGap = 2, kEvent = 3 };
  enum GapKind : int32_t { kGapOverflow = 1, kGapMerged = 2, kGapEncoder = 6 };

  struct Run {
    int32_t tick = -1;
    int32_t count = 0;
    int32_t kind = kFree;
    int32_t subKind = 0;
    int32_t reported = 0;
    float fillValue = 0;
    int32_t readPosition = 0;
    int32_t writePosition = 0;
    int32_t previous = -1;
    int32_t next = -1;
  };

  CQZRDataRuns() = default;
  virtual ~CQZRDataRuns() = default;

  // Capacity at least 256 samples; the run pool scales with the encoder's
  // buffer length. False when memory could not be had.
  bool Create(int32_t capacity, int32_t ticksPerSample, CQZREncoderIntimate* encoder);
  // The encoder is gone: ticks read as 0 from now on.
  void DetachEncoder() { m_pEncoder = nullptr; }
  void Clear();

  bool WriteSample(float value);
  // 1 value read, 0 nothing to read, -1 stopped at an event.
  int ReadNext(float& value);
  void InsertEvent(int32_t eventType, int32_t value);
  void AppendGap(int32_t sampleCount);

  int32_t SamplesAvailable() const;
  int32_t NextSampleTicks() const;
  int32_t FreeSpace() const { return m_liCapacity - m_liQueued; }
  int32_t Capacity() const { return m_liCapacity; }
  int32_t RunsInUse() const { return m_liRunsInUse; }
  int32_t PoolSize() const { return static_cast<int32_t>(m_Pool.size()); }

  bool PeekFirstEvent();
  bool PeekNextEvent();
  // The run under the event cursor; valid after a successful peek.
  const Run& CursorRun() const { return m_Pool[static_cast<size_t>(m_iCursor)]; }
  bool HasCursor() const { return m_iCursor >= 0; }

  void SetGapFillValue(float value) { m_fGapFill = value; }
  void SetEventInsertionMask(uint32_t mask) { m_dwInsertionMask = mask; }
  void SetShortReadMask(uint32_t mask) { m_dwShortReadMask = mask; }
  uint32_t GetEventInsertionMask() const { return m_dwInsertionMask; }
  uint32_t GetShortReadMask() const { return m_dwShortReadMask; }
  void SetEventHorizon(int32_t ticks) { m_liEventHorizon = ticks; }
  int32_t GetEventHorizon() const { return m_liEventHorizon; }
  int32_t EventsInserted() const { return m_liEventsInserted; }
  int32_t SamplesWritten() const { return m_liSamplesWritten; }

 private:
  Run& At(int32_t index) { return m_Pool[static_cast<size_t>(index)]; }
  const Run& At(int32_t index) const { return m_Pool[static_cast<size_t>(index)]; }
  int32_t CurrentTick() const;
  int32_t TakeRun();
  void MergeOldestTwo();
  void FreeRun(int32_t index);
  void Unlink(int32_t index);
  void LinkAfterTail(int32_t index);
  void LinkBefore(int32_t index, int32_t before);
  int32_t AppendDataRun();
  int32_t AppendGapRun(int32_t subKind, int32_t count);
  // The oldest data run that holds samples, or -1.
  int32_t OldestDataWithSamples(int32_t from) const;
  void CreateOverflowGap();
  void DropOldestSample();
  // The samples a data or gap run stands for; 0 for an event run.
  int32_t SampleCount(int32_t index) const;
  bool HoldsSamples(int32_t index) const;

  std::vector<float> m_Ring;
  std::vector<Run> m_Pool;
  int32_t m_liCapacity = 0;
  int32_t m_liQueued = 0;
  int32_t m_iHead = -1;
  int32_t m_iTail = -1;
  int32_t m_iCursor = -1;
  int32_t m_iOverflowGap = -1;
  int32_t m_liSearch = 0;
  int32_t m_liRunsInUse = 0;
  int32_t m_liRingWrite = 0;
  CQZREncoderIntimate* m_pEncoder = nullptr;
  int32_t m_liTicksPerSample = 1;
  float m_fGapFill = 0;
  uint32_t m_dwInsertionMask = 0;
  uint32_t m_dwShortReadMask = 0;
  int32_t m_liEventHorizon = 0;
  int32_t m_liEventsInserted = 0;
  int32_t m_liSamplesWritten = 0;
};
