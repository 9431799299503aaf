#include "instruments/CTemplatedLineInstrument.h"

#include "acquisition/AcquisitionConstants.h"
#include "datafiles/Formatting.h"
#include "instruments/ReviewState.h"

namespace {

// The signal's four series (trace, condition trace, threshold lines 1 and
// 2) in chart group 1; the template alone in group 2, against the right
// axis that carries the same range.
CLinegraphInstrument::Layout TemplatedLayout() {
  CLinegraphInstrument::Layout layout;
  layout.templateId = CTemplatedLineInstrument::kTemplateId;
  layout.chartId = CTemplatedLineInstrument::kChartId;
  layout.captionId = CTemplatedLineInstrument::kCaptionId;
  layout.signalSeries = 4;
  layout.templateGroup = 2;
  layout.templateSeries = 1;
  layout.threshold2Series = 4;
  layout.reviewTools = false;
  // Its scale doubles up to a span of 20000 whatever the polarity.
  layout.twoPolarityDoublingLimit = 20000.0;
  return layout;
}

}  // namespace

CTemplatedLineInstrument::CTemplatedLineInstrument(CScreen* host)
    : CLinegraphInstrument(host, kSingleLine, TemplatedLayout()) {}

BOOL CTemplatedLineInstrument::OnInitDialog() {
  const BOOL done = CLinegraphInstrument::OnInitDialog();
  charts::Chart2D* chart = Chart();
  if (chart && InReviewSession()) {
    charts::ChartMarker& marker = chart->EditMarker();
    marker.color = RGB(255, 0, 0);
    marker.pattern = charts::LinePattern::LongDash;
    marker.width = 1;
  }
  return done;
}

void CTemplatedLineInstrument::SetReportLook(int look) {
  if (look == kReportLook) {
    ConfigureChart(kReportLook);
    return;
  }
  m_gridColor = ContrastColor(m_backgroundColor);
  ConfigureChart(kScreenLook);
}

void CTemplatedLineInstrument::SetTimeRange() {
  CLinegraphInstrument::SetTimeRange();
  if (m_autoScaling) AutoScale();
}

bool CTemplatedLineInstrument::ColorState() {
  // Without a threshold, or before the first value, there is no condition
  // to show.
  const float value = m_inputs[0].lastValue;
  return m_colorChange != 0 && HasThreshold() && acq::IsValid(value) && IsOutputCondition(value);
}

int CTemplatedLineInstrument::GetFeedbackColor() {
  return static_cast<int>(ColorState() ? m_conditionColor : m_inputs[0].color);
}

bool CTemplatedLineInstrument::BlockRefitMayNarrow() const {
  return InReviewSession() || TheReviewState().displayMode == 1;
}

bool CTemplatedLineInstrument::ScaleControlsMoveThresholds() const { return !InReviewSession(); }
