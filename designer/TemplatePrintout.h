// The line template editor's printout: a page with a title, the template's
// file name and a picture of its chart, rendered by the report factory as
// HTML in a new folder of the data root's "temp" folder and opened there.
#pragma once

#include <functional>

#include "mfc/CString.h"
#include "mfc/CTime.h"
#include "win32/WinTypes.h"

class CXmlDocument;

// The printout's report document (kind 41) for the template saved as
// `templateName` (empty when never saved); `picture` is the chart's JPEG,
// its size given when known (0 otherwise).
void BuildTemplatePrintoutDocument(CXmlDocument& document, const CString& templateName, const CString& picture,
                                   int width, int height, const CTime& now);

// Prints the template: `copyChart` puts the chart's picture on the
// clipboard and answers whether it could; when it could not, the page goes
// without a picture. Without points only the picture folder is made and
// text 385 is shown. The folder the page went to, empty when nothing was
// printed.
CString PrintTemplate(HWND owner, bool hasPoints, const CString& templateName, const std::function<bool()>& copyChart);
