/*
 * Shows a video either through a GL driver with layers or, where OpenGL is not available, through
 * a Media_player drawing by itself; direct_mode_ picks the path in nearly every method. Play
 * starts a preparation that state_ tracks: media events advance it and StartTick, on a 50 ms
 * timer, carries out the steps that follow. Pause and Resume act on the player once the state is
 * kReady; before that they record in auto_play_ how the preparation should end. A second timer
 * keeps the picture fitted to the window.
 */
#include "RenderEngine/RenderControl.h"

#include <algorithm>

#include "RenderEngine/CFreeImage.h"
#include "gdi/Gdi.h"
#include "win32/DisplayHooks.h"
#include "win32/Time.h"

namespace qz {

namespace {

constexpr UINT_PTR kStartTimer = 1;
constexpr UINT_PTR kFitTimer = 2;
constexpr UINT kTimerPeriod = 50;

// Play moves kIdle or kReady to kOpening, and a media event moves that to kFirstFrame. With a
// start time the layer path goes on through kSeeking and, at the next event, kFirstFrameAfterSeek.
// EndPreparation sets kReady.
enum State { kIdle = 0, kOpening = 1, kFirstFrame = 2, kSeeking = 3, kFirstFrameAfterSeek = 4, kReady = 5 };

// The display host's way to a native window at a child's place; null while
// no display host runs.
unsigned long (*NativeSlotHook())(HWND) {
  const win32::DisplayHooks* hooks = win32::InstalledDisplayHooks();
  return hooks != nullptr ? hooks->nativeSlotWindow : nullptr;
}

}  // namespace

BEGIN_MESSAGE_MAP(Render_window, CWnd)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(Render_control, Render_window)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_PAINT()
END_MESSAGE_MAP()

Render_control::~Render_control() { DestroyRenderer(); }

int Render_control::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  int major = 0;
  int minor = 0;
  bool vsync = false;
  // Decided when the window is created, before CreateRenderer, which makes no driver in direct
  // mode.
  direct_mode_ = !ProbeOpenGL(major, minor, vsync, m_hWnd);
  return 0;
}

void Render_control::OnDestroy() {
  DestroyRenderer();
  CWnd::OnDestroy();
}

void Render_control::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Refit();
}

void Render_control::OnTimer(UINT_PTR id) {
  if (id == kStartTimer) StartTick();
  if (id == kFitTimer) FitTick();
}

// Headless, the window shows the driver's latest frame in its own surface,
// so a dialog holding the control renders with its picture.
void Render_control::OnPaint() {
  CPaintDC dc(this);
  ShowOnScreen();
  if (driver_ == nullptr) return;
  CRect client;
  GetClientRect(&client);
  CFreeImage frame;
  if (!driver_->capture_frame(&frame, 0, 0)) return;
  const HBITMAP bitmap = frame.CreateBitmapHandle();
  if (bitmap == nullptr) return;
  const HDC memory = CreateCompatibleDC(dc.GetSafeHdc());
  const HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(dc.GetSafeHdc(), 0, 0, client.Width(), client.Height(), memory, 0, 0, SRCCOPY);
  // The bitmap must leave the memory context before it can be deleted.
  SelectObject(memory, old);
  DeleteDC(memory);
  DeleteObject(bitmap);
}

// On the display, the picture goes into a native window at the control's
// place: the driver's frames, or libvlc's own in direct mode. A window not
// on the screen yet gets its slot when it first paints there.
void Render_control::ShowOnScreen() {
  // A picture is given its window once; DestroyRenderer, and Open with a fresh direct player,
  // clear the flag so that the next one is attached too.
  if (on_screen_ || NativeSlotHook() == nullptr) return;
  if (direct_mode_ ? direct_ == nullptr : driver_ == nullptr) return;
  const unsigned long slot = NativeSlotHook()(m_hWnd);
  // No slot yet: the flag stays false and the next paint tries again.
  if (slot == 0) return;
  on_screen_ = true;
  if (direct_mode_)
    direct_->show_in_window(slot);
  else
    driver_->show_in_window(slot);
}

