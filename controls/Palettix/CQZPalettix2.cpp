/*
 * Loads a bitmap as a DIB section, keeps it selected in a memory DC, and animates it by rotating a
 * copy of its colour table and writing that back, so a step changes no pixel. Start sets a window
 * timer or a worker going; both drive StepLocked, which turns table_ and moves index_ together, so
 * index_ says how far the table stands from the file's order. LayOut places and scales the picture
 * and works out the background region that OnDraw fills around it. lock_ covers picture, table and
 * index, while wakeMutex_ serves only the worker's sleep. The worker takes lock_ for each step, so
 * it must be joined with lock_ free.
 */
#include "controls/Palettix/CQZPalettix2.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>
#include <vector>

#include "com/Bstr.h"
#include "com/DispatchBind.h"
#include "gdi/Gdi.h"
#include "win32/Time.h"
#include "win32/User.h"

namespace {

// The ids of the writable properties, as kMembers numbers them; the read-only 7, 12 and 13 and the
// methods 3 and 4 are left out.
constexpr DISPID kPropertyMap[] = {1, 2, 5, 6, 8, 9, 10, 11, 14};

// The colour count of the screen, read once: -1 on screens with more than
// 256 colours, where a turned table shows only after a repaint.
int ScreenColors() {
  HDC screen = GetDC(nullptr);
  const int colors = GetDeviceCaps(screen, NUMCOLORS);
  ReleaseDC(nullptr, screen);
  return colors;
}

}  // namespace

CQZPalettix2::CQZPalettix2()
    : Control(CLSID_QZPalettix2, DIID__IQZPalettix2Events, kPropertyMap), screenColors_(ScreenColors()) {
  // An empty region exists from the start, so that a draw before the first layout has a region to
  // fill.
  background_.CreateRectRgn(0, 0, 0, 0);
}

// Stop ends one driver only: the timer if one is set, otherwise the worker. StopWorker follows
// because a std::thread destroyed while still joinable terminates the process. Both run before
// lock_ is taken, since the worker may need it to finish its step.
CQZPalettix2::~CQZPalettix2() {
  Stop();
  StopWorker();
  std::lock_guard lock(lock_);
  ClearPictureLocked();
}

// The caller owns the returned string and frees it with SysFreeString.
HRESULT CQZPalettix2::get_FileName(BSTR* name) {
  if (name == nullptr) return E_POINTER;
  *name = SysAllocString(fileName_.c_str());
  return S_OK;
}

// A null name counts as empty, and an empty name removes the picture and succeeds. The animation
// is stopped before lock_ is taken and is not resumed; the host has to call Start again. The new
// name is kept even when its file cannot be loaded.
HRESULT CQZPalettix2::put_FileName(BSTR name) {
  const std::u16string newName = name != nullptr ? name : u"";
  if (newName == fileName_) return S_OK;
  Stop();
  bool loaded = false;
  {
    std::lock_guard lock(lock_);
    ClearPictureLocked();
    fileName_ = newName;
    SetDirty();
    loaded = LoadLocked();
    if (!loaded) ClearPictureLocked();
  }
  LayOut();
  Repaint(nullptr, true);
  return loaded ? S_OK : E_INVALIDARG;
}

// Works on a half-built or absent picture too, as each handle is tested first. index_ is left
// alone on purpose: LoadLocked reads it to turn the next picture equally far.
void CQZPalettix2::ClearPictureLocked() {
  if (memoryDc_ != nullptr) {
    // GDI does not delete a bitmap that is selected into a DC, so the DC's first bitmap goes back
    // in before anything is deleted.
    SelectObject(memoryDc_, oldBitmap_);
    DeleteDC(memoryDc_);
  }
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  if (palette_ != nullptr) DeleteObject(palette_);
  memoryDc_ = nullptr;
  oldBitmap_ = nullptr;
  bitmap_ = nullptr;
  palette_ = nullptr;
  size_ = {0, 0};
  bitsPerPixel_ = 0;
  numColors_ = 0;
  rescaled_ = false;
  table_.fill({});
}

