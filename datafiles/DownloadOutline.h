// The outline of activities and steps that a recorder ran during a session
// brought in from it (a memory card or the wearable recorder): made by the
// dialog that brings the session in, matched against the scripts and
// completed with the chosen screens.
#pragma once

#include <vector>

#include "mfc/CString.h"

struct TDownloadActivity {
  int activityNumber = 0;  // from 1, its place in the list plus one
  int activityKind = 0;    // 1 to 5
  int cycles = 0;
  int stepCount = 0;
  float duration = 0;       // seconds: cycles x cycle duration
  float cycleDuration = 0;  // seconds
};

struct TDownloadStep {
  int activityNumber = 0;
  int activityKind = 0;
  int stepNumber = 0;  // from 1 within its activity
  int stepKind = 0;    // 1 to 4
  float duration = 0;  // seconds
  CString screenFileName;  // the chosen script's screen, once one is chosen
};

struct TDownloadOutline {
  float totalDuration = 0;  // seconds: the sum of the activity durations
  std::vector<TDownloadActivity> activities;
  std::vector<TDownloadStep> steps;  // by activity, then step
};
