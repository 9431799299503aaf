// The graph instruments of a screen as a report's graph writers use them:
// found by type and control, switched between their screen and report
// looks, their chart copied to the clipboard, a histogram's steps shown.
// `ScreenReportCharts` serves them from the session window's screen; tests
// give the writers charts that draw known pictures.
#pragma once

#include <cstdint>

class CScreen;

// The instrument types a report captures.
enum ReportGraphType : int {
  kReportLineGraph = 4,
  kReportMultiLine = 6,
  kReportHistogram = 16,
  kReportSea = 20,
  kReportLissajous = 27,
  kReportTemplatedLine = 34,
};

class IReportCharts {
 public:
  virtual ~IReportCharts() = default;
  // Whether the screen holds the instrument of this type and control.
  virtual bool Has(int type, int controlId) = 0;
  virtual void SetScreenLook(int type, int controlId, bool screenLook) = 0;
  // The chart's picture on the clipboard; false when none was put there.
  virtual bool CopyChart(int type, int controlId) = 0;
  // Histograms: step 0 shows all data, steps from 1 one step each.
  virtual void ShowHistogramStep(int controlId, int step) = 0;
  virtual int HistogramStepCount(int controlId) = 0;
  // The screen's review option (1: the instruments count only the span shown).
  virtual void SetReviewOption(std::uint8_t option) = 0;
};

class ScreenReportCharts : public IReportCharts {
 public:
  explicit ScreenReportCharts(CScreen& screen) : m_screen(screen) {}
  bool Has(int type, int controlId) override;
  void SetScreenLook(int type, int controlId, bool screenLook) override;
  bool CopyChart(int type, int controlId) override;
  void ShowHistogramStep(int controlId, int step) override;
  int HistogramStepCount(int controlId) override;
  void SetReviewOption(std::uint8_t option) override;

 private:
  CScreen& m_screen;
};
