// The video animation control's movie device against a bare FFmpeg decode
// of the same frames, on a 640 x 480 MPEG-4 movie of 300 frames at 25 a
// second with a key frame every 12, and a 1920 x 1080 one of 750 frames
// with a key frame every 250 (both made at bench time by the test
// support's movie maker):
// - a frame shown by seek: the device's reader (seek to the key frame
//   before, decode on, the frames its cache keeps held, the one shown
//   converted) against a bare seek, decode and conversion of the one frame;
//   median and worst of each;
// - a second of backward play at speed 1000 and 4000 on the device's own
//   thread, its CPU against a bare forward decode and conversion of the
//   frames that second covers (the device shows at most 60 a second);
// - the large movie played backward at speed 4000 until the device reaches
//   the frame a second of that play covers, its CPU against the bare
//   forward decode of the same frames from the key frame before them, each
//   covered one converted;
// - the peak memory of the process and the bytes the device keeps.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include <sys/resource.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "NumberedMovie.h"
#include "SideBySide.h"
#include "controls/Mcimotion/movie/MovieDecoder.h"
#include "controls/Mcimotion/movie/MovieDevice.h"
#include "win32/User.h"
#include "win32/Utf.h"
#include "win32/PlainWindowClass.h"

namespace {

constexpr int kFrames = 300;
constexpr int kRate = 25;

const std::string& MoviePath() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "aurelon-bench-movie-640x480.avi";
    testmovie::WriteMovie(file.string(), {640, 480, kFrames, kRate, testmovie::Codec::kMpeg4, 12});
    return file.string();
  }();
  return path;
}

// A 1920 x 1080 movie of 750 frames with a key frame every 250: the
// device's cache holds about 8 of its pictures.
constexpr int kLargeFrames = 750;
constexpr int kLargeKeyInterval = 250;

const std::string& LargeMoviePath() {
  static const std::string path = [] {
    const auto file = std::filesystem::temp_directory_path() / "aurelon-bench-movie-1920x1080.avi";
    testmovie::WriteMovie(file.string(), {1920, 1080, kLargeFrames, kRate, testmovie::Codec::kMpeg4, kLargeKeyInterval});
    return file.string();
  }();
  return path;
}

// The bare side: one format, decoder and converter, frames by number.
class BareDecoder {
 public:
  explicit BareDecoder(const std::string& path = MoviePath()) {
    avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    avformat_find_stream_info(format_, nullptr);
    const AVCodec* codec = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    codec_ = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(codec_, format_->streams[stream_]->codecpar);
    codec_->thread_count = 1;
    avcodec_open2(codec_, codec, nullptr);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    pixels_.resize(static_cast<size_t>(codec_->width) * codec_->height);
  }
  ~BareDecoder() {
    sws_freeContext(scaler_);
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
  }
  int64_t Stamp(long frame) const {
    const AVRational base = format_->streams[stream_]->time_base;
    return av_rescale(frame, base.den, int64_t{base.num} * kRate);
  }
  void Seek(long frame) {
    av_seek_frame(format_, stream_, Stamp(frame), AVSEEK_FLAG_BACKWARD);
    avcodec_flush_buffers(codec_);
  }
  // Decodes on up to `frame`; converts those from `convertFrom` on.
  void DecodeTo(long frame, long convertFrom) {
    for (;;) {
      while (avcodec_receive_frame(codec_, frame_) == 0) {
        const long number = static_cast<long>(av_rescale(frame_->best_effort_timestamp, int64_t{kRate} *
                                                              format_->streams[stream_]->time_base.num,
                                                          format_->streams[stream_]->time_base.den));
        if (number >= convertFrom) Convert();
        if (number >= frame) return;
      }
      if (av_read_frame(format_, packet_) < 0) return;
      if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
      av_packet_unref(packet_);
    }
  }

