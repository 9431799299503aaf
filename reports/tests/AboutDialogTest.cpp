// The About box: the version with 0 in the fourth place, the fixed lines of
// the build, which labels the mouse may select in, and white text on the
// picture.
#include <gtest/gtest.h>

#include "ReviewDialogTest.h"
#include "reports/AboutDetails.h"
#include "reports/CAboutDialog.h"
#include "win32/VersionResource.h"

// The test program's own version, read as the main program's: the fourth
// number is not 0.
WIN32_VERSION_RESOURCE(5, 4, 3, 2, 0x0C0A, 1200, win32::kFileTypeApp);

namespace {

class AboutDialog : public reviewtest::ReviewDialogTest {};

TEST_F(AboutDialog, ShowsTheVersionWithZeroInTheFourthPlaceAndTheFixedLines) {
  // The version's parts as the program reads them: major, minor and the
  // last part as the build.
  const std::u16string version = u"5.4.2.0";
  EXPECT_EQ(std::u16string(CAboutDialog::ProgramVersionText().GetString()), version);
  CAboutDialog dialog;
  bool checked = false;
  Run(dialog, CAboutDialog::IDD, [&](HWND hwnd) {
    auto text = [hwnd](int id) { return reviewtest::ItemText(hwnd, id); };
    const std::pair<int, std::u16string> labels[] = {
        {4215, version},
        {4213, std::u16string(about::kDeviceIdentifier) + version},
        {4210, reviewtest::Text(106) + u" " + version},
        {4211, u"©"},
        {4216, about::kMakerName},
        {4670, about::kMakerStreet},
        {1046, about::kMakerCity},
        {4212, about::kRightsYears},
        {4214, about::kReleaseDate},
        {4209, about::kCatalogueNumber},
        {4217, about::kFirstRepresentative[0]},
        {1048, about::kFirstRepresentative[3]},
        {4218, about::kSecondRepresentative[0]},
        {1049, about::kSecondRepresentative[3]},
        {IDOK, reviewtest::Text(1002)},
    };
    for (const auto& [id, expected] : labels) EXPECT_EQ(text(id), expected) << id;
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(hwnd, 4210)));
    EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(hwnd, 4215)));
    char16_t caption[128] = {};
    ::GetWindowText(hwnd, caption, 128);
    EXPECT_EQ(std::u16string(caption), reviewtest::Text(114));
    for (int id : CAboutDialog::kLabelIds) {
      const bool readOnly =
          std::find(CAboutDialog::kReadOnlyIds.begin(), CAboutDialog::kReadOnlyIds.end(), id) != CAboutDialog::kReadOnlyIds.end();
      EXPECT_EQ(dialog.Label(id).Selectable, !readOnly) << id;
    }
    Render(hwnd, "about_box.png");
    // White text on the dark picture where the version stands.
    RECT place{};
    ::GetWindowRect(::GetDlgItem(hwnd, 4215), &place);
    RECT outer{};
    ::GetWindowRect(hwnd, &outer);
    HBITMAP picture = RenderWindowToBitmap(hwnd);
    HDC dc = ::CreateCompatibleDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, picture);
    int white = 0, dark = 0;
    for (LONG y = place.top; y < place.bottom; ++y)
      for (LONG x = place.left; x < place.right; ++x) {
        const COLORREF c = ::GetPixel(dc, x - outer.left, y - outer.top) & 0xFFFFFF;
        white += c == RGB(255, 255, 255);
        dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 240;
      }
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::DeleteObject(picture);
    EXPECT_GT(white, 40) << "the version in white";
    EXPECT_GT(dark, white) << "on the dark picture";
    checked = true;
  });
  EXPECT_TRUE(checked);
}

#if AURELON_ABOUT_DEFAULT_LINES
// A build given no addresses and no representatives shows none: the maker's
// name and the product's lines, and nothing where an address would stand.
TEST_F(AboutDialog, ABuildGivenNoAddressesShowsNone) {
  CAboutDialog dialog;
  bool checked = false;
  Run(dialog, CAboutDialog::IDD, [&](HWND hwnd) {
    EXPECT_EQ(reviewtest::ItemText(hwnd, 4216), u"Veltrane");
    EXPECT_EQ(reviewtest::ItemText(hwnd, 4209), u"Aurelon");
    for (int id : {4670, 1046, 4217, 4671, 1047, 1048, 4218, 4672, 1050, 1049})
      EXPECT_EQ(reviewtest::ItemText(hwnd, id), u"") << id;
    Render(hwnd, "about_box_default.png");
    checked = true;
  });
  EXPECT_TRUE(checked);
}
#endif

}  // namespace
