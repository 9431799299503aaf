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

// The largest point time: the length of one cycle of the curve.
double TemplateLength(const std::vector<TemplatePoint>& points);

// The most copies of a curve of `points` points a graph lays over a live
// session or a review: at least one, at most 100,000 and no more than 2^24
// points in all (a curve of 1,000 points with a cycle of a second lays
// copies for four and a half hours). A curve whose cycle is a nanosecond
// long would otherwise ask for billions of copies to cover a window or a
// session.
int MaxTemplateCopies(size_t points);
