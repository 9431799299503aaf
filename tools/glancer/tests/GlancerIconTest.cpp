// The program's icon where a user meets it: the main dialog's big and small
// icons, and the About box (opened from the system menu) showing the icon
// beside its lines. The icon is a navy disc on white with a green wave
// across it.
#include <gtest/gtest.h>

#include <filesystem>

#include "CAboutDlg.h"
#include "gdi/ImageFiles.h"
#include "GlancerTestSupport.h"
#include "gdi/Icons.h"
#include "gdi/WindowDc.h"

namespace {

using glancertest::GlancerFixture;

bool Navy(COLORREF c) { return GetRValue(c) < 60 && GetGValue(c) < 80 && GetBValue(c) > 80; }
bool Green(COLORREF c) { return GetGValue(c) > 150 && GetRValue(c) < 120 && GetBValue(c) < 150; }

// The icon's pixels at (left, top) of `dc`, `size` wide.
void ExpectIconAt(HDC dc, int left, int top, int size) {
  EXPECT_TRUE(Navy(GetPixel(dc, left + size / 2, top + size * 15 / 100))) << "the disc above the wave, size " << size;
  EXPECT_TRUE(Green(GetPixel(dc, left + size * 32 / 100, top + size * 72 / 100))) << "the wave's trough, size " << size;
  EXPECT_EQ(GetPixel(dc, left, top), RGB(255, 255, 255)) << "outside the disc, size " << size;
}

class GlancerIcon : public GlancerFixture {
 protected:
  GlancerIcon() { gdi::ServeProgramIcons(AfxGetInstanceHandle(), CString(AURELON_PROGRAM_DIR).GetString(), u"Glancer"); }
};

TEST_F(GlancerIcon, TheMainDialogCarriesTheProgramsIconBigAndSmall) {
  Open();
  const struct {
    WPARAM kind;
    int size;
  } cases[] = {{ICON_BIG, 32}, {ICON_SMALL, 16}};
  for (const auto& c : cases) {
    const auto icon = reinterpret_cast<HICON>(SendMessage(Hwnd(), WM_GETICON, c.kind, 0));
    ASSERT_NE(icon, nullptr) << "icon kind " << c.kind;
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP canvas = CreateCompatibleBitmap(screen, 40, 40);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ old = SelectObject(dc, canvas);
    ASSERT_TRUE(DrawIcon(dc, 0, 0, icon));
    ExpectIconAt(dc, 0, 0, c.size);
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
  }
}

TEST_F(GlancerIcon, TheAboutBoxShowsTheIconBesideItsLines) {
  Open();
  bool shown = false;
  win32::ScriptedResponder about;
  about.OnDialog(CAboutDlg::IDD, [&](HWND box) -> win32::ModalAnswer {
    RECT icon{}, corner{};
    ::GetWindowRect(::GetDlgItem(box, CAboutDlg::kIcon), &icon);
    ::GetWindowRect(box, &corner);
    const HBITMAP shot = RenderWindowToBitmap(box);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    ExpectIconAt(dc, icon.left - corner.left, icon.top - corner.top, 32);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    RenderWindowToPng(box, std::filesystem::path(AURELON_RENDER_DIR) / "glancer-about.png");
    shown = true;
    return IDOK;
  });
  Dlg().SendMessage(WM_SYSCOMMAND, CGlancerDlg::kAboutSysCommand);
  EXPECT_TRUE(shown) << "the system menu's About item opens the About box";
}

}  // namespace
