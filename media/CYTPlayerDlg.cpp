/*
 * Shows one YouTube video in a web view and steers it through the functions of the web pane
 * library. OnInitDialog creates the view, hands it this dialog's window and message number for its
 * events, adds the video and pumps messages until the page reports it cued or the wait runs out,
 * then starts playing. Commands go out from the button and slider handlers; the state comes back
 * through OnPageEvent, which keeps m_cued, m_playing and the progress display. m_view is null
 * outside the view's life, and the size and slider handlers rely on that.
 */
#include "CYTPlayerDlg.h"

#include <algorithm>

#include "ExtractVideoId.h"
#include "WebpaneLibrary.h"
#include "datafiles/Base64.h"
#include "datafiles/Folders.h"
#include "datafiles/LanguageTexts.h"
#include "mfc/CScrollBar.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"
#include "win32/GlobalMemory.h"
#include "win32/Message.h"

namespace {

// How long the page may take to cue the video before playing starts anyway.
constexpr DWORD kCueWaitMs = 3000;
// The snapshot's size: the library's thumbnail size.
constexpr int kSnapshotWidth = 196;
constexpr int kSnapshotHeight = 109;

void RegisterPlayerTemplate() {
  using win32::DialogItemTemplate;
  const DWORD label = WS_VISIBLE | SS_LEFT;
  // WS_VISIBLE is left out here so that each slider states it. Volume and Speed are created
  // hidden, in the same places as Size and Tunnel, and showing them would cover those two.
  const DWORD slider = WS_TABSTOP | TBS_HORZ | TBS_NOTICKS;
  const DWORD button = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
  win32::DialogTemplate dialog;
  dialog.cx = 320;
  dialog.cy = 300;
  // The position slider starts disabled because its range depends on the duration; OnProgress
  // enables it.
  dialog.items = {
      DialogItemTemplate{CYTPlayerDlg::kPageArea, u"Static", u"", WS_VISIBLE | SS_BLACKFRAME, 0, 0, 0, 320, 222},
      DialogItemTemplate{CYTPlayerDlg::kPlayPause, u"Button", u">", button, 0, 7, 227, 20, 13},
      DialogItemTemplate{CYTPlayerDlg::kPositionLabel, u"Static", u"", label, 0, 31, 229, 40, 10},
      DialogItemTemplate{CYTPlayerDlg::kPosition, u"msctls_trackbar32", u"", WS_VISIBLE | slider | WS_DISABLED, 0,
                         72, 227, 196, 14},
      DialogItemTemplate{CYTPlayerDlg::kDurationLabel, u"Static", u"", label, 0, 272, 229, 41, 10},
      DialogItemTemplate{CYTPlayerDlg::kActionsGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 243, 306, 36},
      DialogItemTemplate{CYTPlayerDlg::kSizeLabel, u"Static", u"", label, 0, 14, 253, 66, 10},
      DialogItemTemplate{CYTPlayerDlg::kSize, u"msctls_trackbar32", u"", WS_VISIBLE | slider, 0, 82, 251, 76, 12},
      DialogItemTemplate{CYTPlayerDlg::kTunnelLabel, u"Static", u"", label, 0, 164, 253, 66, 10},
      DialogItemTemplate{CYTPlayerDlg::kTunnel, u"msctls_trackbar32", u"", WS_VISIBLE | slider, 0, 232, 251, 76, 12},
      DialogItemTemplate{CYTPlayerDlg::kBlurLabel, u"Static", u"", label, 0, 14, 266, 66, 10},
      DialogItemTemplate{CYTPlayerDlg::kBlur, u"msctls_trackbar32", u"", WS_VISIBLE | slider, 0, 82, 264, 76, 12},
      DialogItemTemplate{CYTPlayerDlg::kOpacityLabel, u"Static", u"", label, 0, 164, 266, 66, 10},
      DialogItemTemplate{CYTPlayerDlg::kOpacity, u"msctls_trackbar32", u"", WS_VISIBLE | slider, 0, 232, 264, 76,
                         12},
      DialogItemTemplate{CYTPlayerDlg::kVolume, u"msctls_trackbar32", u"", slider, 0, 82, 251, 76, 12},
      DialogItemTemplate{CYTPlayerDlg::kSpeed, u"msctls_trackbar32", u"", slider, 0, 232, 251, 76, 12},
      DialogItemTemplate{CYTPlayerDlg::kSnapshot, u"Button", u"", button, 0, 7, 283, 130, 14},
      DialogItemTemplate{IDOK, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 261, 283, 52, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CYTPlayerDlg::IDD), std::move(dialog));
}

// The sliders the user moves, with where each starts.
constexpr struct {
  int id;
  int start;
} kEffectSliders[] = {{CYTPlayerDlg::kVolume, 50}, {CYTPlayerDlg::kSpeed, 50}, {CYTPlayerDlg::kSize, 0},
                      {CYTPlayerDlg::kOpacity, 0}, {CYTPlayerDlg::kTunnel, 0}, {CYTPlayerDlg::kBlur, 0}};

}  // namespace

