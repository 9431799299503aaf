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
#define AURELON_CHANNEL_COLUMNS(n)                                                                              \
  MultiLineChannelColumns {                                                                                              \
    &CRecMultiLine::Channel##n##Number, &CRecMultiLine::Channel##n##Description, &CRecMultiLine::Channel##n##Color, \
        &CRecMultiLine::Channel##n##LineWidth, &CRecMultiLine::HighFrequencySignal##n, &CRecMultiLine::ArrayItem##n \
  }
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
#define AURELON_GUIDE_COLUMNS(axis, n)                                                                               \
  MultiLineGuideColumns {                                                                                                     \
    &CRecMultiLine::axis##Threshold##n, &CRecMultiLine::axis##Threshold##n##Value, &CRecMultiLine::Custom##axis##Guide##n, \
        &CRecMultiLine::ShowInReview##axis##Guide##n, &CRecMultiLine::SecondaryTh##axis##Guide##n,                  \
        &CRecMultiLine::axis##Guide##n##CustomColor, &CRecMultiLine::axis##Guide##n##Color,                         \
        &CRecMultiLine::axis##Guide##n##Type, &CRecMultiLine::axis##Guide##n##ParentID,                             \
        &CRecMultiLine::axis##Guide##n##ParentName                                                                  \
  }
inline const MultiLineGuideColumns kMultiLineGuideColumns[4] = {
    AURELON_GUIDE_COLUMNS(Y1, 1), AURELON_GUIDE_COLUMNS(Y1, 2), AURELON_GUIDE_COLUMNS(Y2, 1),
    AURELON_GUIDE_COLUMNS(Y2, 2)};
#undef AURELON_GUIDE_COLUMNS

template <class Write>
void CLinegraphInstrument::WriteOwnRow(Write write) {
  auto update = [&](auto row) {
    if (OpenOwnRowForWriting(row, *this) != kLoaded) return;
    write(row);
    row.Update();
  };
  if (HasReviewTools())
    update(CRecLinegraph(&m_screen->ScreenDatabase()));
  else
    update(CRecTemplatedLinegraph(&m_screen->ScreenDatabase()));
}
