// Writes a report document as the HTML page of its kind: the banner
// "header.jpg", the header headings of the kind, the session's label and
// value lines and notes, then only the kind's sections in the kind's order
// (tables with the kind's column widths, groups spanning their rows, graph
// pictures by file name, the favourite summary's and the screen components'
// sections). Elements the kind's page does not name are left out, and every
// text stays text.
//
// The pages are written here rather than by applying a stylesheet: the XML
// layer of this platform has no XSLT transformation (the Windows XML
// service's transform-to-file has no counterpart in it), so each kind's
// page form lives in this builder and gives the page its stylesheet would.
#pragma once

#include <string>

#include "reports/IDocBuilder.h"

class CXmlDocument;

namespace QZRReports {

class CHTMLBuilder : public IDocBuilder {
 public:
  // Whether the kind has a page (kind 50 and unknown kinds have none).
  static bool HasPage(int reportKind);
  // Writes the page of the kind at the (suite) path; false when the kind
  // has none or the file cannot be written.
  virtual bool Build(const CXmlDocument& document, const std::u16string& outputPath, int reportKind);
};

}  // namespace QZRReports
