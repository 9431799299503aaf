// What the multi-line graph's settings dialog edits of its graph: the
// scales, bipolar flags and offsets of its two axes, the colours of its
// three axes, the grid, the damping of each axis and its four guide lines
// (Y1 guide 1, Y1 guide 2, Y2 guide 1, Y2 guide 2). The graph's design-time
// half copies them in before the dialog opens and takes them back after OK,
// so the dialog never reaches into the graph.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct GuideLineValues {
  // Where the guide's value comes from.
  enum Source : int { kLocal = 0, kFromParent = 1 };

  // The axis threshold the guide is drawn at, and its value.
  bool on = false;
  double value = 0.0;
  // The guide has settings of its own beyond the plain line.
  bool custom = false;
  int type = kLocal;
  int parentId = 0;
  CString parentName;
  // 0: the parent's threshold 1, 1: its threshold 2.
  int thresholdChoice = 0;
  bool showInReview = false;
  bool customColor = false;
  COLORREF color = 0;
};

struct LinegraphValues {
  static constexpr int kGuides = 4;
  // Axes of the colour settings.
  enum Axis : int { kX = 0, kY1 = 1, kY2 = 2 };
  // A guide line that is not custom-coloured: orange on Y1, yellow on Y2.
  static constexpr COLORREF kY1GuideColor = RGB(255, 128, 0);
  static constexpr COLORREF kY2GuideColor = RGB(255, 213, 64);
  static COLORREF DefaultGuideColor(int guide) { return guide < 2 ? kY1GuideColor : kY2GuideColor; }

  int controlId = 0;
  COLORREF background = 0;
  // The Y2 axis has traces; without them its settings are not offered.
  bool hasY2 = false;

  bool hideNonSystemEvents = false;
  double yMin[2] = {0.0, 0.0};
  double yMax[2] = {100.0, 100.0};
  bool twoPolarity[2] = {};
  bool equalScales = false;
  double offset[2] = {50.0, 50.0};
  bool customAxisColor[3] = {};
  COLORREF axisColor[3] = {};
  bool grid = false;
  COLORREF gridColor = 0;
  GuideLineValues guides[kGuides];
  // Damping of input 1 (Y1) and input 2 (Y2).
  bool dampingOn[2] = {};
  double dampingPeriod[2] = {};
};