BEGIN_MESSAGE_MAP(CYTPlayerDlg, CDialog)
  ON_BN_CLICKED(CYTPlayerDlg::kPlayPause, &CYTPlayerDlg::OnPlayPause)
  ON_BN_CLICKED(CYTPlayerDlg::kSnapshot, &CYTPlayerDlg::OnSnapshot)
  ON_BN_CLICKED(IDOK, &CYTPlayerDlg::OnCloseButton)
  ON_WM_HSCROLL()
  ON_WM_SIZE()
  ON_WM_SETCURSOR()
  ON_WM_DESTROY()
  ON_MESSAGE(WM_YT_PLAYER_EVENT, &CYTPlayerDlg::OnPageEvent)
END_MESSAGE_MAP()

CYTPlayerDlg::CYTPlayerDlg(CWnd* parent, TMediaItem entry, bool showSnapshot)
    : CDialog(IDD, parent), m_entry(std::move(entry)), m_showSnapshot(showSnapshot) {
  static const bool registered = (RegisterPlayerTemplate(), true);
  (void)registered;
}

// Hours take three digits and are not wrapped into days: 3725 seconds give "001:02:05".
CString CYTPlayerDlg::TimeText(int seconds) {
  CString text;
  text.Format(_T("%03d:%02d:%02d"), seconds / 3600, (seconds / 60) % 60, seconds % 60);
  return text;
}

BOOL CYTPlayerDlg::OnInitDialog() {
  // While this is set, OnSetCursor shows the wait cursor. It is cleared before the wait for the
  // cue, so the pointer is an arrow again by then.
  m_busy = true;
  CDialog::OnInitDialog();
  SetTexts();
  GetDlgItem(kSnapshot)->ShowWindow(m_showSnapshot ? SW_SHOW : SW_HIDE);
  // The entry keeps its duration in milliseconds, the labels show whole seconds: 95400 becomes 95,
  // shown as "000:01:35". With 0 the labels stay empty until the page reports progress.
  const int duration = static_cast<int>(m_entry.duration / 1000);
  if (duration != 0) ShowTimes(0, duration);

  CWnd* area = GetDlgItem(kPageArea);
  CRect place;
  area->GetClientRect(&place);
  const WebpaneLibrary& webpane = WebpaneExports();
  // The view sits in the page area, but its events are addressed to the dialog, where the message
  // map leads them to OnPageEvent.
  webpane.QZR_YT_Create(area->GetSafeHwnd(), &m_view, 0, reinterpret_cast<intptr_t>(GetSafeHwnd()), WM_YT_PLAYER_EVENT);
  webpane.QZR_YT_Init(m_view, 0, 0, place.Width(), place.Height(), GetProgramFolderText() + _T("\\yt_template.html"));
  webpane.QZR_YT_SetVisible(m_view, TRUE);

  const CString id = ExtractVideoId(m_entry.path);
  if (id.IsEmpty()) {
    // Without a video id there is nothing to play. The view is deleted at once and m_view cleared,
    // so that OnDestroy does not delete it a second time.
    webpane.QZR_YT_Delete(m_view);
    m_view = nullptr;
    PostMessage(WM_CLOSE);
    m_busy = false;
    ::MessageBox(GetSafeHwnd(), LoadLangString(50003), nullptr, MB_OK);
    return FALSE;
  }
  webpane.QZR_YT_AddVideo(m_view, id);
  SetUpSliders();
  m_busy = false;
  // The cue arrives as a window message to this dialog, so messages must be pumped here; a plain
  // sleep would never see m_cued change. The sliders are set up beforehand because progress events
  // may be handled during this wait too.
  win32::PumpMessagesUntil([this] { return m_cued; }, kCueWaitMs);
  webpane.QZR_YT_PlayVideo(m_view);
  return TRUE;
}

