// The screen preview list as the review screen selection shows it:
// categories, filters, sorting, thumbnails, information documents, the
// preselection, and what each mode's OK and save take and store.
#include "review/CSelectReviewScreens.h"

#include "RecordingOpener.h"
#include "ScreenFixtures.h"
#include "db/SettingsRecords.h"
#include "gdi/WindowDc.h"
#include "win32/ShellOpen.h"

namespace {

using namespace reviewtest;
using testsupport::Enabled;
using testsupport::Visible;
using List = CScreenPreviewList;
namespace fs = std::filesystem;

// Passed to MakeScreen as an extra statement to run on the new screen file; the row it adds is
// what makes S and T stimulus screens in the rules test below.
constexpr const TCHAR* kStimulusRow = _T("INSERT INTO EPInstrument (StimTypeA1) VALUES (1)");

// Each test builds its own screen files and then drives the dialog through Run. GlobalOptions is
// shared by the whole program, so it is reset on both sides of a test; otherwise a PictureView set
// in one test would change how the next one shows its list.
class SelectReviewScreens : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    GlobalOptions = TGlobalOptions();
    MakeChannelSet();
    OpenClientDatabase();
  }
  void TearDown() override {
    // The client database opened in SetUp is closed before the base class tears down its part.
    Program().m_dbClients.Close();
    GlobalOptions = TGlobalOptions();
    ReviewDialogTest::TearDown();
  }
  // Column 1 holds the file name. The names come in row order, so comparing them checks the filter
  // and the sorting together.
  static std::vector<CString> Files(HWND dialog) { return Column(dialog, List::kListId, 1); }
};

// The values given to MakeScreen are file, description, category and type; a missing category
// leaves the screen under the empty entry.
TEST_F(SelectReviewScreens, CategoriesDifferingInCaseShareOneEntryAndFilterTheList) {
  MakeScreen({"a.scr", _T("Alpha"), _T("Relax")});
  MakeScreen({"b.scr", _T("Beta"), _T("relax")});
  MakeScreen({"c.scr", _T("Gamma")});
  MakeScreen({"d.scr", _T("Delta"), _T("Focus"), 1});  // the script editor's kind
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    const CString all(Text(1403).insert(0, u" ").c_str());
    const CString empty(Text(933).insert(0, u" ").c_str());
    // "Relax" and "relax" give one entry, in the spelling of the first screen. "Focus" is absent
    // because its only screen is of type 1, which this list leaves out.
    EXPECT_EQ(ComboTexts(hwnd, List::kCategoryComboId), (std::vector<CString>{all, empty, _T("Relax")}));
    EXPECT_EQ(SelectedComboText(hwnd, List::kCategoryComboId), all);
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("a.scr"), _T("b.scr"), _T("c.scr")}));
    EXPECT_EQ(ListOf(hwnd, List::kListId).GetItemText(0, 2), CString(_T("Relax")));
    PickComboEntry(hwnd, List::kCategoryComboId, _T("Relax"));
    // b.scr is stored with "relax", so the filter ignores case just as the combo does.
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("a.scr"), _T("b.scr")}));
    PickComboEntry(hwnd, List::kCategoryComboId, empty);
    EXPECT_EQ(Files(hwnd), std::vector<CString>{_T("c.scr")});
  });

  // One screen for a script step: type 1 is listed too, one row at a time.
  CSelectReviewScreens single(nullptr, false, 0, false);
  Run(single, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    EXPECT_EQ(Files(hwnd).size(), 4u);
    EXPECT_NE(::GetWindowLongPtr(::GetDlgItem(hwnd, List::kListId), GWL_STYLE) & LVS_SINGLESEL, 0);
    EXPECT_EQ(ItemText(hwnd, CSelectReviewScreens::kHeaderId), Text(876));
    EXPECT_FALSE(Visible(hwnd, CSelectReviewScreens::kBackId));
  });
}

// Scrolling draws the screen list with its thumbnails anew at once; the
// dialog around it is left as it is.
TEST_F(SelectReviewScreens, ScrollingRepaintsTheScreenListAtOnce) {
  MakeScreen({"a.scr", _T("Alpha")});
  MakeScreen({"b.scr", _T("Beta")});
  GlobalOptions.PictureView = 1;
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    const HWND screens = ::GetDlgItem(hwnd, List::kListId);
    ASSERT_EQ(Files(hwnd).size(), 2u);
    // Created only after the list has been filled, so the paints of opening the dialog are not
    // counted.
    const PaintCount paints({hwnd, screens});
    ::SendMessage(screens, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    // SendMessage returns once the scroll has been handled and no messages are fetched in between,
    // so the list must have painted within that call. How often it paints is left open; at least
    // once is enough.
    EXPECT_GE(paints.Of(screens), 1);
  });
}

