/*
 * Turns typed calls into automation calls on the control, through SetProperty, GetProperty and
 * InvokeHelper. The control must have been created or attached before the other instance methods
 * are used.
 */
#include "dialogs/CFlashControl.h"

namespace {
// These ids are fixed by the control's own interface and must match it.
enum : DISPID {
  kLoop = 106, kFlashStop = 113, kScaleMode = 120, kBackgroundColor = 123, kTotalFrames = 124, kPlaying = 125,
  kGotoFrame = 127, kIsPlaying = 129, kFlashVersion = 132, kLoadMovie = 142, kSetVariable = 151,
};
}  // namespace

const CLSID& CFlashControl::GetClsid() {
  // The same id stands as text in kClassId; the two must stay equal.
  static const CLSID clsid = {0xD27CDB6E, 0xAE6D, 0x11CF, {0x96, 0xB8, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
  return clsid;
}

BOOL CFlashControl::Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(GetClsid(), windowName, style, rect, parent, id);
}

void CFlashControl::PutLoop(bool loop) { SetProperty(kLoop, VT_BOOL, int(loop)); }

void CFlashControl::StopMovie() { InvokeHelper(kFlashStop, DISPATCH_METHOD, VT_EMPTY, nullptr, nullptr); }

void CFlashControl::PutScaleMode(long mode) { SetProperty(kScaleMode, VT_I4, LONG(mode)); }

void CFlashControl::PutBackgroundColor(long color) { SetProperty(kBackgroundColor, VT_I4, LONG(color)); }

long CFlashControl::GetTotalFrames() {
  LONG frames = 0;
  GetProperty(kTotalFrames, VT_I4, &frames);
  return frames;
}

void CFlashControl::GotoMovieFrame(long frame) {
  // One VTS code per argument, in order. The arguments are variadic and go unchecked by the
  // compiler, hence the cast to LONG.
  static const BYTE kParams[] = VTS_I4;
  InvokeHelper(kGotoFrame, DISPATCH_METHOD, VT_EMPTY, nullptr, kParams, LONG(frame));
}

bool CFlashControl::IsMoviePlaying() {
  // For VT_BOOL InvokeHelper writes a full BOOL, so a C++ bool would be too small here.
  BOOL playing = FALSE;
  InvokeHelper(kIsPlaying, DISPATCH_METHOD, VT_BOOL, &playing, nullptr);
  return playing != FALSE;
}

int CFlashControl::GetMajorVersion() {
  LONG version = 0;
  GetProperty(kFlashVersion, VT_I4, &version);
  // The major number is in the high word: 0x000B0002 gives 11.
  return int(version >> 16);
}

void CFlashControl::LoadMovie(long layer, LPCWSTR path) {
  static const BYTE kParams[] = VTS_I4 VTS_BSTR;
  InvokeHelper(kLoadMovie, DISPATCH_METHOD, VT_EMPTY, nullptr, kParams, LONG(layer), path);
}

void CFlashControl::SetVariable(LPCWSTR name, LPCWSTR value) {
  static const BYTE kParams[] = VTS_BSTR VTS_BSTR;
  InvokeHelper(kSetVariable, DISPATCH_METHOD, VT_EMPTY, nullptr, kParams, name, value);
}

void CFlashControl::WritePlaying(bool playing) {
  // PlayingState starts at -1, which equals neither 0 nor 1, so the first call always writes. It
  // holds the last request; IsMoviePlaying asks the control itself.
  if (PlayingState == int(playing)) return;
  SetProperty(kPlaying, VT_BOOL, int(playing));
  PlayingState = int(playing);
}
