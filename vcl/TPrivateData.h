// The state object of one virtual channel. The library creates it on the
// channel's first call; the host keeps it, sets its reset requests, copies a
// few of the leading members between coupled channels and deletes it through
// the virtual destructor. The members up to the text are shared with the host
// in this order.
#pragma once

#include "mfc/CString.h"

#include <cstdint>

class TPrivateData {
 public:
  TPrivateData() { TPrivateData::Init(); }
  virtual void Init();
  virtual ~TPrivateData() = default;

  // Acquisition of these classes also honours the second reset request.
  static constexpr bool kHonoursSecondReset = false;

  int32_t resetAll;            // host: the whole channel set is being reset
  int32_t eventFlag;           // has-produced flag of most algorithms
  int32_t restartFlag;         // restart request of covariance and correlation
  int32_t eventIndex;          // index of this call's event, -1 when none
  float lastValue;             // last output of the beat detectors
  int32_t sampleCount;         // samples processed so far
  int32_t lastEventSample;     // sample number of the last detected event
  int32_t resetRequest;        // host: return to the initial output
  int32_t secondResetRequest;  // host: protocol started by hand
  int32_t resultReady;         // new event-average result ready
  float heldInput1;            // last valid sample of input 1
  float heldInput2;            // last valid sample of input 2
  CString text;

  // What the simple algorithms keep beyond the shared members (cleared by
  // Init as well); each algorithm's code says what it uses them for.
  double time;
  double total;
  double reference;
  int64_t counter;
  int64_t mark;
  bool switchOn;
  bool latched;
  bool running;
  bool primed;
};
