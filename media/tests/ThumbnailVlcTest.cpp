// One real worker: libvlc decodes a clip the test writes, and the entry gets
// its letterboxed thumbnail and the clip's length.
#include "Common/RenderEngine/tests/MediaClip.h"
#include "MediaTestSupport.h"
#include "RenderEngine/CFreeImage.h"
#include "datafiles/Base64.h"

namespace mediatest {
namespace {

class VlcWorkerTest : public LibraryTest {
 protected:
  ThumbnailPlayerFactory Players() override {
    environment_.Set("SDL_AUDIODRIVER", "dummy");
    return qz::MakeVlcThumbnailPlayer;
  }
};

TEST_F(VlcWorkerTest, FullHdClipGetsABlackColumnedThumbnailAndItsLength) {
  // 20 frames at 25 per second: 800 ms, shorter than the seek point, so the
  // picture comes from the looping list's later frames.
  rendertest::WriteY4mClip((VideoDir() / "hd.y4m").string(), 1920, 1080, 20, {200, 128, 128});
  library_->Rescan();
  library_->EndRescan();
  const CString id = Find("hd").id;
  bool found = false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (library_->GetItem(id, found).tnpending && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const TMediaItem item = library_->GetItem(id, found);
  ASSERT_FALSE(item.tnpending);
  EXPECT_NEAR(item.duration, 800, 80);

  Base64 serializer;
  const std::vector<uint8_t> bytes = serializer.Decode(Narrow(item.thumbnail));
  EXPECT_EQ(CFreeImage::FormatOfMemory(bytes.data(), bytes.size()), FIF_JPEG);
  CFreeImage picture;
  picture.SetSerializer(&serializer);
  picture.LoadFromText(Narrow(item.thumbnail));
  ASSERT_EQ(picture.GetWidth(), 196u);
  ASSERT_EQ(picture.GetHeight(), 109u);
  // 193 x 109 at left edge 2: black columns on both sides of a bright frame.
  RGBQUAD left{}, centre{}, right{};
  FreeImage_GetPixelColor(picture.Bitmap(), 0, 54, &left);
  FreeImage_GetPixelColor(picture.Bitmap(), 98, 54, &centre);
  FreeImage_GetPixelColor(picture.Bitmap(), 195, 54, &right);
  EXPECT_LT(left.rgbGreen, 60);
  EXPECT_LT(right.rgbGreen, 60);
  EXPECT_GT(centre.rgbGreen, 150);
}

}  // namespace
}  // namespace mediatest
