// The video list over a catalogue of its own: drops from other programs,
// the play lists' mixing rule and moves, sorting by column, the library's
// change notices, the picture view's overlays and rows dragged with the
// mouse between lists.
#include <set>

#include "DialogDriving.h"
#include "MediaTestSupport.h"
#include "TestLanguage.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "media/CVideoList.h"
#include "media/MediaPlaceholders.h"
#include "win32/Ctl.h"
#include "win32/Responder.h"
#include "win32/ShellDrop.h"

namespace mediatest {
namespace {

// Runs video lists as child windows of one popup, over the fixture's own library, and checks rows,
// library entries and rendered pixels after each action. Library lists show what the library
// holds, so tests add entries there, while play lists take entries straight through AppendEntry
// and keep their own sequence. Input arrives as drops, notifications and mouse messages sent to
// the windows, and a scripted responder answers and records the message boxes. TearDown destroys
// the lists before their parent and before the library fixture is taken down.
class VideoListTest : public LibraryTest {
 protected:
  static void SetUpTestSuite() { LoadTestLanguage(); }
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"owner", WS_POPUP, CRect(0, 0, 800, 500), nullptr, 0));
  }
  void TearDown() override {
    for (auto& list : lists_) list->DestroyWindow();
    parent_.DestroyWindow();
    LibraryTest::TearDown();
  }
  // The lists are held by pointer, so a returned reference stays valid when a second list is
  // added. The entry is pushed before Create, which makes the first control id 101.
  CVideoList& MakeList(bool playlist, CRect place = CRect(0, 0, 780, 480)) {
    lists_.push_back(std::make_unique<CVideoList>(library_.get()));
    EXPECT_TRUE(lists_.back()->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, place, &parent_, playlist,
                                      100 + static_cast<UINT>(lists_.size())));
    return *lists_.back();
  }
  // Fills the library and no list, so the rows of a library list come from its own reading of the
  // library.
  void AddLinks(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      TMediaItem entry;
      entry.name = CString(name);
      entry.type = kMediaLink;
      entry.path = _T("https://example.org/") + CString(name);
      library_->AddItem(entry);
    }
  }
  // Reads the first column from top to bottom, so the result shows the order on screen as well as
  // the content.
  static std::vector<std::string> Names(const CVideoList& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.GetItemCount(); ++row) names.push_back(Narrow(list.GetItemText(row, 0)));
    return names;
  }
  // The id is simply the name, and the entry is not put into the library; the play lists here work
  // with such entries.
  static TMediaItem Entry(const char* name, int type, double duration = 0) {
    TMediaItem entry;
    entry.id = CString(name);
    entry.name = CString(name);
    entry.type = type;
    entry.duration = duration;
    return entry;
  }

  CWnd parent_;
  std::vector<std::unique_ptr<CVideoList>> lists_;
};

TEST_F(VideoListTest, DroppedFilesAddOnlyPlayableNewFilesWithOneWarning) {
  CVideoList& list = MakeList(false);
  // A folder whose name looks like a playable file. It must not be added, and the warning does not
  // name it.
  fs::create_directories(temp_.path() / "folder.mp4");
  for (const char* name : {"notes.txt", "noextension", "clip.mp4"}) Touch(temp_.path() / name);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDOK);
  const auto drop = win32::DropTargetOf(list.GetSafeHwnd());
  ASSERT_TRUE(drop);
  win32::DroppedData data;
  for (const char* name : {"folder.mp4", "notes.txt", "noextension", "clip.mp4"})
    data.files.push_back(temp_.File(name));
  drop(list.GetSafeHwnd(), data, POINT{10, 10});
  // The same clip again: it adds no second row and, as the count of boxes shows, raises no
  // message.
  drop(list.GetSafeHwnd(), win32::DroppedData{{temp_.File("clip.mp4")}, u""}, POINT{10, 10});

  EXPECT_EQ(Names(list), std::vector<std::string>{"clip"});
  EXPECT_EQ(library_->GetItems().size(), 1u);
  // The whole list of boxes is compared, so there has to be exactly one, naming both files that
  // cannot be played.
  std::vector<std::u16string> boxes;
  for (const auto& request : responder.Requests()) boxes.push_back(request.text);
  EXPECT_EQ(boxes, std::vector<std::u16string>{testsupport::Text(2666) + u"\n" + testsupport::Text(2681) + u"notes.txt\nnoextension\n"});
}

