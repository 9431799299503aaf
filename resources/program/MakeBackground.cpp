// Draws the pictures of the program folder that are not code: the
// launcher's background "BackMainApp.jpg", a calm blue-to-teal gradient with
// a few soft signal waves across it at the size of a common screen (the
// launcher stretches it over its client area), and, with --no-image, the
// standard thumbnail "Resources\NoImage.jpg" of screens that have no
// picture: a light grey slot of the screen lists' size with a darker frame
// and a cross; with --banner, the reports' banner "header.jpg" (2548 x 196),
// a band from the reports' dark blue to their heading blue with the same
// soft waves, on top of every report page.
#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Colour {
  double red, green, blue;
};

Colour Mix(Colour a, Colour b, double t) {
  return {a.red + (b.red - a.red) * t, a.green + (b.green - a.green) * t, a.blue + (b.blue - a.blue) * t};
}

// How strongly the waves light a pixel: a few sines of different period,
// each a thin soft line.
double WaveLight(int x, int y, int height = kHeight) {
  double light = 0.0;
  for (int wave = 0; wave < 3; ++wave) {
    const double period = 260.0 + 90.0 * wave;
    const double centre = height * (0.58 + 0.09 * wave) + 38.0 * height / kHeight * std::sin(2.0 * M_PI * x / period + wave);
    const double distance = std::abs(y - centre);
    light += 0.35 * std::exp(-distance * distance / 18.0);
  }
  return std::min(light, 1.0);
}

// FreeImage rows run bottom-up.
void SetPixel(FIBITMAP* picture, int height, int x, int y, Colour colour) {
  BYTE* row = FreeImage_GetScanLine(picture, height - 1 - y);
  row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(colour.red);
  row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(colour.green);
  row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(colour.blue);
}

FIBITMAP* DrawNoImage() {
  constexpr int kSlotWidth = 358;
  constexpr int kSlotHeight = 134;
  const Colour face{214, 214, 214};
  const Colour line{128, 128, 128};
  FIBITMAP* picture = FreeImage_Allocate(kSlotWidth, kSlotHeight, 24);
  for (int y = 0; y < kSlotHeight; ++y) {
    for (int x = 0; x < kSlotWidth; ++x) {
      const bool frame = x < 3 || y < 3 || x >= kSlotWidth - 3 || y >= kSlotHeight - 3;
      const int diagonal = x * kSlotHeight / kSlotWidth;
      const bool cross = std::abs(y - diagonal) < 2 || std::abs(kSlotHeight - 1 - y - diagonal) < 2;
      SetPixel(picture, kSlotHeight, x, y, frame || cross ? line : face);
    }
  }
  return picture;
}

FIBITMAP* DrawBackground() {
  FIBITMAP* picture = FreeImage_Allocate(kWidth, kHeight, 24);
  const Colour top{12, 38, 71};
  const Colour bottom{0, 112, 118};
  const Colour glow{190, 240, 236};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const double diagonal = (0.75 * y / kHeight) + (0.25 * x / kWidth);
      const Colour base = Mix(top, bottom, diagonal);
      SetPixel(picture, kHeight, x, y, Mix(base, glow, WaveLight(x, y)));
    }
  }
  return picture;
}

FIBITMAP* DrawBanner() {
  constexpr int kBannerWidth = 2548;
  constexpr int kBannerHeight = 196;
  FIBITMAP* picture = FreeImage_Allocate(kBannerWidth, kBannerHeight, 24);
  const Colour left{31, 74, 126};     // #1F4A7E, the reports' rules
  const Colour right{79, 129, 189};   // #4F81BD, their heading band
  const Colour glow{214, 232, 250};
  for (int y = 0; y < kBannerHeight; ++y)
    for (int x = 0; x < kBannerWidth; ++x)
      SetPixel(picture, kBannerHeight, x, y,
               Mix(Mix(left, right, static_cast<double>(x) / kBannerWidth), glow, 0.6 * WaveLight(x, y, kBannerHeight)));
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[1] : "";
  if (argc != 2 && mode != "--no-image" && mode != "--banner") {
    std::fprintf(stderr, "usage: MakeBackground [--no-image | --banner] <output.jpg>\n");
    return 2;
  }
  FreeImage_Initialise(FALSE);
  FIBITMAP* picture = mode == "--no-image" ? DrawNoImage() : mode == "--banner" ? DrawBanner() : DrawBackground();
  const bool saved = FreeImage_Save(FIF_JPEG, picture, argv[argc - 1], JPEG_QUALITYGOOD) != 0;
  FreeImage_Unload(picture);
  FreeImage_DeInitialise();
  return saved ? 0 : 1;
}