TEST_F(SelectReviewScreens, AnUnreadableScreenIsReportedAndTheRestListed) {
  MakeScreen({"a.scr", _T("Alpha")});
  // A hundred letters are no database, so opening this file as a screen has to fail.
  sessiontest::WriteFile(ScreenFolder() / "bad.scr", std::string(100, 'x'));
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) { EXPECT_EQ(Files(hwnd), std::vector<CString>{_T("a.scr")}); });
  ASSERT_EQ(boxes.size(), 2u);  // the category fill reports it as outdated, the list names it
  EXPECT_EQ(boxes[1], Text(189) + u"bad.scr");
}

TEST_F(SelectReviewScreens, WithoutScreensTheComboIsEmptyAndDisabled) {
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    // Even the fixed entries for all screens and for those without a category are left out when
    // there is nothing to filter.
    EXPECT_EQ(ComboOf(hwnd, List::kCategoryComboId).GetCount(), 0);
    EXPECT_FALSE(Enabled(hwnd, List::kCategoryComboId));
    EXPECT_EQ(ListOf(hwnd, List::kListId).GetItemCount(), 0);
  });
}

// Numbers are chosen so that each column has its own order: descriptions give 3, 1, 2, while
// categories and dates both give 2, 1, 3. By plain character codes the descriptions would come out
// as 1, 2, 3 and the categories as 1, 3, 2.
TEST_F(SelectReviewScreens, SortingByColumnsInTheUserLocaleAndFlippingOnASecondClick) {
  // The data root is set up again under the Spanish locale, so the channel set and the client
  // database made in SetUp have to be made again too.
  sessiontest::FreshDataRoot("es_ES.UTF-8");
  MakeChannelSet();
  OpenClientDatabase();
  MakeScreen({"1.scr", _T("nube"), _T("B")}, 45002.0);
  MakeScreen({"2.scr", _T("Ñandú"), _T("a")}, 45001.0);
  MakeScreen({"3.scr", _T("árbol"), _T("C")}, 45003.0);
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    // Spanish order: á with a, ñ after n.
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("3.scr"), _T("1.scr"), _T("2.scr")}));
    ClickColumn(hwnd, List::kListId, 0);  // the fill sorted it ascending
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("2.scr"), _T("1.scr"), _T("3.scr")}));
    ClickColumn(hwnd, List::kListId, 2);
    // The rows look the same as before the click, but for another reason: a new column starts
    // ascending, and "a", "B", "C" without regard to case gives 2, 1, 3.
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("2.scr"), _T("1.scr"), _T("3.scr")}));
    ClickColumn(hwnd, List::kListId, 3);
    // Ascending by date: 45001, 45002, 45003. Had the direction been carried over or flipped,
    // 3.scr would be on top.
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("2.scr"), _T("1.scr"), _T("3.scr")}));
    ClickColumn(hwnd, List::kListId, 3);
    EXPECT_EQ(Files(hwnd), (std::vector<CString>{_T("3.scr"), _T("1.scr"), _T("2.scr")}));
  });
}

