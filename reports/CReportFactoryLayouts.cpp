// The PDF layouts of the report kinds: which elements of the report
// document are drawn, in which order, alignment, style and colour. The
// title, the printing date and time and the banner are the builder's page
// decoration; a layout computes nothing but the height of what a heading
// must keep with it on its page.
#include <utility>
#include <vector>

#include "reports/CPDFBuilder.h"
#include "reports/CReportFactory.h"
#include "reports/CXmlDocument.h"

namespace QZRReports {
namespace {

// Unscoped with BYTE underneath, so the values pass straight to the builder's alignment parameter.
enum Align : BYTE { kLeft = 0, kCentre = 1, kRight = 2 };
constexpr CPDFBuilder::Colour kTextGrey{0.29f, 0.29f, 0.29f};
// The components are 8-bit values divided by 256, not 255: 31, 74 and 126 give 0.12109375,
// 0.2890625 and 0.4921875.
constexpr CPDFBuilder::Colour kDarkBlue{0.12109375f, 0.2890625f, 0.4921875f};

// The drawing steps that the report layouts are composed of. It pairs the builder with the
// document's root and lives for one layout call, holding the builder by reference. Colours, font
// style and alignment are kept in the builder, not here, so what one step sets stays in force for
// the next steps and even for a second Layout on the same builder.
class Layout {
 public:
  Layout(CPDFBuilder& pdf, CXmlDocument& document) : pdf_(pdf), root_(document.GetRoot()) {}

  // Puts text colour, font style and alignment into a known state, so that a layout does not
  // depend on what was drawn before it.
  void Start(BYTE alignment = kLeft) {
    pdf_.SetTextColor(kTextGrey.r, kTextGrey.g, kTextGrey.b);
    pdf_.SetFontStyle(0, 0);
    pdf_.SetAlignment(alignment);
  }

  void TitleLine() {
    pdf_.SetAlignment(kCentre);
    pdf_.WriteIndentedText(Text(_T("HEADER/CLINIC")), true, 0);
    pdf_.SetAlignment(kLeft);
  }

  // A label and value split at ":", the label bold.
  void LabelValue(const TCHAR* path, BYTE alignment, bool advance) {
    // The alignment stays set afterwards. Callers put two pairs on one line by passing advance
    // false for the left one and true for the right one.
    pdf_.SetAlignment(alignment);
    pdf_.WriteText(Text(path), _T(':'), true, false, false, false, advance);
  }

  // The kind uses the same numbers as the table in RenderKind: 0 open session, 1 segment, 2 area,
  // 3 multi-settings, 5 protocol session. Client and description share their lines with date and
  // time; the remaining values stand alone on the right.
  void SessionBlock(int kind) {
    LabelValue(_T("HEADER/SESSION/CLIENT"), kLeft, false);
    LabelValue(_T("HEADER/SESSION/DATE"), kRight, true);
    LabelValue(_T("HEADER/SESSION/DESCRIPTION"), kLeft, false);
    LabelValue(_T("HEADER/SESSION/TIME"), kRight, true);
    if (kind != 2) LabelValue(_T("HEADER/SESSION/DURATION"), kRight, true);
    LabelValue(_T("HEADER/SESSION/TRAININGCODE"), kRight, true);
    if (kind == 1) {
      LabelValue(_T("HEADER/SESSION/SEGMENT_START_TIME"), kRight, true);
      LabelValue(_T("HEADER/SESSION/SEGMENT_END_TIME"), kRight, true);
      LabelValue(_T("HEADER/SESSION/SEGMENT_DURATION"), kRight, true);
    }
    // These are the kinds whose layouts continue with the notes box; the fields above left the
    // alignment on the right.
    if (kind == 0 || kind == 1 || kind == 5) pdf_.SetAlignment(kLeft);
  }

  // The notes box, when the notes are there.
  void Notes(const TCHAR* captionPath, const TCHAR* valuePath) {
    // Only the caption decides whether the box is drawn; a caption without a value still gives a
    // box, with an empty text under it.
    if (!Has(captionPath)) return;
    pdf_.SetLineColor(kDarkBlue.r, kDarkBlue.g, kDarkBlue.b);
    pdf_.SetFontStyle(0, 0);
    pdf_.WriteFramedText(Text(captionPath) + _T("\n") + Text(valuePath), static_cast<int>(pdf_.GetLeftX()),
                         static_cast<int>(pdf_.GetContentWidth()), true, 7, true);
  }