// Loads the picture at its own size and turns it to the index it had, so
// that a reload or a new picture keeps the rotation the host set.
bool CQZPalettix2::LoadLocked() {
  if (fileName_.empty()) return true;
  const int former = index_;
  ClearPictureLocked();
  // LR_CREATEDIBSECTION keeps the file's own colour table with the bitmap; a device-dependent
  // bitmap would have none to turn.
  bitmap_ = static_cast<HBITMAP>(
      LoadImage(nullptr, fileName_.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (bitmap_ == nullptr) return false;
  DIBSECTION section{};
  GetObject(bitmap_, sizeof(section), &section);
  size_ = {section.dsBm.bmWidth, section.dsBm.bmHeight};
  bitsPerPixel_ = section.dsBm.bmBitsPixel;
  memoryDc_ = CreateCompatibleDC(nullptr);
  oldBitmap_ = SelectObject(memoryDc_, bitmap_);
  // Yields 0 for pictures without a colour table, such as 24-bit ones. numColors_ == 0 then makes
  // stepping and Index do nothing.
  numColors_ = static_cast<int>(GetDIBColorTable(memoryDc_, 0, 256, table_.data()));
  if (numColors_ > 0) {
    // LOGPALETTE already holds one entry, so the buffer has room for one more than is used.
    std::vector<BYTE> storage(sizeof(LOGPALETTE) + numColors_ * sizeof(PALETTEENTRY));
    auto* logical = reinterpret_cast<LOGPALETTE*>(storage.data());
    logical->palVersion = 0x300;
    logical->palNumEntries = static_cast<WORD>(numColors_);
    // RGBQUAD stores blue first and PALETTEENTRY red first, hence the copy by field. The palette
    // keeps the file's order; later turns change only the DIB's table.
    for (int i = 0; i < numColors_; ++i)
      logical->palPalEntry[i] = {table_[i].rgbRed, table_[i].rgbGreen, table_[i].rgbBlue, 0};
    palette_ = CreatePalette(logical);
  } else {
    palette_ = CreateHalftonePalette(memoryDc_);
  }
  // The fresh table stands at 0. Without this reset SetIndexLocked would find the wanted index
  // already set and leave the table unturned. The former index is clamped to the new picture: 40
  // stays 40 with 256 colours but becomes 15 with 16.
  index_ = 0;
  SetIndexLocked(former);
  if (Window() != nullptr) InvalidateRect(Window(), nullptr, TRUE);
  return true;
}

// Takes lock_ itself; the mutex is recursive, so a caller that holds it may still call this.
void CQZPalettix2::LayOut() {
  std::lock_guard lock(lock_);
  const RECT bounds = Bounds();
  const int width = bounds.right;
  const int height = bounds.bottom;
  // Scaling replaces the bitmap, so each stretched layout starts again from the file; otherwise
  // every resize would scale pixels that were already scaled.
  if (stretch_ != 0 && bitmap_ != nullptr) LoadLocked();
  background_.DeleteObject();
  // The right and bottom of the bounds are inclusive here while regions exclude theirs, hence the
  // added 1.
  background_.CreateRectRgn(0, 0, width + 1, height + 1);
  if (bitmap_ == nullptr) {
    SetRectEmpty(&pictureRect_);
    return;
  }
  const int w = size_.cx;
  const int h = size_.cy;
  if (stretch_ == 0) {
    // A picture 100 wide in a width of 300 gets left (300 - 100 + 1) / 2 = 100 and covers 100 to
    // 199. A larger picture gets a negative left and is cut on both sides.
    const int left = center_ != 0 ? (width - w + 1) / 2 : 0;
    const int top = center_ != 0 ? (height - h + 1) / 2 : 0;
    pictureRect_ = {left, top, left + w - 1, top + h - 1};
  } else if (keepRatio_ == 0) {
    pictureRect_ = {0, 0, width, height};
  } else {
    // Full height is tried first, and full width is used if that is too wide. For bounds of 400 by
    // 300 and a 200 by 100 picture the ratio is 2 and spanned is 600, so across becomes 400 / 2 =
    // 200; centred, the top is 50 and the rows run from 50 to 249.
    const float ratio = static_cast<float>(w) / static_cast<float>(h);
    const int spanned = static_cast<int>(std::trunc(height * ratio));
    if (spanned < width) {
      const int left = center_ != 0 ? (width - spanned) / 2 : 0;
      pictureRect_ = {left, 0, left + spanned - 1, height};
    } else {
      const int across = static_cast<int>(std::trunc(width / ratio));
      const int top = center_ != 0 ? (height - across) / 2 : 0;
      pictureRect_ = {0, top, width, top + across - 1};
    }
  }
  // The picture is scaled once per layout to the rectangle it shows in,
  // so that a centred picture keeps its proportions.
  if (stretch_ != 0)
    RescaleLocked({pictureRect_.right - pictureRect_.left + 1, pictureRect_.bottom - pictureRect_.top + 1});
  // Cutting the picture out of the background lets OnDraw paint each area once, so the fill never
  // flashes over the picture.
  CRgn picture;
  picture.CreateRectRgn(pictureRect_.left, pictureRect_.top, pictureRect_.right + 1, pictureRect_.bottom + 1);
  background_.CombineRgn(&background_, &picture, RGN_DIFF);
}

// A picture of the new size with the same colour table; palette pictures
// keep their indices (nearest pixel, as COLORONCOLOR stretching picks).
void CQZPalettix2::RescaleLocked(SIZE size) {
  // A size that is empty or already right needs no new bitmap, yet counts as scaled, so that
  // put_KeepRatio still lays out again.
  if (size.cx <= 0 || size.cy <= 0 || (size.cx == size_.cx && size.cy == size_.cy)) {
    rescaled_ = true;
    return;
  }
  std::vector<BYTE> storage(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
  auto* info = reinterpret_cast<BITMAPINFO*>(storage.data());
  // The negative height makes the rows run top-down. A picture with a colour table becomes 8-bit
  // even if it had fewer bits, so its table can still be turned; others become 32-bit.
  info->bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, static_cast<WORD>(numColors_ > 0 ? 8 : 32),
                     BI_RGB, 0, 0, 0, static_cast<DWORD>(numColors_), 0};
  // The table is copied as it is turned now, so the scaled picture continues at the same index.
  std::copy_n(table_.begin(), numColors_, info->bmiColors);
  void* bits = nullptr;
  HBITMAP scaled = CreateDIBSection(memoryDc_, info, DIB_RGB_COLORS, &bits, nullptr, 0);
  // The unscaled picture stays in use; OnDraw sees that its size differs from pictureRect_ and
  // stretches while drawing.
  if (scaled == nullptr) return;
  HDC scaledDc = CreateCompatibleDC(memoryDc_);
  HGDIOBJ old = SelectObject(scaledDc, scaled);
  if (numColors_ > 0 && bitsPerPixel_ == 8) {
    DIBSECTION source{};
    GetObject(bitmap_, sizeof(source), &source);
    const auto* from = static_cast<const BYTE*>(source.dsBm.bmBits);
    const size_t fromStride = source.dsBm.bmWidthBytes;
    // DIB rows are padded to a multiple of 4 bytes: a width of 401 takes 404.
    const size_t toStride = (static_cast<size_t>(size.cx) + 3) & ~size_t{3};
    // Growing 100 rows to 200, new row 50 reads source row 100 - 1 - 50 * 100 / 200 = 74. The
    // products are formed in 64 bits so that large sizes do not overflow.
    for (int y = 0; y < size.cy; ++y) {
      // The source is bottom-up, the new picture top-down.
      const int sourceRow = size_.cy - 1 - static_cast<int>(static_cast<long long>(y) * size_.cy / size.cy);
      for (int x = 0; x < size.cx; ++x)
        static_cast<BYTE*>(bits)[toStride * y + x] =
            from[fromStride * sourceRow + static_cast<size_t>(static_cast<long long>(x) * size_.cx / size.cx)];
    }
  } else {
    SetStretchBltMode(scaledDc, COLORONCOLOR);
    StretchBlt(scaledDc, 0, 0, size.cx, size.cy, memoryDc_, 0, 0, size_.cx, size_.cy, SRCCOPY);
  }
  // A bitmap can be selected into only one DC at a time, so the new one leaves scaledDc first.
  // Selecting it into memoryDc_ then frees the old bitmap for deletion. oldBitmap_ stays the DC's
  // first bitmap and must not be overwritten here.
  SelectObject(scaledDc, old);
  DeleteDC(scaledDc);
  SelectObject(memoryDc_, scaled);
  DeleteObject(bitmap_);
  bitmap_ = scaled;
  size_ = size;
  rescaled_ = true;
}

void CQZPalettix2::OnDraw(HDC hdc, const RECT&) {
  std::lock_guard lock(lock_);
  if (bitmap_ != nullptr) {
    // Selected as a foreground palette for the picture; the former palette returns before the DC
    // is handed back.
    HPALETTE old = SelectPalette(hdc, palette_, FALSE);
    RealizePalette(hdc);
    const int width = pictureRect_.right - pictureRect_.left + 1;
    const int height = pictureRect_.bottom - pictureRect_.top + 1;
    if (width == size_.cx && height == size_.cy) {
      BitBlt(hdc, pictureRect_.left, pictureRect_.top, width, height, memoryDc_, 0, 0, SRCCOPY);
    } else {
      SetStretchBltMode(hdc, COLORONCOLOR);
      StretchBlt(hdc, pictureRect_.left, pictureRect_.top, width, height, memoryDc_, 0, 0, size_.cx, size_.cy,
                 SRCCOPY);
    }
    SelectPalette(hdc, old, TRUE);
  }
  HBRUSH brush = CreateSolidBrush(bgColor_);
  FillRgn(hdc, background_, brush);
  DeleteObject(brush);
}

// Writes the turned table into the bitmap, then asks for a repaint where the screen needs one.
// Nothing is erased first, because OnDraw covers picture and background itself.
void CQZPalettix2::ShowColorsLocked(bool updateNow) {
  SetDIBColorTable(memoryDc_, 0, static_cast<UINT>(numColors_), table_.data());
  if (screenColors_ != -1 || Window() == nullptr) return;
  InvalidateRect(Window(), nullptr, FALSE);
  if (updateNow) UpdateNow();
}

// Moves the table by one: forward, entry i takes entry i + 1 (entry 0 goes
// to the end through the scratch entry); backward the other way.
void CQZPalettix2::RotateLocked(int steps, bool forward) {
  const int n = numColors_;
  if (n == 0) return;
  steps %= n;
  if (forward) {
    std::rotate(table_.begin(), table_.begin() + steps, table_.begin() + n);
  } else {
    std::rotate(table_.begin(), table_.begin() + (n - steps), table_.begin() + n);
  }
}

// Runs on the user-interface thread (timer) or the worker; only the
// user-interface thread paints at once.
void CQZPalettix2::StepLocked(bool fromWorker) {
  const int n = numColors_;
  const SHORT rate = rate_.load();
  if (Window() == nullptr || n == 0 || rate == 0) return;
  if (loop_.load() == 0 && ((rate > 0 && index_ == n - 1) || (rate < 0 && index_ == 0))) return;
  RotateLocked(1, rate > 0);
  index_ = rate > 0 ? (index_ + 1) % n : (index_ + n - 1) % n;
  ShowColorsLocked(!fromWorker);
}

// False when the table stays as it is.
bool CQZPalettix2::SetIndexLocked(int index) {
  const int n = numColors_;
  if (bitmap_ == nullptr || n == 0) return false;
  // Values out of range are clamped, not refused: with 16 colours, 99 becomes 15 and -1 becomes 0.
  index = std::clamp(index, 0, n - 1);
  if (index == index_) return false;
  RotateLocked(std::abs(index - index_), index > index_);
  index_ = index;
  ShowColorsLocked(true);
  return true;
}

HRESULT CQZPalettix2::get_Index(SHORT* index) {
  std::lock_guard lock(lock_);
  return ReadValue(static_cast<SHORT>(index_), index);
}

HRESULT CQZPalettix2::put_Index(SHORT index) {
  std::lock_guard lock(lock_);
  if (SetIndexLocked(index)) SetDirty();
  return S_OK;
}

// A running timer is replaced at once with the new interval: Rate -25 gives 1000 / 25 = 40 ms.
// Rate 0 removes the timer, and a later nonzero Rate does not bring it back without Start.
HRESULT CQZPalettix2::put_Rate(SHORT rate) {
  const SHORT old = rate_.exchange(rate);
  if (old == rate) return S_OK;
  SetDirty();
  if (timer_ != 0) {
    KillTimer(Window(), timer_);
    timer_ = 0;
    if (rate != 0) timer_ = SetTimer(Window(), kTimerId, 1000 / std::abs(rate), nullptr);
  }
  wake_.notify_all();
  return S_OK;
}

HRESULT CQZPalettix2::put_Loop(LONG loop) {
  if (loop_.exchange(loop) != loop) SetDirty();
  return S_OK;
}

// Without a rate or a picture there is nothing to animate, and the call still succeeds. UseTimer
// is read here, when the animation starts.
HRESULT CQZPalettix2::Start() {
  const SHORT rate = rate_.load();
  if (rate == 0 || bitmap_ == nullptr) return S_OK;
  if (useTimer_ != 0) {
    if (timer_ == 0 && Window() != nullptr) timer_ = SetTimer(Window(), kTimerId, 1000 / std::abs(rate), nullptr);
    return S_OK;
  }
  if (running_.load()) return S_OK;
  // Assigning to a std::thread that is still joinable would terminate the process.
  if (worker_.joinable()) worker_.join();  // a worker that ended at Rate 0
  // Set before the thread exists, as RunWorker leaves its loop as soon as it reads false.
  running_ = true;
  worker_ = std::thread(&CQZPalettix2::RunWorker, this);
  return S_OK;
}

HRESULT CQZPalettix2::Stop() {
  if (timer_ != 0) {
    StopTimer();
  } else {
    StopWorker();
  }
  return S_OK;
}

void CQZPalettix2::StopTimer() {
  if (Window() != nullptr) KillTimer(Window(), timer_);
  timer_ = 0;
}

// The worker ends at the end of its step or sleep; stopping waits for it,
// so it never leaves the table half turned.
void CQZPalettix2::StopWorker() {
  {
    // Changing the flag under the mutex keeps the worker from testing it, missing the notification
    // and then sleeping out its whole pause.
    std::lock_guard lock(wakeMutex_);
    running_ = false;
  }
  wake_.notify_all();
  // The caller must not hold lock_: the worker may be waiting for it, and the join would never
  // return.
  if (worker_.joinable()) worker_.join();
}

void CQZPalettix2::RunWorker() {
  while (running_.load()) {
    const SHORT rate = rate_.load();
    if (rate == 0) break;
    {
      // Held for the step only, so that drawing and property calls get through during the pause.
      std::lock_guard lock(lock_);
      StepLocked(true);
    }
    // Whole milliseconds: Rate -3 pauses 333 ms, and 1500 gives 0.
    const auto pause = std::chrono::milliseconds(std::abs(1000 / rate));
    // Above 1000 steps a second there is no pause: the next step follows
    // once others have had the processor.
    if (pause.count() == 0) {
      std::this_thread::yield();
      continue;
    }
    // On the platform's clock, as the timer's steps are.
    std::unique_lock wait(wakeMutex_);
    win32::CurrentClock().WaitFor(wait, wake_, pause, [this] { return !running_.load(); });
  }
  // After ending at Rate 0 this lets Start launch a new worker.
  running_ = false;
}

HRESULT CQZPalettix2::put_Stretch(LONG stretch) {
  if (stretch_ == stretch) return S_OK;
  stretch_ = stretch;
  SetDirty();
  {
    std::lock_guard lock(lock_);
    // Brings back the file's own pixels and size. LayOut reloads only while stretching, so after
    // switching it off the scaled copy would otherwise remain.
    if (bitmap_ != nullptr) LoadLocked();
  }
  LayOut();
  Repaint(nullptr, true);
  return S_OK;
}

HRESULT CQZPalettix2::put_KeepRatio(LONG keep) {
  if (keepRatio_ == keep) return S_OK;
  keepRatio_ = keep;
  SetDirty();
  // Before the picture has been scaled the ratio changes nothing visible, so the value is only
  // stored.
  if (!rescaled_) return S_OK;
  LayOut();
  Repaint(nullptr, true);
  return S_OK;
}

HRESULT CQZPalettix2::put_Center(LONG center) {
  if (center_ == center) return S_OK;
  center_ = center;
  SetDirty();
  LayOut();
  Repaint(nullptr, true);
  return S_OK;
}

HRESULT CQZPalettix2::put_BgColor(LONG color) {
  if (bgColor_ == static_cast<COLORREF>(color)) return S_OK;
  bgColor_ = static_cast<COLORREF>(color);
  SetDirty();
  // A picture stretched without keeping its ratio covers the control and leaves no background to
  // repaint.
  if (stretch_ == 0 || keepRatio_ != 0) Repaint();
  return S_OK;
}

// Takes effect at the next Start; a running animation keeps its driver.
HRESULT CQZPalettix2::put_UseTimer(LONG use) {
  if (useTimer_ != use) SetDirty();
  useTimer_ = use;
  return S_OK;
}

// Timer steps arrive on the window's own thread and therefore paint at once. On WM_DESTROY the
// timer is removed while the window still exists, and the message goes on to the frame.
bool CQZPalettix2::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == WM_TIMER && wParam == kTimerId) {
    std::lock_guard lock(lock_);
    StepLocked(false);
    *result = 0;
    return true;
  }
  if (message == WM_DESTROY && timer_ != 0) StopTimer();
  return MouseFrame(message, wParam, lParam, result);
}

