// Draws the launcher's background picture "BackMainApp.jpg": a calm
// blue-to-teal gradient with a few soft signal waves across it, at the size
// of a common screen (the launcher stretches it over its client area).
#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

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
double WaveLight(int x, int y) {
  double light = 0.0;
  for (int wave = 0; wave < 3; ++wave) {
    const double period = 260.0 + 90.0 * wave;
    const double centre = kHeight * (0.58 + 0.09 * wave) + 38.0 * std::sin(2.0 * M_PI * x / period + wave);
    const double distance = std::abs(y - centre);
    light += 0.35 * std::exp(-distance * distance / 18.0);
  }
  return std::min(light, 1.0);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeBackground <output.jpg>\n");
    return 2;
  }
  FreeImage_Initialise(FALSE);
  FIBITMAP* picture = FreeImage_Allocate(kWidth, kHeight, 24);
  const Colour top{12, 38, 71};
  const Colour bottom{0, 112, 118};
  const Colour glow{190, 240, 236};
  for (int y = 0; y < kHeight; ++y) {
    // FreeImage rows run bottom-up.
    BYTE* row = FreeImage_GetScanLine(picture, kHeight - 1 - y);
    for (int x = 0; x < kWidth; ++x) {
      const double diagonal = (0.75 * y / kHeight) + (0.25 * x / kWidth);
      const Colour base = Mix(top, bottom, diagonal);
      const Colour pixel = Mix(base, glow, WaveLight(x, y));
      row[x * 3 + FI_RGBA_RED] = static_cast<BYTE>(pixel.red);
      row[x * 3 + FI_RGBA_GREEN] = static_cast<BYTE>(pixel.green);
      row[x * 3 + FI_RGBA_BLUE] = static_cast<BYTE>(pixel.blue);
    }
  }
  const bool saved = FreeImage_Save(FIF_JPEG, picture, argv[1], JPEG_QUALITYGOOD) != 0;
  FreeImage_Unload(picture);
  FreeImage_DeInitialise();
  return saved ? 0 : 1;
}
