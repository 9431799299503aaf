// The shared helpers: audio CD drives over a drive list of the test's own
// and a disc image, monitor layouts, musical keys, animation folders and
// blank bitmaps.
#include <gtest/gtest.h>

#include <fstream>
#include <algorithm>
#include <map>

#include "TempDir.h"
#include "MessageWindow.h"
#include "acquisition/AudioCdDrives.h"
#include "acquisition/MidiFilePlayback.h"
#include "acquisition/SharedHelpers.h"
#include "datafiles/DvdDrive.h"
#include "gdi/Gdi.h"
#include "sound/MidiOut.h"
#include "win32/UserMonitors.h"
#include "win32/PlainWindowClass.h"
#include "win32/Thread.h"
#include "win32/Utf.h"

namespace {

// Shared by the cases and CountFromList, which receives nothing but the device path and so has to
// look its answer up here. Keys are full paths such as "/dev/sr1".
std::map<std::string, int>& TracksOnDisc() {
  static std::map<std::string, int> tracks;
  return tracks;
}
// A path the case didn't list is inserted with 0 tracks, so it counts as a drive without audio
// rather than failing.
int CountFromList(const std::string& device) { return TracksOnDisc()[device]; }

class AudioCdDrives : public ::testing::Test {
 protected:
  // The drive sources and AudioCDDrive are global, so the sources are saved before they are
  // redirected. Only the listings move to the temporary folder; names still resolve under "/dev",
  // which gives the paths TracksOnDisc is keyed by.
  void SetUp() override {
    saved_ = DvdSystemSources();
    DvdSystemSources().cdromInfo = (dir_.path() / "cdrom-info").string();
    DvdSystemSources().blockDevices = (dir_.path() / "block").string();
    DvdSystemSources().deviceFolder = "/dev";
    SetAudioTrackCounter(CountFromList);
    AudioCDDrive.Empty();
  }
  void TearDown() override {
    DvdSystemSources() = saved_;
    SetAudioTrackCounter(nullptr);
    AudioCDDrive.Empty();
  }
  // Each call truncates the file, replacing the former list. The stream is a temporary, closed at
  // the end of the statement, so the text is on disk before a search reads it.
  void Drives(const std::string& names) {
    std::ofstream(dir_.path() / "cdrom-info") << "CD-ROM information\n\ndrive name:\t" << names << "\n";
  }
  TempDir dir_;
  DvdSystem saved_;
};

TEST_F(AudioCdDrives, CountsAndTheFirstDriveWithAudio) {
  struct Case {
    const char* drives;
    std::map<std::string, int> tracks;
    // What FindAudioCDDrive returns, which is not the number of drives with audio: one drive
    // without tracks gives 1, and three drives of which two have tracks give 2.
    int found;
    const char16_t* chosen;
  };
  const Case cases[] = {
      {"", {}, 0, u""},
      {"sr0", {{"/dev/sr0", 0}}, 1, u""},
      {"sr0\tsr1\tsr2", {{"/dev/sr0", 0}, {"/dev/sr1", 12}, {"/dev/sr2", 3}}, 2, u"/dev/sr1"},
  };
  for (const Case& c : cases) {
    Drives(c.drives);
    TracksOnDisc() = c.tracks;
    // Without this, a drive chosen in an earlier case could pass for this one's result.
    AudioCDDrive.Empty();
    EXPECT_EQ(FindAudioCDDrive(), c.found) << c.drives;
    EXPECT_EQ(std::u16string(AudioCDDrive.GetString()), c.chosen) << c.drives;
  }
}

TEST_F(AudioCdDrives, LibcdioCountsTheAudioTracksOfADisc) {
  // Drops the CountFromList that SetUp installed, so that the disc image itself is read.
  SetAudioTrackCounter(nullptr);
  {
    std::ofstream bin(dir_.path() / "disc.bin", std::ios::binary);
    // 300 raw audio sectors of 2352 bytes, 75 to the second, make 4 s. The cue sheet starts track
    // 2 at 00:02:00, sector 150, so both tracks get 150 sectors.
    bin << std::string(2352 * 300, '\0');
  }
  std::ofstream(dir_.path() / "disc.cue") << "FILE \"disc.bin\" BINARY\n"
                                             "  TRACK 01 AUDIO\n"
                                             "    INDEX 01 00:00:00\n"
                                             "  TRACK 02 AUDIO\n"
                                             "    INDEX 01 00:02:00\n";
  const CString disc(std::u16string_view(win32::FromUtf8((dir_.path() / "disc.cue").string())));
  EXPECT_EQ(CountAudioTracks(disc), 2);
  EXPECT_TRUE(HasAudioTracks(disc));
  EXPECT_FALSE(HasAudioTracks(CString(_T("/dev/no-such-drive"))));
}

TEST(SharedHelpers, MonitorLayouts) {
  using win32::Monitor;
  // The whole monitor, then its work area, here 40 pixels shorter; the expected height of 1040 can
  // therefore only come from the second rectangle.
  const Monitor primary{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}};
  const Monitor right{{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}};
  const Monitor left{{-1280, 0, 0, 1024}, {-1280, 0, 0, 1024}};
  struct Case {
    const char* what;
    std::vector<Monitor> layout;
    bool primaryIsLeft;
  };
  const Case cases[] = {
      {"one monitor", {primary}, true},
      {"a monitor on the right", {primary, right}, true},
      {"a monitor on the left", {primary, left}, false},
      {"one on each side: the right one counts", {primary, left, right}, true},
  };
  for (const Case& c : cases) {
    win32::SetMonitorLayout(c.layout);
    int width = 0, height = 0;
    // Starts as the opposite of the expected answer, so a call that leaves it untouched fails.
    bool primaryIsLeft = !c.primaryIsLeft;
    EXPECT_TRUE(GetMonitorLayout(width, height, primaryIsLeft)) << c.what;
    EXPECT_EQ(width, 1920) << c.what;
    EXPECT_EQ(height, 1040) << c.what << ": the work area";
    EXPECT_EQ(primaryIsLeft, c.primaryIsLeft) << c.what;
  }
  // The layout outlives the test, so the last case's monitors are cleared.
  win32::SetMonitorLayout({});
}

