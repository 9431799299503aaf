// The content library editor over the data root's screens: the development
// packager the browser opens (listing, sorting, packing one item through the
// browser and several on its own worker) and the description and category
// editor writing the files' information.
#include <algorithm>

#include "ContentLibraryFixture.h"
#include "ScrollRepaint.h"
#include "db/ChannelSetRecords.h"
#include "datafiles/FileInfoReaders.h"
#include "dialogs/CWarningDlg.h"
#include "gdi/WindowDc.h"
#include "library/CCategoryEditor.h"
#include "datafiles/GlobalOptions.h"

namespace {

using namespace browsertest;
using Dlg = CMainDatabaseDlg;

TEST_F(ContentLibrary, ThePackagerListsSortsAndPacksTheCurrentChannelSetsScreens) {
  const fs::path single = Root() / "single";
  const fs::path several = Root() / "several";
  fs::create_directories(single);
  fs::create_directories(several);
  folderChoices = {single, several};
  bool shown = false;
  responder.OnDialog(Editor::IDD, [&](HWND editor) -> win32::ModalAnswer {
    shown = true;
    EXPECT_FALSE(Enabled(editor, Editor::kPack)) << "nothing chosen yet";
    EXPECT_GE(::SendDlgItemMessage(editor, Editor::kCriterion, CB_GETCURSEL, 0, 0), 0) << "the current channel set";
    EXPECT_EQ(Column(editor, Editor::kList, 0), (std::vector<CString>{_T("a.scr"), _T("b.scr"), _T("c.scr")}));
    struct ColumnClick {
      int column;
      std::vector<CString> order;
    };
    const ColumnClick clicks[] = {
        {0, {_T("c.scr"), _T("b.scr"), _T("a.scr")}},  // the listing's column again: descending
        {2, {_T("c.scr"), _T("b.scr"), _T("a.scr")}},  // Assess, Relax, Train
        {2, {_T("a.scr"), _T("b.scr"), _T("c.scr")}},
        {3, {_T("a.scr"), _T("b.scr"), _T("c.scr")}},  // by date
        {1, {_T("a.scr"), _T("b.scr"), _T("c.scr")}},  // Alpha, Beta, Gamma
    };
    for (const ColumnClick& click : clicks) {
      ClickColumn(editor, Editor::kList, click.column);
      EXPECT_EQ(Column(editor, Editor::kList, 0), click.order) << "column " << click.column;
    }
    // One screen goes to the browser, which packs it into its own folder.
    SelectRows(editor, Editor::kList, {1});
    EXPECT_TRUE(Enabled(editor, Editor::kPack));
    Click(editor, Editor::kPack);
    // Two are packed here, straight into the chosen folder; the rows are
    // deselected before the closing message tells the outcome.
    SelectRows(editor, Editor::kList, {0, 2});
    std::vector<UINT> selectedUnderBox;
    onBox = [&](const std::u16string&) { selectedUnderBox.push_back(ListOf(editor, Editor::kList).GetSelectedCount()); };
    Click(editor, Editor::kPack);
    onBox = nullptr;
    EXPECT_EQ(selectedUnderBox, std::vector<UINT>{0u}) << "the packed rows are deselected";
    EXPECT_EQ(ListOf(editor, Editor::kList).GetSelectedCount(), 0u) << "the packed rows are deselected";
    Click(editor, Editor::kClose);
    return std::nullopt;
  });
  RunBrowser([](Dlg&, HWND hwnd) { ::SendMessage(hwnd, WM_COMMAND, Dlg::kDevelopmentPackagerCommand, 0); });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(fs::exists(single / "B" / "Screens" / "set" / "b.scr"));
  EXPECT_TRUE(fs::exists(single / "B" / "Channels" / "set.chs"));
  EXPECT_TRUE(fs::exists(several / "Screens" / "set" / "a.scr"));
  EXPECT_TRUE(fs::exists(several / "Screens" / "set" / "c.scr"));
  EXPECT_FALSE(fs::exists(several / "Screens" / "set" / "b.scr"));
  EXPECT_EQ(boxes, (std::vector<std::u16string>{Text(2300), Text(2300)}));
}

// One file takes both texts; several take the category alone, and only
// the files whose category differs are written.
TEST_F(ContentLibrary, SavedDescriptionsAndCategoriesGoIntoTheFilesInformation) {
  Editor editor(Editor::kEditMode, nullptr);
  responder.OnDialog(Editor::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    EXPECT_FALSE(Enabled(hwnd, Editor::kSave));
    Click(hwnd, Editor::kScreenRadio);
    EXPECT_EQ(Column(hwnd, Editor::kList, 1), (std::vector<CString>{_T("Alpha"), _T("Beta"), _T("Gamma")}));
    SelectRows(hwnd, Editor::kList, {0});
    EXPECT_EQ(testsupport::DialogItemText(hwnd, Editor::kDescription), u"Alpha");
    ::SetDlgItemText(hwnd, Editor::kDescription, u"Alfa");
    ::SetDlgItemText(hwnd, Editor::kCategory, u"Relax");
    Click(hwnd, Editor::kSave);
    SelectRows(hwnd, Editor::kList, {0, 1, 2});
    EXPECT_FALSE(Enabled(hwnd, Editor::kDescription)) << "several files: the category alone";
    EXPECT_EQ(testsupport::DialogItemText(hwnd, Editor::kCategory), u"Relax") << "the first row's";
    Click(hwnd, Editor::kSave);
    EXPECT_EQ(Column(hwnd, Editor::kList, 2), (std::vector<CString>{_T("Relax"), _T("Relax"), _T("Relax")}));
    Click(hwnd, Editor::kClose);
    return std::nullopt;
  });
  editor.DoModal();
  struct Expected {
    const char* file;
    const TCHAR* description;
    const TCHAR* category;
  };
  for (const Expected& e : {Expected{"a.scr", _T("Alfa"), _T("Relax")}, Expected{"b.scr", _T("Beta"), _T("Relax")},
                            Expected{"c.scr", _T("Gamma"), _T("Relax")}}) {
    const TScreenFileInfo info = ScreenInfo(e.file);
    EXPECT_EQ(info.Description, CString(e.description)) << e.file;
    EXPECT_EQ(info.Category, CString(e.category)) << e.file;
  }
}

