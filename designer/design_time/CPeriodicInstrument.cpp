/*
 * Lets the designer create, colour, configure and save the periodic graph, and keeps its chart in
 * step with the members. WindowProc takes the commands that need special redrawing and leaves the
 * others to the shared interception. Settings go from the members into the scale dialog and back,
 * and only a real change leads to a redraw and marks the instrument modified. Wherever axes or
 * styles are applied, the preview is drawn after them.
 */
#include "designer/design_time/CPeriodicInstrument.h"

#include <algorithm>

#include "datafiles/Formatting.h"
#include "db/ScreenRecords.h"
#include "designer/design_time/DesignTimeInput.h"
#include "designer/design_time/DesignTimeSave.h"
#include "designer/design_time/DesignTimeMenu.h"
#include "designer/design_time/InstrumentBusy.h"
#include "designer/settings/CScaleSettings.h"
#include "instruments/CScreen.h"

namespace design {

LRESULT CPeriodicInstrument::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0 && IsDesignMode()) {
    switch (LOWORD(wParam)) {
      case kDesignSettings: EditDesignSettings(); return 0;
      case DesignTimeMenu::kSignalColor:
        // The background goes along as the colour to compare with, and the series is restyled only
        // when the edit is accepted.
        if (DesignTimeCommands::EditColor(*this, m_color, &m_backgroundColor)) ApplySeriesStyle();
        return 0;
      case DesignTimeMenu::kBackgroundColor: OnBackgroundColor(); return 0;
      case DesignTimeMenu::kSetChannels:
        DesignTimeInput::SetComputation(*this, kComputationKind, [this] { return ChooseInputs(); });
        return 0;
      default: break;
    }
  }
  if (DesignTimeCommands::Intercept(*this, Offer(), message, wParam, lParam)) return 0;
  return ::CPeriodicInstrument::WindowProc(message, wParam, lParam);
}

DesignOffer CPeriodicInstrument::Offer() {
  DesignOffer offer;
  offer.soundless = true;
  offer.autoScaling = &m_autoScaling;
  offer.largeFont = &m_largeFont;
  offer.showFont = [this] { ApplyFontAndMargins(); };
  offer.signalColor = &m_color;
  offer.computationKind = kComputationKind;
  return offer;
}

// A new background gives the grid the contrasting colour; the grid's own
// colour comes back when the user keeps it against the new background.
void CPeriodicInstrument::OnBackgroundColor() {
  // The grid colour is kept before the edit, because applying the new background replaces it.
  const COLORREF grid = m_gridColor;
  // A declined edit ends here, before the chart or the grid is touched.
  if (!DesignTimeCommands::EditColor(*this, m_backgroundColor, &m_color)) return;
  ApplyBackground();
  if (DesignTimeCommands::ConfirmColor(*this, m_backgroundColor, grid)) m_gridColor = grid;
  ApplyGrid();
}

int CPeriodicInstrument::LoadFromDatabase(int controlId) {
  const int result = ::CPeriodicInstrument::LoadFromDatabase(controlId);
  // The template work runs only on a loaded row, and its outcome does not alter the load's result.
  if (result == kLoaded) DesignTimeInput::ConvertComputationForTemplate(*this, m_channel, m_description);
  return result;
}

// The channel is chosen before the window is made, so a user who declines leaves no window behind.
// The later steps need the window's chart and follow the order colours, graph type, axes, styles,
// preview.
int CPeriodicInstrument::CreateAtDesignTime() {
  const int input = DesignTimeInput::ChooseNewComputation(*this, kComputationKind, [this] { return ChooseInputs(); },
                                                          m_channel, m_description);
  if (input != kLoaded) return input;
  if (!Create(kTemplateId, m_screen->ClientWindow())) return kLoadNoWindow;
  m_backgroundColor = m_screen->m_defaultInstrumentColor;
  if (m_color == m_backgroundColor) m_color = ContrastColor(m_backgroundColor);
  // A new graph starts as cycle bars; the type is set before the axes and bars are applied.
  m_graphType = kCycleBars;
  ApplyAxes();
  ApplyBackground();
  ApplyBarStyle();
  ApplySeriesStyle();
  DrawPreview();
  return kLoaded;
}

