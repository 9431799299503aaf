/*
 * Drives one MovieDevice from the control's properties and methods, and draws its picture inside
 * the control's window. Opening waits for a window; after that LayOut turns the placement flags
 * into a destination for the picture and a background region around it, which OnDraw uses. Plays
 * started by the methods go through PlayFrom, and the device reports back by window messages
 * handled in OnMessage. playing_, skipNotify_ and speed_ are shared between the two sides, so a
 * change of direction has to set them before the replaced play's notification is handled.
 */
#include "controls/Mcimotion/CQZMcimotion2.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "gdi/Gdi.h"
#include "sound/MidiOut.h"
#include "win32/Dialog.h"
#include "win32/User.h"

namespace {

// Dispatch ids from kMembers of the properties whose puts call SetDirty. SoundEnabled, 22, is not
// listed and its put leaves the control unmarked.
constexpr DISPID kPropertyMap[] = {1, 2, 3, 16, 17, 18, 19, 20};

// The longest device text the error box shows.
constexpr size_t kMaxErrorText = 256;

}  // namespace

// The region starts empty so that background_ holds a real object before the first LayOut replaces
// it.
CQZMcimotion2::CQZMcimotion2() : Control(CLSID_QZMcimotion2, DIID__IQZMcimotion2Events, kPropertyMap) {
  background_.CreateRectRgn(0, 0, 0, 0);
}

CQZMcimotion2::~CQZMcimotion2() { CloseDevice(); }

// The caller owns the returned string and frees it with SysFreeString.
HRESULT CQZMcimotion2::get_FileName(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = SysAllocString(fileName_.c_str());
  return S_OK;
}

// A null name counts as an empty one, which closes the movie. Without a window only the name is
// stored; OnWindowMade opens it later.
HRESULT CQZMcimotion2::put_FileName(BSTR name) {
  const std::u16string newName = name != nullptr ? name : u"";
  if (newName == fileName_) return S_OK;
  fileName_ = newName;
  SetDirty();
  return OpenMovie();
}

// Every device failure: a beep and the device's text in a box owned by the
// control's window.
HRESULT CQZMcimotion2::Failed() {
  // The text comes from movie_, so callers must report before they reset it.
  std::u16string text = movie_ ? movie_->Error() : u"";
  if (text.empty()) text = u"Unknown Error";
  if (text.size() > kMaxErrorText) text.resize(kMaxErrorText);
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(Window(), text.c_str(), u"MCI Error", MB_ICONEXCLAMATION);
  return E_UNEXPECTED;
}

// Each successful open puts Speed back to 1000 and forgets the cached frame rate, since both
// belong to the movie before.
HRESULT CQZMcimotion2::OpenMovie() {
  if (Window() == nullptr) return S_OK;
  CloseDevice();
  if (!fileName_.empty()) {
    movie_ = std::make_unique<MovieDevice>(Window());
    if (!movie_->Open(fileName_, soundEnabled_ != 0)) {
      // The message box runs its own message loop, so the window's messages can arrive here while
      // movie_ still holds the device that failed.
      Failed();
      movie_.reset();
      LayOut();
      Repaint();
      return E_INVALIDARG;
    }
    frameRate_ = -1;
    speed_ = 1000;
    source_ = movie_->Source();
  }
  LayOut();
  Repaint();
  return S_OK;
}

void CQZMcimotion2::CloseDevice() {
  movie_.reset();
  playing_ = false;
  skipNotify_ = false;
  pausedAt_ = 0;
  source_ = {0, 0};
}

// fileName_ stays, so get_FileName still answers the name after the movie is gone.
HRESULT CQZMcimotion2::CloseMovie() {
  CloseDevice();
  LayOut();
  Repaint();
  return S_OK;
}

