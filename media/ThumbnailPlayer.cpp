#include "ThumbnailPlayer.h"

#include "RenderEngine/MediaPlayer.h"
#include "win32/Path.h"
#include "win32/Utf.h"

namespace qz {

namespace {

class Vlc_thumbnail_player final : public Thumbnail_player {
 public:
  // The catalogue keeps Windows paths; libvlc opens files by their path on
  // this system (addresses go as they are).
  bool open(const std::u16string& path) override {
    if (path.find(u"://") != std::u16string::npos) return player.open(path);
    return player.open(win32::FromUtf8(win32::NativePath(path)));
  }
  void set_video_callbacks(Mediaplayer::Render* renderer) override { player.set_video_callbacks(renderer); }
  void set_volume(float volume) override { player.set_volume(volume); }
  void play_list() override { player.play_list(); }
  void pause() override { player.pause(); }
  void seek_ms(float ms) override { player.seek_ms(ms); }
  int64_t get_length_ms() const override { return player.get_length_ms(); }
  void stop() override { player.stop(); }
  void release() override { player.release(); }

 private:
  Media_player player;
};

}  // namespace

std::unique_ptr<Thumbnail_player> MakeVlcThumbnailPlayer() { return std::make_unique<Vlc_thumbnail_player>(); }

}  // namespace qz
