/*
 * Moves and stretches a dialog's child windows as the dialog changes size. Add collects rules by
 * control id, Initialise then finds the windows and records their rectangles, and Reposition
 * applies each size change since the previous layout. Rectangles are held in client coordinates
 * and updated at every step, so each layout builds on the last one. PaintBackground uses the same
 * entries to decide which children the background may cover.
 */
#include "devices/peripherals/CDialogLayout.h"

#include <algorithm>

#include "gdi/Gdi.h"
#include "win32/Ctl.h"
#include "win32/WindowPlacement.h"

namespace {

// GetWindowRect answers in screen coordinates, while child windows are placed in the dialog's
// client coordinates, so both corners are converted.
RECT ClientRectOf(HWND dialog, HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  ScreenToClient(dialog, &corners[0]);
  ScreenToClient(dialog, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

void Store(CDialogLayout::Entry& entry, const RECT& rect) {
  entry.left = rect.left;
  entry.top = rect.top;
  entry.right = rect.right;
  entry.bottom = rect.bottom;
}

// Moves or stretches one axis by a change `d` after the entry's half classes.
void FollowHalves(double& low, double& high, bool lowHalf, bool highHalf, int d) {
  // An item in the low half only stays put; in the high half only it moves by the full change; in
  // both it stretches; in neither it shifts by half. For a change of 40, 300..380 in the high half
  // becomes 340..420, and 100..300 across the middle becomes 100..340.
  if (lowHalf && !highHalf) return;
  if (highHalf && !lowHalf) {
    low += d;
    high += d;
  } else if (lowHalf && highHalf) {
    high += d;
  } else {
    low += d / 2;
    high += d / 2;
  }
}

}  // namespace

CDialogLayout::CDialogLayout() : background_(GetSysColor(COLOR_BTNFACE)) {}

CDialogLayout::~CDialogLayout() = default;

// Id 0 adds no entry: it sets the flags that Initialise gives to the children not listed by id.
// False means the table is full.
bool CDialogLayout::Add(UINT id, DWORD flags) {
  if (id == 0) {
    addAll_ = true;
    defaultFlags_ = flags;
    return true;
  }
  if (entries_.size() >= kMaxEntries) return false;
  Entry entry;
  entry.id = id;
  entry.flags = flags;
  entries_.push_back(entry);
  return true;
}

// The steps build on each other: listed controls, remaining children, size grip, extent, then the
// half classes, which need the final client rectangle.
void CDialogLayout::Initialise(HWND dialog, DWORD options) {
  dialog_ = dialog;
  GetWindowRect(dialog, &windowRect_);
  newWindowRect_ = windowRect_;
  GetClientRect(dialog, &clientRect_);
  for (Entry& entry : entries_) {
    // An id without a control leaves the window null, and Reposition passes over such an entry.
    entry.window = GetDlgItem(dialog, static_cast<int>(entry.id));
    if (entry.window) Store(entry, ClientRectOf(dialog, entry.window));
  }
  if (addAll_) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child && entries_.size() < kMaxEntries;
         child = GetWindow(child, GW_HWNDNEXT)) {
      // Children listed by id keep their own flags instead of the default ones.
      const bool known = std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.window == child; });
      if (known) continue;
      Entry entry;
      entry.id = static_cast<UINT>(GetDlgCtrlID(child));
      entry.flags = defaultFlags_;
      entry.window = child;
      Store(entry, ClientRectOf(dialog, child));
      entries_.push_back(entry);
    }
  }
  // Created after the sweep over the children, so the grip does not pick up the default flags.
  if (options & kSizeGrip) {
    const int cx = GetSystemMetrics(SM_CXVSCROLL);
    const int cy = GetSystemMetrics(SM_CYHSCROLL);
    sizeGrip_ = CreateWindowEx(0, WC_SCROLLBAR, u"", WS_CHILD | WS_VISIBLE | SBS_SIZEGRIP, clientRect_.right - cx,
                               clientRect_.bottom - cy, cx, cy, dialog, nullptr, nullptr, nullptr);
    SetWindowPos(sizeGrip_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (entries_.size() < kMaxEntries) {
      Entry grip;
      // Right and bottom half only: the grip follows the corner without changing size.
      grip.flags = kRightHalf | kBottomHalf;
      grip.window = sizeGrip_;
      Store(grip, ClientRectOf(dialog, sizeGrip_));
      entries_.push_back(grip);
    }
  }
  if (options & kSizeToControls) {
    // The extent stays in client coordinates, as every placement below reads
    // it: grown by the frame and caption it would push docked controls past
    // the visible client edge.
    RECT extent{};
    for (const Entry& entry : entries_) {
      extent.right = std::max<LONG>(extent.right, static_cast<LONG>(entry.right));
      extent.bottom = std::max<LONG>(extent.bottom, static_cast<LONG>(entry.bottom));
    }
    clientRect_ = extent;
  }
  // Taken after the extent step, so the middle is that of the rectangle the placements use.
  const int halfWidth = (clientRect_.right - clientRect_.left) / 2;
  const int halfHeight = (clientRect_.bottom - clientRect_.top) / 2;
  for (Entry& entry : entries_) {
    if (!(entry.flags & kAutoHalves)) continue;
    // Classifies once and clears the automatic flag. With a half width of 200, a control at 10..90
    // is left only, 210..300 right only, and 150..260 both, so it stretches. A right edge at
    // exactly 200 counts as right.
    entry.flags &= ~(kAutoHalves | kLeftHalf | kRightHalf | kTopHalf | kBottomHalf);
    if (entry.top < halfHeight) entry.flags |= kTopHalf;
    if (entry.bottom >= halfHeight) entry.flags |= kBottomHalf;
    if (entry.left < halfWidth) entry.flags |= kLeftHalf;
    if (entry.right >= halfWidth) entry.flags |= kRightHalf;
  }
  initialised_ = true;
}

