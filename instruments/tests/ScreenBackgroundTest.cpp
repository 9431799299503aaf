// The screen's client window: laid out below the host's control bar, the
// parent of the instruments, and painting the background colour or picture
// centred, tiled, fitted or stretched.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "RenderProbe.h"
#include "ScreenFiles.h"
#include "instruments/CClientWnd.h"

namespace {

// The background is green and the picture red, so one pixel tells which of the two was painted
// there.
constexpr COLORREF kGreen = RGB(0, 128, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// A plain 24-bit picture of one colour.
void WriteBitmapFile(const std::filesystem::path& path, int width, int height, COLORREF color) {
  // The rows of a bitmap file are padded to a multiple of 4 bytes: 20 pixels take 60 bytes and
  // stay at 60, 21 pixels take 63 and become 64.
  const int row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t pixels = static_cast<std::uint32_t>(row * height);
  // The pixels start after 54 bytes, the 14 of the file header and the 40 of the info header.
  // Fields left at zero keep their plain meaning, such as no compression.
  std::vector<std::uint8_t> file(54 + pixels, 0);
  // Writes the low byte first, as the format asks, and byte by byte because offsets such as 2 and
  // 10 are not aligned for a 32-bit store.
  auto put32 = [&](size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  // A positive height means that the rows run from the bottom up, which makes no difference to a
  // picture of one colour.
  put32(22, static_cast<std::uint32_t>(height));
  file[26] = 1;
  file[28] = 24;
  put32(34, pixels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &file[54 + y * row + x * 3];
      // A 24-bit pixel is stored as blue, green, red, the reverse of the order of the arguments to
      // RGB.
      p[0] = GetBValue(color);
      p[1] = GetGValue(color);
      p[2] = GetRValue(color);
    }
  // Binary mode keeps Windows from widening a byte of value 10 into two. The unnamed stream closes
  // at the end of the statement, so the file is complete when the function returns.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(file.data()),
                                              static_cast<std::streamsize>(file.size()));
}

class ScreenBackgroundTest : public ScreenFileTest {};

TEST_F(ScreenBackgroundTest, TheClientWindowLiesBelowTheControlBarAndHoldsTheInstruments) {
  AddPhysical(1, u"EMG");
  AddControl(1, 2, 10, 10, 90, 30);
  AddNumeric(1, 1, u"EMG");
  CTestHost& screen = OpenScreen();
  screen.MoveWindow(0, 0, 200, 120);
  CWnd bar;
  ASSERT_TRUE(bar.CreateEx(0, AfxRegisterWndClass(0), u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 20), &screen, 1));
  // The layout reads the bar from this member, so it is set before the client window is laid out.
  screen.m_controlBar = &bar;
  ASSERT_TRUE(screen.CreateClientWindow());
  screen.LayoutClientWindow(true);
  CRect client, frame;
  screen.GetClientRect(&frame);
  screen.ClientWindow()->GetWindowRect(&client);
  // The rectangle came in screen coordinates; within the host, its top is the bar's height of 20.
  screen.ScreenToClient(&client);
  EXPECT_EQ(client.top, 20);
  EXPECT_EQ(client.left, 0);
  EXPECT_EQ(client.Width(), frame.Width());
  EXPECT_EQ(client.bottom, frame.bottom);
  EXPECT_EQ(screen.ClientWindow()->GetDlgCtrlID(), CClientWnd::kControlId);
  // Loaded after the client window exists, so that the instruments can become its children.
  screen.LoadScreenInstruments(false, true);
  ASSERT_EQ(screen.Instruments().size(), 1u);
  EXPECT_EQ(screen.Instruments()[0]->GetParent(), screen.ClientWindow());
}

TEST_F(ScreenBackgroundTest, TheBackgroundIsItsColourOrItsPictureByPlacement) {
  std::filesystem::create_directories(dir.path() / "Pictures");
  // The file lies in the Pictures folder, while the screen below is given its bare name.
  WriteBitmapFile(dir.path() / "Pictures" / "red.bmp", 20, 10, kRed);
  CTestHost& screen = OpenScreen();
  screen.MoveWindow(0, 0, 200, 120);
  ASSERT_TRUE(screen.CreateClientWindow());
  screen.LayoutClientWindow(true);
  screen.m_backgroundColor = kGreen;
  CRect client;
  screen.ClientWindow()->GetClientRect(&client);
  const CPoint centre = client.CenterPoint();
  {
    // Painted before a picture is chosen, so the colour alone has to cover the window.
    RenderProbe probe(screen.ClientWindow()->m_hWnd, "background_colour");
    EXPECT_EQ(probe.At(5, 5), kGreen);
  }
  screen.m_backgroundType = 0;
  screen.m_pictureName = u"red.bmp";
  screen.LoadBackgroundPicture();
  // The picture is 20 by 10. Centred, it reaches 10 pixels to each side of the centre, so 12 to
  // the right is background again. Tiled, the point (25, 15) lies in the second tile across and
  // down. Stretched, opposite corners are both picture.
  const struct {
    int mode;
    const char* name;
    std::vector<std::pair<CPoint, COLORREF>> probes;
  } cases[] = {
      {0, "centred", {{centre, kRed}, {CPoint(5, 5), kGreen}, {CPoint(centre.x + 12, centre.y), kGreen}}},
      {1, "tiled", {{CPoint(5, 5), kRed}, {CPoint(25, 15), kRed}, {CPoint(client.right - 2, client.bottom - 2), kRed}}},
      // The client is wider than the picture's 2:1, so the fit leaves
      // colour at the sides.
      {2, "fitted", {{centre, kRed}, {CPoint(centre.x, 2), kRed}, {CPoint(2, centre.y), kGreen}}},
      {3, "stretched", {{CPoint(2, 2), kRed}, {CPoint(client.right - 2, client.bottom - 2), kRed}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The picture was loaded once above; the mode alone changes, and a new probe reads the window
    // for each mode.
    screen.m_backgroundDisplayMode = c.mode;
    RenderProbe probe(screen.ClientWindow()->m_hWnd, std::string("background_") + c.name);
    for (const auto& [point, colour] : c.probes) EXPECT_EQ(probe.At(point.x, point.y), colour) << point.x << "," << point.y;
  }
}

}  // namespace
