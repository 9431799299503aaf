/*
 * Shows a picture whose colour table is turned or set to a step by the instrument's input value.
 * LoadFromDatabase reads the row, creates the window and then applies colours and settings; from
 * then on ApplyValue translates each value into start, stop, rate or index calls on the palette
 * control, depending on the mode. Changes from the settings dialog come in through TakeSettings,
 * reach the control through ApplyNewSettings and go back to the row through WriteRow. The palette
 * control must exist before most of this can work, so several methods test for its control site
 * first.
 */
#include "instruments/CPaletteInstrument.h"

#include <algorithm>

#include "datafiles/Folders.h"
#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/AnimationRows.h"
#include "instruments/CAnimationSettings.h"
#include "instruments/CScreen.h"
#include "mfc/EventSinkMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr int kPaletteSizeClass = 5;
constexpr COLORREF kPaletteSecondThumbColor = RGB(255, 213, 64);

void RegisterPaletteTemplate() {
  using P = CPaletteInstrument;
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 235;
  dialog.cy = 148;
  dialog.items.push_back({P::kPaletteId, CQZPalettix::kClassId, u"", WS_VISIBLE, 0, 55, 10, 175, 133});
  dialog.items.push_back({P::kNameId, u"Edit", u"", ES_READONLY, 0, 0, 0, 195, 8});
  dialog.items.push_back({P::kScaleId, CQZScalora::kClassId, u"", WS_VISIBLE, 0, 0, 12, 50, 118});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(P::kTemplateId), std::move(dialog));
}

}  // namespace

// Routes the scale control's change event, with its one long argument, to the handler inherited
// from CValueAnimation.
BEGIN_EVENTSINK_MAP(CPaletteInstrument, CValueAnimation)
  ON_EVENT(CPaletteInstrument, CPaletteInstrument::kScaleId, CQZScalora::kChanged, &CPaletteInstrument::OnScaleChanged,
           VTS_I4)
END_EVENTSINK_MAP()

CPaletteInstrument::CPaletteInstrument(CScreen* host)
    : CValueAnimation(host, kTemplateId, kScaleId, kPaletteSecondThumbColor) {
  static const bool registered = (RegisterPaletteTemplate(), true);
  (void)registered;
  m_sizeClass = kPaletteSizeClass;
}

BOOL CPaletteInstrument::OnInitDialog() {
  CValueAnimation::OnInitDialog();
  m_palette.SubclassDlgItem(kPaletteId, this);
  // Outside review the palette hands its keys to the instrument, which
  // passes them on to the screen.
  if (!Reviewing()) m_palette.keyTarget = this;
  return TRUE;
}

// Checks the sources before it creates the window, so a row that fails the check leaves no window
// behind. The columns read here are the counterpart of those in WriteRow; a new one needs both.
int CPaletteInstrument::ReadRow(int controlId) {
  CRecPaletteAnimation row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  animation_rows::ReadSource(*this, row);
  const int checked = CheckSources();
  // In check mode the result can be kLoaded although no window was created, which is why
  // LoadFromDatabase also tests m_hWnd.
  if (checked != kLoaded || m_screen->m_checkMode) return checked;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  // The window can exist while the control inside it could not be created; that counts as a failed
  // load too.
  if (!m_palette.GetControlSite()) return kLoadNoWindow;
  const float damping = animation_rows::ReadSettings(*this, row);
  m_keepRatio = row.KeepRatio != 0;
  m_colorRate = row.ColorRate;
  m_startPosition = row.StartIndex;
  FinishLoad(damping);
  return kLoaded;
}

int CPaletteInstrument::LoadFromDatabase(int controlId) {
  const int result = ReadRow(controlId);
  if (result != kLoaded || !m_hWnd) return result;
  ApplyColors();
  ApplySettings();
  // A mute switch without audio feedback is a stale setting.
  if (!m_audioFeedback && m_muted) StoreFeedbackFlags();
  LayoutChildren();
  return kLoaded;
}

// Used both after loading and after the settings dialog. A missing picture file ends it early, so
// the steps below the file check are then not carried out.
void CPaletteInstrument::ApplySettings() {
  if (m_scale.m_hWnd) m_scale.ShowWindow(m_showScale ? SW_SHOW : SW_HIDE);
  if (!m_fileName.IsEmpty()) {
    CString path;
    path.Format(_T("%s\\Palette\\%s"), static_cast<LPCTSTR>(g_strDataRoot), static_cast<LPCTSTR>(m_fileName));
    if (GetFileAttributes(path) == INVALID_FILE_ATTRIBUTES) {
      ReportMissingFile();
      return;
    }
    try {
      m_palette.SetFileName(path);
    } catch (...) {
      // A picture the control cannot read leaves it empty: only the
      // background shows.
    }
    m_palette.SetStretch(m_stretch);
    m_palette.SetKeepRatio(m_keepRatio);
  }
  // Must follow SetFileName, because the count belongs to the loaded picture; LastPosition, and
  // with it the range of steps in ApplyValue, depends on it.
  m_numColors = m_palette.GetNumColors();
  if (!IsDesignMode()) {
    if (m_mode <= kThresholdIndependent) m_palette.SetLoop(m_cycle);
    // The sign of the rate is the direction of turning: a rate of 15 is passed as -15 when the
    // direction is reversed.
    if (m_mode == kThresholdDependent) m_palette.SetRate(static_cast<short>(m_direction ? -m_colorRate : m_colorRate));
  }
  ApplyScaleSettings();
  if (IsDesignMode() || m_showName) UpdateCaption();
  // Comes after the picture is loaded, so that the index applies to the new table.
  ShowStartPosition();
}

