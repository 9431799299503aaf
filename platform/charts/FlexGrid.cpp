/*
 * Keeps a table of texts in one vector, row after row, and draws it through GDI. Merged cells are
 * not stored: MergedSpan works out a run from the current texts and flags each time, and CellRect
 * and Paint both build on it. SetRows and SetCols ask for a repaint themselves, while the setters
 * for texts, widths, merging and fixed cells change only the model and leave that to Refresh. The
 * window class at the end owns a grid, serves as its view and passes paint requests on to it.
 */
#include "charts/FlexGrid.h"

#include <algorithm>

#include "charts/ChartDrawing.h"
#include "charts/ChartWindow.h"

namespace charts {
namespace {

// 64 pixels at 15 twips each.
constexpr int kDefaultColTwips = 960;
const COLORREF kFixedColor = RGB(212, 208, 200);
const COLORREF kCellColor = RGB(255, 255, 255);
const COLORREF kGridColor = RGB(192, 192, 192);
const COLORREF kTextColor = RGB(0, 0, 0);

}  // namespace

void FlexGrid::SetRows(int rows) {
  rows = std::max(rows, 0);
  // Cells lie row by row, so a resize keeps the remaining texts in place and new rows start empty.
  cells_.resize(size_t(rows) * size_t(cols_));
  rows_ = rows;
  fixedRows_ = std::min(fixedRows_, rows_);
  Refresh();
}

void FlexGrid::SetCols(int cols) {
  cols = std::max(cols, 0);
  // The column count is the stride of the vector, so the cells are copied to new places: going
  // from 2 to 3 columns moves cell (1, 0) from index 2 to 3. TextMatrix reads with the old cols_,
  // which is why cols_ changes only after the copy.
  std::vector<std::u16string> cells(size_t(rows_) * size_t(cols));
  for (int row = 0; row < rows_; ++row)
    for (int col = 0; col < std::min(cols, cols_); ++col) cells[size_t(row) * cols + col] = TextMatrix(row, col);
  cells_ = std::move(cells);
  cols_ = cols;
  widths_.resize(size_t(cols), -1);
  mergeCols_.resize(size_t(cols), false);
  fixedCols_ = std::min(fixedCols_, cols_);
  Refresh();
}

void FlexGrid::SetFixedRows(int rows) { fixedRows_ = std::clamp(rows, 0, rows_); }
void FlexGrid::SetFixedCols(int cols) { fixedCols_ = std::clamp(cols, 0, cols_); }

std::u16string FlexGrid::TextMatrix(int row, int col) const {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return {};
  return cells_[size_t(row) * cols_ + col];
}

void FlexGrid::SetTextMatrix(int row, int col, const std::u16string& text) {
  if (row < 0 || row >= rows_ || col < 0 || col >= cols_) return;
  cells_[size_t(row) * cols_ + col] = text;
}

int FlexGrid::ColWidth(int col) const {
  if (col < 0 || col >= cols_) return 0;
  // Any negative width, not just -1, stands for the default.
  return widths_[col] < 0 ? kDefaultColTwips : widths_[col];
}

void FlexGrid::SetColWidth(int col, int twips) {
  if (col >= 0 && col < cols_) widths_[col] = twips;
}

void FlexGrid::SetMergeCells(int mode) { merge_ = mode; }

void FlexGrid::SetMergeCol(int col, bool merge) {
  if (col >= 0 && col < cols_) mergeCols_[col] = merge;
}

bool FlexGrid::MergeCol(int col) const { return col >= 0 && col < cols_ && mergeCols_[col]; }

// Headings merge only with headings, body cells only with body cells.
bool FlexGrid::Merges(int row, int col) const {
  // True means that the row joins the one above it. The range check also ends both loops in
  // MergedSpan at the table's edges.
  if (merge_ == kMergeNever || !MergeCol(col) || row <= 0 || row >= rows_) return false;
  if ((row < fixedRows_) != (row - 1 < fixedRows_)) return false;
  return TextMatrix(row, col) == TextMatrix(row - 1, col);
}

std::pair<int, int> FlexGrid::MergedSpan(int row, int col) const {
  // With A, B, B, C in body rows 1 to 4, row 2 and row 3 both give {2, 3}. Empty texts count as
  // equal too.
  int first = row;
  while (Merges(first, col)) --first;
  int last = row;
  while (Merges(last + 1, col)) ++last;
  return {first, last};
}

int FlexGrid::ColLeft(int col) const {
  int left = 0;
  // Each width is rounded down by itself, as in CellRect, so neighbouring edges meet: two columns
  // of 100 twips take 6 + 6 = 12 pixels, not 13.
  for (int c = 0; c < col; ++c) left += ColWidth(c) / kTwipsPerPixel;
  return left;
}

RECT FlexGrid::CellRect(int row, int col) const {
  const auto [first, last] = MergedSpan(row, col);
  const int left = ColLeft(col);
  return RECT{left, first * rowHeight_, left + ColWidth(col) / kTwipsPerPixel, (last + 1) * rowHeight_};
}

void FlexGrid::Refresh() {
  if (view_) view_->Invalidate(nullptr);
}

void FlexGrid::PaintCell(HDC hdc, int row, int col) const {
  RECT cell = CellRect(row, col);
  const bool fixed = row < fixedRows_ || col < fixedCols_;
  FillSolid(hdc, cell, fixed ? kFixedColor : kCellColor);
  HPEN pen = CreatePen(PS_SOLID, 1, fixed ? RGB(128, 128, 128) : kGridColor);
  HGDIOBJ old = SelectObject(hdc, pen);
  // Only the right and bottom edges are drawn; the neighbours supply the others. LineTo leaves out
  // its end point, so the last line aims one pixel past the left edge.
  MoveToEx(hdc, cell.right - 1, cell.top, nullptr);
  LineTo(hdc, cell.right - 1, cell.bottom - 1);
  LineTo(hdc, cell.left - 1, cell.bottom - 1);
  // The pen must leave the DC before it can be deleted.
  SelectObject(hdc, old);
  DeleteObject(pen);
  const std::u16string text = TextMatrix(row, col);
  RECT inside{cell.left + 2, cell.top, cell.right - 3, cell.bottom - 1};
  SetTextColor(hdc, kTextColor);
  SetBkMode(hdc, TRANSPARENT);
  DrawText(hdc, text.c_str(), int(text.size()), &inside, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS);
}

void FlexGrid::Paint(HDC hdc, const RECT& clip) const {
  FillSolid(hdc, clip, RGB(128, 128, 128));
  ScopedObject font(hdc, MakeLabelFont(8));
  // A merged run is painted once, from its first row, because CellRect already covers the whole
  // span.
  for (int col = 0; col < cols_; ++col)
    for (int row = 0; row < rows_; ++row)
      if (MergedSpan(row, col).first == row) PaintCell(hdc, row, col);
}

namespace {

class FlexGridControl final : public ChartControl {
 public:
  explicit FlexGridControl(HWND hwnd) : ChartControl(hwnd) { grid_.SetView(this); }

  FlexGrid& Chart() { return grid_; }

  void Paint(HDC hdc, const RECT& clip) override { grid_.Paint(hdc, clip); }
  void Resize(int, int) override {}
  void MouseDown(int, int, POINT) override {}
  void MouseMove(int, int, POINT) override {}
  void MouseUp(int, int, POINT) override {}
  HCURSOR CursorAt(POINT) const override { return nullptr; }
  bool WantsKeys() const override { return false; }

 private:
  FlexGrid grid_;
};

}  // namespace

FlexGrid* FlexGridOf(HWND hwnd) { return ChartModelOf<FlexGridControl>(hwnd, kFlexGridClass); }

void RegisterFlexGridClass() { RegisterChartClass(kFlexGridClass, ChartClassProc<FlexGridControl>); }

}  // namespace charts