// The button needs exactly one selected screen that has a document. A has two documents, B one and
// C none, which covers the choice between kinds as well as the disabled state.
TEST_F(SelectReviewScreens, InformationDocumentsAreFoundInOrderAndOpenedThroughTheDesktop) {
  MakeScreen({"A.scr", _T("A")});
  MakeScreen({"B.scr", _T("B")});
  MakeScreen({"C.scr", _T("C")});
  sessiontest::WriteFile(ScreenFolder() / "A.doc", "doc");
  sessiontest::WriteFile(ScreenFolder() / "A.pdf", "pdf");
  sessiontest::WriteFile(ScreenFolder() / "B.html", "<html/>");
  const RecordingOpener opener;
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    EXPECT_FALSE(Enabled(hwnd, List::kInformationId));
    SelectFiles(hwnd, List::kListId, {_T("B.scr")});
    EXPECT_TRUE(Enabled(hwnd, List::kInformationId));
    SelectFiles(hwnd, List::kListId, {_T("C.scr")});
    EXPECT_FALSE(Enabled(hwnd, List::kInformationId));
    // Both screens have a document, so it is the number of selected rows that disables the button.
    SelectFiles(hwnd, List::kListId, {_T("A.scr"), _T("B.scr")});
    EXPECT_FALSE(Enabled(hwnd, List::kInformationId));
    SelectFiles(hwnd, List::kListId, {_T("A.scr")});
    ASSERT_TRUE(Enabled(hwnd, List::kInformationId));
    Click(hwnd, List::kInformationId);
  });
  // The PDF is preferred to the .doc file beside it. Comparing the whole record also shows that
  // nothing else was opened.
  EXPECT_EQ(opener.Arguments(), (ScreenFolder() / "A.pdf").string() + "\n");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SelectReviewScreens, AnOpenerThatCannotStartIsReportedWithTheDocumentKindsText) {
  MakeScreen({"B.scr", _T("B")});
  sessiontest::WriteFile(ScreenFolder() / "B.htm", "<html/>");
  ::setenv("AURELON_DESKTOP_OPENER", "/nonexistent/opener", 1);
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    SelectFiles(hwnd, List::kListId, {_T("B.scr")});
    Click(hwnd, List::kInformationId);
  });
  ::unsetenv("AURELON_DESKTOP_OPENER");
  ASSERT_EQ(boxes.size(), 1u);
  CString expected;
  // The text has a place for the shell's error code; a program that does not exist must come out
  // as "file not found".
  expected.Format(LoadLangString(2687).GetString(), SE_ERR_FNF);
  EXPECT_EQ(CString(boxes[0].c_str()), expected);
}

// The names handed in decide the order, not the list: c.scr stays ahead of a.scr although the list
// sorts Alpha first.
TEST_F(SelectReviewScreens, OpenDisplayStartStoresTheGivenOrderAndSkipsScreensNoLongerThere) {
  MakeScreen({"a.scr", _T("Alpha")});
  MakeScreen({"b.scr", _T("Beta")});
  MakeScreen({"c.scr", _T("Gamma")});
  CopyTemplate("Settings.emp", sessiontest::DataRoot() / "SettingsTemp.dat");
  CSelectReviewScreens dialog(nullptr, true, 0, true);
  // Of the five names only "c.scr" and "a.scr" match a file. "gone.scr" has no screen, "A.SCR"
  // differs in case and the last is empty.
  dialog.m_strScreens = {_T("c.scr"), _T("gone.scr"), _T("A.SCR"), _T("a.scr"), _T("")};
  ASSERT_EQ(Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
              EXPECT_EQ(ListOf(hwnd, List::kListId).GetSelectedCount(), 2u);  // case counts
              Click(hwnd, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dialog.m_nScreenCount, 2);
  // The screens kept move up to the front and the unused places are emptied, so neither "gone.scr"
  // nor "A.SCR" leaves a gap.
  EXPECT_EQ(dialog.m_strScreens, (TScreenNames{_T("c.scr"), _T("a.scr"), _T(""), _T(""), _T("")}));
  const CRecSettings row = StoredSettings();
  EXPECT_EQ(row.ODScreenNumber, 2);
  EXPECT_EQ(row.ODChannelSetFileName, CString(_T("set.chs")));
  EXPECT_EQ(row.ODScreen1FileName, CString(_T("c.scr")));
  EXPECT_EQ(row.ODScreen2FileName, CString(_T("a.scr")));
  EXPECT_EQ(row.ODScreen3FileName, CString());
  // The same choice has to reach the working copy as well as the settings row checked above.
  CADODatabase working;
  ASSERT_TRUE(working.Open(sessiontest::SuitePath(sessiontest::DataRoot() / "SettingsTemp.dat")));
  CRecSessionSettings settings(&working);
  settings.OpenTable(CADORecordset::openTable, true);
  ASSERT_FALSE(settings.IsEOF());
  EXPECT_EQ(settings.ODScreen1FileName, CString(_T("c.scr")));
  EXPECT_EQ(settings.ODScreenNumber, 2);
}

TEST_F(SelectReviewScreens, CountsOfSelectedScreensOutsideOneToFiveKeepTheDialogOpen) {
  for (const char* file : {"1.scr", "2.scr", "3.scr", "4.scr", "5.scr", "6.scr"}) MakeScreen({file, _T("S")});
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    // Nothing is selected at this point, which gives the first message, 199; six screens give the
    // second, 198.
    Click(hwnd, IDOK);
    SelectFiles(hwnd, List::kListId, {_T("1.scr"), _T("2.scr"), _T("3.scr"), _T("4.scr"), _T("5.scr"), _T("6.scr")});
    Click(hwnd, IDOK);
    // Checked inside the lambda, while the dialog is still running: a refused OK must not have
    // ended it.
    EXPECT_TRUE(dialog.ContinueModal());
  });
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(199), Text(198)}));
}

