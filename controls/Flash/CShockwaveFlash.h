// The stand-in for the Shockwave Flash control: it keeps the movie's path
// and the variables set on the movie (so that they can be read back, as a
// movie's script would), reads the movie's frame count from its header, and
// draws a placeholder (the movie's file name and "n / N", the frame shown
// of the movie's frames, on the background colour) where the movie would
// play. No movie runs: the frame changes only when it is sent to one, and
// while "playing" the picture stands. No movie script runs either, so the
// control never fires FSCommand on its own.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "com/ControlFrame.h"
#include "controls/Flash/IShockwaveFlash.h"

class CShockwaveFlash final : public com::Control<IShockwaveFlash, CShockwaveFlash> {
 public:
  // The player version it answers: 10.0.
  static constexpr LONG kVersion = 10 << 16;

  CShockwaveFlash();

  static std::span<const com::DispatchMember<CShockwaveFlash>> DispatchMembers(std::type_identity<IShockwaveFlash>);

  HRESULT get_Movie(BSTR* path) override;
  HRESULT put_Movie(BSTR path) override;
  HRESULT SetVariable(BSTR name, BSTR value) override;
  HRESULT GetVariable(BSTR name, BSTR* value) override;
  HRESULT get_Loop(LONG* loop) override { return ReadValue(loop_, loop); }
  HRESULT put_Loop(LONG loop) override;
  HRESULT get_FrameNum(LONG* frame) override { return ReadValue(frame_, frame); }
  HRESULT Stop() override;
  HRESULT get_ScaleMode(LONG* mode) override { return ReadValue(scaleMode_, mode); }
  HRESULT put_ScaleMode(LONG mode) override;
  HRESULT get_BackgroundColor(LONG* color) override { return ReadValue(background_, color); }
  HRESULT put_BackgroundColor(LONG color) override;
  HRESULT get_TotalFrames(LONG* frames) override { return ReadValue(totalFrames_, frames); }
  HRESULT get_Playing(LONG* playing) override { return ReadValue(playing_, playing); }
  HRESULT put_Playing(LONG playing) override;
  HRESULT GotoFrame(LONG frame) override;
  HRESULT IsPlaying(LONG* playing) override { return ReadValue(playing_, playing); }
  HRESULT get_FlashVersion(LONG* version) override { return ReadValue(kVersion, version); }
  HRESULT LoadMovie(LONG layer, BSTR path) override;

 protected:
  void OnDraw(HDC hdc, const RECT& bounds) override;

 private:
  // Takes the movie's frame count from its header; false when the header
  // cannot be read (the movie is then empty).
  bool ReadMovie(const std::u16string& path);

  std::u16string movie_;
  LONG totalFrames_ = 0;
  LONG frame_ = 0;
  LONG playing_ = 0;
  LONG loop_ = 1;
  LONG scaleMode_ = 0;
  LONG background_ = 0xC0C0C0;  // grey until the host sets a colour
  std::map<std::u16string, std::u16string> variables_;
};
