/*
 * Plays a DVD through a libvlc player that draws into a child window, and keeps the client's
 * resume position in a bookmark file. Open makes the player, the first Play starts it, and a timer
 * then drives StepStartUp: playing is reported, the player is paused, the pause is reported, the
 * bookmark is applied and playback goes on if wanted. Player reports only store a state or post a
 * message, and the timers and message handlers act on them. Play and Pause record the wish and
 * clear the last report before asking the player, so a further request waits until the player has
 * answered.
 */
#include "media/CQZDVDMain_vlc.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "RenderEngine/CSelectCodecDlg.h"
#include "RenderEngine/VideoDecoders.h"
#include "datafiles/DvdDrive.h"
#include "datafiles/GlobalOptions.h"
#include "datafiles/ProgramTexts.h"
#include "media/DvdBookmarkFile.h"
#include "media/DvdDisc.h"
#include "mfc/CDC.h"
#include "win32/DisplayHooks.h"
#include "win32/HResult.h"
#include "win32/Hook.h"
#include "win32/Path.h"
#include "win32/Timer.h"
#include "win32/Utf.h"

namespace {

constexpr COLORREF kBackgroundColour = RGB(1, 0, 0);
// A video track smaller than this both ways does not size the picture.
constexpr int kSmallestTrackSide = 100;
constexpr int kCodecBasedMode = 1;

// The one mouse hook of the process, and the windows it serves.
HHOOK g_mouseHook = nullptr;
// Set by SetVideoWindow and cleared when that window is destroyed; with several player windows,
// the last one to call it is served.
HWND g_hPlayerWindow = nullptr;
HWND g_hVideoWindow = nullptr;

// A libvlc decoder module is named in lower case letters, digits and
// underscores; "0" and a class id name none.
bool IsModuleName(const std::string& text) {
  // Digits alone are refused before the character test, which would let "0" through. A class id
  // fails that test by its braces and hyphens.
  if (text.empty() || std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

bool IsModuleInstalled(const std::string& module) {
  for (const qz::Video_decoder& decoder : qz::InstalledMpeg2Decoders(CSelectCodecDlg::s_pluginFolder))
    if (win32::ToUtf8(decoder.module) == module) return true;
  return false;
}

bool IsOwnWindow(HWND hwnd) {
  // Without a registered player no window counts as its own. IsChild also covers windows nested
  // deeper inside the player.
  if (hwnd == nullptr || g_hPlayerWindow == nullptr) return false;
  return hwnd == g_hPlayerWindow || hwnd == g_hVideoWindow || IsChild(g_hPlayerWindow, hwnd);
}

}  // namespace

BEGIN_MESSAGE_MAP(CQZDVDMain_vlc, CQZDVDMain)
  ON_WM_CREATE()
  ON_WM_DESTROY()
  ON_WM_SIZE()
  ON_WM_ERASEBKGND()
  ON_WM_TIMER()
  ON_MESSAGE(CQZDVDMain_vlc::kEndOfDiscMessage, &CQZDVDMain_vlc::OnEndOfDisc)
END_MESSAGE_MAP()

CQZDVDMain_vlc::CQZDVDMain_vlc() : CQZDVDMain_vlc(qz::MakeVlcDvdPlayer) {}

CQZDVDMain_vlc::CQZDVDMain_vlc(PlayerFactory makePlayer) : m_makePlayer(std::move(makePlayer)) {
  // Fixed at construction: client 7 gets "Clients\7\QZDVDBookmarks.bmk" below the data root, and a
  // later change of the current client does not move it.
  m_strBookmarkPath.Format(_T("%s\\Clients\\%d\\QZDVDBookmarks.bmk"), g_strDataRoot.GetString(), g_nCurrentClientID);
  InstallMouseHook();
}

CQZDVDMain_vlc::~CQZDVDMain_vlc() {
  RemoveMouseHook();
  // The player goes before the window it draws into, and while the members its report callback
  // uses still exist.
  m_player.reset();
  if (m_videoWindow.GetSafeHwnd() != nullptr) m_videoWindow.DestroyWindow();
}

int CQZDVDMain_vlc::OnCreate(LPCREATESTRUCT create) {
  if (CQZDVDMain::OnCreate(create) == -1) return -1;
  GetClientRect(&m_layoutRect);
  m_videoWindow.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, m_layoutRect, this, kVideoWindowId);
  return 0;
}

// The timers go with the window.
void CQZDVDMain_vlc::OnDestroy() {
  for (UINT_PTR timer : {kStateTimer, kAspectTimer, kMenuTimer, kPauseTimer}) KillTimer(timer);
  // Another player window may have registered since; its handles must stay.
  if (g_hPlayerWindow == m_hWnd) g_hPlayerWindow = g_hVideoWindow = nullptr;
  CQZDVDMain::OnDestroy();
}

void CQZDVDMain_vlc::OnSize(UINT type, int cx, int cy) {
  CQZDVDMain::OnSize(type, cx, cy);
  // Layout works from this rectangle. A resize also undoes an enlargement, since the video window
  // is moved back to the full client area.
  GetClientRect(&m_layoutRect);
  if (m_videoWindow.GetSafeHwnd() != nullptr) m_videoWindow.MoveWindow(&m_layoutRect, TRUE);
  Invalidate(TRUE);
  UpdateWindow();
}

BOOL CQZDVDMain_vlc::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  // The picture's area is cut out of the erase, so the background is not painted over the video
  // and does not flicker.
  if (m_videoWindow.GetSafeHwnd() != nullptr && m_videoWindow.IsWindowVisible()) {
    CRect video;
    m_videoWindow.GetWindowRect(&video);
    ScreenToClient(&video);
    dc->ExcludeClipRect(&video);
  }
  dc->FillSolidRect(&client, kBackgroundColour);
  return TRUE;
}

