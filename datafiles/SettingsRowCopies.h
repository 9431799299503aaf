// Appending a copy of one row of a settings table to another recordset of
// the same table, as the working copies and the kept-in-step settings files
// take rows over from the channel set or the favourite.
#pragma once

#include "db/ChannelSetRecords.h"
#include "db/SettingsRecords.h"

// Each adds one row to `to` holding the current row of `from`; `to` must be
// open for writing.
void AppendConstantCopy(const CRecGeneralConstant& from, CRecGeneralConstant& to);
void AppendBandCopy(const CRecChannelBands& from, CRecChannelBands& to);
void AppendRejectionCopy(const CRecRejection& from, CRecRejection& to);