 private:
  void Convert() {
    scaler_ = sws_getCachedContext(scaler_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                                   frame_->width, frame_->height, AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(pixels_.data()), nullptr, nullptr, nullptr};
    int strides[4] = {frame_->width * 4, 0, 0, 0};
    sws_scale(scaler_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
  }

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  std::vector<uint32_t> pixels_;
};

double PeakMemoryMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

// Jumps of 97 frames land each seek outside what the last one kept.
void SeekShowsAFrame(benchmark::State& state) {
  MovieDecoder decoder;
  if (!decoder.Open(MoviePath())) {
    state.SkipWithError("the movie does not open");
    return;
  }
  BareDecoder bare;
  long frame = 0;
  std::vector<double> layerMs, bareMs;
  side_by_side::Compare(
      state, [&] {},
      [&] {
        frame = (frame + 97) % kFrames;
        const auto t = side_by_side::Measure([&] { benchmark::DoNotOptimize(decoder.Frame(frame)); });
        layerMs.push_back(t.wall);
      },
      [&] {
        const auto t = side_by_side::Measure([&] {
          bare.Seek(frame);
          bare.DecodeTo(frame, frame);
        });
        bareMs.push_back(t.wall);
      });
  state.counters["layer_worst_ms"] = *std::max_element(layerMs.begin(), layerMs.end());
  state.counters["bare_worst_ms"] = *std::max_element(bareMs.begin(), bareMs.end());
  state.counters["cached_mib"] = decoder.CachedBytes() / 1048576.0;
}
BENCHMARK(SeekShowsAFrame)->Iterations(60)->Unit(benchmark::kMillisecond);

// The window a device posts its frames to, for one benchmark.
class DeviceWindow {
 public:
  DeviceWindow() {
    win32::RegisterPlainWindowClass(u"MovieBench", DefWindowProc);
    hwnd_ = CreateWindowEx(0, u"MovieBench", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  }
  ~DeviceWindow() { DestroyWindow(hwnd_); }
  DeviceWindow(const DeviceWindow&) = delete;
  DeviceWindow& operator=(const DeviceWindow&) = delete;
  HWND Handle() const { return hwnd_; }

 private:
  HWND hwnd_ = nullptr;
};

// One second of play backwards, against the bare forward decode of the
// frames that second passes (from the key frame before them).
void BackwardPlay(benchmark::State& state) {
  const LONG speed = static_cast<LONG>(state.range(0));
  DeviceWindow window;
  BareDecoder bare;
  const long covered = kRate * speed / 1000;
  // Passes start by turns from frames 299, 199 and 99, so that each meets
  // a cache as full as a long play keeps it, holding none of its frames.
  MovieDevice device(window.Handle());
  if (!device.Open(win32::FromUtf8(MoviePath()), false)) {
    state.SkipWithError("the movie does not open");
    return;
  }
  long from = 99;
  std::vector<double> reached;
  side_by_side::Compare(
      state,
      [&] {},
      [&] {
        from = from == 99 ? 299 : from - 100;
        device.PlayFrom(from, -speed);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        device.Halt();
        reached.push_back(static_cast<double>(from - device.Position()));
      },
      [&] {
        bare.Seek(from - covered);
        bare.DecodeTo(from, from - covered);
      });
  state.counters["frames_reached"] = side_by_side::Median(reached);
  state.counters["frames_asked"] = static_cast<double>(covered);
  state.counters["peak_memory_mib"] = PeakMemoryMiB();
  state.counters["cached_mib"] = device.CachedBytes() / 1048576.0;
}
BENCHMARK(BackwardPlay)->Arg(1000)->Arg(4000)->Iterations(5)->Unit(benchmark::kMillisecond);

// The large movie played backward at four times its speed until the device
// reaches the frame one second of that play covers (100 frames back), its
// CPU against the bare forward decode of the same frames from the key
// frame before them, each of the covered ones converted. Passes start by
// turns from frames 749, 449 and 149, inside one group of pictures each,
// so that each meets a full cache holding none of its frames.
void LargeMovieBackward(benchmark::State& state) {
  constexpr LONG kSpeed = 4000;
  constexpr long kCovered = kRate * kSpeed / 1000;
  DeviceWindow window;
  BareDecoder bare(LargeMoviePath());
  MovieDevice device(window.Handle());
  if (!device.Open(win32::FromUtf8(LargeMoviePath()), false)) {
    state.SkipWithError("the movie does not open");
    return;
  }
  long from = 149;
  std::vector<double> wallSeconds;
  side_by_side::Compare(
      state, [&] {},
      [&] {
        from = from == 149 ? 749 : from - 300;
        const auto start = std::chrono::steady_clock::now();
        const LONG before = device.Position();
        device.PlayFrom(from, -kSpeed);
        // The play has shown its first frame once the position moved.
        for (LONG at = before; (at == before || at > from - kCovered) && device.Playing(); at = device.Position())
          std::this_thread::sleep_for(std::chrono::milliseconds(2));
        device.Halt();
        wallSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      },
      [&] {
        bare.Seek(from - kCovered);
        bare.DecodeTo(from, from - kCovered);
      });
  state.counters["seconds_to_reach"] = side_by_side::Median(wallSeconds);
  state.counters["frames_asked"] = static_cast<double>(kCovered);
  state.counters["cached_mib"] = device.CachedBytes() / 1048576.0;
  state.counters["peak_memory_mib"] = PeakMemoryMiB();
}
BENCHMARK(LargeMovieBackward)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
