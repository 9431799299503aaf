/*
 * Resets the base channel state in place; derived Init overrides run this before resetting their
 * own members.
 */
#include "vcl/TPrivateData.h"

void TPrivateData::Init() {
  resetAll = 0;
  eventFlag = 0;
  restartFlag = 0;
  eventIndex = 0;
  lastValue = 0.0f;
  sampleCount = 0;
  lastEventSample = 0;
  resetRequest = 0;
  secondResetRequest = 0;
  resultReady = 0;
  heldInput1 = 0.0f;
  heldInput2 = 0.0f;
  text.Empty();
  time = 0.0;
  total = 0.0;
  reference = 0.0;
  counter = 0;
  mark = 0;
  switchOn = false;
  // Left true, this would keep Timer repeating its old stop time.
  latched = false;
  running = false;
  primed = false;
}
