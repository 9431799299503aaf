// The thumbnail dispatcher and workers over fake players on a stepped clock,
// and the renderer they decode into.
#include "MediaTestSupport.h"
#include "RenderEngine/CFreeImage.h"
#include "datafiles/Base64.h"
#include "media/MediaPlaceholders.h"
#include "media/SimpleRender.h"
#include "media/ThumbnailGenerator.h"
#include "win32/KernelObject.h"
#include "win32/Sync.h"
#include "win32/Thread.h"
#include "win32/Wait.h"

namespace mediatest {
namespace {

using namespace std::chrono_literals;

// Steps the renderer by hand through lock and unlock pairs, then runs whole thumbnail jobs by
// adding library entries and moving the clock on until an entry's tnpending flag clears. The
// fixture's helpers read results from two places: the library for what was stored, and the fake
// players' log for what was opened, sought or still alive. SetUp runs Rescan and EndRescan as a
// pair, because workers are held between the two. The last test calls FindFreeSlot on a bare slot
// array with real threads.
TEST(SimpleRender, ReadyAtTheTwelfthFrameAndAgainAfterAReset) {
  qz::SimpleRender renderer;
  char chroma[5] = "I420";
  unsigned width = 8, height = 4, pitch = 0, lines = 0;
  EXPECT_EQ(renderer.setup_format(chroma, &width, &height, &pitch, &lines), 1u);
  EXPECT_EQ(std::string(chroma, 4), "BGRA");
  // Four bytes for each BGRA pixel: 8 x 4 = 32 bytes a line, for 4 lines.
  EXPECT_EQ(pitch, 32u);
  EXPECT_EQ(lines, 4u);
  for (int round = 0; round < 2; ++round) {
    // Readiness is checked before each frame, so it is still false with eleven frames in and turns
    // true with the twelfth. The second round shows that reset starts the count from nothing.
    for (int frame = 1; frame <= 12; ++frame) {
      EXPECT_FALSE(renderer.is_ready()) << frame;
      void* planes[1] = {};
      void* picture = renderer.lock(planes);
      ASSERT_NE(planes[0], nullptr);
      renderer.unlock(picture, planes);
    }
    EXPECT_TRUE(renderer.is_ready());
    renderer.reset();
  }
  // A new format replaces the buffer; cleanup leaves no frame to take.
  width = 2, height = 2;
  // No frame is locked after this change of format, yet with_frame below succeeds: it needs a
  // buffer, not readiness. The 2 x 2 picture gives the 4 pixels seen.
  renderer.setup_format(chroma, &width, &height, &pitch, &lines);
  unsigned seen = 0;
  EXPECT_TRUE(renderer.with_frame([&](const uint8_t*, unsigned w, unsigned h) { seen = w * h; }));
  EXPECT_EQ(seen, 4u);
  renderer.cleanup();
  EXPECT_FALSE(renderer.with_frame([](const uint8_t*, unsigned, unsigned) {}));
}

class WorkerTest : public LibraryTest {
 protected:
  // Adds a local entry whose fake media is described by the file name.
  CString Add(const std::string& fileName) {
    TMediaItem item;
    item.name = CString(fileName.c_str());
    item.path = Windows(VideoDir() / fileName);
    library_->AddItem(item);
    // The entry was added without an id, so it is looked up by its name, which here is the whole
    // file name.
    return Find(fileName).id;
  }
  TMediaItem Stored(const CString& id) const {
    bool found = false;
    return library_->GetItem(id, found);
  }
  // Also true when a job ended with the placeholder, so tests check the length or the picture as
  // well.
  bool Done(const CString& id) const { return !Stored(id).tnpending; }
  // Counts the players opened so far, under the log's lock; log_.live counts those that still
  // exist.
  int Opened() {
    std::lock_guard<std::mutex> guard(log_.lock);
    return static_cast<int>(log_.opened.size());
  }

