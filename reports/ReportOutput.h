// Hands a report document to the report factory in the output kind of the
// program's settings and opens what it made.
#pragma once

#include "mfc/CString.h"
#include "win32/UserTypes.h"

class CXmlDocument;

// The file is written into a new folder "<prefix>_HTML..." or
// "<prefix>_PDF..." under the data root's "\temp\reports"; Word output,
// which needs Microsoft Word, shows text 360. False when nothing was made.
bool RenderReportDocument(int reportType, CXmlDocument& document, const CString& folderPrefix, HWND owner);

// The two halves of it, for a report whose pictures are written beside its
// page before the document is rendered: the new folder (empty, after text
// 360 for Word output or text 3334 when it cannot be made, when there is
// none), then the rendering into it. After a PDF the pictures ("*.tmp") are
// deleted, as the PDF holds copies of them.
CString CreateReportFolder(const CString& folderPrefix, HWND owner);
bool RenderReportDocumentInto(int reportType, CXmlDocument& document, const CString& folder);

// The output kinds of the program's report setting.
enum ReportOutput { kOutputHtml = 0, kOutputPdf = 1, kOutputWord = 2 };