TEST_F(VideoListTest, DroppedTextAddsYouTubeLinksOnly) {
  CVideoList& list = MakeList(false);
  const struct {
    const char16_t* text;
    bool added;
  } cases[] = {
      {u"youtube.com/watch?v=bare1", true},
      {u"https://www.youtube.com/watch?v=twice", true},
      {u"https://www.youtube.com/watch?v=twice", true},
      {u"www.youtube.com/watch?v=nohost", false},
      {u"http://www.youtube.com/watch?v=plain", false},
      {u"just some words", false},
  };
  for (const auto& c : cases) EXPECT_EQ(list.DropText(CString(c.text)), c.added) << win32::ToUtf8(c.text);
  // The library's map is ordered by id, which the test does not know, so names are compared
  // without order. A multiset still counts "twice" two times, as the same link may be added again.
  std::multiset<std::string> names;
  for (const auto& [id, entry] : library_->GetItems()) {
    names.insert(Narrow(entry.name));
    EXPECT_EQ(entry.type, kMediaWebVideo);
  }
  EXPECT_EQ(names, (std::multiset<std::string>{"bare1", "twice", "twice"}));
  EXPECT_EQ(Narrow(Find("bare1").path), "https://www.youtube.com/watch?v=bare1");
  EXPECT_EQ(list.GetItemCount(), 3);
}

TEST_F(VideoListTest, PlayListsNeverMixYouTubeLinksWithOtherEntries) {
  const TMediaItem local = Entry("local", kMediaLocalFile), link = Entry("link", kMediaLink),
                   web = Entry("web", kMediaWebVideo);
  // An empty play list takes either kind. After that web videos go only with web videos, while
  // local files and plain links may stand together.
  EXPECT_TRUE(CVideoList::MixingAllows({}, web));
  EXPECT_TRUE(CVideoList::MixingAllows({}, local));
  EXPECT_FALSE(CVideoList::MixingAllows({local}, web));
  EXPECT_FALSE(CVideoList::MixingAllows({web}, local));
  EXPECT_FALSE(CVideoList::MixingAllows({web}, link));
  EXPECT_TRUE(CVideoList::MixingAllows({local}, link));
  EXPECT_TRUE(CVideoList::MixingAllows({web}, web));

  CVideoList& list = MakeList(true);
  EXPECT_TRUE(list.AppendEntry(local, false));
  // The rule holds on the way in too: the refused entry returns false and leaves no row.
  EXPECT_FALSE(list.AppendEntry(web, false));
  EXPECT_EQ(list.GetItemCount(), 1);
}

TEST_F(VideoListTest, ThreeRowsDraggedBelowTheLastMoveToTheEndInOrder) {
  CVideoList& list = MakeList(true);
  for (const char* name : {"a", "b", "c", "d", "e"}) list.AppendEntry(Entry(name, kMediaLocalFile), false);
  for (int row = 0; row < 3; ++row) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  // Position 5 means behind the last row and is counted before the rows are taken out. Without the
  // three moved rows it becomes 5 - 3 = 2, behind "d" and "e".
  list.InsertEntries(&list, list.GetSelectedEntries(), 5);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "e", "a", "b", "c"}));
  std::vector<std::string> sequence;
  for (const TMediaItem& entry : list.Sequence()) sequence.push_back(Narrow(entry.name));
  // The stored sequence and the visible rows are kept apart, so each move has to change both
  // alike.
  EXPECT_EQ(sequence, Names(list));
  // The selection goes along with the moved rows.
  EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{2, 3, 4}));

  // Up and down move the first selected row only.
  list.MoveSelectedUp();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "a", "e", "b", "c"}));
  // Of the selected rows 2 to 4 only "a" moved, from 2 to 1, and it alone stays selected, so the
  // delete below takes just that one.
  EXPECT_EQ(list.GetSelectedRows(), std::vector<int>{1});
  list.DeleteSelected(false);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "e", "b", "c"}));
  EXPECT_EQ(list.Sequence().size(), 4u);
}

