/*
 * Keeps the range and thumb position of four scroll bars and turns accepted scroll messages into
 * new axis ends. Reset comes first, taking the ranges from the axes. A keystroke goes through Key,
 * which records the modifier and key class and returns the bar and code to scroll; Scroll then
 * checks that record, so it has to run before the next keystroke replaces it. Mouse scrolling
 * passes when neither is set.
 */
#include "designer/TemplateAxisBars.h"

#include <cmath>

#include "win32/CtlConstants.h"
#include "win32/UserConstants.h"

namespace {

constexpr int kPageStep = 10;

// Rounds towards minus infinity, so -2.5 gives -3 where a plain cast would give -2 and cut off
// part of the axis.
int Floor(double value) { return static_cast<int>(std::floor(value)); }
int Ceiling(double value) { return static_cast<int>(std::ceil(value)); }

bool IsVerticalBar(TemplateAxisBars::Bar bar) {
  return bar == TemplateAxisBars::kYMinimum || bar == TemplateAxisBars::kYMaximum;
}

}  // namespace

// Y from -2.5 to 7.2 gives the range -3 to 8, with the minimum's thumb at 8 and the maximum's at
// -3, because vertical positions grow downwards. The axes themselves stay unchanged until a bar
// moves.
void TemplateAxisBars::Reset(const TemplateAxes& axes) {
  const BarState horizontal{0, Ceiling(axes.xMaximum), 0};
  const BarState vertical{Floor(axes.yMinimum), Ceiling(axes.yMaximum), 0};
  xMinimum_ = xMaximum_ = horizontal;
  yMinimum_ = yMaximum_ = vertical;
  xMinimum_.position = 0;
  xMaximum_.position = horizontal.maximum;
  yMinimum_.position = vertical.maximum;
  yMaximum_.position = vertical.minimum;
}

const TemplateAxisBars::BarState& TemplateAxisBars::State(Bar bar) const {
  // The cast only lets both accessors share one switch; Edit itself changes nothing.
  return const_cast<TemplateAxisBars*>(this)->Edit(bar);
}

TemplateAxisBars::BarState& TemplateAxisBars::Edit(Bar bar) {
  switch (bar) {
    case kXMinimum: return xMinimum_;
    case kXMaximum: return xMaximum_;
    case kYMinimum: return yMinimum_;
    default: return yMaximum_;
  }
}

bool TemplateAxisBars::Accepts(Bar bar) const {
  if (modifier_ == kNoModifier && keyClass_ == kNoKey) return true;
  // With a key in play, a bar answers solely to its own pair: Shift with a vertical key moves the
  // Y maximum and no other bar.
  const Modifier own = bar == kXMaximum || bar == kYMaximum ? kShift : kCtrl;
  return modifier_ == own && keyClass_ == (IsVerticalBar(bar) ? kVerticalKey : kHorizontalKey);
}

// A vertical bar runs against its value: the Y maximum bar stays above
// (a lower position than) the Y minimum bar.
bool TemplateAxisBars::KeepsApart(Bar bar, int position) const {
  // Only the outer limit is checked against the bar's range, as the partner's thumb bounds the
  // other side. The comparison with the partner is strict, so the two ends stay at least one unit
  // apart.
  const BarState& own = State(bar);
  switch (bar) {
    case kXMinimum: return position < xMaximum_.position && position >= own.minimum;
    case kXMaximum: return position > xMinimum_.position && position <= own.maximum;
    case kYMaximum: return position < yMinimum_.position && position >= own.minimum;
    default: return position > yMaximum_.position && position <= own.maximum;
  }
}

bool TemplateAxisBars::Scroll(Bar bar, int code, int thumbPosition, TemplateAxes& axes) {
  if (!Accepts(bar)) return false;
  BarState& state = Edit(bar);
  int position = state.position;
  switch (code) {
    case SB_LINEUP: position -= 1; break;
    case SB_LINEDOWN: position += 1; break;
    case SB_PAGEUP: position -= kPageStep; break;
    case SB_PAGEDOWN: position += kPageStep; break;
    case SB_THUMBPOSITION: position = thumbPosition; break;
    default: return false;
  }
  // A step too far is refused, not shortened: from position 5 in a range starting at 0, a page up
  // would reach -5, so the thumb stays at 5.
  if (position == state.position || !KeepsApart(bar, position)) return false;
  state.position = position;
  // Mirrors a vertical position into its value. In the range -3 to 8, position 8 means -3, and one
  // line up to 7 means -2.
  const double value = IsVerticalBar(bar) ? state.minimum + state.maximum - position : position;
  switch (bar) {
    case kXMinimum: axes.xMinimum = value; break;
    case kXMaximum: axes.xMaximum = value; break;
    case kYMinimum: axes.yMinimum = value; break;
    case kYMaximum: axes.yMaximum = value; break;
  }
  return true;
}

