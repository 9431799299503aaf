// The session's DVD player window: one abstract window that the DVD
// instrument places in its client area and drives (start, pause, volume,
// titles, chapters, menus, zoom, picture adjustment and the client's resume
// position). On this system every DVD mode plays through libvlc
// (CQZDVDMain_vlc); the codec-based mode plays through the decoder chosen in
// the preferences.
//
// Calling order: CreateDvdPlayerWindow; create the window as a visible
// child (control id 5017, empty rectangle); Restart, whose negative answer
// (no disc, or one that cannot be read) means the caller destroys the
// object. To show the picture the caller re-parents the window, sizes it and
// calls SetVideoWindow.
#pragma once

#include <cstdint>

#include "mfc/CString.h"
#include "mfc/CWnd.h"

class CQZDVDMain : public CWnd {
 public:
  // Player states (GetState).
  enum : int { kStateNone = 0, kStateStopped = 1, kStateRunning = 2, kStatePaused = 3 };

  ~CQZDVDMain() override = default;

  virtual long Restart() = 0;
  virtual long Pause() = 0;
  // A percentage.
  virtual long SetVolume(int volume) = 0;
  virtual long SaveAndStop() = 0;
  virtual long Play() = 0;
  virtual long Open() = 0;
  virtual int GetDomain() = 0;
  virtual int GetState() = 0;
  virtual long ShowMenu(int menu) = 0;
  // The base version only stores the flag.
  virtual CQZDVDMain* SetWaitForTitle(bool wait);
  virtual int GetChapter() = 0;
  virtual int GetChapterCount(int title) = 0;
  virtual int GetTitle() = 0;
  virtual int GetTitleCount() = 0;
  virtual void SetChapter(int chapter) = 0;
  // Mode 0: the picture fills the window; mode 1: enlarged by `amount` per
  // mille.
  virtual void Layout(int mode, int amount) = 0;
  virtual long SetTitle(int title) = 0;
  virtual long NextChapter() = 0;
  virtual void SelectAndActivateButton(int button) = 0;
  virtual int GetCurrentButton() = 0;
  virtual void SetVideoWindow() = 0;
  virtual void ReleaseGraph() = 0;
  virtual int SetVideoRect(RECT rect) = 0;
  virtual bool SaveBookmarks() = 0;
  virtual bool GoToBookmark() = 0;
  virtual bool IsPastBookmark() = 0;
  virtual bool IsReady() = 0;
  virtual bool LoadBookmarks(int* title, int* chapter, int* chapterCount, int64_t* timeMs) = 0;
  virtual void SetAspectRatio() = 0;
  virtual void SetZoomFactor(float factor) = 0;
  virtual void SetBrightness(float brightness) = 0;
  virtual void SetVideoAdjustment(float saturation) = 0;
  virtual float GetBrightness() = 0;
  virtual float GetVideoAdjustment() = 0;
  virtual void SkipNextPlay() = 0;
  virtual long StartPlaybackTimer() = 0;
  virtual bool InstallMouseHook() = 0;
  virtual void RemoveMouseHook() = 0;
  // Nonzero: 4:3, zero: 16:9.
  virtual void SetAspect4To3(int aspect4To3) = 0;

 protected:
  bool m_bWaitForTitle = false;
};

// The player for the program's DVD mode (libvlc for every mode); its window
// is not yet made.
CQZDVDMain* CreateDvdPlayerWindow();
// The root of the DVD drive the last scan kept (its mount folder); empty
// when no drive was found. Always true.
bool GetDvdDriveLetter(CString* root);
