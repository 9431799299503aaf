/*
 * Manages the handle of a device context and wraps the GDI calls that report through an out
 * parameter. Here the handle changes only in Attach and Detach, and whatever handle is still
 * attached at destruction is deleted, so borrowed DCs must be detached first. FromHandle keeps
 * borrowed wrappers in a map per thread, which DeleteTempMap empties.
 */
#include "mfc/CDC.h"

#include <memory>
#include <unordered_map>

namespace {

// Owns the wrappers but not their DCs; one wrapper per handle, so repeated lookups give the same
// object.
thread_local std::unordered_map<HDC, std::unique_ptr<CDC>> t_temporaryDcs;

}  // namespace

CDC::~CDC() {
  if (m_hDC) ::DeleteDC(Detach());
}

BOOL CDC::Attach(HDC hdc) {
  // A null handle leaves the present one in place. Otherwise the former handle is overwritten
  // without being deleted.
  if (!hdc) return FALSE;
  m_hDC = m_hAttribDC = hdc;
  return TRUE;
}

HDC CDC::Detach() {
  HDC hdc = m_hDC;
  m_hDC = m_hAttribDC = nullptr;
  return hdc;
}

BOOL CDC::CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(SafeHdc(dc))); }

BOOL CDC::DeleteDC() {
  if (!m_hDC) return FALSE;
  // Detach clears the members before the deletion, so the destructor cannot delete the same DC
  // again.
  return ::DeleteDC(Detach());
}

CDC* CDC::FromHandle(HDC hdc) {
  if (!hdc) return nullptr;
  std::unique_ptr<CDC>& wrapper = t_temporaryDcs[hdc];
  if (!wrapper) wrapper = std::make_unique<CDC>();
  // A wrapper whose DC was given back (CWnd::ReleaseDC) serves the next DC
  // that gets the same handle.
  if (wrapper->m_hDC != hdc) wrapper->Attach(hdc);
  return wrapper.get();
}

void CDC::DeleteTempMap() {
  // Without this, destroying the wrappers would delete DCs they only borrow.
  for (auto& [hdc, wrapper] : t_temporaryDcs) wrapper->Detach();
  t_temporaryDcs.clear();
}

CGdiObject* CDC::Select(CGdiObject* object) {
  // SelectObject answers the object selected before, which goes back as a wrapper for the caller
  // to reselect.
  return CGdiObject::FromHandle(::SelectObject(m_hDC, SafeHandle(object)));
}

CPalette* CDC::SelectPalette(CPalette* palette, BOOL forceBackground) {
  return CPalette::FromHandle(::SelectPalette(m_hDC, static_cast<HPALETTE>(SafeHandle(palette)), forceBackground));
}

CPoint CDC::SetBrushOrg(int x, int y) {
  // Starts zeroed, so a failing call gives (0, 0); the functions below do the same.
  POINT previous{};
  ::SetBrushOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::SetWindowOrg(int x, int y) {
  POINT previous{};
  ::SetWindowOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::SetViewportOrg(int x, int y) {
  POINT previous{};
  ::SetViewportOrgEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::OffsetWindowOrg(int dx, int dy) {
  POINT previous{};
  ::OffsetWindowOrgEx(m_hDC, dx, dy, &previous);
  return previous;
}

CPoint CDC::OffsetViewportOrg(int dx, int dy) {
  POINT previous{};
  ::OffsetViewportOrgEx(m_hDC, dx, dy, &previous);
  return previous;
}

CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE previous{};
  ::SetWindowExtEx(m_hDC, cx, cy, &previous);
  return previous;
}

CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE previous{};
  ::SetViewportExtEx(m_hDC, cx, cy, &previous);
  return previous;
}

CPoint CDC::GetWindowOrg() const {
  POINT p{};
  ::GetWindowOrgEx(m_hDC, &p);
  return p;
}

CPoint CDC::GetViewportOrg() const {
  POINT p{};
  ::GetViewportOrgEx(m_hDC, &p);
  return p;
}

CSize CDC::GetWindowExt() const {
  SIZE s{};
  ::GetWindowExtEx(m_hDC, &s);
  return s;
}

CSize CDC::GetViewportExt() const {
  SIZE s{};
  ::GetViewportExtEx(m_hDC, &s);
  return s;
}

// Sizes convert as the distance between two converted points.
void CDC::LPtoDP(SIZE* size) const {
  // The difference cancels the origins. At a scale of 2 and a viewport origin of 30, a cx of 10
  // converts to 30 and 50, which gives 20.
  POINT points[2] = {{0, 0}, {size->cx, size->cy}};
  ::LPtoDP(m_hDC, points, 2);
  size->cx = points[1].x - points[0].x;
  size->cy = points[1].y - points[0].y;
}

void CDC::DPtoLP(SIZE* size) const {
  POINT points[2] = {{0, 0}, {size->cx, size->cy}};
  ::DPtoLP(m_hDC, points, 2);
  size->cx = points[1].x - points[0].x;
  size->cy = points[1].y - points[0].y;
}

CPoint CDC::MoveTo(int x, int y) {
  POINT previous{};
  ::MoveToEx(m_hDC, x, y, &previous);
  return previous;
}

CPoint CDC::GetCurrentPosition() const {
  POINT p{};
  ::GetCurrentPositionEx(m_hDC, &p);
  return p;
}

// Opaque text output of no characters paints just the background, so no brush has to be made.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
  ::SetBkColor(m_hDC, color);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT rect{x, y, x + cx, y + cy};
  FillSolidRect(&rect, color);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight) {
  Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft, bottomRight);
}

// The top and left lines stop one pixel short so the bottom-right colour
// owns the top-right and bottom-left corners.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight) {
  FillSolidRect(x, y, cx - 1, 1, topLeft);
  FillSolidRect(x, y, 1, cy - 1, topLeft);
  // The negative width steps inward: with x 10 and cx 100 the rectangle runs from 110 back to 109,
  // the last column inside. The bottom line does the same with its height.
  FillSolidRect(x + cx, y, -1, cy, bottomRight);
  FillSolidRect(x, y + cy, cx, -1, bottomRight);
}

CSize CDC::GetTextExtent(LPCTSTR text, int length) const {
  SIZE size{};
  ::GetTextExtentPoint32(m_hDC, text, length, &size);
  return size;
}
