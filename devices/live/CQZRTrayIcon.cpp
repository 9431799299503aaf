#include "devices/live/CQZRTrayIcon.h"

#include <initializer_list>

#include "devices/live/LiveTrayPictures.h"
#include "gdi/Icons.h"
#include "win32/Message.h"
#include "win32/MultimediaTimer.h"
#include "win32/Time.h"

namespace {

// The frames of each state, by icon number.
const std::initializer_list<UINT> kStateFrames[CQZRTrayIcon::kStates] = {
    {1699, 1699, 1699, 1699, 1700, 1700, 1700, 1700},
    {1702, 1704, 1705, 1707, 1709, 1710},
    {1703, 1704, 1705, 1708, 1709, 1710},
};

// The picture the icon shows before the control's first state: the lamp out.
constexpr UINT kFirstPicture = 1701;

}  // namespace

UINT CQZRTrayIcon::NotificationMessage() {
  static const UINT message = ::RegisterWindowMessage(u"m_uiWM_MY_TRAY_NOTIFICATION");
  return message;
}

UINT CQZRTrayIcon::TaskbarCreatedMessage() {
  static const UINT message = ::RegisterWindowMessage(u"m_uiWM_TASKBARCREATED");
  return message;
}

UINT CQZRTrayIcon::TickMessage() {
  static const UINT message = ::RegisterWindowMessage(u"QZRLiveCtrl.TrayTick");
  return message;
}

CQZRTrayIcon::~CQZRTrayIcon() { Destroy(); }

void CQZRTrayIcon::Load() {
  const HINSTANCE module = livetray::ResourceInstance();
  for (UINT id = livetray::kFirstIcon; id <= livetray::kLastIcon; ++id)
    m_hIcons[id - livetray::kFirstIcon] = ::LoadIcon(module, MAKEINTRESOURCE(id));
  for (int state = 0; state < kStates; ++state) {
    Sequence& sequence = m_Sequences[static_cast<size_t>(state)];
    sequence = Sequence{};
    size_t frame = 0;
    for (UINT id : kStateFrames[state]) sequence.frames[frame++] = m_hIcons[id - livetray::kFirstIcon];
  }
}

void CQZRTrayIcon::Show(HWND window) {
  if (m_bShown) return;
  m_hWnd = window;
  Add();
  if (m_uiTimer == 0)
    m_uiTimer = timeSetEvent(kTimerPeriod, 0, TimerCallback, reinterpret_cast<DWORD_PTR>(this), TIME_PERIODIC);
}

void CQZRTrayIcon::ShowAgain() {
  if (!m_hWnd) return;
  // A new taskbar has none of the old one's icons; where the icon is still
  // there, it goes first, so that it is never shown twice nor lost.
  if (m_bShown) Shell_NotifyIcon(NIM_DELETE, &m_nid);
  m_bShown = false;
  Add();
}

void CQZRTrayIcon::Add() {
  m_nid = NOTIFYICONDATAW{};
  m_nid.cbSize = sizeof m_nid;
  m_nid.hWnd = m_hWnd;
  m_nid.uID = livetray::kFirstIcon;
  m_nid.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
  m_nid.uCallbackMessage = NotificationMessage();
  HICON current = nullptr;
  {
    std::lock_guard guard(m_StateLock);
    if (m_liState >= 0 && m_liState < kStates)
      current = m_Sequences[static_cast<size_t>(m_liState)].frames[static_cast<size_t>(m_iFrame)];
  }
  m_nid.hIcon = current ? current : m_hIcons[kFirstPicture - livetray::kFirstIcon];
  m_bShown = Shell_NotifyIcon(NIM_ADD, &m_nid) != FALSE;
}

void CQZRTrayIcon::SetState(int32_t state) {
  std::lock_guard guard(m_StateLock);
  m_liState = state;
  m_iFrame = 0;
}

void CQZRTrayIcon::TimerCallback(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  auto* icon = reinterpret_cast<CQZRTrayIcon*>(user);
  // One tick at a time: the ones that come while the window has not taken
  // the last are dropped.
  if (icon->m_bTickPending.exchange(true)) return;
  ::SendNotifyMessage(icon->m_hWnd, TickMessage(), 0, 0);
}

void CQZRTrayIcon::OnTick() {
  const DWORD now = GetTickCount();
  if (now - m_dwLastFrame >= kFramePeriod) {
    m_dwLastFrame = now;
    HICON frame = nullptr;
    {
      std::lock_guard guard(m_StateLock);
      if (m_liState >= 0 && m_liState < kStates) {
        const Sequence& sequence = m_Sequences[static_cast<size_t>(m_liState)];
        frame = sequence.frames[static_cast<size_t>(m_iFrame)];
        if (frame && !sequence.frames[static_cast<size_t>(++m_iFrame)]) m_iFrame = sequence.restart;
      }
    }
    if (frame && m_bShown) {
      m_nid.uFlags = NIF_ICON;
      m_nid.hIcon = frame;
      Shell_NotifyIcon(NIM_MODIFY, &m_nid);
    }
  }
  m_bTickPending = false;
}

void CQZRTrayIcon::Destroy() {
  if (m_uiTimer != 0) timeKillEvent(m_uiTimer);
  m_uiTimer = 0;
  if (m_bShown) Shell_NotifyIcon(NIM_DELETE, &m_nid);
  m_bShown = false;
  for (HICON& icon : m_hIcons) {
    if (icon) ::DestroyIcon(icon);
    icon = nullptr;
  }
  m_Sequences = {};
}
