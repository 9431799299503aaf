/*
 * Runs a modal dialog that plays one path in the engine's player control and passes the sliders'
 * positions to it as effect strengths. The constructor registers the dialog template, the caller
 * then fills the public fields, and OnInitDialog reads them while it opens and starts the video,
 * so they have to be set before DoModal. After that the effects are driven from OnHScroll, which
 * takes the value from the slider that moved.
 */
#include "CVideoStreamPreview.h"

#include "datafiles/LanguageTexts.h"
#include "mfc/MessageMap.h"
#include "win32/DialogTemplate.h"

namespace {

void RegisterPreviewTemplate() {
  using win32::DialogItemTemplate;
  const DWORD label = WS_VISIBLE | SS_LEFT;
  const DWORD slider = WS_VISIBLE | WS_TABSTOP | TBS_HORZ | TBS_NOTICKS;
  win32::DialogTemplate dialog;
  dialog.cx = 320;
  dialog.cy = 262;
  dialog.items = {
      DialogItemTemplate{CVideoStreamPreview::kPlayerArea, u"Static", u"", WS_VISIBLE | SS_BLACKFRAME, 0, 7, 7, 306,
                         160},
      DialogItemTemplate{CVideoStreamPreview::kActionsGroup, u"Button", u"", WS_VISIBLE | BS_GROUPBOX, 0, 7, 172, 306,
                         64},
      DialogItemTemplate{CVideoStreamPreview::kResizeLabel, u"Static", u"", label, 0, 14, 184, 66, 10},
      DialogItemTemplate{CVideoStreamPreview::kResize, u"msctls_trackbar32", u"", slider, 0, 82, 182, 76, 14},
      DialogItemTemplate{CVideoStreamPreview::kTunnelLabel, u"Static", u"", label, 0, 164, 184, 66, 10},
      DialogItemTemplate{CVideoStreamPreview::kTunnel, u"msctls_trackbar32", u"", slider, 0, 232, 182, 76, 14},
      DialogItemTemplate{CVideoStreamPreview::kBlurLabel, u"Static", u"", label, 0, 14, 210, 66, 10},
      DialogItemTemplate{CVideoStreamPreview::kBlur, u"msctls_trackbar32", u"", slider, 0, 82, 208, 76, 14},
      DialogItemTemplate{CVideoStreamPreview::kPixelationLabel, u"Static", u"", label, 0, 164, 210, 66, 10},
      DialogItemTemplate{CVideoStreamPreview::kPixelation, u"msctls_trackbar32", u"", slider, 0, 232, 208, 76, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 261, 242, 52, 15},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(CVideoStreamPreview::IDD), std::move(dialog));
}

// OnInitDialog binds m_sliders[i] to kSliderIds[i], so a further slider needs an entry here, a
// larger array and a higher loop count there.
constexpr int kSliderIds[] = {CVideoStreamPreview::kResize, CVideoStreamPreview::kTunnel,
                              CVideoStreamPreview::kBlur, CVideoStreamPreview::kPixelation};

}  // namespace

BEGIN_MESSAGE_MAP(CVideoStreamPreview, CDialog)
  ON_WM_HSCROLL()
END_MESSAGE_MAP()

CVideoStreamPreview::CVideoStreamPreview(CWnd* parent) : CDialog(IDD, parent) {
  // The template must exist before the dialog is created from IDD. The static's initialiser runs
  // on the first construction only; later dialogs reuse the template.
  static const bool registered = (RegisterPreviewTemplate(), true);
  (void)registered;
}

BOOL CVideoStreamPreview::OnInitDialog() {
  CDialog::OnInitDialog();
  CWnd* area = GetDlgItem(kPlayerArea);
  CRect inside;
  area->GetClientRect(&inside);
  // The player is a child of the frame control, not of the dialog, so the frame's client rectangle
  // is its place without any conversion.
  m_player.CreateEx(0, _T("STATIC"), _T(""), WS_CHILD | WS_VISIBLE, inside, area, kPlayerId);
  m_player.Open(m_path.GetString());
  m_player.SetBackgroundColour(m_background);
  m_player.Play(0, m_startSeconds);
  m_player.ShowVideo();

  SetWindowText(LoadLangString(2676));
  const std::pair<int, int> texts[] = {{kActionsGroup, 2677}, {kResizeLabel, 2679}, {kTunnelLabel, 2678},
                                       {kBlurLabel, 1229},    {kPixelationLabel, 2680}, {IDCANCEL, 1004}};
  for (const auto& [id, number] : texts) SetDlgItemText(id, LoadLangString(number));
  for (int i = 0; i < 4; ++i) {
    m_sliders[i].SubclassDlgItem(kSliderIds[i], this);
    m_sliders[i].SetRange(0, 100);
    m_sliders[i].SetPageSize(10);
    m_sliders[i].SetPos(0);
  }
  // Played straight into the window, the video has no effect pipeline: only
  // its size can change.
  if (m_player.render.direct_mode()) {
    for (int id : {kTunnel, kBlur, kPixelation}) GetDlgItem(id)->EnableWindow(FALSE);
  }
  return TRUE;
}

// A trackbar reports its moves through WM_HSCROLL, so bar stands for the slider; it is null when a
// window's own scroll bar sends the message. The position argument is filled in for thumb moves
// only, not for keys or clicks on the channel, hence the value is read from the slider.
void CVideoStreamPreview::OnHScroll(UINT code, UINT position, CScrollBar* bar) {
  auto* slider = reinterpret_cast<CSliderCtrl*>(bar);
  if (slider != nullptr) {
    const int id = slider->GetDlgCtrlID();
    // The range 0 to 100 becomes 0 to 1: a slider at 50 gives 0.5, which reaches SetZoom and
    // SetTunnel as 0.45 but SetBlur and SetPixelation as 0.5.
    const float value = static_cast<float>(slider->GetPos()) / static_cast<float>(slider->GetRangeMax() -
                                                                                   slider->GetRangeMin());
    // The bar takes how far the picture shrinks and shows it at 1 - 0.9 v:
    // a tenth at the slider's end, whole at its start.
    if (id == kResize) m_player.SetZoom(0.9f * value);
    if (id == kTunnel) m_player.SetTunnel(0.9f * value);
    if (id == kPixelation) m_player.SetPixelation(value);
    if (id == kBlur) m_player.SetBlur(value);
  }
  CDialog::OnHScroll(code, position, bar);
}