bool CPeriodicInstrument::ChooseInputs() {
  return DesignTimeInput::ChooseChannelOfKind(*this, kComputationKind, m_channel, m_description);
}

void CPeriodicInstrument::DeleteOwnRows(CADODatabase& screen) {
  DesignTimeInput::DeleteRowsOf(screen, m_controlId, {u"PeriodicInstrument"});
}

bool CPeriodicInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    DesignTimeSave::Row<CRecPeriodicInstrument>(*this, [this](CRecPeriodicInstrument& row) { WriteRow(row); });
  });
}

// Fills the shared scale dialog for its periodic form. FirstValue carries the upper end of the x
// axis here, and ApplyValues reads it back the same way, so a field added to one belongs in the
// other too.
void CPeriodicInstrument::TakeValues(CScaleSettings& dialog) const {
  dialog.Mode = CScaleSettings::kPeriodic;
  dialog.OwnerId = m_controlId;
  dialog.FirstValue = m_xMax;
  dialog.Minimum = m_yMin;
  dialog.Maximum = m_yMax;
  dialog.ShowOutlines = m_showOutlines;
  dialog.ShowAs3D = m_showAs3D;
  dialog.GraphType = m_graphType;
  dialog.Grid = m_grid;
  dialog.GridColor = m_gridColor;
  dialog.LineWidth = m_lineWidth;
}

bool CPeriodicInstrument::ApplyValues(const CScaleSettings& dialog) {
  // The comparison must come before the assignments below, which would make every pair equal and
  // the result false.
  const bool changed = dialog.FirstValue != m_xMax || dialog.Minimum != m_yMin || dialog.Maximum != m_yMax ||
                       dialog.LineWidth != m_lineWidth || dialog.ShowOutlines != m_showOutlines ||
                       dialog.ShowAs3D != m_showAs3D || dialog.GraphType != m_graphType || dialog.Grid != m_grid ||
                       dialog.GridColor != m_gridColor;
  m_xMax = dialog.FirstValue;
  // The visible range is the x maximum cut to whole units: 30.7 gives 30.
  m_visibleRange = static_cast<int>(m_xMax);
  m_yMin = dialog.Minimum;
  m_yMax = dialog.Maximum;
  m_lineWidth = dialog.LineWidth;
  m_showOutlines = dialog.ShowOutlines;
  m_showAs3D = dialog.ShowAs3D;
  // A type outside the known range is moved to the nearer end, so a value below kCycleBars becomes
  // kCycleBars.
  m_graphType = std::clamp(dialog.GraphType, int(kCycleBars), int(kTimeLine));
  m_grid = dialog.Grid;
  m_gridColor = dialog.GridColor;
  return changed;
}

void CPeriodicInstrument::ResetTimeAxis() {
  // The other graph types have no time axis, so a new time frame leaves their chart as it is.
  if (m_graphType != kTimeLine) return;
  ApplyTimeAxis();
  DrawPreview();
  Invalidate();
}

// Brings the chart in line with everything ApplyValues can change. The background is left out,
// since the dialog does not edit it.
void CPeriodicInstrument::RedrawFromSettings() {
  ApplyBarStyle();
  ApplyAxes();
  ApplyGrid();
  ApplySeriesStyle();
  DrawPreview();
  Invalidate();
}

bool CPeriodicInstrument::EditDesignSettings() {
  InstrumentBusy busy(*this);
  CScaleSettings dialog(GetDialogOwner());
  TakeValues(dialog);
  if (dialog.DoModal() != IDOK) return false;
  // OK without a change still counts as OK, but nothing is redrawn and the instrument is not
  // marked modified.
  if (!ApplyValues(dialog)) return true;
  RedrawFromSettings();
  MarkModified();
  return true;
}

}  // namespace design
