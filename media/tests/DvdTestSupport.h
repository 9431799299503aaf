// The DVD player tests' pieces: a player that does what it is told and
// reports when the test says so, and a DVD drive of the test's own (a device
// file holding an ISO 9660 volume descriptor, mounted at a folder with the
// files of a video DVD) in a data root of its own.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/ProgramTexts.h"
#include "db/ProgramObjects.h"
#include "media/DvdPlayer.h"
#include "win32/Message.h"
#include "win32/Utf.h"

namespace dvdtest {

namespace fs = std::filesystem;

// What the fake player was told, and what it answers.
struct FakeDvdState {
  std::vector<std::string> calls;
  std::string location;
  std::string codec;
  bool opens = true;
  int vlcState = 0;
  int title = 1;
  int titleCount = 2;
  int chapter = 0;
  int chapterCount = 3;
  int64_t time = 0;
  unsigned videoWidth = 720, videoHeight = 576;
  int trackWidth = 0, trackHeight = 0;
  float scale = -1.0f;
  float brightness = 0.0f;
  int brightnessSets = 0;
  qz::Dvd_player::Listener listener;
};

class FakeDvdPlayer final : public qz::Dvd_player {
 public:
  explicit FakeDvdPlayer(FakeDvdState& state) : s_(state) {}
  bool open(const std::string& location, const std::string& codec, Listener listener) override {
    s_.location = location;
    s_.codec = codec;
    s_.listener = std::move(listener);
    return s_.opens;
  }
  void set_window(unsigned long) override {}
  void play() override { s_.calls.push_back("play"); }
  void set_pause(bool paused) override { s_.calls.push_back(paused ? "pause" : "resume"); }
  void stop() override { s_.calls.push_back("stop"); }
  int state() const override { return s_.vlcState; }
  int title() const override { return s_.title; }
  void set_title(int title) override {
    s_.title = title;
    s_.calls.push_back("title " + std::to_string(title));
  }
  int title_count() const override { return s_.titleCount; }
  int chapter() const override { return s_.chapter; }
  void set_chapter(int chapter) override {
    s_.chapter = chapter;
    s_.calls.push_back("chapter " + std::to_string(chapter));
  }
  int chapter_count() const override { return s_.chapterCount; }
  int64_t time_ms() const override { return s_.time; }
  void set_time_ms(int64_t time) override { s_.calls.push_back("time " + std::to_string(time)); }
  bool video_size(unsigned* width, unsigned* height) const override {
    *width = s_.videoWidth;
    *height = s_.videoHeight;
    return true;
  }
  bool large_track_size(int side, int* width, int* height) const override {
    if (s_.trackWidth <= side || s_.trackHeight <= side) return false;
    *width = s_.trackWidth;
    *height = s_.trackHeight;
    return true;
  }
  void set_aspect_ratio(const char*) override {}
  void set_scale(float scale) override { s_.scale = scale; }
  void enable_adjustments() override {}
  void set_brightness(float value) override {
    s_.brightness = value;
    ++s_.brightnessSets;
  }
  float brightness() const override { return s_.brightness; }
  void set_saturation(float) override {}
  float saturation() const override { return 0.0f; }
  void set_volume(int) override {}

 private:
  FakeDvdState& s_;
};

// A data root with client 7, and a DVD drive "sr0" whose disc carries the
// label given (none: an empty identifier).
class DvdDrive {
 public:
  DvdDrive() {
    saved_ = DvdSystemSources();
    savedRoot_ = g_strDataRoot;
    savedClient_ = g_nCurrentClientID;
    savedMode_ = GlobalOptions.DVD_Mode;
    const fs::path& root = dir_.path();
    fs::create_directories(root / "data" / "Clients" / "7");
    fs::create_directories(root / "dev");
    g_strDataRoot = CString(win32::WindowsPath((root / "data").string()).c_str());
    g_nCurrentClientID = 7;
    DvdSystemSources() = {(root / "cdrom-info").string(), (root / "block").string(), (root / "mounts").string(),
                          (root / "dev").string(), nullptr};
  }
  ~DvdDrive() {
    DvdSystemSources() = saved_;
    g_strDataRoot = savedRoot_;
    g_nCurrentClientID = savedClient_;
    GlobalOptions.DVD_Mode = savedMode_;
  }