// The screens as pictures: the screen's own, else the standard one; the
// choice is the program's and outlives the dialog; other files stay a
// table, and the table comes back with its columns when it is unticked.
TEST_F(ContentLibrary, ThePackagersPictureViewShowsTheScreensPictures) {
  ASSERT_TRUE(reviewtest::WritePicture(Root() / "Screens" / "set" / "a.jpg", kScreenThumbnailWidth,
                                       kScreenThumbnailHeight, 0x20A040));
  GlobalOptions.PictureView = 0;
  const auto reportStyle = [](HWND hwnd) {
    return (GetWindowLong(GetDlgItem(hwnd, Editor::kList), GWL_STYLE) & LVS_REPORT) != 0;
  };
  Editor editor(Editor::kPackagerMode, nullptr);
  responder.OnDialog(Editor::IDD, [&](HWND hwnd) -> win32::ModalAnswer {
    EXPECT_TRUE(testsupport::Visible(hwnd, Editor::kPreview));
    EXPECT_EQ(IsDlgButtonChecked(hwnd, Editor::kScreenRadio), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(hwnd, Editor::kPreview), BST_UNCHECKED);
    EXPECT_TRUE(reportStyle(hwnd));
    Click(hwnd, Editor::kPreview);
    EXPECT_FALSE(reportStyle(hwnd));
    EXPECT_EQ(GlobalOptions.PictureView, 1);
    fs::create_directories(AURELON_RENDER_DIR);
    EXPECT_TRUE(RenderWindowToPng(hwnd, fs::path(AURELON_RENDER_DIR) / "CategoryEditorPictures.png"));
    CListCtrl& list = ListOf(hwnd, Editor::kList);
    EXPECT_EQ(Column(hwnd, Editor::kList, 0), (std::vector<CString>{_T("a.scr"), _T("b.scr"), _T("c.scr")}));
    reviewtest::ExpectOwnThenStandardPicture(list);
    Click(hwnd, Editor::kScriptRadio);
    EXPECT_TRUE(reportStyle(hwnd)) << "scripts are a table";
    EXPECT_FALSE(testsupport::Visible(hwnd, Editor::kPreview));
    Click(hwnd, Editor::kScreenRadio);
    EXPECT_FALSE(reportStyle(hwnd)) << "screens as chosen";
    Click(hwnd, Editor::kPreview);
    EXPECT_TRUE(reportStyle(hwnd));
    EXPECT_GT(list.GetColumnWidth(3), 0);
    EXPECT_EQ(list.GetColumnWidth(4), 0);
    Click(hwnd, Editor::kClose);
    return std::nullopt;
  });
  editor.DoModal();
  EXPECT_EQ(GlobalOptions.PictureView, 0);
}

}  // namespace

