// The media library tests' fixture: a data root of its own with an empty
// video and meta folder, a catalogue whose workers play through fake
// players, and a clock the test steps.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "RenderEngine/MediaplayerRender.h"
#include "ScopedEnvironment.h"
#include "SteppedClock.h"
#include "TempDir.h"
#include "gdi/Gdi.h"
#include "gdi/WindowDc.h"
#include "media/CMediaLibrary.h"
#include "media/ThumbnailPlayer.h"
#include "mfc/CPoint.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace mediatest {

namespace fs = std::filesystem;

// What the fake players did, over all of them.
struct PlayerLog {
  std::mutex lock;
  std::vector<std::string> opened;  // paths, in order
  std::vector<float> seeks;
  std::atomic<int> live{0};  // players made and not yet released
  std::atomic<int> peak{0};
};

// A player whose media is described by its file name: "stall..." never
// yields a frame; any other plays 320 x 180 green frames, and its length in
// milliseconds is the number before ".mp4" after the last '-' (8000 when
// there is none).
class FakePlayer final : public qz::Thumbnail_player {
 public:
  explicit FakePlayer(PlayerLog& log) : log_(log) {
    const int now = ++log_.live;
    int peak = log_.peak;
    while (now > peak && !log_.peak.compare_exchange_weak(peak, now)) {}
  }
  ~FakePlayer() override { release(); }

  bool open(const std::u16string& path) override {
    const std::string name = win32::ToUtf8(path);
    {
      std::lock_guard<std::mutex> guard(log_.lock);
      log_.opened.push_back(name);
    }
    const std::string base = name.substr(name.find_last_of("\\/") + 1);
    stall_ = base.rfind("stall", 0) == 0;
    const size_t dash = base.find_last_of('-');
    length_ = dash == std::string::npos ? 8000 : std::atoll(base.c_str() + dash + 1);
    return true;
  }
  void set_video_callbacks(qz::Mediaplayer::Render* renderer) override { renderer_ = renderer; }
  void set_volume(float) override {}
  void play_list() override {
    playing_ = true;
    if (!decoder_.joinable() && !stall_) decoder_ = std::thread([this] { Decode(); });
  }
  void pause() override { playing_ = false; }
  void seek_ms(float ms) override {
    std::lock_guard<std::mutex> guard(log_.lock);
    log_.seeks.push_back(ms);
  }
  int64_t get_length_ms() const override { return length_; }
  void stop() override { playing_ = false; }
  void release() override {
    if (released_) return;
    released_ = true;
    ending_ = true;
    if (decoder_.joinable()) decoder_.join();
    if (renderer_) renderer_->cleanup();
    --log_.live;
  }

 private:
  // Like libvlc's video thread: one format, then frames while playing.
  void Decode() {
    char chroma[5] = "I420";
    unsigned width = 320, height = 180, pitch = 0, lines = 0;
    renderer_->setup_format(chroma, &width, &height, &pitch, &lines);
    while (!ending_) {
      if (playing_) {
        void* planes[1] = {};
        void* picture = renderer_->lock(planes);
        auto* pixels = static_cast<uint8_t*>(planes[0]);
        for (unsigned i = 0; i < width * height; ++i) {
          pixels[i * 4] = 20, pixels[i * 4 + 1] = 200, pixels[i * 4 + 2] = 30, pixels[i * 4 + 3] = 255;
        }
        renderer_->unlock(picture, planes);
        renderer_->display(picture);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  PlayerLog& log_;
  qz::Mediaplayer::Render* renderer_ = nullptr;
  bool stall_ = false;
  int64_t length_ = 0;
  std::atomic<bool> playing_{false};
  std::atomic<bool> ending_{false};
  bool released_ = false;
  std::thread decoder_;
};

class LibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    environment_.Set("AURELON_COMMON_APPDATA", temp_.path().string());
    fs::create_directories(MetaDir());
    library_ = CMediaLibrary::Create(Players());
  }
  // The fake players on a clock the test steps; a test of the real player
  // gives its own.
  virtual ThumbnailPlayerFactory Players() {
    clock_ = std::make_unique<testsupport::SteppedClock>();
    return [this] { return std::make_unique<FakePlayer>(log_); };
  }
  void TearDown() override {
    library_->Stop(10000);
    EXPECT_EQ(log_.live, 0) << "a worker outlived the catalogue's stop";
  }

  fs::path VideoDir() const { return temp_.path() / "Veltrane" / "Aurelon" / "Video"; }
  fs::path MetaDir() const { return VideoDir() / "meta"; }
  static CString Windows(const fs::path& path) { return CString(win32::WindowsPath(path.string())); }
  static void Touch(const fs::path& path) { std::ofstream(path) << "x"; }
  static std::string Narrow(const CString& text) { return win32::ToUtf8(text.GetString()); }

  // Writes a ".meta" file by hand, as an older program or a user might.
  fs::path WriteMeta(const std::string& id, const std::string& body) const {
    const fs::path file = MetaDir() / (id + ".meta");
    std::ofstream(file) << "[meta]\r\n" << body;
    return file;
  }

  // Steps the clock until done holds (checked between steps, which leave
  // the threads a real moment to run); false when it never does.
  bool AdvanceUntil(const std::function<bool()>& done, std::chrono::milliseconds step = std::chrono::milliseconds(10),
                    std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    for (auto passed = std::chrono::milliseconds(0); passed < limit; passed += step) {
      if (done()) return true;
      clock_->Advance(step);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return done();
  }

  TMediaItem Find(const std::string& name) const {
    for (const auto& [id, item] : library_->GetItems())
      if (Narrow(item.name) == name) return item;
    ADD_FAILURE() << "no entry " << name;
    return {};
  }

  TempDir temp_;
  ScopedEnvironment environment_;
  std::unique_ptr<testsupport::SteppedClock> clock_;
  PlayerLog log_;
  std::shared_ptr<CMediaLibrary> library_;
};

// The colour of a pixel of a window rendered alone.
class Rendered {
 public:
  explicit Rendered(HWND window) : bitmap_(RenderWindowToBitmap(window)), dc_(CreateCompatibleDC(nullptr)) {
    old_ = SelectObject(dc_, bitmap_);
  }
  ~Rendered() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  COLORREF At(CPoint point) const { return GetPixel(dc_, point.x, point.y); }

 private:
  HBITMAP bitmap_;
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace mediatest
