/*
 * Draws the small button and menu pictures from lines, rectangles and digits, with no image files.
 * Draw turns a command into shapes on a Picture, whose pixel array then becomes a GDI bitmap. Tool
 * bar pictures lie on a clear colour that the image list masks out, while menu pictures lie on the
 * system's menu colour. The two owner classes hold the bitmaps they make and delete them in their
 * destructors.
 */
#include "session/SessionToolBarImages.h"

#include <array>
#include <cstdint>
#include <cstdlib>

#include "gdi/Gdi.h"
#include "review/SessionWindowIds.h"
#include "win32/Ctl.h"
#include "win32/UserMenu.h"

namespace {

using namespace sessionwnd;

constexpr int kWidth = 16;
constexpr int kHeight = 15;
// The colour the image list leaves transparent.
constexpr std::uint32_t kClear = 0xFF00FF;
// Pixels are 0xRRGGBB, as a 32-bit bitmap stores them. A COLORREF has red in its low byte, so
// kToolBarRed would be 0x0000C0 there.
constexpr std::uint32_t kInk = 0x000000;
constexpr std::uint32_t kToolBarGreen = 0x008000;
constexpr std::uint32_t kToolBarRed = 0xC00000;
constexpr std::uint32_t kBlue = 0x0040C0;
constexpr std::uint32_t kPaper = 0xFFFFFF;

// Digits 0 to 9 in a 3 x 5 cell, one row of three bits per line.
constexpr std::array<std::array<std::uint8_t, 5>, 10> kDigits = {{
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 3, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 1, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
}};

class Picture {
 public:
  explicit Picture(std::uint32_t background = kClear) { pixels_.fill(background); }
  // Points outside the picture are dropped, so the shapes built on Dot need no bounds checks of
  // their own.
  void Dot(int x, int y, std::uint32_t color) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) pixels_[static_cast<size_t>(y * kWidth + x)] = color;
  }
  // All four edges are included: 4, 2, 11, 4 fills 8 by 3 pixels.
  void Fill(int left, int top, int right, int bottom, std::uint32_t color) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) Dot(x, y, color);
  }
  void Frame(int left, int top, int right, int bottom, std::uint32_t color) {
    Line(left, top, right, top, color);
    Line(left, bottom, right, bottom, color);
    Line(left, top, left, bottom, color);
    Line(right, top, right, bottom, color);
  }
  void Line(int x0, int y0, int x1, int y1, std::uint32_t color) {
    // Takes one step per pixel of the longer axis, so the line has no gaps. From (4, 4) to (8, 11)
    // there are 7 steps, and step 3 lands on (5, 7) by integer division. With both ends equal,
    // steps is 0: the division is skipped and one dot is drawn, as the tip in Head needs.
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int i = 0; i <= steps; ++i) {
      const int x = steps ? x0 + (x1 - x0) * i / steps : x0;
      const int y = steps ? y0 + (y1 - y0) * i / steps : y0;
      Dot(x, y, color);
    }
  }
  void Digit(int digit, int left, int top, std::uint32_t color) {
    // The highest of the three bits is the left column: row 1 of digit 1 is 6, binary 110, which
    // sets the left and middle dots. The digit must be 0 to 9, since it indexes the table
    // unchecked.
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 3; ++column)
        if (kDigits[static_cast<size_t>(digit)][static_cast<size_t>(row)] & (4 >> column)) Dot(left + column, top + row, color);
  }
  // A solid arrow head pointing right (or left) with its tip at (x, y).
  void Head(int x, int y, int direction, std::uint32_t color) {
    // The columns grow 1, 3, 5 and 7 pixels high away from the tip. A tip at (13, 7) with
    // direction 1 ends in column 10, rows 4 to 10.
    for (int i = 0; i < 4; ++i) Line(x - direction * i, y - i, x - direction * i, y + i, color);
  }
  // Rows of 32-bit pixels need no padding, so the array is passed as it stands. The caller owns
  // the bitmap and has to delete it.
  HBITMAP Bitmap() const { return CreateBitmap(kWidth, kHeight, 1, 32, pixels_.data()); }

 private:
  std::array<std::uint32_t, kWidth * kHeight> pixels_{};
};

