// The video stream instrument on the fake screen host: a media library of
// its own in a temporary data root, renderers that record what they are
// asked, and [Video] rows made by code.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "RenderEngine/RenderControl.h"
#include "ScopedEnvironment.h"
#include "ScreenFiles.h"
#include "SteppedClock.h"
#include "instruments/CVideoStreamInstrument.h"
#include "instruments/InstrumentRows.h"
#include "media/tests/MediaTestSupport.h"

namespace videotest {

namespace fs = std::filesystem;

// Every call a fake renderer took, "web:Play(1,30)" and so on, in order.
struct RendererLog {
  // Both renderers of a test write into this one list, so the order between web and media calls
  // can be checked too.
  std::vector<std::string> calls;
  // Matches only at the start of a call: "web:" gives everything the web renderer took, "web:Play"
  // its play calls. An empty prefix returns the whole list.
  std::vector<std::string> Of(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
};

// A real child window with no playback behind it. Requests go to the log; the position and index
// it reports are plain fields that a test can set. Setting the background colour and creating or
// destroying the renderer leave no entry.
class FakeRenderer : public qz::render_interface {
 public:
  // The log is held by reference and must outlive the renderer. The window is made without
  // WS_VISIBLE, so it starts hidden.
  FakeRenderer(CWnd* parent, const CRect& rect, std::string name, RendererLog& log) : name_(std::move(name)), log_(log) {
    CreateEx(0, nullptr, u"", WS_CHILD, rect, parent, 0);
  }
  void SetBackgroundColour(COLORREF) override {}
  void Stop() override { Log("Stop"); }
  void Close() override { Log("Close"); }
  void Open(const std::u16string& path) override {
    // Logs what follows the last slash or backslash, which keeps temporary folders out of the
    // expected texts: a path ending in "clips/a.mp4" gives "Open(a.mp4)". Without a separator,
    // npos + 1 wraps to 0 and the whole path is logged.
    Log("Open(" + win32::ToUtf8(path).substr(win32::ToUtf8(path).find_last_of("\\/") + 1) + ")");
  }
  void Play(int index, float start) override {
    // GetCurrentIndex answers with this index afterwards. The start time is only logged; position
    // does not follow it.
    current = index;
    Log("Play(" + std::to_string(index) + "," + Number(start) + ")");
  }
  void Pause() override { Log("Pause"); }
  void Resume() override { Log("Resume"); }
  void SetPixelation(float x) override { Log("SetPixelation(" + Number(x) + ")"); }
  void SetTunnel(float x) override { Log("SetTunnel(" + Number(x) + ")"); }
  void SetVolume(float x) override { Log("SetVolume(" + Number(x) + ")"); }
  void SetBlur(float x) override { Log("SetBlur(" + Number(x) + ")"); }
  void SetZoom(float z) override { Log("SetZoom(" + Number(z) + ")"); }
  void CreateRenderer() override {}
  void DestroyRenderer() override {}
  float GetPosition() override { return position; }
  int GetCurrentIndex() override { return current; }

  // %g writes no trailing zeros, so 30.0f is logged as "30" and 0.5f as "0.5".
  static std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

  float position = 0;
  int current = 0;

 private:
  void Log(const std::string& call) { log_.calls.push_back(name_ + ":" + call); }
  std::string name_;
  RendererLog& log_;
};

// n counts from 0 and must stay within 0 to 3, the four ids of the table.
inline const char* Uuid(int n) {
  static const char* ids[] = {"00000000-0000-4000-8000-000000000001", "00000000-0000-4000-8000-000000000002",
                              "00000000-0000-4000-8000-000000000003", "00000000-0000-4000-8000-000000000004"};
  return ids[n];
}

// Replaces the instrument's library and both renderer factories with fakes for the length of one
// test. Entries and the video row are written first, then Load opens the screen on them.
class VideoStreamTest : public ScreenFileTest {
 protected:
  void SetUp() override {
    ScreenFileTest::SetUp();
    log.calls.clear();
    environment.Set("AURELON_COMMON_APPDATA", appData.path().string());
    fs::create_directories(MetaDir());
    fs::create_directories(dir.path() / "Clients" / "1");
    fs::create_directories(dir.path() / "clips");
    library = CMediaLibrary::Create([this] { return std::make_unique<mediatest::FakePlayer>(players); });
    // Parts() hands out shared state that outlasts a test. The copy is put back in TearDown,
    // because the lambdas set below hold this fixture's address.
    saved = CVideoStreamInstrument::Parts();
    CVideoStreamInstrument::Parts().library = [this]() -> CMediaLibrary& { return *library; };
    CVideoStreamInstrument::Parts().makeWebRenderer = [this](CWnd* parent, const CRect& rect) {
      return std::make_unique<FakeRenderer>(parent, rect, "web", log);
    };
    CVideoStreamInstrument::Parts().makeMediaRenderer = [this](CWnd* parent, const CRect& rect) {
      return std::make_unique<FakeRenderer>(parent, rect, "media", log);
    };
  }
  void TearDown() override {
    // The base teardown runs while the fake parts and the library are still in place; the library
    // is stopped last.
    ScreenFileTest::TearDown();
    CVideoStreamInstrument::Parts() = saved;
    library->Stop(10000);
  }

