// Palette pictures loaded as DIB sections of their own depth, whose colour
// tables are read and turned.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "BmpFile.h"
#include "win32/Path.h"
#include "gdi/Gdi.h"

namespace {

TEST(DibColorTable, PalettePictureKeepsItsIndicesWhileItsTableTurns) {
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's picture.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("dib-color-table-" + std::to_string(getpid()) + ".bmp");
  const std::string path = file.string();
  std::vector<uint32_t> table(256);
  // The index goes into the red byte of 0xRRGGBB, so entry 5 is 0x050000 and reads back as RGB(5,
  // 0, 0).
  for (uint32_t i = 0; i < 256; ++i) table[i] = i << 16;  // a red ramp
  ASSERT_TRUE(testbmp::WriteBmp(path, 16, 4, table, [](int x, int) { return static_cast<uint32_t>(x); }));

  auto bitmap = static_cast<HBITMAP>(
      LoadImage(nullptr, win32::WindowsPath(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  ASSERT_NE(bitmap, nullptr);
  DIBSECTION section{};
  ASSERT_EQ(GetObject(bitmap, sizeof(section), &section), static_cast<int>(sizeof(section)));
  EXPECT_EQ(section.dsBm.bmBitsPixel, 8);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RGBQUAD colors[256]{};
  ASSERT_EQ(GetDIBColorTable(dc, 0, 256, colors), 256u);
  EXPECT_EQ(colors[5].rgbRed, 5);
  EXPECT_EQ(GetPixel(dc, 5, 2), RGB(5, 0, 0));

  // Turning the table by one moves every colour one index down.
  RGBQUAD turned[256];
  // The modulo wraps the last entry: slot 5 takes the old colour 6, slot 255 takes the old colour
  // 0. The pixel at x = 5 still holds index 5, so it now shows red 6.
  for (int i = 0; i < 256; ++i) turned[i] = colors[(i + 1) % 256];
  EXPECT_EQ(SetDIBColorTable(dc, 0, 256, turned), 256u);
  EXPECT_EQ(GetPixel(dc, 5, 2), RGB(6, 0, 0));
  // A start index of 300 lies past the 256 entries, so none is set.
  EXPECT_EQ(SetDIBColorTable(dc, 300, 1, turned), 0u);
  // Putting the old bitmap back also frees the DIB for DeleteObject, which fails on a bitmap still
  // selected into a DC.
  SelectObject(dc, old);
  EXPECT_EQ(GetDIBColorTable(dc, 0, 1, colors), 0u) << "no palette DIB selected";
  DeleteDC(dc);
  DeleteObject(bitmap);
  std::filesystem::remove(file);

  HPALETTE halftone = CreateHalftonePalette(nullptr);
  // For a palette GetObject delivers just the entry count, as a WORD.
  WORD entries = 0;
  EXPECT_EQ(GetObject(halftone, sizeof(entries), &entries), static_cast<int>(sizeof(entries)));
  EXPECT_EQ(entries, 256);
  DeleteObject(halftone);
}

}  // namespace