void DrawAxis(Picture& p, int digit) {
  p.Line(3, 1, 3, 13, kInk);
  p.Line(3, 13, 14, 13, kInk);
  p.Digit(digit, 8, 4, kBlue);
}

void DrawPage(Picture& p, std::uint32_t band) {
  p.Fill(3, 1, 12, 13, kPaper);
  p.Frame(3, 1, 12, 13, kInk);
  p.Fill(4, 2, 11, 4, band);
}

void DrawBars(Picture& p) {
  p.Fill(2, 8, 4, 13, kBlue);
  p.Fill(6, 3, 8, 13, kToolBarRed);
  p.Fill(10, 6, 12, 13, kToolBarGreen);
  // Drawn last, so that the base line covers the feet of the bars in row 13.
  p.Line(1, 13, 14, 13, kInk);
}

// A command without a case gives the bare background.
Picture Draw(UINT command, std::uint32_t background = kClear) {
  Picture p(background);
  switch (command) {
    case kScale1: DrawAxis(p, 1); break;
    case kScale2: DrawAxis(p, 2); break;
    case kScaleCoefficient:
      p.Line(1, 6, 4, 9, kInk);
      p.Line(4, 6, 1, 9, kInk);
      p.Digit(1, 6, 5, kInk);
      p.Digit(0, 11, 5, kInk);
      break;
    case kJump:
      p.Line(2, 7, 10, 7, kInk);
      p.Head(13, 7, 1, kInk);
      break;
    case kStartButton:
      // Both ends move in by one pixel every two columns: column 4 spans rows 3 to 11, and column
      // 12 only row 7.
      for (int x = 4; x <= 12; ++x) p.Line(x, 3 + (x - 4) / 2, x, 11 - (x - 4) / 2, kToolBarGreen);
      break;
    case kStopButton:
      p.Fill(4, 3, 11, 10, kToolBarRed);
      break;
    case kPause:
      p.Fill(4, 3, 6, 11, kBlue);
      p.Fill(9, 3, 11, 11, kBlue);
      break;
    case kFreeze:
      p.Line(2, 7, 12, 7, kBlue);
      p.Line(7, 2, 7, 12, kBlue);
      p.Line(3, 3, 11, 11, kBlue);
      p.Line(11, 3, 3, 11, kBlue);
      break;
    case kRestart:
      p.Frame(3, 4, 12, 11, kToolBarGreen);
      // Erases columns 9 to 12 of the top edge; the arrow head then covers row 4 up to column 11,
      // which leaves the loop open at column 12.
      p.Fill(9, 4, 12, 4, kClear);
      p.Head(11, 4, 1, kToolBarGreen);
      break;
    case kSessionReport:
      p.Fill(3, 1, 12, 13, kPaper);
      p.Frame(3, 1, 12, 13, kInk);
      for (int y = 4; y <= 10; y += 2) p.Line(5, y, 10, y, kBlue);
      break;
    case kShowStatistics:
    case kWholeSessionStatistics:
      DrawBars(p);
      break;
    case kSelectedAreaStatistics:
      DrawBars(p);
      // Every second pixel makes a dotted frame; its sides in columns 5 and 9 enclose the middle
      // bar in columns 6 to 8.
      for (int x = 5; x <= 9; x += 2) {
        p.Dot(x, 1, kInk);
        p.Dot(x, 14, kInk);
      }
      for (int y = 1; y <= 14; y += 2) {
        p.Dot(5, y, kInk);
        p.Dot(9, y, kInk);
      }
      break;
    case kExcelReportItem:
      p.Fill(1, 2, 14, 12, kPaper);
      p.Frame(1, 2, 14, 12, kToolBarGreen);
      for (int y = 4; y <= 10; y += 2) p.Line(1, y, 14, y, kToolBarGreen);
      p.Line(5, 2, 5, 12, kToolBarGreen);
      p.Line(10, 2, 10, 12, kToolBarGreen);
      break;
    case kOutsideReportItem:
      DrawPage(p, kInk);
      p.Line(5, 9, 9, 9, kToolBarGreen);
      p.Head(11, 9, 1, kToolBarGreen);
      break;
    case kRestoreGraph:
      p.Line(1, 10, 4, 4, kBlue);
      p.Line(4, 4, 8, 11, kBlue);
      p.Line(8, 11, 11, 3, kBlue);
      p.Line(11, 3, 14, 8, kBlue);
      break;
    case kRecompute:
      p.Line(3, 4, 11, 4, kInk);
      p.Head(13, 4, 1, kInk);
      p.Line(4, 10, 12, 10, kInk);
      p.Head(2, 10, -1, kInk);
      break;
    default:
      if (command >= kScreen1 && command <= kScreen5) {
        p.Fill(1, 1, 14, 10, kPaper);
        p.Frame(1, 1, 14, 10, kInk);
        p.Line(5, 13, 10, 13, kInk);
        p.Line(7, 11, 7, 12, kInk);
        // The digit is the distance from kScreen1 plus one, so kScreen1 + 2 shows 3.
        p.Digit(static_cast<int>(command - kScreen1) + 1, 6, 3, kBlue);
      }
  }
  return p;
}

