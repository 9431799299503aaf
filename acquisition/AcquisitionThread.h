// The acquisition thread and the delivery timer of a live or replayed
// session. The thread wakes every 10 ms and runs a step of the channel set
// whenever blocks wait; a thread timer on the user-interface thread, at the
// set's delivery rate, swaps the consumer buffers and calls the session
// window's delivery routine. Pause and stop are cooperative: the thread
// pauses and ends only between steps.
#pragma once

#include "win32/UserTypes.h"

#include <cstdint>

class CChannelSet;

namespace acq {

class ReplayCameras;

using DeliveryRoutine = void (*)();

// Filled by the session window before each start.
struct RunRecord {
  CChannelSet* set = nullptr;
  DeliveryRoutine deliver = nullptr;
  uint64_t stopPosition = 0;  // recording position at which the thread stops; 0 none
  uint64_t endPosition = 0;   // recording position at which the timer ends a replay; 0 none
  HWND window = nullptr;      // receives the replay-end and time messages
  ReplayCameras* cameras = nullptr;  // the recorded videos a replay plays along, or none
};

// Starts the thread (and the set) when none runs, and the timer on the
// calling thread; stopTime and endTime in seconds, 0 for none.
bool StartAcquisition(RunRecord* run, double stopTime, double endTime);
// suspendPositions only parks the stop and end positions; otherwise the
// thread pauses at the end of its step (false when it did not within a
// second) and, unless keepTimer, the timer ends after one last delivery.
bool PauseAcquisition(bool suspendPositions, bool keepTimer);
bool ResumeAcquisition(bool restorePositions, bool endActiveValue);
// Waits up to a second for the next step, then delivers; true when the wait
// timed out.
bool WaitForAcquisitionBlock();
// Ends the thread (waiting for it with `wait`) and the timer.
void StopAcquisitionThread(bool wait);
void CloseAcquisition();
void ClearRunPositions();
// The timer's routine.
void DeliverBlocks();
// True while an acquisition thread runs.
bool AcquisitionThreadRunning();

}  // namespace acq
