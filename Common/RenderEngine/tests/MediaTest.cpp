// The media player and the media source over the real libvlc, on clips the
// tests write, with libvlc's audio going nowhere.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>

#include "MediaClip.h"
#include "RenderEngine/CameraRecorder.h"
#include "RenderEngine/LayerMedia.h"
#include "RenderEngine/Mp4SyncSamples.h"
#include "RenderEngine/VideoCaptureDevices.h"
#include "RenderTestSupport.h"
#include "ScopedEnvironment.h"
#include "TempDir.h"

namespace {

using namespace rendertest;

template <typename Predicate>
bool WaitFor(Predicate done, int milliseconds = 5000) {
  for (int waited = 0; waited < milliseconds; waited += 10) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

class MediaTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Read once, when the process-wide instance is made.
    static ScopedEnvironment env;
    env.Set("SDL_AUDIODRIVER", "dummy");
  }

  std::u16string Clip(const std::string& name, int frames, Yuv colour, int width = 64, int height = 48) {
    const std::string path = (dir.path() / name).string();
    WriteY4mClip(path, width, height, frames, colour);
    return std::u16string(path.begin(), path.end());
  }

  TempDir dir;
};

struct Counting_consumer : qz::Media_event_consumer {
  void on_media_event(const std::string&) override { ++events; }
  std::atomic<int> events{0};
};

// A media layer filling a 64 x 48 window's driver, playing a file.
struct Playing_layer {
  explicit Playing_layer(const std::u16string& file) {
    layer.set_size({1, 1});
    driver.add_layer(&layer);
    layer.source.open(file);
    layer.play(&consumer);
  }
  ~Playing_layer() { driver.stop(); }
  // The colour at the picture's centre; black before there is a picture.
  Rgb Centre() {
    auto picture = Capture(driver);
    return picture ? PixelAt(*picture, 32, 24) : Rgb{};
  }

  ScopedWindow window{64, 48};
  qz::Driver driver{window.hwnd()};
  qz::Layer_media layer;
  Counting_consumer consumer;
};

TEST(MediaSource, SetupFormatAsksForRgbaAndRefusesOversizedFormats) {
  qz::Media_source_file source;
  char chroma[5] = "I420";
  unsigned width = 1920, height = 1080, pitches[3] = {}, lines[3] = {};
  EXPECT_EQ(source.setup_format(chroma, &width, &height, pitches, lines), 1u);
  EXPECT_EQ(std::string(chroma, 4), "RGBA");
  EXPECT_EQ(pitches[0], 7680u);
  EXPECT_EQ(lines[0], 1080u);
  EXPECT_EQ(source.texture.width(), 1920u);

  unsigned huge = 70000;
  EXPECT_EQ(source.setup_format(chroma, &huge, &huge, pitches, lines), 0u);
}

TEST(MediaSource, BlurWeights) {
  qz::Media_source_file source;
  struct Case {
    float blur;
    int window;
  };
  for (const Case& c : {Case{1, 0}, Case{12.7f, 14}, Case{31, 40}, Case{150, 40}}) {
    source.set_blur_radius(static_cast<int>(c.blur));
    ASSERT_EQ(source.texture.window, c.window) << c.blur;
    const int n = c.window;
    const float* w = source.texture.gauss;
    EXPECT_NEAR(std::accumulate(w, w + 2 * n + 1, 0.0), 1.0, 1e-5) << c.blur;
    for (int j = 1; j <= n; ++j) EXPECT_FLOAT_EQ(w[n + j], w[n - j]);
    if (n > 0) EXPECT_GT(w[n], w[n + 1]);
  }
}

