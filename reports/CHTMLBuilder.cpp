/*
 * Turns a report's XML tree into one HTML page with its style sheet inside. The report kind
 * selects a PageForm, which fixes the banner, the headings and the sections with their order; a
 * kind without a form has no page. PageWriter then walks the tree in that order, choosing a layout
 * for a section by its name or, failing that, by the shape of its content. The page is composed in
 * memory and written to the file in one go. Pictures are only linked by file name, so they have to
 * lie in the page's folder.
 */
#include "reports/CHTMLBuilder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "reports/CXmlDocument.h"
#include "reports/ReportContent.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace QZRReports {
namespace {

using xml::XmlElement;

// Embedded so the page needs no separate style file. PageWriter writes the class names bordered,
// collapse_border, top_border and bottom_border as literals, so renaming one here means renaming
// it there.
constexpr const char* kStyle =
    "body{background:#ffffff;color:#4a4a4a;font-family:'open sans',sans-serif;font-size:12px}"
    "h1,h2,h3,h4,h5{text-align:center}h1{font-size:18px}h2{font-size:16px}h3{font-size:15px}h4{font-size:14px}"
    "h5{font-size:12px}hr{border-color:#1f4a7e}"
    "a{color:#005588;font-weight:bold;text-decoration:none}a:hover,a:active{color:#0000ff}"
    "table.bordered{border-collapse:collapse;font-family:'Trebuchet MS',sans-serif;font-size:12px;"
    "border:2px solid #1f4a7e;border-radius:6px;margin:auto}"
    "table.bordered td,table.bordered th{border:1px solid #ccc;padding:5px;text-align:left;"
    "vertical-align:baseline}"
    "table.bordered th{color:#ffffff;background:#4f81bd;background:linear-gradient(#4f81bd,#4d7fbb)}"
    "table.bordered tr:hover td{background:#ccddff}"
    ".top_border{border:2px solid #1f4a7e;border-bottom:none;padding:5px}"
    ".bottom_border{border:2px solid #1f4a7e;border-top:none;padding:5px}"
    ".collapse_border{table-layout:fixed;word-wrap:break-word;margin:auto}"
    ".center{text-align:center}";

// What the page of a kind shows.
struct PageForm {
  // Must be unique in the list, since FormOf returns the first match.
  int kind;
  const char* bannerWidth;                    // none without a banner
  // Used for the tables from WriteTable; the other layouts carry their own fixed widths.
  const char* tableWidth;
  std::vector<std::u16string> headings;       // HEADER children as h1, h2, ...
  std::vector<std::u16string> labelLines;     // HEADER children split at ":"
  // Whether the SESSION child of HEADER is written as a block of label lines below the headings.
  bool sessionBlock;
  // Children of the root to write, in this order whatever their order in the document. A section
  // not named here is left out of the page.
  std::vector<std::u16string> sections;
};

// Built on the first call and kept until the program ends, so the pointers FormOf hands out stay
// valid. As an example, kind 8 has REPORT_TYPE, DATE and CLINIC as h1 to h3, then the sections
// CHANNELSET and IMPEDANCES.
const std::vector<PageForm>& PageForms() {
  static const std::vector<std::u16string> kSessionHeadings = {u"REPORT_TYPE", u"DATE", u"CLINIC"};
  static const std::vector<std::u16string> kTitleAndDate = {u"REPORT_TYPE", u"DATE"};
  static const std::vector<PageForm> forms = {
      {12, "98%", "98%", kTitleAndDate, {}, false, {u"STATISTICS"}},
      {9, "98%", "98%", kTitleAndDate, {u"FILE", u"DESCRIPTION", u"SESSION_TYPE"}, false,
       {u"RECORDING", u"REVIEWING", u"FAV_SCRIPT", u"EXCEL_OPTIONS", u"REJECTIONS"}},
      {11, "75%", "75%", kTitleAndDate, {u"CLIENT"}, false,
       {u"FILTERS", u"PRESCRIPTIONS", u"MARKERS", u"STATISTICS", u"GRAPHS"}},
      {8, "98%", "98%", kSessionHeadings, {}, false, {u"CHANNELSET", u"IMPEDANCES"}},
      {0, "98%", "98%", kSessionHeadings, {}, true,
       {u"FILTERS", u"MARKERS", u"STATISTICS", u"SENSOR_LOCATION_TABLE", u"MULTISETTINGS", u"SELECTEDAREASTATS",
        u"GRAPHS"}},
      {10, "98%", "98%", kTitleAndDate, {}, false, {u"LABELS"}},
      {5, "98%", "98%", kSessionHeadings, {}, true,
       {u"FILTERS", u"MARKERS", u"STATISTICS", u"SENSOR_LOCATION_TABLE", u"GRAPHS"}},
      {1, "98%", "98%", kSessionHeadings, {}, true, {u"STATISTICS", u"GRAPHS"}},
      {2, "98%", "98%", kSessionHeadings, {}, true, {u"MULTISETTINGS", u"SELECTEDAREASTATS", u"GRAPHS"}},
      {3, nullptr, "98%", kSessionHeadings, {}, true, {u"MULTISETTINGS", u"SELECTEDAREASTATS"}},
      {7, "98%", "98%", kTitleAndDate, {}, false,
       {u"SESSIONS", u"SCRIPTS", u"NOTES", u"LEGEND", u"GRAPH4", u"STATISTICS", u"POINTS"}},
      {6, "98%", "98%", {u"REPORT_TYPE", u"DESCRIPTION", u"DATE", u"CLINIC"}, {}, false,
       {u"SCRIPTS", u"NOTES", u"LEGEND", u"GRAPH4", u"STATISTICS", u"POINTS"}},
      {4, "98%", "98%", kTitleAndDate, {}, false,
       {u"SESSIONS", u"NOTES", u"LEGEND", u"GRAPH4", u"STATISTICS", u"POINTS"}},
      {40, "98%", "98%", {u"REPORT_TYPE", u"DATE", u"CHANNELSET"}, {}, false, {u"PICTURES_TABLE", u"COMPONENTS_TABLE"}},
      // The line template's printout has a page too: without one, asking
      // for it as HTML could only end in the "cannot open" message.
      {41, "98%", "98%", kTitleAndDate, {u"FILE"}, false, {u"GRAPH"}},
  };
  return forms;
}

// Null means the kind has no page; HasPage and Build both decide by this.
const PageForm* FormOf(int kind) {
  for (const PageForm& form : PageForms())
    if (form.kind == kind) return &form;
  return nullptr;
}

bool IsTrendKind(int kind) { return kind == 4 || kind == 6 || kind == 7; }

// Going through the UTF-8 byte by byte is sound because the bytes of a multi-byte character never
// equal an ASCII one. Quotes are replaced too, as the result also goes inside the src attribute of
// pictures.
std::string Escaped(std::u16string_view text) {
  std::string out;
  for (char c : win32::ToUtf8(text)) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Escaped, each line break of the text kept as one of the page.
std::string EscapedLines(std::u16string_view text) {
  std::string out;
  // Escaping comes first; done afterwards, it would turn the inserted break tags into visible
  // text.
  for (char c : Escaped(text)) {
    // Dropping the carriage return makes a CR LF pair one break instead of two.
    if (c == '\r') continue;
    out += c == '\n' ? std::string("<br/>\n") : std::string(1, c);
  }
  return out;
}

// Strips line breaks from both ends but keeps spaces, tabs and breaks inside the text. A text of
// nothing but breaks becomes empty.
std::u16string HtmlTrimmed(std::u16string text) {
  const auto blank = [](char16_t c) { return c == u'\n' || c == u'\r'; };
  while (!text.empty() && blank(text.back())) text.pop_back();
  size_t first = 0;
  while (first < text.size() && blank(text[first])) ++first;
  return text.substr(first);
}

// Reads the first child of that name. A missing child and an empty one both give an empty string,
// so callers that must tell them apart test Children first.
std::u16string ChildText(const XmlElement& parent, std::u16string_view name) {
  const std::vector<XmlElement> found = parent.Children(name);
  return found.empty() ? std::u16string() : HtmlTrimmed(found.front().Text());
}

// A picture is shown by its file name: it lies beside the page.
std::u16string FileName(const std::u16string& path) {
  // Either separator counts, so "C:\out\g1.png" and "out/g1.png" both give "g1.png".
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

// The percentages of a table's columns, by the kind's page and the table.
std::vector<int> ColumnWidths(int kind, std::u16string_view section, size_t columns) {
  // Each path below must return exactly one entry per column, because WriteTable indexes the
  // result by column. The special cases stand before the general ones, which go by column count
  // alone.
  const auto even = [&](int each) { return std::vector<int>(columns, each); };
  if (section == u"LABELS" && columns == 2) return {30, 70};
  // Eight columns of 11 and a last one of 12 make exactly 100.
  if (section == u"IMPEDANCES" && columns == 9) return {11, 11, 11, 11, 11, 11, 11, 11, 12};
  if (section == u"MULTISETTINGS" && columns == 4) return kind == 3 ? std::vector<int>{35, 35, 15, 15}
                                                                    : std::vector<int>{15, 55, 15, 15};
  // The first column gets 30 and the others 9 each: eight columns come to 30 + 7 * 9 = 93, so the
  // sum need not be 100.
  if (kind == 1 && section == u"STATISTICS" && columns > 1) {
    std::vector<int> widths(columns, 9);
    widths[0] = 30;
    return widths;
  }
  if (kind == 12 && columns == 2) return {60, 40};
  // These kinds return here whatever the count, so a two-column table of theirs gets 12 and 12,
  // not 50 and 50.
  if (IsTrendKind(kind)) {
    if (columns == 3) return {10, 30, 60};
    return even(12);
  }
  switch (columns) {
    case 2: return {50, 50};
    case 3: return even(33);
    case 4: return even(25);
    // Integer division rounds down, so six columns get 16 each. The test for zero columns avoids
    // dividing by zero.
    default: return even(columns ? static_cast<int>(100 / columns) : 0);
  }
}

// Keeps references to the form and the stream, so both must outlive it. Output only moves forward:
// each method closes the tables and rows it opens, which lets the sections follow one another in
// any order.
class PageWriter {
 public:
  PageWriter(const PageForm& form, std::ostream& out) : form_(form), out_(out) {}

  void Write(const XmlElement& root) {
    // An empty element stands in when the document has no HEADER, so the page is still written.
    const XmlElement header = root.Children(u"HEADER").empty() ? XmlElement() : root.Children(u"HEADER").front();
    // The page declares its encoding, which a browser would otherwise guess
    // and so garble every accented letter.
    out_ << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<style>" << kStyle
         << "</style>\n</head>\n<body>\n";
    // The banner file is linked by a fixed name and not created here. Kind 3 has no width and so
    // no banner.
    if (form_.bannerWidth)
      out_ << "<div align=\"center\"><img src=\"header.jpg\" width=\"" << form_.bannerWidth << "\"/></div>\n<br/>\n";
    WriteHeader(header);
    // The form's order rules, and a section that occurs several times is written each time.
    for (const std::u16string& name : form_.sections)
      for (const XmlElement& section : root.Children(name)) WriteSection(section);
    out_ << "</body>\n</html>\n";
  }

 private:
  void WriteHeader(const XmlElement& header) {
    // The level rises with the position in the list, even when a text is empty, so DATE after
    // REPORT_TYPE is h2 in each report. The style sheet covers h1 to h5, which limits how long the
    // list can sensibly be.
    int level = 1;
    for (const std::u16string& name : form_.headings) {
      const std::u16string text = ChildText(header, name);
      out_ << "<h" << level << ">" << Escaped(text) << "</h" << level << ">\n";
      ++level;
    }
    // An empty last list aligns all lines to the left; the session block below names the two that
    // go left and puts the rest right.
    if (!form_.labelLines.empty()) WriteLabelBlock(header, form_.labelLines, {});
    if (form_.sessionBlock && !header.Children(u"SESSION").empty())
      WriteLabelBlock(header.Children(u"SESSION").front(),
                      {u"CLIENT", u"DATE", u"DESCRIPTION", u"TIME", u"DURATION", u"TRAININGCODE"},
                      {u"CLIENT", u"DESCRIPTION"});
  }

  // Label/value lines split at the first ":", the label strong; then the
  // notes as a framed caption and value.
  void WriteLabelBlock(const XmlElement& block, const std::vector<std::u16string>& names,
                       const std::vector<std::u16string>& leftAligned) {
    out_ << "<table class=\"collapse_border\" width=\"98%\">\n";
    for (const std::u16string& name : names) {
      // A missing child gives no line at all, whereas ChildText alone would make it look like an
      // empty one.
      if (block.Children(name).empty()) continue;
      const std::u16string text = ChildText(block, name);
      // Splitting at the first colon keeps later ones in the value: "Time: 10:30" gives the label
      // "Time" and the value " 10:30". The colon itself is written back between the two, outside
      // the strong text.
      const size_t colon = text.find(u':');
      const std::u16string label = colon == std::u16string::npos ? u"" : text.substr(0, colon);
      const std::u16string value = colon == std::u16string::npos ? u"" : text.substr(colon + 1);
      const bool left = leftAligned.empty() ||
                        std::find(leftAligned.begin(), leftAligned.end(), name) != leftAligned.end();
      out_ << "<tr><td align=\"" << (left ? "left" : "right") << "\"><strong>" << Escaped(label) << "</strong>:"
           << Escaped(value) << "</td></tr>\n";
    }
    // NOTES holds the caption and decides whether the frame appears; NOTES_VALUE is the text below
    // it, with its line breaks kept.
    if (!block.Children(u"NOTES").empty()) {
      out_ << "<tr><td class=\"top_border\"><strong>" << Escaped(ChildText(block, u"NOTES")) << "</strong></td></tr>\n"
           << "<tr><td class=\"bottom_border\">" << EscapedLines(ChildText(block, u"NOTES_VALUE")) << "</td></tr>\n";
    }
    out_ << "</table>\n<br/>\n";
  }

  // Named sections come first, as some of them would also pass the tests on shape further down.
  // The remaining ones go by content: a TABLE_HEADING makes one table, no child elements makes a
  // line of text, and otherwise each child with a heading becomes a table. Those child tables pass
  // on the section's name, not their own, so that ColumnWidths finds the right case.
  void WriteSection(const XmlElement& section) {
    const std::u16string name = section.Name();
    if (name == u"GRAPHS") WriteGraphs(section);
    else if (name == u"LEGEND" || name == u"GRAPH4" || name == u"GRAPH") WriteSinglePicture(section);
    else if (name == u"NOTES") WriteNotes(section);
    else if (name == u"PRESCRIPTIONS") WritePrescriptions(section);
    else if (name == u"RECORDING" || name == u"REVIEWING") WriteFavouriteLists(section, {u"CHANNELSETS", u"SCREENS", u"STATISTICS"});
    else if (name == u"FAV_SCRIPT") WriteFavouriteScripts(section);
    else if (name == u"EXCEL_OPTIONS") WriteCaptionedRows(section, u"EXPORT_FILENAME", {u"EXPORT_FILENAME", u"AUTOLUNCH", u"AUTOLUNCH_FILENAME"});
    else if (name == u"REJECTIONS") WriteCaptionedRows(section, u"TYPE", {u"TYPE", u"CHANNEL", u"THRESHOLD"});
    else if (name == u"PICTURES_TABLE" || name == u"COMPONENTS_TABLE") {
      // Without DATA rows the whole table is dropped, its heading included.
      if (!section.Children(u"DATA").empty()) WriteOneColumnTable(section, false);
    } else if (!section.Children(u"TABLE_HEADING").empty()) {
      WriteTable(name, section);
    } else if (section.ChildElements().empty()) {
      WriteTextLine(section);
    } else {
      // A section of numbered tables (TABLE1, TABLE2, ...).
      for (const XmlElement& child : section.ChildElements())
        if (!child.Children(u"TABLE_HEADING").empty()) WriteTable(name, child);
    }
  }

  // A section of one text (the impedance report's channel set).
  void WriteTextLine(const XmlElement& element) {
    out_ << "<h4>" << Escaped(HtmlTrimmed(element.Text())) << "</h4>\n<br/>\n";
  }

  // The number of headings sets the number of columns, and the widths go on the heading cells
  // alone, which is enough for the browser to size the cells beneath.
  void WriteTable(const std::u16string& sectionName, const XmlElement& section) {
    const ReportTable table = ReadReportTable(section);
    const std::vector<int> widths = ColumnWidths(form_.kind, sectionName, table.headings.size());
    out_ << "<table class=\"bordered\" width=\"" << form_.tableWidth
         << "\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\" border=\"1\">\n<tr bgcolor=\"#eeeeee\">";
    for (size_t column = 0; column < table.headings.size(); ++column)
      out_ << "<th align=\"left\" width=\"" << widths[column] << "%\">" << Escaped(table.headings[column]) << "</th>";
    out_ << "</tr>\n";
    for (const std::vector<ReportCell>& row : table.rows) WriteRow(row);
    out_ << "</table>\n<br/>\n";
  }

  void WriteRow(const std::vector<ReportCell>& row) {
    out_ << "<tr>";
    for (const ReportCell& cell : row) {
      // A cell with a rowspan of 3 also fills its column in the next two rows. Writing the covered
      // cells there as well would push the rest of those rows to the right.
      if (cell.covered) continue;
      out_ << "<td";
      if (cell.rowSpan > 1) out_ << " rowspan=\"" << cell.rowSpan << "\"";
      out_ << ">" << Escaped(cell.text) << "</td>";
    }
    out_ << "</tr>\n";
  }

  // Writes a table row, so the caller must have a table open. An empty path writes nothing, which
  // avoids a broken image.
  void WritePicture(const std::u16string& path) {
    if (path.empty()) return;
    out_ << "<tr><td align=\"center\"><img src=\"" << Escaped(FileName(path)) << "\"/></td></tr>\n";
  }

  // All graphs share one table. For each, the captions come first, then a rule, then a row for
  // each GSECTION picture, so a graph may have several of both.
  void WriteGraphs(const XmlElement& graphs) {
    out_ << "<table width=\"98%\" align=\"center\">\n";
    for (const XmlElement& graph : graphs.Children(u"GRAPH")) {
      for (const XmlElement& caption : graph.Children(u"CAPTION"))
        out_ << "<tr><td align=\"left\"><strong>" << Escaped(caption.Text()) << "</strong></td></tr>\n";
      out_ << "<tr><td><hr/></td></tr>\n";
      for (const XmlElement& picture : graph.Children(u"GSECTION")) WritePicture(HtmlTrimmed(picture.Text()));
    }
    out_ << "</table>\n<br/>\n";
  }

  // A trend report's legend or four-graph picture, or a line template's
  // chart: its GSECTION, or its own text when it names the picture directly.
  void WriteSinglePicture(const XmlElement& section) {
    out_ << "<table width=\"98%\" align=\"center\">\n<tr><td><hr/></td></tr>\n";
    // A GSECTION wins over the section's own text even when it is empty; the table then holds just
    // the rule.
    const std::u16string path =
        section.Children(u"GSECTION").empty() ? HtmlTrimmed(section.Text()) : ChildText(section, u"GSECTION");
    WritePicture(path);
    out_ << "</table>\n<br/>\n";
  }

  // The two cells use the top and bottom border classes, each open on the side where they meet, so
  // caption and text look like one frame.
  void WriteNotes(const XmlElement& notes) {
    out_ << "<table class=\"collapse_border\" width=\"98%\">\n<tr><td class=\"top_border\"><strong>"
         << Escaped(ChildText(notes, u"CAPTION")) << "</strong></td></tr>\n<tr><td class=\"bottom_border\">"
         << Escaped(ChildText(notes, u"VALUE")) << "</td></tr>\n</table>\n<br/>\n";
  }

  // The home trainer's prescriptions: a caption row over three or four
  // columns.
  void WritePrescriptions(const XmlElement& section) {
    const ReportTable table = ReadReportTable(section);
    // At most four columns are shown: five headings give 4, while two give 3, which is why the
    // heading loop also checks the real count.
    const size_t columns = table.headings.size() >= 4 ? 4 : 3;
    // Four columns add up to 100; with three, the first three widths are used and come to 80.
    const int widths[] = {20, 30, 30, 20};
    out_ << "<table class=\"bordered\" width=\"75%\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\" border=\"1\">\n"
         << "<tr><th colspan=\"" << table.headings.size() << "\">Prescriptions</th></tr>\n<tr bgcolor=\"#eeeeee\">";
    for (size_t column = 0; column < columns && column < table.headings.size(); ++column)
      out_ << "<th align=\"left\" width=\"" << widths[column] << "%\">" << Escaped(table.headings[column]) << "</th>";
    out_ << "</tr>\n";
    // The row is taken by value because it may be cut down to the shown columns; a shorter row is
    // left as it is.
    for (std::vector<ReportCell> row : table.rows) {
      if (row.size() > columns) row.resize(columns);
      WriteRow(row);
    }
    out_ << "</table>\n<br/>\n";
  }

  // Shows COLUMN1 alone, from the heading and from each DATA row. A missing heading leaves an
  // empty heading cell, and the rows still follow.
  void WriteOneColumnTable(const XmlElement& section, bool bordered) {
    out_ << "<table class=\"bordered\" width=\"98%\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\""
         << (bordered ? " border=\"1\"" : "") << ">\n<tr><th width=\"100%\">";
    const std::vector<XmlElement> heading = section.Children(u"TABLE_HEADING");
    if (!heading.empty()) out_ << Escaped(ChildText(heading.front(), u"COLUMN1"));
    out_ << "</th></tr>\n";
    for (const XmlElement& data : section.Children(u"DATA"))
      out_ << "<tr><td>" << Escaped(ChildText(data, u"COLUMN1")) << "</td></tr>\n";
    out_ << "</table>\n<br/>\n";
  }

  // The order of the given names decides, not that of the document, and a list that is absent adds
  // nothing.
  void WriteFavouriteLists(const XmlElement& section, const std::vector<std::u16string>& lists) {
    for (const std::u16string& name : lists)
      for (const XmlElement& list : section.Children(name)) WriteOneColumnTable(list, true);
  }

  // Recording scripts come before reviewing ones, each element in a table of its own with one
  // caption and one script; the screens close the section.
  void WriteFavouriteScripts(const XmlElement& section) {
    for (const char16_t* name : {u"SCRIPTS_RECORDING", u"SCRIPTS_REVIEWING"}) {
      for (const XmlElement& scripts : section.Children(name)) {
        out_ << "<table class=\"bordered\" width=\"98%\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\" "
                "border=\"1\">\n<tr><th width=\"100%\">"
             << Escaped(ChildText(scripts, u"CAPTION")) << "</th></tr>\n<tr><td>" << Escaped(ChildText(scripts, u"SCRIPT"))
             << "</td></tr>\n</table>\n<br/>\n";
      }
    }
    WriteFavouriteLists(section, {u"SCREENS"});
  }

  // A caption and, when the first of the rows is there, the rows as
  // label/value lines.
  void WriteCaptionedRows(const XmlElement& section, std::u16string_view present,
                          const std::vector<std::u16string>& rows) {
    out_ << "<table class=\"bordered\" width=\"98%\" align=\"center\" cellpadding=\"0\" cellspacing=\"0\" border=\"1\">\n"
         << "<tr><th width=\"100%\">" << Escaped(ChildText(section, u"CAPTION")) << "</th></tr>\n";
    // This one child stands for all the rows. If EXPORT_FILENAME is missing, EXCEL_OPTIONS shows
    // its caption alone; if it is there, another missing child still gets an empty row.
    if (!section.Children(present).empty())
      for (const std::u16string& row : rows)
        out_ << "<tr><td>" << Escaped(ChildText(section, row)) << "</td></tr>\n";
    out_ << "</table>\n<br/>\n";
  }

  const PageForm& form_;
  std::ostream& out_;
};

}  // namespace

bool CHTMLBuilder::HasPage(int reportKind) { return FormOf(reportKind) != nullptr; }

// An unknown kind or an empty document returns false before the output path is touched, so a file
// already there keeps its content.
bool CHTMLBuilder::Build(const CXmlDocument& document, const std::u16string& outputPath, int reportKind) {
  const PageForm* form = FormOf(reportKind);
  const XmlElement root = document.Tree().Root();
  if (!form || !root) return false;
  // Collecting the page in memory means the file is opened, and an older one emptied, only once
  // the whole page exists.
  std::ostringstream page;
  PageWriter(*form, page).Write(root);
  // Binary mode writes the UTF-8 bytes and line ends as composed, without turning each line feed
  // into CR LF.
  std::ofstream file(win32::NativePath(outputPath), std::ios::binary | std::ios::trunc);
  file << page.str();
  // The stream buffers, so a full disk may show only on flushing. A file that could not be opened
  // also ends here as false, since the stream keeps its error state.
  return static_cast<bool>(file.flush());
}

}  // namespace QZRReports