// The recorded stimulus screen S must stay the one stimulus screen of a
// stored session's review.
TEST_F(SelectReviewScreens, TheRecordedStimulusScreenRules) {
  MakeScreen({"S.scr", _T("S"), _T(""), 0, {kStimulusRow}});
  MakeScreen({"T.scr", _T("T"), _T(""), 0, {kStimulusRow}});
  MakeScreen({"N.scr", _T("N")});
  const std::u16string named = u"\n" + Text(440) + u": s.scr";
  // One selection and the message it leads to. The braced lists live as long as the array, because
  // initialising the member extends their lifetime.
  struct Case {
    std::initializer_list<const TCHAR*> chosen;
    std::u16string box;  // empty: accepted
  };
  // S with N passes, since S is the only stimulus screen. S with T has one too many and T alone is
  // the wrong one, both giving 319; N alone has none and gives 546.
  const Case cases[] = {
      {{_T("S.scr"), _T("N.scr")}, u""},
      {{_T("S.scr"), _T("T.scr")}, Text(319) + named},
      {{_T("N.scr")}, Text(546) + named},
      {{_T("T.scr")}, Text(319) + named},
  };
  for (const Case& c : cases) {
    CSelectReviewScreens dialog(nullptr, true, 1, true);
    dialog.m_strSessionStimulusScreen = _T("s.scr");  // compared without regard to case
    const INT_PTR result = Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
      SelectFiles(hwnd, List::kListId, c.chosen);
      Click(hwnd, IDOK);
    });
    // A refused OK leaves the dialog open, so Run then ends it with IDCANCEL and m_bChanged stays
    // false.
    EXPECT_EQ(result, c.box.empty() ? IDOK : IDCANCEL) << CString(c.box.c_str());
    // The whole list is compared, so messages from an earlier case must not be carried into this
    // one.
    EXPECT_EQ(boxes, c.box.empty() ? std::vector<std::u16string>{} : std::vector<std::u16string>{c.box});
    EXPECT_EQ(dialog.m_bChanged, c.box.empty());
  }
}

// The Back button acts as a save here: it writes the selection to the session's own file and to
// the working copy and leaves the dialog open.
TEST_F(SelectReviewScreens, SavingIntoAScriptSessionWritesTheReviewColumnsAndTheWorkingCopy) {
  MakeScreen({"a.scr", _T("Alpha")});
  MakeScreen({"b.scr", _T("Beta")});
  g_nCurrentClientID = 3;
  g_nCurrentSessionID = 7;
  Program().m_strCurrentScriptFile = _T("calm.prt");
  // The folder follows from the IDs set above: client 3 without padding, session 7 padded to four
  // digits.
  const fs::path session = sessiontest::DataRoot() / "Clients" / "3" / "Sess0007" / "Settings.dat";
  ASSERT_TRUE(WriteSessionFileTrailer(CopyTemplate("Settings.emp", session), false, true));
  CSelectReviewScreens dialog(nullptr, true, 2, false);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    EXPECT_EQ(ItemText(hwnd, CSelectReviewScreens::kBackId), Text(2247));
    SelectFiles(hwnd, List::kListId, {_T("b.scr"), _T("a.scr")});
    Click(hwnd, CSelectReviewScreens::kBackId);
    EXPECT_TRUE(dialog.ContinueModal());
  });
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(boxes.empty()) << CString(boxes.front().c_str());
  // Both files must hold identical review columns, the channel set and the script name included.
  for (const fs::path& file : {session, sessiontest::DataRoot() / "SettingsTemp.dat"}) {
    CADODatabase database;
    ASSERT_TRUE(database.Open(sessiontest::SuitePath(file)));
    CRecSessionSettings settings(&database);
    settings.OpenTable(CADORecordset::openTable, true);
    ASSERT_FALSE(settings.IsEOF());
    EXPECT_EQ(settings.RRScreenNumber, 2);
    EXPECT_EQ(settings.RRScreen1FileName, CString(_T("a.scr")));  // list order
    EXPECT_EQ(settings.RRScreen2FileName, CString(_T("b.scr")));
    EXPECT_EQ(settings.RRChannelSetFileName, CString(_T("set.chs")));
    EXPECT_EQ(settings.ReviewScriptFileName, CString(_T("calm.prt")));
  }
  // The settings were changed after the trailer had been written, so the save has to leave a
  // trailer that is current again.
  EXPECT_EQ(CheckSessionFileTrailer(sessiontest::SuitePath(session), false), int(trailerCurrent));
}