TEST_F(VideoListTest, HeaderClicksReverseTheOrder) {
  for (const char* name : {"beta", "Alpha", "gamma"}) {
    TMediaItem entry;
    entry.name = CString(name);
    entry.type = kMediaLink;
    entry.path = _T("https://example.org/") + CString(name);
    library_->AddItem(entry);
  }
  CVideoList& list = MakeList(false);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  // Sends the notice to the parent, where a list control sends its notices, so the test covers the
  // way from there back to the list.
  const auto click = [&](int column) {
    NMLISTVIEW notice{};
    notice.hdr = NMHDR{list.GetSafeHwnd(), static_cast<UINT_PTR>(list.GetDlgCtrlID()), LVN_COLUMNCLICK};
    notice.iSubItem = column;
    parent_.SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
  };
  // The list already sorts by this column in rising order, so the first click turns the order
  // round and the second restores it.
  click(0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"gamma", "beta", "Alpha"}));
  click(0);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Alpha", "beta", "gamma"}));
  EXPECT_TRUE(RenderWindowToPng(list.GetSafeHwnd(), fs::path(AURELON_RENDER_DIR) / "video-list.png"));
}

TEST_F(VideoListTest, OnlyChangedEntriesAreRedrawn) {
  TMediaItem entry;
  entry.name = _T("site");
  entry.type = kMediaLink;
  entry.path = _T("https://example.org/site");
  library_->AddItem(entry);
  CVideoList& list = MakeList(false);
  ASSERT_EQ(list.GetItemCount(), 1);
  // A mark the list would overwrite if it rebuilt the row.
  list.SetItemText(0, 0, _T("mark"));
  TMediaItem stored = Find("site");
  // The entry equals the one shown, so the mark survives. SendMessage returns only after the list
  // has handled it, so passing the address of a local is enough.
  list.SendMessage(WM_MEDIA_ITEM_CHANGED, reinterpret_cast<WPARAM>(&stored), 0);
  EXPECT_EQ(Narrow(list.GetItemText(0, 0)), "mark");
  // 5700000 ms are 5700 s, or 95 minutes, which the length column shows as 01:35:00.
  stored.duration = 5700000;
  list.SendMessage(WM_MEDIA_ITEM_CHANGED, reinterpret_cast<WPARAM>(&stored), 0);
  EXPECT_EQ(Narrow(list.GetItemText(0, 0)), "site");
  EXPECT_EQ(Narrow(list.GetItemText(0, 3)), "01:35:00");
}

TEST_F(VideoListTest, DeleteAsksPlainlyAndNoKeepsEverything) {
  AddLinks({"one", "two", "three"});
  CVideoList& list = MakeList(false);
  for (int row = 0; row < 2; ++row) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  win32::ScriptedResponder responder;
  responder.OnMessageBox(u"", IDNO);
  list.DeleteSelected(true);

  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(library_->GetItems().size(), 3u);
  const auto requests = responder.Requests();
  // One question covers both selected rows.
  ASSERT_EQ(requests.size(), 1u);
  CString question;
  // The text takes the number of selected rows, here 2.
  question.Format(CString(testsupport::Text(169).c_str()), 2);
  EXPECT_EQ(requests[0].text, std::u16string(question.GetString()));
  EXPECT_EQ(requests[0].caption, testsupport::Text(429));
  // Two buttons and no icon beside the question.
  EXPECT_EQ(requests[0].type, static_cast<UINT>(MB_YESNO));
}

TEST(VideoListDragPicture, TilesTheThumbnailsWithinOneThumbnail) {
  // The cells keep the shape of a 196 x 109 thumbnail. Five pictures take 2 columns and 3 rows:
  // the height 109 / 3 = 36 sets the limit and gives the width 36 x 196 / 109 = 64. With 3 x 3 the
  // width limits instead: 196 / 3 = 65, and 65 x 109 / 196 = 36.
  const struct {
    int count, columns, rows, width, height;
  } cases[] = {{1, 1, 1, 196, 109}, {2, 1, 2, 97, 54}, {3, 2, 2, 98, 54}, {5, 2, 3, 64, 36}, {9, 3, 3, 65, 36}};
  for (const auto& c : cases) {
    const CVideoList::DragLayout layout = CVideoList::DragPictureLayout(c.count);
    EXPECT_EQ(layout.columns, c.columns) << c.count;
    EXPECT_EQ(layout.rows, c.rows) << c.count;
    EXPECT_EQ(layout.cellWidth, c.width) << c.count;
    EXPECT_EQ(layout.cellHeight, c.height) << c.count;
  }
}

