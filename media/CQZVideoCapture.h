// A camera's window in a session: a child window (id 1230 for camera 1, 1231
// for camera 2) whose picture is a render control. In a live session it
// records its camera (a libvlc location: a Video4Linux device, or a file
// standing in for one) into "<base>.m4v" and shows the picture at the same
// time, camera 1 with sound from the capture source into "<base>.mp3"; a
// device opens once, so one player does both. For a recorded session it
// plays the camera's file in step with the replay, with the ".mp3" of the
// same base name as its sound when asked. A movie instrument changes the
// picture through the effect operations.
//
// The operations take the place of the dispatch members of the capture
// control that the session and the movie instrument call, one for one:
//
// | id | kind     | operation            |
// |----|----------|----------------------|
// | 57 | call     | BindDevice           |
// | 1  | put      | SetOutputBase        |
// | 2  | put      | SetFrameRate         |
// | 13 | put, get | SetSound, GetSound   |
// | 3  | call     | Start                |
// | 66 | call     | Pause                |
// | 4  | call     | Stop                 |
// | 65 | call     | Attach               |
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
//
// The operations are virtual so that tests may stand in for a camera.
//
// The capture control's configuration values (ids 64, 26, 10, 7, 11, 53, 43)
// and its calls 56 and 58 have no work to do here: the recording needs only
// the rate, and the render control keeps its pictures in step by itself.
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

  // Live: the camera to record.
  virtual void BindDevice(const std::u16string& location);
  // Live: the files' name without extension, the suite's way.
  virtual void SetOutputBase(const CString& base);
  virtual void SetFrameRate(double framesPerSecond);
  // 1: live, camera 1 records sound too; recorded, the ".mp3" of the file's
  // base name plays with it. GetSound answers 0 when that cannot be: live,
  // for camera 2 or without a capture source; recorded, after OpenFile,
  // when the sound file could not be added.
  virtual void SetSound(int on);
  virtual int GetSound() const;
  // Live: pauses the recording (the file stops growing).
  virtual void Pause();
  // Live: ends the recording; its files are complete and closed.
  virtual void Stop();
  // Live: the window sits in its instrument: the picture goes on.
  virtual void Attach();

  // Where camera 1's sound is captured from: a libvlc location, empty for
  // none. Tests name a sound file.
  static std::string s_soundSource;
  // The replay position, in seconds, that OpenFile starts at.
  virtual void SetStartPosition(double seconds);
  // Opens the recorded video, prepared (paused) at the start position; false
  // when the file does not exist.
  virtual bool OpenFile(const CString& path);
  // Live: starts (or resumes) recording; recorded: starts or resumes
  // playback.
  virtual void Start();
  virtual void PausePlayback();
  virtual double GetPosition();
  virtual void Seek(double seconds);
  // The render control keeps its own pictures in step: nothing to do after a
  // seek.
  virtual void Resync() {}
  // Answers the playing speed (1 normal).
  virtual void GetPlaybackRate(double* rate) const;
  // In thousandths of the normal speed.
  virtual void SetPlaybackRate(int thousandths);
  // Plays from start and pauses at end (seconds).
  virtual void PlaySpan(double start, double end);

  // 0 shows black instead of the picture.
  virtual void SetVideoOn(int on);
  // 0 to 100.
  virtual void SetBlur(int level);
  // 0 to 100, 50 neutral: 0 black, 100 white.
  virtual void SetBrightness(int level);
  // Non-zero once pictures arrive.
  virtual short GetReady();

  qz::Render_control& Picture() { return m_render; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT create);
  afx_msg void OnSize(UINT type, int cx, int cy);
  afx_msg void OnTimer(UINT_PTR id);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsLive() const { return !m_strDevice.empty(); }
  bool SoundSourceAvailable() const;
  // False when the output base could change the recording chain.
  bool StartRecording();

  qz::Render_control m_render;
  std::u16string m_strDevice;
  CString m_strOutputBase;
  double m_dFrameRate = 0.0;
  bool m_bRecording = false;
  int m_nSoundWanted = 0;
  bool m_bSoundAdded = false;
  bool m_bOpened = false;
  double m_dStartPosition = 0.0;
  double m_dRate = 1.0;
  double m_dSpanEnd = -1.0;
};
