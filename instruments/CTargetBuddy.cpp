/*
 * Makes an edit box behave as a part of its instrument: presses are passed to the parent, and keys
 * reach the edit only while Editing is set. Cases that break go on to the edit's own handling,
 * those that return do not.
 */
#include "instruments/CTargetBuddy.h"

#include "instruments/CInstrument.h"
#include "instruments/ReviewState.h"

LRESULT CTargetBuddy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* parent = GetParent();
  switch (message) {
    case WM_LBUTTONDOWN:
      if (!DesignMode || !parent) return 0;
      if (Editing) {
        parent->SendMessage(WM_LBUTTONDOWN, wParam, lParam);
      } else {
        // The instrument is dragged; the tracking takes the press in screen
        // coordinates.
        CPoint at(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        ClientToScreen(&at);
        parent->SendMessage(WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(at.x, at.y));
      }
      return 0;
    case WM_RBUTTONDOWN:
      if (!parent) return 0;
      // The box's own handle goes along as wParam, so the parent can tell which window was
      // clicked.
      parent->SendMessage(WM_RBUTTONDOWN, reinterpret_cast<WPARAM>(m_hWnd), lParam);
      parent->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd), lParam);
      return 0;
    case WM_SETCURSOR:
      ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
      return TRUE;
    case WM_SETFOCUS:
      // Only the current instrument's box takes the focus.
      if (!parent || !TheReviewState().currentInstrument ||
          TheReviewState().currentInstrument->m_hWnd != parent->m_hWnd)
        return 0;
      break;
    case WM_NCPAINT:
      RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
      break;
    case WM_KEYDOWN:
      if (!Editing) return 0;
      break;
    case WM_LBUTTONDBLCLK:
      SetFocus();
      if (parent) parent->SendMessage(WM_LBUTTONDBLCLK, wParam, lParam);
      break;
    default:
      break;
  }
  return CEdit::WindowProc(message, wParam, lParam);
}
