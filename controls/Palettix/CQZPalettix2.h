// QZPalettix2: a palette picture animated by turning its colour table, so
// that stripes and rings drawn with graded indices appear to flow. The
// steps come from a window timer or a worker thread; the colour table, the
// index and the picture are shared by both under one lock.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include "com/ControlFrame.h"
#include "controls/Palettix/IQZPalettix2.h"
#include "mfc/CRgn.h"

class CQZPalettix2 final : public com::Control<IQZPalettix2, CQZPalettix2> {
 public:
  static constexpr UINT_PTR kTimerId = 11111;

  CQZPalettix2();
  ~CQZPalettix2() override;

  static std::span<const com::DispatchMember<CQZPalettix2>> DispatchMembers(std::type_identity<IQZPalettix2>);

  HRESULT get_FileName(BSTR* name) override;
  HRESULT put_FileName(BSTR name) override;
  HRESULT get_Rate(SHORT* rate) override { return ReadValue(rate_.load(), rate); }
  HRESULT put_Rate(SHORT rate) override;
  HRESULT Start() override;
  HRESULT Stop() override;
  HRESULT get_Loop(LONG* loop) override { return ReadValue(loop_.load(), loop); }
  HRESULT put_Loop(LONG loop) override;
  HRESULT get_Index(SHORT* index) override;
  HRESULT put_Index(SHORT index) override;
  HRESULT get_NumColors(SHORT* count) override { return ReadValue(static_cast<SHORT>(numColors_), count); }
  HRESULT get_Stretch(LONG* stretch) override { return ReadValue(stretch_, stretch); }
  HRESULT put_Stretch(LONG stretch) override;
  HRESULT get_KeepRatio(LONG* keep) override { return ReadValue(keepRatio_, keep); }
  HRESULT put_KeepRatio(LONG keep) override;
  HRESULT get_Center(LONG* center) override { return ReadValue(center_, center); }
  HRESULT put_Center(LONG center) override;
  HRESULT get_BgColor(LONG* color) override { return ReadValue(static_cast<LONG>(bgColor_), color); }
  HRESULT put_BgColor(LONG color) override;
  HRESULT get_SrcWidth(LONG* width) override { return ReadValue(static_cast<LONG>(size_.cx), width); }
  HRESULT get_SrcHeight(LONG* height) override { return ReadValue(static_cast<LONG>(size_.cy), height); }
  HRESULT get_UseTimer(LONG* use) override { return ReadValue(useTimer_, use); }
  HRESULT put_UseTimer(LONG use) override;

 protected:
  void OnDraw(HDC hdc, const RECT& bounds) override;
  bool OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPlaced() override { LayOut(); }

 private:
  // Every member below that ends in Locked expects lock_ to be held.
  bool LoadLocked();
  void ClearPictureLocked();
  void LayOut();
  void RescaleLocked(SIZE size);
  void StepLocked(bool fromWorker);
  void RotateLocked(int steps, bool forward);
  bool SetIndexLocked(int index);
  void ShowColorsLocked(bool updateNow);
  void StopTimer();
  void StopWorker();
  void RunWorker();

  std::u16string fileName_;
  std::atomic<SHORT> rate_{0};
  std::atomic<LONG> loop_{1};
  int index_ = 0;
  LONG stretch_ = 1;
  LONG keepRatio_ = 0;
  LONG center_ = 0;
  COLORREF bgColor_ = 0xFFFFFF;
  LONG useTimer_ = 1;

  HBITMAP bitmap_ = nullptr;
  HDC memoryDc_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  HPALETTE palette_ = nullptr;
  SIZE size_{0, 0};
  int bitsPerPixel_ = 0;
  int numColors_ = 0;
  bool rescaled_ = false;
  // The colours in use are the first numColors_; the entry after them is
  // scratch while a step moves the table.
  std::array<RGBQUAD, 512> table_{};

  RECT pictureRect_{};  // right and bottom inclusive
  CRgn background_;
  int screenColors_ = -1;

  UINT_PTR timer_ = 0;
  std::recursive_mutex lock_;
  std::thread worker_;
  std::atomic<bool> running_{false};
  std::mutex wakeMutex_;
  std::condition_variable wake_;
};
