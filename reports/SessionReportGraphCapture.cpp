/*
 * Puts a single chart into the session report: the instrument type selects its caption, width and
 * size option, the chart is copied, and caption and picture are then written in that order.
 * Heading and page-end helpers branch on the report output. For Word they edit the last paragraph
 * of the document held by the report generator, so that document must be open first.
 */
#include "reports/SessionReportGraphCapture.h"

#include "com/VariantT.h"
#include "datafiles/LanguageTexts.h"
#include "instruments/ReviewState.h"
#include "reports/CWordParagraph.h"
#include "reports/CWordParagraphs.h"
#include "reports/CWordRange.h"
#include "reports/GraphCaptions.h"
#include "reports/ReportCharts.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"

namespace {

constexpr int kTextGraphActivity = 294;

// The style is set before the paragraph is returned, so what callers insert through its range goes
// into an already styled paragraph.
CWordParagraph LastReportParagraph(const TCHAR* style) {
  CWordParagraphs paragraphs(ReportGenerator().wordDocument.GetParagraphs());
  CWordParagraph last(paragraphs.GetLast());
  _variant_t name(style);
  last.SetStyle(&name);
  return last;
}

}  // namespace

CString ReportGraphCaption(const ReportGraphRow& graph) {
  switch (graph.type) {
    case kReportLineGraph:
      return GetLinegraphCaption(graph.controlId);
    case kReportTemplatedLine:
      return GetTemplatedLinegraphCaption(graph.controlId);
    case kReportHistogram:
      return BuildHistogramLegend(graph.controlId);
    case kReportSea:
      return GetSEAGraphCaption(graph.controlId);
    case kReportLissajous:
      return BuildLissajousLegend(graph.controlId);
    // Any type without a case of its own is captioned as a multi-line graph.
    default:
      return BuildMultiLineLegend(graph.controlId);
  }
}

int ReportGraphWidth(int type) {
  return type == kReportLineGraph || type == kReportTemplatedLine ? kNarrowGraphWidth : kGraphWidth;
}

bool ReportGraphOriginalSize(int type, const GraphSizeOptions& sizes) {
  if (type == kReportHistogram) return sizes.histogramOriginalSize;
  if (type == kReportSea || type == kReportLissajous) return sizes.seaLissajousOriginalSize;
  return sizes.lineGraphOriginalSize;
}

void CaptureReportGraph(const ReportGraphRow& graph, IReportCharts& charts, const GraphSizeOptions& sizes,
                        bool splitCaption, WordGraphStyle style) {
  // Copying comes before the caption, so a failed copy leaves no caption without a picture.
  // CopyChart is not tried for an instrument that Has denies.
  if (!charts.Has(graph.type, graph.controlId) || !charts.CopyChart(graph.type, graph.controlId)) return;
  WriteGraphCaption(ReportGraphCaption(graph), splitCaption, style);
  WriteGraphPicture(ReportGraphWidth(graph.type), ReportGraphOriginalSize(graph.type, sizes), style);
}

void EnsureReportGraphsElement() {
  if (SessionReportOutput() != kOutputWord) ReportGraphsElement();
}

void EndWordGraphPage(bool before) {
  if (SessionReportOutput() != kOutputWord) return;
  CWordRange range(LastReportParagraph(_T("GraphNormal")).GetRange());
  if (before)
    range.InsertBefore(_T("\n"));
  else
    range.InsertAfter(_T("\n"));
}

void WriteActivityHeading(int activityNumber, const CString& description) {
  CString heading;
  // Nothing stands between the text and the number, so a space there has to come from the language
  // text.
  heading.Format(_T("%s%d: %s\n\n"), LoadLangString(kTextGraphActivity).GetString(), activityNumber,
                 description.GetString());
  if (SessionReportOutput() == kOutputWord) {
    // The heading goes ahead of whatever text the last paragraph already holds.
    CWordRange(LastReportParagraph(_T("GraphCaption")).GetRange()).InsertBefore(heading);
    return;
  }
  WriteGraphCaption(heading);
}

double ReportSessionLength() { return TheReviewState().sessionLength; }
