/*
 * Computes the pictures pixel by pixel from small formulas and hands them out as bitmap file
 * bytes. Registration installs one loader callback, which turns a numeric resource name into an
 * id; DrawnPicture picks the size and pixel function for that id. Tool bar strips go a step
 * further: the button order comes from the instrument command tables, each command is looked up in
 * the glyph table, and its shape is tested at the pixel. The pixel functions keep no state, so a
 * picture comes out the same each time it is asked for.
 */
#include "designer/PanelsmithResources.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "datafiles/DrawnBitmap.h"
#include "designer/InstrumentCommands.h"
#include "gdi/Gdi.h"

namespace panelsmith {
namespace {

// The pictograms the tool bar images are made of, on a 16 x 16 grid.
enum class GlyphShape {
  Cross,
  Bars,
  Disc,
  Scale,
  Zigzag,
  Dots,
  Bell,
  Ring,
  Wave,
  Text,
  Digits,
  Spectrum,
  Film,
  Screen,
  Chain,
  Toggle,
  Fork,
  Square,
  Pie,
  Mountain,
  Letter
};

// Pairs a button's command with its shape and colour. The colour must differ from
// kToolImageBackground, or the shape would vanish into the transparent part.
struct Glyph {
  UINT command;
  GlyphShape shape;
  COLORREF colour;
};

constexpr COLORREF kGlyphNavy = RGB(0, 0, 128), kGlyphRed = RGB(200, 0, 0), kGlyphGreen = RGB(0, 128, 0),
                   kGlyphTeal = RGB(0, 128, 128), kGlyphPurple = RGB(128, 0, 128), kGlyphOrange = RGB(224, 112, 0),
                   kGlyphBlack = RGB(0, 0, 0), kGlyphBlue = RGB(0, 64, 224), kGlyphBrown = RGB(128, 64, 0);

// Searched by command, so the order of rows is free. Each button of both tool bars has a row here;
// a button added to a bar without one gets an empty image.
constexpr Glyph kGlyphs[] = {
    {32909, GlyphShape::Cross, kGlyphRed},       {32842, GlyphShape::Bars, kGlyphBlue},
    {32843, GlyphShape::Disc, kGlyphGreen},      {32861, GlyphShape::Scale, kGlyphNavy},
    {32844, GlyphShape::Zigzag, kGlyphPurple},   {32829, GlyphShape::Zigzag, kGlyphPurple},
    {32988, GlyphShape::Zigzag, kGlyphTeal},     {32863, GlyphShape::Dots, kGlyphNavy},
    {32893, GlyphShape::Bell, kGlyphBrown},      {32938, GlyphShape::Ring, kGlyphTeal},
    {32987, GlyphShape::Bars, kGlyphOrange},     {32810, GlyphShape::Wave, kGlyphGreen},
    {32780, GlyphShape::Wave, kGlyphGreen},      {32929, GlyphShape::Mountain, kGlyphGreen},
    {32809, GlyphShape::Wave, kGlyphBlue},       {32808, GlyphShape::Wave, kGlyphPurple},
    {32783, GlyphShape::Letter, kGlyphBlack},    {32784, GlyphShape::Text, kGlyphNavy},
    {32785, GlyphShape::Digits, kGlyphBlack},    {32890, GlyphShape::Digits, kGlyphRed},
    {32905, GlyphShape::Digits, kGlyphGreen},    {32786, GlyphShape::Digits, kGlyphBlue},
    {32782, GlyphShape::Spectrum, kGlyphBlue},   {32821, GlyphShape::Spectrum, kGlyphPurple},
    {32947, GlyphShape::Spectrum, kGlyphOrange}, {32979, GlyphShape::Film, kGlyphBlack},
    {32787, GlyphShape::Film, kGlyphBrown},      {32973, GlyphShape::Film, kGlyphRed},
    {32826, GlyphShape::Film, kGlyphTeal},       {32952, GlyphShape::Zigzag, kGlyphRed},
    {32841, GlyphShape::Screen, kGlyphNavy},     {32945, GlyphShape::Ring, kGlyphBlack},
    {33081, GlyphShape::Screen, kGlyphTeal},     {32824, GlyphShape::Chain, kGlyphNavy},
    {32837, GlyphShape::Chain, kGlyphGreen},     {32838, GlyphShape::Toggle, kGlyphBlack},
    {32836, GlyphShape::Fork, kGlyphPurple},     {32897, GlyphShape::Bars, kGlyphTeal},
    {33030, GlyphShape::Bars, kGlyphTeal},       {33031, GlyphShape::Digits, kGlyphTeal},
    {33032, GlyphShape::Wave, kGlyphTeal},       {32906, GlyphShape::Square, kGlyphBrown},
    {32910, GlyphShape::Pie, kGlyphOrange},      {32932, GlyphShape::Mountain, kGlyphBrown},
    {32980, GlyphShape::Wave, kGlyphOrange},     {33033, GlyphShape::Wave, kGlyphOrange},
    {33034, GlyphShape::Wave, kGlyphRed},        {33069, GlyphShape::Letter, kGlyphPurple},
};

bool WithinSpan(int value, int low, int high) { return value >= low && value <= high; }

// Tells whether the shape covers the pixel, with x and y from 0 to 15 counted from the top left,
// so a smaller y is higher up. Round shapes compare squared distances from (8, 8), which avoids a
// square root.
bool ShapePixel(GlyphShape shape, int x, int y) {
  const int dx = x - 8, dy = y - 8;
  const int distance = dx * dx + dy * dy;
  // The height of the sine curve in column x, between 3 and 13. At x = 2 the sine is almost 1, so
  // the curve is at row 3, near the top.
  const int wave = 8 - static_cast<int>(std::lround(5.0 * std::sin(x * 0.8)));
  switch (shape) {
    case GlyphShape::Cross: return WithinSpan(x, 3, 12) && (std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1);
    // Four bars two pixels wide, each three rows taller than the one before: the first starts at
    // row 11, the last at row 2, and all end at row 14.
    case GlyphShape::Bars: return y <= 14 && (x % 4 == 1 || x % 4 == 2) && y >= 14 - (x / 4 + 1) * 3;
    case GlyphShape::Disc: return distance <= 36;
    // An upright line with ticks at rows 1, 4, 7, 10 and 13. Odd rows get the long tick and even
    // rows the short one, so the two lengths alternate.
    case GlyphShape::Scale: return (x == 4 && WithinSpan(y, 1, 14)) || (y % 3 == 1 && WithinSpan(x, 5, y % 2 ? 11 : 8));
    case GlyphShape::Zigzag:
      // Over six columns the centre line runs through rows 4, 6, 8, 8, 6, 4 and then repeats; the
      // tolerance of 1 makes the stroke three pixels thick.
      return std::abs(y - (x % 6 < 3 ? 4 + 2 * (x % 6) : 14 - 2 * (x % 6))) <= 1 && WithinSpan(x, 1, 14);
    // Integer division places the dots: columns 1, 5, 9 and 13 start at rows 13, 10, 7 and 4, each
    // dot two pixels high.
    case GlyphShape::Dots: return (x % 4 == 1) && (y == 13 - x * 3 / 4 || y == 14 - x * 3 / 4);
    case GlyphShape::Bell:
      // A Gaussian peaking at row 4 in column 8, above a base line along row 14.
      return y == 14 || (WithinSpan(x, 1, 14) && std::abs(y - (14 - 10 * std::exp(-dx * dx / 8.0))) <= 1);
    case GlyphShape::Ring: return WithinSpan(distance, 25, 49);
    case GlyphShape::Wave: return std::abs(y - wave) <= 1 && WithinSpan(x, 1, 14);
    case GlyphShape::Text:
      return WithinSpan(x, 1, 14) && WithinSpan(y, 3, 12) &&
             (x == 1 || x == 14 || y == 3 || y == 12 || (y % 3 == 0 && WithinSpan(x, 3, 11)));
    case GlyphShape::Digits:
      return WithinSpan(y, 3, 12) &&
             ((x == 4 || x == 11) || ((y == 3 || y == 12) && WithinSpan(x, 8, 13)) || (y == 7 && WithinSpan(x, 9, 12)));
    // A filled peak with its tip at column 5, row 2, falling two rows per column; it is off
    // centre, so the right flank is the longer one.
    case GlyphShape::Spectrum: return WithinSpan(x, 1, 14) && y <= 14 && y >= 2 + std::abs(x - 5) * 2;
    case GlyphShape::Film:
      return WithinSpan(x, 2, 13) && WithinSpan(y, 1, 14) &&
             (x == 2 || x == 13 || (WithinSpan(x, 5, 10) && y % 5 != 0) || y % 3 == 0);
    case GlyphShape::Screen:
      return (WithinSpan(x, 1, 14) && WithinSpan(y, 2, 11) && (x == 1 || x == 14 || y == 2 || y == 11)) ||
             (WithinSpan(x, 5, 10) && y == 13);
    case GlyphShape::Chain:
      return (WithinSpan(y, 6, 9) && WithinSpan(x, 1, 14) &&
              (y == 6 || y == 9 || x == 1 || x == 14 || x == 7 || x == 8));
    case GlyphShape::Toggle:
      return (WithinSpan(y, 5, 10) && WithinSpan(x, 2, 13) && (y == 5 || y == 10 || x == 2 || x == 13)) ||
             (WithinSpan(x, 9, 12) && WithinSpan(y, 6, 9));
    case GlyphShape::Fork:
      return (x == 3 && WithinSpan(y, 2, 13)) || (y == 8 && WithinSpan(x, 3, 13)) ||
             (std::abs(y - (8 - (x - 3))) == 0 && WithinSpan(x, 3, 9));
    case GlyphShape::Square:
      return WithinSpan(x, 3, 12) && WithinSpan(y, 3, 12) &&
             (x == 3 || x == 12 || y == 3 || y == 12 || x == 7 || y == 7);
    // Leaves out the upper right quarter, where dx is positive and dy negative.
    case GlyphShape::Pie: return distance <= 42 && !(dx > 0 && dy < 0);
    case GlyphShape::Mountain: return y <= 13 && y >= 13 - (x < 8 ? x : 15 - x) && WithinSpan(x, 1, 14);
    case GlyphShape::Letter:
      return WithinSpan(y, 2, 13) && (((y == 2 || y == 13) && WithinSpan(x, 3, 12)) || std::abs(x + y - 15) <= 1);
  }
  return false;
}

COLORREF ToolImagePixel(UINT command, int x, int y) {
  const auto glyph =
      std::find_if(std::begin(kGlyphs), std::end(kGlyphs), [command](const Glyph& g) { return g.command == command; });
  // An unknown command yields plain background rather than an error.
  if (glyph == std::end(kGlyphs)) return kToolImageBackground;
  return ShapePixel(glyph->shape, x, y) ? glyph->colour : kToolImageBackground;
}

// A round panel with a pen drawing a frame: the designer's own sign.
COLORREF IconPixel(int x, int y) {
  const int dx = x - 16, dy = y - 16;
  if (dx * dx + dy * dy > 15 * 15) return RGB(255, 255, 255);
  // Tested before the pen, so the frame's white wins where the two cross.
  if (WithinSpan(x, 8, 23) && WithinSpan(y, 9, 22) && (x == 8 || x == 23 || y == 9 || y == 22))
    return RGB(255, 255, 255);
  if (std::abs(x - y) <= 1 && WithinSpan(x, 12, 24)) return RGB(255, 208, 64);
  return RGB(40, 72, 160);
}

// The position pane's cross-hair and the size pane's diagonal double arrow,
// dark on the panes' cyan.
COLORREF PanePixel(UINT bitmap, int x, int y) {
  bool on = false;
  if (bitmap == kPositionPaneBitmap) {
    on = (x == 7 || y == 7) && WithinSpan(x, 1, 13) && WithinSpan(y, 1, 13);
  } else {
    const bool diagonal = x == y && WithinSpan(x, 2, 13);
    // Each head is the two edges of a corner square that meet at an end of the diagonal, (2, 2) or
    // (13, 13).
    const bool heads = (x <= 5 && y <= 5 && (x == 2 || y == 2)) || (x >= 10 && y >= 10 && (x == 13 || y == 13));
    on = diagonal || heads;
  }
  return on ? RGB(0, 0, 128) : RGB(0, 255, 255);
}

// The About box's dusk: dark blue at the top, lighter towards the bottom.
COLORREF AboutPixel(int, int y) {
  // Rows 0 to 239 map to shades 40 to 200, so the divisor belongs to the picture's height of 240.
  // The product is formed before the division, as y / 239 alone would be 0 for nearly every row.
  const int shade = 40 + y * 160 / 239;
  return RGB(shade / 3, shade / 2, shade);
}

// Gives the bitmap file for a resource number, or nothing when the number is not one of the
// designer's pictures.
std::optional<std::vector<BYTE>> DrawnPicture(UINT id) {
  switch (id) {
    case kProgramIcon: return DrawnBmpFile(32, 32, IconPixel);
    case kPositionPaneBitmap:
    case kSizePaneBitmap: return DrawnBmpFile(16, 16, [id](int x, int y) { return PanePixel(id, x, y); });
    case kAboutPicture: return DrawnBmpFile(320, 240, AboutPixel);
    case kInstrumentToolBarId:
    case kImageToolBarId: return DrawToolBarStrip(id);
    default: return std::nullopt;
  }
}

}  // namespace

std::vector<uint8_t> DrawToolBarStrip(UINT toolBar) {
  std::vector<UINT> commands;
  // Any number other than the instrument tool bar's selects the image tool bar.
  const auto items = toolBar == kInstrumentToolBarId ? InstrumentToolBarItems() : ImageToolBarItems();
  // Separators take no image, so a button's image index is lower than its item index: 32842 is
  // item 2 but image 1. The instrument bar's 34 buttons make a strip 544 pixels wide.
  for (UINT item : items)
    if (item != 0) commands.push_back(item);
  // Keeps the strip at least one image wide even if a bar had no buttons; the index check below
  // then fills it with background.
  const int count = std::max<int>(1, static_cast<int>(commands.size()));
  return DrawnBmpFile(kToolImageSize * count, kToolImageSize, [&commands](int x, int y) {
    const size_t index = static_cast<size_t>(x / kToolImageSize);
    return index < commands.size() ? ToolImagePixel(commands[index], x % kToolImageSize, y) : kToolImageBackground;
  });
}

void RegisterPanelsmithResources() {
  // The initialiser of a static local runs once, even when several threads arrive together, so the
  // loader is set a single time.
  static const bool registered = [] {
    gdi::SetImageResourceLoader([](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
      // A resource name is either a string pointer or a number packed into the pointer. The test
      // must come first, as a real pointer cast to UINT would be a meaningless id.
      if (!IS_INTRESOURCE(name)) return std::nullopt;
      return DrawnPicture(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    });
    return true;
  }();
  (void)registered;
}

}  // namespace panelsmith
