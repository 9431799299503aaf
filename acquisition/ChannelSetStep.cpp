// One acquisition step: read every encoder's blocks (or the recording's next
// block in replay), compute the virtual channels, fill the consumers and
// write the recording, each phase under its own lock.
#include "acquisition/CChannelSet.h"
#include "acquisition/ChannelSetNumbers.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/SessionValues.h"
#include "db/ProgramObjects.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/SessionEventStore.h"
#include "win32/Message.h"
#include "win32/Time.h"

#include <algorithm>

namespace {

constexpr int kBacklogWarningBlocks = 80;
constexpr DWORD kNoDataHoldOffMs = 200;
constexpr DWORD kNoDataReportMs = 5000;

}  // namespace

int CChannelSet::SmallestBlocksAvailable(int limit) {
  int smallest = -1;
  for (const auto& encoder : encoders) {
    if (!encoder) continue;
    const int blocks = encoder->GetBlocksAvailable(limit);
    smallest = smallest < 0 ? blocks : std::min(smallest, blocks);
  }
  return std::max(smallest, 0);
}

// Wireless sensors can go quiet without a sensor being lost: five seconds
// without data are reported once.
void CChannelSet::WatchWirelessData() {
  if (noDataSuspended) return;
  const DWORD now = timeGetTime();
  if (noDataHoldOff && now - noDataHoldOff < kNoDataHoldOffMs) return;
  if (!noDataWatch) {
    noDataWatch = 1;
    noDataSince = now;
    return;
  }
  if (now - noDataSince > kNoDataReportMs && !noDataReported) {
    if (window) PostMessage(window, acq::kMsgNoWirelessData, 0, -1);
    noDataReported = 1;
    noDataHoldOff = 0;
  }
}

// The backlog is judged on the blocks waiting, before the step is cut down
// to what the channel buffers hold: a buffer holds one second, so the cut
// count alone could never show a backlog of more than 80 blocks.
bool CChannelSet::CheckBacklog(int& n) {
  if (n > largestBacklog) {
    largestBacklog = n;
    backlogGrowing = 1;
  } else if (n < largestBacklog) {
    backlogGrowing = 0;
  }
  if (n > kBacklogWarningBlocks && backlogGrowing && window) PostMessage(window, acq::kMsgBacklogGrowing, 0, 0);
  const bool room = std::all_of(encoders.begin(), encoders.end(),
                                [&](const auto& e) { return !e || e->HasRoomFor(uint32_t(n)); });
  ForEachEncoder([&](CEncoderDevice& e) { e.SetOverflow(!room); });
  if (!room) n = 1;
  return room;
}

void CChannelSet::WriteLiveEncoderValues() {
  if (!liveValuesValues) return;
  uint32_t index = 0;
  ForEachEncoder([&](CEncoderDevice& e) { index = e.WriteLiveValues(liveValuesValues, index); });
}

bool CChannelSet::ReadEncoders(int n) {
  bool any = false;
  for (const auto& encoder : encoders) {
    if (!encoder) continue;
    encoder->blocksToRead = uint32_t(n);
    if (!encoder->ReadBlock(false)) return false;
    any = true;
  }
  WriteLiveEncoderValues();
  if (any) acq::Acquisition().m_values.sensorWarningsSuppressed = false;
  return true;
}

bool CChannelSet::PaceReplay() {
  if (mode != acq::kModePacedReplay || !running || paused) return true;
  const DWORD now = GetTickCount();
  if (now - lastPacedTick < replayPace / std::max<uint32_t>(blockRate, 1)) return false;
  lastPacedTick = now;
  return true;
}

int CChannelSet::ReadReplayStep() {
  blocksThisStep = 1;
  if (!PaceReplay()) return 1;
  for (const auto& encoder : encoders) {
    if (!encoder) continue;
    if (position >= dataSize) return 1;
    const uint32_t bytes = encoder->ReadRecordedBlock(data + position, dataSize - position);
    if (bytes == 0) return 1;
    position += bytes;
  }
  WriteLiveEncoderValues();
  return 0;
}

int CChannelSet::ReadStep(int limit) {
  if (fixedTimeMode) {
    int n = SmallestBlocksAvailable(limit);
    if (n == 0) return 1;
    CheckBacklog(n);
    if (!ReadEncoders(n)) return 1;
    fixedTime = n * 0.0625 + currentTime;
    return 0;
  }
  currentTime = GetSessionTime();
  if (mode == acq::kModeLive && running && !paused) {
    int n = SmallestBlocksAvailable(limit);
    if (n == 0) {
      if (g_nCurrentEncoderProtocol == kWirelessFamily && !acq::Acquisition().m_values.wirelessNoDataWatchOff)
        WatchWirelessData();
      return 1;
    }
    noDataSuspended = noDataWatch = noDataReported = 0;
    noDataHoldOff = noDataSince = 0;
    CheckBacklog(n);
    const uint64_t needed = uint64_t(n) * uint64_t(std::max(valuesPerBlock, 0)) * 4;
    if (dataSize - std::min(position, dataSize) < needed && StartNextSegment() != 0) {
      ShowWarningMessageId(nullptr, 2064);
      return 2;
    }
    return ReadEncoders(n) ? 0 : 1;
  }
  if (mode != acq::kModeLive && data) return ReadReplayStep();
  return 1;
}

