// A report's pictures: the clipboard's bitmap saved as a JPEG file, under a
// new "grh*.tmp" name or a given one that replaces an older file, and
// nothing from an empty clipboard.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <hpdf.h>

#include "gdi/Gdi.h"
#include "reports/ReportImages.h"
#include "testsupport/SteppedClock.h"
#include "testsupport/TempDir.h"
#include "win32/Path.h"
#include "win32/Time.h"
#include "win32/Window.h"
#include "win32/UserClipboard.h"
#include "win32/Utf.h"

namespace reportimagestest {

namespace fs = std::filesystem;

constexpr int kWidth = 30;
constexpr int kHeight = 20;

// A red bitmap on the clipboard, or an empty clipboard.
void PutOnClipboard(bool bitmap) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  if (bitmap) {
    const std::vector<uint32_t> red(kWidth * kHeight, 0x00FF0000);
    SetClipboardData(CF_BITMAP, CreateBitmap(kWidth, kHeight, 1, 32, red.data()));
  }
  CloseClipboard();
}

COLORREF CentrePixel(const fs::path& picture) {
  auto bitmap = static_cast<HBITMAP>(
      LoadImage(nullptr, win32::WindowsPath(picture.string()).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  if (!bitmap) return CLR_INVALID;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF pixel = GetPixel(dc, kWidth / 2, kHeight / 2);
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return pixel;
}

TEST(ReportImages, TheClipboardBitmapBecomesAJpegFile) {
  struct Case {
    bool bitmap;
    bool tempName;
    const char* expectedName;  // a pattern; empty: no file
  };
  const Case cases[] = {
      {false, true, ""},
      {true, false, "clip\\.tmp"},
      {true, true, "grh[0-9A-F]{1,4}\\.tmp"},
  };
  for (const Case& c : cases) {
    TempDir folder;
    const fs::path pictures = folder.path() / "pictures";
    // An older picture of the given name is replaced.
    fs::create_directories(pictures);
    std::ofstream(pictures / "clip.tmp") << "old";
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(c.bitmap));
    int width = -7;
    int height = -7;
    const CString path = SaveClipboardImage(CString(folder.File("").c_str()), _T("pictures"), c.tempName, &width,
                                            &height, _T("clip.tmp"));
    const std::string shown = c.expectedName;
    if (shown.empty()) {
      EXPECT_TRUE(path.IsEmpty());
      EXPECT_EQ(width, -7) << "left untouched";
      continue;
    }
    const fs::path written = win32::NativePath(path.GetString());
    EXPECT_EQ(written.parent_path(), pictures);
    EXPECT_TRUE(std::regex_match(written.filename().string(), std::regex(shown))) << written;
    EXPECT_EQ(width, kWidth);
    EXPECT_EQ(height, kHeight);
    std::ifstream file(written, std::ios::binary);
    char start[2] = {};
    file.read(start, 2);
    EXPECT_EQ(std::string(start, 2), "\xFF\xD8") << "a JPEG";
    const COLORREF centre = CentrePixel(written);
    EXPECT_GT(GetRValue(centre), 230);
    EXPECT_LT(GetGValue(centre), 30);
  }
}

// A clipboard another window never lets go of: the report gives up after
// five seconds of the clock, as if the clipboard were empty.
TEST(ReportImages, AClipboardHeldElsewhereIsGivenUpAfterFiveSeconds) {
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard(true));
  HWND holder = CreateWindowEx(0, u"STATIC", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(holder);
  ASSERT_TRUE(OpenClipboard(holder));
  testsupport::SteppedClock clock;
  std::atomic<bool> done{false};
  std::atomic<int> steps{0};
  std::thread ticker([&] {
    while (!done) {
      clock.Advance(std::chrono::milliseconds(500));
      ++steps;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  TempDir folder;
  int width = -7;
  const CString path = SaveClipboardImage(CString(folder.File("").c_str()), CString(), true, &width, nullptr,
                                          _T("clip.tmp"));
  done = true;
  ticker.join();
  CloseClipboard();
  DestroyWindow(holder);
  EXPECT_TRUE(path.IsEmpty());
  EXPECT_EQ(width, -7);
  EXPECT_GE(steps.load(), 9) << "it waited five seconds of the clock";
  EXPECT_TRUE(fs::is_empty(folder.path()));
}

// The picture of a graph is a JPEG that the PDF library takes.
TEST(ReportImages, ThePdfLibraryLoadsTheSavedPicture) {
  ASSERT_NO_FATAL_FAILURE(PutOnClipboard(true));
  TempDir folder;
  const CString path = SaveClipboardImage(CString(folder.File("").c_str()), CString(), false, nullptr, nullptr,
                                          _T("graph.jpg"));
  ASSERT_FALSE(path.IsEmpty());
  HPDF_Doc pdf = HPDF_New(nullptr, nullptr);
  ASSERT_TRUE(pdf);
  HPDF_Image image = HPDF_LoadJpegImageFromFile(pdf, win32::NativePath(path.GetString()).c_str());
  EXPECT_TRUE(image);
  if (image) {
    EXPECT_EQ(HPDF_Image_GetWidth(image), static_cast<HPDF_UINT>(kWidth));
    EXPECT_EQ(HPDF_Image_GetHeight(image), static_cast<HPDF_UINT>(kHeight));
  }
  HPDF_Free(pdf);
}

}  // namespace reportimagestest

