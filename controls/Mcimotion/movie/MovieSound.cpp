#include "controls/Mcimotion/movie/MovieSound.h"

#include <SDL2/SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include <vector>

namespace {

constexpr int kChannels = 2;

}  // namespace

MovieSound::~MovieSound() { Close(); }

void MovieSound::Close() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
  }
  swr_free(&resampler_);
  av_frame_free(&frame_);
  avcodec_free_context(&codec_);
}

void MovieSound::SetAudible(bool audible) {
  if (audible == audible_) return;
  audible_ = audible;
  if (device_ == 0) return;
  if (!audible) SDL_ClearQueuedAudio(device_);
  SDL_PauseAudioDevice(device_, audible ? 0 : 1);
}

void MovieSound::Drop() {
  if (codec_ != nullptr) avcodec_flush_buffers(codec_);
  if (device_ != 0) SDL_ClearQueuedAudio(device_);
}

// A movie whose sound cannot be decoded or played plays without it.
bool MovieSound::Prepare(const AVStream& stream) {
  if (codec_ != nullptr) return true;
  if (failed_) return false;
  failed_ = true;
  const AVCodec* decoder = avcodec_find_decoder(stream.codecpar->codec_id);
  if (decoder == nullptr) return false;
  codec_ = avcodec_alloc_context3(decoder);
  if (codec_ == nullptr || avcodec_parameters_to_context(codec_, stream.codecpar) < 0 ||
      avcodec_open2(codec_, decoder, nullptr) < 0 || codec_->sample_rate <= 0)
    return false;
  rate_ = codec_->sample_rate;
  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
  if (swr_alloc_set_opts2(&resampler_, &stereo, AV_SAMPLE_FMT_S16, rate_, &codec_->ch_layout, codec_->sample_fmt,
                          rate_, 0, nullptr) < 0 ||
      swr_init(resampler_) < 0)
    return false;
  frame_ = av_frame_alloc();
  if (frame_ == nullptr || SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  SDL_AudioSpec wanted{};
  wanted.freq = rate_;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = 1024;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device_ == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  SDL_PauseAudioDevice(device_, audible_ ? 0 : 1);
  failed_ = false;
  return true;
}

void MovieSound::Take(const AVStream& stream, const AVPacket& packet) {
  if (!audible_ || !Prepare(stream)) return;
  if (avcodec_send_packet(codec_, &packet) < 0) return;
  while (avcodec_receive_frame(codec_, frame_) == 0) Queue(*frame_);
}

void MovieSound::Queue(const AVFrame& frame) {
  const int most = swr_get_out_samples(resampler_, frame.nb_samples);
  if (most <= 0) return;
  std::vector<int16_t> samples(static_cast<size_t>(most) * kChannels);
  uint8_t* out = reinterpret_cast<uint8_t*>(samples.data());
  const int made = swr_convert(resampler_, &out, most, const_cast<const uint8_t**>(frame.extended_data),
                               frame.nb_samples);
  if (made > 0) SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(made * kChannels * sizeof(int16_t)));
}
