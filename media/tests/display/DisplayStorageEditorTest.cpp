// The storage editor on a real X display: a video file dragged from another
// program onto its list joins the library.
#include <filesystem>
#include <fstream>
#include <thread>

#include "DisplayTestSupport.h"
#include "MediaTestSupport.h"
#include "PeerProcess.h"
#include "TestLanguage.h"
#include "datafiles/LanguageTexts.h"
#include "display/DisplayHost.h"
#include "media/CStorageEditor.h"

namespace mediatest {
namespace {

using testx::Xdo;

// The players stay fakes, but on the real clock: the drop runs through the
// display host's own waits.
class DisplayStorageEditorTest : public LibraryTest {
 protected:
  static void SetUpTestSuite() { LoadTestLanguage(); }
  ThumbnailPlayerFactory Players() override {
    return [this] { return std::make_unique<FakePlayer>(log_); };
  }
};

TEST_F(DisplayStorageEditorTest, AVideoDraggedFromAnotherProgramJoinsTheLibrary) {
  const fs::path clip = temp_.path() / "Relajación.mp4";
  std::ofstream(clip) << "video";
  CStorageEditor editor(nullptr, library_.get());
  ASSERT_TRUE(editor.Create(CStorageEditor::IDD));
  editor.SetWindowPos(nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  editor.ShowWindow(SW_SHOW);
  ASSERT_TRUE(displaytest::PumpUntil([&] { return display::XWindowOf(editor.GetSafeHwnd()) != 0; }));
  EXPECT_EQ(editor.List().GetItemCount(), 0);

  displaytest::PeerProcess peer({"drag-file", clip.string()});
  ASSERT_TRUE(peer.Ready());
  CRect list;
  editor.List().GetWindowRect(&list);
  std::thread user(displaytest::DragFromPeerTo, POINT{list.CenterPoint().x, list.CenterPoint().y});
  const bool arrived = displaytest::PumpUntil([&] { return editor.List().GetItemCount() == 1; });
  user.join();
  EXPECT_TRUE(arrived);
  // The library keeps the suite's form of the path the other program gave.
  EXPECT_TRUE(library_->HasItemWithPath(Windows(clip)));
  EXPECT_EQ(Narrow(Find("Relajación").path), Narrow(Windows(clip)));
  editor.DestroyWindow();
}

}  // namespace
}  // namespace mediatest
