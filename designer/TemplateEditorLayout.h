// Where the line template editor's controls go for a client size: the chart
// takes what the axis bars beside and below it, the button row and the
// pointer's coordinates leave, and the table takes the chart's place in its
// view. The margin, the top and the bars' thickness come from where the Y
// maximum bar stands, so the template's proportions hold at every size.
#pragma once

#include "win32/WinTypes.h"

struct TemplateLayoutInputs {
  SIZE client{};
  // In client coordinates.
  RECT yMaximumBar{};
  SIZE closeButton{};
  int labelHeight = 0;
};

// Rectangles in client coordinates.
struct TemplateEditorLayout {
  RECT yMaximumBar{}, yMinimumBar{}, chart{}, xMinimumBar{}, xMaximumBar{};
  // The table keeps its width: its top left corner and height.
  POINT tableOrigin{};
  int tableHeight = 0;
  RECT add{}, edit{}, remove{}, repeat{}, shift{}, test{}, close{};
  RECT xLabel{}, yLabel{}, xEdit{}, yEdit{};

  static TemplateEditorLayout For(const TemplateLayoutInputs& inputs);
};
