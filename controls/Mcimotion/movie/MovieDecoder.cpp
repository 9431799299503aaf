#include "controls/Mcimotion/movie/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// How far ahead of the last frame decoded a frame is still reached by
// decoding on rather than by a seek.
constexpr long kDecodeOnReach = 48;
// A seek that lands after the frame asked for tries again this much
// earlier, then from the start.
constexpr long kSeekRetreat = 64;

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

}  // namespace

// A damaged movie shows the control's error box; the libraries' own notes
// on standard error would tell a user nothing more.
MovieDecoder::MovieDecoder() { av_log_set_level(AV_LOG_QUIET); }

MovieDecoder::~MovieDecoder() {
  sws_freeContext(scaler_);
  av_packet_free(&packet_);
  av_frame_free(&held_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);
  avformat_close_input(&format_);
}

bool MovieDecoder::Fail(const std::string& what, int code) {
  error_ = code != 0 ? what + ": " + ErrorText(code) : what;
  return false;
}

bool MovieDecoder::Open(const std::string& path) {
  int status = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
  if (status < 0) return Fail("Cannot open the movie", status);
  if ((status = avformat_find_stream_info(format_, nullptr)) < 0) return Fail("Cannot read the movie", status);
  const AVCodec* decoder = nullptr;
  stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (stream_ < 0 || decoder == nullptr) return Fail("The movie has no video the device can play");
  audioStream_ = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, stream_, nullptr, 0);
  const AVStream* video = format_->streams[stream_];
  codec_ = avcodec_alloc_context3(decoder);
  if (codec_ == nullptr || avcodec_parameters_to_context(codec_, video->codecpar) < 0)
    return Fail("Cannot set up the movie's decoder");
  codec_->thread_count = 1;  // frames in order, on the device's thread
  if ((status = avcodec_open2(codec_, decoder, nullptr)) < 0) return Fail("Cannot open the movie's decoder", status);
  width_ = codec_->width;
  height_ = codec_->height;
  AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
  if (rate.num <= 0 || rate.den <= 0 || width_ <= 0 || height_ <= 0 ||
      av_image_check_size(static_cast<unsigned>(width_), static_cast<unsigned>(height_), 0, nullptr) < 0)
    return Fail("The movie's frame size or rate is not usable");
  av_reduce(&rateNum_, &rateDen_, rate.num, rate.den, 1 << 30);
  start_ = video->start_time != AV_NOPTS_VALUE ? video->start_time : 0;
  if (video->nb_frames > 0) {
    length_ = static_cast<long>(std::min<int64_t>(video->nb_frames, LONG_MAX));
  } else if (video->duration != AV_NOPTS_VALUE && video->duration > 0) {
    const double frames = static_cast<double>(video->duration) * video->time_base.num * rateNum_ /
                          (double(video->time_base.den) * rateDen_);
    length_ = static_cast<long>(std::llround(std::min(frames, 1e15)));
  } else if (format_->duration > 0) {
    length_ = static_cast<long>(std::llround(format_->duration / double(AV_TIME_BASE) * rateNum_ / rateDen_));
  }
  frame_ = av_frame_alloc();
  held_ = av_frame_alloc();
  packet_ = av_packet_alloc();
  if (frame_ == nullptr || held_ == nullptr || packet_ == nullptr) return Fail("Out of memory");
  // A movie whose length no header gives is as long as its frames.
  if (length_ <= 0) length_ = LONG_MAX;
  if (!Frame(0)) return Fail(error_.empty() ? "The movie's first frame cannot be decoded" : error_);
  return true;
}

const AVStream* MovieDecoder::AudioStream() const {
  return format_ != nullptr && audioStream_ >= 0 ? format_->streams[audioStream_] : nullptr;
}

long MovieDecoder::NumberOf(int64_t timestamp) const {
  const AVRational base = format_->streams[stream_]->time_base;
  // frames = (t - start) * base * rate, in floating point: a damaged
  // movie's stamps may lie anywhere.
  const double frames =
      (static_cast<double>(timestamp) - static_cast<double>(start_)) * base.num * rateNum_ / (double(base.den) * rateDen_);
  return static_cast<long>(std::llround(std::clamp(frames, -1e15, 1e15)));
}

int64_t MovieDecoder::TimestampOf(long frame) const {
  const AVRational base = format_->streams[stream_]->time_base;
  const int64_t offset = av_rescale(frame, int64_t{base.den} * rateDen_, int64_t{base.num} * rateNum_);
  int64_t stamp = 0;
  if (__builtin_add_overflow(start_, offset, &stamp)) stamp = offset > 0 ? INT64_MAX : INT64_MIN;
  return stamp;
}

