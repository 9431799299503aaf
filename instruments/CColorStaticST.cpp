/*
 * Keeps a text colour, a background colour and a brush of that background in step, and hands them
 * out when the control is about to be painted.
 */
#include "instruments/CColorStaticST.h"

#include "mfc/CDC.h"

namespace {
constexpr COLORREF kSystemColor = static_cast<COLORREF>(-1);
}

CColorStaticST::CColorStaticST()
    : TextColor(::GetSysColor(COLOR_BTNTEXT)), BackgroundColor(::GetSysColor(COLOR_BTNFACE)) {
  BackgroundBrush.CreateSolidBrush(BackgroundColor);
}

CColorStaticST::~CColorStaticST() { BackgroundBrush.DeleteObject(); }

void CColorStaticST::SetTextColor(COLORREF color) {
  TextColor = color == kSystemColor ? ::GetSysColor(COLOR_BTNTEXT) : color;
  if (m_hWnd) Invalidate(TRUE);
}

void CColorStaticST::SetBkColor(COLORREF color) {
  BackgroundColor = color == kSystemColor ? ::GetSysColor(COLOR_BTNFACE) : color;
  // The old brush is freed first, because a CBrush must be empty before it can take a new one.
  BackgroundBrush.DeleteObject();
  BackgroundBrush.CreateSolidBrush(BackgroundColor);
  if (m_hWnd) Invalidate(TRUE);
}

HBRUSH CColorStaticST::CtlColor(CDC* dc) {
  dc->SetTextColor(TextColor);
  dc->SetBkColor(BackgroundColor);
  // The brush remains owned by this object; the receiver must not delete it.
  return static_cast<HBRUSH>(BackgroundBrush.m_hObject);
}

LRESULT CFakeButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETDLGCODE) return DLGC_WANTARROWS;
  return CButton::WindowProc(message, wParam, lParam);
}
