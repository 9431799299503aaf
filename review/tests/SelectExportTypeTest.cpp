// The export type dialog of the client browser: the exports it offers by
// their kind, the refusal without a choice, the virtual-channel settings
// box that one session with editable settings allows, the export encoding
// it shows and sets, the statistics format and header controls per kind,
// and the export and workbook names it takes from the session or script.
#include "ReviewDialogTest.h"
#include "HelpKeys.h"
#include "win32/Utf.h"
#include <fstream>
#include "datafiles/DataFileTrailers.h"
#include "datafiles/MessageBoxes.h"
#include "db/ScriptRecords.h"
#include "db/SettingsRecords.h"
#include "datafiles/SessionFolders.h"
#include "acquisition/AcquisitionValues.h"
#include "datafiles/ExportTextWriter.h"
#include "datafiles/SessionValues.h"
#include "review/CSelectExportType.h"
#include "datafiles/GlobalOptions.h"

namespace reviewtest {
namespace {

using ExportTypeDlg = CSelectExportType;

// Drives the export type dialog through window messages and checks what it leaves behind. A test
// prepares files, globals and public dialog members first, then acts on the open dialog inside the
// callback given to Run, because the controls exist just for that time. Results are read
// afterwards from the dialog object, the global export settings, the recorded message boxes and
// the script file. The fixture makes session 5 of client 2 current and gives it a real folder,
// where marker files and settings change what the dialog offers. Tests that work from a script
// store it first with MakeScript and construct the dialog with false.
class SelectExportTypeTest : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    const CString set = MakeChannelSet();
    AddVirtualChannel(set, 101, 0, 3, u"Ratio");
    GlobalOptions.FileTextFormat = 1200;
    // These two numbers and the literal path in SessionFolder must agree: client 2 gives
    // "Clients/2" and session 5 gives "Sess0005". Changing one without the other puts the test
    // files in a folder that is not the current session's.
    g_nCurrentClientID = 2;
    g_nCurrentSessionID = 5;
    // Touch does not check its stream, so without this folder its files would silently not be
    // created.
    std::filesystem::create_directories(SessionFolder());
  }
  // These globals outlive both dialog and fixture. They are put back here so that an encoding,
  // header or multi-setting choice of one test does not decide what the next one sees.
  void TearDown() override {
    GlobalOptions.FileTextFormat = 0;
    GlobalOptions.Excel_Export_Code_Page = 0;
    g_nExportCodePage = 0;
    g_bExportHeader = false;
    g_bODMultiSetting = false;
    acq::Acquisition().m_values.applyRecordedChanges = false;
    ReviewDialogTest::TearDown();
  }
  static std::filesystem::path SessionFolder() { return sessiontest::DataRoot() / "Clients" / "2" / "Sess0005"; }
  // The temporary stream is closed at the end of the statement, so the one-byte file is complete
  // on disk before a dialog is constructed.
  static void Touch(const char* name) { std::ofstream(SessionFolder() / name) << "x"; }

  // The current script "s.prt" with its export settings.
  CString MakeScript(int exportType, const TCHAR* exportFile, bool autoLaunch, const TCHAR* excelFile) {
    const CString script = CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / "s.prt");
    // The current script is given by its bare name, while the row below is added through the full
    // path that CopyTemplate returned. Both must mean the same "s.prt".
    Program().m_strCurrentScriptFile = _T("s.prt");
    AddRow<CRecProtocol>(script, [&](CRecProtocol& r) {
      // ExportHeader starts at 0, so a 1 read back later through StoredFormat can only have been
      // written after this point.
      r.NumberOfActivities = 1, r.ExportType = short(exportType), r.ExportHeader = 0;
      r.ExportFileName = exportFile, r.AutoExcelLaunch = autoLaunch, r.ExcelFileName = excelFile;
    }, false);
    return script;
  }

  // The script's [ExportType] and [ExportHeader] as stored.
  static std::pair<int, int> StoredFormat(const CString& script) {
    CADODatabase file;
    // EXPECT is used because the ASSERT macros need a function returning void. The file is opened
    // afresh, so the values come from disk and not from a record the dialog held.
    EXPECT_TRUE(file.Open(script));
    CRecProtocol row(&file, false);
    EXPECT_TRUE(row.OpenTable(CADORecordset::openTable, true));
    // The two fields are copied into the pair before Close, so the result does not depend on the
    // recordset.
    const std::pair<int, int> format{row.ExportType, row.ExportHeader};
    row.Close();
    return format;
  }

  // Picks a row of the type list as the user's click does.
  static void PickType(HWND hwnd, int row) {
    ::SendDlgItemMessage(hwnd, ExportTypeDlg::kTypeList, LB_SETCURSEL, WPARAM(row), 0);
    ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(ExportTypeDlg::kTypeList, LBN_SELCHANGE),
                  LPARAM(::GetDlgItem(hwnd, ExportTypeDlg::kTypeList)));
  }
  static std::u16string WholeText(HWND hwnd, int id) {
    // The extra element is for the terminating null that GetDlgItemText writes. A text of 5
    // characters gets a buffer of 6, and the count passed on includes the null, so nothing is cut
    // off.
    std::u16string text(size_t(::GetWindowTextLength(::GetDlgItem(hwnd, id))) + 1, u'\0');
    ::GetDlgItemText(hwnd, id, text.data(), int(text.size()));
    // Drops the terminating null again. Left in, it would count as a character and the comparison
    // with the expected text would fail.
    text.pop_back();
    return text;
  }
  // IsWindowVisible also takes the parent windows into account, so this is meaningful only while
  // the dialog itself is shown.
  static bool Visible(HWND hwnd, int id) { return ::IsWindowVisible(::GetDlgItem(hwnd, id)); }
};