void Render_control::CreateRenderer() {
  if (direct_mode_ || driver_ != nullptr) return;
  driver_ = std::make_unique<Driver>(m_hWnd, OnDisplay() ? make_display_surface() : make_headless_surface());
  // The driver gets plain pointers to the layers while this control owns them, so they must stay
  // alive until the driver has stopped.
  background_ = std::make_unique<Layer_rectangle>();
  background_->set_size({1, 1});
  driver_->add_layer(background_.get());
  main_layer_ = std::make_unique<Layer_media>();
  driver_->add_layer(main_layer_.get());
  picture_layer_ = std::make_unique<Layer_media>();
  picture_layer_->set_size({1, 1});
  driver_->add_layer(picture_layer_.get());
  ShowOnScreen();
}

void Render_control::DestroyRenderer() {
  Stop();
  // A waiting step belongs to the preparation being dropped; left in place, it could change the
  // state of a later one.
  deferred_.reset();
  direct_.reset();
  // Stopped before the layers go, because it still holds pointers to them.
  if (driver_ != nullptr) driver_->stop();
  main_layer_.reset();
  picture_layer_.reset();
  background_.reset();
  driver_.reset();
  on_screen_ = false;
  // Idle in direct mode too: without its player the control has nothing
  // ready, and a window made again prepares its video afresh.
  state_ = kIdle;
}

void Render_control::FallBackToDirectMode() {
  if (driver_ == nullptr || !driver_->context_failed()) return;
  // Torn down before the mode changes: Stop() inside looks at direct_mode_ and would otherwise
  // pass over the layer's source.
  DestroyRenderer();
  direct_mode_ = true;
}

void Render_control::SetBackgroundColour(COLORREF colour) {
  if (main_layer_ == nullptr) return;
  background_->filled = true;
  // A COLORREF keeps red in its lowest byte: 0x00FF8000 gives red 0, green 128/255, about 0.5, and
  // blue 1.
  background_->color[0] = static_cast<float>(colour & 0xFF) / 255.0f;
  background_->color[1] = static_cast<float>((colour >> 8) & 0xFF) / 255.0f;
  background_->color[2] = static_cast<float>((colour >> 16) & 0xFF) / 255.0f;
}

void Render_control::Stop() {
  // Stopped during preparation, the video must not start playing when the preparation ends.
  if (state_ != kReady) auto_play_ = false;
  if (direct_mode_) {
    if (direct_ != nullptr) direct_->stop();
  } else if (main_layer_ != nullptr) {
    main_layer_->source.stop();
  }
}

void Render_control::Close() {
  if (direct_mode_) {
    if (direct_ != nullptr) direct_->release();
    return;
  }
  state_ = kIdle;
  if (main_layer_ != nullptr) main_layer_->source.close();
}

void Render_control::Open(const std::u16string& path) {
  if (!direct_mode_) {
    if (main_layer_ == nullptr) return;
    main_layer_->source.open(path);
    SetVolume(1.0f);
    return;
  }
  if (path.size() < 3) return;
  if (direct_ == nullptr) direct_ = std::make_unique<Media_player>();
  // Read before open(), which may make the player active. The event consumer, the volume and the
  // window are set up for a player's first item and kept for later ones.
  const bool first = !direct_->is_active();
  if (direct_->open(path) && first) {
    direct_->set_event_consumer(this);
    SetVolume(1.0f);
    on_screen_ = false;
    ShowOnScreen();
  }
}

void Render_control::Play(int index, float start) {
  // A call during a running preparation is ignored, so its steps are not mixed with those of
  // another item.
  if (state_ != kIdle && state_ != kReady) return;
  if (direct_mode_) {
    state_ = kOpening;
    auto_play_ = false;
    if (direct_ != nullptr) direct_->play_item(index);
  } else {
    if (main_layer_ == nullptr) return;
    // Set before the item starts: on_media_event moves on from kOpening only, and an event that
    // came earlier would be lost.
    state_ = kOpening;
    auto_play_ = false;
    main_layer_->source.play_item(index);
    main_layer_->play(this);
  }
  deferred_.reset();
  // Setting a timer id that is already running replaces that timer, so repeated calls do not add
  // ticks.
  SetTimer(kStartTimer, kTimerPeriod);
  SetTimer(kFitTimer, kTimerPeriod);
  start_seconds_ = start;
}

void Render_control::PlayerPause() {
  if (direct_mode_) {
    if (direct_ != nullptr) direct_->pause();
  } else if (main_layer_ != nullptr) {
    main_layer_->source.pause();
  }
}

void Render_control::PlayerResume() {
  if (direct_mode_) {
    if (direct_ != nullptr) direct_->resume();
  } else if (main_layer_ != nullptr) {
    main_layer_->source.resume();
  }
}