void CQZDVDMain_vlc::OnTimer(UINT_PTR id) {
  switch (id) {
    // This timer runs on after the start-up, because StepStartUp also settles later differences
    // between the wish and the reported state.
    case kStateTimer:
      StepStartUp();
      break;
    // Repeated because the video size is known only once decoding has begun; it is also what
    // brings a new zoom factor or aspect into effect.
    case kAspectTimer:
      SetAspectRatio();
      break;
    case kMenuTimer:
      // Windows timers repeat until killed, and this one is meant to fire once.
      KillTimer(kMenuTimer);
      SetZoomFactor(1.0f);
      break;
    case kPauseTimer:
      // A pause asked while libvlc is still changing state can be lost:
      // asked once more a moment later.
      KillTimer(kPauseTimer);
      if (m_player) m_player->set_pause(true);
      break;
    default:
      CQZDVDMain::OnTimer(id);
  }
}

LRESULT CQZDVDMain_vlc::OnEndOfDisc(WPARAM, LPARAM) {
  if (!m_player) return 0;
  // Restarts the disc and goes to title 0, its menu. The restart has to come first, as a title can
  // be chosen only in a playing disc.
  m_player->stop();
  m_player->play();
  m_player->set_title(0);
  return 0;
}

// Called by the player, so it does no playback work itself: calling back into libvlc from one of
// its event callbacks can deadlock. The end of the disc is therefore posted to the window and
// handled in OnEndOfDisc.
void CQZDVDMain_vlc::OnReport(qz::Dvd_player::Report report) {
  switch (report) {
    case qz::Dvd_player::Report::playing:
      m_eventState = kPlayingReported;
      break;
    case qz::Dvd_player::Report::paused:
      m_eventState = kPausedReported;
      break;
    case qz::Dvd_player::Report::end_reached:
      ::PostMessage(m_hWnd, kEndOfDiscMessage, 0, 0);
      break;
  }
}

void CQZDVDMain_vlc::StepStartUp() {
  // When a title is waited for, the start-up stands still while title 0, the menu, is on. The
  // picture is shown meanwhile so that the menu can be seen.
  if (m_bWaitTitle && m_bStarting) {
    ShowVideo(true);
    if (GetTitle() == 0) return;
    m_bStarting = false;
  }
  // Read once, so that the whole step judges one value even if a new report arrives meanwhile.
  const int reported = m_eventState;
  if (reported == kNothingReported) return;
  if (!m_bReady) {
    if (reported == kPlayingReported) {
      SetAspectRatio();
      // Cleared before the pause is asked for; the other way round, a quick paused report could be
      // wiped out and the start-up would never become ready.
      m_eventState = kNothingReported;
      if (m_player) m_player->set_pause(true);
      ShowVideo(true);
    } else if (reported == kPausedReported) {
      // Must be set before Play is called: while not ready, Play only turns to StartPlaybackTimer,
      // which does nothing the second time. The paused report is left in place because Play needs
      // one to act.
      m_bReady = true;
      GoToBookmark();
      if (m_bPlayWanted) Play();
    }
    return;
  }
  // Catches up with wishes that came while a request was unanswered. If Play is called just after
  // Pause, it only records the wish; the paused report then leads here and playback resumes.
  if (reported == kPausedReported && m_bPlayWanted) Play();
  if (reported == kPlayingReported && !m_bPlayWanted) Pause();
}

