// The video player: the player operations mapped onto the Mcimotion
// control's dispatch members. The control keeps the file, position, speed
// and loop; this class holds nothing. Every call is a dispatch call, so a
// failing one throws the control site's dispatch exception in the caller.
#pragma once

#include "dialogs/CQZMcimotion.h"

class CQZAVIControl : public CQZMcimotion {
 public:
  void Play() override;
  void Stop() override;
  void Pause() override;
  void Resume() override;
  void Open(LPCWSTR path) override;
  void SetScaleMode(int stretch) override;
  int GetFrameCount() override;
  void SetLoop(int loop) override;
  void SetSpeed(int speed) override;
  void GotoFrame(int frame) override;
  void Unload() override;
  void SetBackgroundColor(COLORREF color) override;
  int GetFrameRate() override;
  void EnableSound(int enable) override;
  int IsSoundEnabled() override;
  // Placement switches the animation sets once when it takes the control.
  void SetKeepRatio(int keep);
  void SetCenter(int center);

 private:
  void Call(DISPID id);
  void Put(DISPID id, LONG value);
  int Get(DISPID id) const;
};
