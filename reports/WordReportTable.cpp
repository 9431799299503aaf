/*
 * Builds Word tables from strings: cells go in as tab-separated text, one line per row, and Word
 * converts the range that holds the text. The heading is converted first as a one-row table, then
 * the rows in a second conversion at another range. Both conversions take their column count from
 * the heading, so each row should have as many cells as it. The two writers differ in where the
 * ranges come from: named bookmarks, or the document's last paragraph at that moment.
 */
#include "reports/WordReportTable.h"

#include "com/VariantT.h"
#include "db/ProgramObjects.h"
#include "reports/CWordApplication.h"
#include "reports/CWordBookmark.h"
#include "reports/CWordBookmarks.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/CWordDocument.h"
#include "reports/CWordParagraph.h"
#include "reports/CWordParagraphs.h"
#include "reports/CWordRange.h"
#include "reports/CWordSelection.h"

namespace {

constexpr LONG kGridFormat = 16;

CWordRange BookmarkRange(CWordDocument& document, LPCTSTR name) {
  CWordBookmarks bookmarks(document.GetBookmarks());
  _variant_t index(name);
  CWordBookmark bookmark(bookmarks.Item(&index));
  return CWordRange(bookmark.GetRange());
}

CString TableLine(const std::vector<CString>& cells) {
  CString line;
  // The tab goes before each cell but the first: A, B, C give "A\tB\tC", without a trailing tab
  // that would count as a fourth cell.
  for (size_t index = 0; index < cells.size(); ++index) line += (index > 0 ? _T("\t") : _T("")) + cells[index];
  return line;
}

// ConvertToTable with tab-separated cells, the rows and columns given and
// format 16; the rest omitted.
LPDISPATCH Convert(CWordRange& range, LONG rows, LONG columns) {
  VARIANT* o = &Program().m_varOptional;
  _variant_t separator(_T("\t"));
  _variant_t rowCount(rows);
  _variant_t columnCount(columns);
  _variant_t format(kGridFormat);
  return range.ConvertToTable(&separator, &rowCount, &columnCount, o, &format, o, o, o, o, o, o, o, o, o);
}

}  // namespace

CWordTable WriteWordReportTable(CWordApplication& application, CWordDocument& document, LPCTSTR captionBookmark,
                                LPCTSTR tableBookmark, const std::vector<CString>& heading,
                                const std::vector<std::vector<CString>>& rows, LONG askedRows) {
  const LONG columns = static_cast<LONG>(heading.size());
  CWordRange caption = BookmarkRange(document, captionBookmark);
  caption.InsertAfter(TableLine(heading));
  CWordTable table(Convert(caption, 1, columns));
  // Read after the insertion and the conversion; an end of 57 selects 57 to 58, the one character
  // behind the heading.
  const LONG end = caption.GetEnd();
  CWordSelection selection(application.GetSelection());
  selection.SetStart(end);
  selection.SetEnd(end + 1);
  selection.Cut();
  if (rows.empty() && askedRows <= 0) return table;
  CString text;
  for (const auto& row : rows) text += TableLine(row) + _T("\n");
  CWordRange data = BookmarkRange(document, tableBookmark);
  data.InsertBefore(text);
  // With 5 rows and askedRows 8, Word is asked for 8 rows; with askedRows 0, for 5.
  return CWordTable(Convert(data, askedRows > 0 ? askedRows : static_cast<LONG>(rows.size()), columns));
}

namespace {

CWordRange LastParagraphRange(CWordDocument& document) {
  CWordParagraphs paragraphs(document.GetParagraphs());
  CWordParagraph last(paragraphs.GetLast());
  _variant_t style(_T("GraphCaption"));
  last.SetStyle(&style);
  return CWordRange(last.GetRange());
}

}  // namespace

CWordTable WriteWordReportTableAtEnd(CWordDocument& document, const std::vector<CString>& heading,
                                     const std::vector<std::vector<CString>>& rows) {
  const LONG columns = static_cast<LONG>(heading.size());
  CWordRange caption = LastParagraphRange(document);
  caption.SetBold(TRUE);
  caption.InsertAfter(TableLine(heading));
  CWordTable table(Convert(caption, 1, columns));
  if (rows.empty()) return table;
  CString text;
  for (const auto& row : rows) text += TableLine(row) + _T("\n");
  // Fetched again, since the heading's conversion has taken up the earlier paragraph and another
  // one is last now.
  CWordRange data = LastParagraphRange(document);
  data.InsertBefore(text);
  return CWordTable(Convert(data, static_cast<LONG>(rows.size()), columns));
}

void SetWordColumnWidths(CWordTable& table, const std::vector<float>& widths) {
  CWordColumns columns(table.GetColumns());
  CWordColumn column(columns.GetFirst());
  // Stops at the shorter of the two: surplus widths are ignored, and columns past the last width
  // keep theirs.
  for (size_t index = 0; index < widths.size() && column.m_lpDispatch != nullptr; ++index) {
    column.SetWidth(widths[index]);
    column.AttachDispatch(column.GetNext());
  }
}