  // Sets the colours that tables are drawn with. Layouts call it again after steps that change
  // colours, such as the notes box.
  void TableStyle() {
    pdf_.SetTextColor(kTextGrey.r, kTextGrey.g, kTextGrey.b);
    pdf_.SetHighlightColor(1, 1, 1);
    pdf_.SetLineColor(kDarkBlue.r, kDarkBlue.g, kDarkBlue.b);
    // These blues are again 8-bit values over 256, here 69, 119 and 179; the band colour below is
    // 79, 129 and 189.
    pdf_.SetHeadingLineColor(0.26953125f, 0.46484375f, 0.69921875f);
    pdf_.SetGridColor(0.9f, 0.9f, 0.9f);
    pdf_.SetBandColor(0.30859375f, 0.50390625f, 0.73828125f);
  }

  bool Table(const CString& path) { return Table(root_, path); }
  // The path is relative to the parent. The parent is taken by value, so the builder works on a
  // copy and root_ keeps its place. The result tells whether a table was drawn, which TablePlus
  // and AreaTables use to avoid blank lines for missing tables.
  bool Table(CXmlNode parent, const CString& path) {
    return pdf_.WriteTable(&parent, path, static_cast<int>(pdf_.GetLeftX()), static_cast<int>(pdf_.GetContentWidth()));
  }
  // A table followed by a line when it was drawn.
  void TablePlus(const CString& path) {
    if (Table(path)) pdf_.NewLine();
  }
  // A table followed by a line in any case.
  void TableLine(const CString& path) {
    Table(path);
    pdf_.NewLine();
  }

  // The numbered tables of the selected areas.
  void AreaTables(bool lineAfterLast) {
    if (!Has(_T("SELECTEDAREASTATS"))) return;
    CXmlNode areas = Select(_T("SELECTEDAREASTATS"));
    // A COUNT that is empty or not a number converts to 0, and the loop draws nothing.
    const int count = _ttoi(areas.GetAttribute(_T("COUNT")).GetString());
    for (int table = 1; table <= count; ++table) {
      CString path;
      path.Format(_T("SELECTEDAREASTATS/TABLE%d"), table);
      // With a count of 3 and lineAfterLast false, lines follow tables 1 and 2 but not 3, which
      // leaves the spacing after the last one to the caller.
      if (Table(path) && (lineAfterLast || table < count)) pdf_.NewLine();
    }
  }

  void Picture(const TCHAR* path) {
    CXmlNode picture = Select(path);
    if (picture.IsEmpty()) return;
    DrawPicture(picture);
  }

  // The trend legend and chart.
  void TrendPictures() {
    // The lines are added even when a picture is missing, so the spacing stays the same.
    Picture(_T("LEGEND"));
    pdf_.NewLine();
    Picture(_T("GRAPH4"));
    pdf_.NewLine();
  }

  void DrawPicture(CXmlNode picture) {
    const auto [width, height] = SizeOf(picture);
    pdf_.DrawImageFile(picture.GetText(), width, height, false);
  }
  // Must use the same size and flag as DrawPicture, because the page-break decision in
  // RenderGraphs relies on the measured height being the drawn one.
  int PictureHeight(CXmlNode picture) {
    const auto [width, height] = SizeOf(picture);
    return pdf_.PictureHeight(picture.GetText(), width, height, false);
  }
  // A picture element's size attributes; 0 (its own size) when absent.
  static std::pair<int, int> SizeOf(CXmlNode picture) {
    return {_ttoi(picture.GetAttribute(_T("WIDTH")).GetString()), _ttoi(picture.GetAttribute(_T("HEIGHT")).GetString())};
  }

