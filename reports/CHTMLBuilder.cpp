#include "reports/CHTMLBuilder.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "win32/Utf.h"

namespace QZRReports {
namespace {

constexpr const char* kStyle =
    "body{background:#ffffff;color:#4a4a4a;font-family:'open sans',sans-serif;font-size:12px}"
    "h1,h2,h3,h4,h5{text-align:center}h1{font-size:18px}h2{font-size:16px}h3{font-size:15px}"
    "hr{border-color:#1f4a7e}"
    "table.bordered{border-collapse:collapse;font-family:'Trebuchet MS',sans-serif;font-size:12px;"
    "border:2px solid #1f4a7e;margin:auto}"
    "table.bordered td,table.bordered th{border:1px solid #ccc;padding:5px;text-align:left;"
    "vertical-align:baseline}"
    "table.bordered th{color:#ffffff;background:linear-gradient(#4f81bd,#4d7fbb)}"
    "table.bordered tr:hover td{background:#ccddff}"
    "td.number{text-align:right;white-space:pre}";

std::string Escaped(const std::u16string& text) {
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

// Figures ("   12.50") are aligned right, as they are formatted.
bool LooksNumeric(const std::u16string& text) {
  bool digit = false;
  for (char16_t c : text) {
    if (c >= u'0' && c <= u'9') digit = true;
    else if (c != u' ' && c != u'.' && c != u',' && c != u'-' && c != u'+' && c != u'%') return false;
  }
  return digit;
}

void WriteTable(std::ostream& out, const ReportTable& table) {
  out << "<table class=\"bordered\" width=\"98%\" cellpadding=\"0\" cellspacing=\"0\" border=\"1\">\n<tr>";
  for (size_t column = 0; column < table.headings.size(); ++column)
    out << "<th width=\"" << std::lround(table.widths[column] * 100) << "%\">" << Escaped(table.headings[column])
        << "</th>";
  out << "</tr>\n";
  for (const std::vector<ReportCell>& row : table.rows) {
    out << "<tr>";
    for (const ReportCell& cell : row) {
      if (cell.covered) continue;
      out << "<td";
      if (cell.rowSpan > 1) out << " rowspan=\"" << cell.rowSpan << "\"";
      if (LooksNumeric(cell.text)) out << " class=\"number\"";
      out << ">" << Escaped(cell.text) << "</td>";
    }
    out << "</tr>\n";
  }
  out << "</table>\n<br/>\n";
}

std::u16string FileName(const std::u16string& path) {
  const size_t slash = path.find_last_of(u"\\/");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

void WritePictures(std::ostream& out, const std::vector<ReportPicture>& pictures) {
  out << "<table width=\"98%\" align=\"center\">\n";
  for (const ReportPicture& picture : pictures) {
    for (const std::u16string& caption : picture.captions)
      out << "<tr><td align=\"left\"><strong>" << Escaped(caption) << "</strong></td></tr>\n";
    out << "<tr><td><hr/></td></tr>\n";
    if (!picture.path.empty())
      out << "<tr><td align=\"center\"><img src=\"" << Escaped(FileName(picture.path)) << "\"/></td></tr>\n";
  }
  out << "</table>\n<br/>\n";
}

}  // namespace

bool WriteHtmlReport(const ReportContent& content, const std::string& path) {
  std::ostringstream page;
  page << "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\"/>\n<title>" << Escaped(content.title)
       << "</title>\n<style>" << kStyle << "</style>\n</head>\n<body>\n";
  page << "<h1>" << Escaped(content.title) << "</h1>\n";
  for (const std::u16string& heading : content.headings) page << "<h2>" << Escaped(heading) << "</h2>\n";
  for (const ReportSection& section : content.sections) {
    for (const ReportTable& table : section.tables) WriteTable(page, table);
    if (!section.pictures.empty()) WritePictures(page, section.pictures);
  }
  page << "</body>\n</html>\n";
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << page.str();
  return static_cast<bool>(file.flush());
}

}  // namespace QZRReports
