// The shared base of the list and combo box wrappers: both controls send their
// parent the same four owner-draw item messages, which the parent reflects
// back here so a derived class only overrides what it draws.
#pragma once

#include "mfc/CWnd.h"

class OwnerDrawnItemsWnd : public CWnd {
 public:
  // Owner-drawn items: the parent hands these on (see CWnd::OnDrawItem).
  virtual void DrawItem(LPDRAWITEMSTRUCT) {}
  virtual void MeasureItem(LPMEASUREITEMSTRUCT) {}
  virtual void DeleteItem(LPDELETEITEMSTRUCT) {}
  // Sorted items without strings: -1, 0 or 1 as item 1 goes before, with or
  // after item 2.
  virtual int CompareItem(LPCOMPAREITEMSTRUCT) { return 0; }
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
    switch (message) {
      case WM_DRAWITEM: DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam)); break;
      case WM_MEASUREITEM: MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam)); break;
      case WM_DELETEITEM: DeleteItem(reinterpret_cast<LPDELETEITEMSTRUCT>(lParam)); break;
      case WM_COMPAREITEM:
        if (pResult) *pResult = CompareItem(reinterpret_cast<LPCOMPAREITEMSTRUCT>(lParam));
        return TRUE;
      default: return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
    if (pResult) *pResult = TRUE;
    return TRUE;
  }
};
