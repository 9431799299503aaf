// The sections every session report shares: the header, and the graph
// capture step through which each graph writer puts one chart's caption
// and picture into the report.
#pragma once

#include "datafiles/StatisticItems.h"
#include "reports/CXmlNode.h"
#include "mfc/CString.h"
#include "win32/UserTypes.h"

// The header: the report kind and folder (HTML and PDF), the title, date,
// clinic and the text about the client, the session and, for a segment
// report (kind 1), the segment. `options` bit 0x01 adds the session notes.
// For Word output the caller's template copy is opened as the report's
// document and its bookmarks "ReportType", "Date", "ClinicCaption" and
// "Client" are filled. An automation failure is thrown to the caller.
void WriteReportHeader(bool isOpenSession, unsigned char options, int reportKind, double segmentStart = 0,
                       double segmentEnd = 0);

// Word output: opens a template copy as the report's document, on the word
// processor's default paper in the copy's own orientation, and holds its
// bookmarks; then text after a bookmark. Automation failures are thrown.
void OpenWordReportCopy(const CString& path);
void InsertAtWordBookmark(LPCTSTR name, const CString& text);

// The Word template copy a report kind writes into, in the data root.
CString SessionReportCopyPath(int reportKind);

// The options whether a family's pictures keep their own size; the graphs
// section sets them from the report options before any graph.
struct GraphSizeOptions {
  bool histogramOriginalSize = false;
  bool seaLissajousOriginalSize = false;
  bool lineGraphOriginalSize = false;
};
GraphSizeOptions& ReportGraphSizeOptions();

// Picture sizes in points: single-channel and templated line graphs are
// narrower than the others.
inline constexpr int kNarrowGraphWidth = 660;
inline constexpr int kGraphWidth = 691;
inline constexpr int kGraphHeight = 85;

// Word: whether a chart's caption and picture first give the document's last
// paragraph the style "GraphCaption", or take that paragraph in the style
// it has (the script-session pictures, which follow their activity
// heading's style).
enum class WordGraphStyle { kCaptionStyle, kParagraphStyle };

// A chart's caption: Word, in a paragraph of its own ("GraphCaption" unless
// `style` keeps the paragraph's); HTML and PDF, a new GRAPH under GRAPHS
// with one CAPTION per non-empty line (or, without `splitLines`, one
// CAPTION holding the whole text).
void WriteGraphCaption(const CString& caption, bool splitLines = true,
                       WordGraphStyle style = WordGraphStyle::kCaptionStyle);
// HTML and PDF: the report document's GRAPHS element, made when missing.
CXmlNode ReportGraphsElement();
// The chart the instrument just copied to the clipboard: Word, pasted at
// the end of the document (85 points high and `width` wide unless
// `originalSize`), followed by a "GraphNormal" paragraph; HTML and PDF, a
// JPEG in the report folder named by a GSECTION of the current GRAPH, with
// WIDTH and HEIGHT unless `originalSize` (empty when the clipboard held no
// picture).
void WriteGraphPicture(int width, bool originalSize, WordGraphStyle style = WordGraphStyle::kCaptionStyle);

// The session's events of the program's event list, one row each (time,
// label, kind), as MARKERS or as a Word table at "MarkersTableCaption" and
// "MarkersTable". Area markers are left out of a multi-settings review.
// False, and nothing written, when no event is listed.
bool WriteMarkersSection(HWND window, bool multiSettingsReview);

// The filters the screen's filter settings instruments show, one row per
// instrument in channel order (description, kind "LPF", "HPF", "BPF" or
// "BSF", low and, for band filters, high cut-off), read from the session's
// "SettingsTemp.dat": FILTERS in the report document, or a Word table at
// "FilterTableCaption" and "FilterTable". True when the screen has no
// filter instrument; false, after telling the user, when a file cannot be
// read or a channel has no settings (the rows before it are kept).
bool WriteFiltersSection(const CString& screenPath, HWND owner);

// The statistics of the session window's item lists (`lists` slot i holds
// activity i + 1; an open-display session uses slot 0), each item named
// from the review statistics of "SettingsTemp.dat" (open display: two
// columns) or from the current script (four columns, grouped by activity
// and step, the group captions merged down in Word). An item whose
// statistic is no longer described is left out; a value that was never
// measured leaves its cell empty. False, after telling the user, when a
// file cannot be read or an open-display session has no statistics.
bool WriteStatisticsSection(bool isOpenSession, const TStatisticItemLists& lists, HWND owner);

// Where each sensor of the session was placed: one row per sensor location
// of "SettingsTemp.dat" whose physical channel the current channel set
// holds (input such as "2C", description, sensor type, location), in
// channel order; in Word at "LocationTableCaption" and "LocationTable". False
// when the session has no location or a file cannot be read.
bool WriteSensorLocationSection(HWND owner);