TEST_F(MediaTest, PlaysAClipThroughTheSourceIntoTheTexture) {
  const std::u16string clip = Clip("red.y4m", 50, {81, 90, 240});  // BT.601 red
  const qz::Media_info info = qz::read_media_info(std::string(clip.begin(), clip.end()));
  EXPECT_NEAR(double(info.duration_ms), 2000, 100);
  ASSERT_FALSE(info.tracks.empty());
  EXPECT_EQ(info.tracks[0].type, 1);
  EXPECT_EQ(info.tracks[0].numbers[0], 64);
  EXPECT_EQ(info.tracks[0].numbers[1], 48);

  Playing_layer playing(clip);
  qz::Layer_media& layer = playing.layer;
  ASSERT_TRUE(WaitFor([&] { return playing.consumer.events > 3; }));
  EXPECT_EQ(layer.source.texture.width(), 64u);
  ASSERT_TRUE(WaitFor([&] { return layer.get_source_size().x == 64; }));
  EXPECT_EQ(layer.get_source_size().y, 48);
  ASSERT_TRUE(Capture(playing.driver));
  const Rgb centre = playing.Centre();
  EXPECT_GT(centre.r, 200);
  EXPECT_LT(centre.g, 40);
  // libvlc reports the position from its own thread, a moment after the first frames.
  EXPECT_TRUE(WaitFor([&] { return layer.source.get_position() > 0.0f; }));
  layer.source.close();
  EXPECT_FALSE(layer.source.is_active());
  EXPECT_EQ(layer.source.get_length(), 0);
}

TEST_F(MediaTest, ATwoItemListMovesTheCurrentIndexOnNextItem) {
  qz::Media_player player;
  EXPECT_EQ(player.get_state(), 7);
  EXPECT_FALSE(player.open(u"ab"));
  ASSERT_TRUE(player.open(Clip("first.y4m", 5, {128, 128, 128})));
  ASSERT_TRUE(player.open(Clip("second.y4m", 5, {128, 128, 128})));
  EXPECT_EQ(player.item_count(), 2u);
  EXPECT_EQ(player.current_index(), -1);
  player.play_list();
  EXPECT_TRUE(WaitFor([&] { return player.current_index() == 0; }));
  EXPECT_TRUE(WaitFor([&] { return player.current_index() == 1; }));
  EXPECT_TRUE(WaitFor([&] { return player.current_index() == 0; }));
  player.release();
  EXPECT_EQ(player.get_state(), 7);
  EXPECT_FALSE(player.is_playing());
}

// Each start of the item makes libvlc a new input that does not know the
// length until its demuxer is open; the looping list starts it again at every
// end, and a reader then must still get the clip's length, not 0.
TEST_F(MediaTest, TheLengthStaysKnownWhenTheItemStartsAgain) {
  qz::Media_player player;
  ASSERT_TRUE(player.open(Clip("short.y4m", 20, {128, 128, 128})));
  player.play_list();
  ASSERT_TRUE(WaitFor([&] { return player.get_length_ms() == 800; }));
  player.stop();
  player.play_list();
  EXPECT_EQ(player.get_length_ms(), 800);
  player.release();
}

TEST(MediaPlayer, VolumeIsClampedToTheUnitRange) {
  for (auto [set, expected] : {std::pair{1.5f, 100}, {-0.2f, 0}, {0.5f, 50}, {0.999f, 99}})
    EXPECT_EQ(qz::Media_player::volume_level(set), expected) << set;
}

// The largest sample of the last `frames` stereo frames SDL's disk driver
// wrote.
int PeakOfLastFrames(const std::filesystem::path& file, size_t frames) {
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t samples = bytes.size() / 2;
  int peak = 0;
  for (size_t i = samples > frames * 2 ? samples - frames * 2 : 0; i < samples; ++i) {
    int16_t sample = 0;
    std::memcpy(&sample, bytes.data() + i * 2, 2);
    peak = std::max(peak, std::abs(int(sample)));
  }
  return peak;
}

// The volume on a real output: libvlc's sound through SDL's disk driver into
// a file, at the volume set, clamped to the unit range, from the moment it is
// set.
TEST(MediaPlayerSound, TheVolumeScalesTheSoundOutputAndIsClamped) {
  TempDir dir;
  const std::filesystem::path output = dir.path() / "sound.raw";
  ScopedEnvironment env;
  env.Set("SDL_AUDIODRIVER", "disk");
  env.Set("SDL_DISKAUDIOFILE", output.string());
  const std::string clip = (dir.path() / "tone.wav").string();
  WriteWavTone(clip, 8.0, 16000);
  qz::Media_player player;
  ASSERT_TRUE(player.open(std::u16string(clip.begin(), clip.end())));
  player.play_list();
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(output) && std::filesystem::file_size(output) > 44100; }));
  struct Case {
    float set, reported;
    int peak;
  };
  for (const Case& c : {Case{1.5f, 1.0f, 16000}, Case{0.5f, 0.5f, 8000}, Case{-0.2f, 0.0f, 0}}) {
    player.set_volume(c.set);
    EXPECT_FLOAT_EQ(player.get_volume(), c.reported) << c.set;
    // What goes out from then on is at that volume: the last quarter of a
    // second comes to it once the sound before has gone out.
    WaitFor([&] { return std::abs(PeakOfLastFrames(output, 44100 / 4) - c.peak) <= 80; });
    EXPECT_NEAR(PeakOfLastFrames(output, 44100 / 4), c.peak, 80) << c.set;
  }
  player.release();
}

