// The stored target curves that graphs lay over their value area. A curve
// lives in the data root's "\Templates\" folder as a little-endian file of
// an int32 point count followed by that many (time, value) pairs of doubles;
// bytes after the last point are not read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "mfc/CString.h"

namespace charts {
class ChartData;
}

struct TemplatePoint {
  double time;   // seconds from the curve's start
  double value;  // in the graph's units, or percent of its range
};

// More points than any curve drawn over a session needs: a file that counts
// more is damaged.
inline constexpr int32_t kMaxTemplatePoints = 1000000;

// "<data root>\Templates\<name>".
CString TemplateCurvePath(const CString& name);

// The points of the named curve; nothing when the file cannot be opened, its
// count is negative or above a million, or it ends before the points its count announces (a
// truncated file would otherwise lay garbage on the graph).
std::optional<std::vector<TemplatePoint>> ReadTemplateCurve(const CString& name);

// Writes the points in their order as the named curve. The bytes go to a
// file beside it first, which replaces the old curve only once complete: a
// disk that fills up or a folder that refuses the file leaves the old curve
// as it was. False when the curve could not be written.
bool WriteTemplateCurve(const CString& name, const std::vector<TemplatePoint>& points);

// The largest point time: the length of one cycle of the curve.
double TemplateLength(const std::vector<TemplatePoint>& points);

// The most copies of a curve of `points` points a graph lays over a live
// session or a review: at least one, at most 100,000 and no more than 2^24
// points in all (a curve of 1,000 points with a cycle of a second lays
// copies for four and a half hours). A curve whose cycle is a nanosecond
// long would otherwise ask for billions of copies to cover a window or a
// session.
int MaxTemplateCopies(size_t points);

// Where a graph lays its curve: one series of a chart group, or two drawn a
// band apart, with values in the graph's units or in percent of its scale.
struct TemplateLines {
  charts::ChartData* data = nullptr;
  int lower = 0;
  int upper = 0;  // 0: one line
  double halfSpread = 0.0;
  bool amplitudeRelative = false;
  double scaleMinimum = 0.0;
  double scaleMaximum = 0.0;

  double ValueOf(double stored) const;
  void Allocate(int count) const;
  // Point `index` (1-based) of the line, or of both lines around `value`.
  void Set(int index, double time, double value) const;
};

// Lays copy `copy` of the curve with its times moved by `shift` behind the
// copies laid before (copy 0 replaces them all); the curve's length.
double LayTemplateCopy(const TemplateLines& lines, const std::vector<TemplatePoint>& points, int copy, double shift);

// Lays the curve from time 0, repeated until a copy reaches the end of a
// session of `session` seconds (within MaxTemplateCopies); the time of the
// last point laid.
double LayTemplateOverSession(const TemplateLines& lines, const std::vector<TemplatePoint>& points, double session);