void CQZDVDMain_vlc::ShowVideo(bool show) {
  if (m_videoWindow.GetSafeHwnd() != nullptr) m_videoWindow.ShowWindow(show ? SW_SHOW : SW_HIDE);
}

unsigned long CQZDVDMain_vlc::NativeVideoWindow() {
  // Returns 0 when the platform offers no native window or the video window does not exist.
  const win32::DisplayHooks* hooks = win32::InstalledDisplayHooks();
  if (hooks == nullptr || hooks->nativeSlotWindow == nullptr || m_videoWindow.GetSafeHwnd() == nullptr) return 0;
  return hooks->nativeSlotWindow(m_videoWindow.GetSafeHwnd());
}

std::string CQZDVDMain_vlc::ChosenDecoder() {
  // An empty result means that no particular decoder is asked for; the other modes end here.
  if (GlobalOptions.DVD_Mode != kCodecBasedMode) return std::string();
  const std::string choice = win32::ToUtf8(GetDvdCodecGuid().GetString());
  if (!IsModuleName(choice)) return std::string();
  if (IsModuleInstalled(choice)) return choice;
  // The chosen module is no longer installed: the client's DVD bookmarks are dropped and the disc
  // opens without a chosen decoder.
  DeleteClientDvdBookmarks();
  return std::string();
}

std::string CQZDVDMain_vlc::DiscLocation() {
  CString root;
  GetDvdDriveLetter(&root);
  return root.IsEmpty() ? std::string() : "dvd://" + win32::NativePath(root.GetString());
}

std::string CQZDVDMain_vlc::CurrentDiscLabel() { return qz::ReadVolumeLabel(win32::ToUtf8(GetDvdDevice().GetString())); }

long CQZDVDMain_vlc::Restart() { return Open(); }

long CQZDVDMain_vlc::Open() {
  // The old player is released before a new one opens the same drive. If opening fails, m_player
  // stays empty, which the other methods check for.
  m_player.reset();
  const std::string location = DiscLocation();
  if (location.empty() || qz::IsScrambledDisc(win32::ToUtf8(GetDvdDevice().GetString()))) return E_FAIL;
  std::unique_ptr<qz::Dvd_player> player = m_makePlayer();
  // The callback holds a bare this, so the player must not outlive the window object. It becomes
  // m_player only after a successful open.
  if (!player || !player->open(location, ChosenDecoder(), [this](qz::Dvd_player::Report report) { OnReport(report); }))
    return E_FAIL;
  m_player = std::move(player);
  // The window is set before playback starts, since libvlc would otherwise open a window of its
  // own.
  m_player->set_window(NativeVideoWindow());
  m_player->enable_adjustments();
  return 0;
}

long CQZDVDMain_vlc::StartPlaybackTimer() {
  // Play comes here on each call until the player is ready; only the first one starts anything.
  if (m_bStarted) return 0;
  m_bStarted = true;
  m_bReady = false;
  // Reset before play, so that the first playing report cannot be lost.
  m_eventState = kNothingReported;
  m_bStarting = true;
  if (m_player) m_player->play();
  // Hidden until StepStartUp shows it.
  ShowVideo(false);
  SetTimer(kStateTimer, kStatePeriod, nullptr);
  SetTimer(kAspectTimer, kAspectPeriod, nullptr);
  return 0;
}

long CQZDVDMain_vlc::Play() {
  // Recorded before the early returns, so that StepStartUp can act on the wish later.
  m_bPlayWanted = true;
  // The mark set by SkipNextPlay uses up one call and is then gone.
  if (m_nSkipNextPlay != 0) {
    m_nSkipNextPlay = 0;
    return 0;
  }
  if (!m_bReady) return StartPlaybackTimer();
  // Nothing is asked while an earlier request has no answer yet; StepStartUp makes up for it when
  // the report arrives.
  if (m_eventState != kNothingReported && GetState() != kStateRunning) {
    m_eventState = kNothingReported;
    if (m_player) m_player->play();
  }
  return 0;
}