  fs::path MetaDir() const { return appData.path() / "Veltrane" / "Aurelon" / "Video" / "meta"; }

  // A library entry: a local file (written), a link or a web video.
  void AddEntry(int n, int type, const std::string& name) {
    std::string path = name;
    if (type == kMediaLocalFile) {
      const fs::path file = dir.path() / "clips" / (name + ".mp4");
      std::ofstream(file) << "x";
      path = file.string();
    } else if (type == kMediaWebVideo) {
      path = "https://www.youtube.com/watch?v=" + name;
    }
    // Indexed by the entry type, so the order must agree with the media type constants; place 0 is
    // unused by them.
    const char* kinds[] = {"", "Local", "Link", "YT"};
    std::ofstream(MetaDir() / (std::string(Uuid(n)) + ".meta"))
        << "[meta]\r\nname=" << name << "\r\ntype=" << kinds[type] << "\r\npath=" << path << "\r\nid=" << Uuid(n)
        << "\r\n";
  }

  // Writes control 1 and its video row with full high volume and transition times of 1. tune runs
  // last and can override any of these.
  void AddVideo(const CString& fileName, const std::function<void(CRecVideoInstrument&)>& tune = {}) {
    AddControl(1, CVideoStreamInstrument::kType, 0, 0, 320, 200);
    AddRow<CRecVideoInstrument>(screenPath, [&](CRecVideoInstrument& r) {
      r.ControlID = 1;
      r.FileName = fileName;
      r.BackgroundColor = RGB(0, 0, 0);
      r.HighVolumeValue = 100;
      for (short* time : {&r.PixelationTransitionTime, &r.TunnelVisionTransitionTime, &r.BlurTransitionTime,
                          &r.SizeTransitionTime})
        *time = 1;
      if (tune) tune(r);
    });
  }
  // Takes Uuid numbers, counted from 0, and keeps their order in the playlist.
  static CString Playlist(std::initializer_list<int> entries) {
    std::vector<CString> ids;
    for (int n : entries) ids.push_back(CString(win32::FromUtf8(Uuid(n))));
    return BuildPlaylistText(ids);
  }

  // Searching by the video stream type is what makes the unchecked static_cast valid.
  CVideoStreamInstrument* Load() {
    CTestHost& screen = OpenScreen();
    screen.LoadScreenInstruments(false, true);
    return static_cast<CVideoStreamInstrument*>(screen.FindInstrument(CVideoStreamInstrument::kType, -1, true));
  }
  // Reads the row through a new recordset, so it shows what reached the database and not what the
  // instrument holds in memory.
  CString StoredFileName() {
    CRecVideoInstrument row(&host->ScreenDatabase());
    EXPECT_EQ(OpenInstrumentRow(row, 1), CInstrument::kLoaded);
    return row.FileName;
  }
  fs::path BookmarksFile() const { return dir.path() / "Clients" / "1" / "video_bookmarks.json"; }

  testsupport::SteppedClock clock;
  TempDir appData;
  ScopedEnvironment environment;
  // Declared before library and so destroyed after it: the players the library makes write into
  // this log.
  mediatest::PlayerLog players;
  std::shared_ptr<CMediaLibrary> library;
  VideoStreamParts saved;
  RendererLog log;
};

}  // namespace videotest