namespace {

// Two screens without their information, which only their utility could
// bring up to date: the listing reports that once and passes them over, and
// the scan's flag is down again after every listing, with rows or without.
TEST_F(ContentLibrary, AListingReportsOutdatedFilesOncePerKindAndEndsItsScan) {
  for (const char* name : {"old1.scr", "old2.scr"}) {
    const CString path = reviewtest::CopyTemplate("Screens.emp", Root() / "Screens" / "set" / name);
    CADODatabase database;
    ASSERT_TRUE(database.Open(path));
    ASSERT_TRUE(database.Execute(_T("DROP TABLE ScreenInfo")));
  }
  std::fill(std::begin(g_bOutdatedKindReported), std::end(g_bOutdatedKindReported), false);
  RunEditor(Editor::kEditMode, [](HWND hwnd) {
    Click(hwnd, Editor::kScreenRadio);
    EXPECT_EQ(Column(hwnd, Editor::kList, 0), (std::vector<CString>{_T("a.scr"), _T("b.scr"), _T("c.scr")}));
    EXPECT_EQ(g_nFillingFileList, 0);
    Click(hwnd, Editor::kFavouriteRadio);  // no favourites: a listing without rows
    EXPECT_EQ(ListOf(hwnd, Editor::kList).GetItemCount(), 0);
    EXPECT_EQ(g_nFillingFileList, 0);
  });
  CString sentence;
  sentence.Format(LoadLangString(1421).GetString(), _T("ScreenMender.exe"));
  const std::u16string report(LoadLangString(1052) + _T("\n\n") + sentence);
  EXPECT_EQ(std::count(boxes.begin(), boxes.end(), report), 1) << "one report for the kind";
  EXPECT_FALSE(fs::exists(Root() / "Screens" / "set" / "old1.scr.log")) << "no utility ran";
}

// A channel set of the communication protocol, with its information block.
void MakeChannelSetOfProtocol(const char* file, const TCHAR* description, uint8_t protocol) {
  const CString path = reviewtest::CopyTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / file);
  fixture::AddRow<CRecChannelSetInfo>(path, [&](CRecChannelSetInfo& r) {
    r.Description = description;
    r.ProtocolID = protocol;
  }, true);
  TChannelSetFileInfo info;
  info.Description = description;
  info.ProtocolID = protocol;
  ASSERT_TRUE(WriteChannelSetTrailer(info, path, true));
}

void MakeScriptOf(const char* file, const TCHAR* description, const TCHAR* channelSet) {
  const CString script = reviewtest::CopyTemplate("Protocols.emp", sessiontest::DataRoot() / "Scripts" / file);
  fixture::AddRow<CRecProtocol>(script, [&](CRecProtocol& r) {
    r.Description = description;
    r.ChannelSet = channelSet;
  }, true);
}