namespace {

using P = CQZPalettix2;

// Names and ids that Automation clients bind to; a changed id breaks clients that stored it.
// Entries with only a PropGet are read-only.
const com::DispatchMember<P> kMembers[] = {
    com::PropGet<&P::get_FileName>(u"FileName", 1),   com::PropPut<&P::put_FileName>(u"FileName", 1),
    com::PropGet<&P::get_Rate>(u"Rate", 2),           com::PropPut<&P::put_Rate>(u"Rate", 2),
    com::Method<&P::Start>(u"Start", 3),              com::Method<&P::Stop>(u"Stop", 4),
    com::PropGet<&P::get_Loop>(u"Loop", 5),           com::PropPut<&P::put_Loop>(u"Loop", 5),
    com::PropGet<&P::get_Index>(u"Index", 6),         com::PropPut<&P::put_Index>(u"Index", 6),
    com::PropGet<&P::get_NumColors>(u"NumColors", 7), com::PropGet<&P::get_Stretch>(u"Stretch", 8),
    com::PropPut<&P::put_Stretch>(u"Stretch", 8),     com::PropGet<&P::get_KeepRatio>(u"KeepRatio", 9),
    com::PropPut<&P::put_KeepRatio>(u"KeepRatio", 9), com::PropGet<&P::get_Center>(u"Center", 10),
    com::PropPut<&P::put_Center>(u"Center", 10),      com::PropGet<&P::get_BgColor>(u"BgColor", 11),
    com::PropPut<&P::put_BgColor>(u"BgColor", 11),    com::PropGet<&P::get_SrcWidth>(u"SrcWidth", 12),
    com::PropGet<&P::get_SrcHeight>(u"SrcHeight", 13), com::PropGet<&P::get_UseTimer>(u"UseTimer", 14),
    com::PropPut<&P::put_UseTimer>(u"UseTimer", 14),
};

}  // namespace

std::span<const com::DispatchMember<CQZPalettix2>> CQZPalettix2::DispatchMembers(std::type_identity<IQZPalettix2>) {
  return kMembers;
}