  // Puts a disc with this label in the drive (a small file standing in for
  // the device), or the image file given, and scans for it.
  void Insert(const std::string& label) {
    std::string sector(2048, '\0');
    sector[0] = 1;
    sector.replace(1, 5, "CD001");
    sector.replace(40, 32, (label + std::string(32, ' ')).substr(0, 32));
    std::ofstream(device(), std::ios::binary) << std::string(16 * 2048, '\0') << sector;
    Mount();
  }
  // A disc image (for its label) whose files are those of the folder.
  void InsertImage(const fs::path& image, const fs::path& files) {
    fs::remove(device());
    fs::create_symlink(image, device());
    Mount(files);
  }
  std::string device() const { return (dir_.path() / "dev" / "sr0").string(); }
  fs::path bookmarkFile() const { return dir_.path() / "data" / "Clients" / "7" / "QZDVDBookmarks.bmk"; }
  fs::path mountFolder() const { return dir_.path() / "disc"; }
  fs::path dataRoot() const { return dir_.path() / "data"; }

 private:
  void Mount(fs::path mount = fs::path()) {
    if (mount.empty()) {
      mount = mountFolder();
      fs::create_directories(mount / "VIDEO_TS");
      for (const char* name : {"VIDEO_TS.IFO", "VTS_01_0.IFO"}) std::ofstream(mount / "VIDEO_TS" / name) << "ifo";
    }
    std::ofstream(dir_.path() / "cdrom-info") << "drive name:\tsr0\n";
    std::ofstream(dir_.path() / "mounts") << device() << " " << mount.string() << " udf ro 0 0\n";
    ASSERT_EQ(ScanDvdDrives(), 1);
  }

  TempDir dir_;
  DvdSystem saved_;
  CString savedRoot_;
  int savedClient_ = 0;
  int32_t savedMode_ = 0;
};

// Runs the thread's messages (and so the window timers) until the condition
// holds or the time is up.
inline bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    MSG message;
    while (PeekMessage(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

// The colour of the test disc's picture.
constexpr COLORREF kDiscColour = RGB(0x20, 0x40, 0xC0);

// A real disc in the folder: "dvd", the files of a video DVD with six
// seconds of a plain colour in two titles (three chapters and two), and
// "disc.iso", an ISO 9660 image of it labelled "AURELON_DISC". libvlc's
// program-stream muxer does not write the 2048-byte packs a DVD is made of,
// so ffmpeg encodes the MPEG-2; xorriso writes no UDF, so libvlc plays the
// files of the folder (where the drive is mounted) and the image stands in
// for the drive's device, whose label the bookmarks read.
inline bool MakeTestDisc(const fs::path& folder) {
  const auto shell = [](const std::string& command) { return std::system(command.c_str()) == 0; };
  const std::string clip = (folder / "colour.mpg").string();
  if (!shell("ffmpeg -v error -y -f lavfi -i color=c=0x2040C0:size=720x576:rate=25:duration=6 -f lavfi -i "
             "anullsrc=r=48000:cl=stereo -t 6 -target pal-dvd -b:v 1500k '" + clip + "'"))
    return false;
  std::ofstream(folder / "dvd.xml") << "<dvdauthor dest='" << (folder / "dvd").string()
                                    << "'><vmgm/><titleset><titles><video format='pal' aspect='4:3'/>"
                                       "<pgc><vob file='" << clip << "' chapters='0,0:02,0:04'/></pgc>"
                                       "<pgc><vob file='" << clip << "' chapters='0,0:03'/></pgc>"
                                       "</titles></titleset></dvdauthor>";
  return shell("VIDEO_FORMAT=PAL dvdauthor -x '" + (folder / "dvd.xml").string() + "' >/dev/null 2>&1") &&
         shell("xorriso -as mkisofs -V AURELON_DISC -o '" + (folder / "disc.iso").string() + "' '" +
               (folder / "dvd").string() + "' >/dev/null 2>&1");
}

}  // namespace dvdtest