long CQZDVDMain_vlc::Pause() {
  m_bPlayWanted = false;
  if (m_bReady && m_eventState != kNothingReported && GetState() != kStatePaused) {
    m_eventState = kNothingReported;
    if (m_player) m_player->set_pause(true);
    SetTimer(kPauseTimer, kPauseRepeat, nullptr);
  }
  return 0;
}

long CQZDVDMain_vlc::SaveAndStop() {
  m_nSkipNextPlay = 0;
  // The position is saved before pausing, and a failed save does not keep the disc from being
  // paused.
  SaveBookmarks();
  return Pause();
}

long CQZDVDMain_vlc::SetVolume(int volume) {
  if (m_player) m_player->set_volume(volume);
  return 0;
}

// Values 1 to 3 all count as running, so Play leaves the player alone in any of them. A value
// outside 0 to 7 gives kStateNone, the same as having no player.
int CQZDVDMain_vlc::MapState(int vlcState) {
  switch (vlcState) {
    case 1:
    case 2:
    case 3:
      return kStateRunning;
    case 4:
      return kStatePaused;
    case 0:
    case 5:
    case 6:
    case 7:
      return kStateStopped;
    default:
      return kStateNone;
  }
}

int CQZDVDMain_vlc::GetState() { return m_player ? MapState(m_player->state()) : kStateNone; }

int CQZDVDMain_vlc::GetDomain() { return 0; }

// The menu's identifier does not matter: libvlc's title 0 is the disc's menu.
// The zoom goes back to 1 once the menu had time to show, on a timer so
// that nothing waits on the user interface's thread.
long CQZDVDMain_vlc::ShowMenu(int) {
  if (!m_player) return 0;
  m_player->set_title(0);
  SetTimer(kMenuTimer, kMenuWait, nullptr);
  return 0;
}

CQZDVDMain* CQZDVDMain_vlc::SetWaitForTitle(bool wait) {
  // Kept in this class's own m_bWaitTitle, the flag StepStartUp reads, not in the base class's
  // m_bWaitForTitle.
  m_bWaitTitle = wait;
  return this;
}

int CQZDVDMain_vlc::GetChapter() {
  // libvlc counts chapters from 0, callers from 1: libvlc's 0 becomes 1. Its -1 for no chapter
  // becomes 0 and is then raised to 1.
  const int chapter = m_player ? m_player->chapter() + 1 : 0;
  return chapter > 0 ? chapter : 1;
}

int CQZDVDMain_vlc::GetChapterCount(int) {
  const int count = m_player ? m_player->chapter_count() : 0;
  return count > 0 ? count : 1;
}

// Unlike chapters, titles keep libvlc's numbers, because 0 stands for the menu.
int CQZDVDMain_vlc::GetTitle() { return m_player ? m_player->title() : 0; }

int CQZDVDMain_vlc::GetTitleCount() { return m_player ? m_player->title_count() : 0; }

void CQZDVDMain_vlc::SetChapter(int chapter) {
  // Remembered even without a player: GoToBookmark prefers this chapter to the saved time.
  m_nChosenChapter = chapter;
  if (m_player) m_player->set_chapter(chapter - 1);
}

long CQZDVDMain_vlc::SetTitle(int title) {
  if (m_player) m_player->set_title(title);
  return 0;
}

long CQZDVDMain_vlc::NextChapter() {
  // Both calls use libvlc's own count from 0, so nothing is shifted here.
  if (m_player) m_player->set_chapter(m_player->chapter() + 1);
  return Play();
}

void CQZDVDMain_vlc::Layout(int mode, int amount) {
  if (m_videoWindow.GetSafeHwnd() == nullptr) return;
  if (mode == 0) {
    m_videoWindow.MoveWindow(&m_layoutRect, TRUE);
  } else if (mode == 1) {
    // An amount of 1000 gives 1.9. For an 800 x 600 area, e = (800 - 1520) / 2 = -360 and f = (600
    // - 1140) / 2 = -270, so the video window becomes 1520 x 1140 and stands out equally on
    // opposite sides. The parent clips what lies outside it.
    const double enlargement = 1.0 + amount * 0.9 / 1000.0;
    const int w = m_layoutRect.Width();
    const int h = m_layoutRect.Height();
    const int e = (w - static_cast<int>(w * enlargement)) / 2;
    const int f = (h - static_cast<int>(h * enlargement)) / 2;
    m_videoWindow.MoveWindow(m_layoutRect.left + e, m_layoutRect.top + f, w - 2 * e, h - 2 * f, TRUE);
  } else {
    return;
  }
  Invalidate(TRUE);
  UpdateWindow();
}