  // A graph's captions as they are written: without their tabs, each
  // wrapped to the caption width, the page's less 2 on each side.
  std::vector<CString> Captions(CXmlNode graph) {
    std::vector<CString> captions;
    CXmlNode caption = graph.SelectNode(_T("CAPTION"));
    if (caption.IsEmpty()) return captions;
    // NextSibling moves the node itself, so the loop variable is the next caption after each
    // successful step.
    do {
      if (caption.IsEmpty()) break;
      CString text = caption.GetText();
      text.Remove(_T('\t'));
      captions.push_back(text);
    } while (caption.NextSibling(true));
    return captions;
  }
  // The fraction is cut off before the subtraction: a content width of 495.6 gives 495 - 4 = 491.
  // RenderGraphs starts the captions 2 to the right of the left edge, which leaves the other 2
  // free on the right.
  int CaptionWidth() const { return static_cast<int>(pdf_.GetContentWidth()) - 4; }
  int CaptionsHeight(CXmlNode graph) {
    int total = 0;
    for (const CString& caption : Captions(graph)) {
      int height = 0;
      // Called for the height it returns through its last argument; the width has to match the one
      // RenderGraphs writes with, or the measured and drawn line breaks would differ.
      pdf_.WrapText(caption, CaptionWidth(), height);
      total += height;
    }
    return total;
  }
  // What must share a page with a graph's captions: its first picture; a
  // graph of captions alone (an activity's title) heads the next graph,
  // its captions and what they keep.
  int KeptUnderCaptions(CXmlNode graph) {
    // A graph with a picture ends the recursion, so only its first picture counts and later ones
    // may move to another page.
    CXmlNode picture = CXmlNode(graph).SelectNode(_T("GSECTION"));
    if (!picture.IsEmpty()) return PictureHeight(picture);
    CXmlNode next = graph;
    if (!next.NextSibling(true) || next.IsEmpty()) return 0;
    // Suppose a title graph is followed by a graph with captions 10 high and a picture 200 high.
    // The title must then keep 10 + 200 = 210 beneath it. The recursion passes over further graphs
    // without pictures and ends with 0 after the last graph.
    return CaptionsHeight(next) + KeptUnderCaptions(next);
  }

  // A one-column table of a caption and rows, drawn from the document's
  // elements (the favourite summary's scripts and options).
  void CaptionTable(CXmlNode section, const std::vector<const TCHAR*>& rows, const TCHAR* present) {
    TPdfTable table(pdf_.GetLeftX(), pdf_.GetContentWidth());
    table.AddColumn(100, SelectText(section, _T("CAPTION")));
    // A null present means that the rows are drawn unconditionally. Otherwise it names the child
    // that must exist for them, and without it the table consists of its caption alone.
    if (!present || !section.SelectNode(present).IsEmpty()) {
      for (const TCHAR* row : rows) {
        table.AddRow();
        table.SetCell(0, SelectText(section, row), 0);
      }
    }
    pdf_.DrawTable(table);
    pdf_.NewLine();
  }

  bool Has(const TCHAR* path) { return !Select(path).IsEmpty(); }
  CXmlNode Select(const TCHAR* path) { return root_.SelectNode(path); }
  CString Text(const TCHAR* path) const { return SelectText(root_, path); }
  CPDFBuilder& Pdf() { return pdf_; }
  CXmlNode& Root() { return root_; }

