// What a report document shows, read out of its XML tree once for both
// renderers: the title and header lines, then its sections in document
// order, each a table (a heading row with relative widths and body rows,
// where a cell of a nested group spans the rows of its group) or the
// pictures of a graphs section.
#pragma once

#include <string>
#include <vector>

namespace xml {
class XmlDocument;
class XmlElement;
}

namespace QZRReports {

struct ReportCell {
  std::u16string text;
  int rowSpan = 1;
  // Covered by a cell above that spans this row: drawn as part of it.
  bool covered = false;
};

struct ReportTable {
  std::vector<std::u16string> headings;
  std::vector<double> widths;  // shares of the table's width, summing to 1
  std::vector<std::vector<ReportCell>> rows;
};

struct ReportPicture {
  std::vector<std::u16string> captions;
  std::u16string path;
};

struct ReportSection {
  std::vector<ReportTable> tables;
  std::vector<ReportPicture> pictures;
};

struct ReportContent {
  std::u16string title;                 // HEADER/REPORT_TYPE
  std::vector<std::u16string> headings;  // the other header texts, in order
  std::vector<ReportSection> sections;
};

ReportContent ReadReportContent(const xml::XmlDocument& document);

// One table: the heading of the section's TABLE_HEADING (widths from its
// width attributes) and a row for each DATA, nested groups spanning theirs.
ReportTable ReadReportTable(const xml::XmlElement& section);

}  // namespace QZRReports