// Three cases: a picture of exactly the slot's size, no picture at all, and one too wide that must
// keep its proportions. Pixels of the drawn list are then compared with the expected colours.
TEST_F(SelectReviewScreens, ThumbnailsShowEachScreensPictureOrTheStandardOne) {
  MakeScreen({"a.scr", _T("Red")});
  MakeScreen({"b.scr", _T("None")});
  MakeScreen({"c.scr", _T("Wide blue")});
  ASSERT_TRUE(WritePicture(ScreenFolder() / "a.jpg", kScreenThumbnailWidth, kScreenThumbnailHeight, 0xD02020));
  ASSERT_TRUE(WritePicture(ScreenFolder() / "c.jpg", 716, 134, 0x2040D0));  // half the slot's height once fitted
  GlobalOptions.PictureView = 1;
  CSelectReviewScreens dialog(nullptr, true, 2, true);
  Run(dialog, CSelectReviewScreens::IDD, [&](HWND hwnd) {
    EXPECT_EQ(::IsDlgButtonChecked(hwnd, List::kPictureListId), UINT(BST_CHECKED));
    CListCtrl& list = ListOf(hwnd, List::kListId);
    ASSERT_EQ(list.GetItemCount(), 3);
    // Picture view has no columns, so the list's header must be hidden.
    EXPECT_FALSE(::IsWindowVisible(reinterpret_cast<HWND>(::SendMessage(list.m_hWnd, LVM_GETHEADER, 0, 0))));
    Render(hwnd, "SelectReviewScreens.png");
    const HBITMAP shot = RenderWindowToBitmap(list.m_hWnd);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    // Reads the pixel at the middle of a row's icon, moved down by dy, from the bitmap drawn
    // above.
    auto centre = [&](int row, int dy = 0) {
      CRect icon;
      list.GetItemRect(row, &icon, LVIR_ICON);
      return GetPixel(dc, icon.CenterPoint().x, icon.CenterPoint().y + dy);
    };
    // Leaves each colour channel a margin of just under 40, as JPEG compression and scaling shift
    // the colours slightly. The BYTE values are promoted to int, so a negative difference reaches
    // abs intact.
    auto near = [](COLORREF pixel, COLORREF wanted) {
      return std::abs(GetRValue(pixel) - GetRValue(wanted)) < 40 && std::abs(GetGValue(pixel) - GetGValue(wanted)) < 40 &&
             std::abs(GetBValue(pixel) - GetBValue(wanted)) < 40;
    };
    // Sorted by description: None, Red, Wide blue.
    EXPECT_TRUE(near(centre(1), RGB(0xD0, 0x20, 0x20))) << std::hex << centre(1);
    EXPECT_TRUE(near(centre(0, 20), RGB(214, 214, 214))) << std::hex << centre(0, 20);  // the standard picture's face
    EXPECT_TRUE(near(centre(2), RGB(0x20, 0x40, 0xD0))) << std::hex << centre(2);
    // Fitted to the slot's width, the picture covers the middle half of its height, a quarter on
    // either side of the centre; 50 pixels down lies beyond that.
    EXPECT_TRUE(near(centre(2, 50), RGB(255, 255, 255))) << std::hex << centre(2, 50);  // white above and below
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
    // Unchecking the box shows the table and sets the program's option.
    Click(hwnd, List::kPictureListId);
    EXPECT_NE(::GetWindowLongPtr(list.m_hWnd, GWL_STYLE) & LVS_REPORT, 0);
  });
  // Read after the dialog has closed: the choice outlives it and applies to the next list.
  EXPECT_EQ(GlobalOptions.PictureView, 0);
}

}  // namespace
