/*
 * Lets the user place one or two thresholds on the frames of an animation, or on the steps of a
 * colour table, while a preview shows the frame under the slider. OnInitDialog starts the preview
 * first, because the frame count it yields sets the slider's range, the labels and the limits of
 * the thresholds. Slider positions and thresholds count from 1, while the players and the palette
 * count from 0. The public members are read as the dialog opens and written back only in OnOK,
 * once each threshold in use has passed its check.
 */
#include "instruments/CScaleIndependent.h"

#include <stdexcept>

#include "datafiles/LanguageTexts.h"
#include "datafiles/MessageBoxes.h"
#include "datafiles/ProgramTexts.h"
#include "dialogs/DialogItems.h"
#include "dialogs/DialogParts.h"
#include "instruments/CInstrument.h"
#include "mfc/CDataExchange.h"

namespace {

// Types as GetInstrumentType returns them. Any other type, or no instrument at all, is previewed
// in a web view.
constexpr int kIndependentPaletteType = 7;
constexpr int kIndependentVideoType = 8;
constexpr int kIndependentFlashType = 35;
// Pixels, as MoveWindow takes them, unlike the dialog units of the template below.
constexpr int kIndependentPreviewWidth = 218;
constexpr int kIndependentPreviewHeight = 130;
constexpr int kIndependentPreviewGap = 7;

// Both previews take the same rectangle here, and the dual check box overlaps the first
// threshold's label: StartPreview hides the preview not in use and SetTexts hides the check box.
void RegisterScaleIndependentTemplate() {
  using D = CScaleIndependent;
  using win32::DialogItemTemplate;
  using namespace item_style;
  win32::DialogTemplate dialog;
  dialog.cx = 250;
  dialog.cy = 250;
  dialog.items = {
      DialogItemTemplate{D::kFramesLabelId, u"Static", u"", kLabel, 0, 7, 5, 200, 10},
      DialogItemTemplate{D::kPreviewMciId, CQZMcimotion::kClassId, u"", WS_VISIBLE, 0, 7, 18, 145, 85},
      DialogItemTemplate{D::kPreviewPaletteId, CQZPalettix::kClassId, u"", WS_VISIBLE, 0, 7, 18, 145, 85},
      DialogItemTemplate{D::kSliderId, TRACKBAR_CLASS, u"", WS_VISIBLE | WS_TABSTOP, 0, 7, 108, 236, 14},
      DialogItemTemplate{D::kFirstId, u"Static", u"", kLabel, 0, 7, 123, 30, 10},
      DialogItemTemplate{D::kLastId, u"Static", u"", kLabel | SS_RIGHT, 0, 200, 123, 43, 10},
      DialogItemTemplate{D::kPositionId, u"Static", u"", kLabel, 0, 50, 123, 140, 10},
      DialogItemTemplate{D::kThresholdGroupId, u"Button", u"", kGroupBox, 0, 7, 136, 236, 50},
      DialogItemTemplate{D::kDualId, u"Button", u"", kCheckBox, 0, 12, 146, 120, 10},
      DialogItemTemplate{D::kThresholdLabelId, u"Static", u"", kLabel, 0, 12, 150, 120, 10},
      DialogItemTemplate{D::kThresholdId, u"Edit", u"", kEdit, 0, 140, 148, 60, 13},
      DialogItemTemplate{D::kThreshold2LabelId, u"Static", u"", kLabel, 0, 12, 168, 120, 10},
      DialogItemTemplate{D::kThreshold2Id, u"Edit", u"", kEdit, 0, 140, 166, 60, 13},
      DialogItemTemplate{D::kInvertId, u"Button", u"", kCheckBox, 0, 7, 192, 200, 10},
      DialogItemTemplate{D::kOutputGroupId, u"Button", u"", kGroupBox, 0, 7, 204, 236, 22},
      DialogItemTemplate{D::kAboveId, u"Button", u"", kFirstRadio, 0, 12, 212, 100, 10},
      DialogItemTemplate{D::kBelowId, u"Button", u"", kRadio, 0, 120, 212, 100, 10},
      DialogItemTemplate{IDOK, u"Button", u"", kButton | WS_GROUP | BS_DEFPUSHBUTTON, 0, 128, 230, 55, 14},
      DialogItemTemplate{IDCANCEL, u"Button", u"", kButton | WS_GROUP, 0, 188, 230, 55, 14},
  };
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(D::IDD), std::move(dialog));
}

}  // namespace

CScaleIndependent::CScaleIndependent(CWnd* parent) : CDialog(IDD, parent) {
  // A local static runs its initialiser once, so the template is registered by the first
  // construction and not again. The base constructor has only taken the id by then; the template
  // has to exist when the dialog opens, which comes later.
  static const bool registered = (RegisterScaleIndependentTemplate(), true);
  (void)registered;
}