// Must run again whenever the bounds, the source size or a placement flag changes, because OnDraw
// only reads the stored results.
void CQZMcimotion2::LayOut() {
  const RECT bounds = Bounds();
  const int width = bounds.right;
  const int height = bounds.bottom;
  // A CRgn must give up its old region before it can hold a new one.
  background_.DeleteObject();
  background_.CreateRectRgn(0, 0, width + 1, height + 1);
  // Without a movie the region stays whole and the old rectangles remain, which is harmless
  // because OnDraw reads destination_ only with a movie.
  if (!movie_) return;
  const int w = source_.cx;
  const int h = source_.cy;
  if (stretch_ == 0 && center_ == 0) {
    movieRect_ = {0, 0, w, h};
    destination_ = {0, 0, w, h};
  } else if (stretch_ == 0) {
    const int left = (width - w) / 2;
    const int top = (height - h) / 2;
    movieRect_ = {left, top, left + w, top + h};
    destination_ = {left, top, w, h};
  } else {
    if (keepRatio_ == 0) {
      movieRect_ = {0, 0, width, height};
    } else {
      const double ratio = static_cast<double>(w) / h;
      // The width the movie would take at full height. In a 400 by 200 control a 160 by 160 movie
      // spans 200, so it is fitted to the height; centred, it runs from 100 to 299 and is drawn
      // 200 wide.
      const int spanned = static_cast<int>(std::trunc(ratio * height));
      if (spanned < width) {
        const int left = center_ != 0 ? (width - spanned) / 2 : 0;
        movieRect_ = {left, 0, left + spanned - 1, height};
      } else {
        // The full width is used instead, and the height follows from the ratio: a 320 by 80 movie
        // in that control becomes 100 high, with top at 50 when centred.
        const int across = static_cast<int>(std::trunc(width / ratio));
        const int top = center_ != 0 ? (height - across) / 2 : 0;
        movieRect_ = {0, top, width, top + across - 1};
      }
    }
    // This RECT holds a width and a height in right and bottom, not coordinates.
    destination_ = {movieRect_.left, movieRect_.top, movieRect_.right - movieRect_.left + 1,
                    movieRect_.bottom - movieRect_.top + 1};
  }
  CRgn movie;
  movie.CreateRectRgn(movieRect_.left, movieRect_.top, movieRect_.right, movieRect_.bottom);
  background_.CombineRgn(&background_, &movie, RGN_DIFF);
}

void CQZMcimotion2::OnDraw(HDC hdc, const RECT& bounds) {
  HBRUSH brush = CreateSolidBrush(bgColor_);
  if (movie_) {
    movie_->Draw(hdc, destination_.left, destination_.top, destination_.right, destination_.bottom);
    FillRgn(hdc, background_, brush);
  } else {
    FillRect(hdc, &bounds, brush);
  }
  DeleteObject(brush);
}

// Shared by Stretch, KeepRatio and Center. Raw numbers are compared, so going from 1 to 2 still
// lays out again though both mean true.
HRESULT CQZMcimotion2::PutPlacement(LONG& field, LONG value) {
  if (field == value) return S_OK;
  field = value;
  SetDirty();
  LayOut();
  Repaint();
  return S_OK;
}

HRESULT CQZMcimotion2::put_BgColor(LONG color) {
  if (bgColor_ == static_cast<COLORREF>(color)) return S_OK;
  bgColor_ = static_cast<COLORREF>(color);
  SetDirty();
  if (stretch_ == 0 || keepRatio_ != 0) Repaint();
  return S_OK;
}

HRESULT CQZMcimotion2::put_AutoSize(LONG autoSize) {
  if (autoSize_ != autoSize) SetDirty();
  autoSize_ = autoSize;
  return S_OK;
}

HRESULT CQZMcimotion2::put_SoundEnabled(LONG enabled) {
  if (soundEnabled_ == enabled) return S_OK;
  soundEnabled_ = enabled;
  if (movie_) movie_->SetSound(enabled != 0);
  return S_OK;
}

// The device is asked once per movie; -1 marks a rate not yet read and is also the answer without
// a movie.
HRESULT CQZMcimotion2::get_FrameRate(LONG* rate) {
  if (rate == nullptr) return E_POINTER;
  if (movie_ && frameRate_ == -1) frameRate_ = movie_->FrameRate();
  *rate = movie_ ? frameRate_ : -1;
  return S_OK;
}

HRESULT CQZMcimotion2::get_Length(LONG* length) { return ReadValue(movie_ ? movie_->Length() : LONG{0}, length); }

