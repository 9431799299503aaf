// The information dialog of a dropped session file, headless: what its
// fields show, what it looks like, and the box for a file that is no
// session file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "CORVOFIleInfo.h"
#include "OrvoDownloadTestSupport.h"
#include "TempDir.h"
#include "devices/wearable/api/OrvoApi.h"
#include "gdi/Gdi.h"
#include "win32/Dialog.h"
#include "win32/Responder.h"
#include "win32/Utf.h"

namespace fs = std::filesystem;
using orvotest::PathText;

namespace {

// The zero-filled buffer makes a failed read come back as an empty string, and text beyond 255
// characters is cut off.
std::u16string ItemText(HWND dialog, int id) {
  char16_t text[256] = {};
  GetDlgItemText(dialog, id, text, 256);
  return text;
}

// Dark pixels in the left part of a field, where its text starts.
int DarkPixels(HDC dc, HWND dialog, int id) {
  // The picture holds the whole window, caption and frame included.
  RECT window{}, field{};
  GetWindowRect(dialog, &window);
  GetWindowRect(GetDlgItem(dialog, id), &field);
  // Both rectangles are in screen coordinates, so subtracting the window's corner gives the
  // field's place in the picture.
  OffsetRect(&field, -window.left, -window.top);
  int dark = 0;
  // The three-pixel inset keeps the field's own frame out of the count, which lets an empty field
  // come to exactly 0.
  for (int y = field.top + 3; y < field.bottom - 3; ++y) {
    for (int x = field.left + 3; x < field.left + 60; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      // The three channels add up to 765 for white and 0 for black. A point outside the bitmap
      // reads as CLR_INVALID, whose channels also total 765, so it never counts as dark.
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 200) ++dark;
    }
  }
  return dark;
}

}  // namespace

TEST(OrvoDownloadTool, FileInformationDialogShowsTheSession) {
  TempDir folder;
  OrvoSessionHeader header{};
  header.sampleRate = 2048;
  // 3661 seconds of samples at 2048 a second: 3600 + 60 + 1, hence the 1h:1m:1s expected below.
  header.samplesCountRaw = 2048u * 3661u;
  std::strcpy(header.patientId, "P-0042");
  header.dateTime = 1577836800;  // 2020-01-01 00:00:00 UTC
  const fs::path file = folder.path() / "session.ZSW";
  // The unnamed stream is destroyed at the end of this statement, so the header is flushed and the
  // file closed before the dialog reads it.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(&header), sizeof header);

  win32::ScriptedResponder responder;
  std::u16string patient, start, duration;
  // These starting values fail the checks at the end if the dialog's handler never runs: 0 is not
  // above 20, and -1 is not 0.
  int durationInk = 0, emptyInk = -1;
  responder.OnDialog(CORVOFIleInfo::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    patient = ItemText(dialog, CORVOFIleInfo::kPatient);
    start = ItemText(dialog, CORVOFIleInfo::kStart);
    duration = ItemText(dialog, CORVOFIleInfo::kDuration);
    fs::create_directories(AURELON_RENDER_DIR);
    RenderWindowToPng(dialog, fs::path(AURELON_RENDER_DIR) / "OrvoFileInfo.png");
    const HBITMAP shot = RenderWindowToBitmap(dialog);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    durationInk = DarkPixels(dc, dialog, CORVOFIleInfo::kDuration);
    // Emptying the field comes after its text and its first picture are taken, and the second
    // picture then shows the same field without text.
    SetDlgItemText(dialog, CORVOFIleInfo::kDuration, u"");
    // A bitmap cannot be deleted while it is selected into a device context, so the old object
    // goes back first.
    SelectObject(dc, old);
    DeleteObject(shot);
    const HBITMAP blank = RenderWindowToBitmap(dialog);
    SelectObject(dc, blank);
    emptyInk = DarkPixels(dc, dialog, CORVOFIleInfo::kDuration);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(blank);
    return IDOK;
  });
  ShowSessionFileInformation(nullptr, PathText(file));

  EXPECT_EQ(patient, u"P-0042");
  EXPECT_EQ(duration, u"1h:1m:1s:0ms");
  // Midnight shows as the date alone, month first.
  EXPECT_EQ(start, u"1/1/2020");
  EXPECT_GT(durationInk, 20) << "the duration's text is drawn";
  EXPECT_EQ(emptyInk, 0) << "inside its frame an empty field has no ink";
}

TEST(OrvoDownloadTool, ShortFilesShowNotValidFile) {
  TempDir folder;
  const fs::path file = folder.path() / "short.ZSW";
  std::ofstream(file, std::ios::binary) << std::string(291, 'x');
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"Not valid file", IDOK);
  ShowSessionFileInformation(nullptr, PathText(file));
  const auto requests = responder.Requests();
  // An assertion rather than an expectation, because the lines after it index the first request.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].caption, u"Error");
  EXPECT_EQ(requests[0].text, u"Not valid file");
}
