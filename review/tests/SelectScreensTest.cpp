// The open-display screen selection: channel sets by suite and category,
// the saved choice followed at start, a change of channel set, the needs of
// the chosen screens, what OK stores in each mode, and a render with the
// screens' pictures.
#include "review/CSelectScreens.h"

#include "ScreenFixtures.h"
#include "datafiles/DataFileCheck.h"
#include "datafiles/SessionValues.h"
#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"
#include "gdi/WindowDc.h"
#include "win32/Utf.h"

namespace {

using namespace reviewtest;
using List = CScreenPreviewList;
namespace fs = std::filesystem;

// A channel set with its information block (the list reads only that).
void MakeSet(const char* file, const TCHAR* description, const TCHAR* suite, const TCHAR* category) {
  // The copy has to come first, because the information block is written to the path that
  // CopyTemplate returns. The description, suite and category of that block are what the dialog's
  // filters later work on.
  const CString path = CopyTemplate("ChannelSets.emp", sessiontest::DataRoot() / "Channels" / file);
  TChannelSetFileInfo info;
  info.Description = description;
  info.SuiteName = suite;
  info.Category = category;
  info.ProtocolID = 2;
  info.NumberOfEncoders = 1;
  // The first test meets this encoder number again in g_nCurrentEncoderID and the 0x0F below in
  // g_nNeededInputMask[0], once OK has made the set current. Changing either value here means
  // changing those checks too.
  info.EncoderID = 4;
  info.EncoderPhysChanStatus[0] = 0x0F;
  EXPECT_TRUE(WriteChannelSetTrailer(info, path, true));
}

// Ties a screen to a channel set by the set's name without its extension, so "adult" belongs to
// adult.chs. The pictures follow the same rule, in Screens/adult.
void MakeScreenOf(const char* set, const ScreenSpec& spec) { MakeScreen(spec, 45000.0, set); }

// Counts the runs of the probe below. SetUp puts it back to zero, so a test sees its own probes
// and none of an earlier test's.
int g_probes = 0;
// Answers at once with version 2.1 and no swap control, so the tests do not depend on the graphics
// driver of the machine, and the count shows whether the dialog asked at all.
bool CountingProbe(int& major, int& minor, bool& swapControl, HWND) {
  ++g_probes;
  major = 2;
  minor = 1;
  swapControl = false;
  return true;
}

// Each test starts with three channel sets. Adult and Child share the suite Neuro but differ in
// category, so the category filter has something to separate, and Plain has neither suite nor
// category and is reached through the no-suite and no-category entries. Adult has two screens,
// Child one and Plain none.
class SelectScreens : public ReviewDialogTest {
 protected:
  void SetUp() override {
    ReviewDialogTest::SetUp();
    // The options are shared by the whole program and some tests change them, so they go back to
    // their defaults both here and in TearDown.
    GlobalOptions = TGlobalOptions();
    Program().m_strCurrentChannelSetFile.Empty();
    // SaveChoice works on this open database, so a test can call it only after this point.
    OpenClientDatabase();
    MakeSet("adult.chs", _T("Adult"), _T("Neuro"), _T("EEG"));
    MakeSet("child.chs", _T("Child"), _T("Neuro"), _T("HRV"));
    MakeSet("plain.chs", _T("Plain"), _T(""), _T(""));
    // The two adult screens lie in different categories on purpose: a saved choice of both cannot
    // be shown under one category.
    MakeScreenOf("adult", {"x.scr", _T("Xray"), _T("Relax")});
    MakeScreenOf("adult", {"y.scr", _T("Yoga"), _T("Focus")});
    MakeScreenOf("child", {"k.scr", _T("Kite"), _T("Play")});
    // The real probe must be kept before it is replaced, since TearDown restores it from here. The
    // pointer is static and would otherwise carry CountingProbe into other tests.
    saved_ = CSelectScreens::s_probeOpenGL;
    CSelectScreens::s_probeOpenGL = CountingProbe;
    g_probes = 0;
  }
  void TearDown() override {
    CSelectScreens::s_probeOpenGL = saved_;
    Program().m_dbClients.Close();
    Program().m_strCurrentChannelSetFile.Empty();
    GlobalOptions = TGlobalOptions();
    ReviewDialogTest::TearDown();
  }
  // Puts a choice into the settings row as an earlier visit would have left it. It changes the row
  // that is already there, and the values reach the database with Update. The order of the screens
  // is kept, and an empty list stores a count of 0, which is the case of a saved set without
  // screens.
  static void SaveChoice(const TCHAR* set, std::initializer_list<const TCHAR*> screens) {
    CRecSettings row(&Program().m_dbClients);
    row.Open(CADORecordset::openTable, _T("[Settings]"), false);
    row.Edit();
    TScreenNames names;
    TakeScreenNames(names, std::vector<CString>(screens.begin(), screens.end()));
    row.ODChannelSetFileName = set;
    WriteODScreens(row, int(screens.size()), names);
    row.Update();
  }
  // The catch-all entries of the combo boxes carry a leading space, so program text 956 is looked
  // for as a space followed by that text. Without the space no comparison or pick would match.
  static CString All(int number) { return CString(Text(number).insert(0, u" ").c_str()); }
  // Column 1 holds the file names in both lists, which is why the tests compare with names such as
  // adult.chs and not with descriptions.
  static std::vector<CString> Sets(HWND dialog) { return Column(dialog, CSelectScreens::kSetListId, 1); }
  static std::vector<CString> Screens(HWND dialog) { return Column(dialog, List::kListId, 1); }
  // Walks from one selected row to the next, starting before the first, so the names come back in
  // the order of the list and not in the order in which they were chosen or saved.
  static std::vector<CString> SelectedScreens(HWND dialog) {
    std::vector<CString> names;
    CListCtrl& list = ListOf(dialog, List::kListId);
    for (int row = list.GetNextItem(-1, LVNI_SELECTED); row >= 0; row = list.GetNextItem(row, LVNI_SELECTED))
      names.push_back(list.GetItemText(row, 1));
    return names;
  }

