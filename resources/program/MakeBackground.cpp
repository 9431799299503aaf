// Draws the pictures of the program folder that are not code: the
// launcher's background "BackMainApp.jpg", a calm blue-to-teal gradient with
// a few soft signal waves across it at the size of a common screen (the
// launcher stretches it over its client area), and, with --no-image, the
// standard thumbnail "Resources\NoImage.jpg" of screens that have no
// picture: a light grey slot of the screen lists' size with a darker frame
// and a cross; with --banner, the reports' banner "header.jpg" (2548 x 196),
// a band from the reports' dark blue to their heading blue with the same
// soft waves, on top of every report page; with --connection-on,
// --connection-wait or --connection-off, the connection instrument's state
// pictures "Resources\ConnectionON.bmp" (and WAIT, OFF): a plug of two
// halves on a disc in the state's colour (green, amber, grey), the halves
// joined only when clients are connected; with --place-mat, the video
// stream instrument's place mat "Resources\VideoStreamPlaceMat.bmp", shown
// while it has no video to play: a dark slate field with a light frame and
// a pale disc holding an orange play triangle; with --dvd-place-mat and
// --dvd-wait, the DVD instrument's "Resources\DVDPlaceMat.bmp" (a blue
// disc) and "Resources\DVDWait.bmp" (an amber clock) on a deep blue field;
// with --movie-place-mat, the movie instrument's
// "Resources\VideoPlaceMat.bmp" (a green camera); with --ep-place-mat, the
// evoked-potential instrument's "Resources\EPPlaceMat.bmp" (a violet
// target of two rings around a dot); with --about, the About
// box's picture (900 x 600): a deep navy field turning to teal with the
// same waves, a darker panel on the left for the representatives' lines and
// a band on the right for the version lines, all dark enough for white text.
// With --orvo-icon and --orvo-small-icon, the download tool's window icons
// "Resources\OrvoDownload.bmp" (32 x 32) and "Resources\OrvoDownloadSmall.bmp"
// (16 x 16): a teal disc on white holding a white arrow down onto a bar, a
// session coming off the recorder. With --glancer-icon and
// --glancer-small-icon, the quick scan program's icons "Resources\Glancer.bmp"
// (32 x 32) and "Resources\GlancerSmall.bmp" (16 x 16): a navy disc on white
// holding a green wave, a channel seen at a glance.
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

// The connection state picture: 64 x 64, the state's disc on white with
// the plug's halves across it, a gap between them unless connected.
FIBITMAP* DrawConnectionState(Colour disc, bool joined) {
  constexpr int kSize = 64;
  const Colour face{255, 255, 255};
  const Colour plug{40, 40, 40};
  FIBITMAP* picture = FreeImage_Allocate(kSize, kSize, 24);
  const int gap = joined ? 0 : 6;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const double dx = x - kSize / 2.0 + 0.5, dy = y - kSize / 2.0 + 0.5;
      const bool inDisc = dx * dx + dy * dy <= 30.0 * 30.0;
      const bool bar = std::abs(dy) < 5 && std::abs(dx) < 26 && std::abs(dx) >= gap;
      SetPixel(picture, kSize, x, y, bar ? plug : inDisc ? disc : face);
    }
  }
  return picture;
}

// What a place mat shows in the middle of its field.
enum class Emblem { kPlay, kDisc, kWait, kCamera, kTarget };

bool InEmblem(Emblem emblem, double dx, double dy) {
  const double r2 = dx * dx + dy * dy;
  switch (emblem) {
    case Emblem::kPlay:  // a triangle pointing right, its tip at +28 and its back at -18
      return dx >= -18 && dx <= 28 && std::abs(dy) <= (28 - dx) * 26.0 / 46.0;
    case Emblem::kDisc:  // a disc's ring around its hole
      return r2 <= 44.0 * 44.0 && r2 >= 14.0 * 14.0;
    case Emblem::kWait:  // the two hands of a clock at ten to two
      return (std::abs(dx) <= 3 && dy <= 0 && dy >= -34) || (std::abs(dy) <= 3 && dx >= 0 && dx <= 24);
    case Emblem::kCamera:  // a camera body with its lens and a hood on the right
      return (std::abs(dx + 8) <= 26 && std::abs(dy) <= 18 && (dx + 8) * (dx + 8) + dy * dy >= 100.0) ||
             (dx >= 20 && dx <= 36 && std::abs(dy) <= 6 + (dx - 20) * 0.6);
    case Emblem::kTarget:  // a dot inside two rings
      return r2 <= 8.0 * 8.0 || (r2 >= 18.0 * 18.0 && r2 <= 24.0 * 24.0) || (r2 >= 34.0 * 34.0 && r2 <= 40.0 * 40.0);
  }
  return false;
}

// A place mat: 320 x 180 (the instruments fit it to their size), a field
// with a light frame and a pale disc holding the emblem.
FIBITMAP* DrawPlaceMat(Colour field, Colour mark, Emblem emblem) {
  constexpr int kW = 320, kH = 180;
  const Colour frame{150, 165, 185}, disc{225, 232, 240};
  FIBITMAP* picture = FreeImage_Allocate(kW, kH, 24);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const double dx = x - kW / 2.0 + 0.5, dy = y - kH / 2.0 + 0.5;
      const bool border = x < 6 || y < 6 || x >= kW - 6 || y >= kH - 6;
      const bool inDisc = dx * dx + dy * dy <= 50.0 * 50.0;
      SetPixel(picture, kH, x, y, border ? frame : InEmblem(emblem, dx, dy) ? mark : inDisc ? disc : field);
    }
  }
  return picture;
}

