#include "media/CQZVideoCapture.h"

#include <algorithm>
#include <filesystem>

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
  if (m_dSpanEnd < 0 || GetPosition() < m_dSpanEnd) return;
  KillTimer(kSpanTimer);
  m_dSpanEnd = -1.0;
  m_render.Pause();
}

void CQZVideoCapture::SetSound(int on) { m_nSoundWanted = on; }

int CQZVideoCapture::GetSound() const { return m_bOpened ? (m_bSoundAdded ? 1 : 0) : m_nSoundWanted; }

void CQZVideoCapture::SetStartPosition(double seconds) { m_dStartPosition = seconds; }

bool CQZVideoCapture::OpenFile(const CString& path) {
  if (!FileThere(path)) return false;
  m_render.Open(EnginePath(path));
  m_bSoundAdded = false;
  const int dot = path.ReverseFind(_T('.'));
  const CString sound = (dot > path.ReverseFind(_T('\\')) ? path.Left(dot) : path) + _T(".mp3");
  if (m_nSoundWanted != 0 && FileThere(sound)) m_bSoundAdded = m_render.AddSoundFile(sound.GetString());
  m_render.Play(0, static_cast<float>(m_dStartPosition));
  m_render.SetRate(static_cast<float>(m_dRate));
  m_bOpened = true;
  return true;
}

void CQZVideoCapture::Start() { m_render.Resume(); }

void CQZVideoCapture::PausePlayback() { m_render.Pause(); }

double CQZVideoCapture::GetPosition() { return m_render.GetPosition(); }

void CQZVideoCapture::Seek(double seconds) { m_render.Seek(static_cast<float>(seconds)); }

void CQZVideoCapture::GetPlaybackRate(double* rate) const { *rate = m_dRate; }

void CQZVideoCapture::SetPlaybackRate(int thousandths) {
  m_dRate = std::max(thousandths, 1) / 1000.0;
  m_render.SetRate(static_cast<float>(m_dRate));
}

void CQZVideoCapture::PlaySpan(double start, double end) {
  Seek(start);
  m_dSpanEnd = end;
  m_render.Resume();
  SetTimer(kSpanTimer, kSpanPeriod, nullptr);
}

void CQZVideoCapture::SetVideoOn(int on) { m_render.ShowVideoPicture(on != 0); }

void CQZVideoCapture::SetBlur(int level) { m_render.SetBlur(std::clamp(level, 0, 100) / 100.0f); }

void CQZVideoCapture::SetBrightness(int level) { m_render.SetBrightness((std::clamp(level, 0, 100) - 50) / 50.0f); }

short CQZVideoCapture::GetReady() {
  if (m_render.state() == kReadyState) return 1;
  qz::Layer_media* video = m_render.main();
  return video != nullptr && video->get_source_size().x > 0 ? 1 : 0;
}