TEST(SharedHelpers, NotesFoldersAndBitmaps) {
  // Key, octave, expected note. The rows fit 12 * (octave - 1) plus an offset for the key: key 12
  // in octave 4 is 36 + 9 = 45, while key 99 adds nothing to its 12.
  const std::tuple<int, int, int> notes[] = {{1, 5, 53}, {15, 5, 48}, {12, 4, 45}, {23, 1, 4}, {99, 2, 12}};
  for (auto [key, octave, note] : notes) EXPECT_EQ(GetScaleNoteNumber(key, octave), note) << key;
  EXPECT_EQ(GetAnimationCategoryFolder(5), CString(_T("AVI_With_Sound\\")));
  EXPECT_EQ(GetAnimationCategoryFolder(0), CString());
  for (int kind : {2, 1}) {
    HBITMAP bitmap = CreateBlankBitmap(nullptr, 40, 30, kind);
    ASSERT_NE(bitmap, nullptr);
    BITMAP info{};
    ASSERT_NE(GetObject(bitmap, sizeof info, &info), 0);
    EXPECT_EQ(info.bmWidth, 40);
    EXPECT_EQ(info.bmHeight, 30);
    if (kind == 2) EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(bitmap);
  }
}

// A window that keeps the playbacks' end notices.
LPARAM g_endedPlayback = 0;
LRESULT CALLBACK KeepEndNotice(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // For this message lParam is the id of the device that finished, comparable with what
  // PlayMidiFile returned. Aborted or failed playbacks leave the variable alone.
  if (message == MM_MCINOTIFY && wParam == MCI_NOTIFY_SUCCESSFUL) g_endedPlayback = lParam;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(SharedHelpers, AMidiFilePlaysAndTellsItsEnd) {
  sound::SetMidiOutputToMemory(true);
  TempDir dir;
  // One quarter-second note at 120 beats a minute, 96 ticks a beat.
  const unsigned char track[] = {0x00, 0xC0, 0x00, 0x00, 0x90, 0x3C, 0x64, 0x30, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
  // The track's length goes into the last byte alone, so the track can't grow beyond 255 bytes
  // without changing the zeros before it.
  const unsigned char header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0, 96, 'M', 'T', 'r', 'k', 0, 0, 0,
                                  sizeof track};
  {
    std::ofstream file(dir.path() / "tune.mid", std::ios::binary);
    file.write(reinterpret_cast<const char*>(header), sizeof header);
    file.write(reinterpret_cast<const char*>(track), sizeof track);
    std::ofstream(dir.path() / "noise.mid") << "not a tune";
  }
  // A failed start gives 0, which is why 0 can also mean "no playback ended yet" in
  // g_endedPlayback.
  EXPECT_EQ(PlayMidiFile(nullptr, CString(dir.File("noise.mid").c_str())), 0);

  static const char16_t* const className = win32::RegisterPlainWindowClass(u"MidiEndWindow", KeepEndNotice);
  HWND window = CreateWindowEx(0, className, u"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  g_endedPlayback = 0;
  const int id = PlayMidiFile(window, CString(dir.File("tune.mid").c_str()));
  ASSERT_GT(id, 0);
  std::vector<float> samples(48000 * 2);
  ASSERT_TRUE(sound::MixMidiOutput(samples.data(), 48000));
  EXPECT_GT(*std::max_element(samples.begin(), samples.end()), 0.001f) << "the note sounds";
  // The notice reaches the window only while this thread pumps messages. Up to 100 rounds of 20 ms
  // allow about 2 s for a quarter-second note, and a lost notice fails the check below instead of
  // hanging.
  for (int i = 0; i < 100 && g_endedPlayback == 0; ++i) {
    acqtest::MessageWindow::Pump();
    Sleep(20);
  }
  EXPECT_EQ(g_endedPlayback, id);
  CloseMidiFile(id);
  DestroyWindow(window);
}

}  // namespace
