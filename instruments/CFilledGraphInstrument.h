// The filled graph: a scrolling time graph of one channel drawn as a filled
// area. With a threshold on, the area beyond the threshold on the output
// side is filled in the condition colour and the rest in the line colour;
// the orange threshold line can be dragged with the left button during a
// live session, and the base's threshold decision and audio feedback run.
// Live it scrolls (moving paper) or pages (trace) with the session; in
// review it draws the displayed window again on each refresh.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/CChart2D.h"
#include "charts/ChartListener.h"
#include "instruments/CInstrument.h"
#include "instruments/CTextControl.h"
#include "mfc/CMenu.h"

class CRecFilledGraph;

class CFilledGraphInstrument : public CInstrument, private charts::ChartListener {
 public:
  static constexpr int kType = 25;
  static constexpr UINT kTemplateId = 7022;
  static constexpr int kChartId = 8058;
  static constexpr int kLabelId = 8107;
  // Group 1 holds the value area and the area cut at the threshold; group 2
  // the threshold line against the right axis, which keeps the left one's
  // range.
  enum Series : int { kValueArea = 1, kCutArea = 2, kThresholdLine = 1, kTemplateLine = 2, kTemplateUpper = 3 };
  static constexpr double kLineEnd = 1000000.0;
  static constexpr COLORREF kThresholdColor = RGB(255, 128, 0);
  // A press or a move within this many pixels of the line (exclusive)
  // grabs it.
  static constexpr int kGrabReach = 4;

  explicit CFilledGraphInstrument(CScreen* host);
  ~CFilledGraphInstrument() override = default;

  BOOL OnInitDialog() override;
  void ResetForNewStep() override { ResetDisplay(); }
  int LoadFromDatabase(int controlId) override;
  bool SaveToDatabase() override;
  void StartDisplay() override;
  void ResetDisplay() override;
  void ResetHistory() override { ResetDisplay(); }
  void Rewind() override { OnTimeWindowChanged(); }
  void RefreshFromSettings() override;
  void OnTimeWindowChanged() override;
  void ToggleDisplayOption() override;
  void RefreshValue() override;
  int GetInstrumentType() override { return kType; }
  bool HasThreshold() override { return m_thresholdOn; }
  bool HasFixedThreshold() override { return m_thresholdOn; }
  ScaleInfo GetScaleInfo(ScaleInfo& info) override;
  bool SetScaleInfo(ScaleInfo info) override;
  int GetFeedbackColor() override;
  void GetThresholdBlock(ThresholdInfo& info) override;
  bool GetDataInput(int index, InputDescriptor& input) override;
  bool IsOutputActive() override { return m_thresholdMoved; }
  int GetChannelNumber() override { return m_channel; }
  bool IsInhibited() override;

  // The output side: strictly above threshold 1, or strictly below it.
  bool IsOutputCondition(float value) const;
  void CheckThresholdMoved();
  // Writes the feedback columns (AudioFeedback, OutputAbove, MuteSound);
  // a muted flag without feedback is cleared first.
  void SaveOutputSettings();
  void ResolveInhibitInstrument();
  charts::Chart2D* Chart() const { return m_chart.GetChart(); }

  // ---- Blocks and time window ----
  void OnBlock(const float* samples, int count, const BlockHeader& header);
  void ProcessBlockFeedback(const float* values, int count, const BlockHeader& header);
  void AppendBlock(const float* values, int count, const BlockHeader& header);
  void ApplyReviewTime();
  void OnScrollBlock(const BlockHeader& header);
  // T is the end of the newest block.
  void AdvanceTime(double t);
  void ApplyXAxisRange();
  void StartTracePage(double time);
  // One drawn point per step keeps a window at about 640 points.
  int DecimationFor(const BlockHeader& header) const;

  // ---- Scale ----
  struct Candidate {
    bool valid = false;
    double minimum = 0.0;
    double maximum = 0.0;
  };
  // The scale the observed values (or, with a constant range, the last
  // value) ask for; invalid when a constant range has no value to follow.
  Candidate CandidateScale();
  void AutoScaleBlock(const float* values, int count, const BlockHeader& header);
  void AutoScaleNow();
  void ApplyScale(bool rounding);

  // ---- Look ----
  void DrawThresholdLine();
  void PlaceThresholdLine();
  void ApplyFillColors();
  void ApplyGrid();
  void ApplyBackground();
  void ApplyFontSize();
  void LayoutChart();
  void ShowNameLabel();
  // The designer's picture of the graph, never stored: kPreviewPoints
  // points over the time window swinging across the scale, cut at the
  // threshold as live values are, so the fill colours show as in a
  // session.
  static constexpr int kPreviewPoints = 11;
  void DrawPreview();

  // ---- Template curve ----
  // Kind 1 lays the first cycle, 2 one more behind the cycles drawn, 3 the
  // whole recorded session (review); `restart` makes kind 2 take the start
  // offset again. A curve that cannot be read turns the template off.
  void DrawTemplate(int kind, bool restart = false);
  // Lays cycles while the curve ends within the window: one cycle at a time
  // with a cycle template, else the first cycle once.
  void LayTemplateOverWindow(bool restart);
  void ClearTemplate();

