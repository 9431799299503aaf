// The current statistics report of the statistics dialog: its main list as
// shown, as a report document (type 12) rendered by the report factory, or
// as one table in a copy of the Word template
// "CurrentStatisticsTemplate.docx" (a script session's activities and steps
// as merged cells).
#pragma once

#include "mfc/CListCtrl.h"
#include "reports/CXmlDocument.h"

inline constexpr int kCurrentStatisticsReportType = 12;

// Fills the program's report document from the list's rows in their shown
// order: activity, step, statistic and value for a script session, the
// statistic and value for an open-display session.
void BuildCurrentStatisticsDocument(CXmlDocument& document, CListCtrl& list, bool script);
// Builds the document and writes it in the output kind of the program's
// settings; every outcome is shown to the user. False when the report was
// stopped or abandoned on the way.
bool WriteCurrentStatisticsReport(CListCtrl& list, bool script, HWND owner);
