/*
 * Acquires blocks on a worker thread and delivers them from a timer on the thread that started the
 * run, which must pump messages for it. Both sides and the control functions share one
 * AcquisitionState: atomic flags and position copies carry the requests, and two events confirm a
 * pause or a fresh block. StartAcquisition comes first, as the other functions act on the run it
 * records. A replay ends at its end position or at the end of the data, and a message tells the
 * session window which.
 */
#include "acquisition/AcquisitionThread.h"

#include "acquisition/AcquisitionConstants.h"
#include "acquisition/AcquisitionValues.h"
#include "acquisition/CChannelSet.h"
#include "acquisition/ReplayCameras.h"
#include "win32/Message.h"
#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/Timer.h"
#include "win32/Wait.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace acq {
namespace {

constexpr UINT_PTR kTimerId = 17;
constexpr DWORD kPollMs = 10;
constexpr DWORD kWaitMs = 1000;
constexpr DWORD kSettleAfterPauseMs = 200;

// The state of the one acquisition run of the program.
struct AcquisitionState {
  // 1 means no thread is running. It is also the request to stop, and the thread sets it itself
  // when it ends.
  std::atomic<int> threadStopped{1};
  std::atomic<bool> pauseRequested{false};
  std::atomic<bool> blockWanted{false};
  uint32_t lastMs = 0;
  uint32_t savedMs = 0;
  uint32_t lastTenths = 0;
  bool endActive = false;
  // The timer paused the camera videos, which ran ahead of the data.
  bool camerasHeld = false;
  // The thread and the timer read these copies while the run record keeps the originals, so a
  // suspension can zero the copies and restore them later. Zero means no limit.
  std::atomic<uint64_t> stopPositionCopy{0};
  std::atomic<uint64_t> endPositionCopy{0};
  HANDLE thread = nullptr;
  HANDLE pausedEvent = nullptr;
  HANDLE blockEvent = nullptr;
  // Wakes the thread from its poll or its pause when a flag it waits on
  // changes.
  std::mutex wakeLock;
  std::condition_variable wake;
  UINT_PTR timerId = 0;
  uint32_t timerPeriod = 0;
  RunRecord* run = nullptr;
};

AcquisitionState& State() {
  static AcquisitionState state;
  return state;
}

// Four units for each value: at 1000 values a second, 2.5 s lie 10000 past segmentStart. Zero
// seconds gives 0 rather than segmentStart, as 0 stands for no limit.
uint64_t PositionAt(const CChannelSet& set, double seconds) {
  if (seconds == 0.0) return 0;
  return set.segmentStart + uint64_t(std::floor(4.0 * set.valuesPerSecond * seconds));
}

// Taking the lock, though nothing is done under it, waits out a thread that has checked its flags
// but does not sleep yet; without it the notification could be lost and the wait run to its
// timeout.
void WakeThread(AcquisitionState& s) {
  { const std::lock_guard changed(s.wakeLock); }
  s.wake.notify_all();
}

// The thread's waits are on the platform's clock, as every wait a test
// steps is, and end early when `done`.
void WaitOnClock(AcquisitionState& s, DWORD milliseconds, const std::function<bool()>& done) {
  std::unique_lock lock(s.wakeLock);
  win32::CurrentClock().WaitFor(lock, s.wake, std::chrono::milliseconds(milliseconds), done);
}

// Waits between steps while a pause lasts; the step is never cut short.
void PauseHere(AcquisitionState& s, CChannelSet& set) {
  set.Pause();
  // Signalled after the set is paused, since PauseAcquisition takes the event as the sign that
  // acquiring has stopped.
  SetEvent(s.pausedEvent);
  while (s.pauseRequested && !s.threadStopped)
    WaitOnClock(s, kWaitMs, [&] { return !s.pauseRequested || s.threadStopped; });
  s.pauseRequested = false;
}

DWORD ThreadRoutine(LPVOID parameter) {
  AcquisitionState& s = State();
  auto* run = static_cast<RunRecord*>(parameter);
  CChannelSet& set = *run->set;
  const bool replay = set.mode != kModeLive;
  while (!s.threadStopped) {
    const uint64_t stopAt = s.stopPositionCopy;
    if (stopAt != 0 && set.position >= stopAt) break;
    if (replay && set.position >= set.dataSize) break;
    if (s.run && !s.threadStopped && set.CheckSensors(run->window)) {
      const int result = set.AcquireBlock(false, false);
      if (result == 2) break;
      // The exchange clears the request, so one request raises the event once; results other than
      // 0 leave it standing.
      if (result == 0 && s.blockWanted.exchange(false)) SetEvent(s.blockEvent);
    }
    if (s.pauseRequested) PauseHere(s, set);
    WaitOnClock(s, kPollMs, [&] { return s.threadStopped || s.pauseRequested; });
  }
  s.threadStopped = 1;
  return 0;
}

void CALLBACK TimerRoutine(HWND, UINT, UINT_PTR, DWORD) { DeliverBlocks(); }

void StartTimer(AcquisitionState& s) {
  // Without a window the system chooses the id, so the returned one is kept for KillTimer; the
  // callback runs from the message loop of the calling thread.
  s.timerId = SetTimer(nullptr, kTimerId, s.timerPeriod, TimerRoutine);
}

// One last delivery, then no more timer.
void EndTimer(AcquisitionState& s) {
  if (!s.timerId) return;
  DeliverBlocks();
  KillTimer(nullptr, s.timerId);
  s.timerId = 0;
}

void CloseHandles(AcquisitionState& s) {
  for (HANDLE* h : {&s.thread, &s.pausedEvent, &s.blockEvent}) {
    if (*h) CloseHandle(*h);
    *h = nullptr;
  }
}

// The videos ahead of the data wait for it; videos behind it jump to it.
// Both are judged against the time delivered last, a block's time either
// way being a step of the replay rather than a drift.
void KeepCamerasInStep(AcquisitionState& s, const RunRecord& run, const CChannelSet& set, uint32_t msPerBlock) {
  if (!run.cameras || !Acquisition().m_values.cameraReplayActive) return;
  ReplayCameras& cameras = *run.cameras;
  const int64_t played = cameras.PlaybackPositionMs();
  const int64_t delivered = s.lastMs;
  // At 16 deliveries a second a block is 62 ms: with 1000 ms delivered, videos at 1100 are paused,
  // at 900 they seek, and at 1050 they run on.
  if (played - delivered > int64_t(msPerBlock)) {
    if (!s.camerasHeld) cameras.Pause();
    s.camerasHeld = true;
    return;
  }
  if (delivered - played > int64_t(msPerBlock)) cameras.Seek(set.currentTime, set.GetSegmentTime());
  if (s.camerasHeld) cameras.Resume();
  s.camerasHeld = false;
}

void CallDeliver(const RunRecord& run) {
  if (!run.deliver) return;
  try {
    run.deliver();
  } catch (...) {
    // The instruments' failures do not stop the session.
  }
}

}  // namespace

