// A table of a report document as the HTML page shows it: a heading row
// with relative widths and body rows, where a cell of a nested group spans
// the rows of its group.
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

// One table: the heading of the section's TABLE_HEADING (widths from its
// width attributes) and a row for each DATA, nested groups spanning theirs.
ReportTable ReadReportTable(const xml::XmlElement& section);

}  // namespace QZRReports
