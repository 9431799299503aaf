// The video list over a catalogue of its own: drops from other programs,
// the play lists' mixing rule and moves, sorting by column and the
// library's change notices.
#include <set>

#include "DialogDriving.h"
#include "MediaTestSupport.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/WindowDc.h"
#include "media/CVideoList.h"
#include "win32/Ctl.h"
#include "win32/Responder.h"
#include "win32/ShellDrop.h"

namespace mediatest {
namespace {

class VideoListTest : public LibraryTest {
 protected:
  static void SetUpTestSuite() {
    const fs::path here = fs::current_path();
    fs::current_path(fs::path(AURELON_LANG_LIBRARY).parent_path());
    ASSERT_TRUE(LoadLanguageLibrary(_T("AurelonLang.dll")));
    fs::current_path(here);
  }
  void SetUp() override {
    LibraryTest::SetUp();
    ASSERT_TRUE(parent_.CreateEx(0, nullptr, u"owner", WS_POPUP, CRect(0, 0, 800, 500), nullptr, 0));
  }
  void TearDown() override {
    for (auto& list : lists_) list->DestroyWindow();
    parent_.DestroyWindow();
    LibraryTest::TearDown();
  }
  CVideoList& MakeList(bool playlist) {
    lists_.push_back(std::make_unique<CVideoList>(library_.get()));
    EXPECT_TRUE(lists_.back()->Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, CRect(0, 0, 780, 480), &parent_, playlist,
                                      100 + static_cast<UINT>(lists_.size())));
    return *lists_.back();
  }
  static std::vector<std::string> Names(const CVideoList& list) {
    std::vector<std::string> names;
    for (int row = 0; row < list.GetItemCount(); ++row) names.push_back(Narrow(list.GetItemText(row, 0)));
    return names;
  }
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
  drop(list.GetSafeHwnd(), win32::DroppedData{{temp_.File("clip.mp4")}, u""}, POINT{10, 10});

  EXPECT_EQ(Names(list), std::vector<std::string>{"clip"});
  EXPECT_EQ(library_->GetItems().size(), 1u);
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
  EXPECT_TRUE(CVideoList::MixingAllows({}, web));
  EXPECT_TRUE(CVideoList::MixingAllows({}, local));
  EXPECT_FALSE(CVideoList::MixingAllows({local}, web));
  EXPECT_FALSE(CVideoList::MixingAllows({web}, local));
  EXPECT_FALSE(CVideoList::MixingAllows({web}, link));
  EXPECT_TRUE(CVideoList::MixingAllows({local}, link));
  EXPECT_TRUE(CVideoList::MixingAllows({web}, web));

  CVideoList& list = MakeList(true);
  EXPECT_TRUE(list.AppendEntry(local, false));
  EXPECT_FALSE(list.AppendEntry(web, false));
  EXPECT_EQ(list.GetItemCount(), 1);
}

TEST_F(VideoListTest, ThreeRowsDraggedBelowTheLastMoveToTheEndInOrder) {
  CVideoList& list = MakeList(true);
  for (const char* name : {"a", "b", "c", "d", "e"}) list.AppendEntry(Entry(name, kMediaLocalFile), false);
  for (int row = 0; row < 3; ++row) list.SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  list.InsertEntries(&list, list.GetSelectedEntries(), 5);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "e", "a", "b", "c"}));
  std::vector<std::string> sequence;
  for (const TMediaItem& entry : list.Sequence()) sequence.push_back(Narrow(entry.name));
  EXPECT_EQ(sequence, Names(list));
  EXPECT_EQ(list.GetSelectedRows(), (std::vector<int>{2, 3, 4}));

  // Up and down move the first selected row only.
  list.MoveSelectedUp();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "a", "e", "b", "c"}));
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
  const auto click = [&](int column) {
    NMLISTVIEW notice{};
    notice.hdr = NMHDR{list.GetSafeHwnd(), static_cast<UINT_PTR>(list.GetDlgCtrlID()), LVN_COLUMNCLICK};
    notice.iSubItem = column;
    parent_.SendMessage(WM_NOTIFY, notice.hdr.idFrom, reinterpret_cast<LPARAM>(&notice));
  };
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
  list.SendMessage(WM_MEDIA_ITEM_CHANGED, reinterpret_cast<WPARAM>(&stored), 0);
  EXPECT_EQ(Narrow(list.GetItemText(0, 0)), "mark");
  stored.duration = 5700000;
  list.SendMessage(WM_MEDIA_ITEM_CHANGED, reinterpret_cast<WPARAM>(&stored), 0);
  EXPECT_EQ(Narrow(list.GetItemText(0, 0)), "site");
  EXPECT_EQ(Narrow(list.GetItemText(0, 3)), "01:35:00");
}

}  // namespace
}  // namespace mediatest