  CSelectScreens::OpenGLProbe saved_ = nullptr;
};

TEST_F(SelectScreens, TheSavedChoiceIsFollowedAndOkStoresItInItsOrder) {
  // y is saved before x, against the order of the list. The rows therefore read x, y while the
  // dialog opens, and the stored result must still be y, x. A choice rebuilt from the rows alone
  // would fail here.
  SaveChoice(_T("adult.chs"), {_T("y.scr"), _T("x.scr")});
  CSelectScreens dialog(nullptr, 0);
  ASSERT_EQ(Run(dialog, CSelectScreens::IDD, [&](HWND hwnd) {
              EXPECT_EQ(SelectedComboText(hwnd, CSelectScreens::kSuiteId), CString(_T("Neuro")));
              // Neuro appears once although two sets name it. The entry for all suites leads, and
              // the no-suite entry is there because of plain.chs.
              EXPECT_EQ(ComboTexts(hwnd, CSelectScreens::kSuiteId),
                        (std::vector<CString>{All(956), _T("Neuro"), All(966)}));  // in the order met
              EXPECT_EQ(SelectedComboText(hwnd, CSelectScreens::kSetCategoryId), CString(_T("EEG")));
              EXPECT_EQ(Sets(hwnd), std::vector<CString>{_T("adult.chs")});
              EXPECT_EQ(ListOf(hwnd, CSelectScreens::kSetListId).GetNextItem(-1, LVNI_SELECTED), 0);
              // Saved screens of two categories show all categories.
              EXPECT_EQ(SelectedComboText(hwnd, List::kCategoryComboId), All(1403));
              EXPECT_EQ(SelectedScreens(hwnd), (std::vector<CString>{_T("x.scr"), _T("y.scr")}));
              Click(hwnd, IDOK);
            }),
            IDOK);
  EXPECT_EQ(dialog.m_nScreenCount, 2);
  // There are five places for screens. Two are taken, and the remaining three must be empty, not
  // left with old names.
  EXPECT_EQ(dialog.m_strScreens, (TScreenNames{_T("y.scr"), _T("x.scr"), _T(""), _T(""), _T("")}));
  EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("adult.chs")));
  EXPECT_EQ(g_nCurrentEncoderID, 4);
  EXPECT_EQ(g_nNeededInputMask[0], 0x0F);
  EXPECT_TRUE(g_bSessionStartPending);  // until the dialog object goes
  const CRecSettings row = StoredSettings();
  EXPECT_EQ(row.ODScreen1FileName, CString(_T("y.scr")));
  EXPECT_EQ(row.ODChannelSetFileName, CString(_T("adult.chs")));
  EXPECT_EQ(g_probes, 0);  // no video instrument
}