void CQZDVDMain_vlc::SelectAndActivateButton(int) {}

int CQZDVDMain_vlc::GetCurrentButton() { return 0; }

void CQZDVDMain_vlc::SetVideoWindow() {
  g_hPlayerWindow = m_hWnd;
  g_hVideoWindow = m_videoWindow.GetSafeHwnd();
  // The native window is handed over again, because the caller re-parents and resizes the player
  // before this call.
  if (m_player) m_player->set_window(NativeVideoWindow());
}

void CQZDVDMain_vlc::ReleaseGraph() {}

int CQZDVDMain_vlc::SetVideoRect(RECT) { return 1; }

void CQZDVDMain_vlc::SetAspectRatio() {
  if (!m_player) return;
  CRect screen;
  if (m_videoWindow.GetSafeHwnd() != nullptr) m_videoWindow.GetWindowRect(&screen);
  const bool fourToThree = m_nAspect4To3 != 0;
  const double ratio = fourToThree ? 4.0 / 3.0 : 16.0 / 9.0;
  m_player->set_aspect_ratio(fourToThree ? "4:3" : "16:9");
  unsigned width = 0, height = 0;
  m_player->video_size(&width, &height);
  // Before the first picture is decoded the size can be 0; a large enough video track then
  // supplies it.
  if (width == 0 || height == 0) {
    int trackWidth = 0, trackHeight = 0;
    if (m_player->large_track_size(kSmallestTrackSide, &trackWidth, &trackHeight)) {
      width = static_cast<unsigned>(trackWidth);
      height = static_cast<unsigned>(trackHeight);
    }
  }
  // 0 is libvlc's own fit to the window.
  double scale = 0.0;
  // Height times ratio is the displayed width, as DVD pixels are not square. For 720 x 576 at 16:9
  // that is 1024; in a 1600 x 900 window both quotients are 1.5625. The smaller one is taken so
  // that the whole picture fits.
  if (width != 0 && height != 0)
    scale = std::min(screen.Width() / (height * ratio), static_cast<double>(screen.Height()) / height);
  // With the size still unknown the product stays 0, so the zoom has no effect yet.
  m_player->set_scale(static_cast<float>(scale * m_fZoomFactor));
}

// Only stored; the next tick of the aspect timer applies it.
void CQZDVDMain_vlc::SetZoomFactor(float factor) { m_fZoomFactor = factor; }

void CQZDVDMain_vlc::SetAspect4To3(int aspect4To3) { m_nAspect4To3 = aspect4To3; }

void CQZDVDMain_vlc::SetBrightness(float brightness) {
  // Steps of 0.01 or less are ignored, except for the first value. Without a player nothing is
  // remembered, so the same value gets through once there is one.
  if (m_bBrightnessSet && std::fabs(m_fLastBrightness - brightness) <= 0.01f) return;
  if (!m_player) return;
  m_player->enable_adjustments();
  // Maps the callers' middle value 0.5 to 1.0, libvlc's unchanged brightness.
  m_player->set_brightness(brightness * 2.0f);
  m_fLastBrightness = brightness;
  m_bBrightnessSet = true;
}

void CQZDVDMain_vlc::SetVideoAdjustment(float saturation) {
  if (!m_player) return;
  m_player->enable_adjustments();
  m_player->set_saturation(saturation * 3.0f);
}

float CQZDVDMain_vlc::GetBrightness() { return m_player ? m_player->brightness() : 0.0f; }

float CQZDVDMain_vlc::GetVideoAdjustment() { return m_player ? m_player->saturation() : 0.0f; }

void CQZDVDMain_vlc::SkipNextPlay() { m_nSkipNextPlay = 1; }

// Compares with the position last saved or loaded by this object.
bool CQZDVDMain_vlc::IsPastBookmark() { return m_player && m_player->time_ms() > m_nBookmarkTime; }

bool CQZDVDMain_vlc::IsReady() { return m_bReady; }

