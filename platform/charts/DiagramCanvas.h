// What drawing a diagram needs of its target: the window and pictures draw
// through GDI, a metafile records the same shapes and texts as records.
#pragma once

#include <string>
#include <vector>

#include "charts/FlowChart.h"

namespace charts {

class DiagramCanvas {
 public:
  virtual ~DiagramCanvas() = default;
  virtual void Fill(const RECT& r, COLORREF color) = 0;
  // An outlined and filled box shape; `round` is a rounded rectangle's
  // corner size.
  virtual void Shape(BoxStyle style, const RECT& r, int round, COLORREF frame, COLORREF fill) = 0;
  virtual void Line(const std::vector<POINT>& points, COLORREF color) = 0;
  virtual void Polygon(const std::vector<POINT>& points, COLORREF frame, COLORREF fill) = 0;
  // Black text inside a rectangle, placed by DrawText format flags.
  virtual void BoxText(const RECT& r, const std::u16string& text, UINT format, int fontHeight) = 0;
  // Black text from its top left corner, turned counter-clockwise by
  // tenths of a degree.
  virtual void Text(POINT at, const std::u16string& text, int tenths, int fontHeight) = 0;
};

// The diagram's font: its height in pixels at a scale, and the size of a
// line of text in it.
int DiagramFontHeight(double scale);
HFONT MakeDiagramFont(int height, int tenths = 0);
SIZE DiagramTextExtent(const std::u16string& text, int height);

// Draws the diagram's items, mapped from document units by `scale` with
// `origin` at (0, 0): every item or only the selected ones, with the
// selection's handles or without.
void PaintDiagram(DiagramCanvas& canvas, const FlowChart& chart, double scale, DiagramPoint origin, bool selectedOnly,
                  bool handles);

// The same through GDI: every item, without handles.
void PaintDiagramOnDC(HDC hdc, const FlowChart& chart, double scale, DiagramPoint origin);

}  // namespace charts
