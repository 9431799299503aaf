// The web video renderer: plays YouTube videos of a play list in the web
// view's video page, behind the same interface as the render control.
// Positions are milliseconds here; the page reports whole seconds. Every
// operation and page event runs on the user-interface thread: the page's
// events arrive as posted messages (11024).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "RenderEngine/RenderControl.h"
#include "media/WebpaneApi.h"

namespace qz {

// The window's messages: the page's events and the operations that other
// threads may post.
enum : UINT {
  WM_YT_PAGE_EVENT = 11024,
  WM_YT_INIT_PAGE = 21024,
  WM_YT_LOAD_VIDEO = 21025,
  WM_YT_PLAY = 21026,
  WM_YT_PAUSE = 21027,
  WM_YT_EFFECT = 21028,
  WM_YT_VIEW_SIZE = 21029,
  WM_YT_CLOSE_VIEW = 21035,
  WM_YT_SEEK = 21036,
};

class youtube_render : public render_interface {
 public:
  // Creates the child window at the rectangle and sets up its page.
  youtube_render(CWnd* parent, int left, int top, int right, int bottom);

  void SetBackgroundColour(COLORREF) override {}
  void Stop() override;
  void Close() override;
  void Open(const std::u16string& path) override;
  void Play(int index, float start) override;
  void Pause() override;
  void Resume() override;
  void SetPixelation(float x) override;
  void SetTunnel(float x) override;
  void SetVolume(float x) override;
  void SetBlur(float x) override;
  void SetZoom(float z) override;
  void CreateRenderer() override {}
  void DestroyRenderer() override {}
  float GetPosition() override { return static_cast<float>(page_time) * 1000.0f; }
  int GetCurrentIndex() override { return current_index; }

  void InitPage(int left, int top, int right, int bottom);
  void LoadVideo(int index, int start_ms);
  void PlayVideo();
  void PauseVideo();
  void SeekVideo(unsigned ms);
  void SetEffect(int kind, int value);
  void SetViewSize(int width, int height);
  // The owner calls this before it destroys the renderer.
  void CloseView();

  bool IsClosed() const { return state >= kClosed; }

 protected:
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg LRESULT OnPageEvent(WPARAM code, LPARAM data);
  afx_msg LRESULT OnInitPage(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnLoadVideo(WPARAM index, LPARAM start);
  afx_msg LRESULT OnPlay(WPARAM, LPARAM);
  afx_msg LRESULT OnPause(WPARAM, LPARAM);
  afx_msg LRESULT OnEffect(WPARAM kind, LPARAM value);
  afx_msg LRESULT OnViewSize(WPARAM width, LPARAM height);
  afx_msg LRESULT OnCloseView(WPARAM, LPARAM);
  afx_msg LRESULT OnSeek(WPARAM ms, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  enum : int { kConstructed = 0, kCreating = 1, kPageSetUp = 2, kClosed = 7 };

  bool play_requested = false;
  std::atomic<int> state{kConstructed};
  RECT rect{};
  bool init_failed = false;
  QZR_WEBVIEW view = nullptr;
  int page_time = 0;
  bool page_playing = false;
  int current_index = 0;
  bool page_ready = false;
  std::vector<std::u16string> videos;
};

}  // namespace qz