TEST_F(SelectScreens, ASavedSetThatIsGoneLeavesEverythingOfferedAndNothingCurrent) {
  SaveChoice(_T("gone.chs"), {_T("x.scr")});
  CSelectScreens dialog(nullptr, 0);
  Run(dialog, CSelectScreens::IDD, [&](HWND hwnd) {
    // Without the saved set both filters fall back to their entries for everything, so all three
    // sets are listed. None is selected, and hence there are no screens to show, even though x.scr
    // was saved.
    EXPECT_EQ(SelectedComboText(hwnd, CSelectScreens::kSuiteId), All(956));
    EXPECT_EQ(SelectedComboText(hwnd, CSelectScreens::kSetCategoryId), All(1403));
    EXPECT_EQ(Sets(hwnd), (std::vector<CString>{_T("adult.chs"), _T("child.chs"), _T("plain.chs")}));
    EXPECT_EQ(ListOf(hwnd, CSelectScreens::kSetListId).GetSelectedCount(), 0u);
    EXPECT_TRUE(Screens(hwnd).empty());
  });
  // There is exactly one message, and it ends with the missing file's name as it was saved.
  EXPECT_EQ(boxes, std::vector<std::u16string>{Text(189) + u"gone.chs"});
}

TEST_F(SelectScreens, WithoutSavedScreensOnlyTheFiltersFollowTheSavedSet) {
  SaveChoice(_T("child.chs"), {});
  CSelectScreens dialog(nullptr, 0);
  Run(dialog, CSelectScreens::IDD, [&](HWND hwnd) {
    EXPECT_EQ(SelectedComboText(hwnd, CSelectScreens::kSetCategoryId), CString(_T("HRV")));
    EXPECT_EQ(Sets(hwnd), std::vector<CString>{_T("child.chs")});
    // The filters narrow the list to the saved set but do not select it, so no screens appear
    // until the user picks the row.
    EXPECT_EQ(ListOf(hwnd, CSelectScreens::kSetListId).GetSelectedCount(), 0u);
    EXPECT_TRUE(Screens(hwnd).empty());
    // Picking the set (as a click does) lists its screens once the timer fires.
    SelectOnlyRow(hwnd, CSelectScreens::kSetListId, 0);
    ::SendMessage(hwnd, WM_TIMER, CSelectScreens::kApplyTimer, 0);
    // Sending the timer message by hand spares the test the real delay, and since SendMessage
    // returns only after the message is handled, the screens can be read at once.
    EXPECT_EQ(Screens(hwnd), std::vector<CString>{_T("k.scr")});
    EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("child.chs")));
    // Another suite offers its first set at once.
    PickComboEntry(hwnd, CSelectScreens::kSuiteId, All(966));
    // Unlike a picked row, a change of suite needs no timer message: the set is current as soon as
    // the pick returns. Its screen list is empty because the fixture made no screen for it.
    EXPECT_EQ(Sets(hwnd), std::vector<CString>{_T("plain.chs")});
    EXPECT_EQ(Program().m_strCurrentChannelSetFile, CString(_T("plain.chs")));
    EXPECT_TRUE(Screens(hwnd).empty());
  });
}

TEST_F(SelectScreens, NeedsOfMixedMoviesAndVideoAndTheFavouritesRun) {
  // The first screen has a camera movie alone, the second an ordinary movie and a video, so the
  // needs must be gathered over both screens.
  MakeScreenOf("adult", {"cam.scr", _T("Camera"), _T(""), 0, {_T("INSERT INTO Movie (CameraFlag) VALUES (TRUE)")}});
  MakeScreenOf("adult", {"film.scr", _T("Film"), _T(""), 0,
                         {_T("INSERT INTO Movie (CameraFlag) VALUES (FALSE)"), _T("INSERT INTO Video (ControlID) VALUES (1)")}});
  SaveChoice(_T("adult.chs"), {_T("cam.scr"), _T("film.scr")});
  GlobalOptions.Show_OpenGL_Version_Message = 0;
  CSelectScreens dialog(nullptr, 0);
  ASSERT_EQ(Run(dialog, CSelectScreens::IDD, [](HWND hwnd) { Click(hwnd, IDOK); }), IDOK);
  // One movie from each screen makes two, the camera movie included. The video comes from film.scr
  // alone.
  EXPECT_EQ(dialog.m_needs.movieCount, 2);
  EXPECT_TRUE(dialog.m_needs.video);
  EXPECT_FALSE(dialog.m_needs.stimulus);
  // The video instrument calls for one probe, and it runs even though the version message is
  // switched off above.
  EXPECT_EQ(g_probes, 1);

  // A favourite's choice comes from its working copy and is not stored.
  const CString preset = CopyTemplate("Presets.emp", sessiontest::DataRoot() / "PresetTemp.fvr");
  AddRow<CRecPresetInfo>(preset, [](CRecPresetInfo& r) {
    r.ODChannelSetFileName = _T("child.chs");
    WriteODScreens(r, 1, TScreenNames{_T("k.scr")});
  }, true);
  fs::create_directories(sessiontest::DataRoot() / "Presets");  // where the check compares it with the template
  // The first dialog object is still alive and its OK has raised this flag, so it is cleared by
  // hand. Otherwise the check after the favourite's run would see the old value.
  g_bSessionStartPending = false;
  CSelectScreens favourite(nullptr, 1);
  ASSERT_EQ(Run(favourite, CSelectScreens::IDD, [](HWND hwnd) {
              EXPECT_EQ(SelectedScreens(hwnd), std::vector<CString>{_T("k.scr")});
              Click(hwnd, IDOK);
            }),
            IDOK);
  EXPECT_EQ(favourite.m_strScreens[0], CString(_T("k.scr")));
  EXPECT_FALSE(g_bSessionStartPending);
  // The settings keep adult.chs from the run before, where a stored favourite would have put
  // child.chs. The probe count also stays at 1, as k.scr holds no video.
  EXPECT_EQ(StoredSettings().ODChannelSetFileName, CString(_T("adult.chs")));
  EXPECT_EQ(g_probes, 1);
}

