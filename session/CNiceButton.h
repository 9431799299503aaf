// The launcher's owner-drawn push button: a raised (sunken while pressed)
// 3D frame, a face of its own colour, an optional bitmap of the program's
// resources over the face and a centred caption in a font of its own.
// Clicks reach the parent as ordinary button notifications.
#pragma once

#include "mfc/CBrush.h"
#include "mfc/CButton.h"
#include "mfc/CFont.h"

class CNiceButton : public CButton {
 public:
  CNiceButton();
  ~CNiceButton() override;

  // Does nothing without a font description. Otherwise the button takes a
  // new font made from it, the face and caption colours, and the bitmap
  // (0: none) drawn stretched over the face or centred at its own size.
  void SetLook(const LOGFONT* font, COLORREF faceColor, COLORREF textColor, UINT bitmapId, bool stretchBitmap);

  void DrawItem(LPDRAWITEMSTRUCT drawItem) override;

  bool IsPressed() const { return m_bPressed; }

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  void DrawBitmap(CDC& dc, const CRect& item, const CRect& inner, CPoint pressOffset) const;

  bool m_bPressed = false;
  CBrush m_brushFace;
  CFont* m_pFont = nullptr;
  COLORREF m_crFace = 0;
  COLORREF m_crText = RGB(255, 255, 255);
  WORD m_nBitmapId = 0;
  bool m_bStretchBitmap = false;
};