void CPaletteInstrument::ApplyColors() {
  m_palette.SetBgColor(m_backgroundColor);
  // The scale is optional here: without its control only the palette gets the background.
  if (!m_scale.GetControlSite()) return;
  m_scale.SetBackColor(m_backgroundColor);
  m_scale.SetForeColor(ContrastColor(m_backgroundColor));
  m_scale.SetFillColor(ContrastColor(m_backgroundColor));
}

void CPaletteInstrument::SetIndex(int index) { m_palette.SetIndex(static_cast<short>(index)); }

void CPaletteInstrument::ApplyValue(float value) {
  switch (m_mode) {
    case kThresholdDependent:
      // One-way play turns while the output is active and stands still otherwise. Both-way play
      // never stops and only changes its sign.
      if (!m_playBothWays) {
        if (m_outputActive)
          m_palette.Start();
        else
          m_palette.Stop();
        return;
      }
      // With m_direction off, an active output turns forward and an inactive one backward; with it
      // on, the two are swapped.
      m_palette.SetRate(static_cast<short>((m_outputActive != m_direction) ? m_colorRate : -m_colorRate));
      m_palette.Start();
      return;
    case kThresholdIndependent:
      if (m_toSpeed) {
        // A value mapped to 10 gives 10 steps per second, or 30 - 10 = 20 when reversed, so a
        // rising value then slows the turning.
        const int s = MapToPosition(value, kTopRate);
        m_palette.SetRate(static_cast<short>(m_direction ? kTopRate - s : s));
        m_palette.Start();
        return;
      }
      [[fallthrough]];
    case kScaleIndependent: {
      // The scale mode spreads the value over 256 fixed steps, the threshold mode over the
      // picture's own table; 16 colours give a last step of 15.
      const int last = m_mode == kScaleIndependent ? kScaleSteps - 1 : LastPosition();
      // A picture without a table has no step to show.
      if (last < 0) return;
      const int p = MapToPosition(value, last);
      // Reversing mirrors the step: with a last step of 15, step 5 becomes 10.
      SetIndex(m_direction ? last - p : p);
      return;
    }
    default: {
      const int last = LastPosition();
      if (last < 0) return;
      // Here the value is the step number itself. The fraction is cut off and the ends hold: with
      // 16 colours 7.9 shows step 7 and 20 shows step 15.
      const int p = std::clamp(static_cast<int>(value), 0, last);
      SetIndex(m_direction ? last - p : p);
      return;
    }
  }
}

void CPaletteInstrument::ShowStartPosition() {
  if (m_palette.GetControlSite()) SetIndex(m_startPosition);
}

void CPaletteInstrument::ResumeAnimation() {
  if (m_palette.GetControlSite()) m_palette.Start();
}

void CPaletteInstrument::StopAnimation() {
  if (m_palette.GetControlSite()) m_palette.Stop();
}

void CPaletteInstrument::ResetDisplay() {
  CValueAnimation::ResetDisplay();
  StopAnimation();
}

void CPaletteInstrument::PlaceAnimation(int left, int top, int width, int height) {
  if (m_palette.m_hWnd) m_palette.MoveWindow(left, top, width, height, TRUE);
}

void CPaletteInstrument::FillSettings(CAnimationSettings& dialog) {
  dialog.KeepRatio = m_keepRatio;
  dialog.FrameRate = m_colorRate;
  dialog.FrameRateFree = 1;
  // Offers the step on show at this moment, not the stored start position, so accepting the dialog
  // makes the current step the new start.
  dialog.StartFrame = m_palette.GetControlSite() ? m_palette.GetIndex() : 0;
  dialog.Category = 0;
}

void CPaletteInstrument::TakeSettings(const CAnimationSettings& dialog) {
  m_keepRatio = dialog.KeepRatio != 0;
  m_startPosition = dialog.StartFrame;
  // The rate counts only in this mode, so the stored one is kept when the dialog was left in
  // another.
  if (dialog.Mode == kThresholdDependent) m_colorRate = dialog.FrameRate;
}

bool CPaletteInstrument::ApplyNewSettings() {
  ApplySettings();
  return true;
}

void CPaletteInstrument::WriteRow(CRecPaletteAnimation& row) {
  animation_rows::WriteSettings(*this, row);
  row.KeepRatio = m_keepRatio;
  row.ColorRate = m_colorRate;
  // The step the control shows now starts the palette next time.
  row.StartIndex = m_palette.GetControlSite() ? m_palette.GetIndex() : static_cast<short>(m_startPosition);
}

void CPaletteInstrument::StoreSettings() {
  animation_rows::StoreSettings<CRecPaletteAnimation>(*this, [this](CRecPaletteAnimation& row) { WriteRow(row); });
}

bool CPaletteInstrument::SaveToDatabase() { return animation_rows::SaveScale<CRecPaletteAnimation>(*this); }

void CPaletteInstrument::StoreFeedbackFlags() {
  animation_rows::SaveFeedbackFlags<CRecPaletteAnimation>(*this, false);
}
