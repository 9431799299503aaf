// The records behind the rows of the browser's two lists and the orders the
// list columns sort by.
#pragma once

#include "mfc/COleDateTime.h"
#include "mfc/CString.h"
#include "win32/WinTypes.h"

struct ClientListItem {
  int clientId = 0;
  int days = 0;        // whole days since the last session; 0 with no period or date
  CString sortName;    // "Last, First", never masked
  CString clinicId;
};

struct SessionListItem {
  int sessionNumber = 0;
  bool openDisplay = false;
  COleDateTime dateTime;
  CString fileName;     // the script, or the channel set of an open-display session
  CString description;  // of that script or channel set; empty when unreadable
  float duration = 0;
  CString sessionDescription;
  CString status;
  bool notCompressed = true;
};

// Ascending orders of the columns (clients: name, id, clinic id, days;
// sessions: date, component, kind, duration, description, status); another
// column compares equal. The list's compare callbacks negate them for a
// descending sort.
int CompareClientItems(const ClientListItem& first, const ClientListItem& second, int column);
int CompareSessionItems(const SessionListItem& first, const SessionListItem& second, int column);
