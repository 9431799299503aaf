// Draws the media catalogue's two placeholder thumbnails (196 x 109) and
// writes them as a source file of byte arrays that the catalogue compiles
// in: the general one, a PNG, is black with a small grey film-frame mark in
// the upper-left corner; the web-video one, a JPEG, is white with a grey
// disc carrying a white play triangle (a plain sign of our own, no service's
// logo).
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
  BYTE* row = FreeImage_GetScanLine(picture, kHeight - 1 - y);
  row[x * 3 + FI_RGBA_RED] = colour.red;
  row[x * 3 + FI_RGBA_GREEN] = colour.green;
  row[x * 3 + FI_RGBA_BLUE] = colour.blue;
}

FIBITMAP* Filled(Colour colour) {
  FIBITMAP* picture = FreeImage_Allocate(kWidth, kHeight, 24);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) SetPixel(picture, x, y, colour);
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
  FreeImage_DeInitialise();
  return out ? 0 : 1;
}
