// The growing shape instrument (type 15): the current value of one channel
// as a shape that fills in proportion to the value between the scale's
// limits (the shape control), beside the scale control that shows the same
// value and carries the threshold thumbs. Everything but the shape is the
// scale instrument's: the shape follows what the scale shows.
#pragma once

#include "dialogs/CQZShapemotion.h"
#include "instruments/CScaleInstrument.h"

class CRecGrowingShape;

class CGrowingShapeInstrument : public CScaleInstrument {
 public:
  static constexpr UINT kTemplateId = 7012;
  static constexpr int kNameId = 1415;
  static constexpr int kShapeId = 8016;
  static constexpr int kScaleId = 8017;
  static constexpr int kType = 15;

  explicit CGrowingShapeInstrument(CScreen* host);

  BOOL OnInitDialog() override;
  int GetInstrumentType() override { return kType; }
  bool SaveToDatabase() override;
  void SaveFeedbackFlags() override;

  void PushValue(float value) override;
  void PushRange() override;
  void PushThresholdMarks(bool first, bool second) override;
  void PushThresholds() override;
  void PushValueColor(COLORREF color) override;

  // Row values of the shape.
  bool m_direction = false;  // the shape fills from the other end
  short m_shape = 0;
  COLORREF m_borderColor = 0;
  short m_borderWidth = 0;
  bool m_showScale = true;

  KeyForwardingControl<CQZShapemotion> m_shapeControl;

 protected:
  int LoadRow(int controlId) override;
  // The whole row, from the members: what LoadRow reads.
  void WriteRow(CRecGrowingShape& row) const;
  void ApplyLoadedSettings() override;
  void Layout() override;
  void SaveSettings() override;
  CWnd& MenuAnchor() override { return m_shapeControl; }
  DECLARE_EVENTSINK_MAP()
};
