// Start, stop, pause and resume of the set, positions and session time.
#include "acquisition/CChannelSet.h"
#include "win32/Thread.h"

#include <algorithm>
#include <cmath>

bool CChannelSet::Start(bool quiet) {
  CEncoderDevice* first = encoders[0].get();
  if (fixedTimeMode) {
    ForEachEncoder([](CEncoderDevice& e) { e.ResetCounters(); });
    if (first && !first->StartStream()) {
      Stop(false);
      return false;
    }
    return true;
  }
  if (running) return false;
  running = 1;
  if (mode != acq::kModeLive) return true;
  ForEachEncoder([](CEncoderDevice& e) { e.ResetCounters(); });
  if (first && !first->StartStream()) {
    Stop(false);
    return false;
  }
  if (!quiet) SetLiveState(acq::kLiveRunning);
  if (!BeginRecording()) {
    // Without a recording nothing runs: the stream stops and the set can be
    // started again once a file is there.
    Stop(quiet);
    return false;
  }
  valuesPerBlock = blockRate ? int32_t(valuesPerSecond / blockRate) : 0;
  return true;
}

bool CChannelSet::Stop(bool quiet) {
  CEncoderDevice* first = encoders[0].get();
  if (fixedTimeMode) {
    if (first) first->StopStream();
    return true;
  }
  if (!running) return false;
  if (mode == acq::kModeLive) {
    if (first) first->StopStream();
    if (!quiet) SetLiveState(acq::kLiveStopped);
  }
  running = 0;
  paused = 0;
  return true;
}

bool CChannelSet::Pause() {
  CEncoderDevice* first = encoders[0].get();
  if (fixedTimeMode) return first && first->PauseStream();
  if (!running) return false;
  {
    SetLock lock(deviceLock);
    if (mode == acq::kModeLive) {
      if (first) first->PauseStream();
      SetLiveState(acq::kLivePaused);
    }
  }
  paused = 1;
  return true;
}

bool CChannelSet::Resume() {
  CEncoderDevice* first = encoders[0].get();
  if (fixedTimeMode) return first && first->ResumeStream();
  if (!running || !paused) return false;
  if (mode == acq::kModeLive) {
    if (first) first->ResumeStream();
    SetLiveState(acq::kLiveRunning);
  }
  paused = 0;
  return true;
}

bool CChannelSet::SaveWritePosition() {
  if (writePositionSaved) return true;
  if (mode != acq::kModeLive) return false;
  ResetConsumers();
  SetLock lock(virtualLock);
  savedPosition = position;
  writePositionSaved = 1;
  return true;
}

bool CChannelSet::RestoreWritePosition() {
  if (!writePositionSaved) return true;
  ResetConsumers();
  SetLock lock(virtualLock);
  position = savedPosition ? savedPosition : segmentStart;
  writePositionSaved = 0;
  return true;
}

bool CChannelSet::SeekTo(double t, bool repositionConsumers) {
  position = std::min(TimeToPosition(t), dataSize);
  currentTime = blockRate ? std::floor(blockRate * t) / blockRate : 0.0;
  if (repositionConsumers) {
    lastFilledTime = deliveredTime = currentTime;
    for (uint32_t i = 0; i < consumerCount; ++i)
      if (consumers[i]) consumers[i]->SetStartTime(currentTime);
  }
  savedPosition = position;
  return true;
}

void CChannelSet::SetPlayRange(double start, double end, double length) {
  playStart = start != 0.0 ? TimeToPosition(start) : 0;
  playEnd = end != 0.0 ? TimeToPosition(end) : 0;
  playLength = length != 0.0 ? TimeToPosition(length) : 0;
  blockLimit = length > 0.0 ? int32_t(blockRate * length) : -1;
  blocksDone = 0;
}

uint64_t CChannelSet::TimeToPosition(double t) const {
  if (blockRate == 0) return segmentStart;
  return segmentStart + uint64_t(blockRate * t * valuesPerSecond * 4.0 / blockRate);
}

double CChannelSet::GetSegmentTime() const {
  if (valuesPerSecond == 0) return 0.0;
  return double(position - segmentStart) / (4.0 * valuesPerSecond);
}

double CChannelSet::GetSessionTime() const {
  if (fixedTimeMode) return fixedTime;
  if (valuesPerSecond == 0) return 0.0;
  return GetSegmentTime() + earlierSegmentsTime;
}

int64_t CChannelSet::GetElapsedMilliseconds() const {
  if (valuesPerSecond == 0) return int64_t(earlierSegmentsTime * 1000.0);
  return int64_t((position - segmentStart) * 1000 / (4 * uint64_t(valuesPerSecond))) +
         int64_t(earlierSegmentsTime * 1000.0);
}

void CChannelSet::SetDataBuffer(uint8_t* buffer, uint64_t size) {
  data = buffer;
  dataSize = size;
  position = 0;
  if (continuingSegment) return;
  segmentNumber = 1;
  earlierSegmentsTime = 0.0;
}

int CChannelSet::TestEncoderSync() {
  encodersSynchronised = 0;
  ForEachEncoder([](CEncoderDevice& e) { e.ResetCounters(); });
  CEncoderDevice* master = encoders[0].get();
  if (!master || !master->SetMasterEncoder()) return 1;
  auto othersRead = [&](int state) {
    for (int i = 1; i < 4; ++i)
      if (encoders[size_t(i)] && encoders[size_t(i)]->GetEventInputState() != state) return false;
    return true;
  };
  if (!othersRead(0)) return 22;
  if (!master->SetEventOutputState(1)) return 2;
  Sleep(1000);
  if (!othersRead(1)) return 3;
  if (!master->SetEventOutputState(0)) return 4;
  Sleep(1000);
  if (!othersRead(0)) return 5;
  const struct {
    unsigned code;
    int value;
    int failure;
  } steps[] = {{kBridgeSetSyncSendTrigger, 1, 6},
               {kBridgeSetSyncWaitTrigger, 1, 7},
               {kBridgeSetSyncProcessPeriodic, 1, 8},
               {kBridgeSetSyncSendPeriodic, 1, 9},
               {kBridgeSetSyncSendPeriodicInterval, 5000, 10}};
  for (const auto& step : steps)
    if (!master->SetSyncValue(step.code, step.value)) return step.failure;
  encoderTickRate = master->GetGlobalTickRate();
  if (encoderTickRate <= 0) return 11;
  encodersSynchronised = 1;
  return 0;
}
