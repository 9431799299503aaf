// Draws the media catalogue's two placeholder thumbnails (196 x 109) and
// the video list's two overlays, and writes them as a source file of byte
// arrays that the media library compiles in: the general placeholder, a
// PNG, is black with a small grey film-frame mark in the upper-left corner;
// the web-video one, a JPEG, is white with a grey disc carrying a white play
// triangle (a plain sign of our own, no service's logo). The overlays are
// PNGs: a blue check mark on white (64 x 64, white is transparent) and a
// web-video badge (196 x 109), a red corner triangle with a white play arrow
// at the top left on the key colour RGB(0, 162, 232).
#include <FreeImage.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

constexpr int kWidth = 196;
constexpr int kHeight = 109;

struct Colour {
  BYTE red, green, blue;
};

// FreeImage rows run bottom-up.
void SetPixel(FIBITMAP* picture, int x, int y, Colour colour) {
  BYTE* row = FreeImage_GetScanLine(picture, static_cast<int>(FreeImage_GetHeight(picture)) - 1 - y);
  row[x * 3 + FI_RGBA_RED] = colour.red;
  row[x * 3 + FI_RGBA_GREEN] = colour.green;
  row[x * 3 + FI_RGBA_BLUE] = colour.blue;
}

FIBITMAP* Filled(Colour colour, int width = kWidth, int height = kHeight) {
  FIBITMAP* picture = FreeImage_Allocate(width, height, 24);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixel(picture, x, y, colour);
  return picture;
}

// Whether (x, y) lies within `half` pixels of the segment a-b.
bool NearSegment(double x, double y, double ax, double ay, double bx, double by, double half) {
  const double dx = bx - ax, dy = by - ay;
  double t = ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy);
  t = t < 0 ? 0 : (t > 1 ? 1 : t);
  const double px = ax + t * dx - x, py = ay + t * dy - y;
  return px * px + py * py <= half * half;
}

FIBITMAP* DrawSelectionMark() {
  constexpr int kSide = 64;
  FIBITMAP* picture = Filled({255, 255, 255}, kSide, kSide);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (NearSegment(x, y, 12, 34, 26, 48, 5) || NearSegment(x, y, 26, 48, 52, 16, 5))
        SetPixel(picture, x, y, {0, 84, 200});
    }
  }
  return picture;
}

FIBITMAP* DrawWebVideoBadge() {
  FIBITMAP* picture = Filled({0, 162, 232});
  constexpr int kLeg = 52;
  for (int y = 0; y < kLeg; ++y) {
    for (int x = 0; x + y < kLeg; ++x) {
      // A play arrow pointing right, from x 8 to 22 around y 15.
      const int dy = y < 15 ? 15 - y : y - 15;
      const bool arrow = x >= 8 && x <= 22 && 2 * dy <= 22 - x;
      SetPixel(picture, x, y, arrow ? Colour{255, 255, 255} : Colour{210, 20, 20});
    }
  }
  return picture;
}

FIBITMAP* DrawGeneral() {
  FIBITMAP* picture = Filled({0, 0, 0});
  const Colour mark{150, 150, 150};
  // A film frame of 18 x 12 with perforations along its top and bottom.
  for (int y = 4; y < 16; ++y) {
    for (int x = 4; x < 22; ++x) {
      const bool edge = y == 4 || y == 15 || x == 4 || x == 21;
      const bool hole = (y == 6 || y == 13) && x % 3 == 0;
      if (edge || hole) SetPixel(picture, x, y, mark);
    }
  }
  return picture;
}

FIBITMAP* DrawWebVideo() {
  FIBITMAP* picture = Filled({255, 255, 255});
  const int cx = kWidth / 2;
  const int cy = kHeight / 2;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const int dx = x - cx;
      const int dy = y - cy;
      if (dx * dx + dy * dy > 30 * 30) continue;
      // The triangle points right: its left side at dx -10, its tip at +14.
      const bool triangle = dx >= -10 && dx <= 14 && 2 * (dy < 0 ? -dy : dy) <= (14 - dx) * 22 / 24;
      SetPixel(picture, x, y, triangle ? Colour{255, 255, 255} : Colour{96, 96, 96});
    }
  }
  return picture;
}

std::string Encoded(FIBITMAP* picture, FREE_IMAGE_FORMAT format) {
  FIMEMORY* stream = FreeImage_OpenMemory();
  FreeImage_SaveToMemory(format, picture, stream, 0);
  BYTE* data = nullptr;
  DWORD size = 0;
  FreeImage_AcquireMemory(stream, &data, &size);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  FreeImage_CloseMemory(stream);
  FreeImage_Unload(picture);
  return bytes;
}

void WriteArray(std::ofstream& out, const char* name, const std::string& bytes) {
  out << "extern const unsigned char " << name << "[] = {";
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i % 20 == 0) out << "\n ";
    out << ' ' << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
  }
  out << "\n};\nextern const unsigned " << name << "Size = " << bytes.size() << ";\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeMediaPlaceholders OUTPUT.cpp\n");
    return 2;
  }
  FreeImage_Initialise();
  std::ofstream out(argv[1]);
  out << "// Made by MakeMediaPlaceholders at build time.\n";
  WriteArray(out, "kGeneralPlaceholderPng", Encoded(DrawGeneral(), FIF_PNG));
  WriteArray(out, "kWebVideoPlaceholderJpeg", Encoded(DrawWebVideo(), FIF_JPEG));
  WriteArray(out, "kSelectionMarkPng", Encoded(DrawSelectionMark(), FIF_PNG));
  WriteArray(out, "kWebVideoBadgePng", Encoded(DrawWebVideoBadge(), FIF_PNG));
  FreeImage_DeInitialise();
  return out ? 0 : 1;
}
