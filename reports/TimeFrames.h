// The session window's time frames: the seconds each fixed time-frame
// command shows, how the lists name it, which a review offers, and the step
// by which the review scroll bar moves a window of a given length.
#pragma once

namespace sessionwnd {

struct TimeFrame {
  unsigned command;
  int seconds;
  int shown;  // the number the lists show: seconds below a minute, else minutes
};

inline constexpr int kTimeFrameCount = 20;
inline constexpr TimeFrame kTimeFrames[kTimeFrameCount] = {
    {33061, 1, 1},     {33062, 2, 2},     {33063, 3, 3},   {33064, 4, 4},     {33065, 5, 5},
    {33066, 6, 6},     {33067, 7, 7},     {33068, 8, 8},   {33069, 9, 9},     {33070, 10, 10},
    {33071, 12, 12},   {33072, 15, 15},   {33073, 20, 20}, {33074, 30, 30},   {33075, 60, 1},
    {33076, 120, 2},   {33077, 300, 5},   {33078, 600, 10}, {33079, 1800, 30}, {33080, 3600, 60},
};

// The first five are always offered; in review a longer one only when the
// recording is longer than the frame before it.
inline bool IsTimeFrameOffered(int index, bool review, float recordedSeconds) {
  if (!review || index < 5) return true;
  return recordedSeconds > static_cast<float>(kTimeFrames[index - 1].seconds);
}

// The table's index of a fixed time-frame command; -1 for the fit modes.
inline int TimeFrameIndex(unsigned command) {
  for (int i = 0; i < kTimeFrameCount; ++i)
    if (kTimeFrames[i].command == command) return i;
  return -1;
}

}  // namespace sessionwnd

namespace sessionwnd {

// The two fitted time frames: the current activity, the whole session.
inline constexpr unsigned kFitToActivityFrame = 33081;
inline constexpr unsigned kFitToSessionFrame = 33082;

// The seconds a fixed time-frame command shows; 0 for the fit modes.
inline double TimeFrameSeconds(unsigned command) {
  const int index = TimeFrameIndex(command);
  return index >= 0 ? kTimeFrames[index].seconds : 0.0;
}

}  // namespace sessionwnd
