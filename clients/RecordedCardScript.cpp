#include "clients/RecordedCardScript.h"

#include <algorithm>
#include <cmath>

namespace {

enum TupleItem : int32_t {
  kActivityCount = 0,
  kActivityCycles = 2,
  kActivitySteps = 3,
  kStepMilliseconds = 5,
  kEventCount = 12,
  kEventTick = 13,
};

// Far beyond what a recorder holds; a larger count is a damaged card.
constexpr int32_t kMostActivities = 1000;
constexpr int32_t kMostSteps = 10000;
constexpr int32_t kMostCycles = 100000;
constexpr int32_t kMostEvents = 1000000;

}  // namespace

std::optional<TDownloadOutline> ReadRecordedOutline(const RecordedTupleReader& tuple) {
  const int32_t activityCount = tuple(kActivityCount, 0);
  if (activityCount < 0 || activityCount > kMostActivities) return std::nullopt;
  TDownloadOutline outline;
  std::vector<int32_t> stepsPerActivity;
  int32_t recordedSteps = 0;
  for (int32_t index = 0; index < activityCount; ++index) {
    const int32_t cycles = tuple(kActivityCycles, index);
    const int32_t steps = tuple(kActivitySteps, index);
    if (cycles < 0 || cycles > kMostCycles || steps < 0 || steps > kMostSteps - recordedSteps) return std::nullopt;
    TDownloadActivity activity;
    activity.ActivityNumber = index + 1;
    activity.NumberOfCycles = cycles;
    activity.NumberOfSteps = 2 * steps;
    outline.Activities.push_back(activity);
    stepsPerActivity.push_back(steps);
    recordedSteps += steps;
  }
  int32_t step = 0;
  for (size_t index = 0; index < outline.Activities.size(); ++index) {
    TDownloadActivity& activity = outline.Activities[index];
    float wholeSeconds = 0;
    for (int32_t within = 0; within < stepsPerActivity[index]; ++within, ++step) {
      const int32_t milliseconds = tuple(kStepMilliseconds, step);
      if (milliseconds < 0) return std::nullopt;
      const float seconds = static_cast<float>(milliseconds) / 1000.0f;
      // Each recorded step becomes two entries, numbered on within the
      // activity.
      const float entrySeconds[2] = {1.0f, seconds - 1.0f};
      for (int half = 0; half < 2; ++half) {
        TDownloadStep entry;
        entry.ActivityNumber = activity.ActivityNumber;
        entry.StepNumber = 2 * within + half + 1;
        entry.Duration = entrySeconds[half];
        outline.Steps.push_back(entry);
      }
      wholeSeconds += std::trunc(seconds);
    }
    activity.CycleDuration = wholeSeconds;
    activity.Duration = wholeSeconds * static_cast<float>(activity.NumberOfCycles);
    outline.TotalDuration += activity.Duration;
  }
  outline.ActivityCount = activityCount;
  outline.StepCount = static_cast<int>(outline.Steps.size());
  return outline;
}

std::vector<double> ReadRecordedEventTimes(const RecordedTupleReader& tuple, float tickRate, double sessionSeconds) {
  std::vector<double> times;
  if (!(tickRate > 0)) return times;
  const int32_t count = std::min(tuple(kEventCount, 0), kMostEvents);
  for (int32_t index = 0; index < count; ++index) {
    const int32_t tick = tuple(kEventTick, index);
    if (tick < 0) break;
    const double time = static_cast<double>(tick) / tickRate;
    if (time > sessionSeconds) break;
    times.push_back(time);
  }
  return times;
}

double WholeSixteenths(double seconds) { return std::floor(seconds * 16.0) / 16.0; }