void Render_control::Pause() {
  if (state_ != kReady) {
    // Nothing is paused yet; the preparation reads this wish when it ends.
    auto_play_ = false;
    return;
  }
  PlayerPause();
}

void Render_control::Resume() {
  if (state_ == kIdle) {
    // Play clears the wish to play on; asked for by this Resume, it is set
    // again, or a video (or camera) started by Resume would end its
    // preparation paused on its first frame.
    Play(0, 0);
    auto_play_ = true;
    return;
  }
  if (state_ != kReady) {
    auto_play_ = true;
    return;
  }
  PlayerResume();
}

void Render_control::ShowVideo() {
  if (!direct_mode_ && main_layer_ == nullptr) return;
  Resume();
}

void Render_control::on_media_event(const std::string&) {
  // The exchange succeeds only from the expected state, so events that arrive while idle or ready
  // change nothing.
  int expected = kOpening;
  if (state_.compare_exchange_strong(expected, kFirstFrame)) return;
  // The failed exchange has overwritten expected with the current state, so it must be set anew.
  expected = kSeeking;
  state_.compare_exchange_strong(expected, kFirstFrameAfterSeek);
}

void Render_control::Later(unsigned milliseconds, std::function<void()> step) {
  // There is room for one step: a new one replaces any that is still waiting.
  deferred_ = Deferred_step{GetTickCount() + milliseconds, std::move(step)};
}

void Render_control::EndPreparation(bool playOn) {
  if (playOn) PlayerResume();
  state_ = kReady;
  // The fit timer runs on, as the video's size can still change.
  KillTimer(kStartTimer);
}

// The preparation's steps; where they once slept, the rest of the step
// waits for a later tick.
void Render_control::StartTick() {
  FallBackToDirectMode();
  // While a step waits, state_ may still be kFirstFrame. Going on from here would pause and
  // schedule the same step again on every tick.
  if (deferred_.has_value()) {
    // The signed difference stays right when the tick count wraps. A step set at 0xFFFFFFF0 for
    // 100 ms later is due at 0x54; at 0xFFFFFFF8 the difference is -92, so it still waits.
    if (static_cast<int32_t>(GetTickCount() - deferred_->due) < 0) return;
    const std::function<void()> step = std::move(deferred_->step);
    // Emptied before the step runs, because the step may call Later itself and clearing afterwards
    // would wipe out what it scheduled.
    deferred_.reset();
    step();
    return;
  }
  if (state_ == kFirstFrame) {
    if (start_seconds_ > 0) {
      PlayerPause();
      if (direct_mode_) {
        // Direct mode waits by time instead of by event. For a start at 12.5 s it pauses, seeks to
        // 12500 ms after 100 ms, and ends the preparation 1000 ms after that.
        Later(100, [this] {
          if (direct_ != nullptr && direct_->vlc_player() != nullptr) direct_->seek_ms(start_seconds_ * 1000);
          // auto_play_ is read when this step runs, so a Pause or Resume during the wait still
          // counts.
          Later(1000, [this] { EndPreparation(auto_play_); });
        });
      } else {
        Later(100, [this] {
          // Set before the seek, so that an event it raises at once already finds kSeeking and
          // moves the state on.
          state_ = kSeeking;
          if (main_layer_ != nullptr) main_layer_->source.seek(start_seconds_);
        });
      }
      return;
    }
    if (auto_play_) {
      EndPreparation(true);
    } else if (direct_mode_) {
      // The state stays kFirstFrame for this half second, and the video runs on until the step
      // pauses it.
      Later(500, [this] {
        PlayerPause();
        EndPreparation(false);
      });
    } else {
      PlayerPause();
      EndPreparation(false);
    }
    return;
  }
  if (state_ == kFirstFrameAfterSeek) EndPreparation(auto_play_);
}

void Render_control::FitTick() {
  if (direct_mode_) {
    DirectFit();
    return;
  }
  if (main_layer_ == nullptr) return;
  const Vec2 size = main_layer_->get_source_size();
  // The size is 0 until the source knows it. After that a refit is needed only when it differs
  // from the size last fitted, as when another item has a different format.
  if (size.x != 0 && size.y != 0 && (size.x != video_size_.x || size.y != video_size_.y)) Refit();
}

