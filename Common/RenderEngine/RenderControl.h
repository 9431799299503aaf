// The child window in which a video plays with live feedback effects
// (pixelation, tunnel, blur, desaturation, zoom, volume and pause).
//
// Engine mode (OpenGL is usable on the window): a driver renders a
// background rectangle and two media layers, the video and a still picture
// over it. Direct mode: libvlc plays the media itself, without effects.
//
// A small state machine prepares playback: after Play the video runs until
// its first frame or player event, is moved to its start position when one
// was given, and is then paused or left playing as Pause and Resume asked in
// the meantime. The start timer's waits are later ticks of the timer, so no
// handler blocks the user-interface thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "RenderEngine/Driver.h"
#include "RenderEngine/Layer.h"
#include "RenderEngine/LayerMedia.h"
#include "RenderEngine/MediaPlayer.h"
#include "RenderEngine/MediaplayerRender.h"
#include "mfc/AfxWin.h"

class CFreeImage;

namespace qz {

class Render_window : public CWnd {
 protected:
  DECLARE_MESSAGE_MAP()
};

class render_interface : public Render_window {
 public:
  virtual void SetBackgroundColour(COLORREF colour) = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  virtual void Open(const std::u16string& path) = 0;
  virtual void Play(int index, float start) = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void SetPixelation(float x) = 0;
  virtual void SetTunnel(float x) = 0;
  virtual void SetVolume(float x) = 0;
  virtual void SetBlur(float x) = 0;
  virtual void SetZoom(float z) = 0;
  virtual void CreateRenderer() = 0;
  virtual void DestroyRenderer() = 0;
  virtual float GetPosition() = 0;
  virtual int GetCurrentIndex() = 0;
};

// A frame copy asked of the control: the picture, a text that is not used,
// and the target size (as CFreeImage::SetFromFrame takes it).
struct Capture_request {
  CFreeImage* picture = nullptr;
  std::u16string text;
  int width = 0;
  int height = 0;
};

class Render_control : public render_interface, public Media_event_consumer {
 public:
  Render_control() = default;
  ~Render_control() override;

  void SetBackgroundColour(COLORREF colour) override;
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
  void CreateRenderer() override;
  void DestroyRenderer() override;
  float GetPosition() override;
  int GetCurrentIndex() override;
  void on_media_event(const std::string& text) override;

  float GetLength();
  int GetState();
  bool IsPlaying();
  void ShowVideo();
  void Seek(float seconds);
  bool PlayItem(int index);
  void SetSaturation(float x);
  // The playing speed: 1 normal.
  void SetRate(float rate);
  // An option of the media last opened (a libvlc media option).
  bool AddMediaOption(const std::string& option);
  // A sound file played with the video last opened.
  bool AddSoundFile(const std::u16string& path);
  // -1 black, 0 as it is, 1 white.
  void SetBrightness(float x);
  // The video's picture on, or off (the background shows).
  void ShowVideoPicture(bool show);
  void ShowPicture(const CFreeImage& image);
  bool CaptureFrame(const Capture_request& request);

  // What the tests and the owner may look at.
  int state() const { return state_; }
  bool auto_play() const { return auto_play_; }
  bool direct_mode() const { return direct_mode_; }
  Layer_media* main() const { return main_layer_.get(); }
  Layer_media* picture() const { return picture_layer_.get(); }
  Layer_rectangle* background() const { return background_.get(); }
  Driver* driver() const { return driver_.get(); }
  // Direct mode's player, once something was opened.
  const Media_player* direct_player() const { return direct_.get(); }
  Vec2 margin() const { return margin_; }
  // Fits the layer into the window for its source size and the zoom.
  void Fit(Layer_media& layer);

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnDestroy();
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  void StartTick();
  void FitTick();
  void Refit();
  // Direct mode: libvlc scales the video to the window times the zoom.
  void DirectFit();
  void EndPreparation(bool playOn);
  void Later(unsigned milliseconds, std::function<void()> step);
  void ForEachMediaLayer(const std::function<void(Layer_media&)>& change);
  void PlayerPause();
  void PlayerResume();
  // The driver's render thread could not use its context: play directly.
  void FallBackToDirectMode();
  void ShowOnScreen();

  std::unique_ptr<Driver> driver_;
  std::unique_ptr<Layer_media> main_layer_;
  std::unique_ptr<Layer_rectangle> background_;
  std::unique_ptr<Layer_media> picture_layer_;
  Vec2 video_size_;
  float start_seconds_ = 0;
  float zoom_ = 1.0f;
  Vec2 margin_;
  std::atomic<int> state_{0};
  bool auto_play_ = false;
  bool direct_mode_ = true;
  // Direct mode's player; it draws into the window itself. It is the
  // suite's media player rather than players on an instance of the
  // control's own made for Windows' wave-out sound: so the sound goes
  // through the suite's sound layer, the volume stays within 0..100 and a
  // seek stays within the media, and Close lets its play list go with the
  // list player (the next Open starts a new list either way).
  std::unique_ptr<Media_player> direct_;
  // The picture goes to a native window of the display.
  bool on_screen_ = false;
  // A step of the start timer that waits for its time.
  struct Deferred_step {
    DWORD due;
    std::function<void()> step;
  };
  std::optional<Deferred_step> deferred_;
};

}  // namespace qz
