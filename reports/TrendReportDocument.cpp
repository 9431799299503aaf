/*
 * Builds a trend report as an XML tree and, when made for Word, writes its text and tables through
 * the session reports' automation state as well. The constructor creates the root and header;
 * later calls append to them, so elements stand in the order the sections are added. OpenWord has
 * to come before the calls that write to Word, since they work on the document held by
 * ReportGenerator(). Tables pass through AddFilledTable or WritePointsToWord, which fill the Word
 * table first and then adjust its columns. Legend and graph go into the tree as paths, while Word
 * receives its pictures through PasteWordPicture.
 */
#include "reports/TrendReportDocument.h"

#include <algorithm>

#include "com/VariantT.h"
#include "datafiles/Formatting.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/Gdi.h"
#include "mfc/COleDateTime.h"
#include "reports/CWordBookmark.h"
#include "reports/CWordColumn.h"
#include "reports/CWordColumns.h"
#include "reports/CWordInlineShape.h"
#include "reports/CWordInlineShapes.h"
#include "reports/CWordRange.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "reports/TCellStruct.h"
#include "reports/ReportFiles.h"
#include "reports/WordReportTable.h"

namespace QZRReports {
namespace {

constexpr int kTextTrendNotes = 377;
constexpr int kTextTrendDescription = 480;
constexpr int kTextMinimum = 1410;
constexpr int kTextMaximum = 1411;
constexpr int kTextMean = 1021;
constexpr int kTextDeviation = 1022;
constexpr int kTextVariability = 1023;
constexpr int kTextVirtualChannel = 203;
constexpr int kTextChannelDescription = 2026;
constexpr int kTextPointNumber = 409;
constexpr int kTextValue = 336;
constexpr int kGraphWidth = 660;
constexpr int kGraphHeight = 250;
constexpr float kStatisticsDescriptionWidth = 250;

std::vector<CString> Captions(const std::vector<TrendColumn>& columns) {
  std::vector<CString> captions;
  for (const TrendColumn& column : columns) captions.push_back(column.caption);
  return captions;
}

// Callers read this before setting widths of their own, and multiply it up to the whole table's
// width, which relies on the columns still being equally wide.
float FirstColumnWidth(CWordTable& table) { return CWordColumn(CWordColumns(table.GetColumns()).GetFirst()).GetWidth(); }

// The width in points of the longest word of a heading in the templates'
// table text (10-point Liberation Sans at most), with the cell's margins
// (5.4 points a side) and a point to spare: a column narrower than that
// splits the word.
float WidestWordWidth(const CString& heading) {
  // A point is 1/72 inch, so 4 pixels a point make 288 to the inch. A widest word of 180 pixels
  // gives 180 / 4 = 45 points, and 56.8 with the margins of 11.8.
  constexpr int kPixelsPerPoint = 4;  // measured at 288 pixels to the inch
  constexpr float kMargins = 2 * 5.4f + 1.0f;
  const HDC dc = CreateCompatibleDC(nullptr);
  // A negative height asks GDI for the character height rather than the cell height, here 40
  // pixels for 10 points.
  const HFONT font = CreateFont(-10 * kPixelsPerPoint, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                                _T("Liberation Sans"));
  const HGDIOBJ old = SelectObject(dc, font);
  int widest = 0;
  for (int start = 0; start < heading.GetLength();) {
    // Each pass takes the text up to the next space, or to the end of the heading. Two spaces in a
    // row give an empty word, which is not measured, and start still moves on by one, so the loop
    // ends.
    int end = heading.Find(_T(' '), start);
    if (end < 0) end = heading.GetLength();
    SIZE size{};
    if (end > start && GetTextExtentPoint32(dc, heading.GetString() + start, end - start, &size))
      widest = std::max(widest, static_cast<int>(size.cx));
    start = end + 1;
  }
  // The font must be out of the device context before it is deleted, so the former one is selected
  // back first.
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  return static_cast<float>(widest) / kPixelsPerPoint + kMargins;
}

}  // namespace

// The type is written twice, under the root and in the header. m_header is kept as a member
// because AddHeaderText and AddTitle go on appending to it after other sections have been added to
// the root.
TrendReportDocument::TrendReportDocument(int type, const CTime& begun, bool word) : m_type(type), m_word(word) {
  m_document.LoadXml(_T("<QZR_REPORT></QZR_REPORT>"));
  const CString number = FormatInteger(type);
  Append(m_document.GetRoot(), _T("TYPE"), number);
  m_header = m_document.AppendToRoot(m_document.CreateElement(_T("HEADER")));
  Append(m_header, _T("TYPE"), number);
  Append(m_header, _T("PAPER_SIZE"), _T("Letter"));
  Append(m_header, _T("PAPER_ORIENTATION"), _T("Portrait"));
  Append(m_header, _T("DATE"), FormatReportDate(begun));
}

CXmlNode TrendReportDocument::Append(CXmlNode parent, const CString& tag, const CString& text) {
  return m_document.AppendTextChild(parent, tag, text);
}

CXmlNode TrendReportDocument::AddHeaderText(const CString& tag, const CString& text) {
  return Append(m_header, tag, text);
}

CXmlNode TrendReportDocument::AddTable(const CString& tag, const std::vector<TrendColumn>& columns) {
  CXmlNode table = m_document.AppendToRoot(m_document.CreateElement(tag));
  CXmlNode heading = table.AppendChild(m_document.CreateElement(_T("TABLE_HEADING")));
  // Column tags count from 1, so columns[0] becomes COLUMN1; AddRow numbers its cells the same
  // way, which is what ties a cell to its heading.
  for (size_t c = 0; c < columns.size(); ++c)
    Append(heading, _T("COLUMN") + FormatInteger(static_cast<int>(c + 1)), columns[c].caption)
        .SetAttribute(_T("width"), FormatInteger(columns[c].width));
  return table;
}

void TrendReportDocument::AddRow(CXmlNode table, const std::vector<CString>& cells) {
  CXmlNode data = table.AppendChild(m_document.CreateElement(_T("DATA")));
  for (size_t c = 0; c < cells.size(); ++c) Append(data, _T("COLUMN") + FormatInteger(static_cast<int>(c + 1)), cells[c]);
}

CWordTable TrendReportDocument::AddFilledTable(const CString& tag, const std::vector<TrendColumn>& columns,
                                               const std::vector<std::vector<CString>>& rows,
                                               LPCTSTR captionBookmark, LPCTSTR tableBookmark) {
  CXmlNode table = AddTable(tag, columns);
  for (const std::vector<CString>& row : rows) AddRow(table, row);
  // Without Word the answer is an empty CWordTable, so a caller must check m_word before it
  // touches the table's columns.
  if (!m_word) return CWordTable();
  SessionReportState& word = ReportGenerator();
  return WriteWordReportTable(word.wordApplication, word.wordDocument, captionBookmark, tableBookmark,
                              Captions(columns), rows);
}

void TrendReportDocument::OpenWord(const CString& path) {
  if (m_word) OpenWordReportCopy(path);
}

void TrendReportDocument::InsertWord(LPCTSTR bookmark, const CString& text) {
  if (m_word) InsertAtWordBookmark(bookmark, text);
}

void TrendReportDocument::PasteWordPicture(LPCTSTR bookmark, bool graphSize) {
  if (!m_word) return;
  // The bookmarks collection is indexed by a variant, which here carries the bookmark's name
  // instead of a position.
  _variant_t index(bookmark);
  CWordBookmark mark(ReportGenerator().wordBookmarks.Item(&index));
  CWordRange range(mark.GetRange());
  range.Paste();
  if (!graphSize) return;
  CWordInlineShapes shapes(range.GetInlineShapes());
  // The size can be set only on an inline shape. If the range holds none after the paste, the
  // picture stays as it was pasted; otherwise the first is taken, as Word counts its collections
  // from 1.
  if (shapes.GetCount() == 0) return;
  CWordInlineShape shape(shapes.Item(1));
  shape.SetHeight(static_cast<float>(kGraphHeight));
  shape.SetWidth(static_cast<float>(kGraphWidth));
}

void TrendReportDocument::AddNotes(const CString& notes) {
  InsertWord(_T("NoteCaption"), LoadLangString(kTextTrendNotes) + _T(":"));
  InsertWord(_T("Notes"), notes);
  CXmlNode element = m_document.AppendToRoot(m_document.CreateElement(_T("NOTES")));
  Append(element, _T("CAPTION"), LoadLangString(kTextTrendNotes) + _T(":"));
  Append(element, _T("VALUE"), notes);
}

void TrendReportDocument::AddLegend(const CString& path) { Append(m_document.GetRoot(), _T("LEGEND"), path); }

void TrendReportDocument::AddGraph(const CString& path) {
  Append(m_document.GetRoot(), _T("GRAPH4"), path)
      .SetAttribute(_T("WIDTH"), FormatInteger(kGraphWidth))
      .SetAttribute(_T("HEIGHT"), FormatInteger(kGraphHeight));
}

// The two widths given are the percentages for the XML heading; Word's columns are worked out
// separately in points from the table it made. The column order must match TrendRow::statistics:
// minimum, maximum, mean, deviation, variability.
void TrendReportDocument::AddStatistics(const std::vector<TrendRow>& rows, int descriptionWidth, int statisticWidth) {
  std::vector<TrendColumn> columns = {{LoadLangString(kTextTrendDescription), descriptionWidth}};
  for (const int text : {kTextMinimum, kTextMaximum, kTextMean, kTextDeviation, kTextVariability})
    columns.push_back({LoadLangString(text), statisticWidth});
  std::vector<std::vector<CString>> cells;
  for (const TrendRow& row : rows) {
    cells.push_back({row.description});
    for (const CString& statistic : row.statistics) cells.back().push_back(StatisticText(statistic));
  }
  CWordTable table = AddFilledTable(_T("STATISTICS"), columns, cells, _T("StatTableCaption"), _T("StatTable"));
  if (!m_word) return;
  // The five statistics share what the description leaves of the width
  // the word processor gave the six columns; but each is as wide as the
  // longest word of any of their headings ("Variabilidad"), so that no
  // heading splits inside a word, and the description gives up the rest.
  const float total = 6 * FirstColumnWidth(table);
  // With six columns of 78 points the total is 468, and the share (468 - 250) / 5 = 43.6. If a
  // heading's longest word needs 56.8, the share rises to that and the description drops from 250
  // to 468 - 284 = 184.
  float share = (total - kStatisticsDescriptionWidth) / 5;
  // Starts at 1 because column 0 is the description, whose own heading has no say in the share.
  for (size_t c = 1; c < columns.size(); ++c) share = std::max(share, WidestWordWidth(columns[c].caption));
  const float description = total - 5 * share;
  SetWordColumnWidths(table, {description, share, share, share, share, share});
}

void TrendReportDocument::AddPoints(const std::vector<TrendRow>& rows) {
  const std::vector<TrendColumn> columns = {{LoadLangString(kTextVirtualChannel), 10},
                                            {LoadLangString(kTextChannelDescription), 60},
                                            {LoadLangString(kTextPointNumber), 15},
                                            {_T("  ") + LoadLangString(kTextValue), 15}};
  // The factors add up to 4, the number of columns, so the table keeps its total width while the
  // description takes space from the other three.
  if (m_word) WritePointsToWord(Captions(columns), rows, true, {0.5, 2.5, 0.5, 0.5});
  CXmlNode table = AddTable(_T("POINTS"), columns);
  for (const TrendRow& row : rows) {
    CXmlNode data = table.AppendChild(m_document.CreateElement(_T("DATA")));
    Append(data, _T("COLUMN1"), ChannelText(row.itemData));
    // The description is the value of a cell spanning the trend's points.
    CXmlNode trend = data.AppendChild(m_document.CreateElement(_T("COLUMN2")));
    // The description is an attribute because the element's content is taken by the nested DATA
    // elements, one for each point. A trend without points still gets its DATA here, though it has
    // no row in Word.
    trend.SetAttribute(_T("VALUE"), row.description);
    for (size_t point = 0; point < row.values.size(); ++point) {
      CXmlNode pointRow = trend.AppendChild(m_document.CreateElement(_T("DATA")));
      Append(pointRow, _T("COLUMN3"), PointNumberText(static_cast<int>(point)));
      Append(pointRow, _T("COLUMN4"), PointValueText(row.values[point]));
    }
  }
}

// Differs from AddPoints in leaving out the channel, so the description moves to COLUMN1 and the
// point's number and value to COLUMN2 and COLUMN3.
void TrendReportDocument::AddSessionPoints(const std::vector<TrendRow>& rows) {
  const std::vector<TrendColumn> columns = {{LoadLangString(kTextTrendDescription), 76},
                                            {LoadLangString(kTextPointNumber), 12},
                                            {LoadLangString(kTextValue), 12}};
  if (m_word) {
    std::vector<CString> heading = Captions(columns);
    // The two leading spaces go into Word's heading alone; the XML heading below is made from the
    // unchanged columns.
    heading[2] = _T("  ") + heading[2];
    // Three columns here, so the factors add up to 3 and the total width is again kept.
    WritePointsToWord(heading, rows, false, {2, 0.5, 0.5});
  }
  CXmlNode table = AddTable(_T("POINTS"), columns);
  for (const TrendRow& row : rows) {
    CXmlNode data = table.AppendChild(m_document.CreateElement(_T("DATA")));
    CXmlNode trend = data.AppendChild(m_document.CreateElement(_T("COLUMN1")));
    trend.SetAttribute(_T("VALUE"), row.description);
    for (size_t point = 0; point < row.values.size(); ++point) {
      CXmlNode pointRow = trend.AppendChild(m_document.CreateElement(_T("DATA")));
      Append(pointRow, _T("COLUMN2"), PointNumberText(static_cast<int>(point)));
      Append(pointRow, _T("COLUMN3"), PointValueText(row.values[point]));
    }
  }
}

// One table row per point: the trend's first row holds its channel (four
// columns only) and description, its later rows leave them empty, and the
// trend's cells of those columns are merged down its points.
void TrendReportDocument::WritePointsToWord(const std::vector<CString>& heading, const std::vector<TrendRow>& rows,
                                            bool withChannel, const std::vector<double>& widthFactors) {
  // The merges are gathered outside this object and applied at the end, so those of an earlier
  // table have to be cleared first.
  ClearReportCellMerges();
  std::vector<std::vector<CString>> lines;
  for (const TrendRow& row : rows) {
    // Table rows count from 1 and row 1 is the heading. A first trend of three points takes rows 2
    // to 4, and a second of two points rows 5 to 6.
    const int firstRow = static_cast<int>(lines.size()) + 2;  // below the heading row
    for (size_t point = 0; point < row.values.size(); ++point) {
      std::vector<CString> line;
      if (withChannel) line.push_back(point == 0 ? ChannelText(row.itemData) : CString());
      line.push_back(point == 0 ? row.description : CString());
      line.push_back(PointNumberText(static_cast<int>(point)));
      line.push_back(PointValueText(row.values[point]));
      lines.push_back(std::move(line));
    }
    const int lastRow = static_cast<int>(lines.size()) + 1;
    // A trend without points added no line, which leaves lastRow one below firstRow and nothing to
    // merge.
    if (lastRow < firstRow) continue;
    // With the channel shown, column 2 is the description and column 1 the channel; without it,
    // column 1 is the description.
    if (withChannel) AddReportCellMerge(2, firstRow, lastRow);
    AddReportCellMerge(1, firstRow, lastRow);
  }
  SessionReportState& word = ReportGenerator();
  CWordTable table = WriteWordReportTable(word.wordApplication, word.wordDocument, _T("PointsTableCaption"),
                                          _T("PointsTable"), heading, lines);
  const double first = FirstColumnWidth(table);
  std::vector<float> widths;
  for (const double factor : widthFactors) widths.push_back(static_cast<float>(factor * first));
  // The widths are set while the columns are still undivided, and the merges come last.
  SetWordColumnWidths(table, widths);
  ApplyReportCellMerges(table);
}

CString TrendReportDocument::AddTitle(const CString& title) {
  const CString now = COleDateTime::GetCurrentTime().Format();
  InsertWord(_T("TrendType"), title);
  InsertWord(_T("Date"), now);
  Append(m_header, _T("REPORT_TYPE"), title);
  return now;
}

// The listed text is read back as a number and formatted afresh: 12.5 becomes 12.50 with three
// leading spaces to fill the eight characters.
CString TrendReportDocument::StatisticText(const CString& listed) {
  CString text;
  text.Format(_T("%8.2f"), StringToDouble(listed));
  return text;
}

CString TrendReportDocument::PointValueText(const std::optional<double>& value) {
  // A point without a value is left empty rather than shown as a number.
  if (!value) return CString();
  CString text;
  text.Format(_T("%9.3f"), *value);
  return text;
}

// Points are held from 0 and shown from 1, so point 0 is written as 1, padded to five characters.
CString TrendReportDocument::PointNumberText(int point) {
  CString text;
  text.Format(_T("%5d"), point + 1);
  return text;
}

CString TrendReportDocument::ChannelText(DWORD itemData) {
  // The low half is the trend's channel number, signed, 100 above the
  // virtual channel it names.
  CString text;
  // LOWORD is unsigned, so the cast to int16_t brings back the sign before widening. A low half of
  // 103 gives V 3.
  text.Format(_T("V %d"), static_cast<int>(static_cast<int16_t>(LOWORD(itemData))) - 100);
  return text;
}

}  // namespace QZRReports
