// The parts of a new document: content types, relationships and the styles
// the suite's reports use ("GraphCaption", "GraphNormal", headings, and the
// table style "TableGrid1" that table format 16 names).
#pragma once

#include <string>

#include "docx/DocxPackage.h"

namespace office {

// A package of the standard parts around the given body part
// ("word/document.xml"); the report templates are made from it at build
// time.
PackageParts BlankParts(const std::string& documentXml);
std::string PackageWithBody(const std::string& documentXml);

// The table style of automatic table format 16.
constexpr const char* kGridTableStyle = "TableGrid1";

}  // namespace office
