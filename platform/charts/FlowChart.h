// The diagram control: boxes joined by arrows on a document that the
// window shows zoomed and scrolled. Boxes are ellipses, rectangles or
// rounded rectangles carrying a text, a tool tip, a tag and user data;
// arrows run from an origin box to a destination box through control points
// that a layout (or the caller) places, with a triangle head and a text
// along their longest segment. Every item has a z-index: its place in the
// order of creation, boxes and arrows counted together.
//
// The model paints into any device context; its window (FlowChartWindow)
// feeds it the mouse and keys. Deleting an item from the keyboard is first
// asked of the listener, which may refuse it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gdi/GdiTypes.h"

namespace charts {

class ChartView;
class LayeredLayout;

// Values as the control's type library numbers them.
enum class BoxStyle { Rectangle = 0, Ellipse = 1, RoundRect = 2 };
enum class ArrowHead { None = 0, Arrow = 1, Triangle = 2 };
enum class ArrowTextStyle { Follow = 0, Rotate = 1 };
enum class Behavior { Modify = 0, Create = 1, DoNothing = 2 };
enum class RestrictToDoc { None = 0, Intersection = 1, Inside = 2 };

// A box's text style is a set of DrawText format flags (37: one line,
// centred both ways; 16: lines broken at words, from the top left).
struct DiagramBox {
  double left = 0, top = 0, width = 0, height = 0;
  BoxStyle style = BoxStyle::RoundRect;
  std::u16string text;
  std::u16string toolTip;
  long userData = 0;
  long tag = 0;
  UINT textStyle = 37;
  int zIndex = 0;
};

struct DiagramPoint {
  double x = 0, y = 0;
};

struct DiagramArrow {
  DiagramBox* origin = nullptr;
  DiagramBox* destination = nullptr;
  std::u16string text;
  bool allowMoveStart = true;
  bool allowMoveEnd = true;
  // From the origin's border to the destination's; at least two.
  std::vector<DiagramPoint> points;
  int zIndex = 0;
};

// The owner's say on edits the user asks for.
class FlowChartListener {
 public:
  virtual ~FlowChartListener() = default;
  virtual bool RequestDeleteBox(const DiagramBox& /*box*/) { return true; }
  virtual bool RequestDeleteArrow(const DiagramArrow& /*arrow*/) { return true; }
};

// The document area, in document units (pixels at 100 %).
struct DocRect {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct FlowChartSettings {
  Behavior behavior = Behavior::Modify;
  int gridSize = 16;
  BoxStyle boxStyle = BoxStyle::RoundRect;
  ArrowHead arrowHead = ArrowHead::Triangle;
  ArrowTextStyle arrowTextStyle = ArrowTextStyle::Follow;
  COLORREF arrowFillColor = RGB(255, 255, 255);
  COLORREF arrowColor = RGB(0, 0, 0);
  bool arrowsSplittable = false;
  bool boxesExpandable = false;
  bool showShadows = true;
  COLORREF backColor = RGB(255, 255, 255);
  COLORREF boxFillColor = RGB(220, 232, 250);
  COLORREF boxFrameColor = RGB(0, 0, 0);
  int boxSelStyle = 9;
  COLORREF activeMnpColor = RGB(255, 255, 255);
  COLORREF selMnpColor = RGB(170, 170, 170);
  bool showToolTips = true;
  RestrictToDoc restrictToDoc = RestrictToDoc::None;
  bool autoScroll = true;
  bool autoSizeDoc = true;
};

// What printing and its preview show: the page header (%D the date, %P the
// page word, %C the page, %N the pages), the document's title, and the
// preview window's texts.
struct FlowChartPrintOptions {
  std::u16string headerFormat = u"%P %C / %N";
  bool interior = true;
  bool images = true;
  std::u16string title;
  std::u16string previewStrPrint = u"Print";
  std::u16string previewStrZoomIn = u"Zoom in";
  std::u16string previewStrZoomOut = u"Zoom out";
  std::u16string previewStrPrevPage = u"Previous page";
  std::u16string previewStrNextPage = u"Next page";
  std::u16string previewStrLandscape = u"Landscape";
  std::u16string previewStrPortrait = u"Portrait";
  std::u16string previewStrFitPage = u"Fit page";
  std::u16string previewStrClose = u"Close";
  std::u16string headerStrPage = u"Page";
  std::u16string previewWndTitle = u"Print preview";
};

// The header of a printed page from its format.
std::u16string ExpandPageHeader(const std::u16string& format, const std::u16string& date, const std::u16string& pageWord,
                                int page, int pages);

class FlowChart {
 public:
  FlowChart();
  ~FlowChart();
  FlowChart(const FlowChart&) = delete;
  FlowChart& operator=(const FlowChart&) = delete;

  void SetView(ChartView* view) { view_ = view; }
  void SetListener(FlowChartListener* listener) { listener_ = listener; }

  const FlowChartSettings& Settings() const { return settings_; }
  // Each edit repaints.
  FlowChartSettings& EditSettings();

  // A box of the default style at (x, y) in document units.
  DiagramBox* CreateBox(double x, double y, double width, double height);
  // Null when either box is not one of this diagram's.
  DiagramArrow* CreateArrow(DiagramBox* origin, DiagramBox* destination);
  // The first box with the tag, or null.
  DiagramBox* FindBox(long tag) const;
  // Boxes and arrows in creation order; the pointers stay valid until the
  // item is deleted or the diagram cleared.
  const std::vector<std::unique_ptr<DiagramBox>>& Boxes() const { return boxes_; }
  const std::vector<std::unique_ptr<DiagramArrow>>& Arrows() const { return arrows_; }
  void ClearAll();
  // Deletes an item and (for a box) its arrows, without asking anyone.
  void DeleteBox(DiagramBox* box);
  void DeleteArrow(DiagramArrow* arrow);
  // What the user's Delete key does: each selected item whose deletion the
  // listener allows goes.
  void DeleteSelection();