  void SetUp() override {
    LibraryTest::SetUp();
    library_->Rescan();
    library_->EndRescan();
  }
};

TEST_F(WorkerTest, StoresALetterboxedFrameFromFiveSecondsInWithTheLength) {
  const CString id = Add("clip-8000.mp4");
  ASSERT_TRUE(AdvanceUntil([&] { return Done(id); }));
  const TMediaItem item = Stored(id);
  EXPECT_EQ(item.duration, 8000);
  // The length has to reach the entry's file as well as the library's memory, so it is loaded
  // again from disk.
  EXPECT_EQ(LoadMediaItem(item.metaPath).duration, 8000);
  std::lock_guard<std::mutex> guard(log_.lock);
  EXPECT_EQ(log_.seeks, std::vector<float>{5000.0f});

  Base64 serializer;
  CFreeImage picture;
  picture.SetSerializer(&serializer);
  picture.LoadFromText(Narrow(item.thumbnail));
  ASSERT_EQ(picture.GetWidth(), 196u);
  ASSERT_EQ(picture.GetHeight(), 109u);
  // The decoded bytes are temporaries that live until the call has returned, so the pointer stays
  // valid.
  EXPECT_EQ(CFreeImage::FormatOfMemory(serializer.Decode(Narrow(item.thumbnail)).data(),
                                       serializer.Decode(Narrow(item.thumbnail)).size()),
            FIF_JPEG);
  // The 320 x 180 frame fills 193 x 109, leaving dark columns at the sides.
  RGBQUAD centre{}, edge{};
  FreeImage_GetPixelColor(picture.Bitmap(), 98, 54, &centre);
  FreeImage_GetPixelColor(picture.Bitmap(), 195, 54, &edge);
  EXPECT_GT(centre.rgbGreen, 150);
  EXPECT_LT(edge.rgbGreen, 60);
}

// 3000 ms lies before the five second seek point, so the picture comes from the start; the length
// is stored all the same.
TEST_F(WorkerTest, ShortMediaIsNotSeeked) {
  const CString id = Add("short-3000.mp4");
  ASSERT_TRUE(AdvanceUntil([&] { return Done(id); }));
  EXPECT_EQ(Stored(id).duration, 3000);
  std::lock_guard<std::mutex> guard(log_.lock);
  EXPECT_TRUE(log_.seeks.empty());
}

TEST_F(WorkerTest, MediaWithoutFramesGetsThePlaceholderAfterThirtySeconds) {
  const CString id = Add("stall.mp4");
  // Waiting for the player to open first makes the 29 seconds below count from there and not from
  // the time in the queue.
  ASSERT_TRUE(AdvanceUntil([&] { return Opened() == 1; }));
  // 29 seconds on: still waiting.
  ASSERT_FALSE(AdvanceUntil([&] { return Done(id); }, 100ms, 29s));
  // With the 29 seconds already passed, the time-out has to fall between 29 and 34 seconds.
  ASSERT_TRUE(AdvanceUntil([&] { return Done(id); }, 100ms, 5s));
  const TMediaItem item = Stored(id);
  EXPECT_EQ(item.thumbnail, PlaceholderThumbnail());
  EXPECT_EQ(item.duration, 0);
  EXPECT_FALSE(LoadMediaItem(item.metaPath).tnpending);
  EXPECT_TRUE(AdvanceUntil([&] { return log_.live == 0; }));
}

TEST_F(WorkerTest, ANewerJobForTheSameEntryCancelsTheOlder) {
  const CString id = Add("stall.mp4");
  ASSERT_TRUE(AdvanceUntil([&] { return Opened() == 1; }));
  // Keeping the id while changing the path queues a second job for the entry whose first worker
  // still stalls.
  TMediaItem edited = Stored(id);
  edited.path = Windows(VideoDir() / "other-6000.mp4");
  library_->UpdateItem(edited, kMediaUpdateEdit);
  ASSERT_TRUE(AdvanceUntil([&] { return Done(id); }));
  EXPECT_EQ(Stored(id).duration, 6000);
  // Long past the first worker's time-out, the newer result stands.
  ASSERT_TRUE(AdvanceUntil([&] { return log_.live == 0; }, 100ms, 5s));
  // The condition is never true, so the full 35 seconds pass, beyond the 30 at which a stalled job
  // stores the placeholder and length 0.
  AdvanceUntil([] { return false; }, 100ms, 35s);
  EXPECT_EQ(Stored(id).duration, 6000);
  EXPECT_NE(Stored(id).thumbnail, PlaceholderThumbnail());
}

TEST_F(WorkerTest, ARescanHoldsTheWorkersAndQueuesTheirEntriesAgain) {
  Touch(VideoDir() / "stall.mp4");
  library_->Rescan();
  library_->EndRescan();
  const CString id = Find("stall").id;
  ASSERT_TRUE(AdvanceUntil([&] { return Opened() == 1 && log_.live == 1; }));
  library_->Rescan();
  ASSERT_TRUE(AdvanceUntil([&] { return log_.live == 0; }));
  // A held worker must leave the flag set, since the entry still has no thumbnail and has to be
  // queued again.
  EXPECT_TRUE(Stored(id).tnpending);
  // Nothing starts while held; the queued entry runs after EndRescan.
  AdvanceUntil([] { return false; }, 100ms, 3s);
  EXPECT_EQ(Opened(), 1);
  library_->EndRescan();
  EXPECT_TRUE(AdvanceUntil([&] { return Opened() == 2; }));
}

TEST_F(WorkerTest, ElevenJobsRunTenAtATime) {
  const CString quick = Add("quick-2000.mp4");
  for (int i = 0; i < 10; ++i) Add("stall" + std::to_string(i) + ".mp4");
  // The ten stalled jobs keep their slots, so the eleventh player can open only after the quick
  // job has given its slot back.
  ASSERT_TRUE(AdvanceUntil([&] { return Opened() == 11; }));
  EXPECT_TRUE(Done(quick));
  EXPECT_EQ(log_.peak, 10);
  EXPECT_EQ(log_.live, 10);
}

TEST(FindFreeSlot, FindsTheHighestFreeSlotAndTellsWhetherAllAreIdle) {
  TThumbnailSlot slots[3];
  bool allIdle = false;
  EXPECT_EQ(FindFreeSlot(slots, 3, allIdle), 2);
  EXPECT_TRUE(allIdle);
  // The running worker runs until the test opens its gate.
  HANDLE gate = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  // The gate goes in as the thread's argument, so the thread stays alive exactly until SetEvent.
  HANDLE running = CreateThread(
      nullptr, 0, [](LPVOID gate) -> DWORD { return WaitForSingleObject(static_cast<HANDLE>(gate), INFINITE); }, gate,
      0, nullptr);
  HANDLE ended = CreateThread(nullptr, 0, [](LPVOID) -> DWORD { return 0; }, nullptr, 0, nullptr);
  WaitForSingleObject(ended, INFINITE);
  slots[2].thread = running;
  slots[1].thread = ended;
  // Slot 2 is busy and slot 1 has ended, so the search from the top gives 1 although slot 0 is
  // free too.
  EXPECT_EQ(FindFreeSlot(slots, 3, allIdle), 1);
  EXPECT_FALSE(allIdle);
  EXPECT_EQ(slots[1].thread, nullptr);  // the ended worker's handle is closed
  SetEvent(gate);
  WaitForSingleObject(running, INFINITE);
  // Only the gate is closed here: FindFreeSlot closes the handles of ended threads and empties
  // their slots.
  CloseHandle(gate);
  EXPECT_EQ(FindFreeSlot(slots, 3, allIdle), 2);
  EXPECT_EQ(slots[2].thread, nullptr);
}

}  // namespace
}  // namespace mediatest