bool AcquisitionThreadRunning() { return State().threadStopped == 0; }

bool StartAcquisition(RunRecord* run, double stopTime, double endTime) {
  AcquisitionState& s = State();
  if (!run || !run->set) return false;
  CChannelSet& set = *run->set;
  s.pauseRequested = false;
  s.blockWanted = false;
  s.endActive = endTime != 0.0;
  if (s.threadStopped) {
    if (!set.running && !set.Start(false)) return false;
    run->stopPosition = PositionAt(set, stopTime);
    s.stopPositionCopy = run->stopPosition;
    CloseHandles(s);
    s.pausedEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    s.blockEvent = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    // Cleared before the thread is created, which would otherwise leave its loop at once.
    s.threadStopped = 0;
    s.thread = CreateThread(nullptr, 0, ThreadRoutine, run, 0, nullptr);
    if (!s.thread) s.threadStopped = 1;
  } else {
    run->stopPosition = PositionAt(set, stopTime);
    s.stopPositionCopy = run->stopPosition;
  }
  if (!s.thread) return false;
  run->endPosition = PositionAt(set, endTime);
  s.endPositionCopy = run->endPosition;
  if (s.timerId) return true;
  s.run = run;
  s.timerPeriod = set.deliveryRate ? 1000 / set.deliveryRate : 62;
  s.lastMs = uint32_t(set.GetElapsedMilliseconds());
  s.camerasHeld = false;
  StartTimer(s);
  return true;
}

// With suspendPositions nothing is paused: just the limits are lifted and the last delivery time
// saved. Otherwise the result is false if the thread does not confirm within 1000 ms.
bool PauseAcquisition(bool suspendPositions, bool keepTimer) {
  AcquisitionState& s = State();
  if (suspendPositions) {
    s.stopPositionCopy = 0;
    s.endPositionCopy = 0;
    s.savedMs = s.lastMs;
    return true;
  }
  s.pauseRequested = true;
  WakeThread(s);
  const bool paused = s.pausedEvent && WaitForSingleObject(s.pausedEvent, kWaitMs) == WAIT_OBJECT_0;
  Sleep(kSettleAfterPauseMs);
  if (!keepTimer) {
    EndTimer(s);
    if (s.run && s.run->set) s.run->set->ResetEncoderFilters();
  }
  return paused;
}