std::shared_ptr<const MoviePicture> MovieDecoder::Frame(long frame) {
  if (codec_ == nullptr) return nullptr;
  frame = std::clamp<long>(frame, 0, std::max<long>(length_ - 1, 0));
  cache_.Centre(frame);
  if (const AVFrame* kept = cache_.Find(frame)) return Convert(kept);
  const bool decodeOn = last_ >= 0 && !drained_ && frame > last_ && frame - last_ <= kDecodeOnReach;
  if (!decodeOn && !Seek(frame)) return nullptr;
  // The nearest frame before it decoded so far, held in held_.
  long bestNumber = -1;
  int retreats = 0;
  for (long number; DecodeNext(&number);) {
    if (number == frame || cache_.Keeps(number, FrameCache::BytesOf(frame_))) cache_.Put(number, frame_);
    if (number > frame) {
      // The frame itself is missing: the nearest before it stands in, or,
      // when the seek landed past it, an earlier start, and at last the
      // movie's first.
      if (bestNumber >= 0) return Convert(held_);
      if (frame == 0 || retreats == 2) return Convert(frame_);
      const long from = retreats++ == 0 ? std::max<long>(0, frame - kSeekRetreat) : 0;
      if (!Seek(from)) return Convert(frame_);
      continue;
    }
    if (number == frame) return Convert(frame_);
    av_frame_unref(held_);
    if (av_frame_ref(held_, frame_) < 0) return nullptr;
    bestNumber = number;
  }
  // The end came first: a movie shorter than its header said ends at the
  // last frame decoded.
  if (bestNumber >= 0 && drained_ && length_ > bestNumber + 1) length_ = bestNumber + 1;
  if (bestNumber < 0 && error_.empty()) error_ = "The frame cannot be decoded";
  return bestNumber >= 0 ? Convert(held_) : nullptr;
}

bool MovieDecoder::Seek(long frame) {
  const int status = av_seek_frame(format_, stream_, TimestampOf(frame), AVSEEK_FLAG_BACKWARD);
  if (status < 0 && av_seek_frame(format_, stream_, start_, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_ANY) < 0)
    return Fail("Cannot seek in the movie", status);
  avcodec_flush_buffers(codec_);
  last_ = -1;
  drained_ = false;
  if (onSeek_) onSeek_();
  return true;
}

bool MovieDecoder::ReadPacket() {
  for (;;) {
    av_packet_unref(packet_);
    const int status = av_read_frame(format_, packet_);
    if (status < 0) return false;
    if (packet_->stream_index == stream_) return true;
    if (packet_->stream_index == audioStream_ && audio_) audio_(*format_->streams[audioStream_], *packet_);
  }
}

bool MovieDecoder::DecodeNext(long* number) {
  for (;;) {
    const int status = avcodec_receive_frame(codec_, frame_);
    if (status == 0) {
      // A frame stamped before the stream's start (a damaged movie) counts
      // as its first.
      const int64_t stamp = frame_->best_effort_timestamp;
      *number = std::max<long>(0, stamp != AV_NOPTS_VALUE ? NumberOf(stamp) : last_ + 1);
      last_ = *number;
      return true;
    }
    if (status == AVERROR_EOF) {
      drained_ = true;
      return false;
    }
    if (status != AVERROR(EAGAIN)) return Fail("Cannot decode the movie", status);
    if (ReadPacket()) {
      // A damaged packet is skipped, as players do; the next key frame
      // decodes again.
      avcodec_send_packet(codec_, packet_);
    } else {
      avcodec_send_packet(codec_, nullptr);
    }
  }
}

std::shared_ptr<const MoviePicture> MovieDecoder::Convert(const AVFrame* decoded) {
  if (decoded->width != width_ || decoded->height != height_) {
    Fail("The movie changes its frame size");
    return nullptr;
  }
  scaler_ = sws_getCachedContext(scaler_, width_, height_, static_cast<AVPixelFormat>(decoded->format), width_, height_,
                                 AV_PIX_FMT_BGRA, SWS_POINT, nullptr, nullptr, nullptr);
  if (scaler_ == nullptr) {
    Fail("The movie's pixel format cannot be shown");
    return nullptr;
  }
  std::shared_ptr<MoviePicture> picture = TakePicture();
  picture->width = width_;
  picture->height = height_;
  picture->pixels.resize(static_cast<size_t>(width_) * height_);
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(picture->pixels.data()), nullptr, nullptr, nullptr};
  int strides[4] = {width_ * 4, 0, 0, 0};
  sws_scale(scaler_, decoded->data, decoded->linesize, 0, height_, planes, strides);
  return picture;
}

// A picture the device no longer holds is filled again: no new memory to
// fault in for every frame shown.
std::shared_ptr<MoviePicture> MovieDecoder::TakePicture() {
  for (const std::shared_ptr<MoviePicture>& picture : pictures_)
    if (picture.use_count() == 1) return picture;
  auto made = std::make_shared<MoviePicture>();
  if (pictures_.size() < kPictures) pictures_.push_back(made);
  return made;
}
