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
enum class Shape { Cross, Bars, Disc, Scale, Zigzag, Dots, Bell, Ring, Wave, Text, Digits, Spectrum, Film, Screen,
                   Chain, Toggle, Fork, Square, Pie, Mountain, Letter };

struct Glyph {
  UINT command;
  Shape shape;
  COLORREF colour;
};

constexpr COLORREF kNavy = RGB(0, 0, 128), kRed = RGB(200, 0, 0), kGreen = RGB(0, 128, 0), kTeal = RGB(0, 128, 128),
                   kPurple = RGB(128, 0, 128), kOrange = RGB(224, 112, 0), kBlack = RGB(0, 0, 0),
                   kBlue = RGB(0, 64, 224), kBrown = RGB(128, 64, 0);

constexpr Glyph kGlyphs[] = {
    {32909, Shape::Cross, kRed},      {32842, Shape::Bars, kBlue},       {32843, Shape::Disc, kGreen},
    {32861, Shape::Scale, kNavy},     {32844, Shape::Zigzag, kPurple},   {32829, Shape::Zigzag, kPurple},
    {32988, Shape::Zigzag, kTeal},    {32863, Shape::Dots, kNavy},       {32893, Shape::Bell, kBrown},
    {32938, Shape::Ring, kTeal},      {32987, Shape::Bars, kOrange},     {32810, Shape::Wave, kGreen},
    {32780, Shape::Wave, kGreen},     {32929, Shape::Mountain, kGreen},  {32809, Shape::Wave, kBlue},
    {32808, Shape::Wave, kPurple},    {32783, Shape::Letter, kBlack},    {32784, Shape::Text, kNavy},
    {32785, Shape::Digits, kBlack},   {32890, Shape::Digits, kRed},      {32905, Shape::Digits, kGreen},
    {32786, Shape::Digits, kBlue},    {32782, Shape::Spectrum, kBlue},   {32821, Shape::Spectrum, kPurple},
    {32947, Shape::Spectrum, kOrange}, {32979, Shape::Film, kBlack},     {32787, Shape::Film, kBrown},
    {32973, Shape::Film, kRed},       {32826, Shape::Film, kTeal},       {32952, Shape::Zigzag, kRed},
    {32841, Shape::Screen, kNavy},    {32945, Shape::Ring, kBlack},      {33081, Shape::Screen, kTeal},
    {32824, Shape::Chain, kNavy},     {32837, Shape::Chain, kGreen},     {32838, Shape::Toggle, kBlack},
    {32836, Shape::Fork, kPurple},    {32897, Shape::Bars, kTeal},       {33030, Shape::Bars, kTeal},
    {33031, Shape::Digits, kTeal},    {33032, Shape::Wave, kTeal},       {32906, Shape::Square, kBrown},
    {32910, Shape::Pie, kOrange},     {32932, Shape::Mountain, kBrown},  {32980, Shape::Wave, kOrange},
    {33033, Shape::Wave, kOrange},    {33034, Shape::Wave, kRed},        {33069, Shape::Letter, kPurple},
};

bool Between(int value, int low, int high) { return value >= low && value <= high; }

