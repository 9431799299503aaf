// The clipboard over the X CLIPBOARD selection, between this test program
// and another suite process: text both ways (UTF-8 on the wire, UTF-16 and
// the ANSI page here), a picture there and back (PNG on the wire).
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DisplayTestSupport.h"
#include "PeerProcess.h"
#include "display/ClipboardImage.h"
#include "gdi/DibFormat.h"
#include "win32/User.h"

namespace {

using displaytest::PeerProcess;

// Gives the clipboard this one format. The ASSERT returns from Put alone, so a test goes on after
// a failed open. Once set, the handle is the clipboard's, and callers do not free it.
void Put(UINT format, HANDLE data) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(format, data);
  CloseClipboard();
}

// A picture whose every pixel differs: 5 wide, so its rows are padded.
constexpr int kWidth = 5;
constexpr int kHeight = 3;
// Red tells the column and green the row, and every channel stays within a byte: x = 4, y = 2
// gives RGB(200, 200, 80).
COLORREF PixelAt(int x, int y) { return RGB(x * 50, y * 100, 200 - x * 30); }

// A packed DIB, the header with the rows straight after it. A row of 5 pixels takes 15 bytes,
// padded to 16, so the whole is 40 + 3 * 16 = 88 bytes.
std::vector<BYTE> TestPicture() {
  const gdi::DibFormat format = gdi::DibFormat::Rgb(kWidth, kHeight, 24, false);
  BITMAPINFOHEADER header{sizeof header, kWidth, kHeight, 1, 24, BI_RGB, static_cast<DWORD>(format.ImageSize())};
  std::vector<BYTE> dib(sizeof header + format.ImageSize());
  std::memcpy(dib.data(), &header, sizeof header);
  for (int y = 0; y < kHeight; ++y) {
    // The positive height in the header means the bottom row is stored first, so Row places each
    // row rather than y times the stride.
    BYTE* row = format.Row(dib.data() + sizeof header, y);
    for (int x = 0; x < kWidth; ++x) {
      // A 24-bit DIB stores blue, green, red.
      row[3 * x] = GetBValue(PixelAt(x, y));
      row[3 * x + 1] = GetGValue(PixelAt(x, y));
      row[3 * x + 2] = GetRValue(PixelAt(x, y));
    }
  }
  return dib;
}

TEST(DisplayClipboard, TextCopiedHerePastesInAnotherProcess) {
  Put(CF_UNICODETEXT, win32::GlobalText(u"Relajación 20 €\r\nsegunda línea"));
  PeerProcess peer({"paste"});
  // The line break is expected as backslash escapes, which keeps the pasted text on the one line
  // read here.
  EXPECT_EQ(peer.Line(), "Relajación 20 €\\r\\nsegunda línea");
}

TEST(DisplayClipboard, TextCopiedInAnotherProcessPastesHere) {
  PeerProcess peer({"copy", "Relajación 20 €\r\nsegunda"});
  ASSERT_TRUE(peer.Ready());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardOwner(), nullptr) << "the peer holds it";
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  EXPECT_EQ(win32::TextOfGlobal(GetClipboardData(CF_UNICODETEXT)), u"Relajación 20 €\r\nsegunda");
  const std::vector<BYTE> ansi = win32::GlobalBytes(GetClipboardData(CF_TEXT));
  // 24 characters and the closing zero. The length is given so that the zero is compared too; in
  // the ANSI page ó is the byte F3 and € is 80.
  EXPECT_EQ(std::string(ansi.begin(), ansi.end()), std::string("Relajaci\xf3n 20 \x80\r\nsegunda", 24) + '\0');
  CloseClipboard();

  // An edit pastes it too; a single-line one its first line.
  HWND edit = CreateWindowEx(0, u"Edit", u"", WS_POPUP, 0, 0, 200, 20, nullptr, nullptr, nullptr, nullptr);
  SendMessage(edit, WM_PASTE, 0, 0);
  char16_t text[64] = {};
  GetWindowText(edit, text, 64);
  EXPECT_EQ(std::u16string(text), u"Relajación 20 €");
  DestroyWindow(edit);
}