// No silent dead end: without any channel set the user is told which folder
// was looked in and how content gets there, then the dialog ends.
TEST_F(SelectScreens, WithoutChannelSetsTheDialogSaysWhereItLookedAndEnds) {
  std::filesystem::remove_all(sessiontest::DataRoot() / "Channels");
  CSelectScreens dialog(nullptr, 0);
  // The callback does nothing because the dialog is expected to end by itself with IDCANCEL.
  const INT_PTR answer = Run(dialog, CSelectScreens::IDD, [](HWND) {});
  EXPECT_EQ(answer, IDCANCEL);
  ASSERT_EQ(boxes.size(), 1u);
  // Searching backwards from position 0 is a test for the beginning of the message. The first 40
  // characters of the text are compared, and the folder is then looked for separately anywhere in
  // the message.
  EXPECT_EQ(boxes[0].rfind(Text(51000).substr(0, 40), 0), 0u) << win32::ToUtf8(boxes[0]);
  EXPECT_NE(boxes[0].find(win32::FromUtf8((sessiontest::DataRoot() / "Channels").string())), std::u16string::npos)
      << win32::ToUtf8(boxes[0]);
}

TEST_F(SelectScreens, RenderWithTheScreensPictures) {
  // The picture lies beside its screen under the same base name. y.scr gets none, so one render
  // shows both a screen's own picture and the standard one.
  ASSERT_TRUE(WritePicture(sessiontest::DataRoot() / "Screens" / "adult" / "x.jpg", kScreenThumbnailWidth,
                           kScreenThumbnailHeight, 0x20A040));
  SaveChoice(_T("adult.chs"), {_T("x.scr"), _T("y.scr")});  // two categories: all are listed
  GlobalOptions.PictureView = 1;
  CSelectScreens dialog(nullptr, 0);
  Run(dialog, CSelectScreens::IDD, [&](HWND hwnd) {
    Render(hwnd, "SelectScreens.png");
    CListCtrl& list = ListOf(hwnd, List::kListId);
    // The rows are asked for their rectangles below, so the test must stop here if either is
    // missing.
    ASSERT_EQ(list.GetItemCount(), 2);  // Xray (its picture), Yoga (the standard one)
    const HBITMAP shot = RenderWindowToBitmap(list.m_hWnd);
    const HDC dc = CreateCompatibleDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, shot);
    CRect xray, yoga;
    list.GetItemRect(0, &xray, LVIR_ICON);
    list.GetItemRect(1, &yoga, LVIR_ICON);
    // The colours are compared with some slack because JPEG does not keep them exactly: a green of
    // 0xA0, which is 160, passes from 131 to 189. The standard picture is recognised by a red near
    // 214 with green and blue almost equal.
    const COLORREF picture = GetPixel(dc, xray.CenterPoint().x, xray.CenterPoint().y);
    const COLORREF standard = GetPixel(dc, yoga.CenterPoint().x, yoga.CenterPoint().y + 20);
    EXPECT_LT(std::abs(GetGValue(picture) - 0xA0), 30) << std::hex << picture;
    EXPECT_LT(GetRValue(picture), 0x50) << std::hex << picture;
    EXPECT_LT(std::abs(GetRValue(standard) - 214), 30) << std::hex << standard;
    EXPECT_LT(std::abs(GetGValue(standard) - GetBValue(standard)), 10) << std::hex << standard;
    // The bitmap has to leave the device context before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(shot);
  });
}

