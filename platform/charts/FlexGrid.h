// The hierarchical flex grid: a table of text cells shown as a control.
// Rows and columns are counted from 0; the first FixedRows rows and
// FixedCols columns are headings, drawn shaded. Column widths are kept in
// twips (1440 to the inch) as the control's callers give them and drawn at
// 96 dots per inch. With merging on, neighbouring cells of a column that
// allows merging and hold the same text are drawn as one cell.
#pragma once

#include <string>
#include <vector>

#include "gdi/Gdi.h"

namespace charts {

class ChartView;

inline constexpr const char16_t* kFlexGridClass = u"MSHFlexGrid";

// Twips in one pixel at 96 dots per inch.
inline constexpr int kTwipsPerPixel = 15;

class FlexGrid {
 public:
  // The control's merge modes: never, or freely wherever the texts agree.
  enum MergeMode { kMergeNever = 0, kMergeFree = 1 };

  void SetView(ChartView* view) { view_ = view; }

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  void SetRows(int rows);
  void SetCols(int cols);
  void SetFixedRows(int rows);
  void SetFixedCols(int cols);
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }

  // Out-of-range cells read as empty and ignore writes.
  std::u16string TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const std::u16string& text);

  // A column's width in twips; -1 gives it the default width.
  int ColWidth(int col) const;
  void SetColWidth(int col, int twips);
  int RowHeightPixels() const { return rowHeight_; }

  void SetMergeCells(int mode);
  int MergeCells() const { return merge_; }
  void SetMergeCol(int col, bool merge);
  bool MergeCol(int col) const;
  void SetAppearance(int appearance) { appearance_ = appearance; }
  int Appearance() const { return appearance_; }
  void SetBorderStyle(int style) { borderStyle_ = style; }
  int BorderStyle() const { return borderStyle_; }

  // The rows a cell spans once merged, first and last; a cell that merges
  // with nothing spans its own row.
  std::pair<int, int> MergedSpan(int row, int col) const;
  // Where a cell (its merged span) lies in the client area, in pixels.
  RECT CellRect(int row, int col) const;

  void Refresh();
  void Paint(HDC hdc, const RECT& clip) const;

 private:
  bool Merges(int row, int col) const;
  int ColLeft(int col) const;
  void PaintCell(HDC hdc, int row, int col) const;

  ChartView* view_ = nullptr;
  int rows_ = 2;
  int cols_ = 2;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  std::vector<std::u16string> cells_ = std::vector<std::u16string>(4);
  std::vector<int> widths_ = std::vector<int>(2, -1);
  std::vector<bool> mergeCols_ = std::vector<bool>(2, false);
  int merge_ = kMergeNever;
  int appearance_ = 1;
  int borderStyle_ = 1;
  int rowHeight_ = 18;
};

// The grid of a grid window, or null for another window.
FlexGrid* FlexGridOf(HWND hwnd);
void RegisterFlexGridClass();

}  // namespace charts