HBITMAP DropDownItemBitmap(UINT command, int reportFormat) {
  const COLORREF menu = GetSysColor(COLOR_MENU);
  // Swaps red and blue from COLORREF to pixel order: RGB(240, 241, 242) is 0xF2F1F0 as a COLORREF
  // and becomes 0xF0F1F2.
  const std::uint32_t background =
      (std::uint32_t{GetRValue(menu)} << 16) | (std::uint32_t{GetGValue(menu)} << 8) | GetBValue(menu);
  if (command != kTextReportItem) return Draw(command, background).Bitmap();
  // The text report is written as a Word document, a PDF or a web page.
  Picture p(background);
  // Any format other than 1 and 2 gets the web page's picture.
  switch (reportFormat) {
    case 2: DrawPage(p, kBlue); break;
    case 1: DrawPage(p, kToolBarRed); break;
    default:
      DrawPage(p, kToolBarGreen);
      p.Head(5, 9, -1, kBlue);
      p.Head(10, 9, 1, kBlue);
  }
  return p.Bitmap();
}

}  // namespace

DropDownPictures::~DropDownPictures() {
  for (HBITMAP bitmap : bitmaps_) DeleteObject(bitmap);
}

void DropDownPictures::Set(HMENU menu, UINT command, int reportFormat) {
  HBITMAP bitmap = DropDownItemBitmap(command, reportFormat);
  if (!bitmap) return;
  bitmaps_.push_back(bitmap);
  // The same bitmap serves the checked and unchecked states, so the picture shows in both. The
  // menu does not take ownership, hence the entry in bitmaps_.
  SetMenuItemBitmaps(menu, command, MF_BYCOMMAND, bitmap, bitmap);
}

SessionToolBarImages::SessionToolBarImages(const std::vector<UINT>& commands) {
  list_ = ImageList_Create(kWidth, kHeight, ILC_COLOR32 | ILC_MASK, static_cast<int>(commands.size()), 4);
  if (!list_) return;
  for (UINT command : commands) {
    bitmaps_.push_back(Draw(command).Bitmap());
    // Pixels of this colour become transparent, so it must stay equal to kClear, which reads the
    // same in both byte orders. Images are added in the order of the commands, so a command's
    // position is its image index.
    ImageList_AddMasked(list_, bitmaps_.back(), RGB(255, 0, 255));
  }
}

SessionToolBarImages::~SessionToolBarImages() {
  // The list goes before the bitmaps it was built from.
  if (list_) ImageList_Destroy(list_);
  for (HBITMAP bitmap : bitmaps_) DeleteObject(bitmap);
}
