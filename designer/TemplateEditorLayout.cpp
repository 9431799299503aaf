#include "designer/TemplateEditorLayout.h"

namespace {

RECT PlacedAt(int x, int y, int width, int height) { return RECT{x, y, x + width, y + height}; }

}  // namespace

TemplateEditorLayout TemplateEditorLayout::For(const TemplateLayoutInputs& in) {
  const int width = in.client.cx;
  const int height = in.client.cy;
  const int margin = in.yMaximumBar.left;
  const int top = in.yMaximumBar.top;
  const int bar = in.yMaximumBar.right - in.yMaximumBar.left;
  const int buttonWidth = in.closeButton.cx;
  const int buttonHeight = in.closeButton.cy;
  const int chartWidth = width - 2 * margin - bar;
  const int chartHeight = height - 2 * bar - buttonHeight - top - margin / 2 - margin;
  const int left = margin + bar;

  TemplateEditorLayout layout;
  layout.yMaximumBar = PlacedAt(margin, top, bar, chartHeight / 2);
  layout.yMinimumBar = PlacedAt(margin, top + chartHeight / 2, bar, chartHeight / 2);
  layout.chart = PlacedAt(left, top, chartWidth, chartHeight);
  layout.xMinimumBar = PlacedAt(left, top + chartHeight, chartWidth / 2, bar);
  layout.xMaximumBar = PlacedAt(left + chartWidth / 2, top + chartHeight, chartWidth / 2, bar);
  layout.tableOrigin = POINT{margin, top};
  layout.tableHeight = chartHeight + bar;

  const int row = height - buttonHeight - margin;
  const int half = buttonWidth / 2;
  layout.add = PlacedAt(left + 2 * buttonWidth, row, half, buttonHeight);
  layout.edit = PlacedAt(left + 2 * buttonWidth + half, row, half, buttonHeight);
  layout.remove = PlacedAt(left + 3 * buttonWidth, row, half, buttonHeight);
  layout.repeat = PlacedAt(left + 3 * buttonWidth + half, row, half, buttonHeight);
  layout.shift = PlacedAt(left + 4 * buttonWidth, row, half, buttonHeight);
  layout.test = PlacedAt(left + chartWidth - 2 * buttonWidth, row, buttonWidth, buttonHeight);
  layout.close = PlacedAt(left + chartWidth - buttonWidth, row, buttonWidth, buttonHeight);

  const int labels = row - margin / 2;
  layout.xLabel = PlacedAt(margin, labels, buttonWidth, in.labelHeight);
  layout.yLabel = PlacedAt(margin + buttonWidth, labels, buttonWidth, in.labelHeight);
  const int edits = row + in.labelHeight;
  layout.xEdit = PlacedAt(margin, edits, buttonWidth, buttonHeight - in.labelHeight);
  layout.yEdit = PlacedAt(margin + buttonWidth, edits, buttonWidth, buttonHeight - in.labelHeight);
  return layout;
}
