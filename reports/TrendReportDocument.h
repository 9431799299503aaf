// The report document of a trend report, as the trend report window fills
// it for the report factory (kinds 4, 6 and 7): the frame the three kinds
// share - the header's fixed elements, the notes, the legend and graph
// pictures, the statistics table, the four-column points table and the
// title - and the table pattern their own sections are written in. The
// window holds one for each report it generates. A document made for Word
// output writes each part, as it is added, into the report's Word document
// too (the session reports' word processor, ReportGenerator()), at the
// trend report template's bookmarks; an automation failure is thrown.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "mfc/CString.h"
#include "mfc/CTime.h"
#include "reports/CWordTable.h"
#include "reports/CXmlDocument.h"

namespace QZRReports {

// One row of the window's statistics list: the trend's description, its
// five statistics as the list shows them (minimum, maximum, mean, standard
// deviation, variability), the row's item data (the trend's channel number
// in the low half) and the trend's value at each point, empty where the
// point has none.
struct TrendRow {
  CString description;
  CString statistics[5];
  DWORD itemData = 0;
  std::vector<std::optional<double>> values;
};

struct TrendColumn {
  CString caption;
  int width;  // percent of the table's width
};

class TrendReportDocument {
 public:
  // A new document of the report type (4, 6 or 7) begun at that time: the
  // root's TYPE and the HEADER with its TYPE, paper, orientation and DATE.
  TrendReportDocument(int type, const CTime& begun, bool word = false);
  TrendReportDocument(const TrendReportDocument&) = delete;
  TrendReportDocument& operator=(const TrendReportDocument&) = delete;

  CXmlDocument& Document() { return m_document; }
  int Type() const { return m_type; }
  bool Word() const { return m_word; }

  // Word: opens the template copy at the path as the report's document;
  // then text after a bookmark. Nothing for HTML and PDF.
  void OpenWord(const CString& path);
  void InsertWord(LPCTSTR bookmark, const CString& text);
  // Word: the clipboard's picture pasted into the bookmark's range; the
  // graph's is drawn 660 x 250 points.
  void PasteWordPicture(LPCTSTR bookmark, bool graphSize);

  // An element of the header (CLINIC, DESCRIPTION, CLIENT, ...) holding the
  // text; answers it, for the elements that nest (SESSION).
  CXmlNode AddHeaderText(const CString& tag, const CString& text);
  // A table element appended to the root with its TABLE_HEADING.
  CXmlNode AddTable(const CString& tag, const std::vector<TrendColumn>& columns);
  // One DATA of the cells, COLUMN1 onward, appended to the table.
  void AddRow(CXmlNode table, const std::vector<CString>& cells);
  // A whole table of the rows; in Word also its heading at the caption
  // bookmark and its rows at the table bookmark, one table row per row.
  // Answers the Word table (none for HTML and PDF), for its widths.
  CWordTable AddFilledTable(const CString& tag, const std::vector<TrendColumn>& columns,
                            const std::vector<std::vector<CString>>& rows, LPCTSTR captionBookmark, LPCTSTR tableBookmark);
  // NOTES: the caption "Notes:" (text 377) and the notes as given (Word:
  // at "NoteCaption" and "Notes").
  void AddNotes(const CString& notes);
  // LEGEND with the picture's path; GRAPH4 with it and the size the
  // report draws it at (660 x 250).
  void AddLegend(const CString& path);
  void AddGraph(const CString& path);
  // STATISTICS: a row per trend, the statistics read as numbers and
  // written in eight characters with two decimals; widths: the
  // description's, then each statistic's. Word: at "StatTableCaption" and
  // "StatTable", the description 250 points wide and the statistics
  // sharing the rest.
  void AddStatistics(const std::vector<TrendRow>& rows, int descriptionWidth, int statisticWidth);
  // The four-column POINTS: per trend its channel ("V n") and its
  // description spanning its points, then per point its number and value.
  // Word: at "PointsTableCaption" and "PointsTable", a row per point, the
  // channel and description cells merged down each trend's points.
  void AddPoints(const std::vector<TrendRow>& rows);
  // The three-column POINTS of a report across script sessions: per trend
  // its description spanning its points, then per point (session) its
  // number and value.
  void AddSessionPoints(const std::vector<TrendRow>& rows);
  // REPORT_TYPE, appended to the header once every section is written;
  // Word: the title at "TrendType" and the date and time at "Date", which
  // it returns, so that the header can carry the very text Word shows.
  CString AddTitle(const CString& title);

  // The texts of the table cells.
  static CString StatisticText(const CString& listed);
  static CString PointValueText(const std::optional<double>& value);
  static CString PointNumberText(int point);
  static CString ChannelText(DWORD itemData);

 private:
  CXmlNode Append(CXmlNode parent, const CString& tag, const CString& text);
  // Word: the points table under the heading, with or without the channel
  // column; the columns' widths are factors of the first one's width as
  // the word processor made it.
  void WritePointsToWord(const std::vector<CString>& heading, const std::vector<TrendRow>& rows, bool withChannel,
                         const std::vector<double>& widthFactors);

  CXmlDocument m_document;
  CXmlNode m_header;
  int m_type;
  bool m_word;
};

}  // namespace QZRReports
