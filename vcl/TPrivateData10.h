// Protocol generator state: the condition's arming, the planned sequence of
// stimuli with their intervals, the counts shown, and the two random
// generators. The base class's second reset request is the flag that the
// initial delay is over (the host sets it when the protocol is started by
// hand).
#pragma once

#include "vcl/LibraryState.h"
#include "vcl/MersenneTwister.h"
#include "vcl/StimulusPicture.h"
#include "vcl/TPrivateData.h"

#include <array>

class TPrivateData10 : public TPrivateData {
 public:
  TPrivateData10() { TPrivateData10::Init(); }
  void Init() override {
    TPrivateData::Init();
    picture.Close();
    vcl::Library().stimulusFullScreen = 1;
    armed = triggered = finished = generated = false;
    triggerTime = 0.0;
    nextKind = currentKind = 0;
    nextIti = nextIsi = lastIti = lastIsi = 0.0f;
    protocolType = 0;
    previousCycleStart = cycleEnd = firstStimulusTime = secondStimulusTime = 0.0;
    finishedWhenPlanned = 0;
    stimulusNumber = 0;
    metCount = notMetCount = 0;
    skip = repeatLogged = false;
    blockA = blockB = 0;
    shownA = shownB = 0;
    cyclesCompleted = 0;
    firstShown = secondShown = cycleInProgress = hasStarted = false;
    lastCycle = false;
    lastCycleTime = 0.0;
    firstCycle = true;
    nextPlannedTime = 0.0;
  }

  bool armed;      // the condition met and not yet released
  bool triggered;  // a stimulus is due in this call
  double triggerTime;
  bool finished;
  uint32_t nextKind;  // 0 A, 1 B
  float nextIti, nextIsi;
  uint32_t protocolType;
  bool generated;  // a plan exists
  // The stimulus being shown.
  uint32_t currentKind;
  double previousCycleStart, cycleEnd, firstStimulusTime, secondStimulusTime;
  uint32_t finishedWhenPlanned;
  uint32_t stimulusNumber;
  int32_t metCount, notMetCount;
  bool skip, repeatLogged;
  int32_t blockA, blockB;  // A and B counts of the current block
  uint32_t shownA, shownB;
  int32_t cyclesCompleted;
  bool firstShown, secondShown, cycleInProgress, hasStarted;
  bool lastCycle;
  double lastCycleTime;
  bool firstCycle;
  double nextPlannedTime;
  float lastIti, lastIsi;
  // The first draws the random intervals, the second the random kinds.
  std::array<vcl::MersenneTwister, 2> random;
  vcl::StimulusPicture picture;
};
