// A report table in the Word report: the heading at one bookmark, the paragraph
// mark after it cut so that heading and rows become one table whose heading
// repeats on every page, the rows at a second bookmark.
#pragma once

#include <vector>

#include "mfc/CString.h"
#include "reports/CWordTable.h"

class CWordDocument;
class CWordApplication;

// Cells are joined by tabs and rows by line feeds; a table without rows is
// its heading alone. Answers the table the rows made (the heading's when
// there are none), for the caller's widths and merges. A section that
// counted its records before it knew which give rows asks Word for that
// many (`askedRows` above 0), and for the table also when none gave one.
CWordTable WriteWordReportTable(CWordApplication& application, CWordDocument& document, LPCTSTR captionBookmark,
                                LPCTSTR tableBookmark, const std::vector<CString>& heading,
                                const std::vector<std::vector<CString>>& rows, LONG askedRows = 0);

// The same table after the document's last paragraph, which takes the style
// "GraphCaption" and bold type first: a report's later tables.
CWordTable WriteWordReportTableAtEnd(CWordDocument& document, const std::vector<CString>& heading,
                                     const std::vector<std::vector<CString>>& rows);

// Sets the widths of the table's columns from the first, in points.
void SetWordColumnWidths(CWordTable& table, const std::vector<float>& widths);
