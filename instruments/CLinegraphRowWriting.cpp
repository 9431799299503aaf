// The multi-line row written whole from the members: what its loader
// reads, for the screen designer's save.
#include "db/ScreenRecords.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/LinegraphRows.h"

// Copies the graph's settings into the fields of a row object that the caller supplies, narrowing
// types on the way. Here the multi-line row only has its fields assigned, so opening and updating
// it stay with the caller. Input and guide columns are reached through tables of member pointers,
// the rest by name.
void CLinegraphInstrument::WriteMultiRow(CRecMultiLine& r) const {
  r.BackgroundColor = static_cast<int>(m_backgroundColor);
  // The counts are stored in one byte each, so they must stay within 0 to 255; 256 would be stored
  // as 0.
  r.Y1NumberOfChannels = static_cast<BYTE>(m_y1Count);
  r.Y2NumberOfChannels = static_cast<BYTE>(m_y2Count);
  r.Y2Axis = HasY2();
  for (int i = 0; i < kInputs; ++i) {
    // Entry i names the columns of one input and must line up with m_inputs[i]; the table needs at
    // least kInputs entries.
    const MultiLineChannelColumns& columns = kMultiLineChannelColumns[i];
    const GraphInput& input = m_inputs[i];
    r.*columns.number = static_cast<short>(input.channel);
    r.*columns.description = input.description;
    r.*columns.color = static_cast<int>(input.color);
    r.*columns.width = input.width;
    r.*columns.highFrequency = input.highFrequency;
    r.*columns.arrayItem = static_cast<short>(input.arrayItem);
  }
  for (int g = 0; g < 4; ++g) {
    // The bound is a literal 4, so both the table and m_guides must hold at least four entries.
    const MultiLineGuideColumns& columns = kMultiLineGuideColumns[g];
    const Guide& guide = m_guides[g];
    r.*columns.on = guide.on;
    r.*columns.value = guide.value;
    r.*columns.custom = guide.custom;
    r.*columns.showInReview = guide.showInReview;
    r.*columns.followsSecond = guide.followsSecond;
    r.*columns.customColor = guide.customColor;
    r.*columns.color = static_cast<int>(guide.color);
    r.*columns.type = static_cast<short>(guide.type);
    r.*columns.parentId = static_cast<short>(guide.parentId);
    r.*columns.parentName = guide.parentName;
  }
  r.Grid = m_grid;
  r.GridColor = static_cast<int>(m_gridColor);
  r.Y1Max = m_y1Max;
  r.Y1Min = m_y1Min;
  r.Y2Max = m_y2Max;
  r.Y2Min = m_y2Min;
  r.TwoPolarityY1 = m_twoPolarity[0];
  r.TwoPolarityY2 = m_twoPolarity[1];
  r.AutoScaling = m_autoScaling;
  r.TimePeriod1 = StoredDampingPeriod(0);
  r.TimePeriod2 = StoredDampingPeriod(1);
  r.AlgorithmID1 = static_cast<BYTE>(m_arrayGroups[0].algorithm);
  r.AlgorithmID2 = static_cast<BYTE>(m_arrayGroups[1].algorithm);
  r.HideNonSystemEvents = m_hideNonSystemEvents;
  r.LargeFont = m_largeFont;
  // Index 0 is the X axis in the axis colour arrays, whereas in m_twoPolarity and m_offset index 0
  // is Y1.
  r.CustomXColor = m_customAxisColor[0];
  r.CustomY1Color = m_customAxisColor[1];
  r.CustomY2Color = m_customAxisColor[2];
  r.XAxisColor = static_cast<int>(m_axisColor[0]);
  r.Y1AxisColor = static_cast<int>(m_axisColor[1]);
  r.Y2AxisColor = static_cast<int>(m_axisColor[2]);
  r.ScalesToGuideLines = m_scalesToGuides;
  r.EqualScales = m_equalScales;
  r.Y1Offset = m_offset[0];
  r.Y2Offset = m_offset[1];
}


void CLinegraphInstrument::WriteSingleRow(CRecLinegraph& row) const { WriteSingleRowOf(row); }
