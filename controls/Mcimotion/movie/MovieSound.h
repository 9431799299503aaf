// The sound of a movie the device plays forward at its own speed: the
// audio packets the demuxer reads on the way are decoded, turned into
// 16-bit stereo at the stream's rate and queued on an SDL2 output, as the
// suite's other sounds go (SDL's dummy or disk driver in tests). Any other
// play is silent.
#pragma once

#include <cstdint>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;

class MovieSound {
 public:
  MovieSound() = default;
  ~MovieSound();
  MovieSound(const MovieSound&) = delete;
  MovieSound& operator=(const MovieSound&) = delete;

  // Heard from now on (the output opens at the first packet), or not.
  void SetAudible(bool audible);
  bool Audible() const { return audible_; }
  // A packet of the stream: decoded and queued while audible.
  void Take(const AVStream& stream, const AVPacket& packet);
  // The reading position jumped: what was decoded and queued goes.
  void Drop();

 private:
  bool Prepare(const AVStream& stream);
  void Queue(const AVFrame& frame);
  void Close();

  bool audible_ = false;
  bool failed_ = false;
  AVCodecContext* codec_ = nullptr;
  AVFrame* frame_ = nullptr;
  SwrContext* resampler_ = nullptr;
  uint32_t device_ = 0;
  int rate_ = 0;
};
