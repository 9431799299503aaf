// The diagram control: items and their z-order, arrow ends on box borders,
// deletion asked of the owner, the Graphviz layouts, zoom, the rendering,
// picture files and the clipboard.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "ChartTestSupport.h"
#include "NumericLocale.h"
#include "charts/CFlowChart.h"
#include "charts/FlowChart.h"
#include "charts/LayeredLayout.h"
#include "gdi/FreeImageApi.h"
#include "win32/UserClipboard.h"

namespace {

using charts::BoxStyle;
using charts::DiagramArrow;
using charts::DiagramBox;
using charts::FlowChart;
using charts::LayeredLayout;
using charts::LayoutOrientation;

// Drives the diagram as a bare object where its geometry is enough, and inside a chart window
// where keys, pictures or the clipboard are tested. Box makes the boxes used throughout, 144 by 48
// with the top left at the given place, so the expected numbers follow from that size. It puts the
// style into the chart's settings first, because CreateBox takes none, and then sets the tag that
// FindBox looks for. Arrows join boxes that already exist, and arranging, scrolling or saving
// comes after both.
DiagramBox* Box(FlowChart& chart, double x, double y, long tag, BoxStyle style = BoxStyle::RoundRect) {
  chart.EditSettings().boxStyle = style;
  DiagramBox* box = chart.CreateBox(x, y, 144, 48);
  box->tag = tag;
  return box;
}

// The layout tests compare centres across the direction of the layers: y when they run to the
// right, x when they run down.
double CentreX(const DiagramBox& b) { return b.left + b.width / 2; }
double CentreY(const DiagramBox& b) { return b.top + b.height / 2; }

TEST(FlowChart, ItemsCountTheirZOrderTogetherAndAreFoundByTag) {
  FlowChart chart;
  DiagramBox* a = Box(chart, 0, 0, 7);
  DiagramBox* b = Box(chart, 200, 0, 100003);
  DiagramArrow* arrow = chart.CreateArrow(a, b);
  DiagramBox* c = Box(chart, 400, 0, 9);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(a->zIndex, 0);
  EXPECT_EQ(b->zIndex, 1);
  EXPECT_EQ(arrow->zIndex, 2);
  EXPECT_EQ(c->zIndex, 3);
  EXPECT_EQ(chart.FindBox(100003), b);
  EXPECT_EQ(chart.FindBox(8), nullptr);

  // An arrow may only join boxes of its own diagram; a box from another one gives null and leaves
  // the numbering here as it was.
  FlowChart other;
  DiagramBox* foreign = Box(other, 0, 0, 1);
  EXPECT_EQ(chart.CreateArrow(a, foreign), nullptr) << "a box of another diagram";

  // The arrow goes with box a, and the rest close up without gaps: b drops from 1 to 0 and c from
  // 3 to 1.
  chart.DeleteBox(a);
  EXPECT_TRUE(chart.Arrows().empty()) << "a box takes its arrows";
  EXPECT_EQ(b->zIndex, 0);
  EXPECT_EQ(c->zIndex, 1);
  chart.ClearAll();
  EXPECT_TRUE(chart.Boxes().empty());
  EXPECT_EQ(Box(chart, 0, 0, 1)->zIndex, 0);
}

// An arrow starts where the line between the two centres crosses the border of its origin. For the
// ellipse at 45 degrees, x = y = 72 * 24 / sqrt(72 * 72 + 24 * 24), about 22.77, so the start is
// near (94.77, 46.77).
TEST(FlowChart, ArrowsEndOnTheBordersOfTheirBoxes) {
  // Where x = y meets the ellipse of half sizes 72 and 24.
  const double kDiagonal = 1 / std::sqrt(1 / (72.0 * 72) + 1 / (24.0 * 24));
  struct Case {
    BoxStyle style;
    double x, y;  // the destination's top left; the origin is at 0, 0
    double startX, startY;
  };
  // Origin centre (72, 24), half sizes 72 and 24.
  const Case cases[] = {
      {BoxStyle::RoundRect, 400, 0, 144, 24},  // straight right: the right side
      {BoxStyle::Rectangle, 0, 300, 72, 48},   // straight down: the bottom
      {BoxStyle::Ellipse, 400, 0, 144, 24},    // an ellipse's rightmost point
      {BoxStyle::Ellipse, 300, 300, 72 + kDiagonal, 24 + kDiagonal},  // 45 degrees out of the ellipse
  };
  // Each case gets its own diagram, so no earlier box or arrow can play a part.
  for (const Case& c : cases) {
    FlowChart chart;
    DiagramBox* from = Box(chart, 0, 0, 1, c.style);
    DiagramBox* to = Box(chart, c.x, c.y, 2, c.style);
    const DiagramArrow* arrow = chart.CreateArrow(from, to);
    // A new arrow is one straight line: front is its end at the origin, back its end at the
    // destination.
    ASSERT_EQ(arrow->points.size(), 2u);
    EXPECT_NEAR(arrow->points.front().x, c.startX, 0.01) << static_cast<int>(c.style) << " to " << c.x << "," << c.y;
    EXPECT_NEAR(arrow->points.front().y, c.startY, 0.01) << static_cast<int>(c.style) << " to " << c.x << "," << c.y;
  }
}

// An owner that counts the questions and gives the same answer to each. The comma expression
// counts first and then returns allow, so refused requests are counted too.
class Refusing : public charts::FlowChartListener {
 public:
  bool RequestDeleteBox(const DiagramBox&) override { return ++asked, allow; }
  bool RequestDeleteArrow(const DiagramArrow&) override { return ++asked, allow; }
  bool allow = false;
  int asked = 0;
};

TEST(FlowChart, TheDeleteKeyAsksTheOwnerForEachSelectedItem) {
  charttest::ChartWindow window(charts::kFlowChartClass, 400, 200);
  FlowChart& chart = *charts::FlowChartOf(window.hwnd());
  Refusing owner;
  chart.SetListener(&owner);
  DiagramBox* a = Box(chart, 0, 0, 1);
  DiagramBox* b = Box(chart, 200, 0, 2);
  DiagramArrow* arrow = chart.CreateArrow(a, b);
  chart.AddToSelection(a);
  chart.AddToSelection(arrow);
  // SendMessage returns after the key is handled, so the results can be checked at once. Two items
  // are selected, so two questions are asked, and the refusal leaves both in place.
  SendMessage(window.hwnd(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(owner.asked, 2);
  EXPECT_EQ(chart.Boxes().size(), 2u);
  EXPECT_EQ(chart.Arrows().size(), 1u);
  owner.allow = true;
  // Refused items stay selected, so the second press needs no new selection. Box a and the arrow
  // go, b stays, and the selection is left empty.
  SendMessage(window.hwnd(), WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(chart.Boxes().size(), 1u);
  EXPECT_TRUE(chart.Arrows().empty());
  EXPECT_TRUE(chart.Selection().empty());
}

TEST(FlowChart, FittingToTextOnlyEverGrowsABox) {
  FlowChart chart;
  DiagramBox* box = Box(chart, 0, 0, 1);
  box->textStyle = 16;  // broken at words
  box->text = u"Gráfico de barras 12\nUmbral: Alpha\nCanal 3\nCanal 5\nCanal 7";
  // The width is kept and only the height follows the text, here five lines because of the four
  // line breaks.
  chart.FitSizeToText(box);
  EXPECT_EQ(box->width, 144);
  EXPECT_GT(box->height, 60) << "five lines do not fit in 48";
  // A single letter needs far less room than the box has, yet neither side shrinks: the present
  // size is the lower limit.
  DiagramBox* small = Box(chart, 0, 100, 2);
  small->text = u"x";
  chart.FitSizeToText(small);
  EXPECT_EQ(small->width, 144);
  EXPECT_EQ(small->height, 48);
}

// A chain 1 -> 2 -> 3 and, apart from it, 4 -> 5.
class Layouts : public ::testing::Test {
 protected:
  // The boxes start in one row, 176 apart and so with gaps of 32, which none of the distances
  // asked for below equals. A gap of 96 or 8 can thus only come from the arrangement.
  Layouts() {
    for (long tag = 1; tag <= 5; ++tag) Box(chart, (tag - 1) * 176, 0, tag);
    chart.CreateArrow(chart.FindBox(1), chart.FindBox(2));
    chart.CreateArrow(chart.FindBox(2), chart.FindBox(3));
    chart.CreateArrow(chart.FindBox(4), chart.FindBox(5));
  }
  // Looks the box up afresh and dereferences it without a check, so the tag must be one of 1 to 5.
  const DiagramBox& At(long tag) { return *chart.FindBox(tag); }
  FlowChart chart;
};

// The view was on the boxes' first places, lower down: the arranged
// diagram is shown from its start, the gap before the first box in view.
TEST_F(Layouts, TheViewShowsTheArrangedDiagramFromItsStart) {
  for (const auto& box : chart.Boxes()) box->top += 400;
  // The client size comes first because scrolling is limited by it. The document is then fitted to
  // the moved boxes and the view put at its start, so a view left there by the arrangement would
  // miss the boxes' new places.
  chart.SetClientSize(400, 300);
  chart.FitDocToObjects(2);
  chart.ScrollTo(chart.Document().left, chart.Document().top);
  LayeredLayout layout;
  layout.xGap = layout.yGap = 8;
  ASSERT_TRUE(chart.ArrangeDiagram(layout));
  const POINT first = chart.ToClient({At(1).left, At(1).top});
  EXPECT_EQ(first.x, 8);
  EXPECT_EQ(first.y, 8);
}

TEST_F(Layouts, LayersFollowTheOrientationAndGroupsArePlacedApart) {
  LayeredLayout layout;
  layout.orientation = LayoutOrientation::Horizontal;
  layout.layerDistance = 96;
  layout.nodeDistance = 80;
  layout.xGap = layout.yGap = 8;
  layout.multipleGraphsPlacement = charts::GraphsPlacement::Vertical;
  ASSERT_TRUE(chart.ArrangeDiagram(layout));
  EXPECT_NEAR(At(2).left - (At(1).left + 144), 96, 1) << "one layer distance between layers";
  EXPECT_NEAR(CentreY(At(1)), CentreY(At(2)), 1);
  EXPECT_NEAR(At(1).left, 8, 1);
  EXPECT_NEAR(At(1).top, 8, 1);
  // The second group has to clear the first box's height of 48 and the gap of 8; the 1 is slack,
  // as in the checks above.
  EXPECT_GE(At(4).top, At(1).top + 48 + 8 - 1) << "the second group below the first";
  for (const auto& arrow : chart.Arrows()) {
    ASSERT_GE(arrow->points.size(), 2u);
    EXPECT_NEAR(arrow->points.front().x, arrow->origin->left + 144, 1) << "leaves the right side";
    EXPECT_NEAR(arrow->points.back().x, arrow->destination->left, 1) << "enters the left side";
  }

  // The same diagram is arranged again with both directions swapped, which also shows that the
  // first arrangement leaves nothing behind: the distance of 96 is now measured downwards and the
  // groups stand side by side.
  layout.orientation = LayoutOrientation::Vertical;
  layout.multipleGraphsPlacement = charts::GraphsPlacement::Horizontal;
  ASSERT_TRUE(chart.ArrangeDiagram(layout));
  EXPECT_NEAR(At(2).top - (At(1).top + 48), 96, 1);
  EXPECT_NEAR(CentreX(At(1)), CentreX(At(2)), 1);
  EXPECT_GE(At(4).left, At(1).left + 144 + 8 - 1) << "the second group beside the first";
  // The arrows must be routed anew as well, from the bottom of one box to the top of the next, and
  // not keep their ends on the left and right sides.
  for (const auto& arrow : chart.Arrows()) {
    EXPECT_NEAR(arrow->points.front().y, arrow->origin->top + 48, 1) << "leaves the bottom";
    EXPECT_NEAR(arrow->points.back().y, arrow->destination->top, 1) << "enters the top";
  }
  const charts::DocRect doc = chart.Document();
  EXPECT_GE(doc.right, At(5).left + 144);
}

// The program runs with the user's numeric locale, whose point may be a
// comma; the layout's distances still reach the layered arrangement whole.
TEST_F(Layouts, TheDistancesKeepTheirFractionsUnderADecimalCommaLocale) {
  // Set before the arrangement, so that any number written or read as text on the way meets the
  // comma. The gap expected is the same 96 as under the usual locale.
  NumericLocale locale("es_ES.UTF-8");
  LayeredLayout layout;
  layout.orientation = LayoutOrientation::Horizontal;
  layout.layerDistance = 96;
  layout.xGap = layout.yGap = 8;
  ASSERT_TRUE(chart.ArrangeDiagram(layout));
  EXPECT_NEAR(At(2).left - (At(1).left + 144), 96, 1) << "one layer distance between layers";
}

TEST(FlowChartZoom, StepsFitsAndMapsPixels) {
  FlowChart chart;
  chart.SetClientSize(400, 300);
  Box(chart, 0, 0, 1);
  Box(chart, 1600, 600, 2);
  chart.FitDocToObjects(0);
  // One step is ten points: 100 goes to 110, back to 100 and on to 90.
  chart.ZoomIn();
  EXPECT_EQ(chart.ZoomFactor(), 110);
  chart.ZoomOut();
  chart.ZoomOut();
  EXPECT_EQ(chart.ZoomFactor(), 90);
  // The width decides, as 400 / 1744 is 0.229 and 300 / 648 is 0.463. The percentage has to be
  // rounded down: at 22 the diagram is 384 pixels wide, at 23 it would be 401 and no longer fit.
  chart.ZoomToFit();
  EXPECT_EQ(chart.ZoomFactor(), 22) << "1744 units across 400 pixels";
  const POINT corner = chart.ToClient({1744, 648});
  EXPECT_LE(corner.x, 400);
  EXPECT_LE(corner.y, 300);
  chart.SetZoomFactor(100);
  // At 100 percent the furthest scroll is 1744 - 400 = 1344, which puts the document's right edge
  // exactly on the window's, at client x 400.
  chart.ScrollTo(5000, 5000);
  EXPECT_EQ(chart.ScrollPosition().x, 1744 - 400) << "scrolling stops at the document's end";
  EXPECT_EQ(chart.ToClient({1744, 648}).x, 400);
}

// Two boxes joined by an arrow, drawn in the window.
class FlowChartRender : public ::testing::Test {
 protected:
  // Line, head and the two kinds of handle get four different colours, so that each can be counted
  // by itself. The boxes are 136 apart, from 164 to 300, and the arrow runs between them at y =
  // 74.
  FlowChartRender() : window(charts::kFlowChartClass, 500, 200), chart(*charts::FlowChartOf(window.hwnd())) {
    charts::FlowChartSettings& s = chart.EditSettings();
    s.arrowColor = RGB(255, 0, 0);
    s.arrowFillColor = RGB(0, 187, 0);
    s.selMnpColor = RGB(0, 255, 0);
    s.activeMnpColor = RGB(255, 0, 255);
    from = Box(chart, 20, 50, 1, BoxStyle::Ellipse);
    to = Box(chart, 300, 50, 2);
    arrow = chart.CreateArrow(from, to);
    arrow->text = u"Acción0 (Lleno)";
  }
  // Must stay declared before chart: members are initialised in this order, and chart is looked up
  // from the window's handle.
  charttest::ChartWindow window;
  FlowChart& chart;
  DiagramBox* from;
  DiagramBox* to;
  DiagramArrow* arrow;
};

TEST_F(FlowChartRender, BoxesArrowsHeadsTextsAndHandlesShow) {
  chart.AddToSelection(from);
  // The box added last is the active one, so its handles take the active colour and those of the
  // first box the plain selection colour.
  chart.AddToSelection(to);
  const auto picture = window.Render("flowchart_boxes");
  const COLORREF fill = chart.Settings().boxFillColor;
  // The centre of the ellipse is (20 + 72, 50 + 24). The next point, (24, 54), is inside its
  // bounding box but outside the curve, which tells an ellipse from a rectangle.
  EXPECT_EQ(picture->At(92, 74), fill) << "inside the ellipse";
  EXPECT_EQ(picture->At(24, 54), charttest::kWhite) << "the ellipse's corner stays background";
  EXPECT_EQ(picture->At(306, 54), fill) << "a rounded rectangle's corner region is mostly inside";
  EXPECT_GT(picture->Count(RECT{170, 73, 280, 76}, RGB(255, 0, 0)), 100) << "the red arrow line";
  EXPECT_GT(picture->Count(RECT{288, 68, 300, 80}, RGB(0, 187, 0)), 10) << "the green head";
  EXPECT_GT(picture->CountDark(RECT{170, 50, 290, 72}), 20) << "the arrow's text above it";
  EXPECT_GT(picture->Count(RECT{15, 45, 25, 55}, RGB(0, 255, 0)), 10) << "a selected box's handle";
  EXPECT_GT(picture->Count(RECT{295, 45, 305, 55}, RGB(255, 0, 255)), 10) << "the active box's handle";

  // At half size the centre moves from (92, 74) to (46, 37), and pixel (92, 74) now shows document
  // point (184, 148), below both boxes.
  chart.SetZoomFactor(50);
  const auto half = window.Render("flowchart_half");
  EXPECT_EQ(half->At(46, 37), fill) << "the ellipse's centre at half size";
  EXPECT_EQ(half->At(92, 74), charttest::kWhite);
}

TEST_F(FlowChartRender, EachPictureFormatIsWrittenAsItsExtensionSays) {
  const std::filesystem::path folder = std::filesystem::path(AURELON_RENDER_DIR) / "flowchart_save";
  std::filesystem::create_directories(folder);
  const charts::DocRect doc = chart.Document();
  const std::pair<const char*, FREE_IMAGE_FORMAT> cases[] = {
      {"d.bmp", FIF_BMP}, {"d.jpg", FIF_JPEG}, {"d.jpeg", FIF_JPEG}, {"d.gif", FIF_GIF}, {"d.tif", FIF_TIFF}, {"d.png", FIF_PNG}};
  for (const auto& [name, format] : cases) {
    const std::string path = (folder / name).string();
    // The path is widened character by character, which holds only for ASCII paths.
    ASSERT_TRUE(chart.SaveToBitmap(std::u16string(path.begin(), path.end()), doc)) << name;
    // The type is read from the file's contents, so a file in another format under the right
    // extension would be noticed.
    EXPECT_EQ(FreeImage_GetFileType(path.c_str(), 0), format) << name;
    FIBITMAP* loaded = FreeImage_Load(format, path.c_str(), 0);
    ASSERT_NE(loaded, nullptr) << name;
    // Pixel colours can only be read from images without a palette, and GIF has one, so every
    // picture is brought to 24 bits first.
    FIBITMAP* back = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    EXPECT_EQ(FreeImage_GetWidth(back), static_cast<unsigned>(std::ceil(doc.right - doc.left))) << name;
    RGBQUAD pixel{};
    // FreeImage counts rows from the bottom; the ellipse's centre.
    FreeImage_GetPixelColor(back, static_cast<unsigned>(92 - doc.left), FreeImage_GetHeight(back) - 1 - static_cast<unsigned>(74 - doc.top), &pixel);
    // JPEG is lossy and GIF limited to a palette, so the colour may be off by up to 8.
    EXPECT_NEAR(pixel.rgbBlue, GetBValue(chart.Settings().boxFillColor), 8) << name;
    FreeImage_Unload(back);
  }
  const std::string other = (folder / "d.xyz").string();
  EXPECT_FALSE(chart.SaveToBitmap(std::u16string(other.begin(), other.end()), doc));
}

// The records of an enhanced metafile by type, walked by their sizes.
std::map<uint32_t, int> MetafileRecords(const std::vector<uint8_t>& file, std::u16string& description, std::u16string& texts) {
  std::map<uint32_t, int> counts;
  auto u32 = [&file](size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, file.data() + at, 4);
    return value;
  };
  // The header holds the description's length in characters and its offset in the file; the length
  // counts a closing character, which is left out.
  const uint32_t length = u32(60), offset = u32(64);
  description.assign(reinterpret_cast<const char16_t*>(file.data() + offset), length - 1);
  for (size_t at = 0; at + 8 <= file.size();) {
    const uint32_t type = u32(at), size = u32(at + 4);
    // A size of at least 8 keeps the walk moving forward, and the check against the end keeps it
    // inside the file.
    if (size < 8 || size % 4 || at + size > file.size()) return {};
    ++counts[type];
    // Within a text record the character count is at 44 and the string's offset, counted from the
    // record's start, at 48.
    if (type == 84) texts.append(reinterpret_cast<const char16_t*>(file.data() + at + u32(at + 48)), u32(at + 44)) += u'|';
    at += size;
    if (type == 14) EXPECT_EQ(at, file.size()) << "the end record ends the file";
  }
  return counts;
}

TEST_F(FlowChartRender, TheMetafileRecordsShapesLinesAndTexts) {
  from->text = u"EMG";
  const std::filesystem::path path = std::filesystem::path(AURELON_RENDER_DIR) / "flowchart_save" / "d.emf";
  std::filesystem::create_directories(path.parent_path());
  ASSERT_TRUE(chart.SaveToMetaFile(std::u16string(path.u16string()), u"flowchart as metafile"));
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(file.size(), 100u);
  uint32_t signature = 0, bytes = 0;
  // The header's own signature and byte count are checked before the records are walked; the count
  // has to equal the real length of the file.
  std::memcpy(&signature, file.data() + 40, 4);
  std::memcpy(&bytes, file.data() + 48, 4);
  EXPECT_EQ(signature, 0x464D4520u);
  EXPECT_EQ(bytes, file.size());
  std::u16string description, texts;
  const std::map<uint32_t, int> records = MetafileRecords(file, description, texts);
  EXPECT_EQ(description, u"flowchart as metafile");
  EXPECT_EQ(records.at(1), 1) << "one header";
  EXPECT_EQ(records.at(14), 1) << "one end";
  EXPECT_EQ(records.at(42), 1) << "the ellipse";
  EXPECT_EQ(records.at(44), 1) << "the rounded rectangle";
  EXPECT_EQ(records.at(87), 1) << "the arrow's line";
  EXPECT_EQ(records.at(86), 1) << "its head";
  // The arrow's text comes first although the arrow was created after both boxes, and the box
  // without a text adds no record.
  EXPECT_EQ(texts, u"Acción0 (Lleno)|EMG|");
}

TEST_F(FlowChartRender, CopyPutsTheSelectionOnTheClipboard) {
  EXPECT_FALSE(chart.CopyToClipboard()) << "nothing selected";
  chart.AddToSelection(to);
  ASSERT_TRUE(chart.CopyToClipboard());
  ASSERT_TRUE(OpenClipboard(nullptr));
  // The bitmap stays the clipboard's property: it is measured before the clipboard is closed, and
  // not deleted here.
  auto* bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  BITMAP bm{};
  ASSERT_NE(bitmap, nullptr);
  GetObject(bitmap, sizeof bm, &bm);
  CloseClipboard();
  // One pixel more than the box each way, 144 + 1 by 48 + 1, so the last border line is in the
  // picture.
  EXPECT_EQ(bm.bmWidth, 145) << "the selected box alone";
  EXPECT_EQ(bm.bmHeight, 49);
}

// %D is the date, %P the word for page, %C the page's number and %N the number of pages. A doubled
// sign gives one, while an unknown code and a sign at the very end stay as written.
TEST(FlowChartPrint, HeadersExpandTheirCodes) {
  const std::pair<const char16_t*, std::u16string> cases[] = {
      {u"%D   %P %C / %N", u"18/12/2026   Página 2 / 5"}, {u"100%% %X", u"100% %X"}, {u"end %", u"end %"}};
  for (const auto& [format, header] : cases)
    EXPECT_EQ(charts::ExpandPageHeader(format, u"18/12/2026", u"Página", 2, 5), header);
}

TEST(FlowChartPrint, ThePreviewShowsPagesOfTheDocumentAndGoesWithTheDiagram) {
  // Held by pointer so that the diagram can be destroyed while the preview is still open.
  auto chart = std::make_unique<FlowChart>();
  Box(*chart, 0, 0, 1);
  Box(*chart, 1600, 600, 2);
  chart->FitDocToObjects(0);  // 1744 x 648
  EXPECT_EQ(chart->PageCount(false), 3) << "three pages across, upright";
  EXPECT_EQ(chart->PageCount(true), 2);
  // The title and header are set before the window is opened and shows its first page.
  chart->PrintOptions().headerFormat = u"%D   %P %C / %N";
  chart->PrintOptions().headerStrPage = u"Página";
  chart->PrintOptions().previewWndTitle = u"Informe de pantalla: Main.scr";
  HWND preview = chart->OpenPreviewWindow(nullptr, 0, 0, 1024, 768);
  ASSERT_NE(preview, nullptr);
  char16_t title[64] = {};
  GetWindowText(preview, title, 64);
  EXPECT_EQ(std::u16string(title), u"Informe de pantalla: Main.scr");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(preview, 1))) << "no printer to print on";
  const std::filesystem::path folder = AURELON_RENDER_DIR;
  RenderWindowToPng(preview, folder / "charts_flowchart_preview.png");
  {
    // The block frees the bitmap and its DC before the page is changed; the picture is a copy and
    // would not follow the window.
    charttest::Probe first(RenderWindowToBitmap(preview));
    // The upright page is centred below the buttons: white paper on grey.
    EXPECT_EQ(first.At(20, 400), RGB(128, 128, 128));
    EXPECT_EQ(first.At(512, 700), charttest::kWhite);
    EXPECT_GT(first.CountDark(RECT{290, 92, 400, 106}), 30) << "the header line";
    EXPECT_EQ(first.At(340, 125), chart->Settings().boxFillColor) << "the first box on the first page";
  }
  SendMessage(preview, WM_COMMAND, 5, 0);  // next page
  SendMessage(preview, WM_COMMAND, 6, 0);  // landscape
  RenderWindowToPng(preview, folder / "charts_flowchart_preview_landscape.png");
  {
    charttest::Probe turned(RenderWindowToBitmap(preview));
    EXPECT_EQ(turned.At(512, 150), charttest::kWhite) << "the turned page is wider";
    EXPECT_EQ(turned.At(150, 150), charttest::kWhite);
  }
  // Destroying the diagram has to close its preview too, or the window would go on drawing from a
  // diagram that no longer exists.
  chart.reset();
  EXPECT_FALSE(IsWindow(preview)) << "the preview goes with the diagram";
}

}  // namespace
