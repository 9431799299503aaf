// The rows of the graphs that plot one channel: [Linegraph] for the line
// graph and [TemplatedLinegraph] for the templated line keep the columns
// their commands write under the same names. The multi-line row's channel
// and guide blocks, for whoever reads or writes them.
#pragma once

#include "db/ScreenRecords.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/InstrumentRows.h"

// The multi-line row's eight channel blocks, as member pointers, so one
// walk serves all of them.
struct MultiLineChannelColumns {
  short CRecMultiLine::*number;
  CString CRecMultiLine::*description;
  int CRecMultiLine::*color;
  BYTE CRecMultiLine::*width;
  BOOL CRecMultiLine::*highFrequency;
  short CRecMultiLine::*arrayItem;
};
// Pastes the block number into the column names: 3 gives Channel3Number and HighFrequencySignal3.
// The struct is filled by position, and BOOL is an int, so color and highFrequency swapped here
// would still compile.
#define AURELON_CHANNEL_COLUMNS(n)                                                                              \
  MultiLineChannelColumns {                                                                                              \
    &CRecMultiLine::Channel##n##Number, &CRecMultiLine::Channel##n##Description, &CRecMultiLine::Channel##n##Color, \
        &CRecMultiLine::Channel##n##LineWidth, &CRecMultiLine::HighFrequencySignal##n, &CRecMultiLine::ArrayItem##n \
  }
// Index i holds block i + 1. A larger kInputs would leave null member pointers at the end, and a
// smaller one would not compile.
inline const MultiLineChannelColumns kMultiLineChannelColumns[CLinegraphInstrument::kInputs] = {
    AURELON_CHANNEL_COLUMNS(1), AURELON_CHANNEL_COLUMNS(2), AURELON_CHANNEL_COLUMNS(3), AURELON_CHANNEL_COLUMNS(4),
    AURELON_CHANNEL_COLUMNS(5), AURELON_CHANNEL_COLUMNS(6), AURELON_CHANNEL_COLUMNS(7), AURELON_CHANNEL_COLUMNS(8),
};
#undef AURELON_CHANNEL_COLUMNS

// The four guides' columns in the order Y1 guide 1, Y1 guide 2, Y2 guide 1,
// Y2 guide 2.
struct MultiLineGuideColumns {
  BOOL CRecMultiLine::*on;
  double CRecMultiLine::*value;
  BOOL CRecMultiLine::*custom;
  BOOL CRecMultiLine::*showInReview;
  BOOL CRecMultiLine::*followsSecond;
  BOOL CRecMultiLine::*customColor;
  int CRecMultiLine::*color;
  short CRecMultiLine::*type;
  short CRecMultiLine::*parentId;
  CString CRecMultiLine::*parentName;
};
// Pastes axis and number together: (Y2, 1) gives Y2Threshold1, CustomY2Guide1 and Y2Guide1Color.
// The order must follow the struct's fields, as the compiler cannot catch a swap among the five
// BOOL columns.
#define AURELON_GUIDE_COLUMNS(axis, n)                                                                               \
  MultiLineGuideColumns {                                                                                                     \
    &CRecMultiLine::axis##Threshold##n, &CRecMultiLine::axis##Threshold##n##Value, &CRecMultiLine::Custom##axis##Guide##n, \
        &CRecMultiLine::ShowInReview##axis##Guide##n, &CRecMultiLine::SecondaryTh##axis##Guide##n,                  \
        &CRecMultiLine::axis##Guide##n##CustomColor, &CRecMultiLine::axis##Guide##n##Color,                         \
        &CRecMultiLine::axis##Guide##n##Type, &CRecMultiLine::axis##Guide##n##ParentID,                             \
        &CRecMultiLine::axis##Guide##n##ParentName                                                                  \
  }
// The index is 2 for Y2 or 0 for Y1, plus the guide number less one: Y2 guide 2 is 2 + 1 = 3.
inline const MultiLineGuideColumns kMultiLineGuideColumns[4] = {
    AURELON_GUIDE_COLUMNS(Y1, 1), AURELON_GUIDE_COLUMNS(Y1, 2), AURELON_GUIDE_COLUMNS(Y2, 1),
    AURELON_GUIDE_COLUMNS(Y2, 2)};
