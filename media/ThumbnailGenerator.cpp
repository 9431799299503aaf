#include "ThumbnailGenerator.h"

#include <chrono>
#include <memory>

#include "CMediaLibrary.h"
#include "MediaPlaceholders.h"
#include "RenderEngine/CFreeImage.h"
#include "SimpleRender.h"
#include "ThumbnailPlayer.h"
#include "datafiles/Base64.h"
#include "win32/KernelObject.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/Utf.h"
#include "win32/Wait.h"

namespace {

using namespace std::chrono_literals;

// Media that yields no settled frame in this time gets the placeholder.
constexpr auto kFrameTimeout = 30s;
constexpr float kSeekMs = 5000.0f;

struct WorkerStart {
  std::shared_ptr<CMediaLibrary> library;
  TThumbnailSlot* slots;
  int index;
};

class Worker {
 public:
  explicit Worker(const WorkerStart& start) : library_(*start.library), slot_(start.slots[start.index]) {}

  void Run() {
    bool found = false;
    item_ = library_.GetItem(slot_.id, found);
    if (!found) return;
    player_ = library_.MakePlayer();
    // A catalogue without players (a tool's) makes no thumbnails.
    if (!player_) return;
    player_->open(item_.path.GetString());
    player_->set_video_callbacks(&renderer_);
    player_->set_volume(0);
    player_->play_list();
    Watch();
    player_->stop();
    player_->release();
  }

 private:
  bool Interrupted() const { return library_.IsHolding() || library_.IsStopping(); }

  // Waits for twelve frames; answers false when the worker must give up
  // (hold, stop or cancellation) or the time-out stored the placeholder.
  bool WaitForFrames() {
    const auto start = win32::CurrentClock().Steady();
    while (!Interrupted()) {
      library_.Nap(10ms);
      if (renderer_.is_ready()) return true;
      if (slot_.cancel) return false;
      if (win32::CurrentClock().Steady() - start > kFrameTimeout) {
        if (!Interrupted()) StorePlaceholder();
        return false;
      }
    }
    return false;
  }

  void Watch() {
    if (!WaitForFrames()) return;
    player_->pause();
    // Short media is taken from the frames that follow the first twelve.
    if (static_cast<float>(player_->get_length_ms()) > kSeekMs) player_->seek_ms(kSeekMs);
    player_->play_list();
    renderer_.reset();
    if (!WaitForFrames()) return;
    player_->pause();
    Store(MakeThumbnail(), static_cast<double>(player_->get_length_ms()));
  }

  CString MakeThumbnail() {
    Base64 serializer;
    CFreeImage picture;
    picture.SetSerializer(&serializer);
    renderer_.with_frame([&](const uint8_t* pixels, unsigned width, unsigned height) {
      picture.SetFromPixelsFitted(pixels, width, height, kThumbnailWidth, kThumbnailHeight);
    });
    const std::string text = picture.SaveToText("JPEG");
    // A frame that gives no picture (no pixels, or an encoder that fails)
    // gets the placeholder, as media without frames does: an empty text
    // would show a blank cell and be refused as a thumbnail when read back.
    return text.empty() ? PlaceholderThumbnail() : CString(text.c_str());
  }

  void Store(const CString& thumbnail, double duration) {
    if (slot_.cancel || Interrupted()) return;
    item_.thumbnail = thumbnail;
    item_.duration = duration;
    library_.UpdateItem(item_, kMediaUpdateThumbnail);
  }

  void StorePlaceholder() { Store(PlaceholderThumbnail(), 0); }

  CMediaLibrary& library_;
  TThumbnailSlot& slot_;
  TMediaItem item_;
  qz::SimpleRender renderer_;
  std::unique_ptr<qz::Thumbnail_player> player_;
};

DWORD ThumbnailWorker(LPVOID parameter) {
  const std::unique_ptr<WorkerStart> start(static_cast<WorkerStart*>(parameter));
  Worker(*start).Run();
  return 0;
}

// Gives the free slot the id and starts its worker; a worker that cannot be
// started leaves the slot free and the entry pending.
void StartWorker(const std::shared_ptr<CMediaLibrary>& library, TThumbnailSlot* slots, int index,
                 const CString& id) {
  for (int i = 0; i < kThumbnailSlots; ++i)
    if (slots[i].thread != nullptr && slots[i].id == id) slots[i].cancel = true;
  TThumbnailSlot& slot = slots[index];
  slot.id = id;
  slot.cancel = false;
  auto* start = new WorkerStart{library, slots, index};
  slot.thread = CreateThread(nullptr, 0, ThumbnailWorker, start, 0, nullptr);
  if (slot.thread == nullptr) delete start;
}

// Waits for every running worker; they all poll the stop flag.
void JoinWorkers(TThumbnailSlot* slots) {
  for (int i = 0; i < kThumbnailSlots; ++i) {
    if (slots[i].thread == nullptr) continue;
    WaitForSingleObject(slots[i].thread, INFINITE);
    CloseHandle(slots[i].thread);
    slots[i].thread = nullptr;
  }
}

}  // namespace

int FindFreeSlot(TThumbnailSlot* slots, int count, bool& allIdle) {
  int free = -1;
  allIdle = true;
  for (int i = 0; i < count; ++i) {
    if (slots[i].thread == nullptr) {
      free = i;
      continue;
    }
    allIdle = false;
    DWORD code = 0;
    if (GetExitCodeThread(slots[i].thread, &code) && code != STILL_ACTIVE) {
      CloseHandle(slots[i].thread);
      slots[i].thread = nullptr;
      free = i;
    }
  }
  return free;
}

DWORD ThumbnailDispatcher(LPVOID parameter) {
  const std::unique_ptr<std::shared_ptr<CMediaLibrary>> owner(static_cast<std::shared_ptr<CMediaLibrary>*>(parameter));
  const std::shared_ptr<CMediaLibrary>& library = *owner;
  TThumbnailSlot slots[kThumbnailSlots];
  while (!library->IsStopping()) {
    if (library->IsHolding()) {
      library->Nap(100ms);
      continue;
    }
    bool allIdle = false;
    const int free = FindFreeSlot(slots, kThumbnailSlots, allIdle);
    if (free < 0) {
      library->Nap(100ms);
      continue;
    }
    CString id;
    if (!library->TakeJob(id)) {
      library->Nap(1000ms);
      continue;
    }
    StartWorker(library, slots, free, id);
  }
  JoinWorkers(slots);
  return 0;
}
