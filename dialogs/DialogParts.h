// Template items the channel model's dialogs share.
#pragma once

#include "win32/DialogTemplate.h"

// A report-view list with a border, its header and single selection.
inline win32::DialogItemTemplate ReportListItem(int id, short x, short y, short cx, short cy) {
  return win32::DialogItemTemplate{id, u"SysListView32", u"",
                                   WS_VISIBLE | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS, 0, x, y, cx,
                                   cy};
}
