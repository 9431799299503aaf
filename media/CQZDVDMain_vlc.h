// The DVD player window over libvlc. libvlc reports its state changes on its
// own thread and needs time to open a disc, so play and pause requests are
// recorded and carried out by a 100 ms timer at libvlc's next report: a disc
// starts hidden, is paused at its first report of playing, is positioned at
// the client's bookmark at the following report of pausing, and then follows
// the last request. An 80 ms timer keeps the picture's aspect and scale
// fitted to the window.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "media/CQZDVDMain.h"
#include "media/DvdPlayer.h"

class CQZDVDMain_vlc : public CQZDVDMain {
 public:
  enum : int { kVideoWindowId = 105000 };
  // Posted by libvlc's thread when the disc ends.
  enum : UINT { kEndOfDiscMessage = 1101 };
  enum : UINT_PTR { kStateTimer = 1, kAspectTimer = 2, kMenuTimer = 3, kPauseTimer = 4 };
  enum : UINT { kStatePeriod = 100, kAspectPeriod = 80, kMenuWait = 3000, kPauseRepeat = 50 };

  using PlayerFactory = std::function<std::unique_ptr<qz::Dvd_player>()>;

  CQZDVDMain_vlc();
  // Tests hand in a player of their own.
  explicit CQZDVDMain_vlc(PlayerFactory makePlayer);
  ~CQZDVDMain_vlc() override;

  long Restart() override;
  long Pause() override;
  long SetVolume(int volume) override;
  long SaveAndStop() override;
  long Play() override;
  long Open() override;
  int GetDomain() override;
  int GetState() override;
  long ShowMenu(int menu) override;
  CQZDVDMain* SetWaitForTitle(bool wait) override;
  int GetChapter() override;
  int GetChapterCount(int title) override;
  int GetTitle() override;
  int GetTitleCount() override;
  void SetChapter(int chapter) override;
  void Layout(int mode, int amount) override;
  long SetTitle(int title) override;
  long NextChapter() override;
  void SelectAndActivateButton(int button) override;
  int GetCurrentButton() override;
  void SetVideoWindow() override;
  void ReleaseGraph() override;
  int SetVideoRect(RECT rect) override;
  bool SaveBookmarks() override;
  bool GoToBookmark() override;
  bool IsPastBookmark() override;
  bool IsReady() override;
  bool LoadBookmarks(int* title, int* chapter, int* chapterCount, int64_t* timeMs) override;
  void SetAspectRatio() override;
  void SetZoomFactor(float factor) override;
  void SetBrightness(float brightness) override;
  void SetVideoAdjustment(float saturation) override;
  float GetBrightness() override;
  float GetVideoAdjustment() override;
  void SkipNextPlay() override;
  long StartPlaybackTimer() override;
  bool InstallMouseHook() override;
  void RemoveMouseHook() override;
  void SetAspect4To3(int aspect4To3) override;

  // libvlc's state number as a player state.
  static int MapState(int vlcState);
  // The decoder module the disc is opened with; empty for libvlc's own
  // choice. Only the codec-based DVD mode uses the decoder the preferences
  // chose; a choice whose module is not installed deletes every client's
  // bookmarks (they belong to that decoder) and plays with libvlc's choice.
  static std::string ChosenDecoder();
  // Where libvlc finds the disc: the drive's root (the folder its disc is
  // mounted at); empty without a drive.
  static std::string DiscLocation();

  CWnd& VideoWindow() { return m_videoWindow; }
  const CString& BookmarkPath() const { return m_strBookmarkPath; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg BOOL OnEraseBkgnd(CDC* dc);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg LRESULT OnEndOfDisc(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  enum : int { kNothingReported = 0, kPlayingReported = 1, kPausedReported = 2 };

  static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);
  void OnReport(qz::Dvd_player::Report report);
  void StepStartUp();
  void ShowVideo(bool show);
  // The video window's native window of the display, 0 without one.
  unsigned long NativeVideoWindow();
  static std::string CurrentDiscLabel();

  PlayerFactory m_makePlayer;
  std::unique_ptr<qz::Dvd_player> m_player;
  CWnd m_videoWindow;
  // Written by libvlc's thread, read and cleared by the user interface's.
  std::atomic<int> m_eventState{kNothingReported};
  bool m_bBrightnessSet = false;
  float m_fLastBrightness = 0.0f;
  bool m_bPlayWanted = false;
  bool m_bWaitTitle = false;
  bool m_bStarting = false;
  int m_nAspect4To3 = 0;
  bool m_bReady = false;
  bool m_bStarted = false;
  int m_nSkipNextPlay = 0;
  float m_fZoomFactor = 1.0f;
  CRect m_layoutRect;
  int64_t m_nBookmarkTime = 0;
  CString m_strBookmarkPath;
  int m_nChosenChapter = 0;
};