// The clipboard is open in one program at a time: while another holds it
// open this one cannot open it, and it can again once that program ends,
// however it ends.
TEST(DisplayClipboard, AClipboardOpenInAnotherProcessOpensHereOnlyOnceItIsClosed) {
  PeerProcess peer({"hold"});
  ASSERT_TRUE(peer.Ready());
  EXPECT_FALSE(OpenClipboard(nullptr));
  peer.Kill();
  ASSERT_TRUE(OpenClipboard(nullptr));
  PeerProcess second({"hold"});
  // The clipboard has to stay open here until the second peer has ended, or that peer could open
  // it.
  EXPECT_EQ(second.Ended(), 3) << "held here, so the other program cannot open it";
  CloseClipboard();
}

TEST(DisplayClipboard, APictureSurvivesTheSelectionThereAndBack) {
  const std::vector<BYTE> picture = TestPicture();
  Put(CF_DIB, win32::GlobalCopy(picture.data(), picture.size()));
  // The peer reads it from us and offers it again as its own.
  PeerProcess peer({"echo-picture"});
  // The peer needs the clipboard for itself to read and offer the picture, so this test opens it
  // only afterwards.
  ASSERT_TRUE(peer.Ready());
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(GetClipboardOwner(), nullptr) << "the peer holds it";
  const std::vector<BYTE> dib = win32::GlobalBytes(GetClipboardData(CF_DIB));
  ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER));
  const auto format = gdi::DibFormat::From(reinterpret_cast<const BITMAPINFO*>(dib.data()));
  ASSERT_TRUE(format);
  ASSERT_EQ(format->Width(), kWidth);
  ASSERT_EQ(format->Height(), kHeight);
  // Checked before any row is read, since Row only works out an address in the buffer.
  ASSERT_GE(dib.size(), sizeof(BITMAPINFOHEADER) + format->ImageSize());
  HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // The four corners and the middle: flipped rows, swapped channels or a wrong stride would change
  // at least one of them.
  for (const POINT probe : {POINT{0, 0}, POINT{4, 0}, POINT{2, 1}, POINT{0, 2}, POINT{4, 2}}) {
    uint32_t xrgb = 0;
    format->ReadRow(format->Row(dib.data() + sizeof(BITMAPINFOHEADER), probe.y), &xrgb, probe.x, 1);
    const COLORREF expected = PixelAt(probe.x, probe.y);
    // ReadRow gives red in the high byte and COLORREF has it in the low one, so the channels are
    // taken apart: 0xC8C850 becomes RGB(200, 200, 80).
    EXPECT_EQ(RGB(xrgb >> 16 & 0xFF, xrgb >> 8 & 0xFF, xrgb & 0xFF), expected) << "DIB " << probe.x << "," << probe.y;
    EXPECT_EQ(GetPixel(dc, probe.x, probe.y), expected) << "bitmap " << probe.x << "," << probe.y;
  }
  // The bitmap belongs to the clipboard, so it is taken out of the DC before the clipboard closes
  // and is not deleted here.
  SelectObject(dc, old);
  DeleteDC(dc);
  CloseClipboard();
}

TEST(DisplayClipboard, OnlyWholeUncompressedPicturesAreOffered) {
  const std::vector<BYTE> whole = TestPicture();
  struct Case {
    const char* what;
    std::function<void(std::vector<BYTE>&)> spoil;
  };
  // Each case breaks one thing in the 88 valid bytes. With 8 bits a pixel and no colour count, for
  // example, the header implies 256 palette entries, 1024 bytes that are not there.
  const Case cases[] = {
      {"rows cut short", [](auto& dib) { dib.resize(dib.size() - 1); }},
      {"header only", [](auto& dib) { dib.resize(sizeof(BITMAPINFOHEADER)); }},
      {"header size past the end", [](auto& dib) { reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biSize = 4096; }},
      {"run-length compressed", [](auto& dib) { reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biCompression = 1; }},
      {"outsized", [](auto& dib) { reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biWidth = 1 << 30; }},
      {"palette past the end", [](auto& dib) { reinterpret_cast<BITMAPINFOHEADER*>(dib.data())->biBitCount = 8; }},
  };
  // The unspoiled picture has to convert first; otherwise a converter that refused everything
  // would pass the cases below.
  GdkPixbuf* picture = display::PixbufOfDib(whole);
  ASSERT_NE(picture, nullptr);
  g_object_unref(picture);
  for (const Case& c : cases) {
    // A fresh copy for each case, so that the damage does not add up.
    std::vector<BYTE> dib = whole;
    c.spoil(dib);
    EXPECT_EQ(display::PixbufOfDib(dib), nullptr) << c.what;
    EXPECT_EQ(display::BitmapOfDib(dib), nullptr) << c.what;
  }
}

}  // namespace
