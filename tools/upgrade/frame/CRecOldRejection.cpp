/*
 * Defines the record class's members from the header's column list.
 */
#include "CRecOldRejection.h"

AURELON_RECORD_DEFINE(CRecOldRejection, "Rejection", REC_OLD_REJECTION_COLUMNS)
