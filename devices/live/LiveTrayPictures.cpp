#include "devices/live/LiveTrayPictures.h"

#include <iterator>

#include "devices/live/ModulePictures.h"

namespace livetray {
namespace {

struct Rgb {
  int r, g, b;
};

constexpr Rgb kBox{24, 40, 72};
constexpr Rgb kLampOut{64, 64, 64};
constexpr Rgb kLampDim{112, 112, 112};
constexpr Rgb kLampLit{208, 208, 208};
constexpr Rgb kSweep{232, 232, 232};
constexpr Rgb kOpening{240, 160, 0};
constexpr Rgb kAcquiring{0, 200, 80};

// Whole pixels only: every picture is made of flat rectangles.
void Fill(cairo_t* cr, int x, int y, int width, int height, Rgb colour) {
  cairo_set_source_rgb(cr, colour.r / 255.0, colour.g / 255.0, colour.b / 255.0);
  cairo_rectangle(cr, x, y, width, height);
  cairo_fill(cr);
}

void Lamp(cairo_t* cr, Rgb colour) {
  Fill(cr, 0, 0, kIconSize, kIconSize, kBox);
  Fill(cr, 6, 6, 4, 4, colour);
}

// The sweep's light at place 0 to 5.
void Sweep(cairo_t* cr, int place, Rgb colour) {
  Fill(cr, 0, 0, kIconSize, kIconSize, kBox);
  Fill(cr, 2 + 2 * place, 3, 2, 10, colour);
}

struct Picture {
  int place;  // -1: the lamp
  Rgb colour;
};

constexpr Picture kPictures[] = {
    {-1, kLampDim}, {-1, kLampLit}, {-1, kLampOut}, {0, kOpening}, {0, kAcquiring}, {1, kSweep},
    {2, kSweep},    {3, kSweep},    {3, kOpening},  {3, kAcquiring}, {4, kSweep},   {5, kSweep},
};
static_assert(std::size(kPictures) == kLastIcon - kFirstIcon + 1);

}  // namespace

std::optional<std::vector<BYTE>> DrawPicture(UINT id) {
  if (id < kFirstIcon || id > kLastIcon) return std::nullopt;
  const Picture picture = kPictures[id - kFirstIcon];
  return devpictures::DrawnPng(kIconSize, kIconSize, [picture](cairo_t* cr) {
    if (picture.place < 0)
      Lamp(cr, picture.colour);
    else
      Sweep(cr, picture.place, picture.colour);
  });
}

HINSTANCE ResourceInstance() {
  static const devpictures::ModulePictures pictures(&DrawPicture);
  return pictures.Module();
}

}  // namespace livetray
