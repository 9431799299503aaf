// The rows of the line template editor's table view: the texts the user sees
// and edits, each with a key of its time in thousandths that orders the
// table. The editor mirrors them into its list control; the curve is
// rebuilt from the texts, so what the table shows is what gets saved.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "instruments/TemplateCurve.h"
#include "mfc/CString.h"

struct TemplateRow {
  CString time;
  CString value;
  int64_t key = 0;
};

class TemplateTable {
 public:
  // The rows' choices a Repeat or a Shift needs: none, a run, or rows apart.
  static constexpr int kSelectToRepeatText = 626;
  static constexpr int kConsecutiveOnlyText = 627;

  const std::vector<TemplateRow>& Rows() const { return rows_; }
  std::vector<std::pair<CString, CString>> Texts() const;

  void Fill(const std::vector<TemplatePoint>& points);
  void Clear() { rows_.clear(); }
  // Appends the point and puts the table back in order of time.
  void Add(double time, double value);
  // Rewrites the row's texts in place: it keeps its place and its key.
  void Edit(size_t row, double time, double value);
  // Removes the rows given in ascending order.
  void Delete(const std::vector<size_t>& rows);

  // The warning that refuses the rows (ascending) for a Repeat or a Shift;
  // 0 when they are one run.
  static int RefusalOf(const std::vector<size_t>& rows);
  // Copies the rows after the table, their times moved so that the first
  // starts at `value` (absolute) or `value` after its own time (relative).
  void Repeat(const std::vector<size_t>& rows, double value, bool relative);
  // Moves the rows' times or values by `value`.
  void Shift(const std::vector<size_t>& rows, double value, bool abscissas);

  // The time in thousandths, toward zero: the order of the table.
  static int64_t KeyOf(double time);
  // "%.3f" with the user's decimal point, as the table shows it.
  static CString Text(double number);
  // The number of a row's text or of one the user typed: the user's decimal
  // point or a point.
  static double NumberOf(const CString& text);

 private:
  void Sort();

  std::vector<TemplateRow> rows_;
};
