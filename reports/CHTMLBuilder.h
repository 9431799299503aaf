// Writes a report as an HTML page: the title and header lines as headings,
// every table as a bordered table with its relative column widths, and the
// pictures of a graphs section by their file names (they lie beside the
// page).
#pragma once

#include <string>

#include "reports/ReportContent.h"

namespace QZRReports {

// False when the file cannot be written.
bool WriteHtmlReport(const ReportContent& content, const std::string& path);

}  // namespace QZRReports
