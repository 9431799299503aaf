// The export type dialog of the client browser: the exports it offers by
// their kind, the refusal without a choice, the virtual-channel settings
// box that one session with editable settings allows, and the export
// encoding it sets.
#include "ReviewDialogTest.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/SessionValues.h"
#include "review/CSelectExportType.h"
#include "datafiles/GlobalOptions.h"

namespace reviewtest {
namespace {

using ExportTypeDlg = CSelectExportType;

class SelectExportTypeTest : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    const CString set = MakeChannelSet();
    AddVirtualChannel(set, 101, 0, 3, u"Ratio");
    GlobalOptions.FileTextFormat = 1200;
  }
  void TearDown() override {
    GlobalOptions.FileTextFormat = 0;
    g_nExportCodePage = 0;
    ReviewDialogTest::TearDown();
  }
};

TEST_F(SelectExportTypeTest, OffersTheExportsByKindAndSetsTheTextEncoding) {
  ExportTypeDlg dialog(true, nullptr);
  std::vector<std::pair<std::u16string, int>> rows;
  EXPECT_EQ(Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) {
              const HWND list = ::GetDlgItem(hwnd, ExportTypeDlg::kTypeList);
              for (int row = 0; row < int(::SendMessage(list, LB_GETCOUNT, 0, 0)); ++row) {
                char16_t text[128] = {};
                ::SendMessage(list, LB_GETTEXT, WPARAM(row), LPARAM(text));
                rows.emplace_back(text, int(::SendMessage(list, LB_GETITEMDATA, WPARAM(row), 0)));
              }
              EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, ExportTypeDlg::kEditSettings))) << "one session, editable settings";
              ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
              ::SendMessage(list, LB_SETCURSEL, 3, 0);
              Render(hwnd, "select_export_type.png");
              ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
            }),
            IDOK);
  const std::vector<std::pair<std::u16string, int>> offered = {
      {Text(803), ExportTypeDlg::kChannelData},
      {Text(804), ExportTypeDlg::kEventAverage},
      {Text(866), ExportTypeDlg::kIntervals},
      {Text(2167), ExportTypeDlg::kReactionTime}};
  EXPECT_EQ(rows, offered);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(805));
  EXPECT_EQ(dialog.m_nExportType, ExportTypeDlg::kReactionTime);
  EXPECT_EQ(g_nExportCodePage, 1200) << "the text-report encoding";
}

TEST_F(SelectExportTypeTest, SeveralSessionsCannotEditTheVirtualChannelSettings) {
  ExportTypeDlg dialog(true, nullptr);
  dialog.m_nSelectedSessionCount = 2;
  Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) { EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, ExportTypeDlg::kEditSettings))); });
}

}  // namespace
}  // namespace reviewtest
