// The catalogue: rescans of the video and meta folders, the ".meta" reader,
// edits, deletions and the notices to list windows.
#include <set>

#include "MediaTestSupport.h"
#include "RenderEngine/CFreeImage.h"
#include "datafiles/Base64.h"
#include "media/MediaPlaceholders.h"
#include "mfc/CWnd.h"
#include "win32/FileApi.h"
#include "win32/KernelObject.h"

namespace mediatest {
namespace {

// A picture of the given size as Base64 text in the named format.
std::string PictureText(unsigned width, unsigned height, const char* format) {
  // Four bytes per pixel, all 90. Widening the width first makes the whole product a size_t.
  const std::vector<uint8_t> pixels(size_t(width) * height * 4, 90);
  Base64 serializer;
  CFreeImage picture;
  // The picture keeps the address of the serializer, which is declared first and so is destroyed
  // last.
  picture.SetSerializer(&serializer);
  picture.SetFromPixelsFitted(pixels.data(), width, height, width, height);
  return picture.SaveToText(format);
}

// Both ids have the 36 characters the catalogue gives its own: 32 hex digits and 4 hyphens.
constexpr const char* kId1 = "0f8fad5b-d9cb-469f-a165-70867728950e";
constexpr const char* kId2 = "7c9e6679-7425-40de-944b-e07fc1f90ae7";

TEST_F(LibraryTest, RescanCataloguesMediaFilesAndLeavesOtherFilesAlone) {
  for (const char* name : {"a.mp4", "b.avi", "c.jpg", "clip.SWF", "notes.txt", "noextension", "clip.final.mp4"})
    Touch(VideoDir() / name);
  Touch(MetaDir() / "abc.meta");
  library_->Rescan();

  const MediaItems items = library_->GetItems();
  std::set<std::string> names;
  for (const auto& [id, item] : items) {
    names.insert(Narrow(item.name));
    EXPECT_EQ(item.type, kMediaLocalFile);
    // A newly found file has no picture yet, so it shows the placeholder and stays pending until a
    // worker delivers one.
    EXPECT_TRUE(item.tnpending);
    EXPECT_EQ(item.id.GetLength(), 36);
    EXPECT_TRUE(fs::exists(MetaDir() / (Narrow(id) + ".meta"))) << Narrow(item.name);
    EXPECT_EQ(item.thumbnail, PlaceholderThumbnail());
  }
  // Four of the seven files count as media. Only the last extension is cut, so clip.final.mp4
  // becomes "clip.final".
  EXPECT_EQ(names, (std::set<std::string>{"a", "b", "c", "clip.final"}));
  // The stray abc.meta gave no entry above, and the rescan must not remove it either.
  EXPECT_TRUE(fs::exists(MetaDir() / "abc.meta"));
  // The id is appended directly, so MetaFolder() has to end in a separator.
  EXPECT_EQ(Find("a").metaPath, library_->MetaFolder() + Find("a").id + _T(".meta"));

  // Every pending entry is queued, in id order; the hold keeps the
  // dispatcher from taking them.
  std::vector<CString> queued;
  // TakeJob hands out one id per call and answers false once the queue is empty, which ends the
  // loop.
  for (CString id; library_->TakeJob(id);) queued.push_back(id);
  std::vector<CString> ids;
  for (const auto& entry : items) ids.push_back(entry.first);
  EXPECT_EQ(queued, ids);

  // A second rescan finds the same entries again through their files.
  library_->Rescan();
  EXPECT_EQ(library_->GetItems().size(), 4u);
  // The count alone would not show entries made anew; the same first id shows that they were kept.
  EXPECT_EQ(library_->GetItems().begin()->first, items.begin()->first);
}

TEST_F(LibraryTest, RescanCataloguesANameEndingInABareDot) {
  Touch(VideoDir() / "clip.");
  library_->Rescan();
  const MediaItems items = library_->GetItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(Narrow(items.begin()->second.name), "clip");
  // An empty extension after a dot counts as media, while a name with no dot at all, like
  // "noextension" above, does not.
  EXPECT_TRUE(CMediaLibrary::IsMediaFile(_T("C:\\Video\\clip.")));
}

TEST_F(LibraryTest, MetaFileReaderTakesDefaultsAndRefusesWrongThumbnails) {
  const std::string good = PictureText(196, 109, "JPEG");
  // The kind is read in any letter case, and a missing or unknown one gives a local file.
  // tnpending=0 is honoured only beside a usable thumbnail: the row without one comes back pending
  // with the placeholder. The placeholder itself, when written in the file, is usable and stays
  // not pending.
  const struct {
    std::string body;
    int type;
    bool placeholder;
    bool pending;
  } cases[] = {
      {"type=yt\r\ntnpending=0\r\nthumbnail=" + good + "\r\n", kMediaWebVideo, false, false},
      {"Type=Link\r\ntnpending=0\r\nthumbnail=" + good + "\r\n", kMediaLink, false, false},
      {"type=whatever\r\n", kMediaLocalFile, true, true},
      {"type=YT\r\ntnpending=0\r\n", kMediaWebVideo, true, true},
      {"tnpending=0\r\nthumbnail=" + Narrow(PlaceholderThumbnail()) + "\r\n", kMediaLocalFile, true, false},
      {"", kMediaLocalFile, true, true},
      {"type=YT\r\ntnpending=0\r\nthumbnail=" + PictureText(200, 100, "PNG") + "\r\n", kMediaWebVideo, true, true},
      // Only JPEG and PNG are decoded: a bitmap of the right size is refused.
      {"tnpending=0\r\nthumbnail=" + PictureText(196, 109, "BMP") + "\r\n", kMediaLocalFile, true, true},
      {"tnpending=0\r\nthumbnail=not base64 at all\r\n", kMediaLocalFile, true, true},
  };
  for (const auto& c : cases) {
    // Each row overwrites the same file, so nothing carries over from the row before.
    const TMediaItem item = LoadMediaItem(Windows(WriteMeta(kId1, c.body)));
    EXPECT_EQ(item.type, c.type) << c.body.substr(0, 40);
    EXPECT_EQ(item.thumbnail == PlaceholderThumbnail(), c.placeholder) << c.body.substr(0, 40);
    EXPECT_EQ(item.tnpending, c.pending) << c.body.substr(0, 40);
    // No body names an id; it comes from the file name.
    EXPECT_EQ(Narrow(item.id), kId1);
  }
}

TEST_F(LibraryTest, SavedEntryReadsBackWithItsDurationWhole) {
  TMediaItem item;
  item.name = _T("Clip");
  item.path = _T("https://example.org/v");
  item.category = _T("Calm");
  item.notes = _T("first{CR}{LF}second");
  item.type = kMediaLink;
  // Seven digits on purpose: written with six significant digits this would read back as 1234570.
  item.duration = 1234567;
  item.deleted = true;
  item.thumbnail = PlaceholderThumbnail();
  // Save takes no path, so the entry must know its file before it is called.
  item.metaPath = Windows(MetaDir() / (std::string(kId2) + ".meta"));
  item.Save();
  const TMediaItem read = LoadMediaItem(item.metaPath);
  EXPECT_EQ(read.duration, 1234567.0);
  EXPECT_EQ(read.name, item.name);
  EXPECT_EQ(read.notes, item.notes);
  EXPECT_EQ(read.category, item.category);
  EXPECT_EQ(read.type, kMediaLink);
  EXPECT_TRUE(read.deleted);
  EXPECT_FALSE(read.tnpending);

  // Files written with six significant digits still read.
  const struct {
    const char* text;
    double value;
  } durations[] = {{"1.23457e+06", 1234570}, {"2500.5", 2500.5}, {"  42ms", 42}, {"none", 0}, {"", 0}};
  // The leading number counts and the rest is ignored, so "  42ms" gives 42. Text without a number
  // gives 0.
  for (const auto& d : durations) EXPECT_EQ(ParseDuration(CString(d.text)), d.value) << d.text;
  EXPECT_EQ(Narrow(DurationText(1234567)), "1234567");
}

TEST_F(LibraryTest, RescanDropsLocalEntriesWhoseFileIsGone) {
  const std::string video = Narrow(Windows(VideoDir()));
  // Neither path leads to a file, but only a local entry is judged by that. The link stays, while
  // the local entry goes together with its ".meta" file.
  WriteMeta(kId1, "name=gone\r\ntype=Local\r\npath=" + video + "\\gone.mp4\r\n");
  WriteMeta(kId2, "name=site\r\ntype=Link\r\npath=https://example.org/missing\r\n");
  library_->Rescan();
  EXPECT_EQ(library_->GetItems().size(), 1u);
  EXPECT_EQ(Narrow(library_->GetItems().begin()->second.name), "site");
  EXPECT_FALSE(fs::exists(MetaDir() / (std::string(kId1) + ".meta")));
}

TEST_F(LibraryTest, FailedDeletionKeepsTheEntryMarkedUntilTheNextRescan) {
  Touch(VideoDir() / "held.mp4");
  library_->Rescan();
  const TMediaItem item = Find("held");
  // Asserted because only a library copy has its file deleted with the entry; otherwise the held
  // file would not be tried at all.
  ASSERT_TRUE(library_->IsLibraryCopy(item));

  // Another program holds the file open without letting it be deleted.
  HANDLE held = CreateFile(Windows(VideoDir() / "held.mp4"), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // The answer is true although the file could not be removed. The entry stays in the list with
  // its deleted mark.
  EXPECT_TRUE(library_->DeleteItem(item));
  bool found = false;
  EXPECT_TRUE(library_->GetItem(item.id, found).deleted);
  EXPECT_TRUE(found);
  // The mark is in the ".meta" file too, so it does not depend on this catalogue staying in
  // memory.
  EXPECT_TRUE(LoadMediaItem(item.metaPath).deleted);
  EXPECT_TRUE(fs::exists(VideoDir() / "held.mp4"));
  CloseHandle(held);

  // The handle must be closed first. The rescan then tries the marked entry again and removes the
  // video, the entry and the ".meta" file.
  library_->Rescan();
  EXPECT_TRUE(library_->GetItems().empty());
  EXPECT_FALSE(fs::exists(VideoDir() / "held.mp4"));
  EXPECT_FALSE(fs::exists(MetaDir() / (Narrow(item.id) + ".meta")));
}

TEST_F(LibraryTest, SharedOrOutsideFilesAreNeverDeleted) {
  Touch(VideoDir() / "shared.mp4");
  Touch(temp_.path() / "outside.mp4");
  const std::string video = Narrow(Windows(VideoDir()));
  WriteMeta(kId1, "name=one\r\npath=" + video + "\\shared.mp4\r\n");
  // This path differs from the one above only in letter case, so both entries mean the same file
  // and neither may delete it.
  WriteMeta(kId2, "name=two\r\npath=" + video + "\\SHARED.MP4\r\n");
  WriteMeta("9a8b7c6d-1111-4222-8333-444455556666", "name=out\r\npath=" + Narrow(Windows(temp_.path() / "outside.mp4")) + "\r\n");
  library_->Rescan();
  // The rescan finds shared.mp4 already covered by its entries and adds no fourth one.
  ASSERT_EQ(library_->GetItems().size(), 3u);
  for (const char* name : {"one", "out"}) {
    EXPECT_FALSE(library_->IsLibraryCopy(Find(name))) << name;
    // The entry goes, but its file stays: "one" shares its file and "out" points outside the video
    // folder.
    library_->DeleteItem(Find(name));
  }
  EXPECT_TRUE(fs::exists(VideoDir() / "shared.mp4"));
  EXPECT_TRUE(fs::exists(temp_.path() / "outside.mp4"));
  EXPECT_EQ(library_->GetItems().size(), 1u);
  // Now the file has one entry, which may remove it.
  EXPECT_TRUE(library_->IsLibraryCopy(Find("two")));
}

TEST_F(LibraryTest, EditsRestartTheThumbnailOnlyForAnotherFile) {
  Touch(VideoDir() / "a.mp4");
  Touch(VideoDir() / "b.mp4");
  library_->Rescan();
  // Empties the queue the rescan filled, so that a job taken later can only come from an edit.
  for (CString id; library_->TakeJob(id);) {}
  TMediaItem item = Find("a");
  item.thumbnail = CString(PictureText(196, 109, "JPEG").c_str());
  item.duration = 4000;
  // Storing a thumbnail ends the pending state, which the later checks start from.
  library_->UpdateItem(item, kMediaUpdateThumbnail);
  bool found = false;
  EXPECT_FALSE(library_->GetItem(item.id, found).tnpending);

  // The same file in other letter case keeps its picture.
  item.path.MakeUpper();
  item.name = _T("renamed");
  item.type = kMediaLink;  // an edit does not change the kind
  library_->UpdateItem(item, kMediaUpdateEdit);
  TMediaItem stored = library_->GetItem(item.id, found);
  EXPECT_EQ(stored.thumbnail, item.thumbnail);
  EXPECT_EQ(stored.path, item.path);
  EXPECT_EQ(stored.type, kMediaLocalFile);
  EXPECT_EQ(Narrow(LoadMediaItem(stored.metaPath).name), "renamed");
  CString queued;
  EXPECT_FALSE(library_->TakeJob(queued));

  // Another file starts over: placeholder, pending, queued.
  item.path = Find("b").path;
  // The item still carries the JPEG of the old file; the changed path makes the catalogue drop it.
  library_->UpdateItem(item, kMediaUpdateEdit);
  stored = library_->GetItem(item.id, found);
  EXPECT_EQ(stored.thumbnail, PlaceholderThumbnail());
  EXPECT_TRUE(stored.tnpending);
  ASSERT_TRUE(library_->TakeJob(queued));
  EXPECT_EQ(queued, item.id);

  // A web video gets its own placeholder and waits for no worker.
  item.type = kMediaWebVideo;
  item.path = _T("https://www.youtube.com/watch?v=abc");
  library_->UpdateItem(item, kMediaUpdateEdit);
  EXPECT_EQ(library_->GetItem(item.id, found).thumbnail, WebVideoPlaceholderThumbnail());
  EXPECT_FALSE(library_->TakeJob(queued));

  // An address is compared as written, unlike the file path above, whose upper-case form counted
  // as the same file. MakeUpper works on a copy, so item.path keeps its case for the next check.
  EXPECT_FALSE(library_->HasItemWithPath(CString(item.path).MakeUpper()));
  EXPECT_TRUE(library_->HasItemWithPath(item.path));
}

// A list window that counts the notices it is sent.
class NoticeWindow : public CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The message carries a pointer to the entry in wParam. The name is copied out during the call
    // and the pointer is not kept.
    if (message == WM_MEDIA_ITEM_CHANGED) names.push_back(win32::ToUtf8(reinterpret_cast<TMediaItem*>(wParam)->name.GetString()));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::string> names;
};

TEST_F(LibraryTest, AddedEntriesReachRegisteredWindowsUntilTheyUnregister) {
  library_->Rescan();
  library_->EndRescan();
  NoticeWindow first, second;
  ASSERT_TRUE(first.CreateEx(0, nullptr, u"first", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(second.CreateEx(0, nullptr, u"second", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  library_->RegisterWindow(&first);
  library_->RegisterWindow(&second);

  TMediaItem web;
  web.name = _T("web");
  web.type = kMediaWebVideo;
  web.path = _T("https://youtu.be/abc");
  // The entry is handed over without id, thumbnail or ".meta" file; adding it supplies all three.
  library_->AddItem(web);
  const TMediaItem added = Find("web");
  EXPECT_EQ(added.thumbnail, WebVideoPlaceholderThumbnail());
  EXPECT_FALSE(added.tnpending);
  EXPECT_TRUE(fs::exists(MetaDir() / (Narrow(added.id) + ".meta")));

  // Unregistered before it is destroyed, so the catalogue has no closed window to notify.
  library_->UnregisterWindow(&second);
  second.DestroyWindow();
  TMediaItem local;
  local.name = _T("stall-local");
  // The fake player goes by the file name, and one starting with "stall" never yields a frame. The
  // entry is therefore still pending when checked, and no finished thumbnail adds a notice.
  local.path = Windows(VideoDir() / "stall.mp4");
  library_->AddItem(local);
  EXPECT_TRUE(Find("stall-local").tnpending);
  // The test runs no message loop, so the notices have to arrive while AddItem runs.
  EXPECT_EQ(first.names, (std::vector<std::string>{"web", "stall-local"}));
  EXPECT_EQ(second.names, (std::vector<std::string>{"web"}));
  library_->UnregisterWindow(&first);
  first.DestroyWindow();
}

}  // namespace
}  // namespace mediatest