TEST_F(SelectExportTypeTest, OffersTheExportsByKindAndSetsTheTextEncoding) {
  ExportTypeDlg dialog(true, nullptr);
  std::vector<std::pair<std::u16string, int>> rows;
  // The first OK is sent with no row selected and must be refused with a box while the dialog
  // stays open. Row 4 is then selected and the second OK ends the run. LB_SETCURSEL sends no
  // LBN_SELCHANGE, so this also shows that OK does not depend on that notification.
  EXPECT_EQ(Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) {
              const HWND list = ::GetDlgItem(hwnd, ExportTypeDlg::kTypeList);
              for (int row = 0; row < int(::SendMessage(list, LB_GETCOUNT, 0, 0)); ++row) {
                char16_t text[128] = {};
                ::SendMessage(list, LB_GETTEXT, WPARAM(row), LPARAM(text));
                // The kind is kept as item data beside the text. Comparing both with the offered
                // list checks the labels, the kinds and their order at once.
                rows.emplace_back(text, int(::SendMessage(list, LB_GETITEMDATA, WPARAM(row), 0)));
              }
              EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(hwnd, ExportTypeDlg::kEditSettings))) << "one session, editable settings";
              ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
              ::SendMessage(list, LB_SETCURSEL, 4, 0);
              Render(hwnd, "select_export_type.png");
              ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
            }),
            IDOK);
  const std::vector<std::pair<std::u16string, int>> offered = {
      {Text(803), ExportTypeDlg::kChannelData},
      {Text(804), ExportTypeDlg::kEventAverage},
      {Text(367), ExportTypeDlg::kStatistics},
      {Text(866), ExportTypeDlg::kIntervals},
      {Text(2167), ExportTypeDlg::kReactionTime}};
  EXPECT_EQ(rows, offered);
  // Stops the test before boxes[0] is read if no box was recorded. Exactly one box also means that
  // the second OK raised none.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], Text(805));
  // The empty test comes first because back() on an empty vector is undefined. An empty list
  // therefore fails here instead of crashing.
  EXPECT_FALSE(rows.empty() || rows.back().second == ExportTypeDlg::kVisualStimuli) << "no \"AVSync.dat\"";
  EXPECT_EQ(dialog.m_nExportType, ExportTypeDlg::kReactionTime);
  EXPECT_EQ(g_nExportCodePage, 1200) << "the text-report encoding";
}

TEST_F(SelectExportTypeTest, SeveralSessionsCannotEditTheVirtualChannelSettings) {
  ExportTypeDlg dialog(true, nullptr);
  // This is the one difference from the previous test's setup, where the same control is enabled,
  // so the disabled state comes from the session count.
  dialog.m_nSelectedSessionCount = 2;
  Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) { EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(hwnd, ExportTypeDlg::kEditSettings))); });
}