// In direct mode the next fit tick puts the scale right for the new size.
void Render_control::Refit() {
  if (direct_mode_) {
    if (direct_ != nullptr) direct_->set_video_scale(zoom_);
    return;
  }
  if (main_layer_ == nullptr) return;
  Fit(*main_layer_);
  // Remembered so that FitTick sees no change until the source's size changes again.
  video_size_ = main_layer_->get_source_size();
}

void Render_control::DirectFit() {
  if (direct_ == nullptr || direct_->vlc_player() == nullptr) return;
  unsigned width = 0;
  unsigned height = 0;
  CRect client;
  GetClientRect(&client);
  float scale = 0;  // fits the video to the window while its size is not known
  // The smaller ratio keeps the whole video visible: 1600 by 900 in a window of 800 by 600 gives
  // 0.5 and 0.667, so 0.5, times the zoom.
  if (direct_->video_size(width, height))
    scale = std::min(static_cast<float>(client.Width()) / static_cast<float>(width),
                     static_cast<float>(client.Height()) / static_cast<float>(height)) *
            zoom_;
  direct_->set_video_scale(scale);
}

void Render_control::Fit(Layer_media& layer) {
  const Vec2 source = layer.get_source_size();
  CRect client;
  GetClientRect(&client);
  const float W = static_cast<float>(client.Width());
  const float H = static_cast<float>(client.Height());
  // A zero size would be divided by below; the layer keeps its last placement instead.
  if (source.x <= 0 || source.y <= 0 || W <= 0 || H <= 0) return;
  // Sizes and positions are fractions of the window. For 1600 by 900 in 800 by 600, s is 0.5 and
  // the picture covers 800 by 450 pixels: size 1 by 0.75, margins 0 and 0.125. margin_ keeps the
  // values of the layer fitted last, and SetZoom uses them again.
  const float s = std::min(W / source.x, H / source.y);
  margin_ = {(W - source.x * s) / 2 / W, (H - source.y * s) / 2 / H};
  layer.set_size({source.x * s / W, source.y * s / H});
  layer.set_position({margin_.x + (1 - zoom_) * (0.5f - margin_.x), margin_.y + (1 - zoom_) * 0.5f});
  layer.set_scale({zoom_, zoom_});
}

void Render_control::ForEachMediaLayer(const std::function<void(Layer_media&)>& change) {
  // Without a renderer, as in direct mode, both layers are null and the effect setters do nothing.
  if (main_layer_ != nullptr) change(*main_layer_);
  if (picture_layer_ != nullptr) change(*picture_layer_);
}

void Render_control::SetPixelation(float x) {
  // 0 gives 1, 0.5 gives 21 and 1 gives 41; the result is held between just above 0 and 150.
  float p = 40 * x + 1;
  if (p <= 0) p = 1;
  if (p > 150) p = 150;
  ForEachMediaLayer([p](Layer_media& layer) { layer.pixelation = p; });
}

void Render_control::SetTunnel(float x) {
  // Runs the other way from the argument: 0 gives 1, 0.25 gives 0.75, and 1 or more gives 0.
  const float t = std::clamp(1 - x, 0.0f, 50.0f);
  ForEachMediaLayer([t](Layer_media& layer) { layer.tunnel = t; });
}

void Render_control::SetBlur(float x) {
  // 0 gives 1, 0.5 gives 16 and 1 gives 31, capped at 150.
  float b = 30 * x + 1;
  if (b <= 0) b = 1;
  if (b > 150) b = 150;
  ForEachMediaLayer([b](Layer_media& layer) { layer.blur = b; });
}

void Render_control::SetSaturation(float x) {
  if (main_layer_ == nullptr) return;
  // Exactly 1 would give 0, which the range check below turns into 1, the opposite end. Nudged to
  // 0.9999 it gives about 0.0001 instead. For comparison, 0.25 gives 0.75, and arguments below 0
  // or above 1 give 1.
  if (x == 1) x = 0.9999f;
  float s = 1 - x;
  if (s <= 0 || s > 1) s = 1;
  ForEachMediaLayer([s](Layer_media& layer) { layer.saturation = s; });
}

