// The dialogs the line template editor opens, driven through their windows.
#include <gtest/gtest.h>

#include <string>

#include "DesignerFixture.h"
#include "designer/PanelsmithTexts.h"
#include "instruments/CTemplateTestOptions.h"
#include "win32/Responder.h"

namespace {

class DesignerTemplateDialogs : public ::testing::Test {
 protected:
  void SetUp() override { designertest::LoadDesignerTexts(); }

  static std::u16string ItemText(HWND dialog, int id) {
    char16_t text[128] = {};
    GetDlgItemText(dialog, id, text, 128);
    return text;
  }
  static std::pair<int, int> SpinRange(HWND dialog) {
    int low = 0, high = 0;
    SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low),
                       reinterpret_cast<LPARAM>(&high));
    return {low, high};
  }
  static int SpinPosition(HWND dialog) {
    return static_cast<int>(SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_GETPOS32, 0, 0));
  }
};

// The editor's form: the range follows the two-lines box each time it is
// clicked, a width too wide for one line is cut to its widest.
TEST_F(DesignerTemplateDialogs, TestOptionsRangesFollowTheTwoLinesBox) {
  struct Seen {
    std::u16string caption, box, label;
    std::pair<int, int> range;
    int position = 0;
  };
  std::vector<Seen> seen;
  win32::ScriptedResponder responder;
  responder.OnDialog(CTemplateTestOptions::IDD, [&](HWND dialog) -> win32::ModalAnswer {
    auto look = [&] {
      char16_t caption[64] = {};
      GetWindowText(dialog, caption, 64);
      seen.push_back({caption, ItemText(dialog, CTemplateTestOptions::kTwoLinesId),
                      ItemText(dialog, CTemplateTestOptions::kWidthLabelId), SpinRange(dialog), SpinPosition(dialog)});
    };
    look();
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    look();
    SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_SETPOS32, 0, 1500);
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    look();
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    SendDlgItemMessage(dialog, CTemplateTestOptions::kWidthSpinId, UDM_SETPOS32, 0, 1500);
    SendMessage(dialog, WM_COMMAND, IDOK, 0);
    return std::nullopt;
  });
  CTemplateTestOptions options(nullptr, CTemplateTestOptions::kTemplateEditor, nullptr, &PanelsmithText);
  options.Width = 10;
  options.TwoLines = 0;
  ASSERT_EQ(options.DoModal(), IDOK);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].caption, u"Test Options");
  EXPECT_EQ(seen[0].box, u"Show template as two lines");
  EXPECT_EQ(seen[0].label, u"Template Width (pixels)");
  EXPECT_EQ(seen[0].range, std::make_pair(1, 20));
  EXPECT_EQ(seen[0].position, 10);
  EXPECT_EQ(seen[1].label, u"Space between two template lines (scale units)");
  EXPECT_EQ(seen[1].range, std::make_pair(1, 2000));
  EXPECT_EQ(seen[1].position, 10);
  EXPECT_EQ(seen[2].range, std::make_pair(1, 20));
  EXPECT_EQ(seen[2].position, 20);
  EXPECT_EQ(options.Width, 1500);
  EXPECT_EQ(options.TwoLines, 1);
}

TEST_F(DesignerTemplateDialogs, TestOptionsCancelledKeepsTheCallersValues) {
  win32::ScriptedResponder responder;
  responder.OnDialog(CTemplateTestOptions::IDD, [](HWND dialog) -> win32::ModalAnswer {
    SendDlgItemMessage(dialog, CTemplateTestOptions::kTwoLinesId, BM_CLICK, 0, 0);
    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    return std::nullopt;
  });
  CTemplateTestOptions options(nullptr, CTemplateTestOptions::kTemplateEditor, nullptr, &PanelsmithText);
  options.Width = 30;
  EXPECT_EQ(options.DoModal(), IDCANCEL);
  EXPECT_EQ(options.Width, 30);
  EXPECT_EQ(options.TwoLines, 0);
}

}  // namespace
