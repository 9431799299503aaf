// A child window showing a video in an embedded render control, with a bar
// below it: play/pause button, elapsed time, position slider and length.
// The bar refreshes ten times a second, seeks when the slider is released
// and toggles playback with its button.
#pragma once

#include "RenderEngine/RenderControl.h"
#include "mfc/AfxCmn.h"
#include "mfc/AfxWin.h"

namespace qz {

class Player_control : public CWnd {
 public:
  Player_control() = default;

  void SetBackgroundColour(COLORREF colour) { render.SetBackgroundColour(colour); }
  void Open(const std::u16string& path) { render.Open(path); }
  void Play(int index, float start) { render.Play(index, start); }
  void ShowVideo() { render.ShowVideo(); }
  void Pause() { render.Pause(); }
  void Resume() { render.Resume(); }
  void Stop() { render.Stop(); }
  void Close() { render.Close(); }
  void Seek(float seconds) { render.Seek(seconds); }
  bool PlayItem(int index) { return render.PlayItem(index); }
  void ShowPicture(const CFreeImage& image) { render.ShowPicture(image); }
  void SetPixelation(float x) { render.SetPixelation(x); }
  void SetTunnel(float x) { render.SetTunnel(x); }
  void SetBlur(float x) { render.SetBlur(x); }
  void SetSaturation(float x) { render.SetSaturation(x); }
  void SetZoom(float x) { render.SetZoom(1 - x); }
  void SetVolume(float x) { render.SetVolume(x); }
  float GetPosition() { return render.GetPosition(); }
  float GetLength() { return render.GetLength(); }
  int GetState() { return render.GetState(); }
  bool IsPlaying() { return render.IsPlaying(); }
  int GetCurrentIndex() { return render.GetCurrentIndex(); }
  bool CaptureFrame(const Capture_request& request) { return render.CaptureFrame(request); }

  // "HH:MM:SS" of whole seconds.
  static CString FormatTime(float seconds);
  // The slider position that shows a time, and the time a released slider
  // asks for: the refresh divides by (max - min), the seek by (max - min + 1).
  static int SliderPosition(float seconds, float length, int min, int max);
  static float SeekTarget(int position, int min, int max, float length);

  Render_control render;
  CSliderCtrl slider;
  CButton play_button;
  CStatic elapsed_text;
  CStatic length_text;
  bool dragging = false;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnHScroll(UINT code, UINT position, CScrollBar* bar);
  afx_msg void OnPlayButton();
  DECLARE_MESSAGE_MAP()

 private:
  void Layout();
  void Refresh();
  static void SetTextIfChanged(CWnd& window, const CString& text);

  UINT_PTR timer_id = 0;
  // After a seek the bar lets the video run until it plays, then pauses it
  // again: counted down on the refresh ticks instead of blocking the thread.
  int pause_after_seek_ticks = 0;
};

}  // namespace qz
