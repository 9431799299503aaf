#include "dialogs/CQZFlashControl.h"

#include <cmath>

#include "win32/Time.h"

BEGIN_MESSAGE_MAP(CQZFlashControl, CFlashControl)
  ON_WM_TIMER()
END_MESSAGE_MAP()

void CQZFlashControl::OnTimer(UINT_PTR id) {
  if (TimerId != 0 && id == TimerId) Tick();
  CFlashControl::OnTimer(id);
}

DWORD CQZFlashControl::StepInterval(int speed) {
  const float framesPerSecond = (float(speed) / 1000.0f) * 12.0f;
  const auto interval = DWORD(std::fabs(1000.0f / framesPerSecond));
  return interval > 0 ? interval : 1;
}

void CQZFlashControl::StartStepping() {
  FrameCount = GetFrameCount();
  Position = StartFrame;
  TimerId = SetTimer(kStepTimer, kStepPeriod);
  LastTick = GetTickCount();
  StepPaused = 0;
}

void CQZFlashControl::StopStepping() {
  KillTimer(TimerId);
  TimerId = 0;
  StepPaused = 0;
}

void CQZFlashControl::Play() {
  if (TimerId != 0) {
    if (!NativePlay) return;  // already stepping
    Stop();
  }
  if (IsMoviePlaying()) {
    if (NativePlay) return;
    Stop();
  }
  if (!NativePlay) return StartStepping();
  WritePlaying(true);
  PutScaleMode(ScaleMode);
  PutLoop(Loop != 0);
}

void CQZFlashControl::Stop() {
  if (TimerId != 0) StopStepping();
  if (IsMoviePlaying() && PlayingState != 0) WritePlaying(false);
}

void CQZFlashControl::Pause() {
  if (!NativePlay) {
    StepPaused = 1;
    return;
  }
  WritePlaying(false);
}

void CQZFlashControl::Resume() {
  if (!NativePlay) {
    StepPaused = 0;
    return;
  }
  WritePlaying(true);
  PutLoop(Loop != 0);
  PutScaleMode(ScaleMode);
}

void CQZFlashControl::Open(LPCWSTR path) {
  LoadMovie(0, path);
  WritePlaying(false);
  StopMovie();
}

void CQZFlashControl::SetScaleMode(int stretch) {
  ScaleMode = stretch != 0 ? 0 : 3;
  PutScaleMode(ScaleMode);
}

int CQZFlashControl::GetFrameCount() { return int(GetTotalFrames()); }

void CQZFlashControl::SetLoop(int loop) {
  Loop = loop == 1;
  if (NativePlay) PutLoop(Loop != 0);
}

void CQZFlashControl::GotoFrame(int frame) {
  if (TimerId != 0) StopStepping();
  GotoMovieFrame(frame);
  PutScaleMode(ScaleMode);
}

// Players of version 6 and older cannot unload a movie from its layer.
void CQZFlashControl::Unload() {
  if (GetMajorVersion() > 6) LoadMovie(0, u"");
}

void CQZFlashControl::SetBackgroundColor(COLORREF color) {
  PutBackgroundColor(long(GetRValue(color)) << 16 | long(GetGValue(color)) << 8 | long(GetBValue(color)));
}

void CQZFlashControl::EnableSound(int enable) {
  NativePlay = enable == 1;
  if (NativePlay) PutLoop(Loop != 0);
}

void CQZFlashControl::SetMute(int mute) { SetVariable(u"globalVolume", mute == 1 ? u"100" : u"0"); }

// Each step restarts the count from now, so time beyond whole intervals is
// dropped: on the 70 ms timer twice the nominal speed (41 ms) still moves
// one frame a tick, half of it (166 ms) one frame every third tick.
void CQZFlashControl::Tick() {
  if (NativePlay) return;
  const DWORD now = GetTickCount();
  if (StepPaused || Speed == 0) {
    LastTick = now;
    return;
  }
  const DWORD steps = (now - LastTick) / StepInterval(Speed);
  if (steps == 0) return;
  LastTick = now;
  Step(steps);
  if (Position == ShownFrame) return;
  GotoMovieFrame(Position);
  ShownFrame = Position;
  PutScaleMode(ScaleMode);
}

void CQZFlashControl::Step(DWORD steps) {
  const int last = FrameCount - 1;
  if (Speed > 0) {
    Position += int(steps);
    if (Position >= FrameCount) Position = Loop ? 0 : last;
  } else {
    Position -= int(steps);
    if (Position < 0) Position = Loop ? last : 0;
  }
}