std::optional<TemplateAxisBars::Steer> TemplateAxisBars::Key(UINT virtualKey, bool pressed, bool repeated) {
  // Cleared on every keystroke, releases included, so a key class lasts only until the next key
  // event.
  keyClass_ = kNoKey;
  const bool modifierKey = virtualKey == VK_SHIFT || virtualKey == VK_CONTROL;
  if (!pressed) {
    if (modifierKey) modifier_ = kNoModifier;
    return std::nullopt;
  }
  // Auto-repeat of a held modifier is ignored; only a fresh press selects the maxima or the
  // minima.
  if (modifierKey && !repeated) modifier_ = virtualKey == VK_SHIFT ? kShift : kCtrl;
  if (modifier_ == kNoModifier || modifierKey) return std::nullopt;
  const bool shift = modifier_ == kShift;
  switch (virtualKey) {
    case VK_PRIOR: keyClass_ = kVerticalKey; return Steer{shift ? kYMaximum : kYMinimum, SB_PAGEUP};
    case VK_NEXT: keyClass_ = kVerticalKey; return Steer{shift ? kYMaximum : kYMinimum, SB_PAGEDOWN};
    case VK_UP: keyClass_ = kVerticalKey; return Steer{shift ? kYMaximum : kYMinimum, SB_LINEUP};
    case VK_DOWN: keyClass_ = kVerticalKey; return Steer{shift ? kYMaximum : kYMinimum, SB_LINEDOWN};
    case VK_HOME: keyClass_ = kHorizontalKey; return Steer{shift ? kXMaximum : kXMinimum, SB_PAGEUP};
    case VK_END: keyClass_ = kHorizontalKey; return Steer{shift ? kXMaximum : kXMinimum, SB_PAGEDOWN};
    case VK_LEFT: keyClass_ = kHorizontalKey; return Steer{shift ? kXMaximum : kXMinimum, SB_LINEUP};
    case VK_RIGHT: keyClass_ = kHorizontalKey; return Steer{shift ? kXMaximum : kXMinimum, SB_LINEDOWN};
    default: return std::nullopt;
  }
}

void TemplateAxisBars::Exchange() {
  // All four states are copied first, because the assignments below overwrite bars that later
  // lines still read.
  const BarState oldXMinimum = xMinimum_, oldXMaximum = xMaximum_;
  const BarState oldYMinimum = yMinimum_, oldYMaximum = yMaximum_;
  // The position is mirrored since the two directions run opposite ways: in the range 0 to 8, a Y
  // minimum at position 6 stands for 2 and becomes an X minimum at position 2.
  xMinimum_ = {oldYMinimum.minimum, oldYMinimum.maximum, oldYMinimum.maximum - oldYMinimum.position};
  xMaximum_ = {oldYMaximum.minimum, oldYMaximum.maximum, oldYMaximum.maximum - oldYMaximum.position};
  yMinimum_ = {oldXMinimum.minimum, oldXMinimum.maximum, oldXMinimum.maximum - oldXMinimum.position};
  yMaximum_ = {oldXMaximum.minimum, oldXMaximum.maximum, oldXMaximum.maximum - oldXMaximum.position};
}

charts::OriginPlacement TemplateAxisBars::XOrigin(const TemplateAxes& axes) {
  return axes.xMinimum != 0 ? charts::OriginPlacement::Minimum : charts::OriginPlacement::Automatic;
}

// From -3 to 8 zero lies inside the axis and the placement is automatic; from -8 to -3 the maximum
// is the end nearest zero, and from 2 to 8 the minimum is.
charts::OriginPlacement TemplateAxisBars::YOrigin(const TemplateAxes& axes) {
  if (axes.yMinimum < 0 && axes.yMaximum > 0) return charts::OriginPlacement::Automatic;
  if (axes.yMinimum < 0 && axes.yMaximum < 0) return charts::OriginPlacement::Maximum;
  return charts::OriginPlacement::Minimum;
}
