// What the single-graph settings dialog edits of its owner: the settings
// the bar graph, growing shape, scale and both line graphs share, with each
// one's own beside them. The owner's design-time half copies its row values
// in before the dialog opens and takes them back after OK, so the dialog
// never reaches into five classes' members.
#pragma once

#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct SingleGraphValues {
  // Owner types.
  static constexpr int kLineGraph = 4;
  static constexpr int kBargraph = 5;
  static constexpr int kGrowingShape = 15;
  static constexpr int kScale = 17;
  static constexpr int kTemplatedLine = 34;
  // Threshold types.
  enum ThresholdType : int { kNone = 0, kManual = 1, kLagged = 2, kDynamicUp = 3, kDynamicDown = 4, kReference = 5 };
  // Change-colour modes.
  enum ColorChange : int { kColorNone = 0, kColorInhibit = 1, kColorThreshold = 2 };

  bool IsLineGraph() const { return ownerType == kLineGraph || ownerType == kTemplatedLine; }

  int ownerType = kBargraph;
  int controlId = 0;
  CString name;
  bool showName = false;

  double yMinimum = 0.0;
  double yMaximum = 100.0;
  bool twoPolarity = false;
  bool showScale = true;  // bar graph and growing shape
  bool invert = false;    // bar graph
  bool horizontal = false;  // bar graph and scale

  int thresholdType = kNone;
  bool thresholdOn = false;
  double thresholdValue = 0.0;
  double threshold2Value = 0.0;
  bool dualThreshold = false;
  double lagValue = 0.0;  // percent of the scale
  double period = 0.0;    // the dynamic types' delay, seconds
  // Threshold type 5 of the bar graph: the channel taken as threshold.
  int referenceChannel = 0;
  int referenceAlgorithm = 0;
  CString referenceDescription;

  COLORREF feedbackColor = 0;
  bool outputAbove = true;
  CString inhibitName;
  int inhibitId = 0;
  bool inhibitByChannel = false;
  int colorChange = kColorNone;

  bool dampingOn = false;
  double dampingPeriod = 0.0;

  // Growing shape.
  int shape = 0;      // 0 rectangle, 1 ellipse
  int direction = 0;  // 0 proportional, 1 inverse proportional
  int borderWidth = 0;
  COLORREF borderColor = 0;

  // Line graphs.
  int lineWidth = 1;
  bool gridOn = false;
  COLORREF gridColor = 0;
  // A constant scale range: its span, and its offset in per cent of the
  // span, as the constant-range dialog edits them.
  bool constantRange = false;
  double constantSpan = 0.0;
  double constantOffset = 0.0;
  bool templateOn = false;
  CString templateName;
  bool templateCycle = false;
  bool templateTwoLines = false;
  bool templateRelativeToStart = false;
  bool templateRelativeToScale = false;
  int templateWidth = 1;
  COLORREF templateColor = 0;
  bool highFrequency = false;     // single-channel line graph
  bool hideUserEvents = false;    // single-channel line graph
};
