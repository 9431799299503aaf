// The rows of the graphs that plot one channel: [Linegraph] for the line
// graph and [TemplatedLinegraph] for the templated line keep the columns
// their commands write under the same names.
#pragma once

#include "db/ScreenRecords.h"
#include "instruments/CLinegraphInstrument.h"
#include "instruments/InstrumentRows.h"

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
