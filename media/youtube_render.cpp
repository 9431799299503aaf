/*
 * Plays a list of YouTube videos in a web view that fills a child window. The constructor creates
 * the window and the page; Open only extends the list, and Play leads to LoadVideo, which waits
 * for the page to cue the video and then seeks. Page events return through OnPageEvent and set the
 * flags the wait and the move to the next video rely on. The other messages lead to the same
 * operations as direct calls. After CloseView the view is null, and playing, seeking and effects
 * do nothing.
 */
#include "youtube_render.h"

#include "ExtractVideoId.h"
#include "WebpaneLibrary.h"
#include "datafiles/Folders.h"
#include "win32/Message.h"

namespace qz {

namespace {

// As long as the page's own set-up may take: a page that never reports the
// video ready does not hold the user-interface thread.
constexpr DWORD kCueWaitMs = 5000;

// Cuts the fraction off and does not clamp: 0.755 gives 75 and 1.5 gives 150.
int Percent(float x) { return static_cast<int>(x * 100.0f); }

CString PageFile() {
  TCHAR root[MAX_PATH] = {};
  GetCommonDataFolder(MAX_PATH, root);
  return CString(root) + _T("\\yt_template.html");
}

}  // namespace

BEGIN_MESSAGE_MAP(youtube_render, render_interface)
  ON_WM_SIZE()
  ON_MESSAGE(WM_YT_PAGE_EVENT, &youtube_render::OnPageEvent)
  ON_MESSAGE(WM_YT_INIT_PAGE, &youtube_render::OnInitPage)
  ON_MESSAGE(WM_YT_LOAD_VIDEO, &youtube_render::OnLoadVideo)
  ON_MESSAGE(WM_YT_PLAY, &youtube_render::OnPlay)
  ON_MESSAGE(WM_YT_PAUSE, &youtube_render::OnPause)
  ON_MESSAGE(WM_YT_EFFECT, &youtube_render::OnEffect)
  ON_MESSAGE(WM_YT_VIEW_SIZE, &youtube_render::OnViewSize)
  ON_MESSAGE(WM_YT_CLOSE_VIEW, &youtube_render::OnCloseView)
  ON_MESSAGE(WM_YT_SEEK, &youtube_render::OnSeek)
END_MESSAGE_MAP()

youtube_render::youtube_render(CWnd* parent, int left, int top, int right, int bottom) {
  // Set before CreateEx, which can already send WM_SIZE to OnSize; with view still null, that only
  // records the rectangle.
  state.exchange(kCreating);
  rect = RECT{left, top, right, bottom};
  CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, CRect(left, top, right, bottom), parent, 0);
  InitPage(left, top, right, bottom);
}

// Pauses the page but leaves play_requested alone, unlike Pause.
void youtube_render::Stop() {
  if (!IsClosed()) PauseVideo();
}

// With the list empty, LoadVideo refuses every index and the end of a video leads nowhere. The
// view itself lives on until CloseView.
void youtube_render::Close() {
  videos.clear();
  if (!IsClosed()) Stop();
}

void youtube_render::Open(const std::u16string& path) { videos.push_back(path); }

void youtube_render::Play(int index, float start) {
  if (!IsClosed()) LoadVideo(index, static_cast<int>(start));
}

// The wish is recorded even when closed; SeekVideo reads it to decide whether the video stays
// paused.
void youtube_render::Pause() {
  play_requested = false;
  if (!IsClosed()) PauseVideo();
}

void youtube_render::Resume() {
  play_requested = true;
  if (!IsClosed()) PlayVideo();
}

// Kind 0 reaches the page as its opacity.
void youtube_render::SetPixelation(float x) {
  if (!IsClosed()) SetEffect(0, Percent(x));
}

void youtube_render::SetTunnel(float x) {
  if (!IsClosed()) SetEffect(1, Percent(x));
}

void youtube_render::SetVolume(float x) {
  if (!IsClosed() && view) WebpaneExports().QZR_YT_SetVolume(view, Percent(x));
}

void youtube_render::SetBlur(float x) {
  if (!IsClosed()) SetEffect(2, Percent(x));
}

void youtube_render::SetZoom(float z) {
  if (!IsClosed()) SetEffect(3, Percent(z));
}

void youtube_render::InitPage(int left, int top, int right, int bottom) {
  const CString page = PageFile();
  const WebpaneLibrary& webpane = WebpaneExports();
  // Page events come back to this window as WM_YT_PAGE_EVENT.
  webpane.QZR_YT_Create(GetSafeHwnd(), &view, 0, reinterpret_cast<intptr_t>(GetSafeHwnd()), WM_YT_PAGE_EVENT);
  // The view fills this window, which stands at the given place itself.
  init_failed = webpane.QZR_YT_Init(view, 0, 0, right - left, bottom - top, page) != 0;
  webpane.QZR_YT_SetVisible(view, TRUE);
  state.exchange(kPageSetUp);
  // OnSize stores rect from 0,0, so after a WM_SIZE right and bottom are width and height: a
  // window from 100 to 420 leaves 320.
  SetViewSize(rect.right, rect.bottom);
}

