// One row of the stored-session list, made from the record that the
// recorder gives for a stored session.
#pragma once

#include <cstdint>
#include <optional>

#include "devices/wearable/api/OrvoApi.h"
#include "mfc/CString.h"

struct StoredSessionRow {
  int index = 0;     // the session's index on the recorder (the row's item data)
  CString start;     // column 0
  CString patient;   // column 1
  CString duration;  // column 2
};

// None for a session the list leaves out: one marked deleted, or one that is
// not a biofeedback session.
std::optional<StoredSessionRow> MakeStoredSessionRow(int index, const OrvoStoredSessionInfo& info);

// The start column: the recorder's seconds split as UTC, the locale's short
// date and its time joined by ", ".
CString FormatListStart(int32_t seconds);
