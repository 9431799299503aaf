// The templated line (type 34): one channel scrolling over a stored
// template curve drawn behind it against the right axis, with one threshold
// or a band of two that drives the audio feedback and may colour the trace,
// and a trace that may take its colour from an inhibiting source instead.
// It draws, scales, pages and reviews as the one-channel line graph does,
// from its own table [TemplatedLinegraph], without the line graph's review
// tools (marks, areas, rejections, zoom drags).
#pragma once

#include "instruments/CLinegraphInstrument.h"


class CTemplatedLineInstrument : public CLinegraphInstrument {
 public:
  static constexpr int kType = 34;
  static constexpr UINT kTemplateId = 7034;
  static constexpr int kChartId = 8105;
  static constexpr int kCaptionId = 8106;

  explicit CTemplatedLineInstrument(CScreen* host);

  // In review the replay position is marked by a red dashed line.
  BOOL OnInitDialog() override;
  int GetInstrumentType() override { return kType; }
  bool GetGraphOption() override { return m_colorChange != 0; }
  // What a counter reads of this graph: whether the last block found its
  // thresholds moved, so that a time-above count starts again from the new
  // threshold. Its feedback state is the base's output state.
  bool IsOutputActive() override { return m_thresholdsMoved; }
  // Its one condition flag, which its followers show (a numeric child's
  // colour, a bar child's colour state): the threshold's condition for the
  // current value while the trace changes colour at all, whether by the
  // threshold or by an inhibiting source, and never with a fixed colour.
  bool ColorState() override;
  int GetFeedbackColor() override;
  // Paging and in review every block fits the scale to the values seen
  // since the page began, so a quiet page after a loud one is drawn at its
  // own size; moving paper only widens it between its refits.
  bool BlockRefitMayNarrow() const override;
  // A report's slice, refilled from the recording, is scaled to the values
  // seen in it, and the next slice starts its own fit from its last value.
  void SetTimeRange() override;
  // Review hides the threshold lines, so the scale controls leave the
  // thresholds, and the stored row, as they are.
  bool ScaleControlsMoveThresholds() const override;
  // The reports' switch of this graph's look: kReportLook, any other value
  // the screen look, whose grid takes the background's contrast colour as
  // its axes do (the row keeps its grid colour).
  void SetReportLook(int look);
};
