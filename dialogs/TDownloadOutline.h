// The outline of a session brought in from a recorder: the routine of
// activities and steps the recorder ran. The opener that brings the session
// in (the recorder-card import or the wearable download) holds it and fills
// it; the script preparation dialog reads it and writes back the screen
// chosen for each step.
#pragma once

#include <vector>

#include "mfc/CString.h"

struct TDownloadActivity {
  int ActivityNumber = 0;  // from 1, its place in the list plus one
  int ActivityKind = 0;    // 1 to 5
  int NumberOfCycles = 0;
  int NumberOfSteps = 0;
  float Duration = 0;       // seconds: cycles times the cycle duration
  float CycleDuration = 0;  // seconds
};

struct TDownloadStep {
  int ActivityNumber = 0;
  int ActivityKind = 0;
  int StepNumber = 0;  // from 1 within its activity
  int StepKind = 0;    // 1 to 4
  float Duration = 0;  // seconds
  CString ScreenFileName;  // empty until the script preparation's OK
};

struct TDownloadOutline {
  float TotalDuration = 0;  // seconds: the sum of the activities' durations
  int ActivityCount = 0;
  int StepCount = 0;
  std::vector<TDownloadActivity> Activities;
  std::vector<TDownloadStep> Steps;  // by activity, then step
};

// A window that holds an outline: the script preparation dialog finds the
// outline through its opener, which is such a window.
class CDownloadOutlineHolder {
 public:
  virtual ~CDownloadOutlineHolder() = default;
  virtual TDownloadOutline& GetDownloadOutline() = 0;
};
