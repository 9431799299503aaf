#include "reports/ReportContent.h"

#include <algorithm>
#include <string>

#include "xml/XmlDocument.h"

namespace QZRReports {
namespace {

using xml::XmlElement;

// More columns than any report table has; a larger number names no column.
constexpr int kMostColumns = 100000;

// The number of a COLUMNn element, 0 for any other element.
int ColumnNumber(const XmlElement& element) {
  const std::u16string name = element.Name();
  constexpr std::u16string_view kPrefix = u"COLUMN";
  if (name.size() <= kPrefix.size() || name.compare(0, kPrefix.size(), kPrefix) != 0) return 0;
  int number = 0;
  for (size_t at = kPrefix.size(); at < name.size(); ++at) {
    if (name[at] < u'0' || name[at] > u'9') return 0;
    number = number * 10 + (name[at] - u'0');
    if (number > kMostColumns) return 0;
  }
  return number;
}

// The COLUMNn children in the order of their numbers (a group's members
// start after the group's own column).
std::vector<XmlElement> Columns(const XmlElement& parent) {
  std::vector<XmlElement> columns;
  for (const XmlElement& child : parent.ChildElements())
    if (ColumnNumber(child) > 0) columns.push_back(child);
  std::stable_sort(columns.begin(), columns.end(),
                   [](const XmlElement& a, const XmlElement& b) { return ColumnNumber(a) < ColumnNumber(b); });
  return columns;
}

std::u16string ContentTrimmed(std::u16string text) {
  // Only line ends: the leading blanks of a figure ("    3.25") align it.
  const auto blank = [](char16_t c) { return c == u'\n' || c == u'\r'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t first = 0;
  while (first < text.size() && blank(text[first])) ++first;
  return text.substr(first);
}

// The body rows of one DATA element. A column that holds DATA elements of
// its own is a group: its VALUE spans the rows of its members, which
// follow it on the same rows (as do the cells before it).
std::vector<std::vector<ReportCell>> ExpandRow(const XmlElement& data) {
  std::vector<ReportCell> before;
  for (const XmlElement& column : Columns(data)) {
    const std::vector<XmlElement> members = column.Children(u"DATA");
    if (members.empty()) {
      before.push_back({ContentTrimmed(column.Text())});
      continue;
    }
    std::vector<std::vector<ReportCell>> rows;
    for (const XmlElement& member : members)
      for (std::vector<ReportCell>& row : ExpandRow(member)) rows.push_back(std::move(row));
    if (rows.empty()) rows.emplace_back();
    before.push_back({column.Attribute(u"VALUE").value_or(u"")});
    const int span = static_cast<int>(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      std::vector<ReportCell> cells = before;
      for (ReportCell& cell : cells) {
        cell.rowSpan = r == 0 ? span : 1;
        cell.covered = r > 0;
        if (r > 0) cell.text.clear();
      }
      cells.insert(cells.end(), rows[r].begin(), rows[r].end());
      rows[r] = std::move(cells);
    }
    return rows;
  }
  return {before};
}

}  // namespace

ReportTable ReadReportTable(const XmlElement& section) {
  ReportTable table;
  double total = 0;
  for (const XmlElement& column : Columns(section.FirstDescendant(u"TABLE_HEADING"))) {
    table.headings.push_back(ContentTrimmed(column.Text()));
    const std::u16string width = column.Attribute(u"width").value_or(u"");
    double share = 0;
    for (char16_t c : width) {
      if (c < u'0' || c > u'9') break;
      share = share * 10 + (c - u'0');
    }
    table.widths.push_back(share);
    total += share;
  }
  // Without widths the columns share the table evenly.
  for (double& width : table.widths)
    width = total > 0 ? width / total : 1.0 / static_cast<double>(table.widths.size());
  for (const XmlElement& data : section.Children(u"DATA"))
    for (std::vector<ReportCell>& row : ExpandRow(data)) table.rows.push_back(std::move(row));
  return table;
}

}  // namespace QZRReports
