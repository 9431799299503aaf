// Keeps a dialog's controls in place relative to its edges while it is
// resized: each registered control docks, stretches or moves by the flags
// it was registered with, and a size grip sits in the bottom-right corner.
#pragma once

#include <vector>

#include "win32/Window.h"

class CDialogLayout {
 public:
  static constexpr size_t kMaxEntries = 256;

  // Placement flags, tried in this order.
  static constexpr DWORD kFill = 0x000F;
  static constexpr DWORD kDockTop = 0x0001;
  static constexpr DWORD kDockBottom = 0x0002;
  static constexpr DWORD kDockLeft = 0x0004;
  static constexpr DWORD kDockRight = 0x0008;
  static constexpr DWORD kLeftToZero = 0x0800;
  static constexpr DWORD kRightToEdge = 0x1000;
  static constexpr DWORD kTopToZero = 0x0200;
  static constexpr DWORD kBottomToEdge = 0x0400;
  // Half classes: where the control lies, which says how it follows a resize.
  static constexpr DWORD kLeftHalf = 0x0040;
  static constexpr DWORD kRightHalf = 0x0080;
  static constexpr DWORD kTopHalf = 0x0010;
  static constexpr DWORD kBottomHalf = 0x0020;
  // The background painter paints over the control.
  static constexpr DWORD kPaintOver = 0x2000;
  // At registration only: the half classes are chosen from the control's place.
  static constexpr DWORD kAutoHalves = 0x0100;

  // Initialisation options.
  static constexpr DWORD kSizeToControls = 1;
  static constexpr DWORD kSizeGrip = 2;

  struct Entry {
    UINT id = 0;
    DWORD flags = 0;
    double top = 0, left = 0, right = 0, bottom = 0;  // client coordinates
    HWND window = nullptr;
  };

  CDialogLayout();
  ~CDialogLayout();
  CDialogLayout(const CDialogLayout&) = delete;
  CDialogLayout& operator=(const CDialogLayout&) = delete;

  // Registers control `id`; id 0 makes every other direct child follow
  // `flags`. False once 256 controls are registered.
  bool Add(UINT id, DWORD flags);
  void Initialise(HWND dialog, DWORD options);
  // After a size change: to `newWindowRect` (screen), or the dialog's own.
  void Reposition(const RECT* newWindowRect = nullptr);
  // Fills the client area in the background colour around the visible
  // children; answers 0.
  LRESULT PaintBackground(HDC dc) const;

  const std::vector<Entry>& Entries() const { return entries_; }
  HWND SizeGrip() const { return sizeGrip_; }

 private:
  void Place(Entry& entry, int dw, int dh) const;

  RECT windowRect_{};
  RECT newWindowRect_{};
  RECT clientRect_{};
  bool initialised_ = false;
  DWORD edgeChanges_ = 0;
  int widthChange_ = 0;
  int heightChange_ = 0;
  HWND dialog_ = nullptr;
  std::vector<Entry> entries_;
  bool addAll_ = false;
  DWORD defaultFlags_ = 0;
  COLORREF background_;
  HWND sizeGrip_ = nullptr;
};
