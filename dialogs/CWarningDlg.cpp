#include "dialogs/CWarningDlg.h"

#include <cmath>

#include "datafiles/DrawnBitmap.h"
#include "datafiles/LanguageTexts.h"
#include "gdi/Gdi.h"
#include "gdi/Icons.h"
#include "mfc/CWinApp.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr UINT_PTR kFrameTimer = 1;
constexpr int kTextWaitCaption = 1147;
constexpr RECT kIconRect{7, 13, 40, 50};
constexpr int kWarningIconSize = 32;

// One frame of the hourglass: a dark outline of two triangles meeting at
// the waist, sand running from the top bulb to the bottom one as the frames
// go on, and the glass turned on its side in the last frame so that a full
// turn reads as the glass being flipped.
COLORREF HourglassPixel(int frame, int x, int y) {
  const COLORREF background = GetSysColor(COLOR_BTNFACE);
  if (frame == CWarningDlg::kFrames - 1) std::swap(x, y);
  if (y < 3 || y > 28) return (x >= 6 && x <= 25) ? RGB(96, 64, 32) : background;
  const int half = std::abs(y - 16) * 9 / 13 + 1;
  const int dx = std::abs(x - 16);
  if (dx > half) return background;
  if (dx == half) return RGB(32, 32, 32);
  const int fill = frame * 12 / (CWarningDlg::kFrames - 1);
  const bool topBulb = y < 16;
  const bool sand = topBulb ? (y - 3) >= fill : (28 - y) < fill || (dx == 0 && fill > 0 && fill < 12);
  return sand ? RGB(222, 184, 96) : RGB(232, 240, 248);
}

// The frames are pictures of the program's own resources, drawn here.
void RegisterHourglassFrames() {
  gdi::SetModuleImageResourceLoader(
      AfxGetInstanceHandle(), [](HINSTANCE, LPCTSTR name) -> std::optional<std::vector<BYTE>> {
        if (!IS_INTRESOURCE(name)) return std::nullopt;
        const int frame = static_cast<int>(reinterpret_cast<uintptr_t>(name)) - CWarningDlg::kFirstFrameIcon;
        if (frame < 0 || frame >= CWarningDlg::kFrames) return std::nullopt;
        return DrawnBmpFile(kWarningIconSize, kWarningIconSize, [frame](int x, int y) { return HourglassPixel(frame, x, y); });
      });
}

void RegisterWarningDlgTemplate() {
  using win32::DialogItemTemplate;
  win32::DialogTemplate dialog;
  dialog.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT | DS_CENTER;
  dialog.cx = 220;
  dialog.cy = 50;
  dialog.items = {
      DialogItemTemplate{CWarningDlg::kMessageId, u"Static", u"", WS_VISIBLE | SS_LEFT, 0, 36, 10, 177, 34},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CWarningDlg::IDD), std::move(dialog));
}

void RegisterWarningDlgResources() {
  static const bool registered = (RegisterWarningDlgTemplate(), RegisterHourglassFrames(), true);
  (void)registered;
}

}  // namespace

BEGIN_MESSAGE_MAP(CWarningDlg, CDialog)
  ON_WM_CLOSE()
  ON_WM_TIMER()
  ON_WM_DESTROY()
END_MESSAGE_MAP()

CWarningDlg::CWarningDlg(int textNumber, CWnd* parent) : CDialog(IDD, parent), m_nTextNumber(textNumber) {
  RegisterWarningDlgResources();
}

CWarningDlg::CWarningDlg(const TCHAR* text, CWnd* parent) : CDialog(IDD, parent), m_pszText(text), m_bUseText(TRUE) {
  RegisterWarningDlgResources();
}

void CWarningDlg::Finish() {
  m_bDone = true;
  if (const HWND window = m_window.load()) ::PostMessage(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

BOOL CWarningDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(LoadLangString(kTextWaitCaption));
  SetDlgItemText(kMessageId, m_bUseText ? CString(m_pszText ? m_pszText : _T("")) : LoadLangString(m_nTextNumber));
  m_nFrame = 0;
  m_icon.Create(_T(""), WS_CHILD | WS_VISIBLE | SS_ICON, kIconRect, this, kIconId);
  for (int i = 0; i < kFrames; ++i) m_frames[i] = ::LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kFirstFrameIcon + i));
  m_icon.SendMessage(STM_SETICON, WPARAM(m_frames[0]), 0);
  m_nTimer = SetTimer(kFrameTimer, kFrameMilliseconds);
  // A worker that finished before the window existed could not post: its
  // word is taken now.
  m_window = m_hWnd;
  if (m_bDone) PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  return TRUE;
}

// Enter sends the same command as Finish: only the completion's word ends
// the box.
void CWarningDlg::OnOK() {
  if (m_bDone) CDialog::OnOK();
}

void CWarningDlg::OnTimer(UINT_PTR) {
  m_nFrame = (m_nFrame + 1) % kFrames;
  m_icon.SendMessage(STM_SETICON, WPARAM(m_frames[m_nFrame]), 0);
}

void CWarningDlg::OnDestroy() {
  m_window = nullptr;
  CDialog::OnDestroy();
  if (m_nTimer != 0) {
    KillTimer(m_nTimer);
    m_nTimer = 0;
  }
}