// A drive whose disc has no label still keeps a position: discs without a
// label share it. Without a drive there is nothing to keep.
bool CQZDVDMain_vlc::SaveBookmarks() {
  qz::Dvd_bookmark bookmark;
  bookmark.time_ms = m_player ? m_player->time_ms() : 0;
  bookmark.title = GetTitle();
  bookmark.chapter = GetChapter();
  bookmark.chapter_count = GetChapterCount(bookmark.title);
  // Noted before the early return, so IsPastBookmark uses the newest position even when nothing is
  // written.
  m_nBookmarkTime = bookmark.time_ms;
  // Having nothing to save counts as success, and an earlier bookmark file is left untouched.
  if (bookmark.time_ms <= 0 || GetDvdDevice().IsEmpty()) return true;
  bookmark.label = CurrentDiscLabel();
  std::ofstream file(win32::NativePath(m_strBookmarkPath.GetString()), std::ios::binary | std::ios::trunc);
  file << qz::FormatDvdBookmark(bookmark);
  // Flushing first brings out write errors that buffering would hide; a file that could not be
  // opened also gives false.
  return static_cast<bool>(file.flush());
}

bool CQZDVDMain_vlc::LoadBookmarks(int* title, int* chapter, int* chapterCount, int64_t* timeMs) {
  *title = *chapter = *chapterCount = 0;
  *timeMs = 0;
  qz::Dvd_bookmark bookmark;
  bool readable = true;
  std::ifstream file(win32::NativePath(m_strBookmarkPath.GetString()), std::ios::binary);
  // A missing file is not an error here: the default bookmark goes on to the label test like one
  // that was read.
  if (file) readable = qz::ParseDvdBookmark(std::string(std::istreambuf_iterator<char>(file), {}), &bookmark);
  // A bookmark of another disc is refused. The caller then gets title, chapter and time 0 with a
  // chapter count of 1, and m_nBookmarkTime keeps its value.
  if (!readable || bookmark.label != CurrentDiscLabel()) {
    *chapterCount = 1;
    return false;
  }
  *title = bookmark.title;
  *chapter = bookmark.chapter;
  *chapterCount = bookmark.chapter_count;
  *timeMs = bookmark.time_ms;
  m_nBookmarkTime = bookmark.time_ms;
  return true;
}

bool CQZDVDMain_vlc::GoToBookmark() {
  int title = 0, chapter = 0, count = 0;
  int64_t time = 0;
  const bool found = LoadBookmarks(&title, &chapter, &count, &time);
  // The player knows no titles yet, so a saved title cannot be chosen; playback is left as it is.
  if (GetTitleCount() == 0 && title > 0) return false;
  // Chosen before the chapter or time, which count within a title. Without a usable bookmark the
  // title is 0, so the disc starts at its menu.
  SetTitle(title);
  if (!found) return true;
  // A chapter chosen through SetChapter wins over the saved time.
  if (m_nChosenChapter > 0)
    SetChapter(m_nChosenChapter);
  else if (m_player)
    m_player->set_time_ms(time);
  return true;
}

// The hook sees the program's own windows only: a right click on the
// player or its picture asks the player's parent (the DVD instrument) for
// its context menu.
LRESULT CALLBACK CQZDVDMain_vlc::MouseHook(int code, WPARAM wParam, LPARAM lParam) {
  // Windows requires a negative code to be passed on without being handled.
  if (code >= 0 && wParam == WM_RBUTTONUP) {
    const auto* event = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
    if (IsOwnWindow(event->hwnd))
      ::PostMessage(g_hPlayerWindow, WM_CONTEXTMENU, 0, MAKELPARAM(event->pt.x, event->pt.y));
  }
  // The click is passed on, so other hooks and the window itself still receive it.
  return CallNextHookEx(g_mouseHook, code, wParam, lParam);
}

bool CQZDVDMain_vlc::InstallMouseHook() {
  // A second call keeps the hook already there and reports success.
  if (g_mouseHook == nullptr) g_mouseHook = SetWindowsHookEx(WH_MOUSE, &CQZDVDMain_vlc::MouseHook, nullptr, 0);
  return g_mouseHook != nullptr;
}

void CQZDVDMain_vlc::RemoveMouseHook() {
  if (g_mouseHook != nullptr) UnhookWindowsHookEx(g_mouseHook);
  // Cleared so that a repeated call does nothing and InstallMouseHook can set a new hook.
  g_mouseHook = nullptr;
}
