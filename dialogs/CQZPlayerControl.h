// The one interface through which an animation is driven, whatever plays
// it: a video file, an HTML5 page or a Flash movie. Every operation has an
// empty default, so a player overrides only what it supports; the callers
// compute with the units below, which every player must keep:
// - speeds are thousandths of the file's nominal rate (1000 nominal,
//   0 still, negative backwards);
// - frame rates are frames per 1000 seconds (15000 = 15 per second);
// - frames are numbered 0 to GetFrameCount() - 1.
#pragma once

#include "mfc/CWnd.h"

class CQZPlayerControl : public CWnd {
 public:
  // A player without a rate of its own reports one frame per second.
  static constexpr int kDefaultFrameRate = 1000;

  virtual void Play() {}
  virtual void Stop() {}
  virtual void Pause() {}
  virtual void Resume() {}
  // Loads the file; a player that cannot play it throws the dispatch
  // exception of its control.
  virtual void Open(LPCWSTR path) { (void)path; }
  // Non-zero scales the picture to the window, 0 shows its natural size.
  virtual void SetScaleMode(int stretch) { (void)stretch; }
  virtual int GetFrameCount() { return 0; }
  virtual void SetLoop(int loop) { (void)loop; }
  virtual void SetSpeed(int speed) { (void)speed; }
  virtual void GotoFrame(int frame) { (void)frame; }
  virtual void Unload() {}
  virtual void SetBackgroundColor(COLORREF color) { (void)color; }
  virtual int GetFrameRate() { return kDefaultFrameRate; }
  // 1: the file plays with its sound at its own rate; 0: silent, driven by
  // speed and frame calls.
  virtual void EnableSound(int enable) { (void)enable; }
  virtual void SetMute(int mute) { (void)mute; }
  virtual int IsSoundEnabled() { return 1; }
  // One step of a player that steps on its own timer.
  virtual void Tick() {}
  // Places the picture inside the player's window (its client pixels).
  virtual void SetBounds(int left, int top, int right, int bottom) {
    (void)left, (void)top, (void)right, (void)bottom;
  }

  // The frame a timer-stepped player starts from; the animation writes it
  // whenever it positions the player at its start frame.
  int StartFrame = 0;
};