HRESULT CQZMcimotion2::Play() {
  if (!movie_ || speed_ == 0) return S_OK;
  LONG from = movie_->Position();
  // A play from the end it runs to starts again from the other end when
  // the movie repeats.
  if (!movie_->Playing() && repeat_ != 0) {
    // With 100 frames, a forward play standing at 99 restarts at 0, and a backward one standing at
    // 0 restarts at 99.
    if (speed_ > 0 && from >= movie_->Length() - 1) from = 0;
    if (speed_ < 0 && from <= 0) from = movie_->Length() - 1;
  }
  return PlayFrom(from);
}

HRESULT CQZMcimotion2::PlayReverse() {
  // Negating Speed while playing already plays the other way.
  const bool wasPlaying = playing_;
  // Turns the direction rather than forcing reverse: 1000 becomes -1000, and a second call makes
  // it 1000 again.
  const HRESULT hr = put_Speed(-speed_);
  if (FAILED(hr) || (wasPlaying && speed_ != 0)) return hr;
  return Play();
}

// Needs movie_ to be set; the callers check it. The direction is compared before the device starts
// the new play, while it still tells the old one.
HRESULT CQZMcimotion2::PlayFrom(LONG from) {
  const bool runningOtherWay = playing_ && movie_->PlaysForward() != (speed_ > 0);
  if (runningOtherWay) PostMessage(Window(), MM_MCINOTIFY, MCI_NOTIFY_SUPERSEDED, 0);
  if (!movie_->PlayFrom(from, speed_)) return Failed();
  playing_ = true;
  return S_OK;
}

void CQZMcimotion2::Halt() {
  if (movie_) movie_->Halt();
}

HRESULT CQZMcimotion2::put_Speed(LONG speed) {
  if (speed == speed_) return S_OK;
  // Needs the old speed_, so it precedes the assignment. While playing, 1000 to -500 turns the
  // movie, but 1000 to 500 only changes its pace through SetSpeed.
  const bool turned = playing_ && speed != 0 && ((speed < 0) != (speed_ < 0));
  skipNotify_ = turned;
  speed_ = speed;
  SetDirty();
  if (!movie_) return S_OK;
  if (speed == 0) return Pause();
  if (turned) return PlayFrom(movie_->Position());
  movie_->SetSpeed(speed);
  return S_OK;
}

HRESULT CQZMcimotion2::put_Repeat(LONG repeat) {
  if (repeat == repeat_) return S_OK;
  repeat_ = repeat;
  SetDirty();
  if (!movie_ || !playing_) return S_OK;
  return PlayFrom(movie_->Position());
}

// Clearing pausedAt_ makes a later Resume start at frame 0, whereas Play asks the device for its
// position.
HRESULT CQZMcimotion2::Stop() {
  if (!movie_) return S_OK;
  Halt();
  pausedAt_ = 0;
  playing_ = false;
  return S_OK;
}

HRESULT CQZMcimotion2::Pause() {
  if (!movie_) return S_OK;
  // Both values are read before Halt, which ends the play they describe.
  const bool wasPlaying = movie_->Playing();
  const LONG at = std::min(movie_->Position(), movie_->Length());
  Halt();
  // The movie stands at the frame saved, whatever frame the play had on
  // its way to the window.
  if (wasPlaying && !movie_->ShowFrame(at)) return Failed();
  pausedAt_ = at;
  playing_ = false;
  return S_OK;
}

// Plays on from the position Pause saved, in the direction of Speed.
HRESULT CQZMcimotion2::Resume() {
  if (!movie_) return S_OK;
  // With Speed 0 nothing can play, so the saved frame is only shown.
  if (speed_ == 0) return Seek(pausedAt_);
  return PlayFrom(pausedAt_);
}

HRESULT CQZMcimotion2::Seek(LONG position) {
  if (!movie_) return S_OK;
  // The play is ended first, so playing_ is already false if the frame cannot be shown.
  Halt();
  playing_ = false;
  if (!movie_->ShowFrame(position)) return Failed();
  Repaint();
  return S_OK;
}

HRESULT CQZMcimotion2::SeekEnd() { return movie_ ? Seek(movie_->Length() - 1) : S_OK; }