bool ResumeAcquisition(bool restorePositions, bool endActiveValue) {
  AcquisitionState& s = State();
  if (restorePositions) {
    if (s.run) {
      s.stopPositionCopy = s.run->stopPosition;
      s.endPositionCopy = s.run->endPosition;
    }
    s.lastMs = s.savedMs;
    return true;
  }
  s.endActive = endActiveValue;
  if (!s.timerId && s.run) StartTimer(s);
  // The set resumes before the request is cleared, so the thread does not go on with a set still
  // paused.
  if (s.run && s.run->set) s.run->set->Resume();
  s.pauseRequested = false;
  WakeThread(s);
  return true;
}

// Returns true on a timeout, not on success, and calls DeliverBlocks in both cases.
bool WaitForAcquisitionBlock() {
  AcquisitionState& s = State();
  s.blockWanted = true;
  const bool timedOut = !s.blockEvent || WaitForSingleObject(s.blockEvent, kWaitMs) != WAIT_OBJECT_0;
  DeliverBlocks();
  return timedOut;
}

// Without wait the thread is not told to stop; just the requests and the timer go.
void StopAcquisitionThread(bool wait) {
  AcquisitionState& s = State();
  if (wait && s.thread) {
    s.threadStopped = 1;
    WakeThread(s);
    WaitForSingleObject(s.thread, kWaitMs);
    CloseHandles(s);
  }
  s.pauseRequested = false;
  s.blockWanted = false;
  if (s.timerId) {
    EndTimer(s);
    if (s.run && s.run->set) s.run->set->ResetEncoderFilters();
  }
}

void CloseAcquisition() {
  AcquisitionState& s = State();
  // The last delivery needs the run, so the timer ends before the record is dropped.
  EndTimer(s);
  CloseHandles(s);
  s.run = nullptr;  // the session window's record goes with it
  s.pauseRequested = false;
  s.blockWanted = false;
}

// Clears the originals only; the copies in use change when ResumeAcquisition restores them.
void ClearRunPositions() {
  AcquisitionState& s = State();
  if (!s.run) return;
  s.run->stopPosition = 0;
  s.run->endPosition = 0;
}

void DeliverBlocks() {
  AcquisitionState& s = State();
  if (!s.timerId || !s.run || !s.run->set) return;
  RunRecord& run = *s.run;
  CChannelSet& set = *run.set;
  const bool live = set.mode == kModeLive;
  const uint32_t msPerBlock = set.deliveryRate ? 1000 / set.deliveryRate : 62;
  if (!live && run.cameras) run.cameras->SetReplayTime(set.GetSessionTime());
  if (!live && set.position >= set.dataSize) {
    s.threadStopped = 1;
    WakeThread(s);
    // An end position still set at the end of the data gives 4, none gives 3; the last blocks are
    // delivered before the window is told.
    const WPARAM reason = s.endPositionCopy ? 4 : 3;
    set.SwapConsumers();
    CallDeliver(run);
    KillTimer(nullptr, s.timerId);
    s.timerId = 0;
    if (run.window) PostMessage(run.window, kMsgReplayEnd, reason, 0);
    return;
  }
  const uint32_t ms = uint32_t(set.GetElapsedMilliseconds());
  if (ms <= msPerBlock) s.lastMs = 0;
  if (ms == s.lastMs) return;
  set.SwapConsumers();
  if (!live) KeepCamerasInStep(s, run, set, msPerBlock);
  s.lastMs = ms;
  CallDeliver(run);
  const uint32_t tenths = ms / 100;
  if (tenths != s.lastTenths) {
    // A step from 10 to 11 tenths is sent; a leap from 10 to 20 is just recorded, as it exceeds
    // 1.9 times the last value.
    if (run.window && tenths < s.lastTenths * 1.9) SendMessage(run.window, kMsgElapsedTime, ms, 0);
    s.lastTenths = tenths;
  }
  const uint64_t endAt = s.endPositionCopy;
  if (s.endActive && endAt && set.position >= endAt) {
    KillTimer(nullptr, s.timerId);
    s.timerId = 0;
    if (run.window) SendMessage(run.window, kMsgReplayEnd, 1, 0);
  }
}

}  // namespace acq
