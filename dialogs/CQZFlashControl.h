// The Flash player. A movie has no frame rate the program reads, so the
// player reports a nominal 12 frames per second and plays in one of two
// ways: on the movie's own time line with its sound (after EnableSound(1)),
// or stepped frame by frame on a 70 ms timer at the speed asked for,
// forwards or backwards, from the start frame of the player interface.
#pragma once

#include "dialogs/CFlashControl.h"
#include "mfc/MessageMap.h"

class CQZFlashControl : public CFlashControl {
 public:
  static constexpr UINT_PTR kStepTimer = 11;
  static constexpr UINT kStepPeriod = 70;
  static constexpr int kNominalFrameRate = 12000;

  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void Open(LPCWSTR path) override;
  void SetScaleMode(int stretch) override;
  int GetFrameCount() override;
  void SetLoop(int loop) override;
  void SetSpeed(int speed) override { Speed = speed; }
  void GotoFrame(int frame) override;
  void Unload() override;
  void SetBackgroundColor(COLORREF color) override;
  int GetFrameRate() override { return kNominalFrameRate; }
  void EnableSound(int enable) override;
  void SetMute(int mute) override;
  int IsSoundEnabled() override { return NativePlay; }
  void Tick() override;

  // Milliseconds between two steps at the speed: 83 at the nominal speed,
  // never below 1, however fast.
  static DWORD StepInterval(int speed);

  BYTE NativePlay = 0;
  BYTE Loop = 1;
  int Speed = 0;
  int ScaleMode = 0;
  int ShownFrame = 0;
  int Position = 0;
  UINT_PTR TimerId = 0;
  int FrameCount = 0;
  DWORD LastTick = 0;
  BYTE StepPaused = 0;

 protected:
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  void StartStepping();
  void StopStepping();
  // Moves the position by the steps, wrapping or holding at the ends.
  void Step(DWORD steps);
};
