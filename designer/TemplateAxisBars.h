// The four scroll bars beside the line template editor's chart, each
// narrowing one end of an axis in whole units, and the keys that steer them
// with Shift (the maxima) or Ctrl (the minima). The editor mirrors the bars
// into its scroll bar controls; the rules live here, apart from the windows.
#pragma once

#include <optional>

#include "charts/ChartCodes.h"
#include "designer/TemplateDrawing.h"
#include "win32/WinTypes.h"

class TemplateAxisBars {
 public:
  enum Bar : int { kYMaximum = 8270, kYMinimum = 8269, kXMinimum = 1549, kXMaximum = 1566 };
  enum Modifier : int { kNoModifier = 0, kShift = 1, kCtrl = 2 };
  enum KeyClass : int { kNoKey = 0, kHorizontalKey = 1, kVerticalKey = 2 };

  struct BarState {
    int minimum = 0;
    int maximum = 0;
    int position = 0;
  };
  // A scroll message the keyboard sends as if from a bar.
  struct Steer {
    Bar bar;
    int code;
  };

  // The ranges of the axes, rounded outward; thumbs at the ends.
  void Reset(const TemplateAxes& axes);
  const BarState& State(Bar bar) const;

  // A scroll message from a bar (code SB_...): moves it and the axis end it
  // stands for when the move keeps it in its range and apart from its
  // partner. Whether it moved.
  bool Scroll(Bar bar, int code, int thumbPosition, TemplateAxes& axes);

  // A keystroke seen by the keyboard hook: the scroll it steers, if any.
  std::optional<Steer> Key(UINT virtualKey, bool pressed, bool repeated);
  Modifier HeldModifier() const { return modifier_; }

  // Swaps the pairs' ranges and positions when the chart's axes swap.
  void Exchange();

  // Where each axis meets the other.
  static charts::OriginPlacement XOrigin(const TemplateAxes& axes);
  static charts::OriginPlacement YOrigin(const TemplateAxes& axes);

 private:
  BarState& Edit(Bar bar);
  // Whether the keyboard's state lets the bar take a scroll message: the
  // mouse (no modifier, no key) or the bar's own modifier and key class.
  bool Accepts(Bar bar) const;
  bool KeepsApart(Bar bar, int position) const;

  BarState xMinimum_, xMaximum_, yMinimum_, yMaximum_;
  Modifier modifier_ = kNoModifier;
  KeyClass keyClass_ = kNoKey;
};