TEST_F(SelectExportTypeTest, SessionsWithRecordedStimuliAlsoOfferTheVisualStimuliWithTheirHeaderBox) {
  // The marker has to exist before the dialog runs, since the sixth row depends on it.
  Touch("AVSync.dat");
  g_bExportHeader = false;
  ExportTypeDlg dialog(true, nullptr);
  EXPECT_EQ(Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) {
              const HWND list = ::GetDlgItem(hwnd, ExportTypeDlg::kTypeList);
              ASSERT_EQ(::SendMessage(list, LB_GETCOUNT, 0, 0), 6);
              // Row 5 is the sixth entry. PickType sends the selection notification as well, and
              // the controls need it to follow the kind.
              PickType(hwnd, 5);
              EXPECT_EQ(ItemText(hwnd, ExportTypeDlg::kEditSettings), Text(809));
              EXPECT_TRUE(Visible(hwnd, ExportTypeDlg::kEditSettings));
              EXPECT_FALSE(Visible(hwnd, ExportTypeDlg::kSelectSettings));
              EXPECT_FALSE(Visible(hwnd, ExportTypeDlg::kFormatGroup));
              Click(hwnd, ExportTypeDlg::kEditSettings);
              PickType(hwnd, 0);
              EXPECT_EQ(ItemText(hwnd, ExportTypeDlg::kEditSettings), Text(2302)) << "another kind restores the box";
              EXPECT_TRUE(Visible(hwnd, ExportTypeDlg::kSelectSettings));
              PickType(hwnd, 5);
              // The box is clicked again after the detour through row 0. Had the first click's
              // check mark survived, this click would clear it and the header would end up false.
              Click(hwnd, ExportTypeDlg::kEditSettings);
              ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
            }),
            IDOK);
  EXPECT_EQ(dialog.m_nExportType, ExportTypeDlg::kVisualStimuli);
  EXPECT_TRUE(g_bExportHeader) << "the box checked on OK sets the header";
}

// The statistics show their format pair and header box; the evaluation
// table hides the header; a kind the browser preselected shows neither, and
// recorded setting changes in force leave only the header.
TEST_F(SelectExportTypeTest, TheStatisticsShowTheirFormatAndHeaderControls) {
  struct Case {
    int preselected;
    bool multiSettings;
    bool group;
    bool header;
  };
  // The rounds are: no preselection, which shows format pair and header; type 2 preselected, which
  // shows neither; and multi-settings, which shows the header alone.
  for (const Case c : {Case{-1, false, true, true}, Case{2, false, false, false}, Case{-1, true, false, true}}) {
    SCOPED_TRACE(testing::Message() << "preselected " << c.preselected << " multi " << c.multiSettings);
    g_bODMultiSetting = c.multiSettings;
    // The multi-settings round needs both the global flag and this file in the session folder. The
    // file is removed at the end of the round.
    if (c.multiSettings) Touch("MultiSetting.dat");
    g_bExportHeader = true;
    ExportTypeDlg dialog(true, nullptr);
    dialog.m_nPreselectedType = c.preselected;
    Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) {
      // Checked before a type is picked by hand. In the second round the statistics are already
      // selected at this point, and the controls still stay hidden.
      EXPECT_FALSE(Visible(hwnd, ExportTypeDlg::kFormatGroup) || Visible(hwnd, ExportTypeDlg::kExportHeader));
      if (c.preselected == 2)
        EXPECT_EQ(::SendDlgItemMessage(hwnd, ExportTypeDlg::kTypeList, LB_GETCURSEL, 0, 0), 2);
      // PickType takes a row number but is given a kind here. That works because the statistics
      // stand in row 2 and the kind has the same value; a changed list order would break it.
      PickType(hwnd, ExportTypeDlg::kStatistics);
      EXPECT_EQ(Visible(hwnd, ExportTypeDlg::kFormatGroup), c.group);
      EXPECT_EQ(Visible(hwnd, ExportTypeDlg::kSecondFormat), c.group);
      EXPECT_EQ(Visible(hwnd, ExportTypeDlg::kExportHeader), c.header);
      // The check state can be read from a hidden button too, so this holds in the second round as
      // well, where the header box is not shown.
      EXPECT_EQ(::IsDlgButtonChecked(hwnd, ExportTypeDlg::kExportHeader), UINT(BST_CHECKED)) << "the header setting";
      EXPECT_EQ(::IsWindowEnabled(::GetDlgItem(hwnd, ExportTypeDlg::kSelectSettings)), !c.multiSettings);
      // Leaves just the callback for this round. The clicks below need the format pair to be
      // visible.
      if (!c.group) return;
      Click(hwnd, ExportTypeDlg::kSecondFormat);
      EXPECT_FALSE(Visible(hwnd, ExportTypeDlg::kExportHeader)) << "the evaluation table has a fixed head";
      Click(hwnd, ExportTypeDlg::kStandardFormat);
      EXPECT_TRUE(Visible(hwnd, ExportTypeDlg::kExportHeader));
    });
    std::filesystem::remove(SessionFolder() / "MultiSetting.dat");
  }
}

