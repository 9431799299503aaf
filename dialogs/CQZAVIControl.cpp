/*
 * Drives a movie control through OLE automation. The methods pass a dispatch id to Call for
 * actions, to Put for setting integer properties or to Get for reading them; Open and GotoFrame
 * use the base class helpers directly because they pass a string and an argument. No state is kept
 * here.
 */
#include "dialogs/CQZAVIControl.h"

namespace {
// These are the control's own dispatch ids, so they have to match its type library.
enum : DISPID {
  kFileName = 1, kRepeat = 2, kSpeed = 3, kPlay = 4, kAviStop = 6, kPause = 7, kResume = 8, kSeek = 9,
  kFrameRate = 12, kLength = 13, kStretch = 16, kKeepRatio = 17, kCenter = 19, kBgColor = 20, kCloseMovie = 21,
  kSoundEnabled = 22,
};
}  // namespace

void CQZAVIControl::Call(DISPID id) { InvokeHelper(id, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CQZAVIControl::Put(DISPID id, LONG value) { SetProperty(id, VT_I4, value); }

int CQZAVIControl::Get(DISPID id) const {
  // Stays zero if the read stores nothing.
  LONG value = 0;
  GetProperty(id, VT_I4, &value);
  return int(value);
}

void CQZAVIControl::Play() { Call(kPlay); }
void CQZAVIControl::Stop() { Call(kAviStop); }
void CQZAVIControl::Pause() { Call(kPause); }
void CQZAVIControl::Resume() { Call(kResume); }
void CQZAVIControl::Open(LPCWSTR path) { SetProperty(kFileName, VT_BSTR, path); }
void CQZAVIControl::SetScaleMode(int stretch) { Put(kStretch, stretch); }
int CQZAVIControl::GetFrameCount() { return Get(kLength); }
void CQZAVIControl::SetLoop(int loop) { Put(kRepeat, loop); }
void CQZAVIControl::SetSpeed(int speed) { Put(kSpeed, speed); }

void CQZAVIControl::GotoFrame(int frame) {
  // Tells InvokeHelper to fetch one 32-bit integer from the variable arguments, hence the LONG
  // cast.
  static const BYTE kParams[] = VTS_I4;
  InvokeHelper(kSeek, DISPATCH_METHOD, VT_EMPTY, nullptr, kParams, LONG(frame));
}

void CQZAVIControl::Unload() { Call(kCloseMovie); }
void CQZAVIControl::SetBackgroundColor(COLORREF color) { Put(kBgColor, LONG(color)); }
int CQZAVIControl::GetFrameRate() { return Get(kFrameRate); }
void CQZAVIControl::EnableSound(int enable) { Put(kSoundEnabled, enable); }
int CQZAVIControl::IsSoundEnabled() { return Get(kSoundEnabled); }
void CQZAVIControl::SetKeepRatio(int keep) { Put(kKeepRatio, keep); }
void CQZAVIControl::SetCenter(int center) { Put(kCenter, center); }
