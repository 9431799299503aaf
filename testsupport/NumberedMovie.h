// Movies for tests whose frames tell their own numbers: twelve cells of a
// 4 x 3 grid, white for a set bit and black for a clear one, encoded
// through FFmpeg's libraries as MJPEG (every frame a key frame) or MPEG-4
// (a key frame every `keyInterval` frames, the others predicted from the
// frames before), with an optional tone as 16-bit PCM. Reading the cells
// back from a picture of the movie, at any size, gives the frame shown.
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <cmath>
#include <functional>
#include <string>

namespace testmovie {

enum class Codec { kMjpeg, kMpeg4 };

struct Spec {
  int width = 64;
  int height = 48;
  int frames = 10;
  int rate = 10;  // frames a second
  Codec codec = Codec::kMjpeg;
  int keyInterval = 12;
  bool tone = false;
};

constexpr int kColumns = 4;
constexpr int kRows = 3;

// Whether bit `bit` of `number` is set, for the cell holding (x, y).
inline bool CellSet(int number, int x, int y, int width, int height) {
  const int column = x * kColumns / width;
  const int row = y * kRows / height;
  return (number >> (row * kColumns + column)) & 1;
}

// The number a picture shows; brightness(fx, fy) answers 0 to 255 at a
// place given as fractions of the picture's width and height.
inline int ReadNumber(const std::function<int(double fx, double fy)>& brightness) {
  int number = 0;
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      if (brightness((column + 0.5) / kColumns, (row + 0.5) / kRows) > 128) number |= 1 << (row * kColumns + column);
  return number;
}

namespace detail {

struct Writer {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  ~Writer() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    if (format && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
    avformat_free_context(format);
  }
  bool Drain(AVCodecContext* codec, AVStream* stream) {
    while (avcodec_receive_packet(codec, packet) == 0) {
      av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
      packet->stream_index = stream->index;
      if (av_interleaved_write_frame(format, packet) < 0) return false;
    }
    return true;
  }
  bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* what) {
    return avcodec_send_frame(codec, what) >= 0 && Drain(codec, stream);
  }
};

}  // namespace detail

inline bool WriteMovie(const std::string& path, const Spec& spec) {
  detail::Writer w;
  if (avformat_alloc_output_context2(&w.format, nullptr, "avi", path.c_str()) < 0) return false;
  const bool mjpeg = spec.codec == Codec::kMjpeg;
  const AVCodec* encoder = avcodec_find_encoder(mjpeg ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_MPEG4);
  if (!encoder) return false;
  w.videoStream = avformat_new_stream(w.format, nullptr);
  w.video = avcodec_alloc_context3(encoder);
  w.video->width = spec.width;
  w.video->height = spec.height;
  w.video->time_base = AVRational{1, spec.rate};
  w.video->framerate = AVRational{spec.rate, 1};
  w.video->pix_fmt = mjpeg ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
  w.video->gop_size = mjpeg ? 1 : spec.keyInterval;
  w.video->max_b_frames = 0;
  w.video->flags |= AV_CODEC_FLAG_QSCALE;
  w.video->global_quality = FF_QP2LAMBDA * 2;
  if (w.format->oformat->flags & AVFMT_GLOBALHEADER) w.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(w.video, encoder, nullptr) < 0) return false;
  avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
  w.videoStream->time_base = w.video->time_base;

  constexpr int kSampleRate = 8000;
  if (spec.tone) {
    const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    w.audioStream = avformat_new_stream(w.format, nullptr);
    w.audio = avcodec_alloc_context3(pcm);
    w.audio->sample_fmt = AV_SAMPLE_FMT_S16;
    w.audio->sample_rate = kSampleRate;
    w.audio->ch_layout = AVChannelLayout(AV_CHANNEL_LAYOUT_MONO);
    w.audio->time_base = AVRational{1, kSampleRate};
    if (avcodec_open2(w.audio, pcm, nullptr) < 0) return false;
    avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
    w.audioStream->time_base = w.audio->time_base;
  }
  if (avio_open(&w.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return false;
  if (avformat_write_header(w.format, nullptr) < 0) return false;
  w.frame = av_frame_alloc();
  w.packet = av_packet_alloc();
  const int samplesPerFrame = kSampleRate / spec.rate;
  for (int number = 0; number < spec.frames; ++number) {
    av_frame_unref(w.frame);
    w.frame->format = w.video->pix_fmt;
    w.frame->width = spec.width;
    w.frame->height = spec.height;
    if (av_frame_get_buffer(w.frame, 0) < 0) return false;
    for (int y = 0; y < spec.height; ++y)
      for (int x = 0; x < spec.width; ++x)
        w.frame->data[0][y * w.frame->linesize[0] + x] =
            CellSet(number, x, y, spec.width, spec.height) ? (mjpeg ? 255 : 235) : (mjpeg ? 0 : 16);
    for (int plane = 1; plane < 3; ++plane)
      for (int y = 0; y < spec.height / 2; ++y)
        for (int x = 0; x < spec.width / 2; ++x) w.frame->data[plane][y * w.frame->linesize[plane] + x] = 128;
    w.frame->pts = number;
    if (!w.Send(w.video, w.videoStream, w.frame)) return false;
    if (spec.tone) {
      AVFrame* sound = av_frame_alloc();
      sound->format = AV_SAMPLE_FMT_S16;
      sound->sample_rate = kSampleRate;
      sound->ch_layout = AVChannelLayout(AV_CHANNEL_LAYOUT_MONO);
      sound->nb_samples = samplesPerFrame;
      av_frame_get_buffer(sound, 0);
      auto* samples = reinterpret_cast<int16_t*>(sound->data[0]);
      for (int i = 0; i < samplesPerFrame; ++i)
        samples[i] = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440.0 * (number * samplesPerFrame + i) / kSampleRate));
      sound->pts = int64_t{number} * samplesPerFrame;
      const bool sent = w.Send(w.audio, w.audioStream, sound);
      av_frame_free(&sound);
      if (!sent) return false;
    }
  }
  if (!w.Send(w.video, w.videoStream, nullptr)) return false;
  if (spec.tone && !w.Send(w.audio, w.audioStream, nullptr)) return false;
  return av_write_trailer(w.format) >= 0;
}

}  // namespace testmovie
