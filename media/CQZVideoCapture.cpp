/*
 * A child window drives one render control in two ways, chosen by whether BindDevice has stored a
 * device location. With a device, the first Start builds the recording chain through
 * StartRecording, later calls to Start resume it, and Stop closes the files and then completes the
 * video's index. Without one, OpenFile prepares a recorded file and its sound, and Start, Seek,
 * SetPlaybackRate and PlaySpan act on that playback. Output base, frame rate and sound wish are
 * read when recording starts, so they must be set before the first Start; start position and sound
 * wish likewise come before OpenFile.
 */
#include "media/CQZVideoCapture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "RenderEngine/AudioProbes.h"
#include "RenderEngine/CameraRecorder.h"
#include "RenderEngine/Mp4SyncSamples.h"

#include "win32/Path.h"
#include "win32/Timer.h"
#include "win32/Utf.h"

namespace {

constexpr int kPictureId = 1;
constexpr int kReadyState = 5;

bool FileThere(const CString& path) { return std::filesystem::exists(win32::NativePath(path.GetString())); }

// The render engine opens files by their path on this system.
std::u16string EnginePath(const CString& path) { return win32::FromUtf8(win32::NativePath(path.GetString())); }

}  // namespace

// The system's default capture source.
std::string CQZVideoCapture::s_soundSource = "alsa://";

