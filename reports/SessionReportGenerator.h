// The session report generator: the state every section of a session
// report writes through, held for the whole run of the program, and the
// three calls that open, finish and drop a report.
//
// A report is HTML (0) or PDF (1), made as the report document and rendered
// by the report factory, or Word (2), written straight into a copy of the
// report template through the word processor's automation. Every report
// runs BeginSessionReport, WriteReportHeader, its sections, then
// FinishSessionReport (or CancelSessionReport to drop a Word report).
#pragma once

#include <functional>

#include "mfc/CString.h"
#include "reports/CWordApplication.h"
#include "reports/CWordBookmarks.h"
#include "reports/CWordDocument.h"
#include "reports/CWordDocuments.h"
#include "reports/CWordOptions.h"
#include "reports/CXmlDocument.h"
#include "reports/CXmlNode.h"
#include "win32/UserTypes.h"

class CWnd;

// The report kinds of the report document.
enum SessionReportKind {
  kOpenSessionReport = 0,
  kSelectedSegmentReport = 1,
  kSelectedAreaReport = 2,
  kMultiSettingsReport = 3,
  kProtocolSessionReport = 5,
};

struct SessionReportState {
  int reportKind = kOpenSessionReport;
  CString reportFolder;  // ends with a backslash
  CXmlDocument document;
  CXmlNode currentGraph;  // the GRAPH of the last caption
  CWordApplication wordApplication;
  CWordDocuments wordDocuments;
  CWordDocument wordDocument;
  CWordBookmarks wordBookmarks;
  CWordOptions wordOptions;
  BOOL savedCheckGrammarAsYouType = FALSE;
  BOOL savedCheckGrammarWithSpelling = FALSE;
  BOOL savedCheckSpellingAsYouType = FALSE;
  // Between a Begin that succeeded and its Finish or Cancel: the capture
  // step pumps messages, so a second report command could start inside a
  // first one.
  bool open = false;
};

SessionReportState& ReportGenerator();

// The output kind of the program's settings; a stored value above 2 counts
// as HTML and is set back to 0.
int SessionReportOutput();

// Starts a report of the current output kind. False when a report is
// already open, Word cannot be started (text 360) or the report document
// cannot be made (text 6287); the user has then been told and no section
// may run.
bool BeginSessionReport(CWnd* parent);
// Saves and shows a Word report, or renders and opens the HTML or PDF one.
void FinishSessionReport(HWND window);
// Drops a Word report: the document closed unsaved, the options given back,
// the word processor quit. Nothing else for HTML and PDF.
void CancelSessionReport();

// Runs the sections of an open report. An automation failure inside them (a
// damaged template, a missing bookmark, the word processor gone) is shown
// with its description, the report is dropped and false comes back, so
// that the generator is ready for the next report.
bool RunReportSections(HWND owner, const std::function<void()>& sections);
