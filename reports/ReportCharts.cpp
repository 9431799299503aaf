/*
 * Carries out a report writer's chart requests on the instruments of one screen. Each request for
 * a chart looks it up afresh by type and control, casts it to the class that type stands for and
 * calls that class's own method. No instrument pointer is kept between calls, and a lookup that
 * fails makes the request do nothing, or answer false or 0.
 */
#include "reports/ReportCharts.h"

#include "instruments/CHistogramInstrument.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/CLissajousInstrument.h"
#include "instruments/CSEAInstrument.h"
#include "instruments/CScreen.h"
#include "instruments/CTemplatedLineInstrument.h"

namespace {

// Gives null both when the screen has no such instrument and when the one found is of another
// class, so callers need to test only the pointer.
template <class Instrument>
Instrument* FindReportChart(CScreen& screen, int type, int controlId) {
  return dynamic_cast<Instrument*>(screen.FindInstrument(type, controlId, true));
}

}  // namespace

bool ScreenReportCharts::Has(int type, int controlId) {
  return m_screen.FindInstrument(type, controlId, true) != nullptr;
}

void ScreenReportCharts::SetScreenLook(int type, int controlId, bool screenLook) {
  // Histogram and Lissajous instruments take the flag itself; SEA, templated and plain line graphs
  // take one of these two constants.
  const int look = screenLook ? CLinegraphInstrument::kScreenLook : CLinegraphInstrument::kReportLook;
  switch (type) {
    case kReportHistogram:
      if (auto* h = FindReportChart<CHistogramInstrument>(m_screen, type, controlId)) h->SetReportLook(screenLook);
      return;
    case kReportSea:
      if (auto* s = FindReportChart<CSEAInstrument>(m_screen, type, controlId)) s->SetReportLook(look);
      return;
    case kReportLissajous:
      if (auto* l = FindReportChart<CLissajousInstrument>(m_screen, type, controlId)) l->SetReportLook(screenLook);
      return;
    case kReportTemplatedLine:
      if (auto* t = FindReportChart<CTemplatedLineInstrument>(m_screen, type, controlId)) t->SetReportLook(look);
      return;
    // Line graphs (4) and multi-line graphs (6) have no case of their own; both are handled here
    // as CLinegraphInstrument.
    default:
      if (auto* g = FindReportChart<CLinegraphInstrument>(m_screen, type, controlId)) g->ConfigureChart(look);
  }
}

bool ScreenReportCharts::CopyChart(int type, int controlId) {
  switch (type) {
    case kReportHistogram: {
      auto* h = FindReportChart<CHistogramInstrument>(m_screen, type, controlId);
      return h && h->CopyChartToClipboard();
    }
    case kReportSea: {
      auto* s = FindReportChart<CSEAInstrument>(m_screen, type, controlId);
      return s && s->CopyChartToClipboard() != 0;
    }
    case kReportLissajous: {
      auto* l = FindReportChart<CLissajousInstrument>(m_screen, type, controlId);
      return l && l->CopyChartToClipboard();
    }
    default: {
      // Templated line graphs copy as the line graphs they are built on.
      auto* g = FindReportChart<CLinegraphInstrument>(m_screen, type, controlId);
      return g && g->CopyChartToClipboard() != 0;
    }
  }
}

void ScreenReportCharts::ShowHistogramStep(int controlId, int step) {
  if (auto* h = FindReportChart<CHistogramInstrument>(m_screen, kReportHistogram, controlId)) h->ShowStep(step);
}

int ScreenReportCharts::HistogramStepCount(int controlId) {
  auto* h = FindReportChart<CHistogramInstrument>(m_screen, kReportHistogram, controlId);
  return h ? h->GetSegmentCount() : 0;
}

void ScreenReportCharts::SetReviewOption(std::uint8_t option) { m_screen.SetReviewOption(option); }
