// The Rejection table of favourites and session copies as it was before
// Scope and Bipolar: a per-condition Enabled flag. The upgrades read the old
// rows through it, so that a table lacking any of these columns is refused
// as a whole rather than converted from what happens to be there.
#pragma once

#include "db/CRecordBase.h"

#define REC_OLD_REJECTION_COLUMNS(C, Q, A) \
  C(Auto, RejectionID, 0) \
  C(Byte, Type, 0) \
  C(Short, ChannelNumber, 0) \
  C(Text, ChannelDescription, 0) \
  C(Bool, Condition, 0) \
  C(Single, ThresholdValue, 0) \
  C(Bool, Enabled, 0)

class CRecOldRejection : public CRecordBase {
 public:
  explicit CRecOldRejection(CADODatabase* database) : CRecordBase(database) {}
  AURELON_RECORD_DECLARE(REC_OLD_REJECTION_COLUMNS)
};