BEGIN_MESSAGE_MAP(CQZVideoCapture, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_TIMER()
END_MESSAGE_MAP()

CQZVideoCapture::~CQZVideoCapture() {
  if (m_render.GetSafeHwnd() != nullptr) m_render.DestroyWindow();
}

int CQZVideoCapture::OnCreate(LPCREATESTRUCT create) {
  if (CWnd::OnCreate(create) == -1) return -1;
  CRect client;
  GetClientRect(&client);
  if (!m_render.CreateEx(0, nullptr, u"", WS_CHILD | WS_VISIBLE, client, this, kPictureId)) return -1;
  m_render.CreateRenderer();
  m_render.SetBackgroundColour(RGB(0, 0, 0));
  return 0;
}

void CQZVideoCapture::OnSize(UINT type, int cx, int cy) {
  CWnd::OnSize(type, cx, cy);
  if (m_render.GetSafeHwnd() != nullptr) m_render.MoveWindow(0, 0, cx, cy, TRUE);
}

void CQZVideoCapture::OnTimer(UINT_PTR id) {
  if (id != kSpanTimer) return CWnd::OnTimer(id);
  // A negative end means that no span is playing. The position is polled every 20 ms, so the pause
  // comes at the first tick at or past the end, not exactly on it.
  if (m_dSpanEnd < 0 || GetPosition() < m_dSpanEnd) return;
  KillTimer(kSpanTimer);
  m_dSpanEnd = -1.0;
  m_render.Pause();
}

void CQZVideoCapture::BindDevice(const std::u16string& location) { m_strDevice = location; }

void CQZVideoCapture::SetOutputBase(const CString& base) { m_strOutputBase = base; }

void CQZVideoCapture::SetFrameRate(double framesPerSecond) { m_dFrameRate = framesPerSecond; }

void CQZVideoCapture::SetSound(int on) { m_nSoundWanted = on; }

int CQZVideoCapture::GetSound() const {
  // Live, the answer is worked out afresh at each call. For a recorded file it is the wish until
  // OpenFile has run, and after that whether the sound file was really added.
  if (IsLive()) return m_nSoundWanted != 0 && GetDlgCtrlID() == kCamera1Id && SoundSourceAvailable() ? 1 : 0;
  return m_bOpened ? (m_bSoundAdded ? 1 : 0) : m_nSoundWanted;
}

// A sound file stands in for a capture device where it exists; the
// system's own source needs a capture device.
bool CQZVideoCapture::SoundSourceAvailable() const {
  static const std::string kFile = "file://";
  if (s_soundSource.empty()) return false;
  if (s_soundSource.rfind(kFile, 0) == 0) return std::filesystem::exists(s_soundSource.substr(kFile.size()));
  return HasVoiceCaptureDevice();
}

bool CQZVideoCapture::StartRecording() {
  // The chain takes a whole rate: 29.97 becomes 30.
  const int rate = static_cast<int>(std::lround(m_dFrameRate));
  qz::Camera_recorder::Chain chain{(m_strOutputBase + _T(".m4v")).GetString(), rate, true};
  if (GetSound() != 0) {
    chain.sound_source = s_soundSource;
    chain.sound_file = (m_strOutputBase + _T(".mp3")).GetString();
  }
  const std::vector<std::string> options = qz::Camera_recorder::media_options(chain);
  // An empty option list means the chain was refused. Leaving before Open keeps m_bRecording
  // false, so a later Start tries again.
  if (options.empty()) return false;
  m_render.Open(m_strDevice);
  for (const std::string& option : options) m_render.AddMediaOption(option);
  m_bRecording = true;
  return true;
}

void CQZVideoCapture::Pause() { m_render.Pause(); }

// A stopped recording is complete: its index gets the opening key frame
// the muxer leaves out of it.
void CQZVideoCapture::Stop() {
  m_render.Stop();
  m_render.Close();
  // The index is changed in the file itself, so this has to follow Close. Playback of a recorded
  // file skips it because m_bRecording is false then.
  if (m_bRecording) qz::ListFirstSampleAsSync(win32::NativePath((m_strOutputBase + _T(".m4v")).GetString()));
  m_bRecording = false;
}

void CQZVideoCapture::Attach() { m_render.Resume(); }

void CQZVideoCapture::SetStartPosition(double seconds) { m_dStartPosition = seconds; }

bool CQZVideoCapture::OpenFile(const CString& path) {
  if (!FileThere(path)) return false;
  m_render.Open(EnginePath(path));
  m_bSoundAdded = false;
  const int dot = path.ReverseFind(_T('.'));
  // A dot counts as the extension's only after the last backslash: "C:\v\cam1.m4v" gives
  // "C:\v\cam1.mp3", while "C:\a.b\clip" keeps its whole name and gives "C:\a.b\clip.mp3".
  const CString sound = (dot > path.ReverseFind(_T('\\')) ? path.Left(dot) : path) + _T(".mp3");
  if (m_nSoundWanted != 0 && FileThere(sound)) m_bSoundAdded = m_render.AddSoundFile(sound.GetString());
  m_render.Play(0, static_cast<float>(m_dStartPosition));
  // A rate chosen before the file was opened is kept in m_dRate and applied here.
  m_render.SetRate(static_cast<float>(m_dRate));
  m_bOpened = true;
  return true;
}

void CQZVideoCapture::Start() {
  if (IsLive() && !m_bRecording && !StartRecording()) return;
  m_render.Resume();
}

void CQZVideoCapture::PausePlayback() { m_render.Pause(); }

double CQZVideoCapture::GetPosition() { return m_render.GetPosition(); }

void CQZVideoCapture::Seek(double seconds) { m_render.Seek(static_cast<float>(seconds)); }

void CQZVideoCapture::GetPlaybackRate(double* rate) const { *rate = m_dRate; }

void CQZVideoCapture::SetPlaybackRate(int thousandths) {
  // At least one thousandth, so the speed stays above zero: 1500 gives 1.5, and 0 gives 0.001.
  m_dRate = std::max(thousandths, 1) / 1000.0;
  m_render.SetRate(static_cast<float>(m_dRate));
}

void CQZVideoCapture::PlaySpan(double start, double end) {
  Seek(start);
  m_dSpanEnd = end;
  m_render.Resume();
  // A second span started during the first replaces m_dSpanEnd and restarts the same timer.
  SetTimer(kSpanTimer, kSpanPeriod, nullptr);
}

void CQZVideoCapture::SetVideoOn(int on) { m_render.ShowVideoPicture(on != 0); }

void CQZVideoCapture::SetBlur(int level) { m_render.SetBlur(std::clamp(level, 0, 100) / 100.0f); }

// Maps 0 to 100 onto -1 to 1: 50 gives 0 and 75 gives 0.5.
void CQZVideoCapture::SetBrightness(int level) { m_render.SetBrightness((std::clamp(level, 0, 100) - 50) / 50.0f); }

short CQZVideoCapture::GetReady() {
  if (m_render.state() == kReadyState) return 1;
  qz::Layer_media* video = m_render.main();
  return video != nullptr && video->get_source_size().x > 0 ? 1 : 0;
}
