// The spectrum instrument's visible frequency range.
#include "db/ScreenRecords.h"
#include "dialogs/CVisibleScaleSettings.h"
#include "instruments/CFFTInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/InstrumentRows.h"
#include "instruments/ReviewState.h"

// The dialog edits copies, so Cancel changes nothing. The chosen range is assigned after the
// refresh, so that the refresh cannot replace it.
void CFFTInstrument::EditVisibleRange() {
  CVisibleScaleSettings dialog(m_screen, m_controlId, CVisibleScaleSettings::kFrequencyRange);
  dialog.m_minimum = m_xMinVisible;
  dialog.m_maximum = m_xMaxVisible;
  dialog.m_step = m_frequencyStep;
  dialog.m_totalMinimum = m_xMin;
  dialog.m_totalMaximum = m_xMax;
  if (dialog.DoModal() != IDOK) return;
  RefreshFromSettings();
  m_xMinVisible = dialog.m_minimum;
  m_xMaxVisible = dialog.m_maximum;
  ShowVisibleRange();
  // Setting the same review time again brings the display up to date with the new range.
  if (TheReviewState().sessionMode == kSessionReview) m_screen->SetReviewTime(TheReviewState().reviewTime, false);
  CRecSpectrum row(&m_screen->ScreenDatabase());
  // If the row cannot be opened, the new range stays on the screen but is not stored.
  if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
  row.Edit();
  row.XMaxVisible = m_xMaxVisible;
  row.XMinVisible = m_xMinVisible;
  row.Update();
}