 private:
  CPDFBuilder& pdf_;
  CXmlNode root_;
};

// The tables that open and protocol sessions have in common. Missing ones leave no gap, since
// TablePlus adds a line only after a table it drew. The multi-settings and area tables are added
// for the open session alone.
void SessionTables(Layout& layout, bool multiSettings) {
  layout.TableStyle();
  layout.Pdf().NewLine();
  for (const TCHAR* table : {_T("MARKERS"), _T("FILTERS"), _T("STATISTICS"), _T("SENSOR_LOCATION_TABLE")})
    layout.TablePlus(table);
  if (!multiSettings) return;
  layout.TablePlus(_T("MULTISETTINGS"));
  layout.AreaTables(true);
}

// The middle part shared by the three trend layouts, placed between their first tables and the
// statistics. It ends with TableStyle because the statistics and points tables follow directly.
void TrendTail(Layout& layout) {
  layout.Pdf().SetAlignment(kLeft);
  layout.Notes(_T("NOTES/CAPTION"), _T("NOTES/VALUE"));
  layout.TrendPictures();
  layout.TableStyle();
}

}  // namespace

// Draws the graphs as the last step of the session, segment and area layouts. It builds its own
// Layout but works on the caller's builder, so it continues at the current position with the font
// style the caller has set.
void CReportFactory::RenderGraphs(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  CXmlNode graph = layout.Select(_T("GRAPHS/GRAPH"));
  if (graph.IsEmpty()) return;
  do {
    if (graph.IsEmpty()) break;
    // Has to precede the captions: the builder gets their height and the height of what must
    // follow while nothing of the graph is on the page yet.
    pdf.KeepWithNext(layout.CaptionsHeight(graph), layout.KeptUnderCaptions(graph));
    for (const CString& caption : layout.Captions(graph)) {
      pdf.SetTextColor(kTextGrey.r, kTextGrey.g, kTextGrey.b);
      pdf.WriteWrappedText(caption, static_cast<int>(pdf.GetLeftX()) + 2, layout.CaptionWidth(), true, false);
    }
    // The rule is drawn under a graph of captions alone as well, so an activity title is
    // underlined before its first graph.
    pdf.DrawRule();
    CXmlNode picture = graph.SelectNode(_T("GSECTION"));
    if (!picture.IsEmpty()) {
      do {
        if (picture.IsEmpty()) break;
        layout.DrawPicture(picture);
        pdf.NewLine();
      } while (picture.NextSibling(true));
    }
  } while (graph.NextSibling(true));
}

void CReportFactory::RenderOpenSession(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.TitleLine();
  layout.SessionBlock(0);
  layout.Notes(_T("HEADER/SESSION/NOTES"), _T("HEADER/SESSION/NOTES_VALUE"));
  SessionTables(layout, true);
  pdf.SetLineColor(kDarkBlue.r, kDarkBlue.g, kDarkBlue.b);
  pdf.SetTextColor(kTextGrey.r, kTextGrey.g, kTextGrey.b);
  // RenderGraphs sets the text colour for its captions but not the font style, so the style must
  // be chosen here.
  pdf.SetFontStyle(1, 0);
  RenderGraphs(pdf, document);
}

void CReportFactory::RenderProtocolSession(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.TitleLine();
  layout.SessionBlock(5);
  layout.Notes(_T("HEADER/SESSION/NOTES"), _T("HEADER/SESSION/NOTES_VALUE"));
  // A protocol session leaves out the multi-settings and area tables, even when the document holds
  // them.
  SessionTables(layout, false);
  pdf.SetFontStyle(1, 0);
  pdf.SetLineColor(kDarkBlue.r, kDarkBlue.g, kDarkBlue.b);
  pdf.SetTextColor(kTextGrey.r, kTextGrey.g, kTextGrey.b);
  RenderGraphs(pdf, document);
}

void CReportFactory::RenderSelectedSegment(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.TitleLine();
  layout.SessionBlock(1);
  layout.Notes(_T("HEADER/SESSION/NOTES"), _T("HEADER/SESSION/NOTES_VALUE"));
  layout.TableStyle();
  pdf.NewLine();
  // The line after the statistics is added whether or not the table exists, so the graphs start at
  // the same distance.
  layout.TableLine(_T("STATISTICS"));
  pdf.SetLineColor(kDarkBlue.r, kDarkBlue.g, kDarkBlue.b);
  pdf.SetFontStyle(1, 0);
  RenderGraphs(pdf, document);
}

void CReportFactory::RenderSelectedArea(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.TitleLine();
  layout.SessionBlock(2);
  pdf.NewLine();
  layout.TableStyle();
  layout.TablePlus(_T("MULTISETTINGS"));
  // No line after the last area table, because the NewLine below supplies it before the graphs.
  layout.AreaTables(false);
  pdf.NewLine();
  RenderGraphs(pdf, document);
}

void CReportFactory::RenderMultiSettings(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.TitleLine();
  layout.SessionBlock(3);
  layout.TableStyle();
  pdf.NewLine();
  layout.TablePlus(_T("MULTISETTINGS"));
  // This layout ends with the area tables; it draws neither notes nor graphs.
  layout.AreaTables(true);
}

void CReportFactory::RenderTrendAcrossOpenDisplay(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.TitleLine();
  layout.LabelValue(_T("HEADER/DESCRIPTION"), kLeft, true);
  layout.LabelValue(_T("HEADER/CLIENT"), kLeft, true);
  layout.LabelValue(_T("HEADER/NSESSIONS"), kLeft, true);
  pdf.NewLine();
  layout.TableStyle();
  layout.TableLine(_T("SESSIONS"));
  TrendTail(layout);
  layout.TableLine(_T("STATISTICS"));
  // The last table needs no line after it, so plain Table is used here.
  layout.Table(_T("POINTS"));
}

void CReportFactory::RenderTrendInsideScript(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.TitleLine();
  // Three left and right pairs share lines here: description with date, client with time, and
  // session description with duration. The training code then takes a line of its own on the
  // right.
  layout.LabelValue(_T("HEADER/DESCRIPTION"), kLeft, false);
  layout.LabelValue(_T("HEADER/SESSION/DATE"), kRight, true);
  layout.LabelValue(_T("HEADER/SESSION/CLIENT"), kLeft, false);
  layout.LabelValue(_T("HEADER/SESSION/TIME"), kRight, true);
  layout.LabelValue(_T("HEADER/SESSION/DESCRIPTION"), kLeft, false);
  layout.LabelValue(_T("HEADER/SESSION/DURATION"), kRight, true);
  layout.LabelValue(_T("HEADER/SESSION/TRAININGCODE"), kRight, true);
  pdf.NewLine();
  layout.TableStyle();
  layout.TableLine(_T("SCRIPTS"));
  TrendTail(layout);
  layout.TableLine(_T("STATISTICS"));
  layout.Table(_T("POINTS"));
}

void CReportFactory::RenderTrendAcrossScript(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.TitleLine();
  layout.LabelValue(_T("HEADER/DESCRIPTION"), kLeft, true);
  layout.LabelValue(_T("HEADER/CLIENT"), kLeft, true);
  layout.LabelValue(_T("HEADER/SESSION_COUNT"), kLeft, true);
  pdf.NewLine();
  layout.TableStyle();
  // The sessions and scripts tables each bring their own line when drawn, and the NewLine after
  // them adds one more before the notes.
  layout.TablePlus(_T("SESSIONS"));
  layout.TablePlus(_T("SCRIPTS"));
  pdf.NewLine();
  TrendTail(layout);
  layout.TablePlus(_T("STATISTICS"));
  layout.TablePlus(_T("POINTS"));
}

void CReportFactory::RenderImpedanceCheck(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.LabelValue(_T("CHANNELSET"), kLeft, true);
  pdf.NewLine();
  layout.TableStyle();
  layout.Table(_T("IMPEDANCES"));
}

void CReportFactory::RenderFavouriteSummary(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  for (const TCHAR* line : {_T("HEADER/FILE"), _T("HEADER/DESCRIPTION"), _T("HEADER/SESSION_TYPE")})
    layout.LabelValue(line, kLeft, true);
  pdf.NewLine();
  pdf.SetFontStyle(0, 0);
  layout.TableStyle();
  // The two loops form six paths, from RECORDING/CHANNELSETS to REVIEWING/STATISTICS, drawn in
  // that order.
  for (const TCHAR* section : {_T("RECORDING"), _T("REVIEWING")})
    for (const TCHAR* list : {_T("CHANNELSETS"), _T("SCREENS"), _T("STATISTICS")})
      layout.TablePlus(CString(section) + _T("/") + list);
  if (layout.Has(_T("FAV_SCRIPT"))) {
    for (const TCHAR* scripts : {_T("FAV_SCRIPT/SCRIPTS_RECORDING"), _T("FAV_SCRIPT/SCRIPTS_REVIEWING")}) {
      CXmlNode section = layout.Select(scripts);
      // Passing null for the last argument draws the script row without a test, since the section
      // itself was just found.
      if (!section.IsEmpty()) layout.CaptionTable(section, {_T("SCRIPT")}, nullptr);
    }
    layout.TablePlus(_T("FAV_SCRIPT/SCREENS"));
  }
  if (layout.Has(_T("EXCEL_OPTIONS")))
    layout.CaptionTable(layout.Select(_T("EXCEL_OPTIONS")),
                        {_T("EXPORT_FILENAME"), _T("AUTOLUNCH"), _T("AUTOLUNCH_FILENAME")}, _T("EXPORT_FILENAME"));
  // Here the TYPE element decides: without it the section shows only its caption, not three empty
  // rows.
  if (layout.Has(_T("REJECTIONS")))
    layout.CaptionTable(layout.Select(_T("REJECTIONS")), {_T("TYPE"), _T("CHANNEL"), _T("THRESHOLD")}, _T("TYPE"));
}

void CReportFactory::RenderPredefinedLabels(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  // Start is not called, so text alignment keeps the builder's own setting, while TableStyle
  // supplies the colours.
  pdf.SetFontStyle(0, 0);
  layout.TableStyle();
  layout.Table(_T("LABELS"));
}

void CReportFactory::RenderHomeTrainer(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.LabelValue(_T("HEADER/CLIENT"), kLeft, true);
  layout.TableStyle();
  layout.TablePlus(_T("PRESCRIPTIONS"));
  layout.Table(_T("MARKERS"));
}

void CReportFactory::RenderCurrentStatistics(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.LabelValue(_T("HEADER/SESSION/CLIENT"), kLeft, true);
  pdf.NewLine();
  layout.TableStyle();
  layout.TablePlus(_T("STATISTICS"));
}

void CReportFactory::RenderScreenComponents(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  // The description is free text and is wrapped whole over the content width; LabelValue would
  // split it at a colon.
  pdf.WriteWrappedText(layout.Text(_T("HEADER/DESCRIPTION")), static_cast<int>(pdf.GetLeftX()),
                       static_cast<int>(pdf.GetContentWidth()), true, false);
  if (layout.Has(_T("HEADER/CHANNELSET"))) layout.LabelValue(_T("HEADER/CHANNELSET"), kLeft, true);
  layout.TableStyle();
  pdf.NewLine();
  CXmlNode components = layout.Select(_T("COMPONENTS_TABLE"));
  if (components.IsEmpty()) return;
  // The table paths are relative to COMPONENTS_TABLE, and the list fixes the order in which the
  // kinds appear. Kinds without a table take no space.
  for (const TCHAR* kind : {_T("BMP"), _T("AVI"), _T("MID"), _T("MP3"), _T("WAV"), _T("TLT"), _T("SWF"), _T("PAL"),
                            _T("XML"), _T("HTML5")})
    if (layout.Table(components, kind)) pdf.NewLine();
}

void CReportFactory::RenderLineTemplate(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.LabelValue(_T("HEADER/FILE"), kLeft, true);
  pdf.NewLine();
  // The report consists of the file line and this one picture; without a GRAPH element nothing
  // follows the line.
  layout.Picture(_T("GRAPH"));
}

void CReportFactory::RenderClientList(CPDFBuilder& pdf, CXmlDocument& document) {
  Layout layout(pdf, document);
  layout.Start();
  layout.LabelValue(_T("HEADER/CLIENT"), kLeft, true);
  layout.LabelValue(_T("HEADER/CLINIC"), kLeft, true);
  layout.TableStyle();
  layout.TableLine(_T("CLIENTS"));
  layout.TableLine(_T("MARKERS"));
}

// Finds the layout by number and runs it. The numbers have gaps: 40 runs RenderScreenComponents,
// while 13 matches nothing, draws nothing and returns false. A new layout needs a row here to be
// reachable by kind. RenderGraphs has none because it is a step of other layouts, not a report. An
// exception from a layout passes through to the caller.
bool CReportFactory::RenderKind(int reportKind, CPDFBuilder& pdf, CXmlDocument& document) {
  using Render = void (*)(CPDFBuilder&, CXmlDocument&);
  static const std::pair<int, Render> kLayouts[] = {
      {0, RenderOpenSession},     {1, RenderSelectedSegment},   {2, RenderSelectedArea},
      {3, RenderMultiSettings},   {4, RenderTrendAcrossOpenDisplay}, {5, RenderProtocolSession},
      {6, RenderTrendInsideScript}, {7, RenderTrendAcrossScript}, {8, RenderImpedanceCheck},
      {9, RenderFavouriteSummary}, {10, RenderPredefinedLabels}, {11, RenderHomeTrainer},
      {12, RenderCurrentStatistics}, {40, RenderScreenComponents}, {41, RenderLineTemplate},
      {50, RenderClientList},
  };
  for (const auto& [kind, render] : kLayouts) {
    if (kind != reportKind) continue;
    render(pdf, document);
    return true;
  }
  return false;
}

}  // namespace QZRReports