void CYTPlayerDlg::SetTexts() {
  SetWindowText(LoadLangString(50000));
  const std::pair<int, int> texts[] = {{kActionsGroup, 2677}, {kSizeLabel, 2679}, {kTunnelLabel, 2678},
                                       {kBlurLabel, 1229},    {kOpacityLabel, 50001}, {kSnapshot, 50002},
                                       {IDOK, 1004}};
  for (const auto& [id, number] : texts) SetDlgItemText(id, LoadLangString(number));
}

// The place of an id in kIds is its index in m_sliders, so the table and the array must keep the
// same length, and id must be one of those listed.
CSliderCtrl& CYTPlayerDlg::Slider(int id) {
  static constexpr int kIds[] = {kPosition, kVolume, kSpeed, kSize, kOpacity, kTunnel, kBlur};
  return m_sliders[std::find(std::begin(kIds), std::end(kIds), id) - std::begin(kIds)];
}

void CYTPlayerDlg::SetUpSliders() {
  // Gets no range here: OnProgress sets it along with enabling the slider, once the duration is
  // known.
  Slider(kPosition).SubclassDlgItem(kPosition, this);
  for (const auto& [id, start] : kEffectSliders) {
    CSliderCtrl& slider = Slider(id);
    slider.SubclassDlgItem(id, this);
    slider.SetRange(0, 100);
    // Setting the position from code sends no WM_HSCROLL, so the start values are not passed to
    // the page; it hears of a slider when the user moves it.
    slider.SetPos(start);
    slider.EnableWindow(TRUE);
  }
}

void CYTPlayerDlg::ShowTimes(int position, int duration) {
  SetDlgItemText(kDurationLabel, TimeText(duration));
  SetDlgItemText(kPositionLabel, TimeText(position));
}

// Only sends the request. m_playing and the button's caption change when the page reports playing
// or paused, so they follow the page's state rather than the click.
void CYTPlayerDlg::OnPlayPause() {
  if (m_playing) {
    WebpaneExports().QZR_YT_PauseVideo(m_view);
  } else {
    WebpaneExports().QZR_YT_PlayVideo(m_view);
  }
}

void CYTPlayerDlg::OnSnapshot() {
  DWORD size = 0;
  BYTE* picture = nullptr;
  WebpaneExports().QZR_YT_CapturePreview(m_view, kSnapshotWidth, kSnapshotHeight, 0, &size, &picture);
  // No picture was delivered: the entry keeps the thumbnail it had.
  if (size == 0) return;
  // The picture is kept as Base64 text in the dialog's copy of the entry. The buffer came from the
  // capture call and belongs to this method afterwards, so it is freed once encoded.
  m_entry.thumbnail = CString(Base64().Encode(picture, size).c_str());
  LocalFree(picture);
}

void CYTPlayerDlg::OnCloseButton() { EndDialog(IDOK); }

