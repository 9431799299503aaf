// A table as the PDF builder draws it: columns with their captions, x and
// widths (percentages of the table's width), and rows of cells, a cell
// marked as continuation when the group of the row above spans it.
#pragma once

#include <vector>

#include "mfc/CString.h"

namespace QZRReports {

struct TPdfCell {
  CString text;
  float x = 0;
  float width = 0;
  int continuation = 0;
};

class TPdfTable {
 public:
  TPdfTable(float x, float width) : m_nextX(x), m_tableWidth(width), m_x(x) {}

  void AddColumn(float widthPercent, const CString& caption) {
    const float width = widthPercent / 100.0f * m_tableWidth;
    m_heading.push_back({caption, m_nextX, width, 0});
    m_nextX += width;
    m_sumOfWidths += width;
    ++m_columns;
  }
  void AddRow() {
    ++m_currentRow;
    ++m_rowCount;
    std::vector<TPdfCell> row;
    for (const TPdfCell& column : m_heading) row.push_back({CString(), column.x, column.width, 0});
    m_rows.push_back(std::move(row));
  }
  void SetCell(int column, const CString& text, int continuation) {
    if (m_currentRow < 0 || column < 0 || column >= m_columns) return;
    m_rows[m_currentRow][column].text = text;
    m_rows[m_currentRow][column].continuation = continuation;
  }
  CString GetCellText(int row, int column) const {
    if (row < 0 || row >= m_rowCount || column < 0 || column >= m_columns) return CString();
    return m_rows[row][column].text;
  }

  int ColumnCount() const { return m_columns; }
  int RowCount() const { return m_rowCount; }
  float X() const { return m_x; }
  float SumOfWidths() const { return m_sumOfWidths; }
  const std::vector<TPdfCell>& Heading() const { return m_heading; }
  const std::vector<std::vector<TPdfCell>>& Rows() const { return m_rows; }

 private:
  float m_nextX;
  float m_tableWidth;
  float m_sumOfWidths = 0;
  int m_columns = 0;
  int m_rowCount = 0;
  int m_currentRow = -1;
  float m_x;
  std::vector<TPdfCell> m_heading;
  std::vector<std::vector<TPdfCell>> m_rows;
};

}  // namespace QZRReports
