// A DVD player that records what it is asked ("SetZoomFactor(0.1)", ...)
// and answers from fields the test sets: its state, readiness, chapters and
// bookmark. Published as the session's player while it lives.
#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "media/CQZDVDMain.h"
#include "media/SessionDvd.h"

// Requests made of the player are kept as text in one list, while its queries answer from public
// fields or fixed values, so a test sets the fields, runs the code under test and reads the list.
// The transport calls also move the state that GetState reports, so a pause followed by a query
// agrees. Nothing plays, and the calls that log nothing leave no trace. The two-argument
// constructor publishes the object in the session and the destructor withdraws it, so the player
// must outlive the code that finds it there.
class RecordingDvdPlayer : public CQZDVDMain {
 public:
  // A player whose window its owner makes.
  RecordingDvdPlayer() = default;
  // A child of `parent` (control id 5017, empty rectangle), published as
  // ready or not.
  RecordingDvdPlayer(CWnd* parent, bool ready) {
    CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), parent, 5017);
    // Publishing comes after the window is created, so whoever finds the player in the session
    // finds its window too. This replaces whatever player was published before.
    TheSessionDvd() = SessionDvd{this, ready};
  }
  ~RecordingDvdPlayer() override {
    // A player published later stays: if B took A's place, destroying A leaves B in the session.
    if (TheSessionDvd().player == this) TheSessionDvd() = SessionDvd{};
    // A default-constructed player that was never given a window has none to destroy.
    if (m_hWnd) DestroyWindow();
  }

  // Calls stay in the order made and nothing here empties the list, so a test interested in one
  // step clears it first.
  std::vector<std::string> calls;
  int state = kStateStopped;
  // Answers IsReady only; the constructor's `ready` goes into the session's record and may differ
  // from this.
  bool playbackReady = true;
  int chapter = 1, chapterCount = 12, title = 1;
  bool hasBookmark = false;
  int bookmarkChapter = 4, bookmarkChapterCount = 9;

  // Matches at the start of the text only: "SetVideo" finds SetVideoWindow, SetVideoRect and
  // SetVideoAdjustment, and an empty prefix finds every call.
  std::vector<std::string> Of(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
      if (call.rfind(prefix, 0) == 0) found.push_back(call);
    return found;
  }
  // %g rounds to six significant digits and drops trailing zeros, so the float 0.1, which widens
  // to 0.10000000149, is logged as "0.1".
  static std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
  }

  // What opening the disc answers: a status, or an exception when set.
  long restartStatus = 0;
  bool restartThrows = false;
  long Restart() override {
    Log("Restart");
    // Thrown after logging, so a failed restart is still on record; the exception wins over
    // restartStatus.
    if (restartThrows) throw std::runtime_error("the disc cannot be read");
    return restartStatus;
  }
  long Pause() override {
    state = kStatePaused;
    return Log("Pause");
  }
  long SetVolume(int volume) override { return Log("SetVolume(" + std::to_string(volume) + ")"); }
  long SaveAndStop() override {
    state = kStateStopped;
    return Log("SaveAndStop");
  }
  long Play() override {
    state = kStateRunning;
    return Log("Play");
  }
  long Open() override { return Log("Open"); }
  int GetDomain() override { return 4; }
  int GetState() override { return state; }
  long ShowMenu(int menu) override { return Log("ShowMenu(" + std::to_string(menu) + ")"); }
  int GetChapter() override { return chapter; }
  int GetChapterCount(int) override { return chapterCount; }
  int GetTitle() override { return title; }
  int GetTitleCount() override { return 1; }
  // Only recorded: `chapter` keeps its value, so GetChapter goes on answering what the test set.
  void SetChapter(int c) override { Log("SetChapter(" + std::to_string(c) + ")"); }
  void Layout(int mode, int amount) override {
    Log("Layout(" + std::to_string(mode) + "," + std::to_string(amount) + ")");
  }
  long SetTitle(int t) override { return Log("SetTitle(" + std::to_string(t) + ")"); }
  long NextChapter() override { return Log("NextChapter"); }
  void SelectAndActivateButton(int) override {}
  int GetCurrentButton() override { return 0; }
  void SetVideoWindow() override { Log("SetVideoWindow"); }
  void ReleaseGraph() override {}
  int SetVideoRect(RECT) override { return Log("SetVideoRect"); }
  bool SaveBookmarks() override { return true; }
  bool GoToBookmark() override { return true; }
  bool IsPastBookmark() override { return false; }
  bool IsReady() override { return playbackReady; }
  // Without a bookmark the outputs are left untouched. With one, all four pointers are written
  // unchecked and must be valid.
  bool LoadBookmarks(int* t, int* c, int* count, int64_t* time) override {
    if (!hasBookmark) return false;
    *t = 1;
    *c = bookmarkChapter;
    *count = bookmarkChapterCount;
    *time = 0;
    return true;
  }
  void SetAspectRatio() override {}
  void SetZoomFactor(float factor) override { Log("SetZoomFactor(" + Number(factor) + ")"); }
  void SetBrightness(float b) override { Log("SetBrightness(" + Number(b) + ")"); }
  void SetVideoAdjustment(float s) override { Log("SetVideoAdjustment(" + Number(s) + ")"); }
  float GetBrightness() override { return 0.5f; }
  float GetVideoAdjustment() override { return 0.5f; }
  void SkipNextPlay() override {}
  long StartPlaybackTimer() override { return 0; }
  bool InstallMouseHook() override { return true; }
  void RemoveMouseHook() override {}
  void SetAspect4To3(int aspect) override { Log("SetAspect4To3(" + std::to_string(aspect) + ")"); }

 private:
  // Returning 0 lets an override record its call and give its answer in one statement.
  long Log(const std::string& call) {
    calls.push_back(call);
    return 0;
  }
};