// The list that scrolls is drawn anew at once (the screens' thumbnails or
// the channel sets), and the other list and the dialog are left as they are.
TEST_F(SelectScreens, ScrollingAListRepaintsThatListAlone) {
  SaveChoice(_T("adult.chs"), {_T("x.scr"), _T("y.scr")});
  CSelectScreens dialog(nullptr, 0);
  Run(dialog, CSelectScreens::IDD, [&](HWND hwnd) {
    const HWND sets = ::GetDlgItem(hwnd, CSelectScreens::kSetListId);
    const HWND screens = ::GetDlgItem(hwnd, List::kListId);
    ASSERT_EQ(Screens(hwnd).size(), 2u);
    // Counting starts once the dialog is up and its lists are filled, so the paints of opening are
    // not included.
    const PaintCount paints({hwnd, sets, screens});
    ::SendMessage(screens, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    // Read straight after SendMessage with no message loop in between, so a paint counted here
    // took place during the scroll itself.
    EXPECT_GE(paints.Of(screens), 1);
    EXPECT_EQ(paints.Of(sets), 0);
    // The screen list has painted by now, so the second half compares with this count instead of
    // with zero.
    const int screenPaints = paints.Of(screens);
    ::SendMessage(sets, WM_VSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(paints.Of(hwnd), 0);
    EXPECT_GE(paints.Of(sets), 1);
    EXPECT_EQ(paints.Of(screens), screenPaints);
  });
}

// A second visit comes back on the suite and channel-set category the user
// chose on the first, whichever entries the first visit started on.
TEST_F(SelectScreens, ASecondVisitComesBackOnTheChosenSuiteAndCategory) {
  struct Case {
    const TCHAR* suite;  // nullptr: the no-suite entry
    const TCHAR* category;  // nullptr: the no-category entry
    const TCHAR* set;
    const TCHAR* screen;
  } cases[] = {
      {_T("Neuro"), _T("HRV"), _T("child.chs"), _T("k.scr")},
      {nullptr, nullptr, _T("plain.chs"), _T("p.scr")},
  };
  // The fixture gives plain.chs no screen, and the second case needs one to select before OK.
  MakeScreenOf("plain", {"p.scr", _T("Pond"), _T("")});
  // Both cases use one database. The second therefore opens on child.chs as the first case stored
  // it, and its picks have to lead away from Neuro and HRV.
  for (const Case& c : cases) {
    SCOPED_TRACE(win32::ToUtf8(c.set));
    const CString suite = c.suite ? CString(c.suite) : All(966);
    // Text 933 is the entry for sets without a category, as opposed to 1403, which shows all
    // categories.
    const CString category = c.category ? CString(c.category) : All(933);
    {
      // The inner block ends the first dialog object before the second is built, so the second
      // visit can rely only on what was stored.
      CSelectScreens first(nullptr, 0);
      ASSERT_EQ(Run(first, CSelectScreens::IDD, [&](HWND hwnd) {
                  PickComboEntry(hwnd, CSelectScreens::kSuiteId, suite);
                  PickComboEntry(hwnd, CSelectScreens::kSetCategoryId, category);
                  // A failed ASSERT leaves the callback alone, not the test. OK is then never
                  // clicked, and the comparison of the run's answer with IDOK stops the test.
                  ASSERT_EQ(Sets(hwnd), std::vector<CString>{c.set});
                  ASSERT_EQ(Screens(hwnd), std::vector<CString>{c.screen});
                  SelectOnlyRow(hwnd, List::kListId, 0);
                  Click(hwnd, IDOK);
                }),
                IDOK);
    }
    CSelectScreens second(nullptr, 0);
    Run(second, CSelectScreens::IDD, [&](HWND hwnd) {
      // What the boxes' fields show, and the entries chosen behind them.
      const auto field = [hwnd](int id) {
        TCHAR text[256] = {};
        ::GetWindowText(::GetDlgItem(hwnd, id), text, 256);
        return CString(text);
      };
      EXPECT_EQ(field(CSelectScreens::kSuiteId), suite);
      EXPECT_EQ(field(CSelectScreens::kSetCategoryId), category);
      EXPECT_EQ(SelectedComboText(hwnd, CSelectScreens::kSuiteId), suite);
      EXPECT_EQ(SelectedComboText(hwnd, CSelectScreens::kSetCategoryId), category);
      EXPECT_EQ(SelectedScreens(hwnd), std::vector<CString>{c.screen});
    });
  }
}

}  // namespace