#undef AURELON_GUIDE_COLUMNS

// The table is picked at run time, yet the inner lambda is compiled for both record types, so
// `write` must accept either. A column that one table lacks needs a compile-time test, as in
// WriteSingleRowOf.
template <class Write>
void CLinegraphInstrument::WriteOwnRow(Write write) {
  auto update = [&](auto row) {
    // A table that does not open or a missing row ends the call before `write` runs. The caller
    // gets no result; the missing row brings a message to the user.
    if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
    write(row);
    row.Update();
  };
  if (HasReviewTools())
    update(CRecLinegraph(&m_screen->ScreenDatabase()));
  else
    update(CRecTemplatedLinegraph(&m_screen->ScreenDatabase()));
}

// The templated line's table lacks the line graph's two-line template, its
// event filter and its high-frequency flag.
template <class Row>
void CLinegraphInstrument::WriteSingleRowOf(Row& r) const {
  // A row of this kind describes one channel, so it takes the first input, and element 0 of the
  // polarities and array groups further down.
  const GraphInput& input = m_inputs[0];
  r.BackgroundColor = static_cast<int>(m_backgroundColor);
  r.ChannelNumber = static_cast<short>(input.channel);
  r.ChannelDescription = input.description;
  r.Color = static_cast<int>(input.color);
  // Guide 0 fills the Threshold columns and guide 1 the DualThreshold ones. The values are written
  // even when a guide is off, so switching it off does not lose them.
  r.Threshold = m_guides[0].on;
  r.ThresholdValue = m_guides[0].value;
  r.DualThreshold = m_guides[1].on;
  r.Threshold2Value = m_guides[1].value;
  r.ConditionColor = static_cast<int>(m_conditionColor);
  r.YMax = m_y1Max;
  r.YMin = m_y1Min;
  r.InhibitBy = m_inhibitDescription;
  r.InhibitByControlID = static_cast<short>(m_inhibitId);
  r.InhibitByChannel = m_inhibitByChannel;
  r.OutputAbove = m_outputAbove;
  r.LineWidth = m_lineWidth;
  r.Grid = m_grid;
  r.GridColor = static_cast<int>(m_gridColor);
  r.AudioFeedback = m_audioFeedback;
  r.MuteSound = m_muted != 0;
  r.Template = m_template;
  r.TemplateName = m_templateName;
  r.Name = m_name;
  // The value is cut to one byte, so it must lie in 0 to 255; 256 would be stored as 0.
  r.ColorChange = static_cast<BYTE>(m_colorChange);
  r.TwoPolarity = m_twoPolarity[0];
  // The test goes by member name at compile time, and for a row type without the column the
  // assignment is dropped. Renaming the column would therefore stop it being written without any
  // error.
  if constexpr (requires { r.HighFrequencySignal; }) r.HighFrequencySignal = input.highFrequency;
  r.AutoScaling = m_autoScaling;
  r.TemplateWidth = m_templateWidth;
  r.TemplateColor = static_cast<int>(m_templateColor);
  r.CycleTemplate = m_cycleTemplate;
  r.Relativity = m_relativity;
  r.TimePeriod = StoredDampingPeriod(0);
  r.AlgorithmID = static_cast<BYTE>(m_arrayGroups[0].algorithm);
  r.ArrayItem = static_cast<short>(input.arrayItem);
  r.ShowInFL = m_showName;
  if constexpr (requires { r.ShowAsTwoLines; }) r.ShowAsTwoLines = m_showAsTwoLines;
  r.AmplitudeRelative = m_amplitudeRelative;
  r.ConstantRange = m_constantRange;
  r.Range = m_range;
  r.RangeIncrement = m_rangeIncrement;
  if constexpr (requires { r.HideNonSystemEvents; }) r.HideNonSystemEvents = m_hideNonSystemEvents;
  r.LargeFont = m_largeFont;
}