  // Grows the box, never shrinking it, until its text fits at its text
  // style in the diagram's font.
  void FitSizeToText(DiagramBox* box);
  // After the caller moved control points: the arrow is redrawn.
  void UpdateArrow(DiagramArrow* arrow);
  // The arrow's ends on the borders of its boxes, towards its next points.
  void AttachEnds(DiagramArrow& arrow) const;

  // Selection: the last item added is the active one.
  void AddToSelection(const void* item);
  void ClearSelection();
  bool IsSelected(const void* item) const;
  const std::vector<const void*>& Selection() const { return selection_; }

  // The document: grown to the objects while AutoSizeDoc is on.
  DocRect Document() const { return document_; }
  void SetDocument(const DocRect& document);
  // The document becomes the objects' bounds widened by `gap`.
  void FitDocToObjects(double gap);
  // The bounds of every box and arrow; empty at the origin when none.
  DocRect ObjectBounds() const;

  // Per cent.
  double ZoomFactor() const { return zoom_; }
  void SetZoomFactor(double percent);
  void ZoomIn();
  void ZoomOut();
  // The whole document in the client area.
  void ZoomToFit();
  // The document point at the client area's top left corner.
  DiagramPoint ScrollPosition() const { return scroll_; }
  void ScrollTo(double x, double y);
  void SetClientSize(int width, int height);
  SIZE ClientSize() const { return client_; }
  POINT ToClient(DiagramPoint point) const;
  DiagramPoint ToDocument(POINT pixel) const;

  // False when the layout could not run; the diagram is then unchanged.
  bool ArrangeDiagram(const LayeredLayout& layout);

  // Hit tests at a document point: the topmost item there, or null.
  DiagramBox* BoxAt(DiagramPoint point) const;
  DiagramArrow* ArrowAt(DiagramPoint point) const;

  // The mouse and keys, from the window (client pixels).
  void MouseDown(POINT point, bool extend);
  void MouseMove(POINT point, bool buttonDown);
  void MouseUp(POINT point);
  void KeyDown(UINT key);
  // The tool tip of the box under a client pixel, when tips are shown.
  std::u16string ToolTipAt(POINT point) const;

  // The view as the window shows it.
  void Paint(HDC hdc) const;
  // The document area [area] drawn at 100 % with (area.left, area.top) at
  // the DC's origin, as pictures and prints take it: every item, or only
  // the selected ones; never the selection's handles.
  void PaintDocument(HDC hdc, const DocRect& area, bool selectedOnly) const;
  // The area as a 32-bit picture; null for an empty area.
  HBITMAP RenderDocument(const DocRect& area, bool selectedOnly) const;

  // The area as a picture file in the format the file name's extension
  // names (BMP, JPEG, GIF, TIFF, PNG); false when it is none of them or
  // the file cannot be written.
  bool SaveToBitmap(const std::u16string& fileName, const DocRect& area) const;
  // The whole document as an enhanced metafile (boxes, lines, polygons and
  // texts as records) with the description in its header; false when the
  // file cannot be written.
  bool SaveToMetaFile(const std::u16string& fileName, const std::u16string& description) const;
  FlowChartPrintOptions& PrintOptions() { return printOptions_; }
  const FlowChartPrintOptions& PrintOptions() const { return printOptions_; }
  // The document cut into pages of A4 paper at 96 pixels to the inch, each
  // with a header line above the diagram, counted row by row.
  int PageCount(bool landscape) const;
  // A page drawn into `target`, scaled to fill it, with its header.
  void PaintPage(HDC hdc, int page, bool landscape, const RECT& target, const std::u16string& date) const;
  // The pages as the user's printer prints them: each drawn at 150 pixels
  // to the inch and handed to the print dialog over `owner`, which names
  // the job after the print title. IDOK once the job went to the printer
  // the user chose, IDCANCEL when it did not.
  INT_PTR PrintPages(HWND owner, bool landscape, const std::u16string& date) const;
  // A preview window of the pages, owned by the window `owner`, at the
  // given place; it goes with the diagram at the latest. Its Print button
  // prints the pages as the preview shows them, upright or turned, where
  // a display shows the print dialog to the user.
  HWND OpenPreviewWindow(HWND owner, int left, int top, int width, int height);

  // The selected items as a picture on the clipboard; false when nothing
  // is selected or the clipboard is busy.
  bool CopyToClipboard() const;

 private:
  void Changed();
  void GrowDocument();
  void Renumber();
  void RemoveFromSelection(const void* item);
  void AutoScrollAt(POINT point);

  ChartView* view_ = nullptr;
  FlowChartListener* listener_ = nullptr;
  FlowChartSettings settings_;
  std::vector<std::unique_ptr<DiagramBox>> boxes_;
  std::vector<std::unique_ptr<DiagramArrow>> arrows_;
  std::vector<const void*> selection_;
  DocRect document_{0, 0, 210, 297};
  double zoom_ = 100;
  DiagramPoint scroll_;
  SIZE client_{0, 0};
  // A box being dragged and where the drag last was.
  DiagramBox* dragged_ = nullptr;
  DiagramPoint dragFrom_;
  int nextZ_ = 0;
  FlowChartPrintOptions printOptions_;
  std::vector<HWND> previews_;
};

}  // namespace charts
