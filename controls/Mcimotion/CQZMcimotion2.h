// QZMcimotion2: a movie played inside the control's window, with speed and
// direction, pausing, seeking, repetition and placement (stretch, keep
// ratio, centre). Its times are frames; MovieDevice plays them in either
// direction at the speed asked.
#pragma once

#include <memory>
#include <string>

#include "com/ControlFrame.h"
#include "controls/Mcimotion/IQZMcimotion2.h"
#include "controls/Mcimotion/movie/MovieDevice.h"
#include "mfc/CRgn.h"

class CQZMcimotion2 final : public com::Control<IQZMcimotion2, CQZMcimotion2> {
 public:
  CQZMcimotion2();
  ~CQZMcimotion2() override;

  static std::span<const com::DispatchMember<CQZMcimotion2>> DispatchMembers(std::type_identity<IQZMcimotion2>);

  HRESULT get_FileName(BSTR* name) override;
  HRESULT put_FileName(BSTR name) override;
  HRESULT get_Repeat(LONG* repeat) override { return ReadValue(repeat_, repeat); }
  HRESULT put_Repeat(LONG repeat) override;
  HRESULT get_Speed(LONG* speed) override { return ReadValue(speed_, speed); }
  HRESULT put_Speed(LONG speed) override;
  HRESULT Play() override;
  HRESULT PlayReverse() override;
  HRESULT Stop() override;
  HRESULT Pause() override;
  HRESULT Resume() override;
  HRESULT Seek(LONG position) override;
  HRESULT SeekStart() override { return Seek(0); }
  HRESULT SeekEnd() override;
  HRESULT get_FrameRate(LONG* rate) override;
  HRESULT get_Length(LONG* length) override;
  HRESULT get_SrcWidth(LONG* width) override { return ReadValue(source_.cx, width); }
  HRESULT get_SrcHeight(LONG* height) override { return ReadValue(source_.cy, height); }
  HRESULT get_Stretch(LONG* stretch) override { return ReadValue(stretch_, stretch); }
  HRESULT put_Stretch(LONG stretch) override { return PutPlacement(stretch_, stretch); }
  HRESULT get_KeepRatio(LONG* keep) override { return ReadValue(keepRatio_, keep); }
  HRESULT put_KeepRatio(LONG keep) override { return PutPlacement(keepRatio_, keep); }
  HRESULT get_AutoSize(LONG* autoSize) override { return ReadValue(autoSize_, autoSize); }
  HRESULT put_AutoSize(LONG autoSize) override;
  HRESULT get_Center(LONG* center) override { return ReadValue(center_, center); }
  HRESULT put_Center(LONG center) override { return PutPlacement(center_, center); }
  HRESULT get_BgColor(LONG* color) override { return ReadValue(static_cast<LONG>(bgColor_), color); }
  HRESULT put_BgColor(LONG color) override;
  HRESULT CloseMovie() override;
  HRESULT get_SoundEnabled(LONG* enabled) override { return ReadValue(soundEnabled_, enabled); }
  HRESULT put_SoundEnabled(LONG enabled) override;

 protected:
  void OnDraw(HDC hdc, const RECT& bounds) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnWindowMade() override { OpenMovie(); }
  void OnPlaced() override { LayOut(); }

 private:
  HRESULT OpenMovie();
  void CloseDevice();
  HRESULT PutPlacement(LONG& field, LONG value);
  void LayOut();
  // Plays from `from` in the direction of Speed; a play running the
  // other way is replaced (its notification is the skipped one).
  HRESULT PlayFrom(LONG from);
  // Whatever runs stops where it is.
  void Halt();
  void Notified();
  HRESULT Failed();

  std::u16string fileName_;
  LONG repeat_ = 1;
  LONG speed_ = 1000;
  LONG stretch_ = 1;
  LONG keepRatio_ = 0;
  LONG autoSize_ = 0;
  LONG center_ = 0;
  LONG soundEnabled_ = 0;
  COLORREF bgColor_ = 0xFFFFFF;

  std::unique_ptr<MovieDevice> movie_;
  bool playing_ = false;
  bool skipNotify_ = false;
  SIZE source_{0, 0};
  LONG frameRate_ = -1;
  LONG pausedAt_ = 0;

  RECT movieRect_{};            // as the background region leaves it out
  RECT destination_{};          // left, top, width and height drawn
  CRgn background_;
};