// The channel sets and the scripts are listed by the communication
// protocol chosen, which the two views share for the dialog's run; a script
// whose channel set is gone is never listed.
TEST_F(ContentLibrary, ChannelSetsAndScriptsAreListedByTheChosenProtocol) {
  MakeChannelSetOfProtocol("one.chs", _T("One"), 1);
  MakeChannelSetOfProtocol("other one.chs", _T("Other one"), 1);
  MakeChannelSetOfProtocol("seven.chs", _T("Seven"), 7);
  MakeScriptOf("calm.prt", _T("Calm"), _T("one.chs"));
  MakeScriptOf("lost.prt", _T("Lost"), _T("gone.chs"));
  const std::vector<int> protocols = {0, 1, 2, 3, 4, 5, 7, 10};
  const int names[] = {2420, 2421, 2426, 2427, 2428, 2425, 2719, 2720};
  auto entryOf = [&](int protocol) {
    return int(std::find(protocols.begin(), protocols.end(), protocol) - protocols.begin());
  };
  RunEditor(Editor::kEditMode, [&](HWND hwnd) {
    ASSERT_EQ(::SendDlgItemMessage(hwnd, Editor::kCriterion, CB_GETCOUNT, 0, 0), LRESULT(protocols.size()));
    for (size_t i = 0; i < protocols.size(); ++i) {
      char16_t text[128] = {};
      ::SendDlgItemMessage(hwnd, Editor::kCriterion, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
      EXPECT_EQ(std::u16string(text), Text(names[i])) << i;
    }
    EXPECT_EQ(testsupport::ChosenEntry(hwnd, Editor::kCriterion), CB_ERR) << "no protocol chosen yet";
    EXPECT_EQ(ListOf(hwnd, Editor::kList).GetItemCount(), 0);
    const struct {
      int view;
      int protocol;  // chosen in the view; -1 for the one chosen before
      std::vector<CString> listed;
    } steps[] = {
        {Editor::kChannelSetRadio, 1, {_T("one.chs"), _T("other one.chs")}},
        {Editor::kChannelSetRadio, 7, {_T("seven.chs")}},
        {Editor::kChannelSetRadio, 0, {_T("set.chs")}},
        {Editor::kScriptRadio, -1, {_T("walk.prt")}},
        {Editor::kScriptRadio, 1, {_T("calm.prt")}},
        {Editor::kScriptRadio, 10, {}},
        {Editor::kChannelSetRadio, -1, {}},
    };
    int chosen = -1;
    for (const auto& step : steps) {
      SCOPED_TRACE(step.protocol);
      Click(hwnd, step.view);
      if (step.protocol >= 0) {
        testsupport::ChooseEntry(hwnd, Editor::kCriterion, entryOf(step.protocol));
        chosen = step.protocol;
      }
      EXPECT_EQ(testsupport::ChosenEntry(hwnd, Editor::kCriterion), entryOf(chosen));
      EXPECT_EQ(Column(hwnd, Editor::kList, 0), step.listed);
    }
  });
  EXPECT_TRUE(boxes.empty());
}

// The screens are listed by the channel set chosen among the channel-set
// files: with none to choose from, a current channel set named elsewhere
// lists nothing, while one that the folder lacks among others still lists
// its screens.
TEST_F(ContentLibrary, ScreensAreListedOnlyWhenThereAreChannelSetsToChooseFrom) {
  MakeChannelSetOfProtocol("one.chs", _T("One"), 1);
  Program().m_strCurrentChannelSetFile = _T("set.chs");
  fs::remove(Root() / "Channels" / "set.chs");
  std::vector<CString> listedBesideOthers;
  RunEditor(Editor::kPackagerMode, [&](HWND hwnd) { listedBesideOthers = Column(hwnd, Editor::kList, 0); });
  EXPECT_EQ(listedBesideOthers, (std::vector<CString>{_T("a.scr"), _T("b.scr"), _T("c.scr")}));
  fs::remove(Root() / "Channels" / "one.chs");
  std::vector<CString> listedAlone = {_T("not read")};
  int entries = -1;
  RunEditor(Editor::kPackagerMode, [&](HWND hwnd) {
    listedAlone = Column(hwnd, Editor::kList, 0);
    entries = int(::SendDlgItemMessage(hwnd, Editor::kCriterion, CB_GETCOUNT, 0, 0));
  });
  EXPECT_EQ(entries, 0);
  EXPECT_TRUE(listedAlone.empty());
  EXPECT_TRUE(boxes.empty());
}

// The whole dialog is drawn anew at once as its list scrolls.
TEST_F(ContentLibrary, TheDialogIsRedrawnAtOnceAsItsListScrolls) {
  RunEditor(Editor::kEditMode, [](HWND hwnd) {
    Click(hwnd, Editor::kScreenRadio);
    EXPECT_TRUE(testsupport::ScrollRepaintsAtOnce(hwnd, ::GetDlgItem(hwnd, Editor::kList), POINT{2, 2}));
  });
}

// Saving a category over three rows stops at a file that cannot be opened:
// that row and the rows after it keep what their files hold.
TEST_F(ContentLibrary, ARowChangesOnlyOnceItsFileHoldsTheChange) {
  RunEditor(Editor::kEditMode, [](HWND hwnd) {
    Click(hwnd, Editor::kScreenRadio);
    SelectRows(hwnd, Editor::kList, {0, 1, 2});
    fs::remove(Root() / "Screens" / "set" / "b.scr");
    ::SetDlgItemText(hwnd, Editor::kCategory, u"Sleep");
    Click(hwnd, Editor::kSave);
    EXPECT_EQ(Column(hwnd, Editor::kList, 2), (std::vector<CString>{_T("Sleep"), _T("Relax"), _T("Assess")}));
  });
  EXPECT_EQ(ScreenInfo("a.scr").Category, CString(_T("Sleep")));
  EXPECT_EQ(ScreenInfo("c.scr").Category, CString(_T("Assess")));
  EXPECT_FALSE(boxes.empty()) << "the missing file was reported";
}

}  // namespace
