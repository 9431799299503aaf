/*
 * Shows a channel's value twice, on the inherited scale and as a filled shape, and keeps the two
 * in step. LoadRow reads the settings from the instrument's row and creates the window, which runs
 * OnInitDialog; ApplyLoadedSettings then hands them to the controls. The Push methods are the path
 * for live changes: they let CScaleInstrument update the scale first and then pass the matching
 * change to the shape. Saving goes back to the same row, either as the few columns in
 * SaveToDatabase or through the scale_rows helpers.
 */
#include "instruments/CGrowingShapeInstrument.h"

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "instruments/ReviewState.h"
#include "instruments/ScaleRows.h"
#include "mfc/EventSinkMap.h"
#include "win32/DialogTemplate.h"

namespace {

constexpr short kShapeLabelsBelow = 0;
constexpr short kScaleMargin = 4;
constexpr int kGrowingShapeSizeClass = 5;

// Builds the child dialog the instrument lives in. The title is created hidden, and
// ApplyLoadedSettings shows it when wanted. The scale's 50 units are more than a starting size,
// since Layout keeps the scale's width and gives the shape what is left.
void RegisterGrowingShapeTemplate() {
  using G = CGrowingShapeInstrument;
  win32::DialogTemplate dialog;
  dialog.style = WS_CHILD | DS_SETFONT;
  dialog.cx = 162;
  dialog.cy = 148;
  dialog.items.push_back({G::kNameId, u"Edit", u"", ES_CENTER | ES_READONLY, 0, 0, 0, 155, 8});
  dialog.items.push_back({G::kScaleId, CQZScalora::kClassId, u"", WS_VISIBLE, 0, 0, 12, 50, 118});
  dialog.items.push_back({G::kShapeId, CQZShapemotion::kClassId, u"", WS_VISIBLE, 0, 50, 8, 112, 140});
  win32::RegisterDialogTemplate(MAKEINTRESOURCE(G::kTemplateId), std::move(dialog));
}

}  // namespace

// Handles one event of the scale control; others go on to the map of CScaleInstrument. The shape
// control has no entry, so it only displays.
BEGIN_EVENTSINK_MAP(CGrowingShapeInstrument, CScaleInstrument)
  ON_EVENT(CGrowingShapeInstrument, CGrowingShapeInstrument::kScaleId, CQZScalora::kChanged,
           &CGrowingShapeInstrument::OnChangedScale, VTS_I4)
END_EVENTSINK_MAP()

CGrowingShapeInstrument::CGrowingShapeInstrument(CScreen* host) : CScaleInstrument(host, kTemplateId, kScaleId, kNameId) {
  static const bool registered = (RegisterGrowingShapeTemplate(), true);
  (void)registered;
  m_sizeClass = kGrowingShapeSizeClass;
  m_backgroundColor = RGB(255, 255, 255);
}

BOOL CGrowingShapeInstrument::OnInitDialog() {
  CScaleInstrument::OnInitDialog();
  m_shapeControl.SubclassDlgItem(kShapeId, this);
  // A control that could not be created has no control site, so its settings are skipped here. For
  // the shape, LoadRow checks the site again and reports kLoadNoWindow.
  if (m_scale.GetControlSite()) {
    m_scale.SetLabelPos(kShapeLabelsBelow);
    m_scale.SetMargin(kScaleMargin);
  }
  if (m_shapeControl.GetControlSite()) {
    m_shapeControl.SetThresholdColor(kThumbColor);
    m_shapeControl.SetThreshold2Color(kThumb2Color);
  }
  // Keys pressed on the shape are forwarded to the instrument except in review.
  if (!Reviewing()) m_shapeControl.keyTarget = this;
  return TRUE;
}

// The order matters: the row and its channel are checked before a window is made, and in check
// mode the method returns there, so kLoaded does not imply a window. The shape's members are
// assigned once the window and the control exist; after an earlier return they keep their previous
// values.
int CGrowingShapeInstrument::LoadRow(int controlId) {
  CRecGrowingShape row(&m_screen->ScreenDatabase());
  const int found = OpenInstrumentRow(row, controlId, false);
  if (found != kLoaded) return found;
  const int checked = scale_rows::ReadChannel(*this, row);
  if (checked != kLoaded || m_screen->m_checkMode) return checked;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  if (!m_shapeControl.GetControlSite()) return kLoadNoWindow;
  m_maximum = row.YMax;
  m_minimum = row.YMin;
  m_colorAbove = static_cast<COLORREF>(row.ColorFeedback);
  m_shape = row.Shape ? 1 : 0;
  m_borderColor = static_cast<COLORREF>(row.BorderColor);
  m_borderWidth = row.BorderWidth;
  m_showScale = row.ShowScale != 0;
  m_direction = row.Direction != 0;
  scale_rows::ReadSettings(*this, row);
  return kLoaded;
}

void CGrowingShapeInstrument::WriteRow(CRecGrowingShape& row) const {
  scale_rows::WriteCommonColumns(*this, row);
  row.YMax = m_maximum;
  row.YMin = m_minimum;
  row.ColorFeedback = static_cast<int>(m_colorAbove);
  row.Shape = m_shape != 0;
  row.BorderColor = static_cast<int>(m_borderColor);
  // The column is a byte, so only widths from 0 to 255 survive the cast.
  row.BorderWidth = static_cast<BYTE>(m_borderWidth);
  row.ShowScale = m_showScale;
  row.Direction = m_direction;
}

