#include "controls/Mcimotion/movie/MovieDevice.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "gdi/Gdi.h"
#include "sound/SdlForeignThread.h"
#include "win32/Path.h"
#include "win32/Time.h"
#include "win32/User.h"
#include "win32/Utf.h"

namespace {

using std::chrono::nanoseconds;

// A play that fell this far behind its frames' times (the machine was
// busy) paces on from now instead of rushing to catch up.
constexpr nanoseconds kLateness = std::chrono::seconds(1);
// The longest wait at rest before the thread looks again.
constexpr nanoseconds kRest = std::chrono::hours(1);

}  // namespace

MovieDevice::MovieDevice(HWND window) : window_(window) {}

MovieDevice::~MovieDevice() {
  {
    std::lock_guard lock(lock_);
    quit_ = true;
    ++play_;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool MovieDevice::Fail() {
  error_ = win32::FromUtf8(decoder_.Error());
  return false;
}

bool MovieDevice::Open(const std::u16string& path, bool sound) {
  soundOn_ = sound;
  decoder_.SetAudioSink([this](const AVStream& stream, const AVPacket& packet) { sound_.Take(stream, packet); });
  decoder_.SetSeekListener([this] { sound_.Drop(); });
  if (!decoder_.Open(win32::NativePath(path))) return Fail();
  worker_ = std::thread(&MovieDevice::Run, this);
  return Show(0);
}

SIZE MovieDevice::Source() const { return {decoder_.Width(), decoder_.Height()}; }

LONG MovieDevice::FrameRate() const {
  return static_cast<LONG>(std::llround(1000.0 * decoder_.RateNumerator() / decoder_.RateDenominator()));
}

LONG MovieDevice::Length() const { return static_cast<LONG>(decoder_.Length()); }

size_t MovieDevice::CachedBytes() {
  std::lock_guard lock(decoding_);
  return decoder_.CachedBytes();
}

// The decoder gives the frame asked for, limited to the movie.
bool MovieDevice::Show(LONG frame) {
  std::shared_ptr<const MoviePicture> picture;
  {
    std::lock_guard lock(decoding_);
    frame = std::clamp<LONG>(frame, 0, std::max<LONG>(Length() - 1, 0));
    picture = decoder_.Frame(frame);
    if (!picture) return Fail();
  }
  {
    std::lock_guard lock(frameLock_);
    front_ = std::move(picture);
  }
  shown_ = frame;
  if (!framePosted_.exchange(true)) PostMessage(window_, kFrameMessage, 0, 0);
  return true;
}

bool MovieDevice::ShowFrame(LONG frame) {
  StopPlay();
  return Show(frame);
}

bool MovieDevice::PlayFrom(LONG frame, LONG speed) {
  if (speed == 0) return false;
  StopPlay();
  speed_ = speed;
  playing_ = true;
  {
    std::lock_guard lock(lock_);
    job_ = Job{++play_, frame, win32::CurrentClock().Steady()};
    pending_ = true;
  }
  wake_.notify_all();
  return true;
}

void MovieDevice::Halt() { StopPlay(); }

void MovieDevice::StopPlay() {
  std::unique_lock lock(lock_);
  ++play_;
  pending_ = false;
  wake_.notify_all();
  idle_.wait(lock, [this] { return !busy_; });
  playing_ = false;
}

void MovieDevice::SetSpeed(LONG speed) {
  if (speed == 0) return;
  speed_ = speed;
  UpdateSound();
}

void MovieDevice::SetSound(bool on) {
  soundOn_ = on;
  UpdateSound();
}

// Heard only while playing forward at the movie's own speed.
void MovieDevice::UpdateSound() {
  std::lock_guard lock(decoding_);
  sound_.SetAudible(soundOn_ && playing_ && speed_ == 1000);
}

bool MovieDevice::Ended(WPARAM play) {
  if (!playing_ || play != play_.load()) return false;
  StopPlay();
  return true;
}

void MovieDevice::Run() {
  // The movie's sound calls SDL on this thread.
  const sound::SdlForeignThread sdl;
  std::unique_lock lock(lock_);
  for (;;) {
    // At rest the thread waits on the platform's clock too, as all its
    // waits do, so that a clock a test steps knows it is at rest.
    const auto woken = [this] { return quit_ || pending_; };
    while (!win32::CurrentClock().WaitFor(lock, wake_, kRest, woken)) {}
    if (quit_) return;
    const Job job = job_;
    pending_ = false;
    busy_ = true;
    lock.unlock();
    Play(job);
    {
      std::lock_guard guard(decoding_);
      sound_.SetAudible(false);
    }
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

bool MovieDevice::WaitUntil(nanoseconds due, unsigned play) {
  std::unique_lock lock(lock_);
  const win32::Clock& clock = win32::CurrentClock();
  const nanoseconds now = clock.Steady();
  if (due > now) clock.WaitFor(lock, wake_, due - now, [&] { return quit_ || play_ != play; });
  return !quit_ && play_ == play;
}

// Shows the starting frame, then each next one at its time: one frame a
// period, or, when periods are shorter than a display's, the frame the
// movie has reached at each display period. At the end (or on a failure)
// the window is told and the thread waits for the next play.
void MovieDevice::Play(const Job& job) {
  const int direction = speed_ < 0 ? -1 : 1;
  LONG frame = job.from;
  UpdateSound();
  bool failed = !Show(frame);
  frame = shown_;
  double position = frame;
  const win32::Clock& clock = win32::CurrentClock();
  nanoseconds due = job.start;
  const double displayPeriod = 1e9 / kDisplayRate;
  while (!failed) {
    const double perSecond =
        decoder_.RateNumerator() / static_cast<double>(decoder_.RateDenominator()) * std::abs(speed_.load()) / 1000.0;
    const double period = 1e9 / perSecond;
    const double step = std::max(period, displayPeriod);
    due += nanoseconds(std::llround(step));
    if (!WaitUntil(due, job.play)) return;
    position += direction * step / period;
    LONG next = static_cast<LONG>(direction > 0 ? std::floor(position + 1e-9) : std::ceil(position - 1e-9));
    const LONG edge = direction > 0 ? std::max<LONG>(Length() - 1, 0) : 0;
    if (direction * (next - edge) > 0) {
      if (frame == edge) break;
      next = edge;
      position = edge;
    }
    if (next == frame) continue;
    failed = !Show(next);
    frame = next;
    const nanoseconds now = clock.Steady();
    if (now - due > kLateness) due = now;
  }
  if (play_ == job.play) PostMessage(window_, kEndMessage, job.play, failed ? 1 : 0);
}

void MovieDevice::Draw(HDC hdc, int x, int y, int width, int height) {
  std::shared_ptr<const MoviePicture> picture;
  {
    std::lock_guard lock(frameLock_);
    picture = front_;
  }
  if (!picture) return;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), picture->width, -picture->height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  SetStretchBltMode(hdc, COLORONCOLOR);
  StretchDIBits(hdc, x, y, width, height, 0, 0, picture->width, picture->height, picture->pixels.data(), &info,
                DIB_RGB_COLORS, SRCCOPY);
}