void CYTPlayerDlg::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  if (bar != nullptr && m_view != nullptr) {
    const WebpaneLibrary& webpane = WebpaneExports();
    // The bar is really a trackbar, so it is asked with the trackbar's own message instead of a
    // scroll bar call.
    const int value = static_cast<int>(::SendMessage(bar->GetSafeHwnd(), TBM_GETPOS, 0, 0));
    switch (bar->GetDlgCtrlID()) {
      case kPosition:
        // The slider counts whole seconds, from 0 to the duration less one, so its value is the
        // position to seek to.
        webpane.QZR_YT_SetPosition(m_view, static_cast<float>(value));
        // A seek while paused stays paused.
        if (!m_playing) webpane.QZR_YT_PauseVideo(m_view);
        break;
      case kVolume: webpane.QZR_YT_SetVolume(m_view, value); break;
      case kSpeed: webpane.QZR_YT_SetSpeed(m_view, value); break;
      // The slider tells how much the picture shrinks, the page wants the size that remains: 30 on
      // the slider sends 70.
      case kSize: webpane.QZR_YT_SetStretch(m_view, 100 - value); break;
      case kTunnel: webpane.QZR_YT_SetTunnel(m_view, value); break;
      case kBlur: webpane.QZR_YT_SetBlur(m_view, value); break;
      case kOpacity: webpane.QZR_YT_SetOpacity(m_view, value); break;
      default: break;
    }
  }
  CDialog::OnHScroll(code, position, bar);
}

void CYTPlayerDlg::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is still being created, before there is a view to fit.
  if (m_view == nullptr) return;
  // The page gets the upper three quarters. Multiplying first matters in whole numbers: 401 gives
  // 300, while 3 / 4 on its own would be 0.
  const int pageHeight = cy * 3 / 4;
  GetDlgItem(kPageArea)->MoveWindow(0, 0, cx, pageHeight);
  WebpaneExports().QZR_YT_SetBounds(m_view, 0, 0, cx, pageHeight);
  WebpaneExports().QZR_YT_SetSize(m_view, cx, pageHeight);
}

// Child windows pass WM_SETCURSOR up to their parent first, so this covers the controls as well.
// TRUE ends the processing; otherwise the default handling would set the cursor again.
BOOL CYTPlayerDlg::OnSetCursor(CWnd*, UINT, UINT) {
  SetCursor(LoadCursor(nullptr, m_busy ? IDC_WAIT : IDC_ARROW));
  return TRUE;
}

void CYTPlayerDlg::OnDestroy() {
  // The view lives in the page area's place: it goes before the area does.
  if (m_view != nullptr) WebpaneExports().QZR_YT_Delete(m_view);
  m_view = nullptr;
  CDialog::OnDestroy();
}

LRESULT CYTPlayerDlg::OnPageEvent(WPARAM event, LPARAM data) {
  switch (static_cast<int>(static_cast<INT_PTR>(event))) {
    case kPageEnded:
      // Seek first, then pause, as OnHScroll does, so that the video rests at its start.
      WebpaneExports().QZR_YT_SetPosition(m_view, 0);
      WebpaneExports().QZR_YT_PauseVideo(m_view);
      break;
    case kPagePlaying:
      m_playing = true;
      SetDlgItemText(kPlayPause, _T("||"));
      break;
    case kPagePaused:
      m_playing = false;
      SetDlgItemText(kPlayPause, _T(">"));
      break;
    case kPageCued: m_cued = true; break;
    // Both figures share one value, in seconds: the low 16 bits hold the position, the next 16 the
    // duration. 0x012C002D is position 45 of 300. Neither can exceed 65535, a little over 18
    // hours.
    case kPageProgress: OnProgress(static_cast<int>(data & 0xFFFF), static_cast<int>((data >> 16) & 0xFFFF)); break;
    default: break;
  }
  return 0;
}

void CYTPlayerDlg::OnProgress(int position, int duration) {
  // Back to the milliseconds of the entry. m_progressSeen tells the caller that this figure came
  // from the page.
  m_entry.duration = duration * 1000.0;
  m_progressSeen = true;
  ShowTimes(position, duration);
  CSliderCtrl& slider = Slider(kPosition);
  if (slider.GetSafeHwnd() == nullptr) return;
  // The enabled state doubles as the mark that the range is set, so this runs once, at the first
  // report with a duration. A video of 300 seconds gets 0 to 299 and pages of 10; one of 10
  // seconds or less gets pages of 1.
  if (duration != 0 && !slider.IsWindowEnabled()) {
    slider.SetRange(0, duration - 1);
    slider.SetPageSize(duration <= 10 ? 1 : 10);
    slider.EnableWindow(TRUE);
  }
  if (slider.IsWindowEnabled()) slider.SetPos(position);
}
