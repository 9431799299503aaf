// The Flash control's wrapper: the Shockwave Flash control made by its
// class id as a child window (or taken from a dialog item that names it),
// with the members the Flash player drives, called by dispatch id. It
// remembers what it last wrote to the control's Playing property, so that a
// player writes it only when it changes.
#pragma once

#include "dialogs/CQZPlayerControl.h"

class CFlashControl : public CQZPlayerControl {
 public:
  static const CLSID& GetClsid();
  static constexpr const char16_t* kClassId = u"{D27CDB6E-AE6D-11CF-96B8-444553540000}";

  BOOL Create(LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id);

  void PutLoop(bool loop);
  void StopMovie();
  // 0 shows the whole movie scaled to the window, 3 leaves it unscaled.
  void PutScaleMode(long mode);
  // 0xRRGGBB
  void PutBackgroundColor(long color);
  long GetTotalFrames();
  void GotoMovieFrame(long frame);
  bool IsMoviePlaying();
  // The player's major version.
  int GetMajorVersion();
  void LoadMovie(long layer, LPCWSTR path);
  void SetVariable(LPCWSTR name, LPCWSTR value);
  // Writes the Playing property unless it already holds that value.
  void WritePlaying(bool playing);

  // The last value written to Playing: 1, 0, or -1 before the first write.
  int PlayingState = -1;
};
