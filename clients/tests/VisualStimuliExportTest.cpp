// Export Data's visual stimuli: chosen in the export type dialog for one
// session that recorded its stimuli, written in file order with the
// channel of each, the header only when asked for; refused for several
// sessions.
#include <gtest/gtest.h>

#include "BrowserTest.h"
#include "datafiles/CSaveFileDialog.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/SessionEventFiles.h"
#include "datafiles/SessionEventStore.h"
#include "review/CSelectExportType.h"
#include "win32/Utf.h"

namespace visualstimulitest {

using namespace browsertest;
using Browser = CMainDatabaseDlg;

// Sets up two sessions holding the same two stimuli and drives the whole export through its
// dialogs. The stimulus list, text format, separator and header flag are globals, so TearDown puts
// them back for the tests that follow.
class VisualStimuliExport : public BrowserTest {
 protected:
  void SetUp() override {
    BrowserTest::SetUp();
    WriteSettings(0, 1);
    // Channel 101 gets a name, while channel 7, used by the second stimulus, is not added here:
    // that is the case with a blank channel.
    reviewtest::AddVirtualChannel(sessiontest::SuitePath(Root() / "Channels" / "set.chs"), 101, 0, 0, _T("Visual"));
    AddClients({{_T("Ana"), _T("Alba")}});
    AddSessions({{1, 1, _T("set.chs"), true}, {1, 2, _T("set.chs"), true}});
    // Out of time order, as the file may be: rows keep the file's order.
    ClearAVSyncList();
    // The quotes in the text test their doubling in the output; the empty picture name of the next
    // entry tests the replacement text.
    AddAVSyncEntry(101, 2.5, _T("B \"x\""), _T("pic\\b.png"));
    AddAVSyncEntry(7, 1.0, _T("A"), _T(""));
    for (int session : {1, 2}) {
      ASSERT_TRUE(SaveAVSyncFile(sessiontest::SuitePath(SessionFolder(1, session) / "AVSync.dat")));
    }
    // With the list emptied after saving, the export has to get its stimuli from the session's
    // AVSync.dat.
    ClearAVSyncList();
    // 65001 is the UTF-8 code page, which is why the expected files begin with the bytes EF BB BF.
    GlobalOptions.FileTextFormat = 65001;
    g_chListSeparator = _T(';');
    target = Root() / "stimuli.txt";
  }
  void TearDown() override {
    GlobalOptions.FileTextFormat = 0;
    g_bExportHeader = false;
    g_chListSeparator = 0;
    BrowserTest::TearDown();
  }

  // Export Data on the session rows, choosing the visual stimuli with the
  // header box as given, saving to target.
  void Export(std::initializer_list<int> rows, bool header) {
    responder.OnDialog(CSelectExportType::IDD, [header](HWND hwnd) -> win32::ModalAnswer {
      // LB_SETCURSEL does not notify the parent window, so LBN_SELCHANGE is sent by hand for the
      // dialog to learn of the choice before OK.
      const HWND list = ::GetDlgItem(hwnd, CSelectExportType::kTypeList);
      EXPECT_EQ(::SendMessage(list, LB_GETCOUNT, 0, 0), 6);
      ::SendMessage(list, LB_SETCURSEL, CSelectExportType::kVisualStimuli, 0);
      ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(CSelectExportType::kTypeList, LBN_SELCHANGE), LPARAM(list));
      ::CheckDlgButton(hwnd, CSelectExportType::kEditSettings, header ? BST_CHECKED : BST_UNCHECKED);
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
      return std::nullopt;
    }, 1);
    const CString path = sessiontest::SuitePath(target);
    responder.OnCommonDialog(win32::kSaveDialogName, [path](HWND) -> win32::ModalAnswer {
      CSaveFileDialog::Active()->SetTypedFileName(path);
      return IDOK;
    }, 1);
    RunBrowser([rows](Browser&, HWND hwnd) {
      SelectRows(hwnd, Browser::kClientList, {0});
      SelectRows(hwnd, Browser::kSessionList, rows);
      Click(hwnd, Browser::kExportData);
    });
  }

  fs::path target;
};

TEST_F(VisualStimuliExport, RowsKeepFileOrderWithTheirChannelOrABlank) {
  Export({0}, false);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), reviewtest::Text(506));
  // Times have eleven decimals. Entry (101, 2.5) gives "Visual" and doubled quotes; entry (7, 1.0)
  // comes second despite its earlier time, with " " as channel and text 2752 for the missing
  // picture.
  const std::string expected = "\xEF\xBB\xBF"
                               "2.50000000000;\"Visual\";\"B \"\"x\"\"\";\"pic\\b.png\"\r\n"
                               "1.00000000000;\" \";\"A\";\"" + win32::ToUtf8(reviewtest::Text(2752)) + "\"\r\n";
  EXPECT_EQ(sessiontest::ReadFile(target), expected);
}

TEST_F(VisualStimuliExport, TheHeaderNamesTheExportTheClientAndTheColumns) {
  Export({0}, true);
  const std::string text = sessiontest::ReadFile(target);
  const std::string sep = ";";
  // A result of 0 from rfind with position 0 means that the file starts with this text: the byte
  // order mark, the title, an empty line and an opening quote.
  EXPECT_EQ(text.rfind("\xEF\xBB\xBF" + win32::ToUtf8(reviewtest::Text(2744)) + "\r\n\r\n\"", 0), 0u) << text;
  EXPECT_NE(text.find("\t\"" + win32::ToUtf8(reviewtest::Text(187)) + ": set.chs\"\r\n"), std::string::npos) << "no script part";
  // The search runs on into 2.50000000000, so the column titles must stand directly above the
  // first row.
  EXPECT_NE(text.find(win32::ToUtf8(reviewtest::Text(1305)) + sep + win32::ToUtf8(reviewtest::Text(349)) + sep + win32::ToUtf8(reviewtest::Text(602)) +
                      sep + win32::ToUtf8(reviewtest::Text(2745)) + "\r\n2.50000000000"),
            std::string::npos)
      << text;
}

TEST_F(VisualStimuliExport, SeveralSessionsAreRefused) {
  Export({0, 1}, false);
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), reviewtest::Text(2254));
  // The message alone would not show that nothing was written, so the missing file is checked too.
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace visualstimulitest
