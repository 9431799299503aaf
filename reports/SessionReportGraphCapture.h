// What the screen and script-session graph writers share: the caption and
// picture width of each instrument type, one instrument's capture, the
// end of a page or activity in Word and the activity headings.
#pragma once

#include "mfc/CString.h"
#include "reports/SessionReportGraphs.h"

class IReportCharts;

// The caption source of the row's instrument type.
CString ReportGraphCaption(const ReportGraphRow& graph);
// Single-channel and templated line graphs are narrower than the others.
int ReportGraphWidth(int type);
// The family's original-size option of an instrument type.
bool ReportGraphOriginalSize(int type, const GraphSizeOptions& sizes);
// One instrument whose chart copies: its caption and picture. Nothing is
// written for an instrument the screen lacks or whose copy fails.
void CaptureReportGraph(const ReportGraphRow& graph, IReportCharts& charts, const GraphSizeOptions& sizes,
                        bool splitCaption = true, WordGraphStyle style = WordGraphStyle::kCaptionStyle);
// HTML and PDF: the GRAPHS element every picture goes under.
void EnsureReportGraphsElement();
// Word: the last paragraph in "GraphNormal" and a line break before its
// text (a page of line graphs) or after it (an activity).
void EndWordGraphPage(bool before);
// "Activity" with the number, ": ", the description and an empty line;
// in HTML and PDF a GRAPH holding only its captions.
void WriteActivityHeading(int activityNumber, const CString& description);
// The seconds of the session under review.
double ReportSessionLength();
