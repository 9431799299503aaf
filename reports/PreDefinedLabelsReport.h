// The labels report: the keys that have a label, in the order the editor
// lists them, as a report document of its own (type 10) that the report
// factory renders as an HTML page or a PDF file, or as a table in a copy of
// the Word template "PreDefinedLabels.docx".
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "win32/UserConstants.h"
#include "reports/CXmlDocument.h"

inline constexpr int kPreDefinedLabelsReportType = 10;

struct LabelsReportRow {
  CString key;
  CString label;
};

// Fills the document; rows without a label are left out. False when the
// document could not be started.
bool BuildPreDefinedLabelsDocument(CXmlDocument& document, const std::vector<LabelsReportRow>& rows,
                                   const CString& date);

// Builds and shows the report in the program's report output kind; every
// outcome is told to the user. An output kind the program does not know is
// taken as HTML from now on.
void WritePreDefinedLabelsReport(const std::vector<LabelsReportRow>& rows, HWND owner);