// Static 4494 names the encoding of the export about to run: the Excel
// reports' for the statistics of a session whose settings name an export
// file, the text reports' otherwise; any unknown code page reads "ANSI".
TEST_F(SelectExportTypeTest, TheEncodingTextNamesTheEncodingOfTheChosenExport) {
  const CString settings = CopyTemplate("Settings.emp", SessionFolder() / "Settings.dat");
  ASSERT_TRUE(WriteSessionFileTrailer(settings, false, true));
  // The export file name in this row is what moves the statistics to the Excel encoding; the other
  // kinds keep the text report encoding.
  AddRow<CRecSessionSettings>(settings, [](CRecSessionSettings& r) { r.ExportFileName = _T("stats.txt"); });
  // Pairs of code page and string number. 0 and 1252 share the ANSI name, while 65001 (UTF-8),
  // 1200 and 1201 (UTF-16, little and big endian) have their own.
  const std::pair<int, int> names[] = {{0, 696}, {1252, 696}, {65001, 702}, {1200, 703}, {1201, 704}};
  for (const auto& [codePage, name] : names) {
    SCOPED_TRACE(codePage);
    GlobalOptions.FileTextFormat = codePage;
    GlobalOptions.Excel_Export_Code_Page = 65001;
    ExportTypeDlg dialog(true, nullptr);
    // The init-capture copies the structured binding, because capturing one directly in a lambda
    // is not allowed before C++20.
    Run(dialog, ExportTypeDlg::IDD, [&, name = name](HWND hwnd) {
      EXPECT_EQ(WholeText(hwnd, ExportTypeDlg::kEncodingText),
                std::u16string(FormatMessageText(LoadLangString(550), {LoadLangString(name), LoadLangString(697)})));
      // The expected text is now the same in each round, since the Excel page stays 65001. With
      // 1200 for text reports, the name changes from string 703 to 702.
      PickType(hwnd, ExportTypeDlg::kStatistics);
      EXPECT_EQ(WholeText(hwnd, ExportTypeDlg::kEncodingText),
                std::u16string(FormatMessageText(LoadLangString(550), {LoadLangString(702), LoadLangString(701)})));
      ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
    });
    // OK stores the encoding of the chosen kind, so the text report page of the round must not
    // appear here.
    EXPECT_EQ(g_nExportCodePage, 65001);
  }
  if (HasFailure()) return;
  EXPECT_EQ(Text(696), u"ANSI") << "the English name of the plain code page";
}