bool ShapePixel(Shape shape, int x, int y) {
  const int dx = x - 8, dy = y - 8;
  const int distance = dx * dx + dy * dy;
  const int wave = 8 - static_cast<int>(std::lround(5.0 * std::sin(x * 0.8)));
  switch (shape) {
    case Shape::Cross: return Between(x, 3, 12) && (std::abs(x - y) <= 1 || std::abs(x + y - 15) <= 1);
    case Shape::Bars: return y <= 14 && (x % 4 == 1 || x % 4 == 2) && y >= 14 - (x / 4 + 1) * 3;
    case Shape::Disc: return distance <= 36;
    case Shape::Scale: return (x == 4 && Between(y, 1, 14)) || (y % 3 == 1 && Between(x, 5, y % 2 ? 11 : 8));
    case Shape::Zigzag: return std::abs(y - (x % 6 < 3 ? 4 + 2 * (x % 6) : 14 - 2 * (x % 6))) <= 1 && Between(x, 1, 14);
    case Shape::Dots: return (x % 4 == 1) && (y == 13 - x * 3 / 4 || y == 14 - x * 3 / 4);
    case Shape::Bell: return y == 14 || (Between(x, 1, 14) && std::abs(y - (14 - 10 * std::exp(-dx * dx / 8.0))) <= 1);
    case Shape::Ring: return Between(distance, 25, 49);
    case Shape::Wave: return std::abs(y - wave) <= 1 && Between(x, 1, 14);
    case Shape::Text: return Between(x, 1, 14) && Between(y, 3, 12) && (x == 1 || x == 14 || y == 3 || y == 12 || (y % 3 == 0 && Between(x, 3, 11)));
    case Shape::Digits: return Between(y, 3, 12) && ((x == 4 || x == 11) || ((y == 3 || y == 12) && Between(x, 8, 13)) || (y == 7 && Between(x, 9, 12)));
    case Shape::Spectrum: return Between(x, 1, 14) && y <= 14 && y >= 2 + std::abs(x - 5) * 2 / 1;
    case Shape::Film: return Between(x, 2, 13) && Between(y, 1, 14) && (x == 2 || x == 13 || (Between(x, 5, 10) && y % 5 != 0) || y % 3 == 0);
    case Shape::Screen: return (Between(x, 1, 14) && Between(y, 2, 11) && (x == 1 || x == 14 || y == 2 || y == 11)) || (Between(x, 5, 10) && y == 13);
    case Shape::Chain: return (Between(y, 6, 9) && Between(x, 1, 14) && (y == 6 || y == 9 || x == 1 || x == 14 || x == 7 || x == 8));
    case Shape::Toggle: return (Between(y, 5, 10) && Between(x, 2, 13) && (y == 5 || y == 10 || x == 2 || x == 13)) || (Between(x, 9, 12) && Between(y, 6, 9));
    case Shape::Fork: return (x == 3 && Between(y, 2, 13)) || (y == 8 && Between(x, 3, 13)) || (std::abs(y - (8 - (x - 3))) == 0 && Between(x, 3, 9));
    case Shape::Square: return Between(x, 3, 12) && Between(y, 3, 12) && (x == 3 || x == 12 || y == 3 || y == 12 || x == 7 || y == 7);
    case Shape::Pie: return distance <= 42 && !(dx > 0 && dy < 0);
    case Shape::Mountain: return y <= 13 && y >= 13 - (x < 8 ? x : 15 - x) && Between(x, 1, 14);
    case Shape::Letter: return Between(y, 2, 13) && ((y == 2 || y == 13) && Between(x, 3, 12) || std::abs(x + y - 15) <= 1);
  }
  return false;
}

COLORREF ToolImagePixel(UINT command, int x, int y) {
  const auto glyph = std::find_if(std::begin(kGlyphs), std::end(kGlyphs), [command](const Glyph& g) { return g.command == command; });
  if (glyph == std::end(kGlyphs)) return kToolImageBackground;
  return ShapePixel(glyph->shape, x, y) ? glyph->colour : kToolImageBackground;
}

// A round panel with a pen drawing a frame: the designer's own sign.
COLORREF IconPixel(int x, int y) {
  const int dx = x - 16, dy = y - 16;
  if (dx * dx + dy * dy > 15 * 15) return RGB(255, 255, 255);
  if (Between(x, 8, 23) && Between(y, 9, 22) && (x == 8 || x == 23 || y == 9 || y == 22)) return RGB(255, 255, 255);
  if (std::abs(x - y) <= 1 && Between(x, 12, 24)) return RGB(255, 208, 64);
  return RGB(40, 72, 160);
}

// The position pane's cross-hair and the size pane's diagonal double arrow,
// dark on the panes' cyan.
COLORREF PanePixel(UINT bitmap, int x, int y) {
  bool on = false;
  if (bitmap == kPositionPaneBitmap) {
    on = (x == 7 || y == 7) && Between(x, 1, 13) && Between(y, 1, 13);
  } else {
    const bool diagonal = x == y && Between(x, 2, 13);
    const bool heads = (x <= 5 && y <= 5 && (x == 2 || y == 2)) || (x >= 10 && y >= 10 && (x == 13 || y == 13));
    on = diagonal || heads;
  }
  return on ? RGB(0, 0, 128) : RGB(0, 255, 255);
}

// The About box's dusk: dark blue at the top, lighter towards the bottom.
COLORREF AboutPixel(int, int y) {
  const int shade = 40 + y * 160 / 239;
  return RGB(shade / 3, shade / 2, shade);
}

std::optional<std::vector<BYTE>> Picture(UINT id) {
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
  const auto items = toolBar == kInstrumentToolBarId ? InstrumentToolBarItems() : ImageToolBarItems();
  for (UINT item : items)
    if (item != 0) commands.push_back(item);
  const int count = std::max<int>(1, static_cast<int>(commands.size()));
  return DrawnBmpFile(kToolImageSize * count, kToolImageSize, [&commands](int x, int y) {
    const size_t index = static_cast<size_t>(x / kToolImageSize);
    return index < commands.size() ? ToolImagePixel(commands[index], x % kToolImageSize, y) : kToolImageBackground;
  });
}

void RegisterPanelsmithResources() {
  static const bool registered = [] {
    gdi::SetImageResourceLoader([](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
      if (!IS_INTRESOURCE(name)) return std::nullopt;
      return Picture(static_cast<UINT>(reinterpret_cast<uintptr_t>(name)));
    });
    return true;
  }();
  (void)registered;
}

}  // namespace panelsmith
