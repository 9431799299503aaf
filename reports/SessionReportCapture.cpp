// The graph capture step: one chart's caption and picture into the report.
#include "datafiles/Formatting.h"
#include "reports/CWordInlineShape.h"
#include "reports/CWordInlineShapes.h"
#include "reports/CWordParagraph.h"
#include "reports/CWordParagraphs.h"
#include "reports/CWordRange.h"
#include "reports/ReportFiles.h"
#include "reports/ReportImages.h"
#include "reports/ReportOutput.h"
#include "reports/SessionReportGenerator.h"
#include "reports/SessionReportSections.h"
#include "com/VariantT.h"
#include "win32/Thread.h"
#include "win32/UserClipboard.h"

namespace {

constexpr DWORD kAfterPictureMs = 10;

// The document's last paragraph, given `style` unless it is null.
CWordParagraph LastParagraph(SessionReportState& state, const TCHAR* style) {
  // Looked up afresh on each call, because every line break inserted at the end makes another
  // paragraph the last one.
  CWordParagraphs paragraphs(state.wordDocument.GetParagraphs());
  CWordParagraph last(paragraphs.GetLast());
  if (style == nullptr) return last;
  _variant_t name(style);
  last.SetStyle(&name);
  return last;
}

// Null makes LastParagraph leave the paragraph's style as it is.
const TCHAR* FirstStyle(WordGraphStyle style) {
  return style == WordGraphStyle::kCaptionStyle ? _T("GraphCaption") : nullptr;
}

}  // namespace

// Finds the GRAPHS element or creates it on first use, so all graphs of a report share one.
CXmlNode ReportGraphsElement() {
  CXmlDocument& document = ReportGenerator().document;
  CXmlNode graphs = document.SelectNode(_T("GRAPHS"));
  if (!graphs.IsEmpty()) return graphs;
  return document.AppendToRoot(document.CreateElement(_T("GRAPHS")));
}

// One instance serves the whole program: a change made through the reference is seen by every
// later caller.
GraphSizeOptions& ReportGraphSizeOptions() {
  static GraphSizeOptions options;
  return options;
}

// For the report document this starts a new GRAPH and makes it current, so the pictures that
// follow go under this caption. Word output does not use splitLines.
void WriteGraphCaption(const CString& caption, bool splitLines, WordGraphStyle style) {
  SessionReportState& state = ReportGenerator();
  if (SessionReportOutput() == kOutputWord) {
    CWordRange range(LastParagraph(state, FirstStyle(style)).GetRange());
    // The caption keeps a paragraph of its own: the picture pasted next
    // replaces what the last paragraph holds.
    range.InsertBefore(caption + _T("\n"));
    return;
  }
  CXmlDocument& document = state.document;
  state.currentGraph = ReportGraphsElement().AppendChild(document.CreateElement(_T("GRAPH")));
  if (splitLines) {
    document.AppendSplitElements(state.currentGraph, caption, _T("\n"), _T("CAPTION"));
    return;
  }
  state.currentGraph.AppendChild(document.CreateElement(_T("CAPTION"))).SetText(caption);
}

// Expects the picture on the clipboard. Several calls after one caption add several GSECTION
// elements to the same GRAPH.
void WriteGraphPicture(int width, bool originalSize, WordGraphStyle style) {
  SessionReportState& state = ReportGenerator();
  if (SessionReportOutput() == kOutputWord) {
    CWordRange range(LastParagraph(state, FirstStyle(style)).GetRange());
    range.Paste();
    CWordInlineShapes shapes(range.GetInlineShapes());
    // A paste may leave no inline shape in the range, and Item(1) would then have nothing to
    // return.
    if (shapes.GetCount() > 0 && !originalSize) {
      CWordInlineShape shape(shapes.Item(1));
      shape.SetHeight(static_cast<float>(kGraphHeight));
      shape.SetWidth(static_cast<float>(width));
    }
    // Each line break makes a new last paragraph, which must be styled before the next break is
    // added. The first becomes GraphNormal and the second GraphCaption, ready for the next
    // caption.
    range.InsertAfter(_T("\n"));
    LastParagraph(state, _T("GraphNormal"));
    range.InsertAfter(_T("\n"));
    LastParagraph(state, _T("GraphCaption"));
    return;
  }
  const CString path = SaveClipboardImage(state.reportFolder, CString(), true, nullptr, nullptr, CString());
  CloseClipboard();
  Sleep(kAfterPictureMs);
  CXmlDocument& document = state.document;
  // A picture without a caption before it in this report opens a GRAPH of its own.
  if (state.currentGraph.IsEmpty())
    state.currentGraph = ReportGraphsElement().AppendChild(document.CreateElement(_T("GRAPH")));
  CXmlNode picture = state.currentGraph.AppendChild(document.CreateElement(_T("GSECTION")));
  picture.SetText(path);
  // Without the two attributes the element carries only the path of the image.
  if (originalSize) return;
  picture.SetAttribute(_T("WIDTH"), FormatInteger(width));
  picture.SetAttribute(_T("HEIGHT"), FormatInteger(kGraphHeight));
}
