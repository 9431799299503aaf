/*
 * Builds the bar around the render control and keeps it current from a 100 ms timer. Each tick
 * reads state, position and length from the render control and writes them to the button, slider
 * and texts; input goes the other way, through OnHScroll and OnPlayButton. A released slider seeks
 * and then leaves a countdown for OnTimer, which pauses the video once it plays.
 */
#include "RenderEngine/PlayerControl.h"

#include <cstdio>

#include "win32/UserKeyboard.h"

namespace qz {

namespace {

constexpr UINT kRenderId = 11001;
constexpr UINT kSliderId = 11002;
constexpr UINT kButtonId = 11003;
constexpr UINT kElapsedId = 11004;
constexpr UINT kLengthId = 11005;
constexpr int kBarHeight = 53;
constexpr int kMargin = 4;
// 53 - 3 - 8 gives a button of 42 pixels a side.
constexpr int kButtonSide = kBarHeight - 3 - 2 * kMargin;
constexpr int kTextWidth = 70;
constexpr int kTextTop = 8;
constexpr UINT kRefreshPeriod = 100;
constexpr int kSeekWaitTicks = 50;  // 5 s of refresh ticks
constexpr int kPlaying = 3;
constexpr int kPaused = 4;

}  // namespace

BEGIN_MESSAGE_MAP(Player_control, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_WM_HSCROLL()
  ON_BN_CLICKED(kButtonId, &Player_control::OnPlayButton)
END_MESSAGE_MAP()

CString Player_control::FormatTime(float seconds) {
  // Fractions are cut off, not rounded: 3725.9 seconds show as 01:02:05.
  const int hours = static_cast<int>(seconds / 3600);
  const int minutes = static_cast<int>(seconds / 60) % 60;
  const int secs = static_cast<int>(seconds) % 60;
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, secs);
  return CString(text);
}

int Player_control::SliderPosition(float seconds, float length, int min, int max) {
  // The length is 0 while there is no player, and dividing by it would give no usable position.
  if (length == 0) return min;
  return static_cast<int>(seconds / length * static_cast<float>(max - min));
}

float Player_control::SeekTarget(int position, int min, int max, float length) {
  // With a range of 0 to 100 and a length of 120 s, 30 s shows at position 25, and releasing at 25
  // seeks to about 29.7 s. The far end, 100, asks for about 118.8 s, short of the video's end.
  return static_cast<float>(position) / static_cast<float>(max - min + 1) * length;
}

int Player_control::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  const CRect first(0, 0, 10, 10);
  render.CreateEx(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE, first, this, kRenderId);
  slider.Create(WS_CHILD | WS_VISIBLE | TBS_AUTOTICKS, first, this, kSliderId);
  slider.SetTic(2);
  slider.SetTicFreq(4);
  play_button.Create(u">", WS_CHILD | WS_VISIBLE | WS_TABSTOP, first, this, kButtonId);
  elapsed_text.Create(u"00:00:00", WS_CHILD | WS_VISIBLE | SS_RIGHT, first, this, kElapsedId);
  length_text.Create(u"00:00:00", WS_CHILD | WS_VISIBLE | SS_LEFT, first, this, kLengthId);
  render.CreateRenderer();
  Layout();
  timer_id = SetTimer(1, kRefreshPeriod);
  Refresh();
  return 0;
}

void Player_control::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  Layout();
}

void Player_control::Layout() {
  // A size message may come before the children exist; OnCreate lays them out itself once they do.
  if (m_hWnd == nullptr || render.m_hWnd == nullptr || play_button.m_hWnd == nullptr) return;
  CRect client;
  GetClientRect(&client);
  const int W = client.Width();
  const int H = client.Height();
  render.MoveWindow(0, 0, W, H - kBarHeight);
  play_button.MoveWindow(kMargin, H - 49, kButtonSide, kButtonSide);
  elapsed_text.MoveWindow(50, H - 41, kTextWidth, 42);
  // In a window 400 wide the slider runs from 124 to 322, between the elapsed text ending at 120
  // and the length text starting at 331.
  slider.MoveWindow(124, H - 49, W - 202, 45);
  length_text.MoveWindow(W - 69, H - 41, kTextWidth, 42);
}

void Player_control::OnTimer(UINT_PTR id) {
  if (id != timer_id) return;
  // The pause waits until the video plays again, so the picture at the new
  // position is up; a buffering video would ignore it and run on. Counted
  // on these ticks rather than waited for in a loop: a video that never
  // plays again (a seek to its end) would freeze the window for 5 s.
  if (pause_after_seek_ticks > 0 && (render.GetState() == kPlaying || --pause_after_seek_ticks == 0)) {
    // Cleared so that later ticks do not pause the video again after the user resumes it.
    pause_after_seek_ticks = 0;
    render.Pause();
  }
  Refresh();
}

void Player_control::SetTextIfChanged(CWnd& window, const CString& text) {
  CString current;
  window.GetWindowText(current);
  // Written only on a change, or the texts would be redrawn ten times a second.
  if (current.Left(200).CompareNoCase(text) != 0) window.SetWindowText(text);
}

void Player_control::Refresh() {
  const int state = render.GetState();
  SetTextIfChanged(play_button, state == kPlaying ? u"||" : u">");
  const float length = render.GetLength();
  int min = 0;
  int max = 0;
  slider.GetRange(min, max);
  float t = render.GetPosition();
  if (t < 0) t = 0;
  // During a drag the thumb belongs to the user; moving it here would pull it back to the playing
  // position on every tick.
  if (!dragging) slider.SetPos(SliderPosition(t, length, min, max));
  SetTextIfChanged(length_text, FormatTime(length));
  SetTextIfChanged(elapsed_text, FormatTime(t));
}

void Player_control::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  if (bar == nullptr || bar->m_hWnd != slider.m_hWnd) {
    CWnd::OnHScroll(code, position, bar);
    return;
  }
  // Any other code marks a drag, which lasts until the end-track message seeks and clears the
  // flag.
  if (code != TB_ENDTRACK) {
    dragging = true;
  } else {
    const float length = render.GetLength();
    int min = 0;
    int max = 0;
    slider.GetRange(min, max);
    render.Seek(SeekTarget(slider.GetPos(), min, max, length));
    dragging = false;
    // The high bit is set while the left button is down, so this part runs once it is up. The
    // video is resumed to bring up the picture at the new position, and both branches below then
    // lead to a pause.
    if ((GetKeyState(VK_LBUTTON) & 0x8000) == 0) {
      render.Resume();
      // Paused: wait on the next ticks until it plays, then pause it.
      if (render.GetState() == kPaused) {
        pause_after_seek_ticks = kSeekWaitTicks;
      } else {
        render.Pause();
      }
    }
  }
  CWnd::OnHScroll(code, position, bar);
}

void Player_control::OnPlayButton() {
  const int state = render.GetState();
  if (state == kPaused) {
    render.Resume();
    play_button.SetWindowText(u"||");
  } else if (state == kPlaying) {
    render.Pause();
    play_button.SetWindowText(u">");
  } else {
    // Neither playing nor paused, for example before the first start: ShowVideo goes through the
    // render control's Resume, which starts item 0 when idle.
    render.ShowVideo();
    play_button.SetWindowText(u"||");
  }
}

}  // namespace qz
