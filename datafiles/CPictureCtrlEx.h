// A static control that shows a picture centred, tiled, fitted or stretched
// over a background colour, and can pass mouse clicks on to its parent
// (dragging the parent by its caption, or asking for its context menu).
#pragma once

#include <vector>

#include "datafiles/CPictureHolder.h"
#include "mfc/CStatic.h"

class CPictureCtrlEx : public CStatic {
 public:
  enum TDrawMode { drawCentre = 0, drawTile = 1, drawFit = 2, drawStretch = 3 };

  CPictureCtrlEx(bool captionDrag = false, bool forwardMouse = false)
      : m_bCaptionDrag(captionDrag), m_bForwardMouse(forwardMouse) {}

  // Each stores the value and repaints the whole control.
  void SetBackColor(COLORREF colour);
  void SetDrawMode(int mode);
  void SetReservedMode(int mode);

  // Where the picture goes in the client area in a mode other than tiling
  // (centred, fitted, or, for any other mode, stretched over the whole area).
  static CRect PictureRect(int mode, const CSize& client, const CSize& picture);
  // The tiles of the tiling mode that meet the area to repaint.
  static std::vector<CRect> TileRects(const CSize& client, const CSize& picture, const CRect& update);
  // Paints the control into dc; update is the area to repaint.
  void Paint(CDC* dc, const CRect& update);

  bool m_bCaptionDrag;
  bool m_bForwardMouse;
  CPictureHolder m_Picture;
  bool m_bAutoLoad = false;
  int m_nReservedMode = 0;  // kept for callers; drawing does not read it
  int m_nDrawMode = drawCentre;
  COLORREF m_crBackColor = RGB(0, 0, 0);

 protected:
  void PreSubclassWindow() override;
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};