TEST_F(VideoListTest, PictureViewMarksSelectionWebVideosShadowsAndTheInsertMark) {
  // 300 pixels hold one thumbnail at a spacing of 220, so the two entries stand one under the
  // other.
  CVideoList& list = MakeList(true, CRect(0, 0, 300, 400));
  for (const char* name : {"w1", "w2"}) {
    TMediaItem entry = Entry(name, kMediaWebVideo);
    entry.thumbnail = PlaceholderThumbnail();  // black
    list.AppendEntry(entry, false);
  }
  list.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  CRect secondRow;
  list.GetItemRect(1, &secondRow, LVIR_BOUNDS);
  // Five pixels above the lower edge is in the lower half of the second row, so the mark goes
  // behind it, at position 2.
  list.ShowInsertMarkAt(CPoint(20, secondRow.bottom - 5));
  EXPECT_EQ(list.InsertPosition(), 2);
  EXPECT_TRUE(RenderWindowToPng(list.GetSafeHwnd(), fs::path(AURELON_RENDER_DIR) / "video-list-pictures.png"));
  // Drawn after the selection and the mark are set, as the pixels below are read from this one
  // picture.
  Rendered picture(list.GetSafeHwnd());
  for (int row : {0, 1}) {
    CRect icon;
    list.GetItemRect(row, &icon, LVIR_ICON);
    // The centred thumbnail reaches 98 pixels to the right of this point and about 54 below it.
    // The shadow checks at 100 and 56 therefore lie just outside its edges.
    const CPoint centre = icon.CenterPoint();
    const CPoint corner = icon.TopLeft();
    // The check mark's stroke, upright, on the selected row only.
    EXPECT_EQ(picture.At(centre + CPoint(-6, 16)), row == 0 ? RGB(0, 84, 200) : RGB(0, 0, 0)) << row;
    EXPECT_EQ(picture.At(centre + CPoint(-6, -16)), RGB(0, 0, 0)) << row;
    // The badge from the icon place's top left corner, which lies left of
    // and above the centred thumbnail; its key colour left out.
    EXPECT_EQ(picture.At(corner + CPoint(3, 40)), RGB(210, 20, 20)) << row;
    EXPECT_EQ(picture.At(corner + CPoint(15, 15)), RGB(255, 255, 255)) << row;
    EXPECT_EQ(picture.At(corner + CPoint(160, 60)), RGB(0, 0, 0)) << row;
    // The shadow's middle line, right and below.
    EXPECT_EQ(picture.At(centre + CPoint(100, 0)), RGB(130, 130, 130)) << row;
    EXPECT_EQ(picture.At(centre + CPoint(0, 56)), RGB(130, 130, 130)) << row;
  }
  // The insert mark is a black line along the lower edge of the second row.
  EXPECT_EQ(picture.At(CPoint(secondRow.CenterPoint().x, secondRow.bottom - 1)), RGB(0, 0, 0));
  list.ClearInsertMark();
  // -1 stands for no mark, and so for no place to insert.
  EXPECT_EQ(list.InsertPosition(), -1);
}