FIBITMAP* DrawAboutPicture() {
  constexpr int kW = 900, kH = 600;
  const Colour top{8, 24, 52}, bottom{0, 78, 92}, glow{120, 200, 200}, panel{4, 14, 32};
  FIBITMAP* picture = FreeImage_Allocate(kW, kH, 24);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const Colour base = Mix(top, bottom, 0.8 * y / kH + 0.2 * x / kW);
      const bool leftPanel = x >= 150 && x < 440 && y >= 315 && y < 585;
      const bool rightBand = x >= 560 && x < 880 && y >= 225 && y < 500;
      const Colour lit = Mix(base, glow, 0.5 * WaveLight(x, y, kH));
      SetPixel(picture, kH, x, y, leftPanel || rightBand ? Mix(lit, panel, 0.7) : lit);
    }
  }
  return picture;
}

// A program's icon at any size: `colourAt` gives a pixel's colour from its
// place in units of the size, centred, and whether it lies in the icon's
// disc; outside the disc the icon is white.
template <class ColourAt>
FIBITMAP* DrawScaledIcon(int size, ColourAt colourAt) {
  const Colour face{255, 255, 255};
  FIBITMAP* picture = FreeImage_Allocate(size, size, 24);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double u = (x + 0.5) / size - 0.5, v = (y + 0.5) / size - 0.5;
      const bool inDisc = u * u + v * v <= 0.49 * 0.49;
      SetPixel(picture, size, x, y, inDisc ? colourAt(u, v) : face);
    }
  }
  return picture;
}

// The download tool's icon: a teal disc with a white arrow down onto a bar.
FIBITMAP* DrawOrvoDownloadIcon(int size) {
  return DrawScaledIcon(size, [](double u, double v) {
    const Colour disc{0, 120, 140}, arrow{255, 255, 255};
    const bool shaft = std::abs(u) <= 0.07 && v >= -0.34 && v <= 0.05;
    const bool head = v >= 0.0 && v <= 0.22 && std::abs(u) <= 0.22 - v;
    const bool bar = v >= 0.28 && v <= 0.36 && std::abs(u) <= 0.24;
    return shaft || head || bar ? arrow : disc;
  });
}

// The quick scan program's icon: a navy disc with one period of a green sine
// across it, a little thicker at small sizes so that it stays whole.
FIBITMAP* DrawGlancerIcon(int size) {
  return DrawScaledIcon(size, [size](double u, double v) {
    const Colour disc{20, 40, 110}, wave{60, 220, 90};
    const bool onWave = std::abs(u) <= 0.36 && std::abs(v + 0.22 * std::sin(2.0 * M_PI * u / 0.72)) <= 0.07 + 0.5 / size;
    return onWave ? wave : disc;
  });
}

FIBITMAP* Draw(std::string_view mode) {
  if (mode == "--glancer-icon") return DrawGlancerIcon(32);
  if (mode == "--glancer-small-icon") return DrawGlancerIcon(16);
  if (mode == "--orvo-icon") return DrawOrvoDownloadIcon(32);
  if (mode == "--orvo-small-icon") return DrawOrvoDownloadIcon(16);
  if (mode == "--about") return DrawAboutPicture();
  if (mode == "--place-mat") return DrawPlaceMat({45, 55, 70}, {230, 120, 40}, Emblem::kPlay);
  if (mode == "--dvd-place-mat") return DrawPlaceMat({30, 40, 80}, {70, 110, 200}, Emblem::kDisc);
  if (mode == "--dvd-wait") return DrawPlaceMat({30, 40, 80}, {240, 170, 0}, Emblem::kWait);
  if (mode == "--movie-place-mat") return DrawPlaceMat({40, 60, 50}, {60, 150, 90}, Emblem::kCamera);
  if (mode == "--ep-place-mat") return DrawPlaceMat({50, 35, 75}, {150, 90, 200}, Emblem::kTarget);
  if (mode == "--no-image") return DrawNoImage();
  if (mode == "--banner") return DrawBanner();
  if (mode == "--connection-on") return DrawConnectionState({0, 170, 80}, true);
  if (mode == "--connection-wait") return DrawConnectionState({240, 170, 0}, false);
  if (mode == "--connection-off") return DrawConnectionState({150, 150, 150}, false);
  return DrawBackground();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[1] : "";
  const bool known = mode == "--no-image" || mode == "--banner" || mode.ends_with("place-mat") ||
                     mode == "--dvd-wait" || mode == "--about" || mode.starts_with("--connection-") ||
                     mode.starts_with("--orvo-") || mode.starts_with("--glancer-");
  if (argc != 2 && !known) {
    std::fprintf(stderr,
                 "usage: MakeBackground [--no-image | --banner | --connection-on | --connection-wait |"
                 " --connection-off | --place-mat | --dvd-place-mat | --dvd-wait | --movie-place-mat |"
                 " --ep-place-mat |"
                 " --about | --orvo-icon | --orvo-small-icon | --glancer-icon | --glancer-small-icon]"
                 " <output.jpg or .bmp>\n");
    return 2;
  }
  FreeImage_Initialise(FALSE);
  FIBITMAP* picture = Draw(mode);
  // The file's extension picks the format: the state pictures are bitmaps.
  const FREE_IMAGE_FORMAT format = FreeImage_GetFIFFromFilename(argv[argc - 1]);
  const bool saved =
      FreeImage_Save(format, picture, argv[argc - 1], format == FIF_JPEG ? JPEG_QUALITYGOOD : 0) != 0;
  FreeImage_Unload(picture);
  FreeImage_DeInitialise();
  return saved ? 0 : 1;
}
