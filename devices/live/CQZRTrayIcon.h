// The live control's icon in the notification area, part of its control
// panel: shown when the settings ask for it ("ShowTrayIcon" 1), animated by
// the control's tray state (0 idle, 1 opening connections, 2 acquiring),
// and calling the panel back with the icon's notification message.
//
// A multimedia timer ticks every 100 ms on its own thread and only tells
// the panel's window (one tick at a time); the window's thread then moves
// the picture on, at most every 250 ms.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "win32/ShellNotifyIcon.h"

class CQZRTrayIcon {
 public:
  static constexpr int kStates = 3;
  static constexpr int kMaxFrames = 32;
  // The state the icon starts in, which has no pictures: the icon keeps
  // its first picture until the control's state first changes.
  static constexpr int32_t kNoState = kStates;
  static constexpr UINT kTimerPeriod = 100;
  static constexpr DWORD kFramePeriod = 250;

  CQZRTrayIcon() = default;
  ~CQZRTrayIcon();
  CQZRTrayIcon(const CQZRTrayIcon&) = delete;
  CQZRTrayIcon& operator=(const CQZRTrayIcon&) = delete;

  // The registered messages: the icon's notification to its window, the
  // taskbar's re-creation and the timer's tick.
  static UINT NotificationMessage();
  static UINT TaskbarCreatedMessage();
  static UINT TickMessage();

  // Loads the icons and the frame sequences of the three states.
  void Load();
  // Puts the icon into the notification area for `window`, unless it is
  // there, and starts the timer.
  void Show(HWND window);
  // The taskbar came back: the icon goes in again.
  void ShowAgain();
  // Any thread: the control's tray state changed; its frames start over.
  void SetState(int32_t state);
  // The window's thread, on the tick message.
  void OnTick();
  // Takes the icon out, stops the timer and lets the icons go.
  void Destroy();

 private:
  static void TimerCallback(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);
  void Add();

  NOTIFYICONDATAW m_nid{};
  bool m_bShown = false;
  HWND m_hWnd = nullptr;
  UINT m_uiTimer = 0;
  std::atomic<bool> m_bTickPending{false};
  DWORD m_dwLastFrame = 0;
  std::array<HICON, 12> m_hIcons{};
  // Each state's frames, a null entry after the last; the frame index
  // restarts at the value after the null.
  struct Sequence {
    std::array<HICON, kMaxFrames + 1> frames{};
    int restart = 0;
  };
  std::array<Sequence, kStates> m_Sequences{};
  std::mutex m_StateLock;
  int32_t m_liState = kNoState;
  int m_iFrame = 0;
};