// In picture view the thumbnails stand 220 pixels apart side by side and 160
// pixels apart one under the other, with the background between them.
TEST_F(VideoListTest, PictureViewSpacesTheThumbnails) {
  // Two columns of 220 pixels fit into 460, so the third entry has to go to the next line.
  CVideoList& list = MakeList(true, CRect(0, 0, 460, 400));
  for (const char* name : {"a", "b", "c"}) {
    TMediaItem entry = Entry(name, kMediaLink);
    entry.thumbnail = PlaceholderThumbnail();  // black
    list.AppendEntry(entry, false);
  }
  Rendered picture(list.GetSafeHwnd());
  CRect icon;
  list.GetItemRect(0, &icon, LVIR_ICON);
  // The icon place is larger than the picture, so the corner of the first thumbnail is worked out
  // by centring 196 x 109 in it. The offsets below count from there.
  const CPoint first((icon.left + icon.right - 196) / 2, (icon.top + icon.bottom - 109) / 2);
  EXPECT_EQ(picture.At(first + CPoint(100, 30)), RGB(0, 0, 0));
  // Beside: the gap, then the second thumbnail.
  EXPECT_EQ(picture.At(first + CPoint(212, 30)), RGB(255, 255, 255));
  // 212 lies between the first thumbnail's end at 196 and the next start at 220, while 222 is two
  // pixels into the second.
  EXPECT_EQ(picture.At(first + CPoint(222, 30)), RGB(0, 0, 0));
  // Below: the gap, then the third thumbnail on the next line.
  EXPECT_EQ(picture.At(first + CPoint(190, 150)), RGB(255, 255, 255));
  // Downwards 150 lies between 109 and 160, and 162 is two pixels into the third thumbnail.
  EXPECT_EQ(picture.At(first + CPoint(190, 162)), RGB(0, 0, 0));
}

// Rows dragged with the mouse: from the library into a play list at the
// insert mark, and out of the play list onto the library.
TEST_F(VideoListTest, RowsDraggedWithTheMouseGoWhereTheMarkShows) {
  AddLinks({"alpha", "beta", "gamma"});
  // SetUp creates the parent hidden, and a child window counts as visible only when its parent is.
  parent_.ShowWindow(SW_SHOW);
  CVideoList& library = MakeList(false, CRect(0, 0, 380, 480));
  CVideoList& playlist = MakeList(true, CRect(400, 0, 780, 480));
  for (const char* name : {"a", "b"}) playlist.AppendEntry(Entry(name, kMediaLink), false);
  // Goes by way of the screen, the one system of coordinates that both windows share.
  const auto toClientOf = [](CWnd& from, CWnd& to, CPoint point) {
    from.ClientToScreen(&point);
    to.ScreenToClient(&point);
    return point;
  };
  // The first move of 10 pixels turns the press into a drag. All later messages still go to the
  // source, as they do for a window that holds the mouse, so the target's point is given in the
  // source's coordinates. It may lie outside the source: 100 in the library is about -300 seen
  // from the play list.
  const auto drag = [&](CVideoList& source, CPoint from, CVideoList& target, CPoint to) {
    source.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    source.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + 10, from.y + 10));
    EXPECT_TRUE(source.IsDragging());
    EXPECT_TRUE(win32::ImageListDragState().dragging);
    const CPoint over = toClientOf(target, source, to);
    source.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
    source.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
    EXPECT_FALSE(source.IsDragging());
    EXPECT_FALSE(win32::ImageListDragState().dragging);
  };
  // The places are read before the drag, because the drop shifts the rows.
  CRect gamma, second;
  library.GetItemRect(2, &gamma, LVIR_BOUNDS);
  playlist.GetItemRect(1, &second, LVIR_BOUNDS);
  // The upper half of the second row: between the two.
  drag(library, CPoint(40, gamma.CenterPoint().y), playlist, CPoint(60, second.top + 10));
  EXPECT_EQ(Names(playlist), (std::vector<std::string>{"a", "gamma", "b"}));
  EXPECT_EQ(playlist.InsertPosition(), -1);
  // A drag out of the library copies the entry, so its own row stays.
  EXPECT_EQ(library.GetItemCount(), 3);

  // Row -1 means all rows. Clearing the selection makes the next drag carry only the row pressed.
  playlist.SetItemState(-1, 0, LVIS_SELECTED);
  CRect first;
  playlist.GetItemRect(0, &first, LVIR_BOUNDS);
  drag(playlist, first.CenterPoint(), library, CPoint(100, 100));
  // Dropped on the library, the row leaves the play list, and the library gains nothing.
  EXPECT_EQ(Names(playlist), (std::vector<std::string>{"gamma", "b"}));
  EXPECT_EQ(library.GetItemCount(), 3);
}

}  // namespace
}  // namespace mediatest