// Needs the window and the members LoadRow has set. In design mode the title is shown even when
// the setting is off.
void CGrowingShapeInstrument::ApplyLoadedSettings() {
  if (IsDesignMode() || m_showTitle) {
    m_title.SetWindowText(m_name);
    m_title.SetBkColor(m_backgroundColor);
    m_title.SetTextColor(ContrastColor(m_backgroundColor));
    m_title.ShowWindow(SW_SHOW);
  }
  ApplyRange();
  m_shapeControl.SetShape(m_shape);
  m_shapeControl.SetBorderColor(m_borderColor);
  m_shapeControl.SetBorderWidth(m_borderWidth);
  m_scale.ShowWindow(m_showScale ? SW_SHOW : SW_HIDE);
  // This is the shape's background; the fill colour arrives separately through PushValueColor.
  m_shapeControl.SetColor(m_backgroundColor);
  m_scale.SetBackColor(m_backgroundColor);
  m_scale.SetForeColor(ContrastColor(m_backgroundColor));
  m_scale.SetFillColor(ContrastColor(m_backgroundColor));
  UpdateSignalColor();
}

// Places title, scale and shape without gaps. In a client area of 300 by 200 with a title 16 high
// and a scale 80 wide, the shape gets x 80, y 16, width 220 and height 184. It does nothing until
// the instrument is initialised and the shape has a window.
void CGrowingShapeInstrument::Layout() {
  if (!m_initialised || !m_shapeControl.m_hWnd) return;
  CRect client;
  GetClientRect(&client);
  int top = 0;
  if ((IsDesignMode() || m_showTitle) && m_title.m_hWnd) {
    CRect title;
    m_title.GetWindowRect(&title);
    m_title.MoveWindow(0, 0, client.Width(), title.Height(), TRUE);
    // A title shown only for design mode takes no room, so it lies over the controls and their
    // layout is the same as at run time.
    if (m_showTitle) top = title.Height();
  }
  int scaleWidth = 0;
  if (m_showScale) {
    CRect scale;
    // The rectangle is in screen coordinates, so only its width is used.
    m_scale.GetWindowRect(&scale);
    scaleWidth = scale.Width();
    m_scale.MoveWindow(0, top, scaleWidth, client.Height() - top, TRUE);
  }
  m_shapeControl.MoveWindow(scaleWidth, top, client.Width() - scaleWidth, client.Height() - top, TRUE);
}

void CGrowingShapeInstrument::PushValue(float value) {
  // The scale gets the true value; only the shape is mirrored. With limits 20 and 100 a value of
  // 30 becomes 120 - 30 = 90, as far from the maximum as 30 is from the minimum.
  CScaleInstrument::PushValue(value);
  if (!m_shapeControl.GetControlSite()) return;
  // A reversed shape fills from the maximum's end.
  m_shapeControl.SetValue(m_direction ? static_cast<float>(m_maximum + m_minimum) - value : value);
}

void CGrowingShapeInstrument::PushRange() {
  CScaleInstrument::PushRange();
  if (!m_shapeControl.GetControlSite()) return;
  // The limits go over unmirrored even for a reversed shape, because PushValue does the reversing
  // on the value.
  m_shapeControl.SetMinValue(m_minimum);
  m_shapeControl.SetMaxValue(m_maximum);
}

void CGrowingShapeInstrument::PushThresholdMarks(bool first, bool second) {
  CScaleInstrument::PushThresholdMarks(first, second);
  m_shapeControl.SetShowThreshold(first);
  m_shapeControl.SetShowThreshold2(second);
}

void CGrowingShapeInstrument::PushThresholds() {
  CScaleInstrument::PushThresholds();
  m_shapeControl.SetThreshold(m_threshold1);
  // The second threshold counts only in dual mode; otherwise the control keeps the one it had.
  if (m_dualThreshold) m_shapeControl.SetThreshold2(m_threshold2);
}

void CGrowingShapeInstrument::PushValueColor(COLORREF color) {
  CScaleInstrument::PushValueColor(color);
  m_shapeControl.SetFillColor(color);
}

// Writes just the limits, the thresholds and auto scaling; colours, border and the other columns
// of the row stay as stored. The result of Update is passed on, so a failed write is reported.
bool CGrowingShapeInstrument::SaveToDatabase() {
  CRecGrowingShape row(&m_screen->ScreenDatabase());
  const int found = OpenOwnRowForWriting(row, *this);
  // A screen file without the table keeps nothing of the shape and is no
  // failure; a missing row is.
  if (found == kLoadNoTable) return true;
  if (found != kLoaded) return false;
  row.YMax = m_maximum;
  row.YMin = m_minimum;
  row.ThresholdValue = m_threshold1;
  row.AutoScaling = m_autoScaling;
  // Without dual thresholds the stored second value is left alone.
  if (m_dualThreshold) row.Threshold2Value = m_threshold2;
  return row.Update();
}

void CGrowingShapeInstrument::SaveFeedbackFlags() { scale_rows::SaveFeedbackFlags<CRecGrowingShape>(*this); }

void CGrowingShapeInstrument::SaveSettings() { scale_rows::SaveSettings<CRecGrowingShape>(*this); }
