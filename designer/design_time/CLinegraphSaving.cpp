// The line graph's row as the canvas saves it: every column the designer
// edits, in a new row for a new graph or over the one it was loaded from.
#include "db/ScreenRecords.h"
#include "designer/design_time/CLinegraphInstrument.h"
#include "designer/design_time/DesignTimeSave.h"

namespace design {

bool CLinegraphInstrument::SaveToDatabase() {
  return DesignTimeSave::Rows(*this, [this] {
    if (IsSingle())
      DesignTimeSave::Row<CRecLinegraph>(*this, [this](CRecLinegraph& row) { WriteSingleRow(row); });
    else
      DesignTimeSave::Row<CRecMultiLine>(*this, [this](CRecMultiLine& row) { WriteMultiRow(row); });
  });
}

}  // namespace design
