// A camera's window in a session: a child window (id 1230 for camera 1, 1231
// for camera 2) whose picture is a render control. For a recorded session it
// plays the camera's file in step with the replay, with the ".mp3" of the
// same base name as its sound when asked; a movie instrument changes the
// picture through the effect operations.
//
// The operations take the place of the dispatch members of the capture
// control that the session and the movie instrument call, one for one:
//
// | id | kind     | operation            |
// |----|----------|----------------------|
// | 13 | put, get | SetSound, GetSound   |
// | 3  | call     | Start                |
// | 68 | put      | SetStartPosition     |
// | 61 | call     | OpenFile             |
// | 41 | call     | PausePlayback        |
// | 39 | get      | GetPosition          |
// | 59 | call     | Seek                 |
// | 58 | call     | Resync               |
// | 62 | call     | GetPlaybackRate      |
// | 63 | put      | SetPlaybackRate      |
// | 76 | call     | PlaySpan             |
// | 74 | put      | SetVideoOn           |
// | 71 | put      | SetBlur              |
// | 72 | put      | SetBrightness        |
// | 42 | get      | GetReady             |
#pragma once

#include <memory>

#include "RenderEngine/RenderControl.h"
#include "mfc/CString.h"
#include "mfc/CWnd.h"

class CQZVideoCapture : public CWnd {
 public:
  enum : int { kCamera1Id = 1230, kCamera2Id = 1231 };
  enum : UINT_PTR { kSpanTimer = 1 };
  enum : UINT { kSpanPeriod = 20 };

  CQZVideoCapture() = default;
  ~CQZVideoCapture() override;

  // 1: play the ".mp3" of the file's base name with it. After OpenFile,
  // GetSound answers 0 when the sound could not be added.
  void SetSound(int on);
  int GetSound() const;
  // The replay position, in seconds, that OpenFile starts at.
  void SetStartPosition(double seconds);
  // Opens the recorded video, prepared (paused) at the start position; false
  // when the file does not exist.
  bool OpenFile(const CString& path);
  // Starts or resumes playback.
  void Start();
  void PausePlayback();
  double GetPosition();
  void Seek(double seconds);
  // The render control keeps its own pictures in step: nothing to do after a
  // seek.
  void Resync() {}
  // Answers the playing speed (1 normal).
  void GetPlaybackRate(double* rate) const;
  // In thousandths of the normal speed.
  void SetPlaybackRate(int thousandths);
  // Plays from start and pauses at end (seconds).
  void PlaySpan(double start, double end);

  // 0 shows black instead of the picture.
  void SetVideoOn(int on);
  // 0 to 100.
  void SetBlur(int level);
  // 0 to 100, 50 neutral: 0 black, 100 white.
  void SetBrightness(int level);
  // Non-zero once pictures arrive.
  short GetReady();

  qz::Render_control& Picture() { return m_render; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  qz::Render_control m_render;
  int m_nSoundWanted = 0;
  bool m_bSoundAdded = false;
  bool m_bOpened = false;
  double m_dStartPosition = 0.0;
  double m_dRate = 1.0;
  double m_dSpanEnd = -1.0;
};