// OK on the statistics of one script session: the script's names, the
// export file in "ExcelReports", the warning once for a workbook that
// cannot be opened, and the format written back only into a script that
// leaves it to the export.
TEST_F(SelectExportTypeTest, ConfirmingTheStatisticsTakesTheScriptNamesAndStoresAnOpenFormat) {
  struct Case {
    int scriptType;
    const TCHAR* exportFile;
    const TCHAR* excelFile;
    bool warned;
    bool launch;
    std::pair<int, int> stored;  // [ExportType], [ExportHeader] afterwards
  };
  const Case cases[] = {
      {2, _T("stats.txt"), _T(""), true, false, {1, 1}},
      {2, _T("stats.txt"), _T("book.xls"), false, true, {1, 1}},
      {0, _T("stats.txt"), _T("book.xls"), false, true, {0, 0}},
      {2, _T(""), _T("book.xls"), true, false, {2, 0}},
      {2, _T("..\\stats.txt"), _T("book.xls"), true, false, {2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.scriptType << " " << win32::ToUtf8(c.exportFile));
    // Each round writes the same "s.prt" anew, so a format stored by the round before cannot pass
    // for this one's result.
    const CString script = MakeScript(c.scriptType, c.exportFile, true, c.excelFile);
    g_bExportHeader = false;
    int layoutChecks = 0;
    ExportTypeDlg dialog(false, nullptr);
    // Counts the call and returns true in one expression, so the export goes on and the count can
    // be checked afterwards.
    dialog.m_checkEvaluationLayout = [&] { return ++layoutChecks > 0; };
    EXPECT_EQ(Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) {
                PickType(hwnd, ExportTypeDlg::kStatistics);
                Click(hwnd, ExportTypeDlg::kSecondFormat);
                ::CheckDlgButton(hwnd, ExportTypeDlg::kExportHeader, BST_CHECKED);
                ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
              }),
              IDOK);
    EXPECT_EQ(layoutChecks, 1);
    EXPECT_EQ(dialog.m_nStatisticsFormat, 1);
    // A warning comes when the script asks for a launch but the workbook name is empty, as in the
    // first case, or when the export file name is empty or leads out of the folder, as in the last
    // two.
    EXPECT_EQ(boxes, c.warned ? std::vector<std::u16string>{Text(2090) + u" " + Text(2093)} : std::vector<std::u16string>{});
    EXPECT_EQ(dialog.m_bAutoExcelLaunch, c.launch);
    // "..\stats.txt" counts as no name at all: the path and the workbook name both stay empty,
    // just as with an empty export file.
    const bool named = CString(c.exportFile) == _T("stats.txt");
    EXPECT_EQ(dialog.m_strExportPath, named ? g_strDataRoot + _T("\\ExcelReports\\stats.txt") : CString());
    EXPECT_EQ(dialog.m_strExcelFileName, named ? CString(c.excelFile) : CString());
    // Script type 2 leaves the format open. With a usable name, {2, 0} becomes {1, 1}: second
    // format, header on. A script with type 0 keeps {0, 0}, and without a usable name {2, 0}
    // stays.
    EXPECT_EQ(StoredFormat(script), c.stored);
  }
}

TEST_F(SelectExportTypeTest, AFailedEvaluationLayoutCheckKeepsTheDialogOpen) {
  const CString script = MakeScript(2, _T("stats.txt"), false, _T(""));
  ExportTypeDlg dialog(false, nullptr);
  dialog.m_checkEvaluationLayout = [] { return false; };
  // The refused OK leaves the dialog open, so the run ends with a cancel and IDCANCEL is the
  // expected result.
  EXPECT_EQ(Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) {
              PickType(hwnd, ExportTypeDlg::kStatistics);
              Click(hwnd, ExportTypeDlg::kSecondFormat);
              ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
            }),
            IDCANCEL);
  EXPECT_EQ(StoredFormat(script).first, 2) << "nothing stored for a refused export";
}

TEST_F(SelectExportTypeTest, SeveralSessionsTakeNoExportNamesFromTheirSettings) {
  const CString script = MakeScript(2, _T("stats.txt"), true, _T("book.xls"));
  ExportTypeDlg dialog(false, nullptr);
  // The script is the one that gives a path and a launch when a single session is selected. The
  // count of 2 alone suppresses the names, the launch, the warning and the stored format.
  dialog.m_nSelectedSessionCount = 2;
  Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) {
    PickType(hwnd, ExportTypeDlg::kStatistics);
    ::SendMessage(hwnd, WM_COMMAND, IDOK, 0);
  });
  EXPECT_TRUE(dialog.m_strExportPath.IsEmpty());
  EXPECT_FALSE(dialog.m_bAutoExcelLaunch);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(StoredFormat(script).first, 2);
}

TEST_F(SelectExportTypeTest, HelpOnAWindowOpensTheExportTopic) {
  // Constructed before the dialog runs, so that it is in place to record the help requests.
  testsupport::HelpRequests help;
  ExportTypeDlg dialog(true, nullptr);
  Run(dialog, ExportTypeDlg::IDD, [&](HWND hwnd) {
    HELPINFO info{sizeof(HELPINFO), HELPINFO_WINDOW, ExportTypeDlg::kTypeList, nullptr, 0, {}};
    ::SendMessage(hwnd, WM_HELP, 0, LPARAM(&info));
    // The same structure is sent again as a menu item's request. It must be ignored, which is why
    // one recorded request is expected for two messages.
    info.iContextType = HELPINFO_MENUITEM;
    ::SendMessage(hwnd, WM_HELP, 0, LPARAM(&info));
  });
  ASSERT_EQ(help.seen.size(), 1u);
  EXPECT_EQ(help.seen[0].command, UINT(HH_HELP_CONTEXT));
  EXPECT_EQ(help.seen[0].data, DWORD_PTR(ExportTypeDlg::kHelpContext));
}

}  // namespace
}  // namespace reviewtest
