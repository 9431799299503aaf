// Pictures for the screen list tests, written with FreeImage.
#include "gdi/FreeImageApi.h"

#include <cstdint>
#include <filesystem>

namespace reviewtest {

// Fills a 24-bit FreeImage bitmap with one colour and saves it as a JPEG, returning whether the
// save succeeded.
bool WritePicture(const std::filesystem::path& path, int width, int height, uint32_t colour) {
  FIBITMAP* picture = FreeImage_Allocate(width, height, 24);
  // Blue comes first: 0x102030 gives 0x30, 0x20, 0x10.
  RGBQUAD fill{BYTE(colour & 0xFF), BYTE((colour >> 8) & 0xFF), BYTE((colour >> 16) & 0xFF), 0};
  FreeImage_FillBackground(picture, &fill, 0);
  const bool saved = FreeImage_Save(FIF_JPEG, picture, path.c_str(), JPEG_QUALITYSUPERB) != 0;
  FreeImage_Unload(picture);
  return saved;
}

}  // namespace reviewtest