// A clip stands in for a camera: what it shows ends up in an H.264 file at
// the rate asked, complete once the recorder stops.
TEST_F(MediaTest, ACameraRecordingIsACompleteH264FileOnceStopped) {
  const std::u16string camera = Clip("camera.y4m", 100, {81, 90, 240});
  const std::string file = (dir.path() / "camera1.m4v").string();
  qz::Camera_recorder recorder;
  ASSERT_TRUE(recorder.start(camera, std::u16string(file.begin(), file.end()), 20));
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) > 0; }));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  recorder.stop();
  EXPECT_FALSE(recorder.started());
  const qz::Media_info info = qz::read_media_info(file);
  EXPECT_GT(info.duration_ms, 0);
  ASSERT_EQ(info.tracks.size(), 1u);
  EXPECT_EQ(info.tracks[0].codec, "h264");
  EXPECT_EQ(info.tracks[0].numbers[0], 64);
  EXPECT_EQ(info.tracks[0].numbers[1], 48);
  ASSERT_GT(info.tracks[0].numbers[5], 0);
  EXPECT_NEAR(double(info.tracks[0].numbers[4]) / info.tracks[0].numbers[5], 20.0, 0.5) << "frames a second";
}

// A recording seeks back to its first picture: the camera's red, not the
// blue it shows later, which the player would reach from a later key frame.
TEST_F(MediaTest, ARecordingSoughtToItsStartShowsItsFirstPicture) {
  const std::string clip = (dir.path() / "camera.y4m").string();
  WriteY4mClip(clip, 64, 48, {{25, {81, 90, 240}}, {250, {41, 240, 110}}});
  const std::string file = (dir.path() / "camera1.m4v").string();
  {
    qz::Camera_recorder recorder;
    ASSERT_TRUE(recorder.start(std::u16string(clip.begin(), clip.end()), std::u16string(file.begin(), file.end()), 20));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(file) && std::filesystem::file_size(file) > 0; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    recorder.stop();
  }
  Playing_layer playing(std::u16string(file.begin(), file.end()));
  // Past the red second: the seek brings the red back while it plays on,
  // however long the player takes.
  ASSERT_TRUE(WaitFor([&] { return playing.layer.source.get_position() > 1.2f; }));
  playing.layer.source.seek(0.0f);
  Rgb centre{};
  const bool red = WaitFor([&] {
    centre = playing.Centre();
    return centre.r > 200 && centre.b < 60;
  });
  EXPECT_TRUE(red) << int(centre.r) << " " << int(centre.g) << " " << int(centre.b);
  playing.layer.source.close();
}

TEST_F(MediaTest, ACameraRecordingRefusesADestinationThatWouldChangeItsOutput) {
  const std::u16string camera = Clip("camera.y4m", 10, {81, 90, 240});
  qz::Camera_recorder recorder;
  const std::string elsewhere = (dir.path() / "a}:std{access=file,dst=other.m4v").string();
  EXPECT_FALSE(recorder.start(camera, std::u16string(elsewhere.begin(), elsewhere.end()), 20));
  EXPECT_FALSE(recorder.started());
}

}  // namespace