// Replay with recorded changes: every change whose time lies within this
// step's block is due. General constants take their value here; virtual
// channels take theirs when they compute. A change later than any applied
// before restarts the virtual channels. All changes of a block are applied,
// also when several fall within one block.
void CChannelSet::ReplayRecordedChanges() {
  dueChanges_.clear();
  const acq::AcquisitionValues& values = acq::Acquisition().m_values;
  if (!values.applyRecordedChanges || values.settingsFrozen || mode == acq::kModeLive) return;
  if (currentTime == 0.0) {
    changeCursor = 0;
    lastAppliedChangeTime = 0.0;
  }
  if (changeCursor < 0) return;
  const double sessionTime = GetSessionTime();
  TMultiSettings change;
  while (GetMultiSettingsEntry(changeCursor, change) && change.time < sessionTime) {
    ++changeCursor;
    if (change.time >= currentTime) dueChanges_.push_back(change);
  }
  bool later = false;
  for (const TMultiSettings& due : dueChanges_) {
    if (due.time > lastAppliedChangeTime) {
      lastAppliedChangeTime = due.time;
      later = true;
    }
    if (acq::IsConstantNumber(due.number)) SetChannelValue(due.number, due.value);
  }
  if (later) ResetVirtualChannels();
}

bool CChannelSet::AllChannelsRejectedAt(double time) const {
  return std::any_of(rejectionSegments_.begin(), rejectionSegments_.end(), [&](const TSessionSegment& s) {
    return s.channel == kAllChannels && s.start <= time && time <= s.end;
  });
}

void CChannelSet::ComputeVirtualChannels(bool computeFlag) {
  uint32_t liveIndex = uint32_t(livePhysicalCount);
  for (uint32_t i = 0; i < virtualCount; ++i) {
    CVirtChannel& channel = *virtualChannels[i];
    if (currentTime == 0.0) channel.ClearBuffers();
    channel.blocksThisStep = blocksThisStep;
    if (channel.Compute(computeFlag) && mode != acq::kModeStored) consumersNeedResize_ = true;
    if (liveValuesValues && channel.algorithmType <= 1) liveValuesValues[liveIndex++] = channel.GetValueAt(0);
  }
}

void CChannelSet::FillConsumers() {
  if (consumersNeedResize_) ReallocateConsumers();
  consumersNeedResize_ = false;
  if (liveValuesHeader) liveValuesHeader->blockCounter += blocksThisStep;
  SetLock lock(consumerLock);
  lastFilledTime = currentTime;
  for (uint32_t i = 0; i < consumerCount; ++i) {
    CDataConsumerBuffer* consumer = consumers[i].get();
    if (!consumer || !consumer->active) continue;
    if (currentTime == 0.0) consumer->Reset();
    consumer->wrapFactor = consumer->IsVirtualKind() ? 1 : blocksThisStep;
    consumer->Append();
  }
}

bool CChannelSet::RecordStep() {
  if (mode != acq::kModeLive) return true;
  SetLock lock(recordingLock);
  if (writePositionSaved) {
    position += uint64_t(valuesPerSecond) * blocksThisStep / std::max<uint32_t>(blockRate, 1) * 4;
    return true;
  }
  for (uint32_t i = 0; i < blocksThisStep; ++i)
    if (!WriteBlock(i)) return false;
  return true;
}

int CChannelSet::AcquireBlock(bool computeFlag, bool skipConsumers) {
  const bool limited = mode == acq::kModeLive && blockLimit > 0;
  if (limited && blocksDone >= blockLimit) return 1;
  int read;
  {
    SetLock lock(deviceLock);
    read = ReadStep(limited ? blockLimit - blocksDone : -1);
  }
  if (read > 0) return read == 2 ? 2 : 1;
  if (limited && !writePositionSaved) blocksDone += int32_t(blocksThisStep);
  {
    SetLock lock(virtualLock);
    // The computation library appends sync entries and blood-pressure
    // readings to the store's lists while the channels compute.
    SessionEventStoreLock storeLock;
    if (computeFlag) CopySessionSegments(rejectionSegments_);
    ReplayRecordedChanges();
    ComputeVirtualChannels(computeFlag);
  }
  if (!skipConsumers) FillConsumers();
  if (!RecordStep()) return 2;
  settingsRestarted = 0;
  processingReset = 0;
  if (pendingSettingsTime > 0.0 && pendingSettingsTime <= GetSessionTime()) {
    if (applyAtPendingTime) ResetVirtualChannels();
    pendingSettingsTime = 0.0;
  }
  ResetEncoderCounters();
  return 0;
}
