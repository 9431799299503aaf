// A movie's video frames by number, read through FFmpeg's libraries.
//
// A frame that is not kept is reached from the key frame at or before it:
// the demuxer seeks there and the frames are decoded forward to the one
// asked for, each kept as decoded while the cache has room for it, so that
// stepping backwards decodes a group of pictures once for each cacheful of
// its frames. A frame is converted to the control's pixels when it is
// asked for: only the frames shown are. A frame a little
// ahead of the last one decoded is reached by decoding on, as forward play
// does. Frame numbers come from the frames' own time stamps, so every seek
// lands exactly, whatever the movie's length.
//
// Not thread-safe: the device serialises its callers.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <vector>

#include "controls/Mcimotion/movie/FrameCache.h"
#include "controls/Mcimotion/movie/MoviePicture.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

class MovieDecoder {
 public:
  // At most this many bytes of decoded frames are kept: about 37 frames of
  // a 1920 x 1080 movie as decoded. A backward play decodes a group of
  // pictures again for each cacheful of frames it steps through: at four
  // times the speed through groups of 250, half this bound cost more than
  // three times the bare decode of the same frames.
  static constexpr size_t kCacheBytes = size_t{128} << 20;

  MovieDecoder();
  ~MovieDecoder();
  MovieDecoder(const MovieDecoder&) = delete;
  MovieDecoder& operator=(const MovieDecoder&) = delete;

  // Opens the movie's first video stream; false with Error() telling why.
  bool Open(const std::string& path);
  const std::string& Error() const { return error_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Frames per second as a fraction.
  int RateNumerator() const { return rateNum_; }
  int RateDenominator() const { return rateDen_; }
  long Length() const { return length_; }

  // The picture of the frame (limited to the movie), or null when the
  // movie cannot give one.
  std::shared_ptr<const MoviePicture> Frame(long frame);

  // Each audio packet the demuxer reads on the way goes here, with the
  // stream it belongs to; none when unset.
  using AudioSink = std::function<void(const AVStream& stream, const AVPacket& packet)>;
  void SetAudioSink(AudioSink sink) { audio_ = std::move(sink); }
  // The movie's first audio stream, or null.
  const AVStream* AudioStream() const;
  // Called when the reading position jumps (a seek), so that the sound
  // decoded so far is dropped.
  void SetSeekListener(std::function<void()> listener) { onSeek_ = std::move(listener); }

  size_t CachedBytes() const { return cache_.Bytes(); }

 private:
  bool Fail(const std::string& what, int code = 0);
  bool Seek(long frame);
  // Decodes the next frame in presentation order; false at the end or on
  // a failure. `number` is its frame number.
  bool DecodeNext(long* number);
  bool ReadPacket();
  long NumberOf(int64_t timestamp) const;
  int64_t TimestampOf(long frame) const;
  std::shared_ptr<const MoviePicture> Convert(const AVFrame* decoded);
  std::shared_ptr<MoviePicture> TakePicture();

  std::string error_;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  // The nearest frame before the one asked for, while it is looked for.
  AVFrame* held_ = nullptr;
  AVPacket* packet_ = nullptr;
  SwsContext* scaler_ = nullptr;
  int stream_ = -1;
  int audioStream_ = -1;
  int width_ = 0;
  int height_ = 0;
  int rateNum_ = 0;
  int rateDen_ = 1;
  // Read by the device's window while its thread may learn the movie is
  // shorter than its header said.
  std::atomic<long> length_{0};
  int64_t start_ = 0;
  // The last frame decoded since the last seek (-1: none yet).
  long last_ = -1;
  bool drained_ = false;
  FrameCache cache_{kCacheBytes};
  // Pictures given out, filled again once nobody holds them: enough for
  // those a play has in flight (the one shown, the one on its way to the
  // window) and one more.
  static constexpr size_t kPictures = 3;
  std::vector<std::shared_ptr<MoviePicture>> pictures_;
  AudioSink audio_;
  std::function<void()> onSeek_;
};
