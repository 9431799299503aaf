// The canvas's status bar: the position, the size and the id of the
// current instrument (or of the canvas window while it is moved or sized).
// A pane is written only when its value changes. The position and size
// panes are drawn by the bar itself: cyan, with their picture (bitmaps 147
// and 148) at the left and the value right-aligned. A value is drawn into
// its pane when it is shown; the bar's own repaint of those panes shows
// the canvas window's position and size while the window is moved or
// sized, and nothing otherwise.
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
  void ShowInstrumentPosition(long x, long y);
  void ShowInstrumentSize(long width, long height);
  // "Instrument ID: n" in pane 2; ClearInstrumentId empties the pane.
  void ShowInstrumentId(int controlId);
  void ClearInstrumentId();
  // Pane 0 shows the cursor (or nothing), pane 1 nothing; the remembered
  // values are forgotten.
  void ShowCursor(long x, long y, bool show);
  // Set while the canvas window is moved or sized.
  void ShowWindowGeometry(bool shown) { m_windowGeometryShown = shown; }
  // What a pane shows.
  const CString& PaneValue(int pane) const { return m_values[static_cast<size_t>(pane)]; }

 protected:
  void DrawItem(LPDRAWITEMSTRUCT item) override;

 private:
  // The value drawn into its pane now.
  void DrawValue(int pane, const CString& text);
  void DrawPane(HDC dc, int pane, RECT area, const CString& text);
  void DrawPicture(HDC dc, HBITMAP picture, const RECT& area) const;
  // What the bar's repaint shows in a drawn pane.
  CString RepaintedValue(int pane) const;

  HBITMAP m_positionPicture = nullptr;
  HBITMAP m_sizePicture = nullptr;
  int m_pictureWidth = 0;
  std::array<CString, 2> m_values;
  long m_shownX = -1, m_shownY = -1, m_shownWidth = -1, m_shownHeight = -1;
  bool m_windowGeometryShown = false;
};