CScaleIndependent::~CScaleIndependent() = default;

void CScaleIndependent::DoDataExchange(CDataExchange* pDX) {
  // Only the control objects are attached here. The values are carried by hand in OnInitDialog and
  // OnOK, since they need checks that a plain exchange would not make.
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, kThresholdId, m_threshold);
  DDX_Control(pDX, kThreshold2Id, m_threshold2);
  DDX_Control(pDX, kSliderId, m_slider);
  DDX_Control(pDX, kPreviewMciId, m_previewMci);
  DDX_Control(pDX, kPreviewPaletteId, m_previewPalette);
}

bool CScaleIndependent::IsPalette() const {
  return Instrument && Instrument->GetInstrumentType() == kIndependentPaletteType;
}

BOOL CScaleIndependent::OnInitDialog() {
  // The base call runs DoDataExchange, so the slider, the edits and the previews are attached from
  // here on and must not be used before it.
  CDialog::OnInitDialog();
  CRect label;
  GetDlgItem(kFramesLabelId)->GetWindowRect(&label);
  ScreenToClient(&label);
  const CRect place(CPoint(label.left, label.bottom + kIndependentPreviewGap),
                    CSize(kIndependentPreviewWidth, kIndependentPreviewHeight));
  // A failed start has already ended the dialog, so the rest of the setup, which needs a frame
  // count, is skipped.
  if (!StartPreview(place)) return TRUE;
  SetTexts();
  m_slider.SetRange(1, m_frames);
  m_slider.SetPos(1);
  CheckDlgButton(kInvertId, Invert ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(kDualId, DualThreshold ? BST_CHECKED : BST_UNCHECKED);
  CheckRadioButton(kAboveId, kBelowId, OutputBelow ? kBelowId : kAboveId);
  // 0 stands for no threshold, so the field stays empty instead of showing a number that
  // ReadThreshold would refuse.
  if (Threshold1 != 0.0) m_threshold.SetValue(Threshold1);
  if (DualThreshold) {
    // This call puts a suggestion into the second field, the first threshold plus 10, so the
    // stored Threshold2 has to be set after it. In the other order the suggestion would replace
    // the stored value.
    ShowDualThreshold();
    m_threshold2.SetValue(Threshold2);
  }
  return TRUE;
}

bool CScaleIndependent::StartPreview(const CRect& place) {
  if (IsPalette()) {
    m_previewMci.ShowWindow(SW_HIDE);
    m_previewPalette.SetKeepRatio(1);
    m_previewPalette.SetCenter(1);
    m_previewPalette.MoveWindow(place);
    try {
      m_previewPalette.SetFileName(FilePath);
    } catch (...) {
      // An unreadable picture previews nothing and has no steps.
    }
    m_previewPalette.SetIndex(0);
    // The number of colours takes the place of the frame count, so slider, labels and threshold
    // limits work unchanged. m_player stays null for a palette.
    m_frames = m_previewPalette.GetNumColors();
    return true;
  }
  m_previewPalette.ShowWindow(SW_HIDE);
  const bool video = Instrument && Instrument->GetInstrumentType() == kIndependentVideoType;
  m_player = MakePlayer(place);
  // A missing player is turned into an exception so that it ends like a file that will not open:
  // one message, then the dialog closes.
  try {
    if (!m_player) throw std::runtime_error("no player");
    m_player->Open(FilePath);
  } catch (...) {
    ::MessageBox(m_hWnd, LoadLangString(video ? 1445 : 1446), g_strAppTitle, MB_OK | MB_ICONWARNING);
    EndDialog(IDCANCEL);
    return false;
  }
  m_player->GotoFrame(0);
  m_frames = m_player->GetFrameCount();
  return true;
}

// The result is borrowed: it points to m_previewMci or to a player held by m_ownedFlash or
// m_ownedHtml5, so it must not be deleted through m_player.
CQZPlayerControl* CScaleIndependent::MakePlayer(const CRect& place) {
  const int type = Instrument ? Instrument->GetInstrumentType() : 0;
  if (type == kIndependentVideoType) {
    m_previewMci.SetKeepRatio(1);
    m_previewMci.SetCenter(1);
    m_previewMci.MoveWindow(place);
    return &m_previewMci;
  }
  m_previewMci.ShowWindow(SW_HIDE);
  if (type == kIndependentFlashType) {
    // A Flash movie is previewed in the player the instrument plays it in:
    // a web view knows neither its frames nor its frame count.
    m_ownedFlash = std::make_unique<FlashPreview>();
    if (!m_ownedFlash->Create(nullptr, WS_CHILD | WS_VISIBLE, place, this, kPreviewFlashId)) return nullptr;
    return m_ownedFlash.get();
  }
  m_ownedHtml5 = std::make_unique<CHTML5Container>(CHTML5Container::kNotifyMessage, m_hWnd, false);
  m_ownedHtml5->CreateView(0, place.left, place.top, place.right, place.bottom, m_hWnd);
  return m_ownedHtml5.get();
}

void CScaleIndependent::SetTexts() {
  const bool palette = IsPalette();
  SetWindowText(LoadLangString(6003));
  CString frames = LoadLangString(palette ? 6126 : 1386);
  frames.AppendFormat(u": %d", m_frames);
  SetDlgItemText(kFramesLabelId, frames);
  SetDlgItemText(kPositionId, PositionText(1));
  SetDialogTexts(*this, {{kThresholdLabelId, palette ? 6185 : 6000},
                         {kThreshold2LabelId, palette ? 6187 : 6002},
                         {kThresholdGroupId, 492},
                         {kInvertId, 1394},
                         {IDOK, 1002},
                         {IDCANCEL, 1003}});
  // The dual flag and the output side cannot be edited here, so their controls stay hidden and
  // OnOK does not read them.
  ShowDlgItems(*this, {kDualId, kOutputGroupId, kAboveId, kBelowId}, false);
  if (!DualThreshold) ShowDlgItems(*this, {kThreshold2Id, kThreshold2LabelId}, false);
  SetDlgItemText(kFirstId, u"1");
  CString last;
  last.Format(u"%d", m_frames);
  SetDlgItemText(kLastId, last);
}

float CScaleIndependent::PositionPercent(int index, int frames) {
  // The share is taken of the last index, so the last frame reads 100: with 101 frames, index 25
  // gives 25 and index 100 gives 100. A single frame would divide by zero, hence the early return.
  if (frames <= 1) return 100.0f;
  return static_cast<float>(index) * 100.0f / static_cast<float>(frames - 1);
}

CString CScaleIndependent::PositionText(int position) const {
  CString frame, share;
  frame.Format(u"%d", position);
  share.Format(u"%.2f", static_cast<double>(PositionPercent(position - 1, m_frames)));
  return FormatInserts(LoadLangString(IsPalette() ? 6127 : 6005), {frame, share});
}

void CScaleIndependent::ShowDualThreshold() {
  const bool palette = IsPalette();
  SetDlgItemText(kThresholdLabelId, LoadLangString(palette ? 6186 : 6001));
  SetDlgItemText(kThreshold2LabelId, LoadLangString(palette ? 6187 : 6002));
  ShowDlgItems(*this, {kThreshold2Id, kThreshold2LabelId}, true);
  const double first = m_threshold.GetValue();
  if (first != 0.0)
    m_threshold2.SetValue(first + 10);
  else
    SetDlgItemText(kThreshold2Id, u"");
  SetDlgItemText(kAboveId, LoadLangString(1148));
  SetDlgItemText(kBelowId, LoadLangString(1149));
}

void CScaleIndependent::OnSlider() {
  const int position = m_slider.GetPos();
  // The range starts at 1, so 0 is no frame and would ask the preview for index -1.
  if (position == 0) return;
  SetDlgItemText(kPositionId, PositionText(position));
  if (IsPalette())
    m_previewPalette.SetIndex(static_cast<short>(position - 1));
  else if (m_player)
    m_player->GotoFrame(position - 1);
}

bool CScaleIndependent::ReadThreshold(CNumEdit& edit, double& value) {
  const double entered = edit.GetValue();
  // Both ends are allowed: with 40 frames, 1 and 40 pass, while 0 and 41 are refused and the focus
  // returns to the field.
  if (entered < 1.0 || entered > m_frames) {
    ShowWarningMessageId(m_hWnd, 6004);
    edit.SetFocus();
    return false;
  }
  value = entered;
  return true;
}

void CScaleIndependent::OnOK() {
  // Both thresholds go into locals first, so a refused second one leaves the members untouched.
  // Without the dual flag, second keeps the old Threshold2 and writes it back unchanged.
  double first = 0.0, second = Threshold2;
  if (!ReadThreshold(m_threshold, first)) return;
  if (DualThreshold && !ReadThreshold(m_threshold2, second)) return;
  Threshold1 = first;
  Threshold2 = second;
  Invert = IsDlgButtonChecked(kInvertId) == BST_CHECKED ? 1 : 0;
  // Cleared before the dialog ends, so a late slider message finds no player to move.
  m_player = nullptr;
  EndDialog(IDOK);
}

LRESULT CScaleIndependent::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_HSCROLL) OnSlider();
  return CDialog::WindowProc(message, wParam, lParam);
}