void youtube_render::LoadVideo(int index, int start_ms) {
  // Only an entry of the play list can be loaded.
  if (!view || index < 0 || index >= static_cast<int>(videos.size())) return;
  current_index = index;
  // Cleared before the video is added, or the cue of the previous one would end the wait at once.
  page_ready = false;
  const CString id = ExtractVideoId(CString(videos[index]));
  WebpaneExports().QZR_YT_AddVideo(view, id);
  // The wait dispatches messages, so OnPageEvent can set page_ready, and CloseView can run as
  // well; hence the test of view. A page whose set-up failed is not waited for, and after the time
  // limit the seek is tried anyway.
  if (!init_failed) win32::PumpMessagesUntil([this] { return page_ready || !view; }, kCueWaitMs);
  SeekVideo(static_cast<unsigned>(start_ms));
}

void youtube_render::PlayVideo() {
  if (!IsClosed() && view) WebpaneExports().QZR_YT_PlayVideo(view);
}

void youtube_render::PauseVideo() {
  if (!IsClosed() && view) WebpaneExports().QZR_YT_PauseVideo(view);
}

// Milliseconds in, seconds out: 2500 becomes 2.5. Unless Resume was the last request, a pause
// follows, so a video loaded before any Resume stands still at its start.
void youtube_render::SeekVideo(unsigned ms) {
  if (IsClosed() || !view) return;
  WebpaneExports().QZR_YT_SetPosition(view, static_cast<float>(ms) / 1000.0f);
  if (!play_requested) WebpaneExports().QZR_YT_PauseVideo(view);
}

// Testing view is enough for a posted WM_YT_EFFECT too, since CloseView sets it to null. Unknown
// kinds are ignored.
void youtube_render::SetEffect(int kind, int value) {
  if (!view) return;
  switch (kind) {
    case 0: WebpaneExports().QZR_YT_SetOpacity(view, value); break;
    case 1: WebpaneExports().QZR_YT_SetTunnel(view, value); break;
    case 2: WebpaneExports().QZR_YT_SetBlur(view, value); break;
    case 3: WebpaneExports().QZR_YT_SetStretch(view, value); break;
    default: break;
  }
}

void youtube_render::SetViewSize(int width, int height) {
  if (IsClosed() || !view) return;
  WebpaneExports().QZR_YT_SetBounds(view, 0, 0, width, height);
  WebpaneExports().QZR_YT_SetSize(view, width, height);
}

// The state changes first, so an operation that checks IsClosed is already refused while the view
// is being deleted.
void youtube_render::CloseView() {
  state.exchange(kClosed);
  WebpaneExports().QZR_YT_Delete(view);
  view = nullptr;
}

void youtube_render::OnSize(UINT type, int cx, int cy) {
  rect = RECT{0, 0, cx, cy};
  if (!view || IsClosed()) return;
  SetViewSize(cx, cy);
  render_interface::OnSize(type, cx, cy);
}

LRESULT youtube_render::OnPageEvent(WPARAM code, LPARAM data) {
  switch (static_cast<int>(static_cast<INT_PTR>(code))) {
    case kPageEnded:
      // An empty play list has nothing to go on to.
      if (videos.empty()) break;
      // Wraps around: of three videos, index 2 is followed by 0, and a single video starts again.
      current_index = (current_index + 1) % static_cast<int>(videos.size());
      page_ready = false;
      Play(current_index, 0);
      // Read after Play, whose wait may have dispatched newer playing or paused events.
      if (page_playing) Resume();
      break;
    case kPagePlaying: page_playing = true; break;
    case kPagePaused: page_playing = false; break;
    case kPageCued: page_ready = true; break;
    // The low word holds whole seconds, 0 to 65535; GetPosition turns 75 into 75000 ms.
    case kPageProgress: page_time = static_cast<int>(data & 0xFFFF); break;
    default: break;
  }
  return 0;
}

LRESULT youtube_render::OnInitPage(WPARAM wParam, LPARAM lParam) {
  // Each parameter packs two 16-bit coordinates, the low word first: left and top, then right and
  // bottom. An lParam of 0x00F00140 means right 320 and bottom 240.
  if (!IsClosed())
    InitPage(static_cast<int>(wParam & 0xFFFF), static_cast<int>((wParam >> 16) & 0xFFFF),
             static_cast<int>(lParam & 0xFFFF), static_cast<int>((lParam >> 16) & 0xFFFF));
  return 0;
}

// The start is in milliseconds, as in Play.
LRESULT youtube_render::OnLoadVideo(WPARAM index, LPARAM start) {
  LoadVideo(static_cast<int>(index), static_cast<int>(start));
  return 0;
}

LRESULT youtube_render::OnPlay(WPARAM, LPARAM) {
  PlayVideo();
  return 0;
}

LRESULT youtube_render::OnPause(WPARAM, LPARAM) {
  PauseVideo();
  return 0;
}

LRESULT youtube_render::OnEffect(WPARAM kind, LPARAM value) {
  SetEffect(static_cast<int>(kind), static_cast<int>(value));
  return 0;
}

LRESULT youtube_render::OnViewSize(WPARAM width, LPARAM height) {
  SetViewSize(static_cast<int>(width), static_cast<int>(height));
  return 0;
}

LRESULT youtube_render::OnCloseView(WPARAM, LPARAM) {
  CloseView();
  return 0;
}

LRESULT youtube_render::OnSeek(WPARAM ms, LPARAM) {
  SeekVideo(static_cast<unsigned>(ms));
  return 0;
}

}  // namespace qz