void Render_control::SetZoom(float z) {
  // Kept even without layers: DirectFit multiplies it into the scale on its next tick, and Fit
  // uses it for the layers.
  zoom_ = z;
  if (main_layer_ == nullptr) return;
  // The same formula as in Fit; the two must agree, or the picture would jump at the next resize.
  const Vec2 position{margin_.x + (1 - z) * (0.5f - margin_.x), margin_.y + (1 - z) * 0.5f};
  ForEachMediaLayer([z, position](Layer_media& layer) {
    layer.set_scale({z, z});
    layer.set_position(position);
  });
}

void Render_control::SetVolume(float x) {
  if (direct_mode_) {
    if (direct_ != nullptr) direct_->set_volume(x);
  } else if (main_layer_ != nullptr) {
    main_layer_->source.player.set_volume(x);
  }
}

float Render_control::GetPosition() {
  if (direct_mode_) return direct_ != nullptr ? static_cast<float>(direct_->get_time_ms()) / 1000.0f : 0;
  return main_layer_ != nullptr ? main_layer_->source.get_position() : 0;
}

float Render_control::GetLength() {
  if (direct_mode_) return direct_ != nullptr ? static_cast<float>(direct_->get_length_ms()) / 1000.0f : 0;
  return main_layer_ != nullptr ? main_layer_->source.get_length() : 0;
}

int Render_control::GetState() {
  // Without an active player both modes report 7, which the player bar takes as neither playing
  // nor paused, so its button starts the video.
  if (direct_mode_) return direct_ != nullptr ? direct_->get_state() : 7;
  if (main_layer_ == nullptr || !main_layer_->source.player.is_active()) return 7;
  return main_layer_->source.player.get_state();
}

bool Render_control::IsPlaying() {
  const int state = GetState();
  return state == 3 || state == 1;
}

int Render_control::GetCurrentIndex() {
  if (direct_mode_) return direct_ != nullptr ? direct_->current_index() : -1;
  return main_layer_ != nullptr ? main_layer_->source.get_current_index() : -1;
}

void Render_control::Seek(float seconds) {
  // Dropped during preparation, which makes its own seek to the start time and waits for the event
  // that follows.
  if (state_ != kReady) return;
  if (direct_mode_) {
    // Cut to whole milliseconds: 1.2345 s seeks to 1234.
    if (direct_ != nullptr) direct_->seek_ms(static_cast<float>(static_cast<int64_t>(seconds * 1000)));
  } else if (main_layer_ != nullptr) {
    main_layer_->source.seek(seconds);
  }
}

void Render_control::SetRate(float rate) {
  if (direct_mode_) {
    if (direct_ != nullptr) direct_->set_rate(rate);
  } else if (main_layer_ != nullptr) {
    main_layer_->source.player.set_rate(rate);
  }
}

bool Render_control::AddMediaOption(const std::string& option) {
  if (direct_mode_) return direct_ != nullptr && direct_->add_option(option);
  return main_layer_ != nullptr && main_layer_->source.player.add_option(option);
}

bool Render_control::AddSoundFile(const std::u16string& path) {
  if (direct_mode_) return direct_ != nullptr && direct_->add_sound_file(path);
  return main_layer_ != nullptr && main_layer_->source.player.add_sound_file(path);
}

void Render_control::SetBrightness(float x) {
  const float b = std::clamp(x, -1.0f, 1.0f);
  ForEachMediaLayer([b](Layer_media& layer) { layer.brightness = b; });
}

void Render_control::ShowVideoPicture(bool show) {
  if (main_layer_ != nullptr) main_layer_->visible = show;
}

bool Render_control::PlayItem(int index) {
  if (direct_mode_) return direct_ != nullptr && direct_->play_item(index);
  return main_layer_ != nullptr && main_layer_->source.play_item(index);
}

void Render_control::ShowPicture(const CFreeImage& image) {
  if (picture_layer_ == nullptr) return;
  picture_layer_->source.load_picture(image);
  // Given from the image itself, so that Fit below has a size to work with at once.
  picture_layer_->set_source_size({static_cast<float>(image.GetWidth()), static_cast<float>(image.GetHeight())});
  // Pauses the source directly, not through Pause(), so state_ and auto_play_ stay as they are.
  if (main_layer_ != nullptr) main_layer_->source.pause();
  // Fitted here because FitTick and Refit look after the main layer only.
  Fit(*picture_layer_);
}

bool Render_control::CaptureFrame(const Capture_request& request) {
  // Needs the driver, so in direct mode the answer is false.
  return driver_ != nullptr && driver_->capture_frame(request.picture, request.width, request.height);
}

}  // namespace qz
