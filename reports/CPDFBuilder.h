// Writes a report as a PDF document through libharu: the title and header
// lines on the first page, then every table as a ruled grid whose heading
// row is repeated on each page it continues to, and the pictures of a
// graphs section scaled to the page's width. Text is set in the standard
// Helvetica faces with the Western (1252) encoding; characters outside it
// show as "?".
#pragma once

#include <string>

#include "reports/ReportContent.h"

namespace QZRReports {

enum class PaperSize { kA4 = 0, kLetter = 1 };

// False when the document cannot be made or written.
bool WritePdfReport(const ReportContent& content, const std::string& path, float fontSize, PaperSize paper,
                    bool landscape);

}  // namespace QZRReports