// Expects clientRect_ to hold the new size already. The first matching rule decides alone, so the
// size changes matter only in the last branch, where no docking or edge rule applies.
void CDialogLayout::Place(Entry& entry, int dw, int dh) const {
  // Width and height are read before the edges are overwritten, as the docking rules need the old
  // size.
  const double width = entry.right - entry.left;
  const double height = entry.bottom - entry.top;
  const double clientRight = clientRect_.right;
  const double clientBottom = clientRect_.bottom;
  const DWORD flags = entry.flags;
  // All bits of kFill must be present; an entry with just some of them goes on to the rules below.
  if ((flags & kFill) == kFill) {
    entry.left = 0, entry.top = 0, entry.right = clientRight, entry.bottom = clientBottom;
  } else if (flags & kDockTop) {
    entry.left = 0, entry.top = 0, entry.right = clientRight, entry.bottom = height;
  } else if (flags & kDockBottom) {
    entry.left = 0, entry.right = clientRight, entry.bottom = clientBottom, entry.top = clientBottom - height;
  } else if (flags & kDockLeft) {
    entry.left = 0, entry.top = 0, entry.right = width, entry.bottom = clientBottom;
  } else if (flags & kDockRight) {
    entry.top = 0, entry.bottom = clientBottom, entry.right = clientRight, entry.left = clientRight - width;
  } else if (flags & kLeftToZero) {
    // Moves to the left edge with its width kept, whereas the three rules below stretch one edge
    // and leave the opposite one.
    entry.left = 0, entry.right = width;
  } else if (flags & kRightToEdge) {
    entry.right = clientRight;
  } else if (flags & kTopToZero) {
    entry.top = 0;
  } else if (flags & kBottomToEdge) {
    entry.bottom = clientBottom;
  } else {
    if (dw != 0) FollowHalves(entry.left, entry.right, flags & kLeftHalf, flags & kRightHalf, dw);
    if (dh != 0) FollowHalves(entry.top, entry.bottom, flags & kTopHalf, flags & kBottomHalf, dh);
  }
}

// Lays out for the given window rectangle, or for the window's current one when the pointer is
// null. Calls before Initialise has finished do nothing.
void CDialogLayout::Reposition(const RECT* newWindowRect) {
  if (!initialised_) return;
  if (newWindowRect)
    newWindowRect_ = *newWindowRect;
  else
    GetWindowRect(dialog_, &newWindowRect_);
  // One bit for each window edge that differs from the last layout; dragging the right edge alone
  // gives 0x80.
  edgeChanges_ = (newWindowRect_.left != windowRect_.left ? 0x40 : 0) | (newWindowRect_.top != windowRect_.top ? 0x10 : 0) |
                 (newWindowRect_.right != windowRect_.right ? 0x80 : 0) |
                 (newWindowRect_.bottom != windowRect_.bottom ? 0x20 : 0);
  widthChange_ = (newWindowRect_.right - newWindowRect_.left) - (windowRect_.right - windowRect_.left);
  heightChange_ = (newWindowRect_.bottom - newWindowRect_.top) - (windowRect_.bottom - windowRect_.top);
  // Advanced by the change rather than read again, so an extent taken from the controls in
  // Initialise stays the basis.
  clientRect_.right += widthChange_;
  clientRect_.bottom += heightChange_;
  // A maximised window cannot be dragged by its corner, so the grip is hidden meanwhile.
  if (sizeGrip_) ShowWindow(sizeGrip_, IsZoomed(dialog_) ? SW_HIDE : SW_SHOW);
  HDWP batch = BeginDeferWindowPos(static_cast<int>(entries_.size()));
  for (Entry& entry : entries_) {
    // Runs even for entries without a window or after the batch has failed, so the stored
    // rectangles keep pace with clientRect_.
    Place(entry, widthChange_, heightChange_);
    if (!entry.window || !batch) continue;
    // Can return null, after which the batch must not be used or ended; the checks on `batch` see
    // to that.
    batch = DeferWindowPos(batch, entry.window, nullptr, static_cast<int>(entry.left), static_cast<int>(entry.top),
                           static_cast<int>(entry.right - entry.left), static_cast<int>(entry.bottom - entry.top),
                           SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (batch) EndDeferWindowPos(batch);
  // The next change is measured from here; repeating a call with the same rectangle gives changes
  // of 0.
  windowRect_ = newWindowRect_;
}

// Cuts the visible children out of the clip region before filling, so the background does not
// flash over them. Children marked kPaintOver stay in the filled area.
LRESULT CDialogLayout::PaintBackground(HDC dc) const {
  const int saved = SaveDC(dc);
  for (HWND child = GetWindow(dialog_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!IsWindowVisible(child)) continue;
    const auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.window == child; });
    if (entry != entries_.end() && (entry->flags & kPaintOver)) continue;
    const RECT rect = ClientRectOf(dialog_, child);
    ExcludeClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  }
  RECT client{};
  // Reads the real client area, since clientRect_ may be only the extent of the controls.
  GetClientRect(dialog_, &client);
  HBRUSH brush = CreateSolidBrush(background_);
  FillRect(dc, &client, brush);
  DeleteObject(brush);
  // Brings back the caller's clip region; otherwise the cut-out areas would stay blocked for later
  // drawing on this DC.
  RestoreDC(dc, saved);
  return 0;
}