namespace {

// The stand-ins the environment names follow the folder's devices, each
// with its name and location; an entry without either is no device.
TEST(VideoCaptureDevices, TheEnvironmentsStandInsComeAfterTheFoldersDevices) {
  TempDir empty;
  struct Case {
    const char* value;
    std::vector<std::u16string> names, locations;
  };
  const Case cases[] = {
      {"Desk=/srv/desk.y4m;Door=rtsp://door/live", {u"Desk", u"Door"}, {u"/srv/desk.y4m", u"rtsp://door/live"}},
      {"=/srv/a.y4m;Nameless=;Plain;Kept=/srv/b.y4m;", {u"Kept"}, {u"/srv/b.y4m"}},
      {"", {}, {}},
  };
  for (const Case& c : cases) {
    ScopedEnvironment env;
    env.Set("AURELON_VIDEO_DEVICES", c.value);
    std::vector<std::u16string> names, locations;
    for (const qz::Capture_device& device : qz::ListVideoCaptureDevices(empty.path().string())) {
      names.push_back(device.name);
      locations.push_back(device.location);
    }
    EXPECT_EQ(names, c.names) << c.value;
    EXPECT_EQ(locations, c.locations) << c.value;
  }
}

}  // namespace

namespace {

// MP4 boxes made by hand: a size, a type and what they hold.
std::string Box(const std::string& type, const std::string& body) {
  const uint32_t size = uint32_t(8 + body.size());
  const char bytes[4] = {char(size >> 24), char(size >> 16), char(size >> 8), char(size)};
  return std::string(bytes, 4) + type + body;
}

std::string U32(uint32_t value) {
  const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  return std::string(bytes, 4);
}

// A sync table of the samples given, inside its movie box.
std::string Movie(const std::vector<uint32_t>& sync) {
  std::string table = U32(0) + U32(uint32_t(sync.size()));
  for (uint32_t sample : sync) table += U32(sample);
  return Box("moov", Box("trak", Box("mdia", Box("minf", Box("stbl", Box("stsd", U32(0)) + Box("stss", table))))));
}

// A box turned into free space, its bytes left as they were.
std::string Freed(std::string box) { return box.replace(4, 4, "free"); }

// The mend lists the first sample where the table leaves it out, growing
// the movie box at the file's end; any other file stays as it was.
TEST(Mp4SyncSamples, TheFirstSampleIsListedWhereTheTableLeavesItOut) {
  const std::string head = Box("ftyp", "isom") + Box("mdat", "pictures");
  struct Case {
    const char* what;
    std::string file;
    bool mended;
    std::string after;
  };
  const Case cases[] = {
      {"a table without the first sample", head + Movie({24, 48}), true,
       head + Freed(Movie({24, 48})) + Movie({1, 24, 48})},
      {"a table with it", head + Movie({1, 24}), true, head + Movie({1, 24})},
      {"every sample a sync sample", head + Movie({}), true, head + Movie({})},
      {"the movie box at the front", Movie({24}) + head, false, Movie({24}) + head},
      {"a box cut short", head + Movie({24}).substr(0, 30), false, head + Movie({24}).substr(0, 30)},
      {"no movie box", head, false, head},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::filesystem::path file = dir.path() / "camera1.m4v";
    std::ofstream(file, std::ios::binary) << c.file;
    EXPECT_EQ(qz::ListFirstSampleAsSync(file.string()), c.mended) << c.what;
    std::ifstream in(file, std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, c.after) << c.what;
  }
  EXPECT_FALSE(qz::ListFirstSampleAsSync((dir.path() / "missing.m4v").string()));
}

// While one lives, no file of this process grows past the size given: a
// write beyond it fails, as on a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &before_);
    rlimit limited = before_;
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit before_{};
  void (*signal_)(int);
};

// A mend whose write fails part of the way leaves the recording as it was,
// however much of the mended box went onto the disk.
TEST(Mp4SyncSamples, AWriteThatFailsLeavesTheRecordingAsItWas) {
  const std::string original = Box("ftyp", "isom") + Box("mdat", std::string(5000, 'p')) + Movie({24, 48});
  TempDir dir;
  const std::filesystem::path file = dir.path() / "camera1.m4v";
  for (const size_t written : {size_t{0}, size_t{7}, Movie({1, 24, 48}).size() - 1}) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    bool mended = true;
    {
      const FileSizeLimit limit(original.size() + written);
      mended = qz::ListFirstSampleAsSync(file.string());
    }
    EXPECT_FALSE(mended) << written;
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), original)
        << written;
  }
}

}  // namespace
