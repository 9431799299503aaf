// The canvas's status bar: the position, the size and the id of the
// current instrument (or of the canvas window while it is moved or sized).
// A pane is written only when its value changes. The position and size
// panes are drawn by the bar itself: cyan, with their picture (bitmaps 147
// and 148) at the left and the value right-aligned.
#pragma once

#include <array>

#include "mfc/CStatusBar.h"

class CEditorStatusBar : public CStatusBar {
 public:
  enum Pane : int { kPositionPane = 0, kSizePane = 1, kIdPane = 2 };

  CEditorStatusBar();
  ~CEditorStatusBar() override;
  CEditorStatusBar(const CEditorStatusBar&) = delete;
  CEditorStatusBar& operator=(const CEditorStatusBar&) = delete;

  // The bar at the bottom of the canvas with its three panes.
  bool CreateOn(CWnd* canvas);
  void ShowPosition(long x, long y);
  void ShowSize(long width, long height);
  void ShowId(const CString& text);
  // Pane 0 shows the cursor (or nothing), pane 1 nothing; the remembered
  // values are forgotten.
  void ShowCursor(long x, long y, bool show);
  // What a pane shows.
  const CString& PaneValue(int pane) const { return m_values[static_cast<size_t>(pane)]; }

 protected:
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 private:
  void SetValue(int pane, const CString& text);
  void DrawPicture(HDC dc, HBITMAP picture, const RECT& area) const;

  HBITMAP m_positionPicture = nullptr;
  HBITMAP m_sizePicture = nullptr;
  int m_pictureWidth = 0;
  std::array<CString, 3> m_values;
  long m_shownX = -1, m_shownY = -1, m_shownWidth = -1, m_shownHeight = -1;
};