  // ---- Menu and commands ----
  enum Command : int {
    kShowConnection = 8055, kDesignShowConnection = 6004, kEditVirtualSettings = 8056, kDamping = 8081,
    kEditSound = 8043, kDesignEditSound = 6006, kOutputAbove = 8102, kOutputBelow = 8103, kAutoScale = 8060,
    kHide = 8066, kMute = 8589, kRange = 33088, kTemplateWidth = 8061, kDoubleScale = 8062, kHalveScale = 8063,
    kSelectItem = 8083, kFirstVirtualEntry = 8084,
  };
  static constexpr UINT kMenuId = 8057;
  // The context menu for the session's state; the caller owns `loaded`.
  HMENU BuildContextMenu(CMenu& loaded);
  void OnContextMenu(CPoint screenPoint);
  bool OnGraphCommand(int command);
  void OnShowConnectedChannels();
  void OnDampingSettings();
  void OnSoundSettings();
  void OnOutput(bool above);
  void OnMuteSound();
  void OnConstantRangeSettings();
  void OnTemplateWidth();
  void OnChangeScale(bool widen);
  void OnSelectArrayItem();
  // Settings stay as they are while a live session runs (a frozen pause
  // counts as running).
  bool SettingsLocked() const;

  // ---- Threshold drag (chart client pixels) ----
  // The line's pixel row lies within kGrabReach of y.
  bool ThresholdLineNear(int y) const;
  void CheckThresholdHover(int y);
  void DragThreshold(int x, int y);
  // True while the mouse is near any filled graph's threshold line; it
  // chooses the chart's cursor.
  static bool& ThresholdHover();

  // ---- Settings ----
  int m_channel = 0;
  CString m_channelDescription;
  int m_algorithm = 0;
  int m_arrayItem = -1;
  bool m_arrayItemSelectable = false;
  int m_itemsPerSample = 1;
  int m_arrayAlgorithm = 0;
  bool m_inhibitByChannel = false;
  int m_inhibitId = 0;
  CString m_inhibitDescription;
  bool m_inhibitState = false;
  CInstrument* m_inhibitor = nullptr;
  double m_scaleMin = 0.0;
  double m_scaleMax = 100.0;
  bool m_constantRange = false;
  double m_range = 0.0;
  double m_rangeIncrement = 0.0;
  double m_rangeStep = 0.0;
  bool m_autoScaling = false;
  bool m_thresholdOn = false;
  bool m_outputAbove = false;
  COLORREF m_lineColor = 0;
  COLORREF m_conditionColor = 0;
  COLORREF m_gridColor = 0;
  bool m_grid = true;
  bool m_largeFont = false;
  bool m_showName = false;
  bool m_template = false;
  CString m_templateName;
  std::uint8_t m_templateWidth = 1;
  COLORREF m_templateColor = 0;
  bool m_cycleTemplate = false;
  bool m_showAsTwoLines = false;
  bool m_relativity = false;
  bool m_amplitudeRelative = false;
  double m_templateStart = 0.0;
  double m_templateEnd = 0.0;
  double m_templateLength = 0.0;
  int m_cyclesDrawn = 0;
  size_t m_templatePoints = 0;

  // ---- Run time ----
  double m_observedMin = 0.0;
  double m_observedMax = 0.0;
  float m_lastValue = 0.0f;
  double m_autoscalePageEnd = 0.0;
  bool m_autoscaledOnce = false;
  bool m_mayDouble = true;
  bool m_mayHalve = true;
  double m_keptThreshold = 0.0;
  bool m_thresholdMoved = false;
  bool m_dragging = false;
  double m_currentTime = 0.0;
  int m_lastPoint = 0;
  int m_allocatedPoints = 0;
  int m_pointsAdded = 0;
  bool m_hasData = false;
  std::vector<float> m_values;

  CChart2D m_chart;
  CTextControl m_label;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // What the screen designer's half of the class reuses: the whole row,
  // from the members, as LoadFromDatabase reads it.
  void WriteRow(CRecFilledGraph& row) const;

 private:
  static void OnTimeBlock(float*, ConsumerBlockInfo* info, int, intptr_t context);
  static void OnChannelBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  static void OnScrollInput(float*, ConsumerBlockInfo* info, int, intptr_t context);
  static void OnInhibitBlock(float* samples, ConsumerBlockInfo* info, int count, intptr_t context);
  bool IsDrawing() const;
  // The x of the last drawn point of the value area, 0 without one.
  double LastPointX() const;
  void AllocateSeries(int points, int lastDrawn);
  void SetAxesRange();
  // ChartListener.
  void OnChartMouseDown(int button, int shift, int x, int y) override;
  void OnChartMouseMove(int button, int shift, int x, int y) override;
  void OnChartMouseUp(int button, int shift, int x, int y) override;
};