// The end of a play command: a replaced play's end is the one skipped.
void CQZMcimotion2::Notified() {
  // The skip is used up by one notification; the next one clears playing_ again.
  if (skipNotify_) {
    skipNotify_ = false;
  } else {
    playing_ = false;
  }
}

// Messages answered with true end here; the others go on to MouseFrame. Posted device messages can
// arrive after the movie was closed, hence the checks of movie_.
bool CQZMcimotion2::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_MOUSEMOVE:
      return true;
    case MM_MCINOTIFY:
      Notified();
      return true;
    case MovieDevice::kFrameMessage:
      if (movie_) {
        movie_->FrameTaken();
        Repaint();
      }
      return true;
    case MovieDevice::kEndMessage:
      if (movie_ && movie_->Ended(wParam)) {
        if (lParam != 0) {
          // Cleared before the box opens, because calls made during its message loop would
          // otherwise find a play that has ended.
          playing_ = false;
          Failed();
          return true;
        }
        const LONG start = speed_ > 0 ? 0 : movie_->Length() - 1;
        // A successful repeat skips Notified, so playing_ stays true across the restart; a failed
        // one falls through and ends the play.
        if (repeat_ != 0 && movie_->PlayFrom(start, speed_)) return true;
        Notified();
      }
      return true;
    case WM_DESTROY:
      if (movie_) movie_->Halt();
      break;
    default:
      break;
  }
  return MouseFrame(message, wParam, lParam, result, 1);
}

namespace {

using M = CQZMcimotion2;

// A get and a put of one property share an id, and a property with only a get, such as Length, is
// read-only to scripts.
const com::DispatchMember<M> kMembers[] = {
    com::PropGet<&M::get_FileName>(u"FileName", 1),       com::PropPut<&M::put_FileName>(u"FileName", 1),
    com::PropGet<&M::get_Repeat>(u"Repeat", 2),           com::PropPut<&M::put_Repeat>(u"Repeat", 2),
    com::PropGet<&M::get_Speed>(u"Speed", 3),             com::PropPut<&M::put_Speed>(u"Speed", 3),
    com::Method<&M::Play>(u"Play", 4),                    com::Method<&M::PlayReverse>(u"PlayReverse", 5),
    com::Method<&M::Stop>(u"Stop", 6),                    com::Method<&M::Pause>(u"Pause", 7),
    com::Method<&M::Resume>(u"Resume", 8),                com::Method<&M::Seek>(u"Seek", 9),
    com::Method<&M::SeekStart>(u"SeekStart", 10),         com::Method<&M::SeekEnd>(u"SeekEnd", 11),
    com::PropGet<&M::get_FrameRate>(u"FrameRate", 12),    com::PropGet<&M::get_Length>(u"Length", 13),
    com::PropGet<&M::get_SrcWidth>(u"SrcWidth", 14),      com::PropGet<&M::get_SrcHeight>(u"SrcHeight", 15),
    com::PropGet<&M::get_Stretch>(u"Stretch", 16),        com::PropPut<&M::put_Stretch>(u"Stretch", 16),
    com::PropGet<&M::get_KeepRatio>(u"KeepRatio", 17),    com::PropPut<&M::put_KeepRatio>(u"KeepRatio", 17),
    com::PropGet<&M::get_AutoSize>(u"AutoSize", 18),      com::PropPut<&M::put_AutoSize>(u"AutoSize", 18),
    com::PropGet<&M::get_Center>(u"Center", 19),          com::PropPut<&M::put_Center>(u"Center", 19),
    com::PropGet<&M::get_BgColor>(u"BgColor", 20),        com::PropPut<&M::put_BgColor>(u"BgColor", 20),
    com::Method<&M::CloseMovie>(u"CloseMovie", 21),       com::PropGet<&M::get_SoundEnabled>(u"SoundEnabled", 22),
    com::PropPut<&M::put_SoundEnabled>(u"SoundEnabled", 22),
};

}  // namespace

std::span<const com::DispatchMember<CQZMcimotion2>> CQZMcimotion2::DispatchMembers(
    std::type_identity<IQZMcimotion2>) {
  return kMembers;
}
